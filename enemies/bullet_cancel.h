// Bullet cancelling: a controller in the bursts pool turns every enemy bullet
// into a fragment on each of its frames and raises CancelLevel, which breaks
// enemy lasers up. Fragments drift and fade, or light up one ring at a time
// around their source and pay a small award there.
#pragma once
#include <cstdint>

class CMover;

// Nothing when the bursts pool is full. Levels above 2 act as 2.
void CancelBullets(CMover* source, int32_t frames, uint8_t homing, int32_t level);
// One fragment at (x, y); nothing when the fragment pools are full or the
// point lies outside the play field.
void SpawnCancelFragment(double x, double y, double vx, double vy, CMover* source, uint8_t homing);

void CancelSweepHoming(CMover* controller);
void CancelSweep(CMover* controller);
void CancelFragmentUpdate(CMover* fragment);
void CancelFragmentSeek(CMover* fragment);
void CancelFragmentCollect(CMover* fragment);

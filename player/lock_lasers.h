// The release volley: one homing lock laser per lock, fanned out backwards
// to both sides of the ship. Ship types 0 and 2 fire the first kind (with
// trails of afterimages), ship type 1 the second (leaving smoke).
#pragma once
#include <cstdint>

class CMover;
class CMyShip;
class CMyShot;

void OnLockRelease(CMyShip* ship);
void OnLockReleaseType2(CMyShip* ship);
void ReleaseLockVolley();
void ReleaseLockVolleyType2();

// Each returns the laser, or none when the pool is full.
CMyShot* SpawnLockLaser(double x, double y, double angle, double speed, int32_t damage,
                        CMover* target, double turnRate);
CMyShot* SpawnLockLaserType2(double x, double y, double angle, double speed, int32_t damage,
                             CMover* target);

void LockLaserUpdate(CMyShot* laser);
void LockLaserUpdateType2(CMyShot* laser);
void DrawLockLaser(CMyShot* laser);
void DrawLockLaserType2(CMyShot* laser);
void DrawLaserAfterimages(CMover* object);
void LockLaserHit(CMyShot* laser, CMover* target);
void LockLaserHitType2(CMyShot* laser, CMover* target);

CMover* SpawnLaserTrail(CMover* leader, CMyShot* laser, int32_t brightness);
void LaserTrailUpdate(CMover* segment);

// Middle tank 01 (type 57, a ring-firing ground tank of stage 5) and middle
// enemy 10 (type 25, the wide rolling raider of stage 4).
#pragma once
#include <cstdint>
#include "core/mover.h"

// In groundEnemies on the given path; none when the pool is full.
CMover* SpawnMiddleTank01(double x, double y, double angle, double speed, MoverRoutine path);
void UpdateMiddleTank01(CMover* tank);
void MiddleTank01Death(CMover* tank);

// In largeEnemies, rolling in with the given first frame; none when the
// pool is full.
CMover* SpawnMiddleEnemy10(double x, double y, double vx, double vy, int32_t firstImage);
// Rolling in (ten times its life for 60 steps), then opening and closing.
void MiddleEnemy10Approach(CMover* enemy);
void MiddleEnemy10Fire(CMover* enemy);
void MiddleEnemy10Death(CMover* enemy);

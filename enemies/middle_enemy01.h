// Middle enemy 01: a mid-size flyer in largeEnemies that usually drops in
// rolling as a near-unbreakable shield (types 15 and 16), brakes, opens into
// its real form and drifts back up and away while it fires. Type 14 puts
// the opened form on the field at once.
#pragma once
#include <cstdint>
#include "core/mover.h"

// Type 14; none when largeEnemies is full.
CMover* SpawnMiddleEnemy01(double x, double y, double vx, double vy);
// Types 15 (period 1) and 16 (period 3); none when largeEnemies is full.
CMover* SpawnRollingMiddleEnemy01(double x, double y, double vx, double vy, int32_t animPeriod);

void MiddleEnemy01Roll(CMover* enemy);
void MiddleEnemy01Open(CMover* enemy);
void MiddleEnemy01Attack(CMover* enemy);
void MiddleEnemy01Death(CMover* enemy);

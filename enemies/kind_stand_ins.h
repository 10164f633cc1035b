// Spawners of enemy kinds still being built. Each spawns nothing and
// returns none, as a spawner with a full pool does; the real spawner
// replaces its stand-in here (list kept in the README's developer notes).
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "platform/types.h"

CMover* SpawnMiddleEnemy01(double x, double y, double vx, double vy);
CMover* SpawnRollingMiddleEnemy01(double x, double y, double vx, double vy, int32_t animPeriod);
CMover* SpawnMiddleEnemy02(double x, double y, double vx, double vy, int32_t animPeriod);
CMover* SpawnMiddleEnemy03(double x, double y, double vx, double vy);
CMover* SpawnMiddleEnemy04(double x, double y, double vx, double vy);
CMover* SpawnMiddleEnemy05(double x, double y, double vx, double vy);
CMover* SpawnBigTank01Hull45(double x, double y, double angle, double speed, MoverRoutine path);
CMover* SpawnBigTank01Hull90(double x, double y, double angle, double speed, MoverRoutine path);
CMover* SpawnBigTank01Hull225(double x, double y, double angle, double speed, MoverRoutine path);
CMover* SpawnBigTank01Hull315(double x, double y, double angle, double speed, MoverRoutine path);

// The last call that reached a stand-in, so the spawning interface can be
// checked before the kinds exist. Numbers follow the spawner's own order:
// reals after x and y in a and b, integer arguments in ints.
struct StandInSpawnCall {
    const char* spawner = nullptr;
    double x = 0, y = 0, a = 0, b = 0;
    MoverRoutine path = nullptr;
    int32_t ints[2] = {};
};
extern StandInSpawnCall lastStandInSpawn;
extern int32_t standInSpawnCount;

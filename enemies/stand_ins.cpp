/*
 * Each spawner here ignores its arguments and returns nullptr, so callers get no enemy placed.
 */
#include "enemies/stand_ins.h"

CMover* SpawnMiddleEnemy06(double, double, double, double) { return nullptr; }

CMover* SpawnBigTank02(double, double, double, double, MoverRoutine, ImageHandle*) {
    return nullptr;
}
CMover* SpawnMiddleEnemy12(double, double, double, double, int32_t) { return nullptr; }

// Routines of the enemies and their bullets whose real versions are still
// being built (the spawners of enemy kinds are in kind_stand_ins.h). Each
// has the smallest body that lets the loop run; the real one replaces it
// here (list kept in the README's developer notes).
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "platform/types.h"

CMover* SpawnMiddleEnemy06(double x, double y, double vx, double vy);
// Stage 5's big tank (hull by its image table) and the rising craft
// middleEnemy12.
CMover* SpawnBigTank02(double x, double y, double angle, double speed, MoverRoutine path,
                       ImageHandle* hull);
CMover* SpawnMiddleEnemy12(double x, double y, double vx, double vy, int32_t layer);

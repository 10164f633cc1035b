// Routines of the enemies and their bullets whose real versions are still
// being built (the spawners of enemy kinds are in kind_stand_ins.h). Each
// has the smallest body that lets the loop run; the real one replaces it
// here (list kept in the README's developer notes).
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "platform/types.h"

// Bullet cancelling and enemy support of the boss fights.
CMover* AttachHitPart(CMover* owner, int32_t dx, int32_t dy, int32_t lockLimit, uint8_t airPool,
                      uint8_t noScroll);
void SpawnBossHpGauge(CMover* owner);
void CancelBullets(CMover* source, int32_t frames, uint8_t homing, int32_t level);
// One cancel fragment at (x, y) for the source; spawns nothing and counts
// its calls in standInCancelFragments.
void SpawnCancelFragment(double x, double y, double vx, double vy, CMover* source,
                         uint8_t homing);
extern int32_t standInCancelFragments;
CMover* SpawnMiddleEnemy06(double x, double y, double vx, double vy);
CMover* SpawnTankCarrier(double x, double y, double vx, double vy);

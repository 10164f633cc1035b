// Stage 4's mid-boss and boss. Their parts follow the body by comparing its
// update routine with the routines declared here, and read its timer.
#pragma once
#include <cstdint>
#include "core/mover.h"

// --- Mid-boss: one body in groundEnemies with a core, fourteen turrets and
// five lock points; nothing when groundEnemies is full.
void SpawnStage4MidBoss(double x, double y, double vx, double vy);

// --- Boss: a body in airEnemies with eleven parts; nothing at all when
// airEnemies is full.
void SpawnStage4Boss(double x, double y);

// Mid-boss body routines: the attack of both phases (imageIndex 1 with the
// core aboard, 0 after), the one-step phase change, the 200-step pause
// before phase 2, the death and the 410-step destruction.
constexpr int32_t STAGE4_MIDBOSS_CORE_FRAME = 2;
int32_t Stage4MidBossLife();
int32_t Stage4MidBossThreshold(); // damage that ends phase 1
void Stage4MidBossAttack(CMover* body);
void Stage4MidBossPhaseChange(CMover* body);
void Stage4MidBossPhase2Intro(CMover* body);
void Stage4MidBossDeath(CMover* body);
void Stage4MidBossDying(CMover* body);
void DrawStage4MidBoss(CMover* body);
// The core, in airParts, dies with phase 1 and burns for 111 steps.
void AttachStage4MidBossCore(CMover* body, int32_t child, int32_t life);
void Stage4MidBossCoreDestroyed(CMover* core);
void Stage4MidBossCoreDying(CMover* core);

// Mid-boss turrets: (dx, dy) from the body, its child slot, their life.
void AttachStage4MidBossHeavyCannon(double dx, double dy, CMover* body, int32_t child, int32_t life);
void AttachStage4MidBossMiniCannon(double dx, double dy, CMover* body, int32_t child, int32_t life);
void AttachStage4MidBossTwinCannon(double dx, double dy, CMover* body, int32_t child, int32_t life);
void AttachStage4MidBossLaserCannon(double dx, double dy, CMover* body, int32_t child, int32_t life);
void MidBossHeavyCannonUpdate(CMover* turret);
void MidBossMiniCannonUpdate(CMover* turret);
void MidBossTwinCannonUpdate(CMover* turret);
void MidBossLaserCannonUpdate(CMover* turret);
void Stage4MidBossPartDestroyed(CMover* turret);

// Muzzle offsets by 32-direction frame.
struct MuzzleTable {
    int8_t dx[32], dy[32];
};
extern const MuzzleTable laserCannonMuzzles, spiderCannon01Muzzles, spiderCannon02MuzzlesA,
    spiderCannon02MuzzlesB, miniCannonMuzzles;
// The last explosion, sounds and debris of a burning part (the mid-boss
// core, the boss's wrecks): the burst on burstLayer, the flung blasts on
// flingLayer.
void Stage4PartFinalBlast(CMover* part, int32_t burstLayer, int32_t flingLayer);

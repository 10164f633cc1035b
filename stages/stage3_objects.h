// Stage 3's mid-boss and boss. Their parts follow the body by comparing its
// update routine with the routines declared here, and read its timer. The
// boss's second-phase routines, core and leaf pods also make up the opened
// stage-5 hatch cannon.
#pragma once
#include <cstdint>
#include "core/mover.h"

// --- Mid-boss body, in bosses: a walker that crosses the sideways section.
constexpr int32_t STAGE3_MIDBOSS_LIFE = 300000;
constexpr int32_t STAGE3_MIDBOSS_NOTCH = 175000;
// The body's timer once its recovery has ended (the cannon base opens on it).
constexpr int32_t STAGE3_MIDBOSS_RECOVERED = 1000;
// The body, its gauge, cannon base, main cannon, shadow, damage marker and
// three lock points; nothing when bosses is full (stagePhase stays as it was).
void SpawnStage3MidBoss(double x, double y);
void Stage3MidBossEnter(CMover* body);
// The 840-step course: walks and pauses keyed on age; stands from age 5001,
// leaves at 6551.
void Stage3MidBossMove(CMover* body);
void Stage3MidBossSmoke(CMover* body);
void Stage3MidBossPhaseChange(CMover* body);
void Stage3MidBossRecover(CMover* body);
void Stage3MidBossDeath(CMover* body);
void Stage3MidBossDying(CMover* body);

// --- Mid-boss cannons: the base on its back in groundParts, the main
// cannon in airParts.
void AttachStage3CannonBase(CMover* body, double dx, double dy);
void AttachStage3MainCannon(CMover* body, double dx, double dy);
void Stage3CannonBaseUpdate(CMover* base);
void Stage3CannonBaseDestroyed(CMover* base);
void Stage3MainCannonUpdate(CMover* cannon);
void Stage3MainCannonDestroyed(CMover* cannon);

// --- Boss body, in largeEnemies.
// Nothing at all when largeEnemies is full; with a free slot the body is
// made in this step.
void SpawnStage3Boss(double x, double y);
void Stage3BossEnter(CMover* body);
// Phase 1.
void Stage3BossBarrageA(CMover* body);
void Stage3BossFanAttack(CMover* body);
void Stage3BossBarrageB(CMover* body);
// Phase 2; the four cycle states are also the opened hatch cannon's.
void Stage3BossPhase2Start(CMover* body);
void Stage3BossOpen(CMover* body);
void Stage3BossSpawnCore(CMover* body);
void Stage3BossPhase2VolleyB(CMover* body);
void Stage3BossPhase2Drift(CMover* body);
void Stage3BossPhase2VolleyA(CMover* body);
void Stage3BossPhase2Pause(CMover* body);
// Phase 3 and the end.
void Stage3BossPhase3Start(CMover* body);
void Stage3BossLoopBackground(CMover* body);
void Stage3BossFinalDrift(CMover* body);
void Stage3BossDeath(CMover* body);
void Stage3BossDying(CMover* body);
void Stage3BossSmoke(CMover* body);
void Stage3BossHeavySmoke(CMover* body);
// Its colour scale is the brightness: the body fades in from black.
void DrawStage3Boss(CMover* body);
void DrawStage3BossThrusters(CMover* body);

// --- Core, in airParts: keyed on the body's state, never hit.
void SpawnStage3BossCore(CMover* body, double dx, double dy);
void Stage3BossCoreAttack(CMover* core);
void DrawStage3BossCore(CMover* core);
void DrawStage3BossCoreThrusters(CMover* core);
void DrawStage3BossCoreHeated(CMover* core);

// --- Leaf pods, in airEnemies: a ring around the core at direction a
// (whole degrees, 0 right, 90 down) from the ring centre (dx, dy).
void SpawnStage3BossLeaf01(CMover* body, double dx, double dy, int32_t a);
void SpawnStage3BossLeaf02(CMover* body, double dx, double dy, int32_t a);
void Stage3BossLeafFollow(CMover* pod);
void Stage3BossLeafDestroyed(CMover* pod);
// The twelve pods and the core of an opened body, in their order.
void MountStage3BossRing(CMover* body);

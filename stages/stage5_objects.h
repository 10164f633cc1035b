// Stage 5: the tank paths and squad refills of its convoys, its sections,
// the mid-boss and the boss with their parts.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/world.h"
#include "platform/types.h"

// Tank paths, run once per step after the tank has moved. The pick step
// shows the animation row of the age at the fixed frame of the two
// diagonal roads of the start section, and bobs the tank.
void PickStage5TankFrame(CMover* tank);
void Stage5EnemyPath01(CMover* tank);
void Stage5EnemyPath02(CMover* tank);
void Stage5EnemyPath03(CMover* tank);
void Stage5EnemyPath04(CMover* tank);
void Stage5EnemyPath05(CMover* tank);
void Stage5EnemyPath06(CMover* tank);
void Stage5EnemyPath07(CMover* tank);
void Stage5EnemyPath08(CMover* tank);
void Stage5EnemyPath09(CMover* tank);
void Stage5EnemyPath10(CMover* tank);
void Stage5EnemyPath11(CMover* tank);
void Stage5EnemyPath12(CMover* tank);
void Stage5EnemyPath13(CMover* tank);
void Stage5EnemyPath14(CMover* tank);
void Stage5EnemyPath15(CMover* tank);
void Stage5EnemyPath16(CMover* tank);
void Stage5EnemyPath17(CMover* tank);
void Stage5EnemyPath18(CMover* tank);
void Stage5EnemyPath19(CMover* tank);
void Stage5EnemyPath20(CMover* tank);
void Stage5EnemyPath21(CMover* tank);
void Stage5EnemyPath22(CMover* tank);
void Stage5EnemyPath23(CMover* tank);
void Stage5EnemyPath24(CMover* tank);
void Stage5EnemyPath25(CMover* tank);
void Stage5EnemyPath26(CMover* tank);
void Stage5EnemyPath27(CMover* tank);
void Stage5EnemyPath28(CMover* tank);
void Stage5EnemyPath29(CMover* tank);
void Stage5EnemyPath30(CMover* tank);
// Squad tanks and the mid section's tank02 lines: brake, then park.
void ParkTank(CMover* tank);
// Carrier routines that keep a squad of tanks topped up in its children.
void RefillTankSquadA(CMover* carrier);
void RefillTankSquadB(CMover* carrier);
void RefillTankSquadC(CMover* carrier);
void RefillTankSquadD(CMover* carrier);

// The four sections, in the order they hand over.
void Stage5StartController(StageContext* stage);
void Stage5MidController(StageContext* stage);
void Stage5PreFinalController(StageContext* stage);
void Stage5FinalController(StageContext* stage);
// Scroll position of the boss start, the single-precision value of 3936.4338.
constexpr double STAGE5_BOSS_START_SCROLL = 3936.433837890625;
constexpr int32_t STAGE5_BOSS_START_COUNTER = 27610;

// --- Mid-boss: a ground fortress rising from below, with two side cannons,
// a core hatch that launches mines, and five lock points.
void SpawnStage5MidBoss(double x, double y, double vx, double vy);
void Stage5MidBossAttack(CMover* body);
void DrawStage5MidBoss(CMover* body);
void Stage5MidBossDeath(CMover* body);
void Stage5MidBossPhaseChange(CMover* body);
void Stage5MidBossPhase2Intro(CMover* body);
void Stage5MidBossDying(CMover* body);
// The core rides in groundParts and is stored in child 2.
void AttachStage5MidBossCore(CMover* body, double dx, double dy);
void Stage5MidBossCoreUpdate(CMover* core);
// Side cannons in groundEnemies, stored in the body's child slot.
void AttachStage5SideCannon(double dx, double dy, CMover* body, int32_t slot);
void Stage5SideCannonUpdate(CMover* cannon);
void Stage5SideCannonDeath(CMover* cannon);
void Stage5SideCannonDying(CMover* cannon);
// The phase clock of the body's timer.
constexpr int32_t MIDBOSS_PHASE2 = 1000, MIDBOSS_PHASE2_RINGS = 1002;

// --- Boss: the fortress that ends the stage, fought in four phases.
void SpawnStage5Boss(double x, double y);
void Stage5BossEnter(CMover* body);
void DrawStage5BossBody(CMover* body);
void DrawStage5BossThrusters(CMover* body);
void Stage5BossPhase2Start(CMover* body);
void Stage5BossPhase3Start(CMover* body);
void Stage5BossPhase4Start(CMover* body);
void Stage5BossPhase1AttackA(CMover* body);
void Stage5BossPhase1AttackB(CMover* body);
void Stage5BossBreakBackground(CMover* body);
void Stage5BossPhase2Attack(CMover* body);
void Stage5BossPhase2AttackB(CMover* body);
void Stage5BossPhase2Reposition(CMover* body);
void Stage5BossArmPhase(CMover* body);
CMover* SpawnStage5BossArm(CMover* body, double dx, double dy, ImageHandle* images, int32_t index);
CMover* SpawnStage5BossBit(CMover* arm);
void Stage5BossArmFollow(CMover* arm);
void DrawStage5BossArm(CMover* arm);
void Stage5BossBitUpdate(CMover* bit);
void Stage5BossBitDeath(CMover* bit);
void Stage5BossBurning(CMover* body);
void Stage5BossSmokeVents(CMover* body);
void Stage5BossTransform(CMover* body);
void Stage5BossFallingForm(CMover* body);
void Stage5BossDeath(CMover* body);
void Stage5BossDying(CMover* body);
constexpr int32_t STAGE5_BOSS_ARMS = 12;


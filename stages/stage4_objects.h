// Stage 4's mid-boss and boss. Their parts follow the body by comparing its
// update routine with the routines declared here, and read its timer.
#pragma once
#include <cstdint>
#include "core/mover.h"

// Muzzle offsets by 32-direction frame.
struct MuzzleTable {
    int8_t dx[32], dy[32];
};

// --- Mid-boss: one body in groundEnemies with a core, fourteen turrets and
// five lock points; nothing when groundEnemies is full.
void SpawnStage4MidBoss(double x, double y, double vx, double vy);

// --- Boss: a body in airEnemies with eleven parts; nothing at all when
// airEnemies is full. t below is the body's timer after its routine added
// one in the step; the parts read it as the body timer.
void SpawnStage4Boss(double x, double y);
int32_t Stage4BossLife();
// Life the body has lost when its second and third phases begin.
int32_t Stage4BossPhase2Loss();
int32_t Stage4BossPhase3Loss();
void Stage4BossEnter(CMover* body);
void Stage4BossPhase1CycleA(CMover* body);
void Stage4BossPhase1CycleB(CMover* body);
void Stage4BossPhase1CycleC(CMover* body);
void Stage4BossPhase2Start(CMover* body);
void Stage4BossPhase2Breakup(CMover* body);
void Stage4BossPhase2Settle(CMover* body);
void Stage4BossPhase2Attack(CMover* body);
void Stage4BossPhase3Start(CMover* body);
void Stage4BossPhase3Breakup(CMover* body);
void Stage4BossPhase3Cruise(CMover* body);
void Stage4BossPhase3Attack(CMover* body);
void Stage4BossDeath(CMover* body);
void Stage4BossDying(CMover* body);
void DrawStage4Boss(CMover* body);
void DrawStage4BossThrusters(CMover* body);
void Stage4BossSmoke(CMover* body);
void Stage4BossHeavySmoke(CMover* body);
bool IsStage4BossPhase1(MoverRoutine update);

// Parts riding on the body at their offset (factorX, factorY): the shared
// ride, destruction with its cost to the body, and the burning wreck.
void Stage4BossPartFollow(CMover* part);
void Stage4BossPartDestroyed(CMover* part);
void Stage4BossPartWreck(CMover* part);
// The bursts, red rings and debris of a part blown open or off.
void Stage4PartBurst(CMover* part, double bright1, double bright2);

// Wings, their cannons in airParts and the fin legs a lost wing leaves.
void SpawnStage4BossWing(CMover* body, double dx, double dy);
void AttachWingMiniCannon(CMover* wing, double dx, double dy);
void AttachWingMainCannon(CMover* wing, double dx, double dy);
void AttachStage4BossFinLeg(CMover* body, double dx, double dy, ImageHandle* legs, int32_t side);
void WingMiniCannonUpdate(CMover* cannon);
void WingMiniCannonDestroyed(CMover* cannon);
void WingMainCannonUpdate(CMover* cannon);
void WingMainCannonDestroyed(CMover* cannon);
void FinLegUpdate(CMover* leg);
void DrawFinLeg(CMover* leg);
// Muzzles A and B of the main wing cannon (also reloadCannon04's, scaled).
extern const MuzzleTable twinCannonMuzzlesA, twinCannonMuzzlesB;

// Side units, their reload carriers (airEnemies) and reload cannons (bosses).
void SpawnStage4BossSideUnit(CMover* body, double dx, double dy);
CMover* SpawnReloadCarrier(CMover* unit, double x, double y, double dockX, double dockY);
CMover* SpawnReloadCannon(CMover* carrier, double dx, double dy, ImageHandle* picture);
void SideUnitUpdate(CMover* unit);
void SideUnitDestroyed(CMover* unit);
bool IsSideUnitOpen(const CMover* unit);
void ReloadCarrierUpdate(CMover* carrier);
// False once the cannon is gone (destroyed when the second-phase attack ends).
bool ReloadCannonFollow(CMover* cannon);
void ReloadCannonDestroyed(CMover* cannon);
void ReloadCannon01Update(CMover* cannon);
void ReloadCannon02Update(CMover* cannon);
void ReloadCannon03Update(CMover* cannon);
void ReloadCannon04Update(CMover* cannon);

// Face, missile bays (airEnemies) and back plates.
void SpawnStage4BossFace(CMover* body, double dx, double dy);
void SpawnStage4BossMissileBay(CMover* body, double dx, double dy);
CMover* SpawnStage4BossPlate(CMover* body, double dx, double dy, ImageHandle* picture, int32_t side);
void Stage4BossFaceUpdate(CMover* face);
void DrawStage4BossFace(CMover* face);
void MissileBayUpdate(CMover* bay);
void Stage4BossPlateUpdate(CMover* plate);
void DrawStage4BossPlate(CMover* plate);
void DrawPlateWreck(CMover* plate);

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

extern const MuzzleTable laserCannonMuzzles, spiderCannon01Muzzles, spiderCannon02MuzzlesA,
    spiderCannon02MuzzlesB, miniCannonMuzzles;

// Stage 2's mid-boss and boss. Their parts follow the body by comparing its
// update routine with the routines declared here, and read its timer: the
// attack code of the mid-boss, the state timer of the boss.
#pragma once
#include <cstdint>
#include "core/mover.h"

// --- Mid-boss body. Attack codes in its timer: 99 quiet, 98 the core
// charges, 97 the main cannon charges, codes ending in 1 aimed attacks,
// ending in 2 sprays.
constexpr int32_t MIDBOSS_CODE_QUIET = 99;
constexpr int32_t MIDBOSS_CODE_CORE_CHARGE = 98;
constexpr int32_t MIDBOSS_CODE_CANNON_CHARGE = 97;
constexpr int32_t STAGE2_MIDBOSS_LIFE = 230000;

// The whole group: body, gauge, main cannon, core, two arms and a lock
// point; nothing when bosses is full (stagePhase stays 0).
void SpawnStage2MidBoss(double x, double y);
void Stage2MidBossPhase1(CMover* body);
void Stage2MidBossCoreLost(CMover* body);
void Stage2MidBossPhase2(CMover* body);
void Stage2MidBossPhase3(CMover* body);
void Stage2MidBossPhase4(CMover* body);
void Stage2MidBossDeath(CMover* body);
void Stage2MidBossDying(CMover* body);
// Age 500 in the first 500 steps of a 1200-step cycle, else 1200.
void Stage2MidBossAdvanceCycle(CMover* body);
void Stage2MidBossHover(CMover* body);
void Stage2MidBossDamageSmoke(CMover* body);
void Stage2MidBossRingFire(CMover* body);
void Stage2MidBossRingFireLate(CMover* body);

// --- Mid-boss core and arms, in bosses.
enum MidBossSide : int32_t { MIDBOSS_RIGHT = 0, MIDBOSS_LEFT = 1 };
void SpawnStage2MidBossCore(CMover* body, double dx, double dy);
void SpawnStage2MidBossArm(CMover* body, double dx, double dy, MidBossSide side);
void Stage2MidBossCoreUpdate(CMover* core);
void Stage2MidBossCoreWreck(CMover* core);
void Stage2MidBossCoreDestroyed(CMover* core);
void Stage2MidBossArmUpdateLeft(CMover* arm);
void Stage2MidBossArmUpdateRight(CMover* arm);
void Stage2MidBossArmRollLeft(CMover* arm);
void Stage2MidBossArmRollRight(CMover* arm);
void Stage2MidBossPodFlightLeft(CMover* pod);
void Stage2MidBossPodFlightRight(CMover* pod);
void Stage2MidBossPartFalling(CMover* part);
void Stage2MidBossArmLost(CMover* part);
void Stage2MidBossPartBlowOff(CMover* part);
void DrawStage2MidBossPod(CMover* pod);

// --- Mid-boss cannons, in airParts.
void AttachStage2MainCannon(CMover* body, double dx, double dy);
void AttachStage2PartCannon(CMover* pod, double dx, double dy, MidBossSide side);
void Stage2MainCannonUpdate(CMover* cannon);
void Stage2PartCannonUpdate(CMover* cannon);
void Stage2MainCannonDestroyed(CMover* cannon);
void Stage2PartCannonDestroyed(CMover* cannon);
// Whole-degree heading of 32-direction frame f.
int32_t Stage2CannonFrameDegrees(int32_t frame);

// --- Boss body, in bosses. Stage 5 revives it as a one-phase set piece.
// The body, its six arm roots and, in stage 2, its gauge and two phase
// markers; nothing at all when bosses is full.
void SpawnStage2Boss(double x, double y);
int32_t Stage2BossLife();
void Stage2BossRise(CMover* body);
void Stage2BossApproach(CMover* body);
void Stage2BossSettle(CMover* body);
void Stage2BossHover(CMover* body);
void Stage2BossMuzzleBarrage(CMover* body);
void Stage2BossPhase2Start(CMover* body);
void Stage2BossPhase2Damaged(CMover* body);
void Stage2BossFanVolley(CMover* body);
void Stage2BossLiftOff(CMover* body);
void Stage2BossDrop(CMover* body);
void Stage2BossLanded(CMover* body);
void Stage2BossArmCycle(CMover* body);
void Stage2BossRightSlam(CMover* body);
void Stage2BossLeftSlam(CMover* body);
void Stage2BossDoubleSlam(CMover* body);
void Stage2BossPhase3Start(CMover* body);
void Stage2BossPhase3Damaged(CMover* body);
void Stage2BossPhase3Hover(CMover* body);
void Stage2BossRoam(CMover* body);
void Stage2BossDeath(CMover* body);
void Stage2BossWreck(CMover* body);
// The 240-step end of a large object whose life is over; its age is read
// as found, so a caller that wants all of it sets age 0.
void StageBossBlowUp(CMover* object);
void Stage2BossSmoke(CMover* body);
void Stage2BossHeavySmoke(CMover* body);
void DrawStage2BossEntering(CMover* body);
void DrawStage2BossThrusters(CMover* body);
void DrawStage2Boss(CMover* body);
// A lower tip struck the ground: the body brakes and a slam ends (the
// double slam at its second impact).
void Stage2BossSlamImpact(CMover* body);

// The six gun muzzles, offsets from the body's position.
struct MuzzleOffset {
    double dx, dy;
};
inline constexpr MuzzleOffset kStage2BossMuzzles[6] = {{20, 60},  {-20, 60}, {20, 30},
                                                       {-20, 30}, {20, -5},  {-20, -5}};
// Muzzle fire of the body's states, by the state timer t.
void Stage2BossBarrageFire(CMover* body, int32_t t);
void Stage2BossFanVolleyFire(CMover* body, int32_t t);
void Stage2BossSlamFire(CMover* body, int32_t t);

// --- Arm roots and joints, in airEnemies. Side flag (angularSpeed): 2 right
// of the body's centre, 0 left.
constexpr double ARM_SIDE_RIGHT = 2;
enum ArmClass : int32_t { ARM_LOWER, ARM_SIDE, ARM_UPPER };
ArmClass ArmClassOf(double angle);
void SpawnStage2BossArmRoot(CMover* body, double dx, double dy, int32_t degrees, int32_t delay);
// The new joint, or none when airEnemies is full.
CMover* SpawnStage2BossJoint(CMover* previous);
// The root above a joint or tip, or none where the chain has a gap.
CMover* FindStage2BossArmRoot(CMover* part);
void Stage2BossArmRootEntry(CMover* root);
void Stage2BossArmRootFollow(CMover* root);
void DrawStage2BossArmRoot(CMover* root);
void Stage2BossArmRootDestroyed(CMover* root);
void Stage2BossArmRootDebris(CMover* root);
// The step every joint state starts with; false once the joint broke off.
bool Stage2BossJointFollow(CMover* joint);
void Stage2BossJointIdle(CMover* joint);
void Stage2BossJointBarrage(CMover* joint);
void Stage2BossJointFountain(CMover* joint);
void Stage2BossJointStreams(CMover* joint);
void Stage2BossJointSweep(CMover* joint);
void OpenStage2BossJoint(CMover* joint);
void CloseStage2BossJoint(CMover* joint);
void DrawStage2BossPart(CMover* part);
void Stage2BossJointDestroyed(CMover* joint);
void Stage2BossJointDebris(CMover* joint);
// The part's direction image toward a (the mirrored turn), angle := a.
void TurnStage2BossPartToward(CMover* part, double a);
// Breaking off when the body is wrecked, and the falling debris after it.
struct ArmDebris {
    double explosionScale;
    bool driftX;           // a sideways drift is drawn first
    int32_t vyHi, vyLo;    // the rising speed's draw, in hundredths
    int32_t marginX;
    double gravity, limit; // vy grows by gravity; at limit the part blows up
    int32_t period, phase; // small blasts when age mod period is phase
};
void BreakOffStage2BossPart(CMover* part, const ArmDebris& kind, MoverRoutine debris);
void Stage2BossPartDebrisStep(CMover* part, const ArmDebris& kind);
extern const ArmDebris kTipDebris;

// --- Arm tips, in airEnemies. Delay (fade): 0 lower, 30 side, 60 upper.
// An arm is made whole (three joints and the tip) or not at all.
void SpawnStage2BossArmTip(CMover* root, double angle, int32_t delay);
void Stage2BossTipExtend(CMover* tip);
void Stage2BossTipHold(CMover* tip);
// The gripping step of holding; false once the tip is gone or broke off.
bool Stage2BossTipGrip(CMover* tip);
void Stage2BossTipSwingRight(CMover* tip);
void Stage2BossTipSwingLeft(CMover* tip);
void Stage2BossTipFree(CMover* tip);
// False once the tip is gone or broke off.
bool Stage2BossTipCommon(CMover* tip);
void DrawStage2BossTipGlow(CMover* tip);
void Stage2BossTipDestroyed(CMover* tip);
void Stage2BossTipDebris(CMover* tip);
// Live tips of the body's arms of a class, or its lower one on a side.
int32_t CountStage2BossTips(const CMover* body, ArmClass arms);
bool HasStage2BossLowerTip(const CMover* body, double side);

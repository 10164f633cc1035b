// The stage 4 boss: a flying fortress of a body and eleven parts. Its body
// moves through three phases by swapping its update routine, switched by two
// damage markers; every part follows by comparing the body's routine with
// these. Its 410-step destruction ends in the reward items.
#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/boss_parts.h"
#include "enemies/boss_phase_markers.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "player/boss_rewards.h"
#include "presentation/banners_flashes.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "stages/boss_effects.h"
#include "stages/boss_phase_entries.h"
#include "stages/stage4_objects.h"

namespace {

// Each phase 1 cycle routine hands over when its own timer reaches 800. The order is A to B to C,
// then back to A. The waypoints inside a cycle are timed by the body's age instead, so the two
// clocks drift apart.
constexpr int32_t CYCLE_STEPS = 800;
// Breakup returns true once its timer passes 300. Explosions only come while the timer is under
// 200, so the last steps are a quiet drift toward the waypoint.
constexpr int32_t BREAKUP_STEPS = 300;
// Phase 3 alternates between the two routines. Cruise runs until its timer passes 350, then Attack
// runs until its timer passes 1000, and each switch resets the timer.
constexpr int32_t CRUISE_STEPS = 350;
constexpr int32_t ATTACK_STEPS = 1000;
// Age thresholds for Stage4BossDying: blasts before 380, growing red rings from 380 to 409, and
// the blow-up at exactly 410.
constexpr int32_t DYING_BLASTS_END = 380, DYING_END = 410;
constexpr int32_t PROGRESS_STAGE4_BOSS = 7;

void ShotSound() { PlaySe(enemyFireSounds[4]); } // bosu27
void Mecha01() { PlaySe(enemySounds[4]); }
void ChargeSound() { PlaySe(extraSounds[2]); } // cursor/power11

// Steers to the point, then moves without scroll, turning its picture.
void Waypoint(CMover* b, double px, double py, double maxSpeed, double accel, int32_t mx,
              int32_t mt, int32_t mb) {
    AccelerateToward(b, px, py, maxSpeed, accel);
    b->Move(mx, mt, mb, false, true);
}

// Pre-increments the timer, so a routine's first call after NextRoutine sees 1, and a test for t
// == 800 fires on its 800th call.
int32_t Tick(CMover* b) { return ++b->timer; }

// Resetting the timer here is what lets each next routine count its own steps from 1.
void NextRoutine(CMover* b, MoverRoutine next) {
    b->update = next;
    b->timer = 0;
}

// The four muzzles of cycle C, whole pixels.
struct Muzzle {
    int32_t dx, dy;
};
// Offsets from the body centre. Unlimited mode starts the loop at index 2, so only the last two
// entries fire.
constexpr Muzzle kCycleCMuzzles[4] = {{23, 40}, {-23, 40}, {12, 60}, {-12, 60}};

void CycleCFire(CMover* b, int32_t t) {
    // Defaults are for original mode: a volley every 14 steps, up to 60 degrees off the ship's
    // line, and speeds from RandomRange(25, 15) / 10, about 1.5 to 2.5.
    int32_t period = 14, first = 0, spreadDeg = 60, speedHi = 25, speedLo = 15;
    if (gameMode == MODE_UNLIMITED) {
        period = 6;
        first = 2; // the two at y + 60
        speedHi = 20;
        speedLo = 10;
    } else if (gameMode == MODE_SIMPLE) {
        period = 16;
        spreadDeg = 90;
    }
    // Tick never yields 0, so with period 14 the volleys come at t = 14, 28, 42 and so on.
    if (t % period != 0) return;
    ShotSound();
    for (int i = first; i < 4; i++) {
        const int32_t mx = static_cast<int32_t>(b->x + kCycleCMuzzles[i].dx);
        const int32_t my = static_cast<int32_t>(b->y + kCycleCMuzzles[i].dy);
        const double speed = RandomRange(speedHi, speedLo) / 10.0;
        const double a = AngleToShip(mx, my) + DegToRad(RandomRange(spreadDeg, -spreadDeg));
        // Unlimited fires three-bullet fans 60 degrees apart from each muzzle. The other modes
        // fire single bullets, with original using a smaller 0.6 scale.
        if (gameMode == MODE_UNLIMITED)
            FireBulletFan(mx, my, a, speed, 3, DegToRad(60), bullet19, 6, 1, 1.5, 0, b, 1.0, false);
        else if (gameMode == MODE_ORIGINAL)
            FireBulletFan(mx, my, a, speed, 1, DegToRad(60), bullet56, 4, 1, 1.5, 0, b, 0.6, false);
        else
            FireBulletFan(mx, my, a, speed, 1, DegToRad(60), bullet45, 4, 1, 1.5, 0, b, 1.0, false);
    }
}

// The opening burst shared by phases 2 and 3. Only the last blast sound and the ring's layer
// differ between the two.
void PhaseStart(CMover* b, int32_t lastBlastSound, int32_t ringLayer) {
    PlayBlastSounds(0, lastBlastSound);
    BurstsAround(b, 17, true);
    RingFlash(b, ringLayer, 2.0, 1.5, {0.6, 0.5, 0.5, 0.4});
    DebrisAround(b, hahen_silver, 16, 1.5, 12);
    StartScreenShake(10, 20);
    CancelBullets(b, 20, 1, 2);
}

// The breakup of phases 2 and 3: explosions over the hull for 200 steps.
bool Breakup(CMover* b) {
    // The timer counts breakup steps. The position choice below uses age instead.
    const int32_t t = Tick(b);
    Stage4BossSmoke(b);
    Point p{385, 185};
    // Two different moduli pick the point. For example, age 1000 gives 1000 % 800 = 200, so the
    // point is (360, 170). Age 1150 gives 350, which fails the first test, then 1150 % 600 = 550 >
    // 539, so the point is (335, 200). Every other age gets (385, 185).
    if (b->age % 800 <= 269) p = {360, 170};
    else if (b->age % 600 > 539) p = {335, 200};
    Waypoint(b, p.x, p.y, 2.0, 0.1, 1024, 1024, 512);
    // On every sixth age step while t is under 200, two explosions go off at random points inside
    // the current hit box.
    if (t < 200 && b->age % 6 == 0) {
        for (int i = 0; i < 2; i++) {
            const int32_t dx = RandomRange(b->boxLeft, -b->boxRight);
            const int32_t dy = RandomRange(b->boxTop, -b->boxBottom);
            const double s = RandomRange(20, 10) / 10.0;
            PlaySe(enemyBlastSounds[RandomRange(1, 3)]);
            const int32_t period = RandomRange(1, 3);
            SpawnExplosion(b->x + dx, b->y + dy, 0, -3, s, period, 19, blast01);
            ScatterParticlesXY(b->x + dx, b->y + dy, 8, 8, 1, 1, s, hahen_silver, 1, 3);
        }
    }
    // At t = 301 the hit box takes its post-breakup size (taller at the top than the spawn box's
    // 50), and the timer is reset so the following routine counts from 1.
    if (t <= BREAKUP_STEPS) return false;
    b->boxLeft = b->boxRight = 40;
    b->boxTop = 112;
    b->boxBottom = 50;
    b->timer = 0;
    return true;
}

struct SmokePoint {
    double dx, dy;
    float scale; // single precision, as the puffs were made
};
constexpr SmokePoint kSmoke[7] = {{60, 55, 0.15f}, {52, 0, 0.15f},  {-40, -13, 0.15f},
                                  {-75, 35, 0.2f}, {0, 30, 0.2f},   {-15, -45, 0.2f},
                                  {5, -100, 0.2f}};
constexpr SmokePoint kHeavySmoke[5] = {
    {80, 40, 0.2f}, {85, -10, 0.2f}, {-85, -30, 0.2f}, {-65, 65, 0.2f}, {15, -55, 0.15f}};

// The array reference lets N come from the table, so the same loop spawns 7 puffs from kSmoke or 5
// from kHeavySmoke.
template <size_t N>
void Smoke(const CMover* b, const SmokePoint (&points)[N]) {
    for (const SmokePoint& p : points) SpawnFireSmoke(b->x + p.dx, b->y + p.dy, 0, -2, p.scale, 19);
}

// Sixteen sparks gathering into the dying body.
void GatherSparks(CMover* b) {
    for (int i = 0; i < 16; i++) {
        // Each spark starts between 50 and 256 units out, and its m / 40 argument scales with that
        // distance.
        const double m = RandomRange(500, 2560) / 10.0;
        const double a = DegreeTable[RandomUpTo(360)].rad; // 360 is entry 0
        SpawnGatherSpark(0, 20, m, a, 10, m / 40, particle03, b, 0.2);
    }
}

constexpr WreckBlastStyle kDyingBlasts{10, 40, hahen_brown, 3, 3, 0.6, 19};

void DyingBlasts(CMover* b) {
    WreckBlasts(b, false, kDyingBlasts);
    // Sparks join the blasts from age 331. The caller stops calling at 380, so sparks appear on
    // every third step from 331 through 379.
    if (b->age >= 331) GatherSparks(b);
}

void BlowUp(CMover* b) {
    // The body is removed first, and the reward drops at its last position.
    b->Vanish();
    DropBossReward(b->x, b->y);
    PlayBlastSounds(0, 14);
    PlaySe(blastSounds[17]); // bigTank01/bom02
    PlaySe(blastSounds[17]);
    BurstsAround(b, 17, false);
    RingFlash(b, 19, 2.0, 1.5, {0.6, 0.6, 0.5, 0.5, 0.4, 0.4, 0.3, 0.3});
    BlowUpDebris(b, hahen_brown);
    StartScreenShake(20, 20);
    SpawnScreenFlash(MakeColor(255, 164, 164), 0, 2, 17);
}

} // namespace

// Full life by mode. Both phase marker values below lie under each mode's life.
int32_t Stage4BossLife() {
    return gameMode == MODE_SIMPLE ? 510000 : gameMode == MODE_ORIGINAL ? 760000 : 800000;
}
// These values are handed to the two phase markers at spawn, each paired with the routine that
// enters that phase.
int32_t Stage4BossPhase2Loss() { return gameMode == MODE_SIMPLE ? 180000 : 250000; }
int32_t Stage4BossPhase3Loss() { return gameMode == MODE_SIMPLE ? 360000 : 540000; }

// Parts call this with their body's update routine to tell whether the body is in any phase 1
// cycle.
bool IsStage4BossPhase1(MoverRoutine r) {
    return r == Stage4BossPhase1CycleA || r == Stage4BossPhase1CycleB ||
           r == Stage4BossPhase1CycleC;
}

void SpawnStage4Boss(double x, double y) {
    CEnemy* b = AllocObject(world.airEnemies, false);
    // With no free slot, nothing of the boss is made: no parts, no markers and no progress record.
    if (!b) return;
    b->Init(x, y, 7, 7, stage04_boss_main01);
    b->layer = 18;
    b->scoreValue = 50000;
    b->scoreValue2 = 400;
    b->itemDrops = 0;
    b->maxLocks = 64;
    b->animFrames = b->imageCount = 1;
    b->animPeriod = 1.0;
    b->timer = 0;
    b->boxLeft = b->boxRight = 40;
    b->boxTop = 50;
    b->boxBottom = 60;
    b->brightness = 0;
    b->update = Stage4BossEnter;
    b->draw = DrawStage4Boss;
    b->onDestroyed = Stage4BossDeath;
    SpawnBossHpGauge(b);
    b->SetLife(Stage4BossLife());
    AddBossPhaseMarker(b, Stage4BossPhase2Loss(), EnterStage4BossPhase2);
    AddBossPhaseMarker(b, Stage4BossPhase3Loss(), EnterStage4BossPhase3);
    Mecha01();
    // Eleven parts follow, each riding the body at a fixed offset. Only the four plates are kept
    // in children[0] to [3]. A plate's last argument is 0 on the positive-x side and 1 on the
    // negative.
    SpawnStage4BossSideUnit(b, 81, 0);
    SpawnStage4BossSideUnit(b, -81, 0);
    SpawnStage4BossFace(b, 0, 0);
    SpawnStage4BossWing(b, -165, -5);
    SpawnStage4BossWing(b, 165, -5);
    SpawnStage4BossMissileBay(b, 81, 57);
    SpawnStage4BossMissileBay(b, -81, 57);
    b->children[0] = SpawnStage4BossPlate(b, 80, -165, back01, 0);
    b->children[1] = SpawnStage4BossPlate(b, 135, -159, back02, 0);
    b->children[2] = SpawnStage4BossPlate(b, -80, -165, back01, 1);
    b->children[3] = SpawnStage4BossPlate(b, -135, -159, back02, 1);
    RecordProgress(PROGRESS_STAGE4_BOSS);
}

void DrawStage4BossThrusters(CMover* b) {
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    // The flame scale steps through 2.0, 2.5 and 3.0 as age % 3 goes 0, 1, 2.
    const double s = (b->age % 3 + 4) / 2.0;
    static constexpr struct {
        double dx, dy, angle;
    } kFlames[4] = {{50, 25, 2.35619449},
                    {-50, 25, 3.926990817},
                    {25, 45, 2.792526803},
                    {-25, 45, 3.490658504}};
    for (const auto& f : kFlames)
        DrawImageRotatedF(static_cast<float>(b->x + f.dx), static_cast<float>(b->y + f.dy), s,
                          f.angle, flush_R[1], 1, 0); // flush_B
    // The blend mode goes back to opaque before the hull is drawn, so the additive mode does not
    // carry over to it.
    SetBlendMode(BLEND_OPAQUE, 0);
    DrawObjectDamaged(b);
}

void DrawStage4Boss(CMover* b) {
    DrawStage4BossThrusters(b);
    DrawPulsingImage(b->x, b->y - 13, 8, 0.25, 1, b->age);
    DrawPulsingImage(b->x, b->y + 75, 8, 0.5, 1, b->age);
}

void Stage4BossEnter(CMover* b) {
    // The machinery sound repeats every 120 steps of the entry.
    if (b->age % 120 == 0) Mecha01();
    b->Move(512, 1024, 512, false, true);
    // Past x 170 or below y 0, each speed component loses 3% per step. Entry ends once vy drops
    // under 0.1.
    if (b->x > 170) b->vx *= 0.97;
    if (b->y > 0) b->vy *= 0.97;
    if (b->vy < 0.1) {
        // The timer is still 0 from spawn here, so cycle A counts from 1.
        b->update = Stage4BossPhase1CycleA;
        b->vy = -2;
    }
}

void Stage4BossPhase1CycleA(CMover* b) {
    const int32_t t = Tick(b);
    // Four windows of 240 age steps go to fixed points. The last 80 steps chase the ship's x at
    // height 180 with a higher speed.
    const int32_t a = b->age % 800;
    if (a < 240) Waypoint(b, 360, 110, 0.75, 0.015, 512, 1024, 512);
    else if (a < 480) Waypoint(b, 390, 125, 0.75, 0.015, 512, 1024, 512);
    else if (a < 720) Waypoint(b, 330, 140, 0.75, 0.015, 512, 1024, 512);
    else Waypoint(b, Ship().x, 180, 1.3, 0.05, 512, 1024, 512);
    // The rest of this call still runs with t = 800. In unlimited mode 800 % 300 = 200, which
    // neither charges nor fires.
    if (t == CYCLE_STEPS) NextRoutine(b, Stage4BossPhase1CycleB);
    if (gameMode != MODE_UNLIMITED) return;
    // Unlimited only: each 300 steps opens with charge flashes for t % 300 from 0 to 100, with a
    // sound every 20 steps. At 120 the laser fires from 80 units below the centre.
    if (t % 300 <= 100) {
        if (t % 20 == 0) ChargeSound();
        SpawnChargeFlash(b->x - 1, b->y + 80, DegToRad(RandomUpTo(360)), 2, 0, b);
        return;
    }
    if (t % 300 == 120) SpawnEnemyLaser(b, 0, 80, 1.570796327, 12, 60, 1, 1.3);
}

void Stage4BossPhase1CycleB(CMover* b) {
    const int32_t t = Tick(b);
    // The same route as cycle A but faster, in 100-step windows of a 350-step loop. It still hands
    // over at timer 800.
    const int32_t a = b->age % 350;
    if (a < 100) Waypoint(b, 355, 110, 1.5, 0.05, 1024, 1024, 1024);
    else if (a < 200) Waypoint(b, 405, 120, 1.4, 0.05, 1024, 1024, 1024);
    else if (a < 300) Waypoint(b, 320, 145, 1.3, 0.05, 1024, 1024, 1024);
    else Waypoint(b, Ship().x, 180, 1.3, 0.05, 1024, 1024, 1024);
    if (t == CYCLE_STEPS) NextRoutine(b, Stage4BossPhase1CycleC);
}

void Stage4BossPhase1CycleC(CMover* b) {
    static constexpr Point kPoints[5] = {{60, 60}, {660, 55}, {210, 75}, {360, 70}, {510, 110}};
    const int32_t t = Tick(b);
    // age % 500 / 100 selects point 0 to 4, moving to the next one every 100 steps.
    const Point& p = kPoints[b->age % 500 / 100];
    Waypoint(b, p.x, p.y, 1.0, 0.05, 1024, 1024, 512);
    CycleCFire(b, t);
    if (t == CYCLE_STEPS) NextRoutine(b, Stage4BossPhase1CycleA);
}

void Stage4BossPhase2Start(CMover* b) {
    PhaseStart(b, 14, 19);
    NextRoutine(b, Stage4BossPhase2Breakup);
    b->KillRewarded(false);
    b->scoreValue = 65000;
}

// Unlike phase 2, this also resets age, so the age-timed waypoints and smoke of phase 3 start
// fresh.
void Stage4BossPhase3Start(CMover* b) {
    PhaseStart(b, 13, 18);
    b->update = Stage4BossPhase3Breakup;
    b->vy = -1;
    b->timer = 0;
    b->age = 0;
    b->brightness = 0;
    b->KillRewarded(false);
    b->scoreValue = 80000;
}

void Stage4BossPhase2Breakup(CMover* b) {
    if (!Breakup(b)) return;
    // Only phase 2 settles before attacking. Phase 3 goes from breakup straight to Cruise.
    b->update = Stage4BossPhase2Settle;
    Mecha01();
}

void Stage4BossPhase3Breakup(CMover* b) {
    if (Breakup(b)) b->update = Stage4BossPhase3Cruise;
}

// This lasts a single step: one pull toward a random x between 340 and 380 at height 280, then
// Attack starts with its timer at 0.
void Stage4BossPhase2Settle(CMover* b) {
    Stage4BossSmoke(b);
    AccelerateToward(b, 360 + RandomRange(20, -20), 280, 1.5, 0.01);
    b->Move(512, 2056, 512, false, true);
    NextRoutine(b, Stage4BossPhase2Attack);
}

void Stage4BossPhase2Attack(CMover* b) {
    const int32_t t = Tick(b);
    Stage4BossSmoke(b);
    const int32_t a = b->age % 800;
    const Point p = a < 270 ? Point{355, 200} : a < 540 ? Point{405, 155} : Point{315, 180};
    Waypoint(b, p.x, p.y, 1.0, 0.02, 1024, 2056, 512);
    // factorX grows by CostOf's factorGain per lost part. With both wings and both bays gone it is
    // 28 higher, so volleys come every 92 steps instead of 120.
    const int32_t k = 120 - static_cast<int32_t>(b->factorX); // lost parts shorten it
    // Simple mode never fires here. The other modes wait until the attack is over 100 steps old.
    if (gameMode == MODE_SIMPLE || t <= 100 || t % k != 0) return;
    ShotSound();
    ShotSound();
    const double spread = DegreeTable[RandomRange(18, 3)].rad;
    const double aim = AngleToShip(b->x, b->y);
    if (gameMode == MODE_ORIGINAL) {
        // Original fires one aimed fan of 6 at speed 3. Other modes fire three stacked fans of 8,
        // 7 and 8 at speeds 4, 3.5 and 3, all sharing one random spread.
        FireBehaviourFan(b->x, b->y - 8, aim, 3, 6, spread, bullet36, 4, 1, 2.0, 0, b, 1.0,
                         BulletMoveHooked, 0, 0, true);
        return;
    }
    static constexpr struct {
        double speed;
        int32_t count;
    } kFans[3] = {{4, 8}, {3.5, 7}, {3, 8}};
    for (const auto& f : kFans)
        FireBehaviourFan(b->x, b->y - 8, aim, f.speed, f.count, spread, bullet33, 4, 1, 2.0, 0, b,
                         1.2, BulletMoveHooked, 0, 0, true);
}

void Stage4BossPhase3Cruise(CMover* b) {
    const int32_t t = Tick(b);
    Stage4BossHeavySmoke(b);
    // Fast upward motion (vy under -3) is eased by 0.03 per step.
    if (b->vy < -3) b->vy += 0.03;
    const int32_t a = b->age % 600;
    const Point p = a < 200 ? Point{360, 240} : a < 400 ? Point{405, 185} : Point{315, 210};
    Waypoint(b, p.x, p.y, 3.0, 0.1, 1024, 1024, 512);
    if (t > CRUISE_STEPS) NextRoutine(b, Stage4BossPhase3Attack);
}

void Stage4BossPhase3Attack(CMover* b) {
    static constexpr struct {
        Point p;
        double maxSpeed, accel;
    } kWindows[6] = {{{320, 150}, 2, 0.05}, {{460, 240}, 2, 0.04}, {{260, 160}, 2, 0.03},
                     {{460, 240}, 2, 0.05}, {{240, 200}, 3, 0.04}, {{400, 240}, 2, 0.03}};
    // The timer before this step's Tick decides the dive. Values 201 to 299 add a pull toward the
    // ship's x at height 270 on top of the window's pull.
    const int32_t before = b->timer;
    const int32_t t = Tick(b);
    Stage4BossHeavySmoke(b);
    // age % 600 / 60 runs from 0 to 9. Clamping to 5 makes the last window cover age % 600 from
    // 300 to 599.
    const auto& w = kWindows[std::min(b->age % 600 / 60, 5)];
    AccelerateToward(b, w.p.x, w.p.y, w.maxSpeed, w.accel);
    if (200 < before && before < 300) AccelerateToward(b, Ship().x, 270, 2.0, 0.1); // the dive
    b->Move(1024, 1024, 512, false, true);
    if (gameMode == MODE_ORIGINAL && t > 250 && t % 60 == 0) {
        ShotSound();
        ShotSound();
        FireBehaviourFan(b->x, b->y - 8, AngleToShip(b->x, b->y), 2.8, 7, 0.314159265, bullet36, 4,
                         1, 2.0, 0, b, 1.0, BulletMoveHooked, 0, 0, true);
    }
    // Unlimited fires two patterns: a 32-bullet fan every 10 steps after t 250, and a small aimed
    // fan every 25 steps after t 100. Simple mode never fires in this routine.
    if (gameMode == MODE_UNLIMITED) {
        if (t > 250 && t % 10 == 0) {
            ShotSound();
            ShotSound();
            FireBehaviourFan(b->x, b->y - 8, DegToRad(270), 5, 32, 0.174532925, bullet36, 4, 1,
                             2.0, 0, b, 1.0, BulletMoveHooked, 0, 0, true);
        }
        if (t > 100 && t % 25 == 0) {
            ShotSound();
            FireBulletFan(b->x, b->y - 8, AngleToShip(b->x, b->y - 8), 2, 4, 0.052359878, bullet54,
                          4, 1, 2.0, 2, b, 0.7, false);
        }
    }
    if (t > ATTACK_STEPS) NextRoutine(b, Stage4BossPhase3Cruise);
}

void Stage4BossSmoke(CMover* b) {
    // Puffs come only on every fourth age step. Heavy smoke adds its 5 on the same steps, for 12
    // in all.
    if (b->age % 4 == 0) Smoke(b, kSmoke);
}

void Stage4BossHeavySmoke(CMover* b) {
    Stage4BossSmoke(b);
    if (b->age % 4 == 0) Smoke(b, kHeavySmoke);
}

void Stage4BossDeath(CMover* b) {
    PlayBlastSounds(0, 14);
    BurstsAround(b, 17, true);
    RingFlash(b, 18, 2.0, 1.5, {0.6, 0.5, 0.5, 0.4}, -100);
    StartScreenShake(30, 20);
    CancelBullets(b, 2, 1, 2);
    // The body is handed to FlyingBossWreck with Stage4BossDying as its routine. Fin legs watch
    // for that routine to burst.
    FlyingBossWreck(b, Stage4BossDying);
}

void Stage4BossDying(CMover* b) {
    // Brightness rises by one every dying step.
    b->brightness += 1;
    b->Move(256, 256, 256, false, false);
    // The same two points as Breakup's first choice, picked by age % 800.
    if (b->age % 800 <= 269) AccelerateToward(b, 360, 180, 1.0, 0.05);
    else AccelerateToward(b, 405, 120, 1.0, 0.05);
    if (b->age % 8 == 0)
        for (const SmokePuff& p : kHullSmoke)
            SpawnFireSmoke(b->x + p.dx, b->y + p.dy, 0, -2, static_cast<float>(p.scale), 19);
    if (b->age < DYING_BLASTS_END) {
        // Blast lines come when age % 30 == 20, and their last argument grows with age.
        if (b->age % 30 == 20) BlastLines(b, 2, 15, 100, 0, b->age / 160.0);
        if (b->age % 3 == 0) DyingBlasts(b);
        return;
    }
    if (b->age < DYING_END) {
        if (b->age % 2 == 0)
            SpawnEffect(b->x, b->y + 20, redRing, 3, 19, (b->age - 359) / 10.0, EffectGrowFade);
        return;
    }
    // Only the exact age 410 ends it, because BlowUp removes the body.
    if (b->age == DYING_END) BlowUp(b);
}

// The stage 2 boss body: it rises from below, settles near the top and
// fights on the backward scroll in three phases switched by its two damage
// markers; its death leaves a burning wreck that drops the boss reward.
// Stage 5 revives it as a one-phase set piece that ends in StageBossBlowUp,
// the 240-step end it shares with the opened stage 5 hatch cannon.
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
#include "core/world_update.h"
#include "enemies/attached_parts.h"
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
#include "platform/trig.h"
#include "player/boss_rewards.h"
#include "player/stars.h"
#include "presentation/banners_flashes.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/boss_effects.h"
#include "stages/boss_phase_entries.h"
#include "stages/stage2_objects.h"

namespace {

constexpr int32_t REVIVAL_STAGE = 5;
// At this settle timer, full drawing starts. Outside stage 5, hits and the target mark also start
// here.
constexpr int32_t SETTLE_SHOW_TIMER = 49;
// The wreck vanishes at age 410. Blasts run until 380, and rings fill the gap between.
constexpr int32_t WRECK_STEPS = 410;
constexpr int32_t WRECK_BLAST_END = 380;
// The blow-up vanishes at age 240. Its blasts stop 30 steps earlier, at 210.
constexpr int32_t BLOW_UP_STEPS = 240;
// The single-precision 0.4 the scroll resumes at after a blow-up.
constexpr double BLOW_UP_SCROLL = 0.4000000059604645;

StageContext& Stage() { return gameWorld.stageContext; }
bool Revival() { return currentStage == REVIVAL_STAGE; }

struct Target {
    double x, y;
};
// Three points by age mod cycle: the first below firstEnd, the last from
// lastFrom, the middle one otherwise.
struct Route {
    int32_t cycle, firstEnd, lastFrom;
    Target first, last, middle;
    double top, accel;
};

// kHoverRoute at age 1000 gives a = 200, so the first point (360, 220). Age 600 gives the last
// point (315, 250), and age 400 the middle point (405, 235).
void FollowRoute(CMover* b, const Route& r) {
    const int32_t a = b->age % r.cycle;
    const Target& t = a < r.firstEnd ? r.first : a >= r.lastFrom ? r.last : r.middle;
    AccelerateToward(b, t.x, t.y, r.top, r.accel);
}

// Fields in order: cycle, firstEnd, lastFrom, first, last, middle, top speed, acceleration.
constexpr Route kSettleRoute{600, 200, 400, {360, 170}, {335, 200}, {385, 185}, 1, 0.02};
constexpr Route kHoverRoute{800, 270, 540, {360, 220}, {315, 250}, {405, 235}, 1, 0.02};
constexpr Route kLandedRoute{800, 270, 540, {355, 200}, {315, 200}, {405, 185}, 1, 0.01};
constexpr Route kArmCycleRoute{800, 270, 540, {360, 230}, {335, 250}, {385, 215}, 1, 0.02};
constexpr Route kPhase3Route{800, 270, 540, {360, 170}, {315, 200}, {405, 185}, 1, 0.02};

// Each state's timer counts from zero, or from a given value, so later states can skip part of a
// schedule.
void Switch(CMover* b, MoverRoutine state, int32_t timer = 0) {
    b->update = state;
    b->timer = timer;
}

// The three entry states glow in and rumble.
void EntryTick(CMover* b) {
    // Brightness rises one every second step. DrawStage2BossEntering uses it as the colour scale,
    // so the body brightens as it enters.
    if (b->age % 2 == 0) b->brightness += 1;
    if (b->age % 120 == 0) PlaySe(enemySounds[4]); // middleBoss02/mecha01
}

void MoveBody(CMover* b, int32_t marginX, int32_t marginTop) {
    b->Move(marginX, marginTop, 512, false, true);
}

// A 6 by 6 grid, 64 pixels apart, with x from 202 to 522 and y from 355 up to 35. Two more marks
// sit at y 419 under the outer columns.
void DangerGrid() {
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 6; j++) SpawnDangerMark(202 + 64 * j, 355 - 64 * i, 60);
    SpawnDangerMark(202, 419, 60);
    SpawnDangerMark(522, 419, 60);
}

// Pushes the scroll back to -2 and lifts the body. KillRewarded(false) runs before scoreValue is
// replaced, so the next phase pays the new value.
void PhaseStart(CMover* b, MoverRoutine damaged, int32_t nextScore) {
    PlayBlastSounds(8, 15);
    BurstsAround(b, 19, false);
    RingFlash(b, 19, 2, 1.5, {0.6, 0.5, 0.5, 0.4});
    DebrisAround(b, hahen_silver, 16, 1.5, 12);
    StartScreenShake(10, 20);
    CancelBullets(b, 20, 1, 2);
    b->update = damaged;
    Stage().scrollVY = -2;
    b->vy = -1.5;
    b->timer = 0;
    b->KillRewarded(false); // the phase just ended
    b->scoreValue = nextScore;
}

// The 300 steps after a phase start: smoke, blasts on the hull for the
// first 200, the scroll easing back.
void Damaged(CMover* b, void (*smoke)(CMover*), MoverRoutine next) {
    smoke(b);
    const int32_t a = b->age % 800 < 270 ? 0 : b->age % 600 >= 540 ? 1 : 2;
    static constexpr Target kPoints[3] = {{360, 170}, {335, 200}, {385, 185}};
    AccelerateToward(b, kPoints[a].x, kPoints[a].y, 1, 0.02);
    b->Move(2056, 1024, 512, false, true);
    b->timer++;
    // Two hull blasts every 6th age step, only during the first 200 steps.
    if (b->timer < 200 && b->age % 6 == 0) {
        for (int i = 0; i < 2; i++) {
            const BlastPoint p = HullBlast(b, 19);
            ScatterParticlesXY(p.x, p.y, 8, 8, 1, 1, p.scale, hahen_silver, 1, 3);
        }
    }
    // The speed eases 1% a step toward zero but never above -0.1, so the scroll keeps running
    // backward: -2 becomes -1.98.
    Stage().scrollVY = std::min(Stage().scrollVY * 0.99, -0.1);
    if (b->timer == 300) Switch(b, next);
}

// A slam: the approach with muzzle fire, then the dive once the timer
// reaches diveAt; a tip's ground impact ends it.
void Slam(CMover* b, Target approach, double approachTop, double approachAccel, int32_t diveAt,
          double diveX, int32_t marginX) {
    Stage2BossSmoke(b);
    const int32_t t = b->timer;
    // During the dive the target is always 50 below the body, at top speed 8. This keeps it
    // falling toward diveX until the impact.
    if (t < diveAt) {
        AccelerateToward(b, approach.x, approach.y, approachTop, approachAccel);
        Stage2BossSlamFire(b, t);
    } else {
        AccelerateToward(b, diveX, b->y + 50, 8, 0.3);
    }
    // The ground test needs the body's line at y + 15 to cross 480 downward in this very step.
    // This makes it fire once per dive.
    const double groundBefore = b->y + 15;
    b->Move(marginX, 1024, 512, false, true);
    b->timer++;
    Stage().scrollVY = -0.3;
    // A diving tip that was never made strikes when the body reaches the
    // ground line, so the slam still ends.
    if (groundBefore > 480 || b->y + 15 <= 480) return;
    const MoverRoutine state = b->update;
    const bool right = state == Stage2BossRightSlam || state == Stage2BossDoubleSlam;
    const bool left = state == Stage2BossLeftSlam || state == Stage2BossDoubleSlam;
    if (right && !HasStage2BossLowerTip(b, ARM_SIDE_RIGHT)) Stage2BossSlamImpact(b);
    // The double slam tests both sides. The second test only runs if the first impact left the
    // state unchanged.
    if (left && b->update == state && !HasStage2BossLowerTip(b, 0)) Stage2BossSlamImpact(b);
}

// The tips' launches end the drop, and their wall strikes brake the body.
// A tip that was never made launches by itself as its root comes down to
// y 140: it brakes the body as its strike would, and an upper one counts
// toward the landing. The body's factorX counts those launches.
void MissingTipsLaunch(CMover* b) {
    // The root offsets match the lower, side and upper pairs of kArms. A line counts only after
    // its roots have come down to y 140. For example, if the lower and side roots have passed and
    // one side tip is missing, due is 1 and one 0.65 brake is applied once.
    struct RootLine {
        ArmClass arms;
        double rootDy; // the roots' offset from the body
    };
    static constexpr RootLine kLines[3] = {{ARM_LOWER, 50}, {ARM_SIDE, -30}, {ARM_UPPER, -95}};
    int32_t due = 0, upperDue = 0;
    for (const RootLine& line : kLines) {
        if (b->y + line.rootDy < 140) continue;
        const int32_t missing = 2 - CountStage2BossTips(b, line.arms);
        due += missing;
        if (line.arms == ARM_UPPER) upperDue = missing;
    }
    for (; b->factorX < due; b->factorX += 1) {
        b->vx *= 0.65;
        b->vy *= 0.65;
        Stage().scrollVY *= 0.65;
    }
    // Drop never advances b->timer itself. With timer 1 and one missing upper tip, the sum reaches
    // 2 and the body lands.
    if (upperDue > 0 && b->timer + upperDue >= 2) Switch(b, Stage2BossLanded);
}

// The explosions of the wreck and of the blow-up, with their debris and
// sounds; the wreck's can throw stars.
constexpr WreckBlastStyle kWreckBlasts{40, 10, hahen_silver, 3, 4, 1.5};

// Shared by the wreck and the blow-up as their last burst, shake and flash.
void LastBlast(CMover* b) {
    FinalBlast(b, 19, 0, 2, 1.5, {0.6, 0.6, 0.5, 0.5, 0.4, 0.4, 0.3, 0.3}, hahen_brown);
    StartScreenShake(20, 20);
    FinalBlastFlash();
}

// Scale (age - end) / 6. For the wreck (end 376), age 380 gives 0.67 and age 408 gives 5.33. For
// the blow-up (end 240), age 210 gives -5 and age 238 gives -0.33.
void ShrinkingRing(CMover* b, int32_t end) {
    SpawnEffect(b->x, b->y - 10, redRing, 3, 18, (b->age - end) / 6.0, EffectGrowFade);
}

void MuzzleLights(CMover* b) {
    for (const MuzzleOffset& m : kStage2BossMuzzles)
        DrawPulsingImage(b->x + m.dx, b->y + m.dy, 3, 0.5, 1, b->age);
}

} // namespace

int32_t Stage2BossLife() {
    switch (gameMode) {
    case MODE_SIMPLE: return 640000;
    case MODE_ORIGINAL: return 730000;
    default: return 800000;
    }
}

// Nothing spawns when the boss pool is full. The boss starts rising fast (vy -12) with hits off.
void SpawnStage2Boss(double x, double y) {
    CEnemy* b = AllocObject(gameWorld.bosses, false);
    if (!b) return;
    b->Init(x, y, 10, -12, boss_main);
    b->animFrames = 3;
    b->imageCount = 3;
    b->animPeriod = 2.0;
    b->boxLeft = 88;
    b->boxRight = 88;
    b->boxTop = 88;
    b->boxBottom = 56;
    b->maxLocks = 8;
    b->scoreValue = 30000;
    b->scoreValue2 = 400;
    b->itemDrops = 0;
    b->layer = 1;
    b->hitMode = HIT_NONE;
    b->timer = 0;
    b->update = Stage2BossRise;
    b->draw = DrawStage2BossEntering;
    b->onDestroyed = Stage2BossDeath;
    PlaySe(enemySounds[4]);

    struct Arm {
        double dx, dy;
        int32_t degrees, delay;
    };
    // Fields: dx, dy, degrees, delay. There are mirrored pairs for the lower (dy 50), side (dy
    // -30) and upper (dy -95) roots.
    static constexpr Arm kArms[6] = {{90, 50, 30, 10},    {-90, 50, 150, 40},
                                     {100, -30, 0, 50},   {-100, -30, 180, 20},
                                     {60, -95, 320, 30},  {-60, -95, 220, 60}};
    for (const Arm& a : kArms) SpawnStage2BossArmRoot(b, a.dx, a.dy, a.degrees, a.delay);

    // On stage 5 it starts in Settle, bright, with one life bar and no gauge or phase markers.
    // Otherwise the two markers are picked by gameMode and call the phase entries.
    if (Revival()) {
        b->SetLife(165000);
        if (gameMode == MODE_SIMPLE) b->SetLife(50000);
        b->scoreValue = 60000;
        b->brightness = 220;
        b->update = Stage2BossSettle;
        b->vx = 0;
        b->vy = -0.5;
    } else {
        static constexpr int32_t kPhase2[3] = {185000, 240000, 250000};
        static constexpr int32_t kPhase3[3] = {460000, 530000, 550000};
        b->SetLife(Stage2BossLife());
        SpawnBossHpGauge(b);
        AddBossPhaseMarker(b, kPhase2[gameMode], EnterStage2BossPhase2);
        AddBossPhaseMarker(b, kPhase3[gameMode], EnterStage2BossPhase3);
    }
    RecordProgress(3);
}

// vx decays from the start and vy only after age 20. When the rise nearly stops, the velocity
// flips so the body heads back down into view above the field.
void Stage2BossRise(CMover* b) {
    EntryTick(b);
    b->vx *= 0.97;
    MoveBody(b, 128, 1024);
    if (b->age > 20) b->vy *= 0.97;
    if (b->vy > -0.01) {
        b->vx = -b->vx;
        b->vy = -b->vy;
        b->layer = 17;
        b->update = Stage2BossApproach;
    }
}

void Stage2BossApproach(CMover* b) {
    EntryTick(b);
    AccelerateToward(b, 360, 190, 1, 0.02);
    if (b->y > 190) Switch(b, Stage2BossSettle);
    MoveBody(b, 128, 1024);
}

// t is the timer before the increment. On stage 5, hits stay off until scrollY reaches 600.
void Stage2BossSettle(CMover* b) {
    EntryTick(b);
    StageContext& stage = Stage();
    if (Revival()) {
        b->layer = 3;
        b->hitMode = stage.scrollY < 600 ? HIT_NONE : HIT_NORMAL;
    }
    FollowRoute(b, kSettleRoute);
    const int32_t t = b->timer++;
    if (t == SETTLE_SHOW_TIMER) {
        b->draw = DrawStage2Boss;
        PlaySe(enemySounds[1]); // mecha33
        if (!Revival()) {
            b->hitMode = HIT_NORMAL;
            AttachTargetMark(b, 0, 0);
        }
    }
    if (!Revival()) {
        // The backward scroll starts, then eases off.
        if (t == 69) stage.scrollVY = -1;
        else if (t == 89) stage.scrollVY = -0.5;
        else if (t == 109) stage.scrollVY = -0.1;
    }
    // Outside stage 5, the scroll is at -0.1 after step 109 and grows 0.5% a step. If nothing else
    // changes it, it reaches -1 about 462 steps later, near timer 572, which is before the 659
    // limit. On stage 5 the 80 limit has already passed at 111, so it leaves at once.
    if (b->timer > 110) {
        if (stage.scrollVY <= -1) {
            Switch(b, Stage2BossHover);
        } else {
            stage.scrollVY *= 1.005;
            if (b->timer >= (Revival() ? 80 : 659)) Switch(b, Stage2BossHover);
        }
    }
    MoveBody(b, 128, 1024);
}

void Stage2BossHover(CMover* b) {
    StageContext& stage = Stage();
    if (!Revival()) {
        FollowRoute(b, kHoverRoute);
        stage.scrollVY = -0.5;
    } else {
        // Below scrollY 650 the hover points sit 80 lower and hits are off.
        const bool low = stage.scrollY < 650;
        b->hitMode = low ? HIT_NONE : HIT_NORMAL;
        const double base = low ? 280 : 200;
        if (stage.scrollY > 1920) {
            // It follows the ground down and leaves unbeaten.
            AccelerateToward(b, 360, 736, stage.scrollVY, 0.005);
            // The decrement cancels the increment below, so no barrage starts while it follows the
            // ground out.
            b->timer--;
            if (stage.scrollY > 2200) {
                b->Vanish();
                return;
            }
        } else {
            const int32_t a = b->age % 800;
            if (a < 270) AccelerateToward(b, 360, base + 160, 1, 0.01);
            else if (a >= 540) AccelerateToward(b, 315, base + 200, 1, 0.02);
            else AccelerateToward(b, 405, base + 195, 1, 0.01);
        }
    }
    MoveBody(b, 1024, 1024);
    b->timer++;
    const int32_t wait = gameMode == MODE_SIMPLE ? (Revival() ? 800 : 40) : 400;
    // In the unlimited mode any timer at or past the wait ends the hover; other modes need exactly
    // the wait.
    const bool done = gameMode == MODE_UNLIMITED ? b->timer >= wait : b->timer == wait;
    if (done) Switch(b, Stage2BossMuzzleBarrage);
}

void Stage2BossMuzzleBarrage(CMover* b) {
    // On stage 5 the barrage points sit 200 lower and the scroll is left alone.
    const double lift = Revival() ? 200 : 0;
    const int32_t a = b->age % 300;
    if (a < 100) AccelerateToward(b, 355, 160 + lift, 1.5, 0.05);
    else if (a < 200) AccelerateToward(b, 405, 170 + lift, 1.4, 0.05);
    else AccelerateToward(b, 320, 195 + lift, 1.3, 0.05);
    MoveBody(b, 1024, 1024);
    b->timer++;
    if (!Revival()) Stage().scrollVY = -0.2;
    Stage2BossBarrageFire(b, b->timer);
    if (b->timer == 420) Switch(b, Stage2BossHover);
}

void Stage2BossPhase2Start(CMover* b) { PhaseStart(b, Stage2BossPhase2Damaged, 45000); }

void Stage2BossPhase3Start(CMover* b) {
    PhaseStart(b, Stage2BossPhase3Damaged, 60000);
    // Hits return to normal, since the lift-off makes the body armoured.
    b->hitMode = HIT_NORMAL;
}

void Stage2BossPhase2Damaged(CMover* b) { Damaged(b, Stage2BossSmoke, Stage2BossFanVolley); }
void Stage2BossPhase3Damaged(CMover* b) {
    Damaged(b, Stage2BossHeavySmoke, Stage2BossPhase3Hover);
}

void Stage2BossFanVolley(CMover* b) {
    Stage2BossSmoke(b);
    // The x target jitters by up to 20 every step.
    AccelerateToward(b, 360 + RandomRange(20, -20), 280, 1.5, 0.01);
    Stage2BossFanVolleyFire(b, b->timer);
    MoveBody(b, 1024, 2056);
    b->timer++;
    Stage().scrollVY = -0.4;
    if (b->timer == 185) Switch(b, Stage2BossLiftOff);
}

void Stage2BossLiftOff(CMover* b) {
    Stage2BossSmoke(b);
    AccelerateToward(b, 360, -500, 15, 0.5);
    MoveBody(b, 1024, 2056);
    b->timer++;
    b->hitMode = HIT_ARMOURED;
    Stage().scrollVY *= 1.02;
    // Passing y -500 starts the drop, with the launch count cleared.
    if (b->y < -500) {
        Switch(b, Stage2BossDrop);
        b->factorX = 0; // missing tips launched so far
    }
}

void Stage2BossDrop(CMover* b) {
    Stage2BossSmoke(b);
    // True only in the first step that carries the still-rising body above -515. Its y then lies
    // within one step's travel of that line, so the grid shows once.
    if (b->vy < 0 && -515 + b->vy < b->y && b->y < -515) DangerGrid();
    AccelerateToward(b, 365, 285, 15, 0.5);
    MoveBody(b, 1024, 2056);
    Stage().scrollVY *= 1.02;
    MissingTipsLaunch(b);
}

void Stage2BossLanded(CMover* b) {
    Stage2BossSmoke(b);
    FollowRoute(b, kLandedRoute);
    MoveBody(b, 1024, 2056);
    b->timer++;
    b->hitMode = HIT_NORMAL;
    // The speed eases 5% a step but stays at -0.2 or faster backward.
    Stage().scrollVY = std::min(Stage().scrollVY * 0.95, -0.2);
    if (b->timer == 500) Switch(b, Stage2BossArmCycle);
}

void Stage2BossArmCycle(CMover* b) {
    Stage2BossSmoke(b);
    FollowRoute(b, kArmCycleRoute);
    MoveBody(b, 1024, 1024);
    b->timer++;
    Stage().scrollVY = -0.3;
    // The Switch calls reset the timer. Impacts resume it at 171, 301 or 451, past each case, so
    // the next slam still comes at 300, 450 or the fan volley at 650.
    switch (b->timer) {
    case 150: Switch(b, Stage2BossRightSlam); break;
    case 300: Switch(b, Stage2BossLeftSlam); break;
    case 450: Switch(b, Stage2BossDoubleSlam); break;
    case 650: Switch(b, Stage2BossFanVolley); break;
    default: break;
    }
}

void Stage2BossRightSlam(CMover* b) { Slam(b, {340, 100}, 3, 0.04, 150, 360, 1024); }

void Stage2BossLeftSlam(CMover* b) {
    // The left slam dives at the player's x taken each step, with a wider side margin.
    Slam(b, {380, 120}, 3.5, 0.04, 150, gameWorld.playerShip.x, 2056);
}

void Stage2BossDoubleSlam(CMover* b) { Slam(b, {360, 100}, 4, 0.05, 160, 360, 1024); }

void Stage2BossSlamImpact(CMover* b) {
    b->vx *= 0.2;
    b->vy *= 0.1;
    if (b->update == Stage2BossRightSlam) {
        Switch(b, Stage2BossArmCycle, 171);
    } else if (b->update == Stage2BossLeftSlam) {
        Switch(b, Stage2BossArmCycle, 301);
    } else if (b->update == Stage2BossDoubleSlam) {
        // A double slam needs two impacts. The first sets the timer to 451, and the second sees it
        // above 450 and returns to the arm cycle.
        if (b->timer > 450) b->update = Stage2BossArmCycle;
        b->timer = 451;
    }
}

void Stage2BossPhase3Hover(CMover* b) {
    Stage2BossHeavySmoke(b);
    FollowRoute(b, kPhase3Route);
    MoveBody(b, 1024, 1024);
    b->timer++;
    Stage().scrollVY = -0.5;
    // Phase 3 alternates 850 hover steps with 1300 roaming steps.
    if (b->timer > 850) Switch(b, Stage2BossRoam);
}

void Stage2BossRoam(CMover* b) {
    Stage2BossHeavySmoke(b);
    static constexpr struct {
        int32_t until;
        Target point;
    } kLegs[] = {{132, {360, 180}}, {265, {430, 220}}, {398, {290, 250}},
                 {531, {430, 190}}, {664, {290, 210}}, {800, {360, 270}}};
    // Six legs over 800 steps: a = 300 falls in the third leg and heads for (290, 250). The last
    // leg catches every a up to 799.
    const int32_t a = b->age % 800;
    for (const auto& leg : kLegs) {
        if (a <= leg.until || leg.until == 800) {
            AccelerateToward(b, leg.point.x, leg.point.y, 1.5, 0.05);
            break;
        }
    }
    MoveBody(b, 1024, 1024);
    b->timer++;
    Stage().scrollVY = -1;
    if (b->timer == 1300) Switch(b, Stage2BossPhase3Hover);
}

void Stage2BossSmoke(CMover* b) {
    if (b->age % 4 == 0) SmokePuffs(b, kBossSmoke, 7, -2);
}

void Stage2BossHeavySmoke(CMover* b) {
    Stage2BossSmoke(b);
    if (b->age % 4 == 0) SmokePuffs(b, kBossHeavySmoke, 7, -2);
}

// Bodies showing mapCannonEX_base go to the blow-up with no lift; all others become a rising
// wreck. Music stops only outside stage 5.
void Stage2BossDeath(CMover* b) {
    PlayBlastSounds(8, 15);
    BurstsAround(b, 19, true);
    RingFlash(b, 19, 2, 1.5, {0.6, 0.5, 0.5, 0.4});
    DebrisAround(b, hahen_silver, 5, 1, 5);
    StartScreenShake(30, 20);
    CancelBullets(b, 20, 1, 2);
    const bool blowsUp = b->images == mapCannonEX_base;
    TurnIntoWreck(b, blowsUp ? StageBossBlowUp : Stage2BossWreck);
    if (!blowsUp) b->vy = -1;
    b->vx = 0;
    StartScreenShake(400, 2);
    if (!Revival()) StopMusicTrack();
}

void Stage2BossWreck(CMover* b) {
    b->brightness += 1;
    // On stage 5 the wreck turns into the blow-up after five steps.
    if (Revival() && b->age == 5) {
        b->update = StageBossBlowUp;
        b->vy = 0.5;
    }
    b->Move(512, 512, 512, false, false);
    // It sinks slowly (+0.006 a step) until age 230, then rises at -0.01 a step.
    if (b->age >= 230) b->vy -= 0.01;
    else b->vy += 0.006;
    if (b->age % 8 == 0) SmokePuffs(b, kHullSmoke, 11, -2);
    StageContext& stage = Stage();
    // Backward scroll grows 1% a step, capped at -10.
    stage.scrollVY = std::max(stage.scrollVY * 1.01, -10.0);
    loadMeters[0] = 500; // soft slow while it burns

    if (b->age < WRECK_BLAST_END) {
        // Two blast lines at ages 20, 50, 80 and so on, at random angles and 15 to 100 out.
        if (b->age % 30 == 20) {
            for (int i = 0; i < 2; i++) {
                const double a = DegToRad(RandomUpTo(360)); // 360 is 0
                const int32_t r = RandomRange(15, 100);
                const int32_t layer = RandomUpTo(5) == 0 ? 17 : 19;
                AttachBlastLine(b, r * Cos(a), r * Sin(a), a, b->age / 160, layer);
            }
        }
        // Blasts and sparks only run on every third step.
        if (b->age % 3 != 0) return;
        WreckBlasts(b, true, kWreckBlasts);
        if (b->age >= 331) GatherSparks(b, 0);
    } else if (b->age == WRECK_STEPS) {
        b->Vanish();
        // The reward drops where the wreck vanishes.
        DropBossReward(b->x, b->y);
        PlayBigBlastSe();
        LastBlast(b);
    } else if (b->age % 2 == 0) {
        ShrinkingRing(b, 376);
    }
}

void StageBossBlowUp(CMover* o) {
    o->brightness += 1;
    // The cannon moves with different Move flags; other bodies drift down slightly until age 230.
    if (o->images == mapCannonEX_base) {
        o->Move(256, 256, 256, true, true);
    } else {
        if (o->age < 230) o->vy += 0.001;
        o->Move(256, 256, 256, false, false);
    }
    if (o->age < BLOW_UP_STEPS - 30) {
        if (o->age % 3 == 0) WreckBlasts(o, false, kWreckBlasts);
    } else if (o->age == BLOW_UP_STEPS) {
        o->Vanish();
        PlayBigBlastSe();
        LastBlast(o);
        // The forward scroll resumes at 0.4 once the blast is gone.
        Stage().scrollVY = BLOW_UP_SCROLL;
    } else if (o->age % 2 == 0) {
        ShrinkingRing(o, BLOW_UP_STEPS); // negative scales: drawn turned, shrinking
    }
}

void DrawStage2BossEntering(CMover* b) {
    // Thrusters and hull use the entry brightness. The scale is reset before the muzzle lights.
    SetDrawColorScale(b->brightness, b->brightness, b->brightness);
    DrawStage2BossThrusters(b);
    SetDrawColorScale(255, 255, 255);
    MuzzleLights(b);
}

void DrawStage2BossThrusters(CMover* b) {
    // Five flame spots: two mirrored pairs and one in the centre below the hull.
    static constexpr FlameSpot kFlames[5] = {
        {50, 40, 135}, {-50, 40, 225}, {25, 60, 160}, {-25, 60, 200}, {0, 80, 180}};
    DrawBossFlames(b->x, b->y, b->age, kFlames);
    DrawObjectDamaged(b);
}

// Full brightness and no thrusters once settled.
void DrawStage2Boss(CMover* b) {
    DrawObjectDamaged(b);
    MuzzleLights(b);
}

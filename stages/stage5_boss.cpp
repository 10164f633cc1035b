// Stage 5's boss: its spawn and route, the slow entry, the body's drawing,
// the phase changes, and the attacks of its first two phases.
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
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/muzzle_flashes.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/banners_flashes.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/boss_effects.h"
#include "stages/boss_phase_entries.h"
#include "stages/stage5_boss_parts.h"
#include "stages/stage5_objects.h"

namespace {

// Builds the stage 5 boss and drives it through a chain of per-frame update functions, each
// switched in by assigning b->update and usually zeroing b->timer. Spawning sets life, lock points
// and three life-threshold phase markers, then fixes finalBossRoute; Stage5BossEnter fades the
// body in and hands over to the first phase, whose two attacks swap back and forth on timer
// values. The second phase runs Stage5BossBreakBackground once, then loops Phase2Attack,
// Phase2AttackB and Phase2Reposition. Every update after the entry calls MoveFar, which advances
// b->timer and returns it as t, so attack schedules count t from 1 after each switch, while
// movement legs and some spin rates use b->age instead. The boss also drives the shared scroll
// values in Stage(), and gameMode selects most bullet patterns.
StageContext& Stage() { return world.stageContext; }

// The shoulders: (x - 93, y - 77) and (x + 93, y - 77).
constexpr double SHOULDER_DX = 93, SHOULDER_DY = -77;

// One wing muzzle: offset from the body centre, and its firing angle in degrees.
struct Muzzle {
    double dx, dy;
    int32_t degrees;
};
// Right wing; the left muzzle of each index is mirrored and fires at
// pi - the right angle.
constexpr Muzzle kWing[8] = {{77, 66, 45},  {97, 55, 42}, {112, 40, 39}, {124, 24, 36},
                             {77, 88, 45},  {97, 77, 42}, {112, 62, 39}, {124, 46, 36}};

// Forwards to FireBulletFan with b as the firing object and fixed values in two other slots, so
// each pattern passes only what varies.
void Fan(CMover* b, double x, double y, double angle, double speed, int32_t count, double spread,
         ImageHandle* images, int32_t period, double flash, double size, bool lower) {
    FireBulletFan(x, y, angle, speed, count, spread, images, 4, period, flash, 0, b, size, lower);
}

// The swaying background of the first phase.
void Sway() {
    // Centres the pulse on 127.5 and divides by 1000, so a pulse of 255 gives +0.1275 and a pulse
    // of 0 gives -0.1275.
    Stage().scrollVY = (PulseAlpha(Stage().STAGE_COUNTER / 2, 1) - 127.5) / 1000;
    // Pulls horizontal scroll back toward zero in proportion to its offset; a scrollX of 200 gives
    // a scrollVX of -0.2.
    Stage().scrollVX = -Stage().scrollX * 0.001;
}

// Pre-increments timer, so the first call after a state sets timer to 0 returns 1, and checks like
// t == 500 fire on the 500th call.
int32_t MoveFar(CMover* b, bool withScroll) {
    b->Move(STAGE5_FAR, STAGE5_FAR, STAGE5_FAR, withScroll, true);
    return ++b->timer;
}

} // namespace

// --- Spawn, entry and drawing ---------------------------------------------------

void SpawnStage5Boss(double x, double y) {
    // When the pool has no free slot, nothing else here runs: no stage phase change, no route
    // choice.
    CEnemy* b = AllocObject(world.bosses);
    if (!b) return;
    b->Init(x, y, 0, 0, stage05_boss_main02);
    b->layer = 3;
    // The three phase markers below sit at 200000, 600000 and 945000, all under this starting
    // life.
    b->SetLife(1190000);
    b->scoreValue = 45000;
    b->scoreValue2 = 400;
    b->itemDrops = 0;
    b->maxLocks = 0;
    b->animFrames = b->imageCount = 3;
    b->animPeriod = 3.0;
    b->timer = 0;
    // The boss cannot be hit while fading in; Stage5BossEnter switches to HIT_NORMAL once
    // brightness is full.
    b->hitMode = HIT_NONE;
    b->boxLeft = b->boxRight = 48;
    b->boxTop = 120;
    b->boxBottom = 104;
    static constexpr struct {
        int32_t dx, dy, locks;
    } kLockPoints[] = {{0, 100, 8}, {-93, -74, 8}, {93, -74, 8}, {36, 20, 2},   {80, 46, 2},
                       {-36, 20, 2}, {-80, 46, 2}, {48, 80, 0}, {108, -2, 0},  {60, -20, 0},
                       {-48, 80, 0}, {-108, -2, 0}, {-60, -20, 0}};
    // Attaches all thirteen points: three with 8 locks, four with 2, and six with none.
    for (const auto& p : kLockPoints) AttachHitPart(b, p.dx, p.dy, p.locks, 1, 0);
    b->brightness = 0;
    b->update = Stage5BossEnter;
    b->draw = DrawStage5BossBody;
    b->onDestroyed = Stage5BossDeath;
    SpawnBossHpGauge(b);
    AddBossPhaseMarker(b, 200000, EnterStage5BossPhase2);
    AddBossPhaseMarker(b, 600000, EnterStage5BossPhase3);
    AddBossPhaseMarker(b, 945000, EnterStage5BossPhase4);
    Stage().stagePhase = PHASE_BOSS;
    RecordProgress(9);
    // The route is fixed here for the whole fight.
    if (stageSelectStage > 0) {
        // Levels 11 and 12 give route 1 and 13 or more give route 2; below 11 finalBossRoute keeps
        // whatever value it had.
        const int level = playData.progress[PlayDataModeIndex(gameMode)];
        if (level == 11 || level == 12) finalBossRoute = 1;
        else if (level >= 13) finalBossRoute = 2;
    } else if (continuesUsed == 0) {
        // With continues used, the route is left unchanged here.
        finalBossRoute = 1;
    }
    // Stays set for the whole fade-in and is cleared by Stage5BossEnter when the boss becomes
    // hittable.
    world.bossExtraUpdateOff = 1;
}

void Stage5BossEnter(CMover* b) {
    // Before age 2300 brightness rises by one ChangeBrightness(1) every 60 frames; from 2300 on it
    // steps with ChangeBrightness(2) each frame until it equals 255 exactly.
    if (b->age >= 2300) {
        b->ChangeBrightness(2);
        if (b->brightness == 255) {
            b->hitMode = HIT_NORMAL;
            // Starts the sway on the same frame the first attack takes over, so the scroll never
            // pauses at the hand-off.
            Sway();
            b->update = Stage5BossPhase1AttackA;
            world.bossExtraUpdateOff = 0;
        }
    } else if (b->age % 60 == 0) {
        b->ChangeBrightness(1);
    }
    // Runs only while this is still the update, so the mark is attached only if full brightness
    // was not reached before age 2400.
    if (b->age == 2400) AttachTargetMark(b, 0, 0);
    b->Move(512, 1024, 512, true, false);
}

void DrawStage5BossBody(CMover* b) {
    SetDrawColorScale(b->brightness, b->brightness, b->brightness);
    // The pulse sets a scale just over 1; p = 71 gives s = 1.02.
    const int32_t p = PulseAlpha(b->age / 2, 1);
    const double s = 1 + p / 3550.0;
    const auto at = [](double x, double y) { return std::pair{static_cast<float>(x), static_cast<float>(y)}; };
    // The front part is drawn in two layers around the body: image 2 under DrawObjectDamaged and
    // image 1 over it, so reordering these calls changes which parts cover the body.
    const auto [fx, fy] = at(b->x - 1, b->y + 73 + s);
    DrawImageRotatedF(fx, fy, s, 0, stage05_boss_main01[2], 1, 0);
    DrawObjectDamaged(b);
    DrawImageRotatedF(fx, fy, s, 0, stage05_boss_main01[1], 1, 0);
    // Pipes drift outward and upward with the pulse; p = 48 gives px = 172 and py = b->y - 346.
    const double px = 170 + p / 24.0, py = b->y - 340 - p / 8.0;
    DrawImageRotatedF(static_cast<float>(b->x + px), static_cast<float>(py), s, 0, boss_pipe[0], 1, 0);
    // The left pipe mirrors the right one about b->x and passes 1 instead of 0 in the last
    // argument.
    DrawImageRotatedF(static_cast<float>(b->x - px), static_cast<float>(py), s, 0, boss_pipe[0], 1, 1);
    // Restores full colour so later draws are not darkened by the boss brightness.
    SetDrawColorScale(255, 255, 255);
}

void DrawStage5BossThrusters(CMover* b) {
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    // age % 3 cycles the flame scale through 2.0, 2.5 and 3.0.
    const double s = (b->age % 3 + 4) / 2.0;
    static constexpr struct {
        double dx, dy, angle;
    } kFlames[] = {{70, 75, 2.35619449},   {-70, 75, 3.926990817}, {35, 95, 2.792526803},
                   {-35, 95, 3.490658504}, {0, 115, 3.141592654}};
    for (const auto& f : kFlames)
        DrawImageRotatedF(static_cast<float>(b->x + f.dx), static_cast<float>(b->y + f.dy), s,
                          f.angle, flush_R[1], 1, 0); // flush_B
    // Returns to opaque blending before the body is drawn, so only the flames are additive.
    SetBlendMode(BLEND_OPAQUE, 0);
    DrawObjectDamaged(b);
}

// --- Phase changes ---------------------------------------------------------------

void Stage5BossPhase2Start(CMover* b) {
    BigBlast(b, true, 10, 20);
    b->update = Stage5BossBreakBackground;
    // Zeroing timer makes Stage5BossBreakBackground count t from 1; age is left running, unlike
    // the later phase starts.
    b->timer = 0;
    b->maxLocks = 0;
    // Adds one hit part with 64 locks above the body centre.
    AttachHitPart(b, 0, -95, 64, 1, 1);
    b->KillRewarded(false);
    b->scoreValue = 60000;
}

void Stage5BossPhase3Start(CMover* b) {
    BigBlast(b, true, 10, 20);
    b->update = Stage5BossBurning;
    b->timer = 0;
    // Phase 3 and 4 starts also reset age, so age-based timing in their updates starts over.
    b->age = 0;
    b->brightness = 0;
    b->images = main03;
    b->KillRewarded(false);
    b->scoreValue = 75000;
}

void Stage5BossPhase4Start(CMover* b) {
    BigBlast(b, true, 10, 20);
    b->update = Stage5BossTransform;
    b->vy = -1;
    b->timer = 0;
    b->age = 0;
    b->brightness = 0;
    b->KillRewarded(false);
    b->scoreValue = 90000;
    // Only this body's live arm units are cut loose.
    for (int32_t q = 0; q < STAGE5_BOSS_ARMS; q++) {
        CMover* arm = b->children[q];
        // Skips empty slots, dead units, units now owned by another parent and units not in their
        // follow update; onDestroyed is then called directly, so each follower must have one set.
        if (!arm || !arm->IsActive() || arm->parent != b || arm->update != Stage5BossArmFollow)
            continue;
        arm->life = 0;
        arm->onDestroyed(arm);
    }
}

void Stage5BigBlast(CMover* b, double cx, double cy) {
    PlayBigBlastSe();
    // Passes the boss velocity along with the blast centre and the debris image.
    FinalBlastAt(cx, cy, b->vx, b->vy, 17, 2.0, 1.5, {0.6, 0.6, 0.5, 0.5, 0.4, 0.4, 0.3, 0.3},
                 hahen_brown);
    StartScreenShake(20, 20);
}

// These accessors return references into the shared sound tables at fixed indices, so every caller
// plays the same handle.
SoundHandle& Stage5Bosu26() { return enemyFireSounds[3]; }
SoundHandle& Stage5Bosu27() { return enemyFireSounds[4]; }
SoundHandle& Stage5Power11() { return extraSounds[2]; }
SoundHandle& Stage5Mecha33() { return enemySounds[1]; }

void Stage5HullExplosion(double px, double py, int32_t c) {
    PlaySe(enemyBlastSounds[RandomRange(1, 3)]);
    // The sound index and the explosion variant d are drawn separately, so they need not match.
    const int32_t d = RandomRange(1, 3);
    // c is scaled by a tenth for both the explosion and the particles; c = 15 gives 1.5.
    SpawnExplosion(px, py, 0, -3, c / 10.0, d, 18, blast01);
    ScatterParticlesXY(px, py, 8, 8, 1, 1, c / 10.0, hahen_silver, 1, 3);
}

void Stage5PhaseSounds() {
    PlaySe(enemySounds[4]);   // middleBoss02/mecha01
    PlaySe(directSounds[17]); // myDirect02
    // Plays the same mecha handle three times in one frame.
    for (int32_t i = 0; i < 3; i++) PlaySe(Stage5Mecha33());
}

// --- First phase -----------------------------------------------------------------

namespace {

int32_t FirstPhaseStep(CMover* b) {
    Sway();
    // Both first-phase attacks scroll with the boss, unlike the second-phase updates, which pass
    // false.
    return MoveFar(b, true);
}

void WingVolleyA(CMover* b, int32_t t) {
    PlaySe(Stage5Bosu26());
    // Each muzzle fires one bullet, or three smaller ones in unlimited mode.
    int32_t count = 1;
    ImageHandle* images = bullet09_RR;
    double size = 1.0;
    if (gameMode == MODE_ORIGINAL) images = bullet09_G;
    if (gameMode == MODE_UNLIMITED) {
        count = 3;
        size = 0.8;
    }
    // Speed grows with t and is capped at 8; t = 240 gives 5.5, and the cap is reached at t = 440,
    // just before volleys stop at 449.
    const double speed = std::min(8.0, t / 80.0 + 2.5);
    for (const Muzzle& m : kWing) {
        const double a = DegToRad(m.degrees);
        Fan(b, b->x + m.dx, b->y + m.dy, a, speed, count, DegToRad(10), images, 1, 1.0, size, false);
        // The left muzzle mirrors dx and fires at PI_F - a, reflecting the right wing's angle
        // across the vertical, so each volley has sixteen fans.
        Fan(b, b->x - m.dx, b->y + m.dy, PI_F - a, speed, count, DegToRad(10), images, 1, 1.0, size,
            false);
    }
}

void AimedFansA(CMover* b, int32_t t) {
    PlaySe(Stage5Bosu27());
    PlaySe(Stage5Bosu27());
    // Aimed from 100 below the body centre, the point the shot is aimed from.
    const double x = b->x, y = b->y + 100;
    const double aim = AngleToShip(x, y);
    const double spread = DegToRad(4);
    switch (gameMode) {
    case MODE_ORIGINAL:
        // Integer division makes the fan widen one bullet every 30 frames; t = 450 gives 32
        // bullets.
        Fan(b, x, y, aim, 1.5, t / 30 + 17, spread, bullet44, 3, 2.0, 1.0, false);
        break;
    case MODE_UNLIMITED:
        // Three fans of falling speed and size share one aim, so the bullets spread out along the
        // line to the ship.
        Fan(b, x, y, aim, 1.6, t / 20 + 17, spread, bullet44, 3, 2.0, 1.0, false);
        Fan(b, x, y, aim, 1.4, t / 25 + 17, spread, bullet44, 3, 2.0, 0.8, false);
        Fan(b, x, y, aim, 1.2, t / 30 + 17, spread, bullet44, 3, 2.0, 0.6, false);
        break;
    default:
        // Other modes start with 7 bullets and add one every 60 frames; t = 300 gives 12.
        Fan(b, x, y, aim, 1.5, t / 60 + 7, spread, bullet46, 2, 2.0, 1.25, false);
        break;
    }
}

void Ring32(CMover* b, double x, double t, int32_t sign, int32_t age) {
    PlaySe(Stage5Bosu27());
    const int32_t k = PulseAlpha(age, 2);
    // 32 bullets 11.25 degrees apart close a full circle; the ring turns 0.6 degrees per t, and
    // sign reverses the turn for the mirrored shoulder.
    for (int32_t i = 0; i < 32; i++)
        Fan(b, x, b->y + SHOULDER_DY, DegToRadF(sign * (0.6 * t + 11.25 * i)), 2 + k / 240.0, 1,
            DegToRad(45), bullet10_B, 1, 1.0, 0.6, false);
}

} // namespace

void Stage5BossPhase1AttackA(CMover* b) {
    const int32_t t = FirstPhaseStep(b);
    // Aimed fans fire at t = 50, 100 and on through 500, including on the frame of the switch.
    if (t > 40 && t % 50 == 0) AimedFansA(b, t);
    // Wing volleys fire every 4 frames in unlimited mode and every 8 otherwise, stopping after t =
    // 449, so frames 450 to 500 carry only aimed fans.
    if (t <= 449 && t % (gameMode == MODE_UNLIMITED ? 4 : 8) == 0) WingVolleyA(b, t);
    if (t == 500) {
        b->update = Stage5BossPhase1AttackB;
        b->timer = 0;
    }
}

void Stage5BossPhase1AttackB(CMover* b) {
    const int32_t t = FirstPhaseStep(b);
    // The first 100 frames are a charge-up: a sound every 20 frames, a flash at a random angle
    // each frame, and no bullets.
    if (t <= 100) {
        if (t % 20 == 0) PlaySe(Stage5Power11());
        SpawnChargeFlash(b->x - 1, b->y + 100, DegToRad(RandomUpTo(360)), 2.0, 0, b);
        return;
    }
    // A single laser at angle pi/2, spawned once from 100 below the centre.
    if (t == 120) SpawnEnemyLaser(b, -1, 100, 1.570796327, 16, 600, 1, 3);
    // The shoulder patterns below key on age rather than t, so their phase carries over between
    // cycles of this attack.
    const int32_t age = b->age;
    switch (gameMode) {
    case MODE_ORIGINAL:
        if (t % 20 == 0) {
            // The two shoulders fire rings that turn in opposite directions.
            Ring32(b, b->x - SHOULDER_DX, t, 1, age);
            Ring32(b, b->x + SHOULDER_DX, t, -1, age);
        }
        break;
    case MODE_UNLIMITED:
    case MODE_SIMPLE: {
        const bool unlimited = gameMode == MODE_UNLIMITED;
        // Unlimited fires every 4 frames with fans of 8, simple every 2 frames with single
        // bullets.
        if (age % (unlimited ? 4 : 2) != 0) break;
        PlaySe(enemySounds[3]); // middleEnemy02/mecha22
        // Unlimited turns 1 degree per age and simple 8; the right shoulder fires at -h, mirroring
        // the left.
        const double h = DegToRad(unlimited ? age : 8 * age);
        const double v = PulseAlpha(age, 2) / 90.0 + 1;
        const int32_t count = unlimited ? 8 : 1;
        const double size = unlimited ? 0.6 : 1.0;
        const double y = b->y + SHOULDER_DY;
        Fan(b, b->x - SHOULDER_DX, y, h, v, count, DegToRad(45), bullet56, 1, 1.5, size, false);
        Fan(b, b->x + SHOULDER_DX, y, -h, v, count, DegToRad(45), bullet56, 1, 1.5, size, false);
        break;
    }
    default:
        break;
    }
    // Returns to attack A at t = 720, so the first phase alternates 500 and 720 frames until a
    // phase marker takes over.
    if (t == 720) {
        b->update = Stage5BossPhase1AttackA;
        b->timer = 0;
    }
}

// --- Second phase ----------------------------------------------------------------

namespace {

// Four explosions over the field, each with its own draws.
void FieldExplosions() {
    for (int32_t i = 0; i < 4; i++) {
        const int32_t px = RandomRange(170, 550);
        const int32_t py = RandomRange(0, 480);
        // c becomes the explosion scale as c / 10 inside Stage5HullExplosion.
        const int32_t c = RandomRange(20, 8);
        Stage5HullExplosion(px, py, c);
    }
}

struct WingSet {
    // Four angles for the four muzzle columns; muzzles i and i + 4 share set.degrees[i % 4], and
    // later sets fan wider, reaching 15 degrees in kSet3.
    int32_t degrees[4];
};
constexpr WingSet kSet1{{45, 42, 39, 36}}, kSet2{{45, 39, 33, 27}}, kSet3{{45, 35, 25, 15}};

void WingVolley(CMover* b, int32_t t, const WingSet& set, int32_t s0, double sweep,
                ImageHandle* images, SoundHandle& sound) {
    PlaySe(sound);
    // s0 offsets the speed ramp; with s0 = 150 at t = 184 the speed is 34 / 10 + 2.5 = 5.9, and it
    // reaches the cap of 8 at t = 205.
    const double speed = std::min(8.0, (t - s0) / 10.0 + 2.5);
    for (int32_t i = 0; i < 8; i++) {
        const Muzzle& m = kWing[i];
        // sweep is in degrees and is added before mirroring, so both wings swing apart and
        // together symmetrically.
        const double a = DegToRad(set.degrees[i % 4]) + DegToRadF(sweep);
        Fan(b, b->x + m.dx, b->y + m.dy, a, speed, 1, DegToRad(10), images, 1, 1.0, 1.0, false);
        Fan(b, b->x - m.dx, b->y + m.dy, PI_F - a, speed, 1, DegToRad(10), images, 1, 1.0, 1.0,
            false);
    }
}

void RingBurst(CMover* b, int32_t n, double speed, int32_t count, int32_t spreadDegrees,
               ImageHandle* images) {
    // Each shoulder gets its own ring of fire points, 30 units from the shoulder.
    for (const double sx : {-SHOULDER_DX, SHOULDER_DX}) {
        const double cx = b->x + sx, cy = b->y + SHOULDER_DY;
        for (int32_t j = 0; j < n; j++) {
            // The index step is 40 for n = 9 and 45 otherwise, which spaces 9 or 8 points evenly;
            // callers pass only 8 or 9.
            const DegreeEntry& d = DegreeTable[j * (n == 9 ? 40 : 45)];
            const double px = cx + 30 * d.cos, py = cy + 30 * d.sin;
            // Every point aims at the ship on its own, so the fans converge on it.
            Fan(b, px, py, AngleToShip(px, py), speed, count, DegToRad(spreadDegrees), images, 1,
                1.0, 1.0, false);
        }
    }
}

void SideShot(CMover* b, int32_t k, int32_t count, double spread) {
    // k picks one of four side points and must be 0 to 3.
    static constexpr double kSide[4][2] = {{36, 18}, {-36, 18}, {82, 48}, {-82, 48}};
    PlaySe(Stage5Bosu27());
    PlaySe(Stage5Bosu27());
    const double x = b->x + kSide[k][0], y = b->y + kSide[k][1];
    Fan(b, x, y, AngleToShip(x, y), 2.0, count, spread, bullet54, 1, 1.0, 0.8, false);
}

void Phase2Original(CMover* b, int32_t t) {
    // Original mode alternates three wing sweeps with ring bursts that overlap each sweep's end:
    // set 1 up to t = 119, rings 101 to 149, set 2 from 181 to 329, rings 316 to 374, set 3 from
    // 401 to 719, rings 701 to 759.
    if (t < 120 && t % 4 == 0) WingVolley(b, t, kSet1, 0, 0.38 * t, bullet09_G, Stage5Bosu26());
    if (100 < t && t < 150 && t % 5 == 0) {
        PlaySe(Stage5Bosu27());
        PlaySe(Stage5Bosu27());
        RingBurst(b, 9, 8, 3, 45, bullet30);
    }
    if (180 < t && t < 330 && t % 4 == 0)
        WingVolley(b, t, kSet2, 150, 0.54 * (t - 180) - 20, bullet09_G, enemyFireSounds[2]);
    if (315 < t && t < 375 && t % 5 == 0) {
        PlaySe(Stage5Bosu27());
        PlaySe(Stage5Bosu27());
        RingBurst(b, 9, 9, 5, 35, bullet30);
    }
    if (400 < t && t < 720 && t % 4 == 0)
        WingVolley(b, t, kSet3, 150, 0.32 * (t - 400) - 36, bullet09_G, enemyFireSounds[2]);
    if (700 < t && t < 760 && t % 5 == 0) {
        PlaySe(Stage5Bosu27());
        PlaySe(Stage5Bosu27());
        RingBurst(b, 8, 10, 9, 25, bullet30);
    }
}

void Phase2Unlimited(CMover* b, int32_t t) {
    if (t < 120 && t % 4 == 0) WingVolley(b, t, kSet1, 0, 0.38 * t, bullet09_RR, Stage5Bosu26());
    // t = 30, 50, 70, 90 map to side points 0, 1, 2 and 3.
    if (t == 30 || t == 50 || t == 70 || t == 90) SideShot(b, (t - 30) / 20, 16, DegToRadF(22.5));
    if (100 < t && t < 150 && t % 5 == 0) {
        PlaySe(Stage5Bosu27());
        // Bursts alternate fans of 3 and 4 bullets as t % 10 flips between 0 and 5.
        RingBurst(b, 9, 8, t % 10 == 0 ? 3 : 4, 45, bullet53);
    }
    if (180 < t && t < 330 && t % 4 == 0)
        WingVolley(b, t, kSet2, 150, 0.54 * (t - 180) - 20, bullet09_RR, enemyFireSounds[2]);
    if (t == 210 || t == 240 || t == 270 || t == 300) SideShot(b, (t - 210) / 30, 20, DegToRadF(18));
    if (315 < t && t < 375 && t % 5 == 0) {
        PlaySe(Stage5Bosu27());
        PlaySe(Stage5Bosu27());
        if (t % 10 == 0) RingBurst(b, 9, 9, 4, 30, bullet53);
        else RingBurst(b, 9, 9, 5, 35, bullet53);
    }
    if (400 < t && t < 720 && t % 4 == 0)
        WingVolley(b, t, kSet3, 150, 0.32 * (t - 400) - 36, bullet09_RR, enemyFireSounds[2]);
    // (t - 440) / 20 runs 0 to 7, and % 4 walks the four side points twice; t = 520 gives point 0.
    if (440 <= t && t <= 580 && t % 20 == 0) SideShot(b, (t - 440) / 20 % 4, 20, DegToRadF(18));
    if (700 < t && t < 760 && t % 6 == 0) {
        PlaySe(Stage5Bosu27());
        // Bursts every 6 frames here, alternating fans of 8 and 9.
        RingBurst(b, 8, 10, t % 12 == 0 ? 8 : 9, 25, bullet53);
    }
}

void Phase2Simple(CMover* b, int32_t t) {
    // Simple mode has no ring bursts or side shots, and its second sweep starts earlier, at t =
    // 121.
    if (t < 120 && t % 4 == 0) WingVolley(b, t, kSet1, 0, 0.38 * t, bullet09_RR, Stage5Bosu26());
    if (120 < t && t < 270 && t % 4 == 0)
        WingVolley(b, t, kSet2, 150, 0.56 * (t - 120) - 20, bullet52, enemyFireSounds[2]);
    if (270 < t && t < 590 && t % 4 == 0)
        WingVolley(b, t, kSet3, 150, 0.34 * (t - 270) - 36, bullet09_RR, enemyFireSounds[2]);
}

struct Waypoint {
    // until is an exclusive bound on age within the cycle; legs must be listed in rising order.
    int32_t until;
    double x, y, speed, accel;
};
template <size_t N>
void SteerByAge(CMover* b, int32_t cycle, const Waypoint (&legs)[N]) {
    // Takes the first leg whose bound exceeds p; with the last bound equal to cycle, every age
    // matches one leg.
    const int32_t p = b->age % cycle;
    for (const Waypoint& w : legs)
        if (p < w.until) {
            AccelerateToward(b, w.x, w.y, w.speed, w.accel);
            return;
        }
}

// Rings of eight from a shoulder, turning with t.
struct RingRow {
    int32_t mode;
    bool right;
    // mFrom and mTo are both inclusive.
    int32_t mFrom, mTo, every; // m in [mFrom, mTo], t mod every = 0
    bool bosu27;
    // The fan angle is degreesPerT * t + degreesAdd, in degrees.
    double degreesPerT, degreesAdd, speedAdd;
    bool fromTwenty; // speed counts (m - 20) instead of m
    ImageHandle* images;
    int32_t period;
    double size;
    bool lower;
};

} // namespace

void Stage5BossBreakBackground(CMover* b) {
    // Passes false so the stage no longer scrolls with the boss during the breakup.
    const int32_t t = MoveFar(b, false);
    // Explosions use age, not t, so they land every sixth frame of age for the first 199 frames.
    if (t < 200 && b->age % 6 == 0) FieldExplosions();
    if (t == 200) {
        Stage5BigBlast(b, b->x, b->y - 80);
        SpawnScreenFlash(MakeColor(255, 164, 164), 0, 2, 17);
        b->draw = DrawStage5BossThrusters;
        b->imageIndex = 0;
        b->imageCount = b->animFrames = 3;
        b->animPeriod = 2.0;
        b->vx = 0;
        Stage().scrollX = 0;
        Stage().scrollVX = 0;
        // Every background layer except the boss layer is removed at the blast.
        for (CMover& o : world.backgroundLayers)
            if (o.images != bg_Boss) o.Vanish();
    }
    if (t == 301) {
        b->update = Stage5BossPhase2Attack;
        b->timer = 0;
        // The attack begins 101 frames after the blast.
        Stage5PhaseSounds();
    }
}

void Stage5BossPhase2Attack(CMover* b) {
    Stage().scrollVY += 0.004;
    // Speed climbs 0.004 a frame and drops back to 0.5 once past 1.0, a saw of about 125 frames.
    if (Stage().scrollVY > 1.0) Stage().scrollVY = 0.5;
    static constexpr Waypoint kLegs[] = {{270, 360, 190, 0.6, 0.01}, {540, 440, 160, 0.7, 0.01},
                                         {800, 280, 170, 0.7, 0.01}};
    // age % 800 chooses the target: (360, 190) below 270, (440, 160) below 540, else (280, 170).
    SteerByAge(b, 800, kLegs);
    const int32_t t = MoveFar(b, false);
    // Set each frame, since no earlier second-phase step sets it.
    b->hitMode = HIT_NORMAL;
    if (gameMode == MODE_ORIGINAL) Phase2Original(b, t);
    else if (gameMode == MODE_UNLIMITED) Phase2Unlimited(b, t);
    else Phase2Simple(b, t);
    // Simple mode leaves at t = 650 and the others at 800, after their last ring bursts end at
    // 759.
    if ((gameMode == MODE_SIMPLE && t == 650) || t == 800) {
        b->update = Stage5BossPhase2AttackB;
        b->timer = 0;
    }
}

void Stage5BossPhase2AttackB(CMover* b) {
    static constexpr Waypoint kLegs[] = {{100, 355, 180, 0.5, 0.01}, {200, 365, 190, 0.5, 0.01},
                                         {300, 360, 185, 0.5, 0.01}};
    // Three close targets around (360, 185) keep the boss nearly still during the rings.
    SteerByAge(b, 300, kLegs);
    const int32_t t = MoveFar(b, false);
    // m is the place in a 40-frame cycle; left rows fire early in it and right rows late, so the
    // shoulders take turns.
    const int32_t m = t % 40;
    // u rises from -1 toward +1 across the attack, speeding every ring; at t = 32 the first
    // original row fires at -0.936 + 1.2 + 3.8, about 4.06, turned 28.8 degrees.
    const double u = t / 500.0 - 1;
    static const RingRow kRows[] = {
        {MODE_ORIGINAL, true, 22, 39, 4, true, 0.9, 0, 3.8, true, bullet46, 2, 0.9, true},
        {MODE_ORIGINAL, true, 29, 39, 2, false, 0.9, 22.5, 2.5, true, bullet46, 1, 0.6, false},
        {MODE_ORIGINAL, false, 0, 15, 4, true, -0.9, 0, 3.8, false, bullet46, 2, 0.9, true},
        {MODE_ORIGINAL, false, 0, 9, 2, false, -0.9, 22.5, 2.5, false, bullet46, 1, 0.6, false},
        {MODE_UNLIMITED, true, 20, 39, 4, true, 0.9, 0, 2.0, true, bullet10_R, 1, 0.9, true},
        {MODE_UNLIMITED, true, 29, 39, 2, false, 0.9, 15, 2.4, true, bullet43, 1, 0.6, false},
        {MODE_UNLIMITED, true, 29, 39, 2, false, 0.9, -15, 2.4, true, bullet43, 1, 0.5, false},
        {MODE_UNLIMITED, false, 0, 20, 4, true, -0.9, 0, 2.0, false, bullet10_R, 1, 0.9, true},
        {MODE_UNLIMITED, false, 0, 11, 2, false, -0.9, 15, 3.0, false, bullet43, 1, 0.6, false},
        {MODE_UNLIMITED, false, 0, 11, 2, false, -0.9, -15, 3.0, false, bullet43, 1, 0.5, false},
        {MODE_SIMPLE, true, 22, 39, 4, true, 0.6, 0, 3.8, true, bullet44, 2, 1.0, true},
        {MODE_SIMPLE, false, 0, 15, 4, true, -0.6, 0, 3.8, false, bullet44, 2, 1.0, true},
    };
    for (const RingRow& r : kRows) {
        // A row fires only in its own mode, within its m window, and when t is a multiple of
        // every.
        if (r.mode != gameMode || m < r.mFrom || m > r.mTo || t % r.every != 0) continue;
        PlaySe(r.bosu27 ? Stage5Bosu27() : Stage5Bosu26());
        const double speed = u + (r.fromTwenty ? m - 20 : m) / 10.0 + r.speedAdd;
        Fan(b, b->x + (r.right ? SHOULDER_DX : -SHOULDER_DX), b->y + SHOULDER_DY,
            DegToRadF(r.degreesPerT * t + r.degreesAdd), speed, 8, DegToRad(45), r.images, r.period,
            1.0, r.size, r.lower);
    }
    // After 1199 frames the boss moves back up before the first attack repeats.
    if (t == 1199) {
        b->update = Stage5BossPhase2Reposition;
        b->timer = 0;
    }
}

void Stage5BossPhase2Reposition(CMover* b) {
    static constexpr Waypoint kLegs[] = {{270, 355, 235, 0.5, 0.005}, {540, 365, 245, 0.5, 0.005},
                                         {800, 360, 240, 0.5, 0.005}};
    // Targets sit 45 to 55 units lower than in attack A and accelerate at half the rate.
    SteerByAge(b, 800, kLegs);
    const int32_t t = MoveFar(b, false);
    // After 100 frames the loop returns to Phase2Attack with t counted from 1 again.
    if (t == 100) {
        b->update = Stage5BossPhase2Attack;
        b->timer = 0;
    }
}

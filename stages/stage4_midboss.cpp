// The stage 4 mid-boss: a long armoured carrier fought in two phases. With
// its core aboard it rings the field with bullet circles and calls escorts;
// once the first phase's damage is done the core is blown off, twelve
// carried tanks take the turrets' places, and after a pause it fires
// four-armed spirals from its nose. Its destruction takes 410 steps.
#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/attached_parts.h"
#include "enemies/boss_parts.h"
#include "enemies/boss_phase_markers.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "enemies/riding_tanks.h"
#include "enemies/zako04.h"
#include "enemies/small_enemies.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "stages/boss_effects.h"
#include "stages/boss_phase_entries.h"
#include "stages/stage4_objects.h"

namespace {

constexpr int32_t PHASE1_FRAME = 1, PHASE2_FRAME = 0;
// Phase1Rings counts its period from age 1250, so rings start on the next step; at age 1251 the
// period is still 180.
constexpr int32_t RINGS_FROM_AGE = 1251;
// Escort waves stop for good once the body's age reaches 3000, even if phase 1 is still running.
constexpr int32_t ESCORTS_UNTIL_AGE = 3000;
// Stage4MidBossPhase2Intro starts its timer at 0 and adds one before the check, so the attack
// resumes on its 200th call.
constexpr int32_t INTRO_STEPS = 200;
// Age of the core wreck at which Stage4MidBossCoreDying fires the last blast, removes the core and
// lets the body be hit again.
constexpr int32_t CORE_BLAST_AGE = 111;
// Stage4MidBossDying runs burning blasts before age 380, red rings from 380 to 409, and the last
// blast exactly at 410.
constexpr int32_t DYING_BLASTS_END = 380, DYING_END = 410;
// Set both by the phase change, before its KillRewarded call, and by the death routine, so each
// reward uses this value instead of the spawn score of 40000.
constexpr int32_t DEATH_SCORE = 60000;

bool InPhase1(const CMover* b) { return b->imageIndex == PHASE1_FRAME; }

// Life below which phase 2 fires its spirals, and the spiral arm base K.
int32_t SpiralLife() {
    // Modes other than simple and original fall through to 100000.
    return gameMode == MODE_SIMPLE ? 60000 : gameMode == MODE_ORIGINAL ? 75000 : 100000;
}

// Keeps the body to one side of the ship. When the body is left of the ship it is pushed back into
// the band from 260 to 340, and when it is right of the ship into the band from 380 to 460. The
// 0.6 and 0.8 caps stop each push once the body drifts fast enough.
void Phase1Steer(CMover* b) {
    const double sx = Ship().x;
    if (b->x < sx) {
        if (b->x < 260 && b->vx < 0.6) b->vx += 0.015;
        else if (b->x > 340 && b->vx > -0.8) b->vx -= 0.022;
    } else {
        if (b->x > 460 && b->vx > -0.6) b->vx -= 0.015;
        else if (b->x < 380 && b->vx < 0.8) b->vx += 0.022;
    }
    // Below y 405 the body is pulled up toward (360, 0), and above y 60 toward the ship. In
    // between, any vertical speed under 1.5 grows by 0.24% a step, so the body keeps drifting
    // until it reaches a limit and is turned back.
    if (b->y > 405) AccelerateToward(b, 360, 0, 0.8, 0.02);
    else if (b->y < 60) AccelerateToward(b, Ship().x, Ship().y, 0.8, 0.005);
    else if (std::fabs(b->vy) < 1.5) b->vy *= 1.0024;
}

// Fires one ring of bullets from the body's x at height y. The random start angle of 0 to 18
// degrees turns the ring by up to one gap.
void Ring(CMover* b, double y) {
    PlaySe(enemyFireSounds[4]); // bosu27
    const double a = DegToRad(RandomUpTo(18));
    switch (gameMode) {
    case MODE_ORIGINAL:
        // 20 shots 18 degrees apart close a full circle; the default case gets the same closure
        // with 15 shots 24 degrees apart.
        FireBulletFan(b->x, y, a, 1, 20, DegToRad(18), bullet10_R, 4, 1, 1.5, 0, b, 0.65, false);
        break;
    case MODE_UNLIMITED:
        FireBehaviourFan(b->x, y, a, 2, 20, DegToRad(18), bullet18, 4, 1, 1.5, 0, b, 0.9,
                         BulletMoveHooked, 0, 0, true);
        // The second ring is offset by 9 degrees, half the 18-degree gap, so its bullets fall
        // between those of the first.
        FireBehaviourFan(b->x, y, a + 0.157079633, 1, 20, DegToRad(18), bullet18, 4, 1, 1.5, 0, b,
                         0.65, BulletMoveHooked, 0, 0, true);
        break;
    default:
        FireBulletFan(b->x, y, a, 1, 15, DegToRad(24), bullet11_B, 4, 1, 1.5, 0, b, 1.0, false);
        break;
    }
}

// Two rings a period, the period shortening from 180 to 60 steps.
void Phase1Rings(CMover* b) {
    if (b->age < RINGS_FROM_AGE) return;
    // Example: at age 4250 the period is 180 - 3000/50 = 120 steps. It reaches its floor of 60 at
    // age 7250. While p shrinks, the modulo tests shift, so the ring spacing is uneven.
    const int32_t p = std::max(60, 180 - (b->age - 1250) / 50);
    if (b->age % p == 0) Ring(b, b->y - 95);
    // The half-period ring comes from y - 37 except in unlimited mode, where both rings leave from
    // y - 95.
    if (b->age % p == p / 2) Ring(b, gameMode == MODE_UNLIMITED ? b->y - 95 : b->y - 37);
}

void Phase1Escorts(CMover* b) {
    if (b->age >= ESCORTS_UNTIL_AGE) return;
    // While the body is near the top edge, a flyer drops in every 10 steps. Steps with c == 0 use
    // x from about 180 to 300, and steps with c == 10 use about 420 to 540, so the sides
    // alternate.
    if (b->y < 90) {
        const int32_t c = b->age % 20;
        if (c == 0 || c == 10) {
            const double vy = RandomRange(45, 70) / 10.0;
            const int32_t x = c == 0 ? 170 + RandomRange(10, 130) : 550 + RandomRange(-10, -130);
            SpawnZakoFly01(x, -60, 0, vy);
        }
    }
    // In the middle band, every 15 steps a Zako04 enters from the screen edge on the body's side
    // of the ship and heads toward the ship: it starts at x 110 moving right, or at x 610 moving
    // left.
    if (240 < b->y && b->y < 380 && b->age % 15 == 0) {
        const bool left = b->x < Ship().x;
        const double vy = RandomRange(10, 20) / 10.0;
        const double vx = (left ? RandomRange(50, 70) : RandomRange(-50, -70)) / 10.0;
        const int32_t y = RandomRange(10, 300);
        SpawnZako04(left ? 110 : 610, y, vx, vy, 9);
    }
}

// Holds the body within 30 of x = 360 and makes it cruise between y 270 and 380. Each steering
// push stops once the speed reaches its 0.8 or 0.6 cap.
void Phase2Steer(CMover* b) {
    if (360 - b->x > 30 && b->vx < 0.8) b->vx += 0.03;
    else if (360 - b->x < -30 && b->vx > -0.8) b->vx -= 0.03;
    if (b->y > 380) AccelerateToward(b, 360, 0, 0.6, 0.01);
    else if (b->y < 270) AccelerateToward(b, 360, 480, 0.6, 0.01);
    else if (std::fabs(b->vy) < 1) b->vy *= 1.001;
}

// Four arms from the nose every third step of a 30-step cycle, faster
// through the cycle; the arm width k (kept in angularSpeed) grows as life
// falls.
void Phase2Spirals(CMover* b) {
    // The spirals stay silent until life drops below the mode's SpiralLife.
    if (b->life >= SpiralLife()) return;
    if (b->age % 30 == 0) {
        b->angle += DegToRad(RandomRange(4, 40));
        const int32_t k = gameMode == MODE_UNLIMITED ? 6 : 4;
        // Integer division: with life 70000 in unlimited mode, k = 6 - 3 = 3 bullets per arm. In
        // original mode, life 74999 gives 4 - 3 = 1 bullet per arm. The value is kept in
        // angularSpeed so that later steps of the cycle can read it.
        b->angularSpeed = k - b->life / 20000;
    }
    const double k = b->angularSpeed;
    // Fires only on cycle steps 3, 6, ..., 27, never on the re-aim step 0, and not at all while k
    // is zero or negative.
    if (!(b->age % 30 > 0 && k > 0 && b->age % 3 == 0)) return;
    // Bullet speed climbs through the cycle, from 1.75 at step 3 to 7.75 at step 27.
    const double s = (b->age % 30) / 4.0 + 1;
    const int32_t n = static_cast<int32_t>(k);
    // The nose sits 280 above the centre, the same offset as the hit part that LoseCore attaches
    // there.
    const double x = b->x, y = b->y - 280;
    PlaySe(enemyFireSounds[4]); // bosu27
    for (int i = 0; i < 4; i++) {
        // 1.570796327 is a quarter turn, which puts the four arms 90 degrees apart.
        const double a = b->angle + i * 1.570796327;
        switch (gameMode) {
        case MODE_ORIGINAL:
            FireBulletFan(x, y, a, s, n, DegToRad(3), bullet43, 4, 1, 1.5, 0, b, 0.9, false);
            break;
        case MODE_UNLIMITED:
            FireBulletFan(x, y, a, s, n, DegToRad(2), bullet11_Y, 4, 1, 1.5, 0, b, 0.9, false);
            // This runs once per arm, always at the base angle, as four shots 90 degrees apart.
            FireBulletFan(x, y, b->angle, s, 4, DegToRad(90), bullet11_B, 4, 1, 1.5, 0, b, 0.9,
                          false);
            break;
        default:
            // The default mode fires one bullet per arm, so k only decides whether it fires at
            // all.
            FireBulletFan(x, y, a, s, 1, 0, bullet45, 4, 1, 1.5, 0, b, 1.1, false);
            break;
        }
    }
}

struct TankPlace {
    double dx, dy;
};
// Six rows of left and right places for the carried tanks. LoseCore gives them child slots 1 to
// 12, the slots that the phase-1 turrets used.
constexpr TankPlace kCarriedTanks[12] = {{-33, -138}, {28, -140}, {-29, -75}, {32, -80},
                                         {-31, -18},  {33, -20},  {-26, 47},  {24, 44},
                                         {-24, 109},  {26, 102},  {-26, 168}, {25, 167}};

// The body after its core's loss: only the nose can be hit, through a new
// lock point, and the carried tanks take the turrets' places.
void LoseCore(CMover* b) {
    // Switching the frame is what moves Stage4MidBossAttack and DrawStage4MidBoss onto their
    // phase-2 paths.
    b->imageIndex = PHASE2_FRAME;
    b->boxLeft -= 10;
    b->boxRight -= 10;
    b->boxTop = 288;
    b->boxBottom = -231;
    b->maxLocks = 0;
    // A body near the top edge drifts down at 2; one lower down drifts up at 1.
    b->vy = b->y < 150 ? 2 : -1;
    // From now on this lock point at the nose is the body's only hit point.
    AttachHitPart(b, 0, -280, 64, 1, 0);
    // Slot 0 keeps the dead core and slots 13 and 14 keep the laser cannons; slots 1 to 12 are
    // overwritten with tanks.
    for (int i = 0; i < 12; i++)
        SpawnCarriedTank(kCarriedTanks[i].dx, kCarriedTanks[i].dy, b, i + 1);
}

// Fills child slots 1 to 14: heavy cannons in 1 and 2, mini cannons in 3 to 6, twin cannons in 7
// to 12, lasers in 13 and 14. Every turret except the lasers gets the phase-threshold life t, and
// the lasers get 9810 of their own.
void Stage4MidBossTurrets(CMover* b, int32_t t) {
    AttachStage4MidBossHeavyCannon(20, 99, b, 1, t);
    AttachStage4MidBossHeavyCannon(-20, 99, b, 2, t);
    AttachStage4MidBossMiniCannon(64, 48, b, 3, t);
    AttachStage4MidBossMiniCannon(-66, 48, b, 4, t);
    AttachStage4MidBossMiniCannon(64, 153, b, 5, t);
    AttachStage4MidBossMiniCannon(-66, 153, b, 6, t);
    constexpr TankPlace kTwins[6] = {{26, -132}, {-26, -132}, {25, -75},
                                     {-25, -75}, {17, 36},    {-17, 36}};
    for (int i = 0; i < 6; i++) AttachStage4MidBossTwinCannon(kTwins[i].dx, kTwins[i].dy, b, 7 + i, t);
    AttachStage4MidBossLaserCannon(57, -234, b, 13, 9810);
    AttachStage4MidBossLaserCannon(-57, -234, b, 14, 9810);
}

bool CoreAboard(const CMover* b) {
    const CMover* core = b->children[0];
    // DrawStage4MidBoss uses this to choose the phase-1 drawing. All four conditions must hold, so
    // a core that has been turned into a wreck, or is out of life, counts as gone.
    return core && core->IsActive() && core->images == middleBoss_big && core->life > 0;
}

// Thruster flames as x offset, y offset and angle in degrees, in mirrored left and right pairs.
constexpr Flame kFlames[14] = {{55, -90, 45},  {-55, -90, 315}, {55, -160, 15}, {-55, -160, 345},
                               {50, -80, 135}, {-50, -80, 225}, {50, -20, 135}, {-50, -20, 225},
                               {50, 40, 135},  {-50, 40, 225},  {50, 140, 130}, {-50, 140, 230},
                               {25, 135, 160}, {-25, 135, 200}};

} // namespace

int32_t Stage4MidBossLife() {
    return gameMode == MODE_SIMPLE ? 120000 : gameMode == MODE_ORIGINAL ? 175000 : 200000;
}
int32_t Stage4MidBossThreshold() { return gameMode == MODE_SIMPLE ? 60000 : 125000; }

void SpawnStage4MidBoss(double x, double y, double vx, double vy) {
    // When groundEnemies has no free slot nothing is spawned, and the stage phase and gauge stay
    // as they were.
    CEnemy* b = AllocObject(world.groundEnemies, true);
    if (!b) return;
    b->Init(x, y, vx, vy, middleBoss_big);
    b->imageIndex = PHASE1_FRAME;
    b->scoreValue = 40000;
    b->itemDrops = 50;
    b->layer = 5;
    b->boxLeft = b->boxRight = 54;
    b->boxTop = 144;
    b->boxBottom = 164;
    b->animFrames = b->imageCount = 1;
    b->animPeriod = 1.0;
    b->timer = 0;
    b->update = Stage4MidBossAttack;
    b->draw = DrawStage4MidBoss;
    b->onDestroyed = Stage4MidBossDeath;
    PlaySe(enemySounds[4]); // middleBoss02/mecha01
    // The stage is switched to the mid-boss phase only after a slot has been found.
    world.stageContext.stagePhase = PHASE_MIDBOSS;
    b->maxLocks = 0; // its lock points take the locks
    SpawnBossHpGauge(b);
    const int32_t t = Stage4MidBossThreshold();
    b->SetLife(Stage4MidBossLife());
    // When the body's damage reaches t, the marker calls the phase-2 entry. The core and the timed
    // parts get the same t, so they give out at that moment.
    AddBossPhaseMarker(b, t, EnterStage4MidBossPhase2);
    constexpr struct {
        int32_t dy, locks;
    } kLockPoints[5] = {{-105, 8}, {-45, 8}, {18, 8}, {80, 8}, {-210, 64}};
    // The four lock points along the spine take 8 locks each, and the forward one at -210 takes
    // 64.
    for (const auto& p : kLockPoints) AttachTimedHitPart(b, 0, p.dy, p.locks, 0, 0, 100, t);
    AttachStage4MidBossCore(b, 0, t);
    Stage4MidBossTurrets(b, t);
    // The scale is set after every part has been attached with its unscaled offset.
    b->scale = 1.25;
}

void Stage4MidBossAttack(CMover* b) {
    b->Move(512, 1000, 512, false, false);
    // Takes back half of the sideways scroll, so the body slides only half as far as the scenery.
    b->x -= world.stageContext.scrollVX / 2;
    // The engine sound repeats every 140 steps in both phases.
    if (b->age % 140 == 0) PlaySe(enemySounds[4]); // mecha01
    if (InPhase1(b)) {
        Phase1Steer(b);
        Phase1Rings(b);
        Phase1Escorts(b);
    } else {
        Phase2Steer(b);
        Phase2Spirals(b);
    }
}

void Stage4MidBossPhaseChange(CMover* b) {
    // Runs for a single step: it switches the body to the intro, clears the timer for the intro's
    // count, and raises the score before KillRewarded so the reward uses DEATH_SCORE.
    BigBlast(b, true, 10, 60);
    b->update = Stage4MidBossPhase2Intro;
    b->timer = 0;
    b->scoreValue = DEATH_SCORE;
    b->KillRewarded(false);
}

void Stage4MidBossPhase2Intro(CMover* b) {
    b->Move(128, 1024, 512, false, true);
    b->timer += 1;
    // Hull blasts every sixth step during the first 150 intro steps, then 50 quiet steps.
    if (b->timer < 150 && b->age % 6 == 0) HullBlastsWithDebris(b);
    // Drifts toward the field centre (360, 240) during the pause.
    AccelerateToward(b, 360, 240, 1.0, 0.01);
    if (b->timer == INTRO_STEPS) {
        b->update = Stage4MidBossAttack;
        // The timer is parked at 1000 on leaving the intro; phase 2 never reads it.
        b->timer = 1000;
        b->vy = -0.5;
    }
}

void Stage4MidBossDeath(CMover* b) {
    BowBlast(b);
    b->scoreValue = DEATH_SCORE;
    // After the wreck change, the body drifts almost straight down and gets a widened 80 by 200
    // box.
    TurnIntoWreck(b, Stage4MidBossDying);
    b->vx *= 0.2;
    b->vy = 0.5;
    b->animFrames = 1;
    b->boxLeft = b->boxRight = 80;
    b->boxTop = b->boxBottom = 200;
}

// Style passed to BurningHullBlasts every third step of the dying routine.
constexpr BurningBlastStyle kDyingBlasts{3, 15, 10, 3, 17, 0.6};

void Stage4MidBossDying(CMover* b) {
    b->brightness += 1;
    b->Move(256, 256, 256, false, false);
    // The altitude drops by 0.25 a step, about 102 over the 410 steps.
    b->altitude -= 0.25;
    if (b->age < DYING_BLASTS_END) {
        // Blast lines at ages 20, 50, 80 and so on; their last argument grows with age, from about
        // 0.27 at age 20.
        if (b->age % 30 == 20) BlastLines(b, 2, 10, 80, -20, b->age / 75.0);
        if (b->age % 3 == 0) BurningHullBlasts(b, kDyingBlasts);
    } else if (b->age < DYING_END) {
        // Rings every second step. Their size grows from (380 - 359) / 8 = 2.625 at age 380 to
        // 6.25 at age 409.
        if (b->age % 2 == 0)
            SpawnEffect(b->x, b->y + 20, redRing, 3, 18, (b->age - 359) / 8.0, EffectGrowFade);
    } else if (b->age == DYING_END) {
        LongMidBossLastBlast(b);
    }
}

void DrawStage4MidBoss(CMover* b) {
    // The flame size flickers through 2, 2.5 and 3 as age % 3 cycles.
    DrawThrusterFlames(b, FLASH_BLUE, (b->age % 3 + 4) / 2.0, 0, kFlames);
    const int32_t reloadFrame = b->age % 8;
    if (CoreAboard(b)) {
        // With the core aboard, the hull is drawn dimmed to 164 grey. The core is then drawn over
        // it, along with two yellow-tinted lights at 95 and 37 above the centre, the heights the
        // rings fire from.
        SetDrawColorScale(164, 164, 164);
        DrawObject(b);
        SetDrawColorScale(255, 255, 255);
        DrawImageRotatedF(static_cast<float>(b->x), static_cast<float>(b->y - 247), 1, 0,
                          reloadCannon03[reloadFrame], 1, 0);
        DrawObjectDamaged(b->children[0]);
        SetDrawColorScale(255, 255, 164);
        for (const double dy : {95.0, 37.0})
            DrawImageRotatedF(static_cast<float>(b->x), static_cast<float>(b->y - dy), 1, 0,
                              middleEnemy08_core[b->age % 5], 1, 0);
        SetDrawColorScale(255, 255, 255);
        // The phase-1 path draws slots 1 to 15 as damaged objects and skips slot 0, which the core
        // drew above.
        for (int i = 1; i < 16; i++)
            if (b->children[i] && b->children[i]->IsActive()) DrawObjectDamaged(b->children[i]);
        return;
    }
    DrawObjectDamaged(b);
    DrawImageRotatedF(static_cast<float>(b->x), static_cast<float>(b->y - 247), 1, 0,
                      reloadCannon03[reloadFrame], 1, 0);
    // After the core is lost, every active child, the wreck in slot 0 included, draws itself
    // through its own drawAsPart.
    for (CMover* child : b->children)
        if (child && child->IsActive()) child->drawAsPart(child);
}

void AttachStage4MidBossCore(CMover* b, int32_t child, int32_t life) {
    CMover* core = AllocObject(world.airParts);
    if (!core) return;
    core->Init(b->x, b->y, 0, 0, middleBoss_big);
    core->imageIndex = STAGE4_MIDBOSS_CORE_FRAME;
    core->parent = b;
    // Zero offsets keep the core riding at the body's centre. Its box matches the body's phase-1
    // box, so it covers the same area.
    core->factorX = core->factorY = 0;
    core->SetLife(life);
    core->scoreValue = 0;
    core->boxLeft = core->boxRight = 54;
    core->boxTop = 144;
    core->boxBottom = 164;
    core->angularSpeed = DegToRad(2);
    core->update = UpdateAttachedPart;
    core->drawAsPart = DrawObjectDamaged;
    core->onDestroyed = Stage4MidBossCoreDestroyed;
    // Slot 0 is where CoreAboard and the phase-1 drawing look for the core.
    b->children[child] = core;
}

void Stage4MidBossCoreDestroyed(CMover* core) {
    CMover* b = core->parent;
    PlayLargeBlastChord();
    for (int i = 0; i < 2; i++) SpawnEffectBright(core->x, core->y, redRing, 4, 18, 0.3, EffectBurst);
    SpawnExplosionBurst(core->x, core->y, core->vx, core->vy, 18);
    SpawnEffect(core->x, core->y, redRing, 3, 18, 0.6, EffectGrowFade);
    ScatterParticlesXY(core->x, core->y, 8, 8, 1, 1, 1.5, hahen_blue, 1, 10);
    ScatterCornerDebris(core->x, core->y, hahen_silver);
    StartScreenShake(10, 1);
    // LoseCore runs before the wreck takes its speed, so the core inherits 0.9 of the body's new
    // vertical speed.
    LoseCore(b);
    TurnIntoWreck(core, Stage4MidBossCoreDying); // scores nothing
    core->vx = b->vx * 0.9;
    core->vy = b->vy * 0.9;
    core->animFrames = 1;
    core->layer = 17;
    // The body takes no hits while the core burns. Stage4MidBossCoreDying switches hits back on at
    // age 111.
    b->hitMode = HIT_NONE; // until the core's last blast
}

void Stage4MidBossCoreDying(CMover* core) {
    core->Move(200, 200, 200, false, false);
    WobbleX(core, 2);
    core->brightness += 3;
    // Burning blasts every third step for the wreck's first 80 steps, then 31 quiet steps before
    // the final blast.
    if (core->age < 80 && core->age % 3 == 0) BurningWreckBlasts(core, 19);
    if (core->age == CORE_BLAST_AGE) {
        CMover* b = core->parent;
        LargeWreckFinalBlast(core, 19, 19, 17);
        core->Vanish();
        // Hits are restored only if the body is still active and not already in its dying routine.
        if (b->IsActive() && b->update != Stage4MidBossDying) b->hitMode = HIT_NORMAL;
    }
}

// The final boss after its rolling form: the closed shell rumbles, bursts
// open and, by the run's route, escapes off the top or becomes the true
// form, which fights under a deepening veil and dies in an 860-step
// sequence before the stage clear.
#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/movement.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/boss_parts.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "player/stars.h"
#include "presentation/banners_flashes.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/music.h"
#include "presentation/particles.h"
#include "presentation/score_display.h"
#include "presentation/shadows_marks.h"
#include "stages/boss_effects.h"
#include "stages/final_boss.h"

namespace {

// Drives the final boss from spawn to stage clear as a chain of update functions. SpawnFinalBoss
// creates it with FinalBossOpening as the update and with hits switched off. The opening rumbles,
// bursts the shell open and then picks a route: FinalBossEscape drifts it off the top, while
// FinalBossTrueForm swaps the stage controller and music and fires mode-specific patterns. Once
// destroyed, FinalBossDeath hands it to FinalBossDying, which blasts until BurstAway vanishes it
// and starts the stage clear. The shared fields timer, age, fade and factorX each mean something
// different in each stage, as noted where they are used.
constexpr int32_t OPENING_BURST = 200;
constexpr int32_t ROUTE_DECISION = 240;
constexpr int32_t NO_MARGIN = 67108864;
constexpr int32_t PATTERNS_FROM = 61;
constexpr int32_t SIMPLE_PATTERNS_FROM = 151;

SoundHandle Bosu27() { return enemyFireSounds[4]; }

// Picks index 0 for simple mode, 2 for unlimited and 1 for any other mode, so the table must list
// lives in that order.
int32_t LifeByMode(const int32_t (&lives)[3]) {
    return lives[gameMode == MODE_SIMPLE ? 0 : gameMode == MODE_UNLIMITED ? 2 : 1];
}

// Splits each cycle of ages into three spans and steers toward one point per span. With cycle 600,
// first 200 and second 400, age 450 gives 450 and so the third point.
void HoverBy(CMover* b, const Point (&points)[3], int32_t cycle, int32_t first, int32_t second,
             double top, double accel) {
    const int32_t a = b->age % cycle;
    const Point& p = points[a < first ? 0 : a < second ? 1 : 2];
    AccelerateToward(b, p.x, p.y, top, accel);
}

// Red debris at a point: the centre, its four diagonals, then larger at
// the centre and more at the diagonals.
void RedDebrisAt(double x, double y) {
    ScatterParticlesXY(x, y, 8, 8, 1, 1, 1.0, hahen_red, 1, 5);
    for (const BlastOffset& p : kDiagonals)
        ScatterParticlesXY(x + p.dx, y + p.dy, 5, 5, 1, 1, 1.0, hahen_red, 1, 5);
    ScatterParticlesXY(x, y, 12, 12, 1, 1, 1.5, hahen_red, 1, 15);
    for (const BlastOffset& p : kDiagonals)
        ScatterParticlesXY(x + p.dx, y + p.dy, 5, 5, 1, 1, 1.0, hahen_red, 1, 10);
}

// Switches the boss to its open images as a single still frame and lets it sink at 1.0 per step.
// FinalBossTrueForm later watches these images to tell when the opening animation is done.
void BurstOpen(CMover* b) {
    PlayBigBlastSe();
    static constexpr BlastOffset kPoints[5] = {{-20, 60}, {-20, 100}, {20, 60}, {20, 100}, {0, 80}};
    for (const BlastOffset& p : kPoints) SpawnExplosionBurst(b->x + p.dx, b->y + p.dy, b->vx, b->vy, 18);
    const double cx = b->x, cy = b->y + 80;
    RingFlashAt(cx, cy, 18, 2.0, 1.5, {0.6, 0.6, 0.5, 0.5, 0.4, 0.4, 0.3, 0.3});
    RedDebrisAt(cx, cy);
    StartScreenShake(60, 10);
    SpawnScreenFlash(MakeColor(255, 164, 164), 0, 2, 17);
    b->images = finalH_open;
    b->imageIndex = 0;
    b->imageCount = 1;
    b->animFrames = 1;
    b->animPeriod = 1.0;
    b->vx = 0;
    b->vy = 1.0;
}

void Rumble(CMover* b) {
    for (int i = 0; i < 2; i++) {
        const int32_t ox = RandomRange(-100, 100);
        const int32_t oy = RandomRange(-100, 100);
        const double s = RandomRange(16, 8) / 10.0;
        PlaySe(enemyBlastSounds[RandomRange(1, 3)]);
        const int32_t f = RandomRange(1, 3);
        SpawnExplosion(b->x + ox, b->y + oy, 0, -3, s, f, 18, blast01);
        ScatterParticlesXY(b->x + ox, b->y + oy, 8, 8, 1, 1, s, hahen_silver, 1, 3);
    }
}

// Also replaces the update, so although the opening calls this on every step after ROUTE_DECISION,
// it runs only once. Resetting age to 0 restarts the true form's pattern clocks, and HIT_NORMAL is
// what first makes the boss hittable on either route.
void DecideRoute(CMover* b) {
    // Route 2 is forced only with no stage select and no continues used. Otherwise the stored
    // route stands, and that route may already be 2.
    if (stageSelectStage <= 0 && continuesUsed == 0) finalBossRoute = 2;
    b->timer = 0;
    b->age = 0;
    b->hitMode = HIT_NORMAL;
    if (finalBossRoute != 2) {
        b->update = FinalBossEscape;
        b->vy = 0;
        b->SetLife(FINAL_BOSS_ESCAPE_LIFE);
        return;
    }
    b->update = FinalBossTrueForm;
    b->vy = -2;
    PlaySe(enemySounds[4]);  // middleBoss02/mecha01
    PlaySe(directSounds[17]); // direct/myDirect02
    for (int i = 0; i < 3; i++) PlaySe(enemySounds[1]); // mecha33
    gameWorld.stageController = FinalBossTrueFormController;
    gameWorld.PlayBgm(MUSIC_LAST_BOSS_B);
    b->imageIndex = 0;
    b->imageCount = 10;
    b->animFrames = 10;
    b->animPeriod = 2.0;
    SpawnBossHpGauge(b);
    RecordProgress(13);
}

// --- True-form patterns.
void Fan(CMover* b, double x, double y, double angle, double speed, int32_t count, double spread,
         ImageHandle* images, double flash, double size, bool lower) {
    FireBulletFan(x, y, angle, speed, count, spread, images, 4, 1, flash, 0, b, size, lower);
}

// The ring's angle follows timer, which RingPatterns counts down and then up, so successive rings
// sweep one way and then back.
void RotatingRing(CMover* b, bool unlimited) {
    PlaySe(Bosu27());
    PlaySe(Bosu27());
    const double angle = DegToRadF(-b->timer * 0.8);
    if (unlimited)
        FireBehaviourFan(b->x, b->y, angle, 1.8, 30, 0.20943951, bullet60, 1, 1, 1.0, 0, b, 1.0,
                         BulletMoveAccel, 0, 0.02, true);
    else Fan(b, b->x, b->y, angle, 1.8, 30, 0.20943951, bullet58, 1.0, 0.9, true);
}

// Acts from age 400 in 400-step cycles: charge flashes for the first 100 steps, then one volley at
// step 120.
void LaserRing(CMover* b, bool unlimited) {
    const int32_t age = b->age;
    if (age < 400) return;
    if (age % 400 < 100) {
        if (age % 20 == 0) PlaySe(extraSounds[2]); // cursor/power11
        SpawnChargeFlash(b->x, b->y + 20, DegToRad(RandomUpTo(360)), 2.0, 0, b);
    } else if (age % 400 == 120) {
        const double aim = AngleToShip(b->x, b->y);
        const int32_t n = unlimited ? 30 : 20;
        for (int i = 0; i < n; i++) {
            // Unlimited spaces 30 lasers 12 degrees apart starting on the aim. The other layout
            // spaces 20 lasers 18 degrees apart offset by 9 degrees, so none points straight at
            // the ship.
            const double a = unlimited ? aim - DegToRad(12 * i) : aim - DegToRad(18 * i) + DegToRad(9);
            SpawnEnemyLaser(b, 0, 0, a, unlimited ? 9 : 8, 70, 3, 0.7);
        }
    }
}

void RingPatterns(CMover* b, bool unlimited) {
    const int32_t age = b->age;
    if (age < PATTERNS_FROM) return;
    const int32_t life = b->life, maxLife = b->maxLife;
    // The aimed fan also turns by age/2 degrees, so its centre drifts away from the ship as the
    // fight goes on.
    if (age % (unlimited ? 12 : 14) == 0) {
        PlaySe(Bosu27());
        Fan(b, b->x, b->y, AngleToShip(b->x, b->y) + DegToRadF(-age / 2.0), 3.0, unlimited ? 24 : 20,
            DegToRadF(unlimited ? 15 : 18), bullet57, 1.0, unlimited ? 0.75 : 0.9, false);
    }
    const int32_t c = age % 80;
    if (unlimited) {
        // Integer division sets the threshold. For maxLife 500000, maxLife / 10 * 9 is 450000, so
        // this ring starts once a tenth of the life is gone.
        if (c == 0 && life < maxLife / 10 * 9) RotatingRing(b, true);
        if (c == 40 && life < maxLife / 2) RotatingRing(b, true);
        if ((c == 20 || c == 60) && life < maxLife / 5) RotatingRing(b, true);
    } else {
        if (c == 0) RotatingRing(b, false);
        if (c == 40 && life < maxLife / 2) RotatingRing(b, false);
        if (c == 20 && life < maxLife / 5) RotatingRing(b, false);
    }
    // Timer falls for the first 300 steps of every 600 and rises for the rest, giving the
    // back-and-forth turn RotatingRing reads.
    if (age % 600 < 300) b->timer--;
    else b->timer++;
    LaserRing(b, unlimited);
}

struct SimpleVolley {
    int32_t from, to, every;
    double speed; // the late fans add (c - 90) x 0.2
    int32_t count; // 0: 8 on ages divisible by 10, else 7
    double spread;
    bool three; // at the aim and 60 degrees either side
};

// Picks a volley table by remaining life: below a quarter, below a half, or higher. Within it,
// each entry fires on steps c in from..to of a 150-step cycle whose age is a multiple of every.
void SimplePatterns(CMover* b) {
    if (b->age < SIMPLE_PATTERNS_FROM) return;
    const int32_t life = b->life, maxLife = b->maxLife;
    const int32_t phase = life < maxLife / 4 ? 0 : life < maxLife / 2 ? 1 : 2;
    // Here fade counts paused steps. Falling below half holds fire while fade is at most 30, and
    // falling below a quarter holds it while fade is at most 60. Pinning age to
    // SIMPLE_PATTERNS_FROM restarts the 150-step cycle near its start once firing resumes.
    if ((phase == 0 && b->fade <= 60) || (phase == 1 && b->fade <= 30)) {
        b->age = SIMPLE_PATTERNS_FROM;
        b->fade++;
        return;
    }
    static const SimpleVolley kQuarter[4] = {{0, 19, 3, 5.5, 3, 2.66, true},
                                             {25, 49, 3, 5.8, 5, 3.2, true},
                                             {55, 79, 3, 6.1, 7, 3.428571, true},
                                             {85, 129, 5, 6.4, 0, 30, false}};
    static const SimpleVolley kHalf[4] = {{0, 19, 3, 4.5, 1, 10, false},
                                          {28, 49, 3, 4.8, 3, 6, false},
                                          {58, 79, 3, 5.1, 5, 4, false},
                                          {88, 129, 5, 5.4, 0, 30, false}};
    static const SimpleVolley kFull[4] = {{0, 19, 3, 4.0, 1, 10, false},
                                          {31, 49, 3, 4.2, 2, 8, false},
                                          {61, 79, 3, 4.4, 3, 6, false},
                                          {91, 129, 5, 4.6, 0, 30, false}};
    static ImageHandle* const kImages[3] = {bullet58, bullet44, bullet54};
    const SimpleVolley* volleys = phase == 0 ? kQuarter : phase == 1 ? kHalf : kFull;
    const int32_t age = b->age, c = age % 150;
    for (int i = 0; i < 4; i++) {
        const SimpleVolley& v = volleys[i];
        if (c < v.from || c > v.to || age % v.every != 0) continue;
        PlaySe(Bosu27());
        PlaySe(Bosu27());
        const bool late = v.count == 0;
        // The late volley speeds up through its span. For the full-life table at c = 100 it gives
        // 4.6 + 10 x 0.2 = 6.6, and for the quarter table at c = 85 it gives 6.4 - 1.0 = 5.4.
        const double speed = late ? v.speed + (c - 90) * 0.2 : v.speed;
        const int32_t count = late ? (age % 10 == 0 ? 8 : 7) : v.count;
        const double x = b->x, y = b->y + 10, aim = AngleToShip(b->x, b->y);
        const double spread = DegToRadF(v.spread);
        Fan(b, x, y, aim, speed, count, spread, kImages[phase], 2.0, 1.0, true);
        if (v.three) {
            Fan(b, x, y, aim + DegToRadF(60), speed, count, spread, kImages[phase], 2.0, 1.0, true);
            Fan(b, x, y, aim - DegToRadF(60), speed, count, spread, kImages[phase], 2.0, 1.0, true);
        }
    }
}

// --- Dying.
void DyingBlasts(CMover* b) {
    const int32_t age = b->age;
    // Every 50 ages, at step 20 of each 50, attaches a blast line whose length grows with age.
    if (age % 50 == 20) {
        const double a = DegToRad(RandomUpTo(360));
        const int32_t r = RandomRange(10, 50);
        const int32_t k = RandomUpTo(5);
        AttachBlastLine(b, Cos(a) * r, Sin(a) * r, a, age / 300.0, k == 0 ? 17 : 19);
    }
    if (age % 3 != 0) return;
    // Stars come out only if the last hit used at least the ship's full lock capacity.
    const bool stars = b->lastHitLocks >= gameWorld.playerShip.lockCapacity;
    double px = b->x, py = b->y, s = 1;
    for (int i = 0; i < 2; i++) {
        const int32_t ox = RandomRange(b->boxRight + 10, -b->boxLeft - 10);
        const int32_t oy = RandomRange(b->boxBottom + 10, -b->boxTop - 40);
        s = RandomRange(20, 10);
        const int32_t f = RandomRange(1, 3);
        const int32_t e = RandomRange(12, 5);
        px = b->x + ox;
        py = b->y + oy;
        SpawnExplosion(px, py, 0, -3, e / 10.0, f, 18, blast01);
        if (stars) {
            const int32_t vy = RandomRange(-50, -70);
            const int32_t vx = RandomRange(30, -30);
            SpawnStar(px, py, vx / 10.0, vy / 10.0, b);
        }
    }
    // The particles use the position and scale of the last of the two explosions.
    ScatterParticlesXY(px, py, 8, 8, 1, 1, s / 10, hahen_brown, 1, 3);
    ScatterParticlesXY(px, py, 8, 8, 1, 1, s / 10, hahen_parts01, 1, 3);
    if (age % 30 == 0) SpawnEffect(px, py, redRing, 3, 18, 0.6, EffectGrowFade);
    const int32_t g = RandomRange(1, 3);
    if (age % g == 0) PlaySe(enemyBlastSounds[0]);
    if (age % 15 == 0) {
        SpawnScreenFlash(GetDebugColor(0), 0, 64, 3);
        PlaySe(enemyBlastSounds[RandomUpTo(10)]);
    }
    if (age > 740) GatherSparks(b, 0);
}

void BurstAway(CMover* b) {
    b->Vanish();
    PlayBigBlastSe();
    BurstsAround(b, 17, false);
    RingFlashAt(b->x, b->y, 17, 2.0, 1.5, {0.6, 0.6, 0.5, 0.5, 0.4, 0.4, 0.3, 0.3});
    RedDebrisAt(b->x, b->y);
    StartScreenShake(150, 10);
    // Returns the stage to the normal phase that FinalBossFightController replaced with the boss
    // phase.
    gameWorld.stageContext.stagePhase = PHASE_NORMAL;
    SpawnScreenFlash(MakeColor(255, 164, 164), 0, 1, 17);
    gameHooks.startStageClear();
}

} // namespace

int32_t FinalBossTrueFormLife() {
    static constexpr int32_t kLives[3] = {170000, 340000, 500000};
    return LifeByMode(kLives);
}

void SpawnFinalBoss(double x, double y) {
    // Returns with no boss when the large-enemy pool has no free slot.
    CEnemy* b = AllocObject(gameWorld.largeEnemies);
    if (!b) return;
    b->Init(x, y, 0, 0, closeRoll);
    b->layer = 17;
    b->SetLife(FinalBossTrueFormLife());
    b->scoreValue = 200000;
    b->itemDrops = 100;
    b->maxLocks = 64;
    b->animFrames = 8;
    b->imageCount = 8;
    b->animPeriod = 1.0;
    b->timer = 0;
    // Stays unhittable until DecideRoute sets HIT_NORMAL.
    b->hitMode = HIT_NONE;
    b->boxLeft = 20;
    b->boxRight = 20;
    b->boxTop = 48;
    b->boxBottom = 60;
    AttachHitPart(b, -16, -20, 0, 1, 0);
    AttachHitPart(b, 16, -20, 0, 1, 0);
    b->brightness = 255;
    b->update = FinalBossOpening;
    b->draw = DrawFinalBossDarkField;
    b->onDestroyed = FinalBossDeath;
}

void FinalBossOpening(CMover* b) {
    static constexpr Point kPoints[3] = {{360, 290}, {385, 265}, {335, 275}};
    HoverBy(b, kPoints, 600, 200, 400, 1.0, 0.02);
    b->Move(NO_MARGIN, NO_MARGIN, NO_MARGIN, false, true);
    b->timer++;
    // Rumbles every sixth age for the first 199 timer steps, then bursts open exactly at
    // OPENING_BURST.
    if (b->timer < OPENING_BURST && b->age % 6 == 0) Rumble(b);
    if (b->timer == OPENING_BURST) BurstOpen(b);
    if (b->timer > ROUTE_DECISION) DecideRoute(b);
}

void FinalBossEscape(CMover* b) {
    b->Move(256, 2000, 256, false, true);
    // The upward pull grows by 0.01 per step, so the boss accelerates off the top, and the stage
    // clear starts once it is above y = -200.
    b->vy -= 0.01;
    if (b->y < -200) {
        gameHooks.startStageClear();
        b->Vanish();
    }
}

void FinalBossTrueForm(CMover* b) {
    // Once the open animation reaches frame 9, switches to the rolling loop, which plays with a
    // negative period. Patterns wait for this switch.
    if (b->images == finalH_open && b->imageIndex == 9) {
        b->images = finalH_openRoll;
        b->animPeriod = -1.0;
        b->animFrames = 8;
        b->imageCount = 8;
        b->imageIndex = 0;
    }
    static constexpr Point kPoints[3] = {{360, 140}, {385, 120}, {335, 120}};
    HoverBy(b, kPoints, 600, 200, 400, 1.0, 0.01);
    FinalBossBarrierState(b);
    b->Move(512, 1024, 512, true, false);
    // factorX grows by 0.05 per step and stops at 128, reaching it after 2560 steps.
    // DrawFinalBossVeil uses it as the veil's blend amount.
    b->factorX += 0.05;
    if (b->factorX > 128) b->factorX = 128;
    if (b->images != finalH_openRoll) return;
    if (gameMode == MODE_SIMPLE) SimplePatterns(b);
    else RingPatterns(b, gameMode == MODE_UNLIMITED);
}

// Replaces the update with FinalBossDying through FlyingBossWreck and widens the box to cover the
// larger death effects.
void FinalBossDeath(CMover* b) {
    BigBlast(b, false, 30, 2, -100);
    FlyingBossWreck(b, FinalBossDying);
    b->draw = DrawFinalBossVeil;
    b->boxLeft = 120;
    b->boxRight = 120;
    b->boxTop = 200;
    b->boxBottom = 200;
}

void DrawFinalBossVeil(CMover* b) {
    // Draws the dark blue veil translucently at factorX, then restores opaque blending before
    // drawing the boss.
    SetBlendMode(BLEND_TRANSLUCENT, static_cast<int32_t>(b->factorX));
    DrawRect(168, 0, 552, 480, MakeColor(0, 0, 128), 1);
    SetBlendMode(BLEND_OPAQUE, 0);
    DrawObjectHeated(b);
}

void FinalBossDying(CMover* b) {
    b->brightness++;
    b->Move(256, 256, 256, false, false);
    static constexpr Point kPoints[3] = {{360, 190}, {405, 170}, {315, 200}};
    HoverBy(b, kPoints, 800, 270, 540, 1.5, 0.01);
    const int32_t age = b->age;
    // For the first 800 ages only explosions run.
    if (age < 800) {
        DyingBlasts(b);
        return;
    }
    if (age == FINAL_BOSS_DYING_STEPS) {
        BurstAway(b);
        return;
    }
    // Every second age after that, a red ring spawns whose size grows with age. At age 829 it is
    // (829 - 809) / 4 = 5.0.
    if (age % 2 == 0) SpawnEffect(b->x, b->y, redRing, 3, 18, (age - 809) / 4.0, EffectGrowFade);
}

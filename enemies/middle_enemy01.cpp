/*
 * Drives middle enemy 01 through stages that hand over by swapping the update callback. Roll
 * brakes the falling shield and slows its roll each turn. Open widens the hit box while the
 * opening plays. Attack climbs away, firing by mode and stage. The spawn of the opened form goes
 * straight to Attack. Every form is built by NewEnemy, so MiddleEnemy01Death is the one death
 * handler.
 */
#include "enemies/middle_enemy01.h"

#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/large_enemy_effects.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/shadows_marks.h"

namespace {

constexpr int32_t ROLL_FRAMES = 20;
constexpr int32_t OPEN_FRAMES = 32;
constexpr int32_t OPEN_FRAME = 31;
// Life of the rolling shield; Roll replaces it with the real life when the body opens.
constexpr int32_t SHIELD_LIFE = 999990;
// Replays stay exact only with these factors in single precision.
constexpr double CLIMB = 1.01f;
constexpr double SLOW_DOWN = 0.98f;
constexpr double BRAKE_SPEED = 0.8f;
constexpr double STEP = 0.01f;
// Pi / 2, so the lasers point along +y, the direction the falling velocities grow.
constexpr double LASER_DOWN = 1.570796327;

struct Shot {
    double dy, speed, size;
};
// Offset below the body, speed and size of each shot; each gun fires all four, so one volley is 8
// bullets.
constexpr Shot GUN_SHOTS[] = {
    {70, 3.25, 0.8f}, {70, 3.7, 0.9f}, {53, 3.35, 0.7f}, {53, 3.62, 0.8f}};

// Shared setup for every form: each one dies through MiddleEnemy01Death and draws with
// DrawObjectDamaged until that is replaced.
CEnemy* NewEnemy(double x, double y, double vx, double vy, ImageHandle* images) {
    CEnemy* e = AllocObject(gameWorld.largeEnemies);
    if (!e) return nullptr;
    e->Init(x, y, vx, vy, images);
    e->layer = 17;
    e->onDestroyed = MiddleEnemy01Death;
    e->draw = DrawObjectDamaged;
    e->altitude = 50;
    return e;
}

void SetOpenedAnimation(CMover* e) {
    e->animFrames = OPEN_FRAMES;
    e->imageCount = OPEN_FRAMES;
    e->animPeriod = 1;
}

void TwinLasers(CMover* e, double speed, int32_t lifetime) {
    SpawnEnemyLaser(e, 30, 52, LASER_DOWN, speed, lifetime, 0, 0.8);
    SpawnEnemyLaser(e, -30, 52, LASER_DOWN, speed, lifetime, 0, 0.8);
}

// Straight down from both guns, two speeds and sizes per muzzle.
void DownwardVolley(CMover* e) {
    for (const double side : {30.0, -30.0})
        for (const Shot& s : GUN_SHOTS)
            FireBulletWithFlash(e->x + side, e->y + s.dy, HALF_PI_F, s.speed, bullet10_R, 4, 1, 2.0,
                                0, e, s.size, false);
    PlaySe(enemyFireSounds[0]); // middleEnemy01/hit10_b
}

// Each gun: a two-shot fan and two loose shots; each loose shot draws its
// size, speed and angle in that order.
void Barrage(CMover* e) {
    for (const double side : {30.0, -30.0}) {
        const double gx = e->x + side;
        FireBulletFan(gx, e->y + 52, HALF_PI_F, 5, 2, DegToRad(45), bullet09_G, 6, 1, 1.0, 0, e,
                      1.0, false);
        for (int i = 0; i < 2; i++) {
            // Whole-number draws are scaled to hundredths for size and tenths for speed; Barrage
            // runs every 5 steps in unlimited, and each gun adds 4 bullets per call.
            const double size = RandomRange(80, 60) / 100.0;
            const double speed = RandomRange(30, 20) / 10.0;
            const double angle = HALF_PI_F + DegToRad(RandomRange(-10, 10));
            FireBulletFan(gx, e->y + 60, angle, speed, 1, 0, bullet59, 4, 1, 1.0, 0, e, size,
                          false);
        }
    }
    PlaySe(enemyFireSounds[0]);
}

} // namespace

CMover* SpawnMiddleEnemy01(double x, double y, double vx, double vy) {
    CEnemy* e = NewEnemy(x, y, vx, vy, middleEnemy01);
    if (!e) return nullptr;
    e->SetLife(100);
    e->scoreValue = 4500;
    e->boxLeft = e->boxRight = e->boxTop = e->boxBottom = 20;
    SetOpenedAnimation(e);
    e->update = MiddleEnemy01Attack;
    e->shadowImages = middleEnemy01_shadow;
    AttachShadow(e, 0.5, 17);
    PlaySe(enemySounds[0]); // middleEnemy01/mecha23_a
    return e;
}

CMover* SpawnRollingMiddleEnemy01(double x, double y, double vx, double vy, int32_t animPeriod) {
    CEnemy* e = NewEnemy(x, y, vx, vy, middleEnemy01_roll);
    if (!e) return nullptr;
    e->SetLife(SHIELD_LIFE);
    e->scoreValue = 0;
    e->boxLeft = e->boxRight = 30;
    e->boxTop = 60;
    e->boxBottom = 50;
    e->animFrames = ROLL_FRAMES;
    e->imageCount = ROLL_FRAMES;
    e->animPeriod = animPeriod;
    if (animPeriod == 1) e->imageIndex = 1;
    e->update = MiddleEnemy01Roll;
    e->shadowImages = middleEnemy01_rollShadow;
    AttachShadow(e, 0.5, 17);
    return e;
}

void MiddleEnemy01Roll(CMover* e) {
    // timer marks that the entry sound has played, so it sounds once, on the first step with y
    // past -80.
    if (e->timer == 0 && e->y > -80) {
        PlaySe(directSounds[16]); // myDirect01
        PlaySe(directSounds[16]);
        e->timer = 1;
    }
    // While vy is above 0.8, both speeds shrink by 2% a step; at or below 0.8, vy drops by 0.01 a
    // step instead.
    if (e->vy > BRAKE_SPEED) {
        e->vx *= SLOW_DOWN;
        e->vy *= SLOW_DOWN;
    } else {
        e->vy -= STEP; // stops and starts to climb
    }
    if (e->AnimationWrapped()) {
        // Each turn of the roll is slower; past three steps a frame it opens.
        e->AddAnimationPeriod(1);
        // Type 15 starts at period 1 and opens on its third wrap (periods 2, 3, then 4); type 16
        // starts at period 3 and opens on its first wrap.
        if (e->animPeriod > 3) {
            e->images = middleEnemy01;
            e->vx += e->x < 360 ? 0.05 : -0.05;
            // Later settings override earlier ones: unlimited gives 2000 even on stage 4, stage 4
            // alone gives 2500, and otherwise life is 1250.
            e->SetLife(1250);
            if (currentStage == 4) e->SetLife(2500);
            if (gameMode == MODE_UNLIMITED) e->SetLife(2000);
            e->scoreValue = 7600;
            e->itemDrops = 15;
            e->hitMode = HIT_NORMAL;
            e->boxLeft = e->boxRight = e->boxTop = 30;
            e->boxBottom = 40;
            e->animTick = 0;
            SetOpenedAnimation(e);
            e->imageIndex = 0;
            e->update = MiddleEnemy01Open;
            e->draw = DrawObjectDamaged;
            e->shadowImages = middleEnemy01_shadow;
            PlaySe(enemySounds[1]); // mecha33
            PlaySe(enemySounds[1]);
        }
    }
    e->Move(200, 200, 200, false, true);
}

void MiddleEnemy01Open(CMover* e) {
    e->Move(200, 200, 200, false, true);
    // vy keeps its sign and grows by 1% a step, so whichever way the body moves, it speeds up.
    e->vy *= CLIMB;
    e->boxLeft += 1; // the body spreads as it opens
    e->boxRight += 1;
    if (!e->AnimationWrapped()) return;
    // With one frame left, the body holds the fully opened image 31 from now on.
    e->animFrames = 1;
    e->imageIndex = OPEN_FRAME;
    e->directionIndex = OPEN_FRAME;
    e->update = MiddleEnemy01Attack;
    if (gameMode == MODE_UNLIMITED) TwinLasers(e, 8, 300);
}

void MiddleEnemy01Attack(CMover* e) {
    e->Move(200, 200, 200, false, false);
    e->vx *= CLIMB;
    e->vy -= STEP;
    // Original mode: stage 4 and later fire one twin laser at age 150 and kick upward by 1;
    // earlier stages fire a downward volley whenever age is a multiple of 50. Modes other than
    // original and unlimited fire nothing.
    if (gameMode == MODE_ORIGINAL) {
        if (currentStage >= 4) {
            if (e->age == 150) {
                TwinLasers(e, 4.2, 180);
                e->vy -= 1;
            }
        } else if (e->age % 50 == 0) {
            DownwardVolley(e);
        }
    } else if (gameMode == MODE_UNLIMITED && e->age % 5 == 0) {
        Barrage(e);
    }
}

void MiddleEnemy01Death(CMover* e) {
    e->Kill();
    PlaySe(blastSounds[7]); // middleEnemy01/don10_b
    PlaySe(blastSounds[8]); // middleEnemy01/bom33
    SpawnExplosionBurst(e->x, e->y, e->vx, e->vy, 17);
    SpawnExplosion(e->x + 50, e->y, e->vx, e->vy, 1, 2, 17, blast01);
    SpawnExplosion(e->x - 50, e->y, e->vx, e->vy, 1, 2, 17, blast01);
    SpawnEffect(e->x, e->y, redRing, 5, 17, 0.6, EffectGrowFade); // blastLight380
    SpawnEffectBright(e->x, e->y, redRing, 4, 17, 0.15, EffectBurst); // shockWave320
    SpawnEffectBright(e->x, e->y, redRing, 4, 17, 0.15, EffectBurst);
    // Two lines of blasts, one up and one down, drawn in that order.
    const double a = DegToRad(RandomRange(30, 150));
    const double b = DegToRad(RandomRange(210, 330));
    for (int i = 0; i < 8; i++)
        for (const double d : {a, b})
            SpawnSubExplosion(e->x, e->y, 2 * i * Cos(d), 2 * i * Sin(d), 1.8 - 0.1 * i,
                              2, 17, blast01);
    // Only unlimited cancels bullets on this death.
    if (gameMode == MODE_UNLIMITED) CancelBullets(e, 10, 1, 1);
    ScatterLargeDebris(e->x, e->y, hahen_blue);
}

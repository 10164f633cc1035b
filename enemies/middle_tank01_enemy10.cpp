/*
 * Two enemies run by per-step callbacks: a ground tank that follows a path routine chosen by the
 * caller and fires a bullet ring every 75 steps, and a wide air enemy that rolls in, opens, fires
 * aimed volleys from eight guns, closes and opens again. Each spawn function fills a pooled object
 * and sets its update, draw and destruction callbacks. The air enemy's two update routines hand
 * control back and forth by swapping update. The timer and the sign of animPeriod tell them
 * whether it is opening, firing or closing. The death routines kill the object and spawn sounds,
 * explosions and debris.
 */
#include "enemies/middle_tank01_enemy10.h"

#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/boss_parts.h"
#include "enemies/enemy_bullets.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/scenery.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

// Blast sound numbers of blastSounds.
constexpr int32_t BOM19_A = 5, BOM17_A = 6, DON10_B = 7, BOM33 = 8, DON03 = 11, BOM20_C = 12;
constexpr int32_t MECHA33 = 1;     // enemySounds
constexpr int32_t BOSU26_A = 3;    // enemyFireSounds
constexpr int32_t MY_DIRECT01 = 16; // directSounds

// --- Middle tank 01.
constexpr int32_t TANK_FIRE_PERIOD = 75;

// Fires from 28 pixels above the tank's centre. The original mode sends 18 shots 20 degrees apart,
// a full ring. Unlimited mode adds a slower ring of 18 turned 10 degrees, so its shots fall
// between the first ring's. Simple mode sends 6 shots 2 degrees apart at speed 2, aimed at the
// ship.
void TankFire(CMover* t) {
    const double x = t->x, y = t->y - 28;
    const double ring = DegToRad(20);
    switch (gameMode) {
    case MODE_ORIGINAL:
        FireBulletFan(x, y, 0, 3, 18, ring, bullet10_B, 4, 1, 1.0, 0, t, 1, false);
        break;
    case MODE_UNLIMITED:
        FireBulletFan(x, y, 0, 3, 18, ring, bullet54, 4, 1, 1.0, 0, t, 1, false);
        FireBulletFan(x, y, DegToRad(10), 2, 18, ring, bullet54, 4, 1, 1.0, 0, t, 0.7, false);
        break;
    case MODE_SIMPLE:
        FireBulletFan(x, y, AngleToShip(x, y), 2, 6, DegToRad(2), bullet10_B, 4, 1, 1.0, 0, t, 1,
                      false);
        break;
    }
}

// --- Middle enemy 10.
constexpr int32_t ENTRY_STEPS = 60, ENTRY_LIFE_FACTOR = 10;
// The opening and closing animation uses OPEN_FRAMES frames, with period OPEN_PERIOD to open and
// -OPEN_PERIOD to close. MiddleEnemy10Approach tells the two apart by that sign.
constexpr int32_t OPEN_FRAMES = 9, OPEN_PERIOD = 3;
constexpr int32_t REOPEN = 10;  // timer at which it opens again
constexpr int32_t CLOSE_AT = 70; // firing steps before it closes
// Gun offsets from the centre for the right-hand side. GunVolley negates the x offsets for the
// left-hand four.
constexpr double GUN_DX[4] = {35, 48, 61, 74};
constexpr double GUN_DY[4] = {24, 27, 30, 33};

// Takes 0.8 of the stage's horizontal scroll off x each step, so scrollVX 2.5 moves it back 2. It
// damps horizontal speed by 3% per step only while that speed exceeds 1, so vx decays toward
// magnitude 1 and no lower.
void KeepAFifthOfTheScroll(CMover* e) {
    e->x -= gameWorld.stageContext.scrollVX / 1.25;
    if (std::fabs(e->vx) > 1) e->vx *= 0.97;
}

// Nudges vx by 0.05 per step toward x = 360, with a 10-pixel dead zone either side and the speed
// capped at about 3. At x = 300 the gap is 60, so vx grows by 0.05 each step until it reaches 3.
void SteerToCentre(CMover* e) {
    if (360 - e->x > 10 && e->vx < 3) e->vx += 0.05;
    if (360 - e->x < -10 && e->vx > -3) e->vx -= 0.05;
}

// Sets animFrames and imageCount together. A negative period marks the closing animation and a
// positive one the opening.
void SetAnimation(CMover* e, int32_t frames, int32_t period) {
    e->animFrames = frames;
    e->imageCount = frames;
    e->animPeriod = period;
}

// Aims from the gun position but spawns the shot 18 pixels higher. Unlimited mode adds a pair 4
// slower than the given speed, spread 60 degrees around the aimed line.
void GunShot(CMover* e, double gx, double gy, double speed) {
    const double a = AngleToShip(gx, gy);
    const double y = gy - 18;
    switch (gameMode) {
    case MODE_ORIGINAL:
        FireBulletFan(gx, y, a, speed, 1, 0, bullet09_RR, 4, 1, 1.0, 0, e, 0.75, false);
        break;
    case MODE_UNLIMITED:
        FireBulletFan(gx, y, a, speed, 1, 0, bullet09_RR, 4, 1, 1.0, 0, e, 0.8, false);
        FireBulletFan(gx, y, a, speed - 4, 2, DegToRad(60), bullet41, 4, 1, 1.0, 0, e, 0.6, false);
        break;
    case MODE_SIMPLE:
        FireBulletFan(gx, y, a, speed, 1, 0, bullet09_R, 4, 1, 1.0, 0, e, 0.8, false);
        break;
    }
}

// Shot speed is the mode's base plus timer modulo 60 over ten, so in the original mode timer 25
// gives 5 + 2.5 = 7.5. MiddleEnemy10Fire calls this only while timer is under 60, so shots get
// faster from volley to volley. The right four guns fire first, then the mirrored left four.
void GunVolley(CMover* e) {
    const double base = gameMode == MODE_UNLIMITED ? 6 : gameMode == MODE_SIMPLE ? 4 : 5;
    const double speed = (e->timer % 60) / 10.0 + base;
    PlaySe(enemyFireSounds[BOSU26_A]);
    for (int32_t g = 0; g < 4; g++) GunShot(e, e->x + GUN_DX[g], e->y + GUN_DY[g], speed);
    for (int32_t g = 0; g < 4; g++) GunShot(e, e->x - GUN_DX[g], e->y + GUN_DY[g], speed);
}

} // namespace

// Velocity comes from angle and speed, over 32 direction images. Returns null when groundEnemies
// has no free slot.
CMover* SpawnMiddleTank01(double x, double y, double angle, double speed, MoverRoutine path) {
    CEnemy* t = AllocObject(gameWorld.groundEnemies, true);
    if (!t) return nullptr;
    t->Init(x, y, speed * Cos(angle), speed * Sin(angle), middleTank01_roll);
    t->angle = PI_F - angle; // the mirrored heading the direction images follow
    t->animFrames = 1;
    t->imageCount = 32;
    t->animPeriod = 1;
    t->SetLife(3000);
    t->scoreValue = 2600;
    t->itemDrops = 8;
    t->boxLeft = t->boxRight = t->boxTop = t->boxBottom = 24;
    t->layer = 3;
    t->onGround = 1;
    t->altitude = 0;
    t->speed = speed;
    t->update = UpdateMiddleTank01;
    t->draw = DrawObjectDamaged;
    t->onDestroyed = MiddleTank01Death;
    t->pathRoutine = path;
    t->shadowImages = middleTank01_shadow;
    AttachShadow(t, 1, t->layer);
    return t;
}

// Each step it faces the frame toward angle, moves, runs the path routine, then fires. Each
// IsActive check ends the step once the tank is out of play. It fires on ages that are multiples
// of 75, and not while CheckNearOrOutside returns true.
void UpdateMiddleTank01(CMover* t) {
    TurnFrameTowardAngle(t);
    t->Move(512, 2000, 512, true, true);
    if (!t->IsActive()) return;
    t->pathRoutine(t);
    if (!t->IsActive() || CheckNearOrOutside(t, false, true, true, HIT_NONE)) return;
    if (t->age % TANK_FIRE_PERIOD == 0) TankFire(t);
}

void MiddleTank01Death(CMover* t) {
    t->Kill();
    PlaySe(blastSounds[BOM33]);
    PlaySe(blastSounds[BOM19_A]);
    PlaySe(blastSounds[BOM20_C]);
    SpawnExplosionBurst(t->x, t->y, t->vx, t->vy, 17);
    SpawnExplosion(t->x, t->y, t->vx, t->vy, 1.2, 2, 17, blast01);
    SpawnExplosion(t->x, t->y, 1.5 * t->vx, 1.5 * t->vy, 1, 2, 17, blast01);
    SpawnEffect(t->x, t->y, redRing, 3, 18, 1.2, EffectGrowFade);
    SpawnEffectBright(t->x, t->y, redRing, 4, 18, 0.15, EffectBurst);
    SpawnEffectBright(t->x, t->y, redRing, 4, 18, 0.25, EffectBurst);
    SpawnBreakMark(t->x, t->y, breakMark256, 0, 1, 1, t->layer);
    ScatterParticles(t->x, t->y, 6, 1, 1, 1, hahen_green, 0, 6);
}

// Starts in largeEnemies with the roll images and MiddleEnemy10Approach as update. timer must
// start at 0, because Approach starts opening when it counts up to REOPEN.
CMover* SpawnMiddleEnemy10(double x, double y, double vx, double vy, int32_t firstImage) {
    CEnemy* e = AllocObject(gameWorld.largeEnemies);
    if (!e) return nullptr;
    e->Init(x, y, vx, vy, middleEnemy10_roll);
    e->SetLife(4000);
    e->scoreValue = 24900;
    e->itemDrops = 50;
    e->boxLeft = e->boxRight = 116;
    e->boxTop = e->boxBottom = 24;
    e->layer = 18;
    e->timer = 0;
    SetAnimation(e, 32, vx < 0 ? 1 : -1); // it rolls the way it travels
    e->imageIndex = firstImage;
    e->update = MiddleEnemy10Approach;
    e->draw = DrawObjectDamaged;
    e->onDestroyed = MiddleEnemy10Death;
    e->shadowImages = shadow_roll;
    e->altitude = 50;
    AttachShadow(e, 0.4, 17);
    PlaySe(directSounds[MY_DIRECT01]);
    PlaySe(directSounds[MY_DIRECT01]);
    return e;
}

void MiddleEnemy10Approach(CMover* e) {
    // Damage taken while it rolls in counts a tenth.
    if (e->age == 0) e->SetLife(ENTRY_LIFE_FACTOR * e->maxLife);
    // At step 60 both life values are divided back. With SetLife(4000) it enters with 40000; if
    // 5000 damage left 35000, it goes on with 3500 of 4000.
    if (e->age == ENTRY_STEPS) {
        e->maxLife /= ENTRY_LIFE_FACTOR;
        e->life /= ENTRY_LIFE_FACTOR;
    }
    KeepAFifthOfTheScroll(e);
    // While the roll images are shown it is still entering. Once they are swapped for the open
    // images, the second half below runs every step.
    if (e->images == middleEnemy10_roll) {
        e->Move(512, 256, 256, false, true);
        if (!e->IsActive()) return;
        // At step 32 the roll slows to half speed. After that, the first time the frame comes
        // round to 0 it shows one open frame and gains two hit parts, 50 pixels either side.
        if (e->age == 32) e->animPeriod *= 2;
        if (e->age > 32 && e->imageIndex == 0) {
            e->images = middleEnemy10_open;
            SetAnimation(e, 1, 1);
            e->directionIndex = 0;
            AttachHitPart(e, -50, 10, 2, 0, 0);
            AttachHitPart(e, 50, 10, 2, 0, 0);
        }
        return;
    }
    // After the roll, timer counts from 0 and reaches REOPEN ten steps later to start opening.
    // After a closing, it counts on from CLOSE_AT until the reversed animation wraps.
    e->Move(256, 256, 256, false, false);
    if (!e->IsActive()) return;
    e->vy += static_cast<double>(0.005f); // it sinks slowly
    e->timer += 1;
    SteerToCentre(e);
    // When the closing animation wraps, timer jumps to REOPEN so the check just below starts
    // opening again in the same step.
    if (e->animPeriod == -OPEN_PERIOD && e->AnimationWrapped()) e->timer = REOPEN;
    if (e->timer == REOPEN) {
        SetAnimation(e, OPEN_FRAMES, OPEN_PERIOD);
        PlaySe(enemySounds[MECHA33]);
        PlaySe(enemySounds[MECHA33]);
    }
    // Once the opening animation wraps it holds one frame and hands over to MiddleEnemy10Fire with
    // timer back at 0.
    if (e->animPeriod == OPEN_PERIOD && e->AnimationWrapped()) {
        e->animFrames = 1;
        e->imageCount = 1;
        e->timer = 0;
        e->update = MiddleEnemy10Fire;
    }
}

void MiddleEnemy10Fire(CMover* e) {
    KeepAFifthOfTheScroll(e);
    e->Move(256, 256, 256, false, false);
    if (!e->IsActive()) return;
    e->timer += 1;
    SteerToCentre(e);
    // Fires a volley on every fourth age while timer is under 60 (30 in simple mode), about 15
    // volleys or 7 to 8. A quiet gap follows until timer reaches CLOSE_AT.
    const int32_t last = gameMode == MODE_SIMPLE ? 30 : 60;
    if (e->age % 4 == 0 && e->timer < last) GunVolley(e);
    if (e->timer == CLOSE_AT) {
        SetAnimation(e, OPEN_FRAMES, -OPEN_PERIOD);
        e->update = MiddleEnemy10Approach; // re-opens once the closing is done
    }
}

void MiddleEnemy10Death(CMover* e) {
    e->Kill();
    PlayBlasts({BOM19_A, BOM17_A, DON03, BOM20_C, DON10_B, BOM33});
    SpawnEffectBright(e->x, e->y, redRing, 4, 19, 0.3, EffectBurst);
    SpawnEffectBright(e->x, e->y, redRing, 4, 19, 0.3, EffectBurst);
    SpawnExplosion(e->x + 80, e->y, e->vx, e->vy, 1, 2, 19, blast01);
    SpawnExplosion(e->x - 80, e->y, e->vx, e->vy, 1, 2, 19, blast01);
    SpawnExplosion(e->x + 50, e->y, e->vx, e->vy, 1.5, 2, 19, blast01);
    SpawnExplosion(e->x - 50, e->y, e->vx, e->vy, 1.5, 2, 19, blast01);
    SpawnExplosionBurst(e->x, e->y, e->vx, e->vy, 19);
    SpawnEffect(e->x, e->y, redRing, 3, 19, 0.6, EffectGrowFade);
    ScatterParticlesXY(e->x, e->y, 8, 8, 1, 1, 1.5, hahen_silver, 0, 10);
    ScatterCornerDebris(e->x, e->y, hahen_silver);
}

/*
 * Spawns and runs the small wave flyers, a high-life map tank and an invisible ground runner that
 * only follows a path. Spawners share SpawnIn (allocate and Init), SetKind (life, score, drops,
 * layer) and FlyerShadow (altitude and shadow). Behaviour changes by replacing the update pointer,
 * as in Approach to Leave or Home to Cruise. Firing depends on gameMode, and for zakoFly01 also on
 * the ship's shot level and the stage. DrawFlyer places three additive thruster flames from a
 * per-direction table, drawing them before or after the body depending on where it faces.
 */
#include "enemies/small_enemies.h"

#include <algorithm>
#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/enemy_bullets.h"
#include "enemies/muzzle_flashes.h"
#include "enemies/scenery.h"
#include "enemies/turrets.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "core/stage_assets.h"
#include "platform/trig.h"

namespace {

constexpr int32_t DIRECTIONS = 32;
// Index 16 of the 32 direction images; the muzzle tables put it 34 pixels below the centre.
constexpr int32_t FACING_DOWN = 16;
constexpr int32_t FLYER_LAYER = 18;
constexpr int32_t FLYER_MARGIN = 128;
// Every flyer gets this altitude and a shadow at 0.4 scale on SHADOW_LAYER.
constexpr double FLYER_ALTITUDE = 50;
constexpr double FLYER_SHADOW_SCALE = 0.4;
constexpr int32_t SHADOW_LAYER = 17;

// zakoFly01's muzzle by direction image.
constexpr int8_t zakoFly01MuzzleX[32] = {
    0, -6, -11, -18, -22, -28, -32, -33, -34, -33, -31, -27, -23, -18, -13, -7,
    0, 6,  11,  18,  22,  28,  32,  33,  34,  33,  31,  27,  23,  18,  13,  7,
};
constexpr int8_t zakoFly01MuzzleY[32] = {
    -27, -26, -24, -22, -19, -14, -9, -4, 3,  9,  15,  20,  26,  29,  31,  32,
    34,  32,  31,  29,  26,  20,  15, 9,  3,  -4, -9,  -14, -19, -22, -24, -26,
};

// Three thruster flames per direction image, behind the engines. Rows 0
// and 16 are measured on the sprite; the others are those two turned.
struct FlameOffset {
    // Pixel offsets from the flyer's centre, multiplied by DrawFlyer's offsetScale.
    int8_t x, y;
};
// Indexed by direction image, then by flame; the middle flame is drawn on the body's axis and the
// outer two are turned 3 degrees each way.
constexpr FlameOffset flyerFlameOffsets[32][3] = {
    {{-9, 28}, {-1, 22}, {8, 28}},       {{-3, 29}, {3, 22}, {13, 26}},
    {{2, 29}, {7, 21}, {18, 23}},        {{8, 28}, {11, 19}, {22, 19}},
    {{13, 26}, {15, 16}, {25, 14}},      {{18, 23}, {18, 13}, {28, 9}},
    {{22, 19}, {20, 9}, {29, 3}},        {{26, 14}, {21, 5}, {29, -2}},
    {{28, 9}, {22, 1}, {28, -8}},        {{21, 5}, {25, -5}, {17, -13}},
    {{22, 1}, {23, -10}, {14, -16}},     {{22, -4}, {21, -14}, {11, -18}},
    {{21, -8}, {18, -18}, {7, -20}},     {{19, -12}, {14, -21}, {3, -21}},
    {{16, -15}, {10, -23}, {-1, -21}},   {{13, -18}, {5, -25}, {-5, -20}},
    {{9, -20}, {0, -25}, {-9, -19}},     {{5, -21}, {-5, -25}, {-13, -17}},
    {{1, -22}, {-10, -23}, {-16, -14}},  {{-4, -22}, {-14, -21}, {-18, -11}},
    {{-8, -21}, {-18, -18}, {-20, -7}},  {{-12, -19}, {-21, -14}, {-21, -3}},
    {{-15, -16}, {-23, -10}, {-21, 1}},  {{-18, -13}, {-25, -5}, {-20, 5}},
    {{-28, -9}, {-22, -1}, {-28, 8}},    {{-29, -3}, {-22, 3}, {-26, 13}},
    {{-29, 2}, {-21, 7}, {-23, 18}},     {{-28, 8}, {-19, 11}, {-19, 22}},
    {{-26, 13}, {-16, 15}, {-14, 25}},   {{-23, 18}, {-13, 18}, {-9, 28}},
    {{-19, 22}, {-9, 20}, {-3, 29}},     {{-14, 26}, {-5, 21}, {2, 29}},
};

// Init runs only when a slot is found; atFront is passed straight to AllocObject.
template <size_t N>
CEnemy* SpawnIn(CEnemy (&pool)[N], double x, double y, double vx, double vy, ImageHandle* images,
                bool atFront = false) {
    CEnemy* e = AllocObject(pool, atFront);
    if (e) e->Init(x, y, vx, vy, images);
    return e;
}

void SetKind(CMover* e, int32_t life, int32_t score, int32_t stars, int32_t layer) {
    e->SetLife(life);
    e->scoreValue = score;
    e->itemDrops = stars;
    e->layer = layer;
}

void FlyerShadow(CMover* e, ImageHandle* shadow) {
    e->shadowImages = shadow;
    e->altitude = FLYER_ALTITUDE;
    AttachShadow(e, FLYER_SHADOW_SCALE, SHADOW_LAYER);
}

// The same 128 margin is passed for all three Move margins.
void FlyerMove(CMover* e) { e->Move(FLYER_MARGIN, FLYER_MARGIN, FLYER_MARGIN, false, true); }

// The flyers' debris: speed, friction 1 on both axes.
void Debris(const CMover* e, double speed, double scale, ImageHandle* images, int32_t count) {
    ScatterParticles(e->x, e->y, speed, 1, 1, scale, images, 0, count);
}

// dx shifts the blast sideways; Zako05Death uses +10 and -10 to make a pair.
void Explode(const CMover* e, double dx, int32_t layer) {
    SpawnExplosion(e->x + dx, e->y, e->vx, e->vy, 1, 2, layer, blast01);
}

// The death fans in unlimited mode fire only when this returns false.
bool NearAsideLowOrShut(const CMover* e) {
    return CheckNearOrOutside(e, true, true, true, HIT_NONE);
}

// Turns the heading toward target by at most the turn rate, the shorter
// way, stopping on it.
void TurnHeadingToward(CMover* e, double target) {
    // std::remainder wraps the difference into [-pi, pi], so the turn goes the shorter way. For
    // example, a heading of 0.1 and a target of 6.2 give d ≈ -0.18, and at a 5 degree rate
    // (≈0.087) the turn is -0.087.
    double d = std::remainder(target - e->angle, TWO_PI_F);
    if (std::fabs(d) <= e->angularSpeed) e->Turn(d);
    else e->Turn(d > 0 ? e->angularSpeed : -e->angularSpeed);
}

void ZakoFly01Attack(CMover* f) {
    // No shot at all while this check is true.
    if (CheckNearOrOutside(f, false, true, true, 0)) return;
    const int32_t i = f->imageIndex % DIRECTIONS;
    const double mx = f->x + zakoFly01MuzzleX[i];
    const double my = f->y + zakoFly01MuzzleY[i];
    const int32_t shotLevel = gameWorld.playerShip.shotLevel;
    switch (gameMode) {
    case MODE_SIMPLE:
        // Simple mode fires one aimed bullet, only on step 20, and only from shot level 2 up.
        if (f->age == 20 && shotLevel >= 2)
            FireAimedBullet(mx, my, 4, bullet09_R, 6, 1, 1.5, 0, f, 1);
        break;
    case MODE_ORIGINAL:
        // The period shortens by 3 steps per stage, with a floor of 1. Stage 5 fires every 33
        // steps, and stage 16 or later fires every step, while the flyer is in the upper half (y ≤
        // 240).
        if (shotLevel >= 1 && f->y <= 240 && f->age % std::max(1, 48 - 3 * currentStage) == 0)
            FireAimedBullet(mx, my, 3.2 + RandomUpTo(5) / 10.0, bullet09_R, 6, 1, 1.5, 0, f, 0.8);
        break;
    case MODE_UNLIMITED:
        // Every 8 steps: one bullet at speed 5 straight at the ship, plus two at 4.8 spaced 20
        // degrees apart around that line.
        if (f->age % 8 == 0) {
            const double toShip = AngleToShip(mx, my);
            FireBulletFan(mx, my, toShip, 5, 1, 0, bullet09_R, 6, 1, 1.0, 0, f, 0.8, false);
            FireBulletFan(mx, my, toShip, 4.8, 2, DegToRad(20), bullet09_R, 6, 1, 1.0, 0, f, 0.6,
                          false);
        }
        break;
    }
}

// Flames behind the engines, then the body, or the body first when it
// faces up the screen.
void DrawFlyer(CMover* f, double offsetScale, ImageHandle* flame) {
    const int32_t i = f->imageIndex % DIRECTIONS;
    // Flame size grows with speed (vx counted at half weight) and flickers over 3 steps, capped at
    // 1.5. For example, vy 3 and vx 0 give 0.33, 0.67 and 1.0.
    const double g = std::min(1.5, (std::fabs(f->vy) + std::fabs(f->vx) / 2) / 3 *
                                       ((f->age % 3) + 1) / 3);
    const double a = Dir32ToRad(i) + 1.5 * PI_F;
    // Images 9 to 24 are centred on FACING_DOWN (16).
    const bool facingDown = i >= 9 && i <= 24;
    if (!facingDown) DrawObjectDamaged(f);
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    for (int32_t k = 0; k < 3; k++) {
        const FlameOffset& o = flyerFlameOffsets[i][k];
        DrawImageRotated(static_cast<int32_t>(f->x + o.x * offsetScale),
                         static_cast<int32_t>(f->y + o.y * offsetScale), g,
                         a + DegToRad(3 * (k - 1)), flame[0], 1, 0);
    }
    SetBlendMode(BLEND_OPAQUE, 0);
    if (facingDown) DrawObjectDamaged(f);
}

} // namespace

// Starts facing down with a 2 degree turn rate; Approach raises it to 5 degrees on the switch to
// Leave.
CMover* SpawnZakoFly01(double x, double y, double vx, double vy) {
    CEnemy* f = SpawnIn(gameWorld.airEnemies, x, y, vx, vy, zakoFly01);
    if (!f) return nullptr;
    SetKind(f, 25, 340, 1, FLYER_LAYER);
    SetBox(f, 30, 30, 30, 20);
    f->imageIndex = FACING_DOWN;
    f->imageCount = DIRECTIONS;
    f->angularSpeed = DegToRad(2);
    f->update = ZakoFly01Approach;
    f->draw = DrawZakoFly01;
    f->onDestroyed = ZakoFly01Death;
    FlyerShadow(f, zakoFly01_shadow);
    return f;
}

// Brakes vy by 1% per step for the first 40 steps, then by 3%. If nothing else changes vy, a start
// at 3 is about 2.0 at step 40 and drops below 0.9 about 27 steps later. vy is then negated to
// send the flyer back up. A spawn with vy already below 0.9 switches on its first step.
void ZakoFly01Approach(CMover* f) {
    FlyerMove(f);
    TurnTowardShip(f);
    TurnFrameTowardAngle(f);
    if (f->vy < 0.9) {
        f->vy = -f->vy;
        f->angularSpeed = DegToRad(5);
        f->update = ZakoFly01Leave;
    } else {
        f->vy *= f->age < 40 ? 0.99 : 0.97;
        f->vx *= 0.98;
    }
    ZakoFly01Attack(f);
}

// vy grows 4% per step in magnitude, and Leave no longer fires.
void ZakoFly01Leave(CMover* f) {
    FlyerMove(f);
    TurnFrameTowardAngle(f);
    f->vy *= 1.04;
    TurnHeadingToward(f, 1.5 * PI_F); // straight up
}

void DrawZakoFly01(CMover* f) { DrawFlyer(f, 1, flush_R); }

void ZakoFly01Death(CMover* f) {
    f->Kill();
    Explode(f, 0, FLYER_LAYER);
    PlaySe(blastSounds[0]); // zakoFly01/bom25
    Debris(f, 5, 0.75, hahen_blue, 6);
}

// Starts moving down at speed 2; homingSpeed is kept in speed for Home.
CMover* SpawnZakoFly02(double x, double y, double homingSpeed) {
    CEnemy* f = SpawnIn(gameWorld.airEnemies, x, y, 0, 2, zakoFly02_roll);
    if (!f) return nullptr;
    SetKind(f, 50, 180, 1, FLYER_LAYER);
    SetBox(f, 30, 30, 30, 30);
    f->speed = homingSpeed;
    f->animFrames = f->imageCount = 6;
    f->animPeriod = RandomRange(2, 1);
    f->update = ZakoFly02Home;
    f->draw = DrawObjectDamaged;
    f->onDestroyed = ZakoFly02Death;
    FlyerShadow(f, zakoFly02_shadow);
    return f;
}

// AimAtShip receives speed truncated to an int, so 2.7 aims at 2. It runs through step 50. Cruise
// only moves, so the last aimed velocity is kept from then on.
void ZakoFly02Home(CMover* f) {
    FlyerMove(f);
    AimAtShip(f, static_cast<int32_t>(f->speed));
    if (gameMode == MODE_UNLIMITED && f->age % 4 == 0)
        FireBulletFan(f->x, f->y, AngleToShip(f->x, f->y), 3, 1, 0, bullet10_B, 4, 1, 1.0, 0, f,
                      0.6, false);
    if (f->age > 50) f->update = ZakoFly02Cruise;
}

void ZakoFly02Cruise(CMover* f) { FlyerMove(f); }

void ZakoFly02Death(CMover* f) {
    f->Kill();
    Explode(f, 0, 17);
    PlaySe(blastSounds[0]); // zakoFly01/bom25
    Debris(f, 6, 0.75, hahen_blue, 6);
    // Four bullets 90 degrees apart, starting straight down, form a cross.
    if (gameMode == MODE_UNLIMITED && !NearAsideLowOrShut(f))
        FireBulletFan(f->x, f->y, DegToRad(90), 3, 4, DegToRad(90), bullet09_R, 6, 1, 1.0, 0, f,
                      0.8, false);
}

// Scale 0.8 also shrinks the flame offsets in DrawZakoFly03. The cannon attached here is read back
// from children[0] when drawing.
CMover* SpawnZakoFly03(double x, double y, double vx, double vy) {
    CEnemy* f = SpawnIn(gameWorld.airEnemies, x, y, vx, vy, zakoFly03_base);
    if (!f) return nullptr;
    SetKind(f, 30, 410, 1, FLYER_LAYER);
    SetBox(f, 20, 20, 20, 20);
    f->scale = 0.8;
    f->imageIndex = FACING_DOWN;
    f->imageCount = DIRECTIONS;
    f->speed = 0;
    f->animPeriod = RandomRange(2, 1);
    AttachFlyerCannon(f);
    f->update = ZakoFly03Update;
    f->draw = DrawZakoFly03;
    f->onDestroyed = ZakoFly03Death;
    FlyerShadow(f, zakoFly03_shadow);
    return f;
}

// Drops in, brakes to a stop and climbs away to the upper right (exit 1,
// kept in timer) or the upper left. Its images turn the opposite way to its
// headings.
void ZakoFly03Update(CMover* f) {
    f->angle = PI_F - Atan2(f->vy, f->vx);
    TurnFrameTowardAngle(f);
    FlyerMove(f);
    // Braking starts once y passes -60 and removes 4% of vy per step. For example, vy 2 falls into
    // (0, 0.1) after about 74 steps. vy is then negated and an exit of 1 or 2 is picked.
    if (f->y > -60) {
        f->vy *= 0.96;
        if (f->vy > 0 && f->vy < 0.1) {
            f->vy = -f->vy;
            f->timer = 1 + RandomUpTo(1);
        }
    }
    if (f->vy < 0) {
        const double tx = f->timer == 1 ? 700 : 20;
        // While climbing, the images are aimed at the exit point (700, 0) or (20, 0) rather than
        // along the velocity, overriding the turn made at the top of the step.
        AccelerateToward(f, tx, 0, 6, 0.04);
        f->angle = PI_F - Atan2(0 - f->y, tx - f->x);
        TurnFrameTowardAngle(f);
    }
}

void DrawZakoFly03(CMover* f) {
    CMover* cannon = f->children[0];
    // The cannon is drawn under the body, and only while its slot is active.
    if (cannon && cannon->IsActive()) DrawObjectDamaged(cannon);
    DrawFlyer(f, f->scale, &flush_R[FLASH_BLUE]);
}

void ZakoFly03Death(CMover* f) {
    f->Kill();
    Explode(f, 0, 17);
    PlaySe(blastSounds[5]); // zakoTank02/bom19_a
    Debris(f, 6, 0.75, hahen_silver, 3);
    Debris(f, 6, 0.75, hahen_parts01, 3);
}

// Life is 80 in simple mode and 120 otherwise; it gives 5760 points and 10 drops.
CMover* SpawnZako05(double x, double y, double homingSpeed) {
    CEnemy* f = SpawnIn(gameWorld.airEnemies, x, y, 0, 0, zako05_main);
    if (!f) return nullptr;
    SetKind(f, gameMode == MODE_SIMPLE ? 80 : 120, 5760, 10, FLYER_LAYER);
    SetBox(f, 24, 24, 24, 24);
    f->speed = homingSpeed;
    f->animFrames = f->imageCount = 8;
    f->update = Zako05Home;
    f->draw = DrawObjectDamaged;
    f->onDestroyed = Zako05Death;
    FlyerShadow(f, zako05_shadow);
    return f;
}

void Zako05Home(CMover* f) {
    // Uses a 256 margin on all sides instead of FLYER_MARGIN.
    f->Move(256, 256, 256, false, true);
    AimAtShip(f, static_cast<int32_t>(f->speed));
    // Speed grows 2.5% per step through step 20, so 4 becomes about 6.55. The aim uses the
    // truncated value, which rises from 4 to 6.
    f->speed *= 1.025;
    if (f->age > 20) f->update = Zako05Cruise;
}

void Zako05Cruise(CMover* f) {
    f->Move(256, 256, 256, false, true);
    // Only an exactly zero velocity sets this leftward drift.
    if (f->vx == 0 && f->vy == 0) f->vx = -4; // it never found the ship
}

void Zako05Death(CMover* f) {
    f->Kill();
    SpawnExplosionBurst(f->x, f->y, f->vx, f->vy, 17);
    Explode(f, 10, 17);
    Explode(f, -10, 17);
    SpawnEffect(f->x, f->y, redRing, 5, 17, 0.5, EffectGrowFade);
    PlaySe(blastSounds[5]); // zakoTank02/bom19_a
    PlaySe(blastSounds[6]); // zakoTank01/bom17_a
    Debris(f, 6, 1, hahen_red, 6);
    // A full ring that leaves the line to the ship free.
    if (gameMode == MODE_UNLIMITED && !NearAsideLowOrShut(f))
        FireBulletFan(f->x, f->y, AngleToShip(f->x, f->y), 1.5, 36, DegToRad(10), bullet41, 6, 2,
                      1.0, 0, f, 0.8, false);
}

// 20000 life, 20000 points and 20 drops, with the body and its shadow both on layer 3.
CMover* SpawnMapObjectTank(double x, double y) {
    CEnemy* t = SpawnIn(gameWorld.groundEnemies, x, y, 0, 0, mapObject01_tank);
    if (!t) return nullptr;
    SetKind(t, 20000, 20000, 20, 3);
    SetBox(t, 24, 24, 24, 24);
    t->onGround = 1;
    t->update = MapObjectTankUpdate;
    t->draw = DrawObjectDamaged;
    t->onDestroyed = MapObjectTankDeath;
    t->shadowImages = mapObject01_shadow;
    AttachShadow(t, 1, 3);
    return t;
}

// Same margins as SailHull, but with the last flag false.
void MapObjectTankUpdate(CMover* t) { t->Move(200, 2000, 50, true, false); }

void MapObjectTankDeath(CMover* t) {
    t->Kill();
    SpawnExplosionBurst(t->x, t->y, t->vx, t->vy, 17);
    SpawnExplosionBurst(t->x, t->y, t->vx, t->vy, 17);
    Explode(t, 50, 17);
    Explode(t, -50, 17);
    SpawnEffect(t->x, t->y, redRing, 3, 17, 0.5, EffectGrowFade);
    SpawnEffectBright(t->x, t->y, redRing, 4, 17, 0.15, EffectBurst);
    SpawnEffectBright(t->x, t->y, redRing, 4, 17, 0.15, EffectBurst);
    PlaySe(blastSounds[3]); // zakoTank01/bom23
    PlaySe(blastSounds[6]); // zakoTank01/bom17_a
    // Break mark 20 pixels below the centre, with a random image index from RandomUpTo(3).
    SpawnBreakMark(t->x, t->y + 20, breakMark64, RandomUpTo(3), 1, 1, t->layer);
    Debris(t, 5, 1, hahen_blue, 6);
    Debris(t, 5, 0.75, hahen_blue, 6);
}

// Takes a front slot with life 0 and HIT_NONE, and sets no draw. path must be non-null, because
// Tank02BaseUpdate calls it on every step with no DoNothing fallback.
CMover* SpawnTank02Base(double x, double y, MoverRoutine path) {
    CEnemy* r = SpawnIn(gameWorld.groundEnemies, x, y, 0, 0, tank02_base, true);
    if (!r) return nullptr;
    r->SetLife(0);
    r->onGround = 1;
    r->hitMode = HIT_NONE;
    r->pathRoutine = path;
    r->update = Tank02BaseUpdate;
    return r;
}

void Tank02BaseUpdate(CMover* r) {
    r->Move(200, 2000, 128, true, true);
    r->pathRoutine(r);
}

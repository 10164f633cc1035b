// The stage 3 mid-boss's two weapons. The cannon base on its back stays
// shut until the body has recovered from its phase change, then fires rings
// from fourteen ports. The main cannon mirrors the body's damage on its own
// 175000 life, so it breaks exactly at the phase change: until then it
// charges, sweeps two rotating lasers and then aims a 300-step cycle of
// charge, lasers and (but in SIMPLE) an accelerating spray.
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
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/muzzle_flashes.h"
#include "platform/random.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "stages/stage3_objects.h"

namespace {

// Kept as two parallel tables, kBasePortX and kBasePortY, so entry i of each is port i's offset
// from the base's position, and BaseRing walks both with one index.
constexpr int32_t BASE_PORTS = 14;
constexpr int8_t kBasePortX[BASE_PORTS] = {-9, -30, -50, -60, -54, -36, -14,
                                           7,  27,  47,  58,  52,  33,  11};
constexpr int8_t kBasePortY[BASE_PORTS] = {41, 34, 24, 4, -7, -14, -8, -2, 4, 12, 26, 44, 49, 47};
// This is the last image of the 9-frame opening animation (images 0 to 8). Once the base reaches
// it, the animation is frozen and firing may start.
constexpr int32_t BASE_OPEN_FRAME = 8;
// This is counted on the base's age, which is reset to 0 when the opening starts. The first ring
// therefore comes 50 steps after opening begins, not 50 steps after spawning.
constexpr int32_t BASE_FIRE_FROM = 50;

// The main cannon's two muzzles by direction image.
struct MuzzlePair {
    int16_t ax, ay, bx, by;
};
// Each of the 32 direction images has an entry giving the offsets of muzzle a and muzzle b.
// MuzzlesOf picks the entry by imageIndex % 32, so the muzzles follow the drawn image, not the
// angle.
constexpr MuzzlePair kMainCannonMuzzles[32] = {
    {26, -52, -28, -52},  {7, -55, -46, -46},    {-12, -55, -63, -36},  {-31, -50, -77, -25},
    {-49, -44, -88, -10}, {-70, -31, -99, 12},   {-83, -18, -103, 28},  {-93, -3, -103, 46},
    {-99, 14, -100, 63},  {-103, 31, -91, 79},   {-102, 48, -82, 94},   {-97, 72, -66, 111},
    {-89, 88, -49, 121},  {-77, 102, -31, 128},  {-63, 114, -13, 131},  {-47, 123, 7, 133},
    {-28, 129, 26, 129},  {-7, 133, 47, 123},    {13, 131, 63, 114},    {31, 128, 77, 102},
    {49, 121, 89, 88},    {66, 111, 97, 72},     {82, 94, 102, 48},     {91, 79, 103, 31},
    {100, 63, 99, 14},    {103, 46, 93, -3},     {103, 28, 83, -18},    {99, 12, 70, -31},
    {88, -10, 49, -44},   {77, -25, 31, -50},    {63, -36, 12, -55},    {46, -46, -7, -55},
};
constexpr double CANNON_REST_ANGLE = 0.785398163; // 45 degrees
constexpr int32_t CANNON_LIFE = STAGE3_MIDBOSS_NOTCH;
// At age 600 the script sets age to 899 and returns early that same step. The next step is 900,
// and 901 is the first aimed step, at t = 901 % 300 = 1, so ages 601 to 898 never run.
constexpr int32_t SWEEP_END = 600;        // the cannon then skips ahead to
constexpr int32_t AIM_CYCLE_RESTART = 899; // this age
constexpr int32_t AIM_CYCLE_FROM = 901;
constexpr int32_t AIM_CYCLE = 300;

struct Point2 {
    double x, y;
};

// --- Cannon base.

struct BaseVolley {
    int32_t period, turn; // degrees per age added to the ring
    ImageHandle* images;
    double size;
};

// The table is indexed directly by gameMode, so gameMode must be 0, 1 or 2, in the order of the
// table's comments.
const BaseVolley& BaseVolleyOfMode() {
    static const BaseVolley kVolleys[3] = {{30, 1, bullet10_R, 1.0},  // SIMPLE
                                           {10, 1, bullet10_B, 0.65}, // ORIGINAL
                                           {5, 2, bullet09_G, 0.65}}; // UNLIMITED
    return kVolleys[gameMode];
}

// Fires only on ages divisible by the mode's period, one bullet from each port. Port i aims at i ×
// 360/14 + 90 + turn × age degrees, so the ports are about 25.7 degrees apart and the whole ring
// turns with age. Example: in ORIGINAL at age 60, port 0 aims at 150 degrees and port 1 at about
// 175.7.
void BaseRing(CMover* base) {
    const BaseVolley& v = BaseVolleyOfMode();
    if (base->age % v.period != 0) return;
    PlaySe(enemyFireSounds[2]); // bigTank01/gun18_c
    PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
    PlaySe(enemyFireSounds[4]);
    for (int32_t i = 0; i < BASE_PORTS; i++) {
        const double a = DegToRadF(i * 360 / 14.0 + 90 + v.turn * base->age);
        FireBulletFan(base->x + kBasePortX[i], base->y + kBasePortY[i], a, 2.2, 1, 0, v.images, 4,
                      1, 2.0, 1, base, v.size, false);
    }
}

// --- Main cannon.

struct Muzzles {
    Point2 a, b;
};

// In UNLIMITED the positions of the step are whole pixels.
Muzzles MuzzlesOf(const CMover* c) {
    const MuzzlePair& m = kMainCannonMuzzles[c->imageIndex % 32];
    Muzzles p{{c->x + m.ax, c->y + m.ay}, {c->x + m.bx, c->y + m.by}};
    if (gameMode == MODE_UNLIMITED) {
        for (Point2* q : {&p.a, &p.b}) {
            // Truncation rounds toward zero, so 12.7 becomes 12 and -3.4 becomes -3.
            q->x = std::trunc(q->x);
            q->y = std::trunc(q->y);
        }
    }
    return p;
}

void Charge(CMover* c, Point2 at) {
    SpawnChargeFlash(at.x, at.y, DegToRad(RandomUpTo(360)), 2.0, 0, c);
}

// Called on every step of a charge. Both muzzles get a flash on each step, but the sound plays
// only on ages divisible by 20.
void ChargePair(CMover* c, const Muzzles& m) {
    if (c->age % 20 == 0) PlaySe(extraSounds[2]); // cursor/power11
    Charge(c, m.a);
    Charge(c, m.b);
}

struct LaserPair {
    double speed;
    int32_t lifetime, colour;
    double scale;
};

// Fires two rotating lasers that differ only in their 16-degree offset to either side. The mode's
// LaserPair sets their speed, lifetime, colour and scale.
void FireLaserPair(CMover* c, const LaserPair& l) {
    for (const int32_t deg : {16, -16})
        SpawnRotatingEnemyLaser(c, 100, 40, DegToRad(deg), l.speed, l.lifetime, l.colour, l.scale,
                                0, 1.05);
}

// Fires two 24-bullet fans aimed at the ship from 16 pixels below the cannon. The second fan is
// turned by 7.5 degrees, half the 15-degree spacing, so its bullets fall between those of the
// first.
void UnlimitedRings(CMover* c) {
    const double aim = AngleToShip(c->x, c->y);
    FireBulletFan(c->x, c->y + 16, aim, 3.0, 24, DegToRad(15), bullet11_R, 4, 1, 1.0, 0, c, 0.8,
                  false);
    FireBulletFan(c->x, c->y + 16, aim + DegToRadF(7.5), 2.5, 24, DegToRad(15), bullet58, 4, 1,
                  1.0, 0, c, 0.5, false);
}

// One spray bullet; its draws are the size, the speed and the spread.
struct SprayShot {
    bool fromA;
    int32_t side; // +1 base + k, -1 base - k
    ImageHandle* images;
    int32_t sizeHi, sizeLo;
    double sizeUnit;
};

// Size is the shot's range times its unit: in ORIGINAL, 5 to 15 × 0.1 gives 0.5 to 1.5. Speed is 5
// to 30 × 0.1. The offset k of 50 to 195 degrees is added to or subtracted from the base direction
// by side.
void FireSprayShot(CMover* c, const Muzzles& m, double base, const SprayShot& s) {
    const double size = RandomRange(s.sizeHi, s.sizeLo) * s.sizeUnit;
    const double v = RandomRange(5, 30) * 0.1;
    const int32_t k = RandomRange(50, 195);
    const Point2 p = s.fromA ? m.a : m.b;
    FireBehaviourFan(p.x, p.y, base + s.side * DegToRad(k), v, 1, 0, s.images, 4, 1, 1.5, 0, c,
                     size, BulletMoveAccel, 0, 0.01, false);
}

// Everything here fires in one step: ORIGINAL fires 96 rounds of 2 shots (192 bullets), and
// UNLIMITED fires 128 rounds of 4 (512 bullets). The base direction comes from the current
// direction image.
void Spray(CMover* c, const Muzzles& m) {
    static const SprayShot kOriginal[] = {{true, 1, bullet36, 5, 15, 0.1},
                                          {false, -1, bullet36, 5, 15, 0.1}};
    static const SprayShot kUnlimited[] = {{true, 1, bullet33, 50, 90, 0.01},
                                           {true, -1, bullet59, 50, 90, 0.01},
                                           {false, -1, bullet33, 50, 120, 0.01},
                                           {false, 1, bullet59, 50, 120, 0.01}};
    const double base = Dir32ToRad(c->imageIndex);
    const bool unlimited = gameMode == MODE_UNLIMITED;
    const int32_t repeats = unlimited ? 128 : 96;
    for (int32_t r = 0; r < repeats; r++) {
        if (unlimited) {
            for (const SprayShot& s : kUnlimited) FireSprayShot(c, m, base, s);
        } else {
            for (const SprayShot& s : kOriginal) FireSprayShot(c, m, base, s);
        }
    }
}

// The turning of the laser sweep: a slowing turn, then from 401 an
// acceleration by mode, then from 471 a steady one back.
void SweepTurn(CMover* c) {
    // Indexed by gameMode. From age 401 the net change per step is 0.03, 0.01 or 0.008 degrees,
    // depending on mode, instead of -0.01. At age 470, and at ages below 211, the cannon neither
    // turns nor changes speed.
    static constexpr double kLateAccel[3] = {0.04, 0.02, 0.018};
    const int32_t a = c->age;
    if (211 <= a && a <= 469) {
        c->Turn(c->angularSpeed);
        c->angularSpeed += DegToRadF(-0.01);
        if (a >= 401) c->angularSpeed += DegToRadF(kLateAccel[gameMode]);
    } else if (471 <= a && a <= 599) {
        c->Turn(c->angularSpeed);
        c->angularSpeed += DegToRadF(0.01);
    }
}

// Runs on the age alone: a charge at ages 51 to 174, the sweep lasers at 200 with a starting turn
// of -0.1 degrees, the sweep turn through 599, the jump at 600, and then the aim cycle.
void MainCannonScript(CMover* c) {
    const Muzzles m = MuzzlesOf(c);
    const int32_t a = c->age;
    if (51 <= a && a <= 174) ChargePair(c, m);
    if (a == 200) {
        static constexpr LaserPair kSweep[3] = {
            {4.0, 280, 0, 1.2}, {4.0, 280, 2, 1.2}, {12.0, 280, 2, 1.2}};
        FireLaserPair(c, kSweep[gameMode]);
        c->angularSpeed = DegToRadF(-0.1);
    }
    SweepTurn(c);
    if (a == SWEEP_END) {
        c->angularSpeed = DegToRad(2);
        c->age = AIM_CYCLE_RESTART;
    }
    // Reads c->age after the jump, so on the step at age 600, now 899, no rings fire.
    if (gameMode == MODE_UNLIMITED && 211 <= c->age && c->age <= 599 && c->age % 20 == 0)
        UnlimitedRings(c);
    if (c->age < AIM_CYCLE_FROM) return;
    const int32_t t = c->age % AIM_CYCLE;
    if (t <= 60) {
        TurnTowardShip(c);
        ChargePair(c, m);
    } else if (t == 80) {
        static constexpr LaserPair kAimed[3] = {
            {2.0, 150, 0, 1.0}, {3.0, 150, 2, 1.2}, {5.0, 150, 2, 1.2}};
        FireLaserPair(c, kAimed[gameMode]);
        if (gameMode != MODE_SIMPLE) Spray(c, m);
    }
}

} // namespace

void AttachStage3CannonBase(CMover* body, double dx, double dy) {
    CEnemy* c = AllocObject(gameWorld.groundParts, false);
    if (!c) return;
    c->Init(body->x + dx, body->y + dy, 0, 0, cannonBase);
    c->imageCount = 1;
    c->animFrames = 1;
    c->animPeriod = 3;
    c->layer = 7;
    c->SetLife(body->life);
    c->scoreValue = 0;
    c->itemDrops = 0;
    c->hitMode = HIT_NONE;
    c->boxLeft = c->boxRight = c->boxTop = c->boxBottom = 20;
    c->parent = body;
    c->update = Stage3CannonBaseUpdate;
    c->draw = DrawObjectDamaged;
    c->onDestroyed = Stage3CannonBaseDestroyed;
}

void AttachStage3MainCannon(CMover* body, double dx, double dy) {
    CEnemy* c = AllocObject(gameWorld.airParts, false);
    if (!c) return;
    c->Init(body->x + dx, body->y + dy, 0, 0, stage03_middleBoss_mainCannon);
    c->imageCount = 32;
    c->imageIndex = 16;
    c->animFrames = 1;
    c->animPeriod = 1;
    c->layer = 17;
    c->SetLife(CANNON_LIFE);
    c->scoreValue = 0;
    c->factorX = dx;
    c->factorY = dy;
    c->angle = CANNON_REST_ANGLE;
    c->angularSpeed = DegToRad(1);
    c->parent = body;
    c->update = Stage3MainCannonUpdate;
    c->draw = DrawObjectDamaged;
    c->onDestroyed = Stage3MainCannonDestroyed;
}

// Move runs first and the position is then overwritten with the body's, so the base sits exactly
// on the body each step. Nothing opens or fires while y is negative.
void Stage3CannonBaseUpdate(CMover* base) {
    const CMover* body = base->parent;
    base->Move(300, 500, 500, true, false);
    base->x = body->x;
    base->y = body->y;
    base->hitFlash = body->hitFlash;
    if (body->life < 1 || !body->IsActive()) {
        base->Vanish();
        return;
    }
    if (base->y < 0) return;
    // The body's timer holds STAGE3_MIDBOSS_RECOVERED only once Stage3MidBossRecover has ended, so
    // the base stays shut through the first phase and the recovery. Resetting the age makes
    // BASE_FIRE_FROM count from the opening.
    if (base->imageIndex == 0 && body->timer == STAGE3_MIDBOSS_RECOVERED) {
        base->animFrames = 9;
        base->imageCount = 9;
        base->animPeriod = 4;
        for (int i = 0; i < 3; i++) PlaySe(enemySounds[1]); // mecha33
        base->age = 0;
    }
    if (base->imageIndex == BASE_OPEN_FRAME) {
        base->animFrames = 1;
        base->imageCount = 1;
        base->animPeriod = 1;
        if (base->age >= BASE_FIRE_FROM) BaseRing(base);
    }
}

void Stage3CannonBaseDestroyed(CMover* base) { base->Vanish(); }

// UpdateAttachedPart runs first and may end the part. The layer is forced back to 17 on each step.
void Stage3MainCannonUpdate(CMover* c) {
    UpdateAttachedPart(c);
    if (!c->IsActive()) return; // broken at the phase change, or gone with the body
    const CMover* body = c->parent;
    TurnFrameTowardAngle(c);
    c->layer = 17;
    c->hitFlash = body->hitFlash;
    if (c->y < 0) return;
    if (c->age < 200) c->angle = CANNON_REST_ANGLE;
    MainCannonScript(c);
}

// The blast takes the body's velocity, so it moves with the walker.
void Stage3MainCannonDestroyed(CMover* c) {
    c->Kill();
    const CMover* body = c->parent;
    SpawnExplosion(c->x, c->y, body->vx, body->vy, 1.0, 2, 17, blast01);
    ScatterParticles(c->x, c->y, 6, 1, 1, 1, hahen_red, 1, 10);
}

/*
 * Guns and side parts riding on the stage 1 boss body. Every part keeps the body in parent, reads
 * its timer as an attack code and its age as the pattern clock, and acts on whatever code the body
 * last wrote. The units digit picks lines, spread or spin and the tens digit the strength; 98
 * moves right and 99 idles. The cannons sit in groundParts and follow through UpdateAttachedPart.
 * The side parts sit in groundEnemies and copy the body's velocity, draw, brightness and hit mode;
 * they become wrecks that glow up and blow apart when destroyed or once the body is dying. Muzzle
 * points come from tables indexed by direction image.
 */
#include "stages/stage1_boss_guns.h"

#include <cmath>
#include <cstdlib>
#include <span>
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
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/stage1_objects.h"

namespace {

// The direction image the guns start on.
constexpr int32_t FACING_DOWN = 16;
// These must match the body's codes, since the guns only read them from its timer.
constexpr int32_t CODE_MOVE_RIGHT = 98;
constexpr int32_t CODE_IDLE = 99;
// The sub cannons and the left part hold fire until this own age (not in
// UNLIMITED for the sub cannons); the main cannon only aims before 400.
constexpr int32_t GUNS_AWAKE_AGE = 750;
constexpr int32_t MAIN_CANNON_AWAKE_AGE = 400;
// The body age at which the side parts get their target mark; the body itself becomes hittable at
// the same age.
constexpr int32_t BODY_HITTABLE_AGE = 400;

// Sub cannon muzzle offsets, one per direction image, indexed by imageIndex % 32.
constexpr int8_t SUB_X[32] = {0,  -5, -10, -16, -20, -24, -26, -28, -28, -28, -27,
                              -24, -20, -16, -12, -7, -1, 7, 12, 16, 20, 24,
                              27, 28, 28, 28, 26, 24, 20, 16, 10, 5};
constexpr int8_t SUB_Y[32] = {-40, -38, -37, -36, -33, -29, -25, -21, -17, -14, -8,
                              -5,  -1,  1,   3,   5,   5,   5,   3,   1,   -1,  -5,
                              -8,  -14, -17, -21, -25, -29, -33, -36, -37, -38};
// The sub cannon's muzzle lies this much below its table value.
constexpr int32_t SUB_MUZZLE_DROP = 12;

// The main cannon's three muzzles M1, M2, M3 by direction image.
constexpr int8_t MAIN_X[3][32] = {
    {12, 0, -11, -22, -31, -44, -51, -57, -59, -59, -59, -54, -49, -41, -32, -23,
     -12, 23, 32, 41, 49, 54, 59, 59, 59, 57, 51, 44, 31, 22, 11, 0},
    {0, -11, -21, -31, -40, -49, -55, -58, -59, -57, -55, -47, -39, -31, -21, -10,
     -1, 10, 21, 31, 39, 47, 55, 57, 59, 58, 55, 49, 40, 31, 21, 11},
    {-12, -23, -35, -41, -50, -56, -60, -61, -59, -55, -51, -40, -31, -22, -10, 1,
     12, -1, 10, 22, 31, 40, 51, 55, 59, 61, 60, 56, 50, 44, 35, 23},
};
// Indexed [muzzle][imageIndex % 32], paired with MAIN_X the same way.
constexpr int8_t MAIN_Y[3][32] = {
    {-110, -111, -110, -106, -103, -93, -86, -78, -69, -60, -50, -39, -31, -25, -19, -16,
     -13, -16, -19, -25, -31, -39, -50, -60, -69, -78, -86, -93, -103, -106, -110, -111},
    {-110, -108, -107, -102, -96, -88, -77, -67, -60, -51, -42, -32, -26, -21, -17, -15,
     -13, -15, -17, -21, -26, -32, -42, -51, -60, -67, -77, -88, -96, -102, -107, -108},
    {-109, -107, -98, -90, -82, -73, -63, -56, -48, -39, -33, -24, -19, -15, -13, -13,
     -13, -13, -13, -15, -19, -24, -33, -39, -48, -56, -63, -73, -82, -90, -98, -107},
};

// Units digit: 1 lines, 2 spread, 3 spin. Codes 98 and 99 give 8 and 9, which match no pattern.
// Code 22 is kind 2, strength 2.
int32_t Kind(int32_t code) { return code % 10; }
// 0, 1, 2 for the attack codes of phases 1, 2, 3.
int32_t Strength(int32_t code) { return code / 10; }

CMover* Body(const CMover* gun) { return gun->parent; }

// Null when groundParts is full. The offset is kept in factorX and factorY, the life is the body's
// at spawn time, and the draw routine starts as the body's.
CEnemy* NewGun(CMover* body, ImageHandle* images, double dx, double dy, MoverRoutine update,
               MoverRoutine death) {
    CEnemy* c = AllocObject(gameWorld.groundParts);
    if (!c) return nullptr;
    c->Init(body->x + dx, body->y + dy, 0, 0, images);
    c->imageCount = 32; // direction images
    c->imageIndex = FACING_DOWN;
    c->parent = body;
    c->factorX = dx;
    c->factorY = dy;
    c->SetLife(body->life);
    c->scoreValue = 0;
    c->onGround = body->onGround;
    c->layer = body->layer;
    c->draw = body->draw;
    c->update = update;
    c->onDestroyed = death;
    return c;
}

struct Muzzles {
    Point m[3];
    double facing;
};

// The three muzzle points and the facing for the current direction image.
Muzzles MainMuzzles(const CMover* c) {
    const int32_t f = c->imageIndex % 32;
    Muzzles out{};
    for (int32_t i = 0; i < 3; i++) out.m[i] = {c->x + MAIN_X[i][f], c->y + MAIN_Y[i][f]};
    out.facing = Dir32ToRad(f);
    return out;
}

// count bullets, 3 degrees apart, around facing.
void SubCannonFan(CMover* c, Point p, double facing, double speed, int32_t count, double size) {
    FireBulletFan(p.x, p.y, facing, speed, count, DegToRad(3), bullet10_B, 4, 1, 1.5, 0, c, size,
                  false);
}

// Code x1: three lines of bullets, the outer two swinging with the cycle.
void MainCannonLines(CMover* c, const Muzzles& mz, int32_t code, int32_t t, bool mirror) {
    // In each 80 steps, the first 40 fire and the last 40 only turn toward the ship.
    const int32_t swing = t % 80;
    if (swing >= 40) {
        TurnTowardShip(c);
        return;
    }
    // Code 1 outside UNLIMITED fires three parallel lines (w 0) at speed 4 every 6 steps. Code 11,
    // and code 1 in UNLIMITED, open to swing / 4 whole degrees (0 to 9); code 21 opens to swing /
    // 2 (0 to 19).
    double w = 0, speed = 4;
    int32_t period = 6;
    if (code == 11 || (code == 1 && gameMode == MODE_UNLIMITED)) {
        w = DegToRad(swing / 4);
        speed = 5;
        period = 5;
    } else if (code == 21) {
        w = DegToRad(swing / 2);
        speed = 6;
        period = 4;
    }
    // Past image 16, the swing opens the other way.
    if (mirror) w = -w;
    // The period runs on the cannon's own age, not on t.
    if (c->age % period != 0) return;
    PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
    const double angles[3] = {mz.facing + w, mz.facing, mz.facing - w};
    for (int32_t i = 0; i < 3; i++) {
        // UNLIMITED turns each line into a 3-bullet fan 25 degrees wide.
        if (gameMode == MODE_UNLIMITED)
            FireBulletFan(mz.m[i].x, mz.m[i].y, angles[i], speed, 3, DegToRad(25), bullet09_R, 6,
                          2, 2, 0, c, 1, false);
        else
            FireBulletWithFlash(mz.m[i].x, mz.m[i].y, angles[i], speed, bullet09_R, 6, 2, 2, 0, c, 1,
                                false);
    }
}

struct SpreadShape {
    // degrees sets the angle between neighbouring lines; t % 2000 divided by q gives the per-line
    // speed step s.
    int32_t degrees, q, outer; // outer: the highest multiple of w
    double size;
    int32_t simplePeriod, period; // before the k shortening of codes 12 and 22
};
// Indexed by Strength for codes 2, 12 and 22. outer values 2, 3 and 5 give 5, 7 and 11 bullets (2
// * outer + 1), which MAX_SPREAD holds.
constexpr SpreadShape SPREAD_SHAPES[3] = {
    {30, 800, 2, 1.25, 50, 20}, {25, 700, 3, 1.25, 50, 20}, {18, 600, 5, 1.3, 50, 16}};

constexpr int32_t MAX_SPREAD = 11;

struct SpreadBullet {
    int32_t muzzle, m; // m: the multiple of w (0 for M2)
    double angle, speed;
};

// Code x2: a spread aimed at the ship, faster toward its edges and
// quickening through the cycle.
void MainCannonSpread(CMover* c, const Muzzles& mz, int32_t code, int32_t t, bool mirror) {
    TurnTowardShip(c);
    const SpreadShape& shape = SPREAD_SHAPES[Strength(code)];
    // Even steps aim from M2, odd steps from the cannon's centre.
    const double aim =
        t % 2 == 0 ? AngleToShip(mz.m[1].x, mz.m[1].y) : AngleToShip(c->x, c->y);
    // k = round(c / 200), where c is the cycle position. In the code x2 windows (from 760 or 820
    // to 1399) k climbs from 4 to 7, so code 22's period falls from 12 to 9. Code 2 keeps k at 0.
    const int32_t k = code == 2 ? 0 : RoundToInt((t % 2000) / 200.0);
    const int32_t period = (gameMode == MODE_SIMPLE ? shape.simplePeriod : shape.period) - k;
    if (t % period != 0) return;
    const double w = (mirror ? -1 : 1) * DegToRad(shape.degrees);
    // Example, code 12 at c 1050: s = 1.5, so M2 fires at 4.5 and the outermost bullet (m 3) at 4
    // * 1.5 + 3 = 9.
    const double s = static_cast<double>(t % 2000) / shape.q;
    // base is 2.4 only for code 2 in SIMPLE.
    const double base = gameMode == MODE_SIMPLE && code == 2 ? 2.4 : 3;
    // M1 from the outermost in, M2, then M3 from the innermost out.
    SpreadBullet list[MAX_SPREAD];
    int32_t n = 0;
    for (int32_t m = shape.outer; m >= 1; m--) list[n++] = {0, m, aim + m * w, (m + 1) * s + base};
    list[n++] = {1, 0, aim, s + base};
    for (int32_t m = 1; m <= shape.outer; m++) list[n++] = {2, m, aim - m * w, (m + 1) * s + base};
    const std::span<const SpreadBullet> bullets(list, n);
    if (gameMode != MODE_UNLIMITED) {
        PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
        PlaySe(enemyFireSounds[4]);
        for (const SpreadBullet& b : bullets)
            FireBulletWithFlash(mz.m[b.muzzle].x, mz.m[b.muzzle].y, b.angle, b.speed, bullet10_R, 4,
                                1, 2, 0, c, shape.size, false);
        return;
    }
    // Three layers of hooked bullets, each bullet with an angle jitter of its own.
    PlaySe(enemyFireSounds[4]);
    // Each layer j repeats the spread. Each bullet gets a jitter of j * r / 10 degrees, with r
    // drawn in -30..30 per bullet. Speed drops by 0.5 * j (0.6 * j for M1's bullets from m 2 out),
    // and size is 1.5, 1.25 and 1.0.
    for (int32_t j = 0; j < 3; j++) {
        for (const SpreadBullet& b : bullets) {
            const int32_t r = RandomRange(30, -30);
            const double slowing = b.muzzle == 0 && b.m >= 2 ? 0.6 : 0.5;
            FireBehaviourFan(mz.m[b.muzzle].x, mz.m[b.muzzle].y, b.angle + j * DegToRadF(r / 10.0),
                             b.speed - slowing * j, 1, 0, bullet36, 4, 1, 1.5, 0, c,
                             1.5 - 0.25 * j, BulletMoveHooked, 0, 0, false);
        }
    }
}

// Code x3: the cannon spins, spraying rings of bullets.
void MainCannonSpin(CMover* c, const Muzzles& mz, int32_t code, int32_t t) {
    // Turns 5 degrees every step; fires every 3rd step, or every 6th in SIMPLE.
    c->Turn(DegToRad(5));
    if (t % (gameMode == MODE_SIMPLE ? 6 : 3) != 0) return;
    if (t % 2 == 0) PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
    // All three muzzles share one angle, PI_F minus the cannon's angle.
    const double angle = PI_F - c->angle;
    const bool unlimited = gameMode == MODE_UNLIMITED;
    // Rings run j = 2..n+1 at speed j: code 3 gives one ring at 2, and code 23 gives rings at 2, 3
    // and 4 (9 bullets). UNLIMITED adds one ring and fires two bullets per muzzle per ring, at 1.3
    // * j and 0.6 * j, so code 23 there gives 4 rings and 24 bullets.
    const int32_t n = Strength(code) + (unlimited ? 2 : 1);
    for (int32_t j = 2; j <= n + 1; j++) {
        if (!unlimited) {
            for (const Point& p : mz.m)
                FireBulletWithFlash(p.x, p.y, angle, j, bullet09_R, 4, 1, 2, 0, c, 0.75, false);
            continue;
        }
        for (const Point& p : mz.m)
            FireBulletWithFlash(p.x, p.y, angle, 1.3 * j, bullet09_RR, 4, 1, 2, 0, c, 0.8, false);
        for (const Point& p : mz.m)
            FireBulletWithFlash(p.x, p.y, angle, 0.6 * j, bullet58, 4, 2, 2, 0, c, 0.45, false);
    }
}

// The steps both side parts start with; false when the frame ends there.
bool SidePartFollow(CMover* p, bool wobbleFirst) {
    // Copies the body's draw, brightness, hit mode and velocity each step, so the part shares the
    // body's look and touchability; hitFlash is copied after moving.
    CMover* body = Body(p);
    p->draw = body->draw;
    p->brightness = body->brightness;
    p->hitMode = body->hitMode;
    p->vx = body->vx;
    p->vy = body->vy;
    p->Move(200, 500, 500, false, true);
    p->hitFlash = body->hitFlash;
    // The left part wobbles before the checks. The right part wobbles only once the checks pass,
    // so a right part at y below 0 does not wobble.
    if (wobbleFirst) WobbleY(p, 2);
    if (body->update == Stage1BossDying) { // the body is going down: a wreck at once
        p->hitMode = HIT_NONE;
        p->update = Stage1BossPartWreck;
        return false;
    }
    if (body->age == BODY_HITTABLE_AGE) AttachTargetMark(p, 0, 0);
    // While y is below 0 the part follows but does not fire.
    if (p->y < 0) return false;
    if (!wobbleFirst) WobbleY(p, 2);
    return true;
}

void LeftPartShot(CMover* p, double dx, double dy, int32_t degrees, double speed) {
    FireBulletDeg(p->x + dx, p->y + dy, degrees, speed, bullet08_R, 5, 2, 2, 0, p, 1);
}

// P1 to P4 and the same 30 pixels lower.
constexpr double LEFT_MUZZLES[4][2] = {{8, 25}, {-8, 25}, {8, 35}, {-8, 35}};

// Null when groundEnemies is full. UNLIMITED gives 50000 life to either side; otherwise the left
// part gets 30000 and the right 35000.
CEnemy* NewSidePart(CMover* body, int32_t dx, int32_t dy, ImageHandle* images, ImageHandle* shadow,
                    int32_t life, int32_t boxBottom, MoverRoutine update, MoverRoutine death) {
    CEnemy* p = AllocObject(gameWorld.groundEnemies);
    if (!p) return nullptr;
    p->Init(body->x + dx, body->y + dy, 0, 0, images);
    p->parent = body;
    p->SetLife(gameMode == MODE_UNLIMITED ? 50000 : life);
    p->scoreValue = 30000;
    p->shadowImages = shadow;
    p->boxLeft = p->boxRight = 20;
    p->boxTop = 80;
    p->boxBottom = boxBottom;
    p->itemDrops = 25;
    p->layer = 3;
    p->lockSightRule = 4;
    p->onGround = body->onGround;
    p->draw = body->draw;
    p->update = update;
    p->onDestroyed = death;
    return p;
}

// Both parts on destruction, after their own blasts: the kill, and a
// wreck that glows up and blows apart.
void BecomeWreck(CMover* p) {
    // A shake, ScaleBox(p, 2), and the update swapped to Stage1BossPartWreck.
    StartScreenShake(10, 5);
    ScaleBox(p, 2);
    TurnIntoWreck(p, Stage1BossPartWreck);
}

void PartRings(CMover* p, int32_t ringFrame) {
    SpawnEffect(p->x, p->y, redRing, ringFrame, 17, 0.6, EffectGrowFade);
    for (const double s : {0.4, 0.3, 0.4, 0.3})
        SpawnEffectBright(p->x, p->y, redRing, 4, 17, s, EffectBurst);
    PlaySe(blastSounds[9]);  // bigTank01/don06
    PlaySe(blastSounds[10]); // bigTank01/don08
}

void RedBits(double x, double y) { ScatterParticles(x, y, 6, 1, 1, 1, hahen_red, 1, 10); }

// Kills the cannon; its blast moves with the body's velocity, and pieces sets the particle count
// (4 for a sub cannon, 10 for the main cannon).
void CannonBlownUp(CMover* c, int32_t pieces) {
    c->Kill();
    SpawnExplosion(c->x, c->y, Body(c)->vx, Body(c)->vy, 1, 2, 17, blast01);
    ScatterParticles(c->x, c->y, 6, 1, 1, 1, hahen_red, 1, pieces);
}

} // namespace

// A null from NewGun is ignored, and that cannon is simply absent.
void SpawnStage1BossSubCannon(CMover* body, int32_t dx, int32_t dy) {
    NewGun(body, subCannon, dx, dy, Stage1BossSubCannonUpdate, Stage1BossSubCannonDestroyed);
}

void SpawnStage1BossMainCannon(CMover* body) {
    CEnemy* c = NewGun(body, stage01_middleBoss_mainCannon, 0, 0, Stage1BossMainCannonUpdate,
                       Stage1BossMainCannonDestroyed);
    if (!c) return;
    c->shadowImages = mainCannonShadow;
    // altitude 8 is the shadow offset that DrawStage1BossMainCannon adds to x and y.
    c->altitude = 8;
    c->angularSpeed = DegToRad(2);
    c->draw = DrawStage1BossMainCannon;
}

void AttachStage1BossLeftPart(CMover* body, int32_t dx, int32_t dy) {
    NewSidePart(body, dx, dy, parts02, parts02_shadow, 30000, 60, Stage1BossLeftPartUpdate,
                Stage1BossLeftPartDestroyed);
}

void AttachStage1BossRightPart(CMover* body, int32_t dx, int32_t dy) {
    CEnemy* p = NewSidePart(body, dx, dy, middleBoss_parts01, parts01_shadow, 35000, 80,
                            Stage1BossRightPartUpdate, Stage1BossRightPartDestroyed);
    if (!p) return;
    p->altitude = 0;
    AttachShadow(p, 1, 3);
}

// Follows the body, turns toward the ship and picks its muzzle from the direction image; the tests
// below read the body's code and age.
void Stage1BossSubCannonUpdate(CMover* c) {
    CMover* body = Body(c);
    c->draw = body->draw;
    c->brightness = body->brightness;
    UpdateAttachedPart(c);
    TurnTowardShip(c);
    TurnFrameTowardAngle(c);
    WobbleY(c, 1);
    const int32_t f = c->imageIndex % 32;
    const Point muzzle{c->x + SUB_X[f], c->y + SUB_Y[f] + SUB_MUZZLE_DROP};
    const double facing = Dir32ToRad(f);
    const int32_t code = body->timer, t = body->age;
    const bool awake = c->age >= GUNS_AWAKE_AGE;
    if (gameMode == MODE_UNLIMITED) {
        if (Kind(code) == 1 || Kind(code) == 2 || code == CODE_IDLE) TurnTowardShip(c);
        // Code x1 in UNLIMITED, at t % 60 == 57: n = 4 + 2 * strength fans, with fan i holding n +
        // 2i bullets at speed b - 0.4i. Code 11 fires 6 fans of 6..16 bullets at speeds from 4.0
        // down to 2.0.
        if (Kind(code) == 1 && t % 60 == 57) {
            PlaySe(enemyFireSounds[2]); // bigTank01/gun18_c
            const double b = code == 21 ? 5 : 4;
            const int32_t n = 4 + 2 * Strength(code);
            for (int32_t i = 0; i < n; i++) SubCannonFan(c, muzzle, facing, b - 0.4 * i, n + 2 * i, 0.5);
        } else if (Kind(code) == 3) {
            const CMyShip& ship = gameWorld.playerShip;
            // Code x3 in UNLIMITED fires only when ship.y is under c->y - 30 and ship.x is within
            // 50 of the body's x, on every 8th step: 4 fans of 4 to 10 bullets at speeds 6 to 4.8.
            if (ship.y < c->y - 30 && std::fabs(ship.x - body->x) < 50 && c->age % 8 == 0)
                for (int32_t i = 0; i < 4; i++)
                    SubCannonFan(c, muzzle, facing, 6 - 0.4 * i, 2 * i + 4, 0.5);
        }
        return;
    }
    if (!awake) return;
    if (Kind(code) == 1 || Kind(code) == 2 || code == CODE_IDLE) TurnTowardShip(c);
    if (Kind(code) != 1) return;
    // ORIGINAL, at t % 60 == 57: strength + 1 fans; e.g. code 11 fires 7 bullets at 3 and 5 at
    // 2.6.
    if (gameMode == MODE_ORIGINAL && t % 60 == 57) {
        PlaySe(enemyFireSounds[2]);
        const int32_t count = 5 + 2 * Strength(code);
        for (int32_t i = 0; i <= Strength(code); i++)
            SubCannonFan(c, muzzle, facing, 3 - 0.4 * i, count - 2 * i, 0.5);
    } else if (gameMode == MODE_SIMPLE && t % 60 == 0) {
        PlaySe(enemyFireSounds[2]);
        const int32_t n = 3 + Strength(code);
        for (int32_t i = 0; i < n; i++) SubCannonFan(c, muzzle, facing, 2 + 0.25 * i, 1, 0.6);
    }
}

void Stage1BossMainCannonUpdate(CMover* c) {
    CMover* body = Body(c);
    c->brightness = body->brightness;
    UpdateAttachedPart(c);
    TurnFrameTowardAngle(c);
    WobbleY(c, 1);
    if (c->age < MAIN_CANNON_AWAKE_AGE) {
        TurnTowardShip(c);
        return;
    }
    const Muzzles mz = MainMuzzles(c);
    const int32_t code = body->timer, t = body->age;
    // Past image 16, the spread and line swings are mirrored.
    const bool mirror = c->imageIndex % 32 > 16;
    // The move-right and idle codes only aim.
    if (code == CODE_MOVE_RIGHT || code == CODE_IDLE) TurnTowardShip(c);
    else if (Kind(code) == 1) MainCannonLines(c, mz, code, t, mirror);
    else if (Kind(code) == 2) MainCannonSpread(c, mz, code, t, mirror);
    else if (Kind(code) == 3) MainCannonSpin(c, mz, code, t);
}

void DrawStage1BossMainCannon(CMover* c) {
    // Draws the shadow first, offset by altitude on both axes, then runs the body's draw routine
    // on the cannon so it shares the body's look.
    DrawImageRotatedF(static_cast<float>(c->x + c->altitude), static_cast<float>(c->y + c->altitude),
                      c->scale, 0, c->shadowImages[c->imageIndex % 32], 1, 0);
    Body(c)->draw(c);
}

void Stage1BossLeftPartUpdate(CMover* p) {
    // The left part does not fire at all in SIMPLE.
    if (!SidePartFollow(p, true) || gameMode == MODE_SIMPLE || p->age < GUNS_AWAKE_AGE) return;
    const int32_t code = Body(p)->timer, t = Body(p)->age;
    if (Kind(code) == 1) {
        // Code x1: every 40 steps, eight shots at speed 3 from four muzzles at 85, 95, 80 and 100
        // degrees, and the same again 30 lower.
        if (t % 40 != 0) return;
        PlaySe(enemyFireSounds[2]); // bigTank01/gun18_c
        constexpr int32_t degrees[4] = {85, 95, 80, 100};
        for (const double drop : {0.0, 30.0})
            for (int32_t i = 0; i < 4; i++)
                LeftPartShot(p, LEFT_MUZZLES[i][0], LEFT_MUZZLES[i][1] + drop, degrees[i], 3);
        return;
    }
    if (Kind(code) != 3) return;
    // Two jittered streams, m drawn before o, crossing between the muzzles.
    const bool unlimited = gameMode == MODE_UNLIMITED;
    const int32_t jitter = unlimited ? 8 : 3;
    const int32_t m = 90 + RandomUpTo(jitter);
    const int32_t o = 90 - RandomUpTo(jitter);
    // UNLIMITED cycles through muzzles 0..3 every step. Other modes fire only on even t % 8, so t
    // % 8 of 0, 2, 4, 6 gives slots 0..3 and odd steps fire nothing.
    const int32_t slot = unlimited ? t % 4 : t % 8 % 2 == 0 ? t % 8 / 2 : -1;
    if (slot < 0) return;
    // Even slots put m above and o below, and odd slots swap them, so the two streams cross.
    const int32_t upper = slot % 2 == 0 ? m : o;
    const int32_t lower = slot % 2 == 0 ? o : m;
    const double* at = LEFT_MUZZLES[slot];
    if (unlimited) {
        // Speeds run from 4.0 to 8.0, drawn per shot.
        LeftPartShot(p, at[0], at[1], upper, RandomRange(80, 40) / 10.0);
        LeftPartShot(p, at[0], at[1] + 30, lower, RandomRange(80, 40) / 10.0);
    } else {
        // Slots 0 and 1, the muzzle pair at y 25, get speed 3.5; slots 2 and 3 get 3.
        const double speed = slot < 2 ? 3.5 : 3;
        LeftPartShot(p, at[0], at[1], upper, speed);
        LeftPartShot(p, at[0], at[1] + 30, lower, speed);
    }
}

void Stage1BossRightPartUpdate(CMover* p) {
    if (!SidePartFollow(p, false)) return;
    const int32_t code = Body(p)->timer, t = Body(p)->age;
    if (code == CODE_MOVE_RIGHT) {
        // Its cycle-age test always passes: the whole window charges.
        p->timer = 0;
        if (t % 20 == 0) PlaySe(extraSounds[2]); // cursor/power11
        SpawnChargeFlash(p->x - 10, p->y + 85, DegToRad(RandomUpTo(360)), 2, 0, p);
        return;
    }
    if (Kind(code) != 2 || p->timer != 0) return;
    // Once per code-2 window; the next move right re-arms it.
    if (gameMode == MODE_UNLIMITED) {
        for (const double a : {0.523598776, 1.221730476, 1.919862177, 2.617993878})
            SpawnEnemyLaser(p, -10, 100, a, 4, 600, 1, 1);
    } else {
        SpawnRotatingEnemyLaser(p, 90, -5, 0.104719755, 4, 600, 0, 1.2, 0, 1.05);
        SpawnRotatingEnemyLaser(p, 90, 10, 0.104719755, 4, 600, 0, 1.2, 0, 1.05);
    }
    // The timer stays set until the next move-right code clears it, so a code-2 window fires one
    // volley at most.
    p->timer = 1;
}

void Stage1BossLeftPartDestroyed(CMover* p) {
    CMover* body = Body(p);
    // LosePart runs first, while the body's state still tells whether it is dying.
    Stage1BossLosePart(body, p);
    SpawnExplosionBurst(p->x, p->y, body->vx, body->vy, 17);
    PartRings(p, 5);
    RedBits(p->x, p->y);
    RedBits(p->x, p->y);
    CancelBullets(p, 20, 1, 1);
    BecomeWreck(p);
}

void Stage1BossRightPartDestroyed(CMover* p) {
    CMover* body = Body(p);
    Stage1BossLosePart(body, p);
    SpawnExplosionBurst(p->x, p->y - 20, body->vx, body->vy, 17);
    SpawnExplosionBurst(p->x, p->y + 20, body->vx, body->vy, 17);
    PartRings(p, 3);
    for (const double dy : {-50.0, 0.0, 50.0}) RedBits(p->x, p->y + dy);
    CancelBullets(p, 20, 1, 2);
    BecomeWreck(p);
}

void Stage1BossPartWreck(CMover* p) {
    CMover* body = Body(p);
    p->vx = body->vx;
    p->vy = body->vy;
    p->Move(200, 500, 500, false, true);
    // The wreck vanishes once its body is no longer active.
    if (!body->IsActive()) p->Vanish();
    WobbleX(p, 2);
    // Brightness climbs by 2 per step from whatever it had, so the wreck blasts every 6th step
    // until it passes 255; the blast sounds stop from 200.
    p->brightness += 2; // glows up; the heated draw clamps it
    if (p->brightness <= 255) {
        if (p->age % 6 != 0) return;
        for (int i = 0; i < 2; i++) {
            const int32_t dx = RandomRange(p->boxRight, -p->boxLeft - 10);
            const int32_t dy = RandomRange(p->boxBottom, -p->boxTop - 10);
            const double scale = RandomRange(4, 8) / 10.0;
            const int32_t period = RandomRange(1, 3);
            SpawnExplosion(p->x + dx, p->y + dy, 0, -3, scale, period, 18, blast01);
            if (p->brightness < 200) PlaySe(blastSounds[5]); // zakoTank02/bom19_a
        }
        return;
    }
    // Past 255: the final blast, plus a horizontal push on the body equal to the cosine of the
    // angle from part to body, away from the part's side.
    p->Vanish();
    PlaySe(blastSounds[12]); // middleEnemy02/bom20_c
    SpawnExplosionBurst(p->x, p->y, p->vx, p->vy, 18);
    SpawnEffect(p->x, p->y, redRing, 5, 17, 1, EffectGrowFade);
    SpawnEffectBright(p->x, p->y, redRing, 4, 17, 0.4, EffectBurst);
    SpawnEffectBright(p->x, p->y, redRing, 4, 17, 0.4, EffectBurst);
    ScatterWreckBlasts(p->x, p->y, 50, 10, 18);
    ScatterParticlesXY(p->x, p->y, 8, 8, 1, 1, 1, hahen_red, 1, 10);
    ScatterParticlesXY(p->x, p->y - 30, 5, 5, 1, 1, 1, hahen_red, 1, 8);
    ScatterParticlesXY(p->x, p->y + 30, 5, 5, 1, 1, 1, hahen_red, 1, 8);
    StartScreenShake(20, 5);
    body->vx += Cos(AngleFromTo(p->x, p->y, body->x, body->y));
}

void Stage1BossSubCannonDestroyed(CMover* c) { CannonBlownUp(c, 4); }
void Stage1BossMainCannonDestroyed(CMover* c) { CannonBlownUp(c, 10); }

// Turrets of the walkers, the map cannons and the big tanks.
#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/movement.h"
#include "core/field.h"
#include "platform/random.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/attached_parts.h"
#include "enemies/enemy_bullets.h"
#include "enemies/turret_steps.h"
#include "enemies/turret_tables.h"
#include "enemies/turrets.h"
#include "core/stage_assets.h"
#include "platform/trig.h"

namespace {

// Muzzle offsets for each of the 32 direction frames, added to the turret position by
// Spider01VMuzzle.
constexpr int8_t spiderTank01VCannonMuzzleX[32] = {
    0,  -6, -10, -14, -17, -21, -22, -24, -24, -24, -23, -20, -18, -15, -10, -5,
    -1, 5,  10,  15,  18,  20,  23,  24,  24,  24,  22,  21,  17,  14,  10,  6,
};
constexpr int8_t spiderTank01VCannonMuzzleY[32] = {
    -15, -15, -13, -12, -10, -7, -3, 0,  3,  7,  10, 13, 17,  19,  20,  22,
    23,  22,  20,  19,  17,  13, 10, 7,  3,  0,  -3, -7, -10, -12, -13, -15,
};
// The four barrels of the map cannon gun.
constexpr int8_t mapCannonGunMuzzleX[4][32] = {
    {16,  11,  6,  0,  -5, -12, -16, -20, -24, -26, -27, -29, -28, -27, -24, -21,
     -16, 21,  24, 27, 28, 29,  27,  26,  24,  20,  16,  12,  5,   0,   -6,  -11},
    {0,  -6, -11, -16, -20, -24, -26, -28, -29, -28, -27, -23, -20, -16, -11, -7,
     -1, 7,  11,  16,  20,  23,  27,  28,  29,  28,  26,  24,  20,  16,  11,  6},
    {0,  -6, -13, -18, -22, -27, -30, -32, -32, -31, -30, -25, -22, -18, -12, -6,
     -1, 6,  12,  18,  22,  25,  30,  31,  32,  32,  30,  27,  22,  18,  13,  6},
    {-16, -21, -24, -27, -29, -29, -29, -26, -25, -20, -16, -10, -5, 0,  5,  11,
     16,  -11, -5,  0,   5,   10,  16,  20,  25,  26,  29,  29,  29, 27, 24, 21},
};
// Indexed as [barrel][frame] by GunMuzzle, to match the X table above.
constexpr int8_t mapCannonGunMuzzleY[4][32] = {
    {-32, -33, -34, -35, -35, -33, -31, -29, -26, -22, -19, -14, -10, -6,  -3,  0,
     2,   0,   -3,  -6,  -10, -14, -19, -22, -26, -29, -31, -33, -35, -35, -34, -33},
    {-39, -38, -37, -36, -34, -30, -26, -23, -19, -15, -11, -7,  -4,  -2,  0,   2,
     2,   2,   0,   -2,  -4,  -7,  -11, -15, -19, -23, -26, -30, -34, -36, -37, -38},
    {-36, -35, -34, -33, -30, -26, -22, -18, -14, -10, -6,  0,   3,   5,   7,   8,
     9,   8,   7,   5,   3,   0,   -6,  -10, -14, -18, -22, -26, -30, -33, -34, -35},
    {-32, -29, -26, -23, -20, -14, -10, -7, -3,  -1,  2,   4,   5,   6,   5,   4,
     2,   4,   5,   6,   5,   4,   2,   -1, -3,  -7,  -10, -14, -20, -23, -26, -29},
};
// TankSubCannonUpdate adds these to the turret position and puts 8 more pixels on y.
constexpr int8_t tankSubCannonMuzzleX[32] = {
    0,  -5, -10, -16, -20, -24, -26, -28, -28, -28, -27, -24, -20, -16, -12, -7,
    -1, 7,  12,  16,  20,  24,  27,  28,  28,  28,  26,  24,  20,  16,  10,  5,
};
constexpr int8_t tankSubCannonMuzzleY[32] = {
    -40, -38, -37, -36, -33, -29, -25, -21, -17, -14, -8,  -5,  -1,  1,   3,   5,
    5,   5,   3,   1,   -1,  -5,  -8,  -14, -17, -21, -25, -29, -33, -36, -37, -38,
};
// The end of the main cannon's barrel along -theta + 180 for frames 0..15.
constexpr int8_t tankMainCannonBarrelX[16] = {-52, -51, -50, -48, -48, -45, -43, -40,
                                              -37, -33, -29, -24, -20, -16, -11, -6};
constexpr int8_t tankMainCannonBarrelY[16] = {-1, 3,  7,  10, 15, 18, 21, 24,
                                              27, 29, 31, 33, 35, 36, 37, 38};
// 16 frames of 5.625 degrees cover 90 degrees. With four barrels a quarter turn apart, the frames
// cover the whole circle.
constexpr int32_t MAIN_CANNON_FRAMES = 16;
constexpr double MAIN_CANNON_STEP = 5.625; // degrees per frame

// Flag sets for Gated: WALKER_GATE has all four set, and LOW_GATE only the third.
constexpr Gate WALKER_GATE{true, true, true, true};
constexpr Gate NEAR_ASIDE_LOW_GATE{true, true, true, false};
constexpr Gate NEAR_LOW_GATE{true, false, true, false};
constexpr Gate LOW_GATE{false, false, true, false};

// The muzzle index is ignored (one barrel). In unlimited mode the muzzle sits 3 pixels higher.
Point Spider01VMuzzle(const CMover* t, int32_t, int32_t f) {
    const double lift = gameMode == MODE_UNLIMITED ? 3 : 0;
    return {t->x + spiderTank01VCannonMuzzleX[f], t->y + spiderTank01VCannonMuzzleY[f] - lift};
}

Point Spider01Muzzle(const CMover* t, int32_t, int32_t f) {
    return {t->x + smallCannonMuzzleX[f], t->y + smallCannonMuzzleY[f] - 3};
}

// Muzzle 0 and muzzle 1 are the twin barrels, both 18 pixels below the tables' offsets.
Point Spider02Muzzle(const CMover* t, int32_t m, int32_t f) {
    if (m == 0) return {t->x + twinCannonMuzzle1X[f], t->y + twinCannonMuzzle1Y[f] + 18};
    return {t->x + twinCannonMuzzle2X[f], t->y + twinCannonMuzzle2Y[f] + 18};
}

Point GunMuzzle(const CMover* t, int32_t m, int32_t f) {
    return {t->x + mapCannonGunMuzzleX[m][f], t->y + mapCannonGunMuzzleY[m][f]};
}

constexpr BulletLook S01V_ORIGINAL{bullet19, 6, 1, 1.0, 0, 1.0};
constexpr BulletLook S01V_UNLIMITED{bullet42, 6, 1, 1.0, 0, 1.0};
constexpr BulletLook S01V_SIMPLE{bullet19, 6, 1, 1.0, 0, 1.2};
constexpr TurretShot S01V_ORIGINAL_SHOTS[] = {{ShotKind::DEG, 0, 4.0, 1, 0, &S01V_ORIGINAL}};
constexpr TurretShot S01V_UNLIMITED_SHOTS[] = {{ShotKind::DEG, 0, 4.0, 1, 0, &S01V_UNLIMITED}};
constexpr TurretShot S01V_SIMPLE_SHOTS[] = {{ShotKind::DEG, 0, 4.0, 1, 0, &S01V_SIMPLE}};
// Rows are given in the order simple, original, unlimited.
constexpr ModeVolleys SPIDER01V_VOLLEYS{
    {45, S01V_SIMPLE_SHOTS}, {30, S01V_ORIGINAL_SHOTS}, {8, S01V_UNLIMITED_SHOTS}};

constexpr BulletLook S01_ORIGINAL{bullet09_G, 6, 1, 1.0, 0, 0.7};
constexpr BulletLook S01_UNLIMITED{bullet42, 6, 1, 1.0, 0, 0.9};
constexpr BulletLook S01_SIMPLE{bullet09_G, 6, 1, 1.0, 0, 0.9};
constexpr TurretShot S01_ORIGINAL_SHOTS[] = {{ShotKind::DEG, 0, 4.0, 1, 0, &S01_ORIGINAL}};
constexpr TurretShot S01_UNLIMITED_SHOTS[] = {{ShotKind::DEG, 0, 4.0, 1, 0, &S01_UNLIMITED}};
constexpr TurretShot S01_SIMPLE_SHOTS[] = {{ShotKind::DEG, 0, 3.5, 1, 0, &S01_SIMPLE}};
constexpr ModeVolleys SPIDER01_VOLLEYS{
    {45, S01_SIMPLE_SHOTS}, {30, S01_ORIGINAL_SHOTS}, {8, S01_UNLIMITED_SHOTS}};

constexpr BulletLook S02_ORIGINAL{bullet29, 6, 1, 1.0, 0, 1.0};
constexpr BulletLook S02_UNLIMITED{bullet40, 6, 1, 1.0, 0, 1.0};
constexpr BulletLook S02_SIMPLE{bullet40, 6, 1, 1.0, 0, 1.25};
constexpr TurretShot S02_ORIGINAL_SHOTS[] = {{ShotKind::DEG, 0, 3.5, 1, 0, &S02_ORIGINAL},
                                             {ShotKind::DEG, 1, 3.5, 1, 0, &S02_ORIGINAL}};
// Unlimited fires FAN shots from both barrels where the other modes fire DEG shots.
constexpr TurretShot S02_UNLIMITED_SHOTS[] = {{ShotKind::FAN, 0, 3.5, 5, 30, &S02_UNLIMITED},
                                              {ShotKind::FAN, 1, 3.5, 5, 30, &S02_UNLIMITED}};
constexpr TurretShot S02_SIMPLE_SHOTS[] = {{ShotKind::DEG, 0, 3.5, 1, 0, &S02_SIMPLE},
                                           {ShotKind::DEG, 1, 3.5, 1, 0, &S02_SIMPLE}};
constexpr ModeVolleys SPIDER02_VOLLEYS{
    {45, S02_SIMPLE_SHOTS}, {30, S02_ORIGINAL_SHOTS}, {20, S02_UNLIMITED_SHOTS}};

// The map cannon gun fires its barrels in the order 1, 4, 2, 3.
constexpr BulletLook GUN_08B{bullet08_B, 5, 2, 1.0, 1, 1.0};
constexpr BulletLook GUN_09B_FIVE{bullet09_B, 5, 2, 1.0, 1, 1.0};
constexpr BulletLook GUN_09B{bullet09_B, 6, 2, 1.0, 1, 1.0};
constexpr TurretShot GUN_ORIGINAL[] = {{ShotKind::DEG, 0, 3.5, 1, 0, &GUN_08B},
                                       {ShotKind::DEG, 3, 3.5, 1, 0, &GUN_08B},
                                       {ShotKind::DEG, 1, 3.8, 1, 0, &GUN_08B},
                                       {ShotKind::DEG, 2, 4.0, 1, 0, &GUN_08B}};
constexpr TurretShot GUN_UNLIMITED[] = {{ShotKind::DEG, 0, 3.5, 1, 0, &GUN_08B},
                                        {ShotKind::DEG, 3, 3.5, 1, 0, &GUN_08B},
                                        {ShotKind::DEG, 1, 3.8, 1, 0, &GUN_09B_FIVE},
                                        {ShotKind::DEG, 2, 4.0, 1, 0, &GUN_09B_FIVE}};
// Simple uses barrels 2 and 3 only. MapCannonGunUpdate fires them once, at age 120, outside
// GUN_VOLLEYS, whose simple row is empty.
constexpr TurretShot GUN_SIMPLE[] = {{ShotKind::DEG, 1, 3.8, 1, 0, &GUN_09B},
                                     {ShotKind::DEG, 2, 4.0, 1, 0, &GUN_09B}};
constexpr ModeVolleys GUN_VOLLEYS{{}, {70, GUN_ORIGINAL}, {16, GUN_UNLIMITED}};
constexpr int32_t GUN_SIMPLE_AGE = 120;

// The ground turrets' first steps: follow, then ride the map's scroll.
bool FollowAndScroll(CMover* t) {
    // When FollowOwner fails, the rest of the update is skipped for the step.
    if (!FollowOwner(t)) return false;
    t->Scroll();
    return true;
}

// A walker's cannon aims, holds fire by a gate on the place given, and fires.
void WalkerCannonStep(CMover* t, const CMover* gateAt, Gate gate, const ModeVolleys& volleys,
                      MuzzleRoutine muzzle) {
    // The spider 01 cannons test their walker's place against the gate, while the spider 02 cannon
    // tests its own.
    if (!FollowAndScroll(t)) return;
    AimAtShipStep(t);
    if (!Gated(gateAt, gate)) FireVolley(t, volleys, muzzle);
}

// Returns nullptr when the chosen pool is full. The turret is marked on ground in either pool.
CMover* AttachGroundTurret(CMover* owner, ImageHandle* images, double dx, double dy,
                           int32_t life, int32_t score, MoverRoutine update, MoverRoutine death,
                           bool airPool = false) {
    CMover* t = AttachTurret(airPool, owner, images, dx, dy, life, score, update, death);
    if (t) t->onGround = 1;
    return t;
}

// A null turret passes through. Otherwise the turret stops drawing itself and becomes the owner's
// first child.
CMover* MakeChild(CMover* owner, CMover* t) {
    if (!t) return nullptr;
    t->draw = DoNothing;
    owner->children[0] = t;
    return t;
}

// Main cannon barrel ends; the barrel along -theta + 180 ends at table
// entry i, the one along -theta opposite it, and the quarter-turned pair at
// the mirror entry 16 - i.
Point BarrelEnd(const CMover* t, int32_t quarter) {
    // Example: imageIndex 4 gives i = 4 and j = 12. Quarter 0 ends at (x + 48, y - 15) and quarter
    // 2 at (x - 48, y + 15). Quarter 1 ends at (x - 20, y - 35) and quarter 3 at (x + 20, y + 35).
    const int32_t i = t->imageIndex % MAIN_CANNON_FRAMES;
    const int32_t j = MAIN_CANNON_FRAMES - i;
    // Frame 0 has no mirror entry: its quarter turn of entry 0 lies at (0, 40).
    const double mx = j < MAIN_CANNON_FRAMES ? tankMainCannonBarrelX[j] : 0;
    const double my = j < MAIN_CANNON_FRAMES ? tankMainCannonBarrelY[j] : 40;
    switch (quarter & 3) {
    case 0: return {t->x - tankMainCannonBarrelX[i], t->y - tankMainCannonBarrelY[i]}; // -theta
    case 1: return {t->x + mx, t->y - my};                                               // -theta - 90
    case 2: return {t->x + tankMainCannonBarrelX[i], t->y + tankMainCannonBarrelY[i]}; // -theta + 180
    default: return {t->x - mx, t->y + my};                                              // -theta + 90
    }
}

// The barrel quarter -theta - 90 q.
double BarrelAngle(const CMover* t, int32_t quarter) {
    // Example: imageIndex 4 gives theta 22.5, so quarter 1 points at -112.5 degrees.
    const double theta = (t->imageIndex % MAIN_CANNON_FRAMES) * MAIN_CANNON_STEP;
    return DegToRadF(-theta - 90.0 * quarter);
}

void FireMainPair(CMover* t, int32_t quarter) {
    const Point p = BarrelEnd(t, quarter);
    const double a = BarrelAngle(t, quarter);
    // Two bullets from the same barrel end, at speeds 2.5 and 2.0 and sizes 0.7 and 0.5.
    FireBulletWithFlash(p.x, p.y, a, 2.5, bullet10_R, 4, 1, 1.5, 0, t, 0.7, false);
    FireBulletWithFlash(p.x, p.y, a, 2.0, bullet10_R, 4, 1, 1.5, 0, t, 0.5, false);
}

} // namespace

CMover* AttachSpiderTank01VCannon(CMover* owner) {
    // The gun sits 10 pixels below its walker, with 250 life and a score of 310.
    return MakeChild(owner, AttachGroundTurret(owner, spiderTank01V_cannon, 0, 10, 250, 310,
                                               SpiderTank01VCannonUpdate, SpiderCannonDestroyed));
}

CMover* AttachSpiderTank01Cannon(CMover* owner) {
    return AttachGroundTurret(owner, spiderTank01_cannon, 0, -10, 250, 310,
                              SpiderTank01CannonUpdate, SpiderCannonDestroyed);
}

CMover* AttachSpiderTank02Cannon(CMover* owner) {
    return AttachGroundTurret(owner, spiderTank02_cannon, 0, -16, 600, 540,
                              SpiderTank02CannonUpdate, SpiderCannonDestroyed);
}

CMover* AttachMapCannonGun(CMover* owner, int32_t onGround) {
    // An onGround value other than 1 puts the gun in the air pool.
    return MakeChild(owner, AttachGroundTurret(owner, mapCannon02_cannon, 0, 0, 200, 400,
                                               MapCannonGunUpdate, MapCannonGunDestroyed,
                                               onGround != 1));
}

CMover* AttachTankSubCannon(CMover* owner, int32_t dx, int32_t dy) {
    // The sub cannon's life is half the owner's current life, by integer division.
    return AttachGroundTurret(owner, cannon_sub, dx, dy, owner->life / 2, 500,
                              TankSubCannonUpdate, TankSubCannonDestroyed);
}

CMover* AttachTankMainCannon(CMover* owner, int32_t dx, int32_t dy) {
    // The life equals the owner's, with no score of its own. Its 16 frames step every 2 steps, and
    // imageIndex sets the barrel ends and angles.
    CMover* t = AttachGroundTurret(owner, cannon_main, dx, dy, owner->life, 0,
                                   TankMainCannonUpdate, TankMainCannonDestroyed);
    if (!t) return nullptr;
    t->animFrames = t->imageCount = MAIN_CANNON_FRAMES;
    t->animPeriod = 2;
    return t;
}

void SpiderTank01VCannonUpdate(CMover* t) {
    WalkerCannonStep(t, t->parent, WALKER_GATE, SPIDER01V_VOLLEYS, Spider01VMuzzle);
}

void SpiderTank01CannonUpdate(CMover* t) {
    WalkerCannonStep(t, t->parent, WALKER_GATE, SPIDER01_VOLLEYS, Spider01Muzzle);
}

void SpiderTank02CannonUpdate(CMover* t) {
    WalkerCannonStep(t, t, NEAR_ASIDE_LOW_GATE, SPIDER02_VOLLEYS, Spider02Muzzle);
}

void MapCannonGunUpdate(CMover* t) {
    if (!FollowAndScroll(t)) return;
    AimAtShipStep(t);
    // It holds its fire while the player has its base locked.
    if (Gated(t, NEAR_ASIDE_LOW_GATE) || t->parent->lockCount > 0) return;
    if (gameMode != MODE_SIMPLE) {
        FireVolley(t, GUN_VOLLEYS, GunMuzzle);
        return;
    }
    // In simple mode the gun fires only once, at exactly age 120.
    if (t->age != GUN_SIMPLE_AGE) return;
    // One direction frame picks both the muzzle and the shot for each barrel.
    const int32_t f = DirectionImage(t);
    for (const TurretShot& shot : GUN_SIMPLE) FireShot(t, shot, GunMuzzle(t, shot.muzzle, f), f);
}

void TankSubCannonUpdate(CMover* t) {
    if (!FollowAndScroll(t)) return;
    AimAtShipStep(t);
    if (Gated(t, NEAR_LOW_GATE)) return;
    const int32_t f = DirectionImage(t);
    const double x = t->x + tankSubCannonMuzzleX[f];
    const double y = t->y + tankSubCannonMuzzleY[f] + 8;
    const int32_t beat = t->age % 100;
    // Original fires a single bullet every 5 steps during the first 30 steps of each 80, which
    // makes 6 shots per cycle. Simple mode falls through to the return and never fires.
    if (gameMode == MODE_ORIGINAL && t->age % 80 < 30 && t->age % 5 == 0) {
        FireBulletWithFlash(x, y, Dir32ToRad(f), 3.0, bullet09_B, 6, 1, 1.5, 1, t, 0.75, false);
    } else if (gameMode == MODE_UNLIMITED && beat < 50 && t->age % 3 == 0) {
        const int32_t j = RandomRange(4, -4);
        const int32_t k = RandomUpTo(10);
        const int32_t s = RandomRange(4, 1);
        // The speed rises through the burst. For example, beat 30 with k 5 gives 2.5 + 3.0 + 0.5 =
        // 6.0.
        FireBulletFan(x, y, Dir32ToRad(f) + DegToRad(j), 2.5 + beat / 10.0 + k / 10.0, 3,
                      DegToRad(s), bullet09_B, 6, 1, 1.5, 1, t, 0.75, false);
    } else {
        return;
    }
    // Played only when a branch above fired.
    PlaySe(enemyFireSounds[2]); // bigTank01/gun18_c
}

void TankMainCannonUpdate(CMover* t) {
    // The main cannon holds fire while its y is above 30.
    if (!FollowAndScroll(t) || t->y < 30 || Gated(t, LOW_GATE)) return;
    const int32_t age = t->age;
    if (gameMode == MODE_ORIGINAL) {
        // Original fires every 5 steps, alternating between the barrel pair of quarters 1 and 3
        // and the pair of quarters 0 and 2. Each pair gives four bullets.
        if (age % 10 != 0 && age % 10 != 5) return;
        PlaySe(enemyFireSounds[2]); // bigTank01/gun18_c
        if (age % 10 == 0) {
            FireMainPair(t, 1);
            FireMainPair(t, 3);
        } else {
            FireMainPair(t, 0);
            FireMainPair(t, 2);
        }
    } else if (gameMode == MODE_UNLIMITED) {
        if (age % 4 != 0) return;
        PlaySe(enemyFireSounds[2]);
        // In degrees. The four shots come from points on a 52 by 40 ellipse around the turret
        // rather than from the barrel tables, each giving 4 bullets.
        double phi = -(t->imageIndex % MAIN_CANNON_FRAMES) * MAIN_CANNON_STEP;
        for (int32_t n = 0; n < 4; n++, phi -= 90) {
            const double a = DegToRadF(phi);
            const double x = t->x + 52 * Cos(a);
            const double y = t->y + 40 * Sin(a);
            FireBulletWithFlash(x, y, a, 3.0, bullet31, 4, 2, 1.5, 0, t, 0.8, false);
            FireBulletFan(x, y, a, 2.8, 2, DegToRad(4), bullet31, 4, 2, 1.5, 0, t, 0.7, false);
            FireBulletWithFlash(x, y, a, 2.6, bullet31, 4, 2, 1.5, 0, t, 0.6, false);
        }
    } else if (gameMode == MODE_SIMPLE) {
        // Simple fires every 20 steps, one speed-4 bullet from each of the four barrel ends.
        if (age % 20 != 0) return;
        PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
        for (int32_t quarter = 0; quarter < 4; quarter++) {
            const Point p = BarrelEnd(t, quarter);
            FireBulletWithFlash(p.x, p.y, BarrelAngle(t, quarter), 4.0, bullet10_R, 4, 1, 1.5, 0,
                                t, 1.0, false);
        }
    }
}

void SpiderCannonDestroyed(CMover* t) {
    BreakPart(t, hahen_red, 2);
    TurretDebris(t, 0.8, hahen_parts01, 1);
}

void MapCannonGunDestroyed(CMover* t) {
    // Debris goes on layer 18 when the gun is on 17, and on 17 otherwise.
    BreakPart(t, hahen_green, 3, t->layer == 17 ? 18 : 17);
    t->parent->draw = DrawObjectDamaged; // the base draws itself alone from now on
}

void TankSubCannonDestroyed(CMover* t) {
    t->Kill();
    // Adds one to the owner's timer for each destroyed sub cannon.
    t->parent->timer += 1;
    TurretExplosion(t, 1.0);
    TurretDebris(t, 1.0, hahen_green, 4);
}

void TankMainCannonDestroyed(CMover* t) {
    t->Kill();
    TurretExplosion(t, 1.0);
    TurretDebris(t, 1.0, hahen_green, 10);
}

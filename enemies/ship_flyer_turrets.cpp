// Turrets of the sea ships, the zakoFly03 flyer and the middle enemies.
#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "enemies/attached_parts.h"
#include "enemies/enemy_bullets.h"
#include "enemies/turret_steps.h"
#include "enemies/turret_tables.h"
#include "enemies/turrets.h"
#include "core/stage_assets.h"

namespace {

// The two barrels of the ship turret art.
constexpr int8_t shipCannonMuzzleAX[32] = {
    0,  -5, -9, -13, -16, -20, -21, -22, -24, -22, -21, -19, -16, -13, -9, -6,
    -1, 6,  9,  13,  16,  19,  21,  22,  24,  22,  21,  20,  16,  13,  9,  5,
};
// ShipMuzzle reads AX with AY and BX with BY, both indexed by the turret's direction frame (0-31);
// muzzle 0 uses the A pair and any other muzzle the B pair.
constexpr int8_t shipCannonMuzzleAY[32] = {
    -30, -29, -28, -27, -25, -22, -19, -16, -13, -9,  -6,  -2,  1,   3,   4,   5,
    6,   5,   4,   3,   1,   -2,  -6,  -9,  -13, -16, -19, -22, -25, -27, -28, -29,
};
constexpr int8_t shipCannonMuzzleBX[32] = {
    0,  -5, -9, -13, -16, -20, -21, -24, -24, -23, -22, -19, -16, -13, -9, -5,
    -1, 5,  9,  13,  16,  19,  22,  23,  24,  24,  21,  20,  16,  13,  9,  5,
};
constexpr int8_t shipCannonMuzzleBY[32] = {
    -26, -25, -24, -23, -21, -18, -14, -12, -8, -5,  -2,  2,   5,   7,   8,   9,
    10,  9,   8,   7,   5,   2,   -2,  -5,  -8, -12, -14, -18, -21, -23, -24, -25,
};
// The middle cannon art: one x table, three barrels.
constexpr int8_t middleCannonMuzzleX[32] = {
    0, -5, -8, -10, -12, -14, -16, -16, -16, -15, -14, -13, -11, -9, -6, -3,
    0, 3,  6,  9,   11,  13,  14,  15,  16,  16,  16,  14,  12,  10, 8,  5,
};
// Y1 to Y3 share middleCannonMuzzleX. MiddleEnemy03 fires from all three, while MiddleEnemy04 uses
// only Y2.
constexpr int8_t middleCannonMuzzleY1[32] = {
    -11, -11, -8, -7, -7, -4, -3, 0, 1, 2, 3,  6,  8,  9,  10, 11,
    11,  11,  10, 9,  8,  6,  3,  2, 1, 0, -3, -4, -7, -7, -8, -11,
};
constexpr int8_t middleCannonMuzzleY2[32] = {
    -16, -16, -14, -13, -11, -10, -8, -6, -3, -3, -1,  1,   3,   5,   5,   6,
    7,   6,   5,   5,   3,   1,   -1, -3, -3, -6, -8,  -10, -11, -13, -14, -16,
};
constexpr int8_t middleCannonMuzzleY3[32] = {
    -21, -21, -19, -18, -16, -15, -13, -11, -8, -8,  -6,  -4,  -2,  0,   0,   1,
    2,   1,   0,   0,   -2,  -4,  -6,  -8,  -8, -11, -13, -15, -16, -18, -19, -21,
};
// Used with the Y table below by MiddleEnemy02CannonUpdate, indexed by the turret's direction
// frame.
constexpr int8_t middleEnemy02CannonMuzzleX[32] = {
    0, -8, -14, -20, -24, -29, -32, -34, -34, -34, -31, -28, -25, -18, -12, -7,
    0, 7,  12,  18,  25,  28,  31,  34,  34,  34,  32,  29,  24,  20,  14,  8,
};
constexpr int8_t middleEnemy02CannonMuzzleY[32] = {
    -29, -27, -27, -23, -18, -11, -7, -2, 4,  10, 15,  21,  26,  29,  32,  34,
    35,  34,  32,  29,  26,  21,  15, 10, 4,  -2, -7,  -11, -18, -23, -27, -27,
};

// The single and heavy ship cannons use SHIP_GATE, the twin uses TWIN_GATE, and the flyer and
// middle cannons use LOW_GATE.
constexpr Gate SHIP_GATE{true, true, true, true};
constexpr Gate TWIN_GATE{true, true, true, false};
constexpr Gate LOW_GATE{false, false, true, false};

Point ShipMuzzle(const CMover* t, int32_t m, int32_t f) {
    if (m == 0) return {t->x + shipCannonMuzzleAX[f], t->y + shipCannonMuzzleAY[f]};
    return {t->x + shipCannonMuzzleBX[f], t->y + shipCannonMuzzleBY[f]};
}

// The muzzle index is ignored. In unlimited the x offset is unscaled, and in other modes it is
// scaled by 2.2: an entry of 5 gives x+5 or x+11. y is always 27 down plus 2.2 times its entry.
Point FlyerMuzzle(const CMover* t, int32_t, int32_t f) {
    const double across = gameMode == MODE_UNLIMITED ? 1 : 2.2;
    return {t->x + across * smallCannonMuzzleX[f], t->y + 27 + 2.2 * smallCannonMuzzleY[f]};
}

constexpr BulletLook SHIP_05{bullet10_B, 4, 1, 1.0, 1, 0.5};
constexpr BulletLook SHIP_04{bullet10_B, 4, 1, 1.0, 1, 0.4};
constexpr BulletLook SHIP_07{bullet10_B, 4, 1, 1.0, 1, 0.7};
constexpr TurretShot SHIP_ORIGINAL[] = {{ShotKind::DEG, 0, 4.5, 1, 0, &SHIP_05},
                                        {ShotKind::DEG, 1, 4.2, 1, 0, &SHIP_05}};
constexpr TurretShot SHIP_UNLIMITED[] = {{ShotKind::FAN, 0, 4.5, 2, 2, &SHIP_04},
                                         {ShotKind::FAN, 1, 4.2, 3, 2, &SHIP_04}};
constexpr TurretShot SHIP_SIMPLE[] = {{ShotKind::DEG, 0, 2.5, 1, 0, &SHIP_07},
                                      {ShotKind::DEG, 1, 2.2, 1, 0, &SHIP_07}};
// Each entry pairs a number with the shot table named for simple, original and unlimited, in that
// order; FireVolley picks one by mode.
constexpr ModeVolleys SHIP_VOLLEYS{{50, SHIP_SIMPLE}, {40, SHIP_ORIGINAL}, {16, SHIP_UNLIMITED}};

constexpr BulletLook TWIN_RED{bullet10_R, 4, 1, 1.0, 1, 0.5};
constexpr BulletLook TWIN_BIG{bullet09_R, 4, 1, 1.0, 1, 0.8};
constexpr BulletLook TWIN_065{bullet10_B, 4, 1, 1.0, 1, 0.65};
// Reuses the single cannon's look, and its second barrel is slower, at 4.0.
constexpr TurretShot TWIN_ORIGINAL[] = {{ShotKind::DEG, 0, 4.5, 1, 0, &SHIP_05},
                                        {ShotKind::DEG, 1, 4.0, 1, 0, &SHIP_05}};
// Two fans per barrel, red for muzzle 0 and the larger bullets for muzzle 1.
constexpr TurretShot TWIN_UNLIMITED[] = {
    {ShotKind::FAN, 0, 4.7, 4, 4, &TWIN_RED}, {ShotKind::FAN, 0, 4.9, 4, 4, &TWIN_RED},
    {ShotKind::FAN, 1, 5.5, 1, 2, &TWIN_BIG}, {ShotKind::FAN, 1, 5.2, 1, 2, &TWIN_BIG}};
constexpr TurretShot TWIN_SIMPLE[] = {{ShotKind::DEG, 0, 2.5, 1, 0, &TWIN_065},
                                      {ShotKind::DEG, 1, 2.0, 1, 0, &TWIN_065}};
constexpr ModeVolleys TWIN_VOLLEYS{{50, TWIN_SIMPLE}, {25, TWIN_ORIGINAL}, {12, TWIN_UNLIMITED}};

constexpr BulletLook HEAVY_06{bullet11_B, 4, 1, 1.0, 0, 0.6};
constexpr BulletLook HEAVY_08{bullet56, 4, 1, 1.0, 0, 0.8};
constexpr BulletLook HEAVY_07{bullet11_B, 4, 1, 1.0, 0, 0.7};
constexpr TurretShot HEAVY_ORIGINAL[] = {{ShotKind::FAN, 0, 3.0, 3, 4, &HEAVY_06}};
constexpr TurretShot HEAVY_UNLIMITED[] = {{ShotKind::FAN, 0, 2.0, 9, 3, &HEAVY_08}};
constexpr TurretShot HEAVY_SIMPLE[] = {{ShotKind::FAN, 0, 3.0, 3, 2, &HEAVY_07}};
constexpr ModeVolleys HEAVY_VOLLEYS{
    {40, HEAVY_SIMPLE}, {40, HEAVY_ORIGINAL}, {30, HEAVY_UNLIMITED}};

constexpr BulletLook FLYER_ORIGINAL_LOOK{bullet30, 6, 1, 1.5, 0, 0.8};
constexpr BulletLook FLYER_UNLIMITED_LOOK{bullet44, 4, 1, 1.0, 0, 0.5};
constexpr BulletLook FLYER_SIMPLE_LOOK{bullet42, 6, 1, 1.5, 0, 1.2};
constexpr TurretShot FLYER_ORIGINAL[] = {{ShotKind::DEG, 0, 4.0, 1, 0, &FLYER_ORIGINAL_LOOK}};
constexpr TurretShot FLYER_UNLIMITED[] = {{ShotKind::FAN, 0, 4.0, 3, 3, &FLYER_UNLIMITED_LOOK}};
constexpr TurretShot FLYER_SIMPLE[] = {{ShotKind::DEG, 0, 3.0, 1, 0, &FLYER_SIMPLE_LOOK}};
constexpr ModeVolleys FLYER_VOLLEYS{
    {80, FLYER_SIMPLE}, {40, FLYER_ORIGINAL}, {10, FLYER_UNLIMITED}};

// A ship turret stands on its ship's centre while it aims, then at its
// mount for the ship's current direction image.
bool ShipTurretReady(CMover* t, const int8_t* posX, const int8_t* posY, Gate gate) {
    // The order matters: it snaps to the ship's centre, then aims from there, and only then adds
    // the mount offset. An inactive turret returns before aiming.
    UpdateAttachedPartSnap(t);
    if (!t->IsActive()) return false;
    AimAtShipStep(t);
    // The mount follows the parent's current direction image, so it moves as the ship turns.
    const int32_t mount = DirectionImage(t->parent);
    t->x += posX[mount];
    t->y += posY[mount];
    // True when the gate lets it fire this frame.
    return !Gated(t, gate);
}

CMover* AttachShipTurret(CMover* owner, const int8_t* posX, const int8_t* posY, int32_t life,
                         int32_t score, MoverRoutine update) {
    // The starting mount comes from the owner's direction when the turret is attached;
    // ShipTurretReady picks it again every frame.
    const int32_t mount = DirectionImage(owner);
    CMover* t = AttachTurret(false, owner, zakoShip01_cannon, posX[mount], posY[mount], life,
                             score, update, ShipCannonDestroyed);
    if (!t) return nullptr;
    t->factorX = t->factorY = 0; // it snaps onto the ship's centre
    t->onGround = 1;
    return t;
}

// A turret its owner draws as one of its children.
CMover* AttachChildTurret(CMover* owner, ImageHandle* images, double dx, double dy, int32_t life,
                          int32_t child, MoverRoutine update, MoverRoutine death) {
    // Slots outside 0-15 are refused before a turret is allocated.
    if (child < 0 || child >= 16) return nullptr;
    CMover* t = AttachTurret(true, owner, images, dx, dy, life, 0, update, death);
    if (!t) return nullptr;
    // DoNothing stops the world from drawing it on its own; the owner draws it through children.
    t->draw = DoNothing;
    owner->children[child] = t;
    return t;
}

// The middle enemy 04 cannon's cycle of 200 steps on its fire clock.
constexpr int32_t ME04_CYCLE = 200;
// Fires strictly between ages 60 and 120. Outside simple mode, age wraps to 0 at 200, so the cycle
// repeats; in simple, age runs on and it fires only once.
constexpr int32_t ME04_FIRE_FROM = 60;
constexpr int32_t ME04_FIRE_TO = 120;

Point Middle04Muzzle(const CMover* t) {
    const int32_t f = DirectionImage(t);
    return {t->x + middleCannonMuzzleX[f], t->y + middleCannonMuzzleY2[f]};
}

// The middle enemy 03 cannon fires one volley in its life.
bool Middle03VolleyStep(int32_t age) {
    // Unlimited fires on multiples of 8 from 51 to 109, which is ages 56, 64, up to 104: seven
    // volleys. Other modes fire four, at ages 60 to 84.
    if (gameMode == MODE_UNLIMITED) return age % 8 == 0 && age > 50 && age < 110;
    return age == 60 || age == 68 || age == 76 || age == 84;
}

struct Middle03Volley {
    double speeds[3]; // barrels Y1, Y2, Y3
    int32_t count;
    ImageHandle* images;
};

const Middle03Volley& Middle03VolleyOf(int32_t mode) {
    static const Middle03Volley simple{{3.0, 2.8, 2.6}, 1, bullet09_G};
    static const Middle03Volley original{{5.0, 4.8, 4.6}, 1, bullet19};
    static const Middle03Volley unlimited{{6.0, 5.6, 5.2}, 5, bullet41};
    // Any mode other than unlimited or original gets the simple volley.
    return mode == MODE_UNLIMITED ? unlimited : mode == MODE_ORIGINAL ? original : simple;
}

// One fan of the middle enemy 02 turret: speed and heading offset (degrees).
struct Middle02Fan {
    double speed;
    double offset;
};
// Each row fires a whole fan; original fires 6 rows of 7 bullets, which is 42 per beat.
constexpr Middle02Fan ME02_ORIGINAL[] = {{5.0, 0}, {4.5, 1}, {4.5, -1},
                                         {4.0, 0}, {4.0, 2}, {4.0, -2}};
constexpr Middle02Fan ME02_UNLIMITED[] = {
    {6.0, 0},   {5.5, 1},  {5.5, -1}, {5.0, 0},  {5.0, 2},  {5.0, -2}, {4.5, 1.5}, {4.5, -1.5},
    {4.5, 3},   {4.5, -3}, {4.0, 0},  {4.0, 2},  {4.0, -2}, {4.0, 4},  {4.0, -4}};
constexpr Middle02Fan ME02_SIMPLE[] = {{4.0, 0}};

int32_t Middle02Period() {
    switch (gameMode) {
    case MODE_ORIGINAL: {
        const int32_t level = gameWorld.playerShip.shotLevel;
        // In original the period shortens with the player's shot level: 80 at 0 or below, 65 at 1,
        // 50 at 2 and above. An unlisted mode gives 0.
        return level <= 0 ? 80 : level == 1 ? 65 : 50;
    }
    case MODE_UNLIMITED: return 25;
    case MODE_SIMPLE: return 60;
    default: return 0;
    }
}

} // namespace

CMover* AttachShipCannon(CMover* owner) {
    return AttachShipTurret(owner, shipCannon01PosX, shipCannon01PosY, 240, 310,
                            ShipCannonUpdate);
}

CMover* AttachShipCannonTwin(CMover* owner) {
    return AttachShipTurret(owner, shipCannonTwinPosX, shipCannonTwinPosY, 1000, 310,
                            ShipCannonTwinUpdate);
}

CMover* AttachShipCannonHeavy(CMover* owner) {
    return AttachShipTurret(owner, shipCannonHeavyPosX, shipCannonHeavyPosY, 1500, 740,
                            ShipCannonHeavyUpdate);
}

CMover* AttachFlyerCannon(CMover* owner) {
    // Its life is the owner's maxLife, it sits in child slot 0, and it starts on direction frame
    // 16.
    CMover* t = AttachChildTurret(owner, zakoFly03_cannon, 0, -6, owner->maxLife, 0,
                                  FlyerCannonUpdate, FlyerCannonDestroyed);
    if (!t) return nullptr;
    t->imageIndex = 16;
    t->onGround = 1;
    return t;
}

CMover* AttachMiddleEnemy04Cannon(CMover* owner, int32_t dx, int32_t dy, int32_t child) {
    // Takes the owner's current life, not its maxLife.
    return AttachChildTurret(owner, middleEnemy03_cannon, dx, dy, owner->life, child,
                             MiddleEnemy04CannonUpdate, MiddleEnemy04CannonDestroyed);
}

CMover* AttachMiddleEnemy03Cannon(CMover* owner, int32_t dx, int32_t dy, int32_t child) {
    return AttachChildTurret(owner, middleEnemy03_cannon, dx, dy, owner->life, child,
                             MiddleEnemy03CannonUpdate, MiddleEnemy03CannonDestroyed);
}

CMover* AttachMiddleEnemy02Cannon(CMover* owner) {
    return AttachChildTurret(owner, middleEnemy02_cannon, 0, -48, owner->life, 0,
                             MiddleEnemy02CannonUpdate, MiddleEnemy02CannonDestroyed);
}

void ShipCannonUpdate(CMover* t) {
    if (ShipTurretReady(t, shipCannon01PosX, shipCannon01PosY, SHIP_GATE))
        FireVolley(t, SHIP_VOLLEYS, ShipMuzzle);
}

void ShipCannonTwinUpdate(CMover* t) {
    if (ShipTurretReady(t, shipCannonTwinPosX, shipCannonTwinPosY, TWIN_GATE))
        FireVolley(t, TWIN_VOLLEYS, ShipMuzzle);
}

void ShipCannonHeavyUpdate(CMover* t) {
    if (ShipTurretReady(t, shipCannonHeavyPosX, shipCannonHeavyPosY, SHIP_GATE))
        FireVolley(t, HEAVY_VOLLEYS, ShipMuzzle);
}

void FlyerCannonUpdate(CMover* t) {
    // Does nothing on a frame when FollowOwner reports false.
    if (!FollowOwner(t)) return;
    AimAtShipStep(t);
    if (!Gated(t, LOW_GATE)) FireVolley(t, FLYER_VOLLEYS, FlyerMuzzle);
}

void MiddleEnemy04CannonUpdate(CMover* t) {
    if (!FollowOwner(t) || Gated(t, LOW_GATE)) return;
    // It turns its frame only outside the firing window.
    const bool turning = t->age < ME04_FIRE_FROM || t->age > ME04_FIRE_TO;
    if (gameMode == MODE_ORIGINAL) {
        // Aimed from the owner's centre; one shot per volley along the image.
        const CMover& ship = gameWorld.playerShip;
        // In original the angle is worked out again each frame from the owner's centre, not from
        // the turret.
        t->angle = MirroredAngleFromTo(t->parent->x, t->parent->y, ship.x, ship.y);
    }
    if (turning) TurnFrameTowardAngle(t);
    if (gameMode != MODE_SIMPLE && t->age == ME04_CYCLE) t->age = 0;
    const bool firing = ME04_FIRE_FROM < t->age && t->age < ME04_FIRE_TO;
    // Every third frame in ages 61 to 119: ages 63, 66, up to 117, which is 19 shots. Speed rises
    // by (age-60)/8: in original that is 3.375 at age 63 and 10.125 at age 117.
    if (firing && t->age % 3 == 0) {
        PlaySe(enemyFireSounds[2]); // bigTank01/gun18_c
        const Point m = Middle04Muzzle(t);
        const double climb = (t->age - ME04_FIRE_FROM) / 8.0;
        if (gameMode == MODE_ORIGINAL)
            FireBulletFan(m.x, m.y, Dir32ToRad(DirectionImage(t)), 3 + climb, 1, 0, bullet42, 6,
                          1, 1.5, 1, t, 1.0, false);
        else
            // Centred on the heading itself, which holds still while it fires.
            FireBulletFan(m.x, m.y, PI_F - t->angle, (gameMode == MODE_UNLIMITED ? 4 : 1) + climb,
                          gameMode == MODE_UNLIMITED ? 8 : 1, DegToRad(20), bullet53, 6, 1, 1.5,
                          0, t, 1.0, false);
    }
    // Outside original it turns toward the ship only when not firing, so the heading stays still
    // during a burst.
    if (gameMode != MODE_ORIGINAL && !firing) TurnTowardShip(t);
}

void MiddleEnemy03CannonUpdate(CMover* t) {
    if (!FollowOwner(t)) return;
    AimAtShipStep(t);
    if (!Middle03VolleyStep(t->age)) return;
    PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
    const Middle03Volley& v = Middle03VolleyOf(gameMode);
    // All three barrels take the heading from the turret's centre to the ship. Each fires a
    // 45-degree fan: five bullets in unlimited, one otherwise.
    const double h = AngleToShip(t->x, t->y);
    const int32_t f = DirectionImage(t);
    const int8_t* barrels[3] = {middleCannonMuzzleY1, middleCannonMuzzleY2, middleCannonMuzzleY3};
    for (int32_t k = 0; k < 3; k++)
        FireBulletFan(t->x + middleCannonMuzzleX[f], t->y + barrels[k][f], h, v.speeds[k], v.count,
                      DegToRad(45), v.images, 6, 1, 1.5, 0, t, 1.0, false);
}

void MiddleEnemy02CannonUpdate(CMover* t) {
    if (!FollowOwner(t)) return;
    AimAtShipStep(t);
    if (Gated(t, LOW_GATE) || !OnBeat(t->age, Middle02Period())) return;
    PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
    const int32_t f = DirectionImage(t);
    const double x = t->x + middleEnemy02CannonMuzzleX[f];
    const double y = t->y + middleEnemy02CannonMuzzleY[f];
    const double a = Dir32ToRad(f);
    // Simple-mode values by default; original and unlimited overwrite them.
    std::span<const Middle02Fan> fans = ME02_SIMPLE;
    ImageHandle* images = bullet10_R;
    double size = 1.25;
    int32_t count = 5, spread = 30;
    if (gameMode == MODE_ORIGINAL) {
        fans = ME02_ORIGINAL;
        images = bullet10_B;
        size = 0.8;
        count = 7;
        spread = 20;
    } else if (gameMode == MODE_UNLIMITED) {
        fans = ME02_UNLIMITED;
        size = 0.6;
        count = 7;
        spread = 20;
    }
    // Each row is turned by its offset in degrees. Unlimited fires 15 rows of 7, which is 105
    // bullets per beat, while simple fires one row of 5.
    for (const Middle02Fan& fan : fans)
        FireBulletFan(x, y, a + DegToRadF(fan.offset), fan.speed, count, DegToRad(spread), images,
                      4, 1, 2.0, 0, t, size, false);
}

void ShipCannonDestroyed(CMover* t) { BreakPart(t, hahen_green, 3); }
void FlyerCannonDestroyed(CMover* t) { BreakPart(t, hahen_green, 3); }

void MiddleEnemy04CannonDestroyed(CMover* t) {
    // Killed first, then an explosion and two sets of debris of different sizes.
    t->Kill();
    TurretExplosion(t, 1.0);
    TurretDebris(t, 0.5, hahen_silver, 4);
    TurretDebris(t, 1.0, hahen_parts01, 2);
}

// Dies just as the middle enemy 04 cannon does.
void MiddleEnemy03CannonDestroyed(CMover* t) { MiddleEnemy04CannonDestroyed(t); }

void MiddleEnemy02CannonDestroyed(CMover* t) {
    // A single explosion with ten blue debris pieces.
    t->Kill();
    TurretExplosion(t, 1.0);
    TurretDebris(t, 1.0, hahen_blue, 10);
}

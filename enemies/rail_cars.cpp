/*
 * Spawns two kinds of rail car into groundEnemies and drives each one through the route routine
 * stored as its update. Heavy routes call HeavyCarStep with a static HeavyRoute. On the first step
 * FaceTrack swaps in the direction's pictures, shadow, box and layer; then HeavyCarVolley moves
 * the car and runs the open, fire and close cycle counted in timer, and ApplyLeave ends timed
 * routes. Light routes call LightCarStep with a LightRoute, which mounts one tank at age 0 and
 * another at secondAge and makes the car a target only while timer is 2.
 */
#include "enemies/rail_cars.h"

#include <algorithm>
#include <cmath>
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/bullet_cancel.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/mine_chain.h"
#include "enemies/muzzle_flashes.h"
#include "enemies/ships_map_cannons.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

// Used for both the spawn layer and the shadow layer.
constexpr int32_t CAR_LAYER = 5;
constexpr int32_t GUNS = 8;
// Below this line a heavy car holds its frame and fires no more.
constexpr double VOLLEY_LINE = 340;
// A still car would turn its wheels never; keep the period finite.
constexpr double STILL_WHEEL_PERIOD = 99999;

// Up and to the ship's side.
constexpr double FIRE_LEFT = 4.36332313;   // 250 degrees
constexpr double FIRE_RIGHT = 5.061454831; // 290 degrees

// Blast sound numbers of enemyBlastSounds.
constexpr int32_t BOM20_C = 12;
// The door sound of RunDoors and the firing sound of the volley.
SoundHandle& Mecha33() { return enemySounds[1]; }
SoundHandle& Don02() { return enemyFireSounds[1]; }

struct Direction {
    ImageHandle* heavy; // 16 frames: 0 closed, 15 open
    ImageHandle* shadow;
    ImageHandle* light; // 4 running frames
};
const Direction RIGHT{train01_toR, toR_shadow, train02_toR};
const Direction LEFT{train01_toL, toL_shadow, train02_toL};
const Direction DOWN{train01_toB, toB_shadow, train02_toB};
const Direction UP{train01_toT, toT_shadow, train02_toT};

struct Box {
    int32_t left, right, top, bottom;
};
// The light and heavy vertical boxes mirror each other, one reaching 56 below and 48 above, the
// other the reverse.
constexpr Box WIDE{56, 56, 48, 48};
constexpr Box TALL_LIGHT{32, 32, 48, 56};
constexpr Box TALL_HEAVY{32, 32, 56, 48};

struct Guns {
    int8_t dx[GUNS], dy[GUNS];
};
// Guns 0 to 3 and guns 4 to 7 form two rows of four, 23 pixels apart in x on horizontal tracks:
// for example, gun 0 is at (-39, -16) and gun 4 at (-32, -24).
constexpr Guns HORIZONTAL_GUNS{{-39, -16, 7, 30, -32, -9, 14, 37},
                               {-16, -12, -8, -4, -24, -20, -16, -12}};
constexpr Guns VERTICAL_GUNS{{-24, -16, -8, 0, 1, 9, 17, 25}, {0, -15, -30, -45, 4, -11, -26, -41}};

// A timed route's leave ages: past the first the car cannot be hit, past the
// second it is removed. Divided by the car's speed where perSpeed is set.
struct Leave {
    bool timed;
    double untouchable, vanish;
    bool perSpeed;
};
constexpr Leave STAYS{false, 0, 0, false};

// With perSpeed the limits shrink as speed grows: HeavyCarRunLeftTimed at speed 2 stops being a
// target after age 223.5 and is removed after age 250.
void ApplyLeave(CMover* car, const Leave& l) {
    if (!l.timed) return;
    const double d = l.perSpeed ? car->speed : 1;
    if (car->age > l.untouchable / d) car->hitMode = HIT_NONE;
    if (car->age > l.vanish / d) car->Vanish();
}

// Set on the route's first step: a layer of 0 keeps the spawn layer.
void FaceTrack(CMover* car, ImageHandle* images, ImageHandle* shadow, Box box, int32_t layer) {
    car->images = images;
    car->shadowImages = shadow;
    car->boxLeft = box.left;
    car->boxRight = box.right;
    car->boxTop = box.top;
    car->boxBottom = box.bottom;
    if (layer) car->layer = layer;
}

struct HeavyRoute {
    const Direction* direction;
    Box box;
    int32_t startLayer; // set on the first step, 0 for none
    int32_t everyLayer; // set on every step, 0 for none
    int32_t openFrame;
    const Guns* guns;
    Leave leave;
};

void HeavyCarStep(CMover* car, const HeavyRoute& r) {
    if (car->age == 0)
        FaceTrack(car, r.direction->heavy, r.direction->shadow, r.box, r.startLayer);
    HeavyCarVolley(car, r.openFrame, r.guns->dx, r.guns->dy);
    ApplyLeave(car, r.leave);
    // everyLayer is applied after the volley on every step, so it overrides any layer set on the
    // first step.
    if (r.everyLayer) car->layer = r.everyLayer;
}

struct Mount {
    int32_t dx, dy;
};

// Tank mounts: first at age 0, second when age equals secondAge. tankPath is each tank's
// hit-window routine, and marginX is the horizontal margin passed to Move.
struct LightRoute {
    const Direction* direction;
    Box box;
    int32_t startLayer;
    int32_t everyLayer;
    Mount first;
    int32_t secondAge;
    Mount second;
    double tankAngle;
    int32_t tankLayer;
    MoverRoutine tankPath;
    int32_t marginX;
    Leave leave;
};

constexpr double TANK_ANGLE_193 = 3.368485456;
constexpr double TANK_ANGLE_14 = 0.244346095;

void MountTank(CMover* car, const LightRoute& r, Mount m) {
    SpawnLightCarTank(car->x + m.dx, car->y + m.dy, r.tankAngle, 0, r.tankPath, r.tankLayer, car);
}

void LightCarStep(CMover* car, const LightRoute& r) {
    if (car->age == 0) {
        FaceTrack(car, r.direction->light, r.direction->shadow, r.box, r.startLayer);
        MountTank(car, r, r.first);
    }
    if (car->age == r.secondAge) MountTank(car, r, r.second);
    car->Move(r.marginX, 2000, 50, true, false);
    WobbleY(car, 1);
    // A target only once both its tanks are destroyed.
    car->hitMode = car->timer == 2 ? HIT_NORMAL : HIT_NONE;
    ApplyLeave(car, r.leave);
    if (r.everyLayer) car->layer = r.everyLayer;
}

// Cars on these routes are allocated with AllocObject's second argument true; all other routes
// pass false.
bool FrontOfList(MoverRoutine route) {
    return route == HeavyCarRunRight || route == HeavyCarRunRightLayer5 ||
           route == LightCarRunDown || route == LightCarRunRightTimed ||
           route == LightCarRunRightA || route == LightCarRunRightLayer5;
}

// Velocity is set once from angle and speed and is not changed in this file; speed is kept for
// ApplyLeave and the wheel period. Returns null for a null route or a full pool. The upward shadow
// stays only until the route's first step sets its own.
CMover* SpawnCar(double x, double y, double angle, double speed, MoverRoutine route,
                 ImageHandle* images, int32_t life, int32_t score, int32_t stars,
                 MoverRoutine death) {
    if (!route) return nullptr;
    CEnemy* car = AllocObject(gameWorld.groundEnemies, FrontOfList(route));
    if (!car) return nullptr;
    car->Init(x, y, speed * Cos(angle), speed * Sin(angle), images);
    car->onGround = 1;
    car->SetLife(life);
    car->scoreValue = score;
    car->itemDrops = stars;
    car->layer = CAR_LAYER;
    car->speed = speed;
    car->altitude = 5;
    car->shadowImages = toT_shadow;
    car->update = route;
    car->draw = DrawObjectDamaged;
    car->onDestroyed = death;
    return car;
}

// Starts the sixteen pictures forwards (opening) or backwards (closing), two
// steps each.
void RunDoors(CMover* car, double period) {
    // Resetting animTick starts the run from its first picture. Sixteen pictures at two steps each
    // take 32 steps, which matches the hold 31 steps after the opening.
    car->animTick = 0;
    car->animFrames = car->imageCount = 16;
    car->animPeriod = period;
    PlaySe(Mecha33());
    PlaySe(Mecha33());
}

void HoldFrame(CMover* car) { car->animFrames = car->imageCount = 1; }

void SilverDebris(const CMover* car) {
    ScatterParticles(car->x, car->y, 8, 1, 1, 1, hahen_silver, 0, 10);
    ScatterParticles(car->x, car->y, 8, 1, 1, 0.75, hahen_silver, 0, 10);
}

} // namespace

// Returns the car whether or not a shadow was attached.
CMover* SpawnHeavyCar(double x, double y, double angle, double speed, MoverRoutine route) {
    CMover* car = SpawnCar(x, y, angle, speed, route, train01_toT,
                           gameMode == MODE_UNLIMITED ? 500000 : 150000, 17680, 50,
                           HeavyCarDeath);
    if (car) AttachShadow(car, 1, CAR_LAYER);
    return car;
}

CMover* SpawnLightCar(double x, double y, double angle, double speed, MoverRoutine route) {
    CMover* car = SpawnCar(x, y, angle, speed, route, train02_toT,
                           gameMode == MODE_UNLIMITED ? 3000 : 1250, 6450, 25, LightCarDeath);
    if (!car) return nullptr;
    // A slower car turns its wheels more slowly.
    car->animFrames = car->imageCount = 4;
    // The period is 2 / speed, clamped to 1..99999 and rounded: speed 0.5 gives 4, speed 4 gives
    // 1, and speed 0 gives an unbounded ratio, capped at 99999.
    car->animPeriod = RoundToInt(std::min(std::max(2 / speed, 1.0), STILL_WHEEL_PERIOD));
    // From the first step on, LightCarStep sets hitMode.
    car->hitMode = HIT_NONE;
    AttachShadow(car, 1, CAR_LAYER);
    return car;
}

void HeavyCarVolley(CMover* car, int32_t openFrame, const int8_t* gunDx, const int8_t* gunDy) {
    car->Move(200, 2000, 50, true, true);
    WobbleY(car, 1);
    // t equals openFrame at the opening, and every later event is placed relative to it.
    const int32_t t = ++car->timer;
    const int32_t f = openFrame;
    if (t == f) {
        // Opening exposes it: what life it has left is cut down.
        if (car->life > 7500) car->SetLife(static_cast<int32_t>(car->life * 0.05));
        // Both cuts can apply at one opening: 150000 life drops to 7500 and then to 6000, 5000
        // drops only to 4000, and 2000 stays.
        if (car->life > 2400) car->SetLife(static_cast<int32_t>(car->life * 0.8));
        RunDoors(car, 2);
    }
    // After the door run the open picture is held and the firing angle is stored in angularSpeed:
    // FIRE_LEFT when the ship is left of the car.
    if (t == f + 31) {
        HoldFrame(car);
        car->angularSpeed = gameWorld.playerShip.x < car->x ? FIRE_LEFT : FIRE_RIGHT;
    }
    // Below VOLLEY_LINE every step ends here: no gun fires and the doors never close. timer keeps
    // counting past the reset point, so the cycle never restarts.
    if (car->y > VOLLEY_LINE) {
        HoldFrame(car);
        return;
    }
    // Gun i fires at f + 50 + 5i, so the eight shots run from f + 50 to f + 85.
    for (int32_t i = 0; i < GUNS; i++) {
        if (t != f + 50 + 5 * i) continue;
        const double gx = car->x + gunDx[i], gy = car->y + gunDy[i];
        PlaySe(Don02());
        // The mine's speed is the gun's y divided by 480, times 12: a gun at y 240 launches at 6,
        // one at y 400 at 10.
        SpawnEnemyMuzzleFlash(gx, gy, car->angularSpeed, 2.5, 0, car);
        // A gun lower on the screen launches its mine faster.
        SpawnHomingMine(gx, gy, car->angularSpeed, gy / 480 * 12, car);
    }
    if (t == f + 100) RunDoors(car, -2);
    // Resetting timer to f - 50 makes the next opening come 50 steps later, so one full cycle
    // takes 181 steps.
    if (t == f + 131) {
        HoldFrame(car);
        car->timer = f - 50;
    }
}

void HeavyCarRunRight(CMover* car) {
    // Heavy routes open at 200 with the horizontal guns, except HeavyCarRunUp, which opens at 300
    // with the vertical ones.
    static const HeavyRoute r{&RIGHT, WIDE, 7, 0, 200, &HORIZONTAL_GUNS, STAYS};
    HeavyCarStep(car, r);
}
void HeavyCarRunRightLayer5(CMover* car) {
    static const HeavyRoute r{&RIGHT, WIDE, 0, 5, 200, &HORIZONTAL_GUNS, STAYS};
    HeavyCarStep(car, r);
}
void HeavyCarRunLeft(CMover* car) {
    static const HeavyRoute r{&LEFT, WIDE, 0, 0, 200, &HORIZONTAL_GUNS, STAYS};
    HeavyCarStep(car, r);
}
void HeavyCarRunLeftLayer7(CMover* car) {
    static const HeavyRoute r{&LEFT, WIDE, 0, 7, 200, &HORIZONTAL_GUNS, STAYS};
    HeavyCarStep(car, r);
}
void HeavyCarRunLeftTimed(CMover* car) {
    static const HeavyRoute r{&LEFT, WIDE, 0, 0, 200, &HORIZONTAL_GUNS, {true, 447, 500, true}};
    HeavyCarStep(car, r);
}
void HeavyCarRunUp(CMover* car) {
    static const HeavyRoute r{&UP, TALL_HEAVY, 0, 0, 300, &VERTICAL_GUNS,
                              {true, 1050, 1130, false}};
    HeavyCarStep(car, r);
}

void LightCarRunRightA(CMover* car) {
    static const LightRoute r{&RIGHT, WIDE, 7, 0, {27, -17}, 65, {-26, -29}, TANK_ANGLE_193, 9,
                              PathIntangibleUntil60, 200, STAYS};
    LightCarStep(car, r);
}
void LightCarRunRightLayer5(CMover* car) {
    // Runs the route and then forces layer 5, so the layer 7 set on the first step does not last
    // beyond that step.
    LightCarRunRightA(car);
    car->layer = 5;
}
void LightCarRunRightTimed(CMover* car) {
    static const LightRoute r{&RIGHT, WIDE, 7, 0, {27, -17}, 60, {-26, -29}, TANK_ANGLE_193, 9,
                              PathIntangibleAfter400, 200, {true, 500, 520, false}};
    LightCarStep(car, r);
}
void LightCarRunLeftA(CMover* car) {
    static const LightRoute r{&LEFT, WIDE, 0, 7, {-26, -29}, 65, {27, -17}, TANK_ANGLE_193, 9,
                              PathIntangibleUntil60B, 200, STAYS};
    LightCarStep(car, r);
}
void LightCarRunLeftB(CMover* car) {
    static const LightRoute r{&LEFT, WIDE, 0, 0, {-26, -29}, 65, {27, -17}, TANK_ANGLE_193, 7,
                              PathIntangibleUntil60B, 200, STAYS};
    LightCarStep(car, r);
}
void LightCarRunLeftTimed(CMover* car) {
    static const LightRoute r{&LEFT, WIDE, 0, 0, {-26, -29}, 65, {27, -17}, TANK_ANGLE_193, 7,
                              PathIntangibleAfter680, 300, {true, 470, 500, true}};
    LightCarStep(car, r);
}
void LightCarRunDown(CMover* car) {
    static const LightRoute r{&DOWN, TALL_LIGHT, 0, 0, {-8, -7}, 65, {11, -39}, TANK_ANGLE_193, 7,
                              PathIntangibleOutside100To777, 200, {true, 540, 595, true}};
    LightCarStep(car, r);
}
void LightCarRunUp(CMover* car) {
    static const LightRoute r{&UP, TALL_LIGHT, 0, 0, {11, -39}, 65, {-8, -7}, TANK_ANGLE_14, 7,
                              PathIntangibleOutside100To920, 200, {true, 1050, 1130, false}};
    LightCarStep(car, r);
}

// Tank hit windows: hittable from age 60; made untouchable after age 400 or 680; or hittable only
// from age 100 to 777 or to 920, inclusive.
void PathIntangibleUntil60(CMover* t) { t->hitMode = t->age < 60 ? HIT_NONE : HIT_NORMAL; }
void PathIntangibleUntil60B(CMover* t) { t->hitMode = t->age < 60 ? HIT_NONE : HIT_NORMAL; }
void PathIntangibleAfter400(CMover* t) {
    if (t->age > 400) t->hitMode = HIT_NONE;
}
void PathIntangibleAfter680(CMover* t) {
    if (t->age > 680) t->hitMode = HIT_NONE;
}
void PathIntangibleOutside100To777(CMover* t) {
    t->hitMode = t->age < 100 || t->age > 777 ? HIT_NONE : HIT_NORMAL;
}
void PathIntangibleOutside100To920(CMover* t) {
    t->hitMode = t->age < 100 || t->age > 920 ? HIT_NONE : HIT_NORMAL;
}

// Kill comes first, and position and velocity are read afterwards for the effects: four bright
// bursts of shrinking scale over the ring, cancelled bullets, and a shake of (15, 3) against the
// light car's (5, 1).
void HeavyCarDeath(CMover* car) {
    car->Kill();
    const double x = car->x, y = car->y;
    SpawnExplosionBurst(x, y, car->vx, car->vy, 17);
    SpawnEffect(x, y, redRing, 5, 17, 1, EffectGrowFade);
    for (double scale : {0.6, 0.5, 0.3, 0.3})
        SpawnEffectBright(x, y, redRing, 4, 17, scale, EffectBurst);
    PlayLargeBlastChord();
    SilverDebris(car);
    CancelBullets(car, 1, 1, 2);
    StartScreenShake(15, 3);
}

// Unlike the heavy car, it cancels no bullets.
void LightCarDeath(CMover* car) {
    car->Kill();
    SpawnExplosionBurst(car->x, car->y, car->vx, car->vy, 17);
    SpawnEffect(car->x, car->y, redRing, 5, 17, 0.6, EffectGrowFade);
    PlaySe(blastSounds[BOM20_C]);
    SilverDebris(car);
    StartScreenShake(5, 1);
}

/*
 * Spawns and runs two gunboat hulls, two map cannons (one on the ground, one hovering) and a tank
 * that rides a rail car. Each spawner takes a pool slot, fills in life, score, drops, hit box and
 * layer, then attaches a shadow and any turrets or gun. Each step's update moves the body and
 * puffs smoke from its mounts depending on its timer. The destroyed routines kill the body, then
 * add explosions, sounds, debris and sometimes a break mark. The car tank keeps its car in parent
 * and the car's serial in factorX, and compares the two each step to tell whether the slot still
 * holds that car.
 */
#include "enemies/ships_map_cannons.h"

#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/attached_parts.h"
#include "enemies/scenery.h"
#include "enemies/tanks.h"
#include "enemies/turret_tables.h"
#include "enemies/turrets.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

// Each body's shadow is attached on the same layer as the body, so a hull and its shadow share
// SHIP_LAYER.
constexpr int32_t SHIP_LAYER = 3, GROUND_CANNON_LAYER = 5, HOVER_CANNON_LAYER = 17;
constexpr int32_t SMOKE_LAYER = 17;
// Hulls and the car tank have 32 direction images; the remainder of imageIndex by this count
// indexes the 32-entry mount tables.
constexpr int32_t DIRECTIONS = 32;

// Blast sound numbers of enemyBlastSounds.
constexpr int32_t BOM23 = 3, BOM19_A = 5, BOM17_A = 6, MIZU10 = 14, MIZU10_B = 15;

// Per-kind constants that SpawnHull copies into a new hull; stars becomes itemDrops, and update
// and onDestroyed become the hull's routines.
struct Hull {
    ImageHandle* images;
    ImageHandle* shadow;
    int32_t life, score, stars;
    MoverRoutine update, onDestroyed;
};

// Velocity comes from angle and speed, but the stored heading is mirrored as PI_F - angle, the
// same form ZakoFly03Update uses. For example, an angle of 0 (sailing right) stores pi. A null
// path becomes DoNothing, because SailHull calls pathRoutine on every step without checking it.
// Returns null, with nothing attached, when the ground pool has no free slot.
CMover* SpawnHull(const Hull& k, double x, double y, double angle, double speed,
                  MoverRoutine path) {
    CEnemy* s = AllocObject(gameWorld.groundEnemies, true);
    if (!s) return nullptr;
    s->Init(x, y, Cos(angle) * speed, Sin(angle) * speed, k.images);
    s->speed = speed;
    s->angle = PI_F - angle;
    s->pathRoutine = path ? path : DoNothing;
    s->draw = DrawObjectDamaged;
    s->onGround = 1;
    s->imageCount = DIRECTIONS;
    s->altitude = 5;
    s->layer = SHIP_LAYER;
    s->SetLife(k.life);
    s->scoreValue = k.score;
    s->itemDrops = k.stars;
    // The hit box reaches 32 pixels to every side of the centre.
    s->boxLeft = s->boxRight = s->boxTop = s->boxBottom = 32;
    s->update = k.update;
    s->onDestroyed = k.onDestroyed;
    s->shadowImages = k.shadow;
    AttachShadow(s, 1, SHIP_LAYER);
    return s;
}

// Smoke from a turret mount of the hull's current direction image.
void SmokeFromMount(const CMover* s, const int8_t* mountX, const int8_t* mountY) {
    // Both mount tables are indexed by the same direction image the hull is drawn with, so the
    // smoke follows the turret as the hull turns.
    const int32_t f = s->imageIndex % DIRECTIONS;
    SpawnFireSmoke(s->x + mountX[f], s->y + mountY[f], 0, -0.4, 0.15, SMOKE_LAYER);
}

// Each step turns the image toward the heading, moves the hull, then calls the path routine last.
void SailHull(CMover* s) {
    TurnFrameTowardAngle(s);
    s->Move(200, 2000, 50, true, true);
    s->pathRoutine(s);
}

// The gun is the cannon's first child, drawn with it.
CMover* SpawnMapCannon(double x, double y, bool onGround, ImageHandle* images,
                       ImageHandle* shadow, double shadowScale, int32_t layer, int32_t life,
                       int32_t score) {
    // The ground flag picks both the pool and, below, the altitude (0 or 40) and the flag passed
    // to the gun.
    CEnemy* c = onGround ? AllocObject(gameWorld.groundEnemies) : AllocObject(gameWorld.airEnemies);
    if (!c) return nullptr;
    c->Init(x, y, 0, 0, images);
    // Half of them spin their nine pictures backwards.
    c->animFrames = c->imageCount = 9;
    c->animPeriod = RandomUpTo(1) == 0 ? -2 : 2;
    c->onGround = onGround ? 1 : 0;
    c->altitude = onGround ? 0 : 40;
    c->layer = layer;
    c->SetLife(life);
    c->scoreValue = score;
    c->itemDrops = 2;
    c->boxLeft = c->boxRight = c->boxTop = c->boxBottom = 24;
    c->shadowImages = shadow;
    AttachShadow(c, shadowScale, layer);
    AttachMapCannonGun(c, onGround ? 1 : 0);
    return c;
}

// Puffs smoke only on every fourth step while timer is exactly 1. rise lifts the puff above the
// centre; for example, rise 6 at y 100 puts it at y 94.
void SmokeWithoutGun(const CMover* c, double rise, int32_t layer) {
    if (c->timer == 1 && c->age % 4 == 0) SpawnFireSmoke(c->x, c->y - rise, 0, -1, 0.2, layer);
}

// Shared opening of both cannon deaths; the effects still read x, y and velocity after Kill.
void MapCannonBlast(CMover* c) {
    c->Kill();
    SpawnExplosion(c->x, c->y, c->vx, c->vy, 1, 2, 17, blast01);
    SpawnEffect(c->x, c->y, redRing, 3, 17, 1, EffectGrowFade);
    PlaySe(blastSounds[BOM19_A]);
    PlaySe(blastSounds[BOM17_A]);
}

void CopperDebris(const CMover* c) { ScatterParticles(c->x, c->y, 6, 1, 1, 1, hahen_copper, 0, 6); }

// A car slot counts only while it is active and its serial still equals the one stored in factorX
// at spawn. A slot reused by another object fails the serial check. parent must be non-null, since
// SpawnLightCarTank reads it.
bool CarStillCarries(const CMover* tank) {
    const CMover* car = tank->parent;
    return car->IsActive() && car->serial == static_cast<int32_t>(tank->factorX);
}

} // namespace

// 480 life, 910 points and 2 drops, with a single ship cannon.
CMover* SpawnZakoShip01(double x, double y, double angle, double speed, MoverRoutine path) {
    static const Hull k{zakoShip01_base, zakoShip01_shadow, 480, 910, 2, ZakoShip01Update,
                        ZakoShip01Destroyed};
    CMover* s = SpawnHull(k, x, y, angle, speed, path);
    if (s) AttachShipCannon(s);
    return s;
}

// Twin and heavy turrets are attached only after the hull exists; the null return skips both.
CMover* SpawnZakoShip02(double x, double y, double angle, double speed, MoverRoutine path) {
    static const Hull k{zakoShip02_base, zakoShip02_shadow, 2000, 4260, 8, ZakoShip02Update,
                        ZakoShip02Destroyed};
    CMover* s = SpawnHull(k, x, y, angle, speed, path);
    if (!s) return nullptr;
    AttachShipCannonTwin(s);
    AttachShipCannonHeavy(s);
    return s;
}

// Ground cannon: shadow scale 1, 540 life and 540 points; its draw includes its attached part.
CMover* SpawnMapCannon03(double x, double y) {
    CMover* c = SpawnMapCannon(x, y, true, mapCannon03_base, mapCannon03_shadow, 1,
                               GROUND_CANNON_LAYER, 540, 540);
    if (!c) return nullptr;
    c->draw = DrawObjectAndPartDamaged;
    c->update = MapCannon03Update;
    c->onDestroyed = MapCannon03Destroyed;
    return c;
}

// Hovering cannon: shadow scale 0.75, 800 life and 400 points; DrawMapCannon02 adds the thruster
// flames.
CMover* SpawnMapCannon02(double x, double y) {
    CMover* c = SpawnMapCannon(x, y, false, mapCannon02_base, mapCannon02_shadow, 0.75,
                               HOVER_CANNON_LAYER, 800, 400);
    if (!c) return nullptr;
    c->draw = DrawMapCannon02;
    c->update = MapCannon02Update;
    c->onDestroyed = MapCannon02Destroyed;
    return c;
}

// car must be non-null, because its serial is read directly. Unlike the other spawners, nothing is
// returned, and itemDrops is left as Init sets it.
void SpawnLightCarTank(double x, double y, double angle, double speed, MoverRoutine path,
                       int32_t layer, CMover* car) {
    CEnemy* t = AllocObject(gameWorld.groundEnemies);
    if (!t) return;
    t->Init(x, y, Cos(angle) * speed, Sin(angle) * speed, tank01_base);
    t->speed = speed;
    t->angle = PI_F - angle;
    t->pathRoutine = path ? path : DoNothing;
    t->draw = DrawObjectDamaged;
    t->onGround = 1;
    t->imageCount = DIRECTIONS; // the first block of the tank01 sheet only
    t->altitude = 5;
    t->layer = layer;
    t->SetLife(250);
    t->scoreValue = 1500;
    t->boxLeft = t->boxRight = t->boxTop = t->boxBottom = 24;
    t->parent = car;
    // The serial is stored in the double field factorX and cast back to int32_t in
    // CarStillCarries.
    t->factorX = car->serial;
    t->update = LightCarTankUpdate;
    t->onDestroyed = LightCarTankDestroyed;
    t->shadowImages = tank01_shadow;
    AttachShadow(t, 1, layer);
    AttachCarTankCannon(t);
}

// Smoke from the single cannon mount on every third step, only while timer is exactly 1.
void ZakoShip01Update(CMover* s) {
    SailHull(s);
    if (s->age % 3 == 0 && s->timer == 1) SmokeFromMount(s, shipCannon01PosX, shipCannon01PosY);
}

// On every third step the twin mount smokes once timer is positive, and the heavy mount joins only
// at exactly 2. So timer 1 smokes one mount and timer 2 smokes both.
void ZakoShip02Update(CMover* s) {
    SailHull(s);
    if (s->age % 3 != 0) return;
    if (s->timer > 0) SmokeFromMount(s, shipCannonTwinPosX, shipCannonTwinPosY);
    if (s->timer == 2) SmokeFromMount(s, shipCannonHeavyPosX, shipCannonHeavyPosY);
}

// Same Move values as SailHull, but with the last flag false; smoke rises 6 pixels on layer 17.
void MapCannon03Update(CMover* c) {
    c->Move(200, 150, 50, true, false);
    SmokeWithoutGun(c, 6, 17);
}

// It bobs on its thrusters and, once past the middle of the screen, veers
// away from the centre line.
void MapCannon02Update(CMover* c) {
    // Screen speed and altitude move in opposite directions from the same pulse. For example, p =
    // 218 gives vy = 0.3 and lowers altitude by 0.225, and p = 38 gives vy = -0.3 and raises it by
    // 0.225.
    const int32_t p = PulseAlpha(c->age, 2);
    c->vy = (p - 128) / 300.0;
    c->altitude += (128 - p) / 400.0;
    c->Move(200, 150, 50, true, false);
    SmokeWithoutGun(c, 8, 18);
    // Each step below y 240 adds 0.1 away from x 360, so ten steps there change vx by 1.
    if (c->y > 240) c->vx += c->x > 360 ? 0.1 : -0.1;
}

// The car's velocity is copied before Tank01Update so the tank moves with it. Once the car no
// longer carries it, the tank is removed with Vanish rather than Kill.
void LightCarTankUpdate(CMover* t) {
    t->vx = t->parent->vx;
    t->vy = t->parent->vy;
    Tank01Update(t);
    if (!CarStillCarries(t)) t->Vanish();
}

// Flame scale cycles with age over 0.5, 0.75 and 1.0. The two flames sit 10 pixels either side and
// 15 below the centre, pointing at 135 and 225 degrees. The blend is reset to opaque before the
// body is drawn.
void DrawMapCannon02(CMover* c) {
    const double flame = (c->age % 3 + 2) / 4.0;
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    DrawImageRotatedF(static_cast<float>(c->x + 10), static_cast<float>(c->y + 15), flame,
                      DegToRad(135), flush_R[0], 1, 0);
    DrawImageRotatedF(static_cast<float>(c->x - 10), static_cast<float>(c->y + 15), flame,
                      DegToRad(225), flush_R[0], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
    DrawObjectAndPartDamaged(c);
}

// Water kill: splash plus two copper scatters at scales 1 and 0.75.
void ZakoShip01Destroyed(CMover* s) {
    s->Kill();
    SpawnExplosion(s->x, s->y, s->vx, s->vy, 1.5, 2, 17, blast01);
    SpawnEffect(s->x, s->y, redRing, 3, 17, 1, EffectGrowFade);
    SpawnWaterSplash(s->x, s->y, s->vx, s->vy, 1, 1);
    PlaySe(blastSounds[MIZU10_B]);
    ScatterParticles(s->x, s->y, 8, 1, 1, 1, hahen_copper, 0, 5);
    ScatterParticles(s->x, s->y, 8, 1, 1, 0.75, hahen_copper, 0, 5);
}

void ZakoShip02Destroyed(CMover* s) {
    s->Kill();
    SpawnExplosionBurst(s->x, s->y, s->vx, s->vy, 17);
    SpawnEffect(s->x, s->y, redRing, 3, 17, 1.2, EffectGrowFade);
    PlaySe(blastSounds[BOM19_A]);
    PlaySe(blastSounds[MIZU10]);
    // Debris scale is size / 10, so a size of 10 gives scale 1.
    const int32_t size = RandomRange(12, 8);
    ScatterParticles(s->x, s->y, 8, 1, 1, size / 10.0, hahen_copper, 0, 10);
}

// The break mark sits 15 pixels below the centre, with an image index from RandomUpTo(3).
void MapCannon03Destroyed(CMover* c) {
    MapCannonBlast(c);
    SpawnBreakMark(c->x, c->y + 15, breakMark48, RandomUpTo(3), 1, 1, c->layer);
    CopperDebris(c);
}

// The hovering cannon leaves no break mark.
void MapCannon02Destroyed(CMover* c) {
    MapCannonBlast(c);
    CopperDebris(c);
}

// The break mark is attached to the car through parent, 10 pixels below the tank.
void LightCarTankDestroyed(CMover* t) {
    t->Kill();
    SpawnExplosion(t->x, t->y, t->vx, t->vy, 1, 2, 17, blast01);
    PlaySe(blastSounds[BOM23]);
    PlaySe(blastSounds[BOM17_A]);
    AttachCarBreakMark(t->x, t->y + 10, breakMark_train02, 0, 1, 1, t->layer, t->parent);
    ScatterParticles(t->x, t->y + 5, 6, 1, 1, 1, hahen_green, 0, 6);
    // A car already gone may have handed its slot to another object.
    if (CarStillCarries(t)) t->parent->timer += 1;
}

/*
 * Builds and runs the heavy ground tanks from a table of Hull entries, one per hull picture, each
 * holding its images, shadow, animation, life and the offsets of its main cannon, sub cannons,
 * lock points and smoke sockets. NewHull allocates a hull and applies an entry; the spawn
 * functions then add score, the update routine, a shadow, two sub cannons with a lock point each
 * and a main cannon. Each update moves and wobbles the hull and calls Smoke, which finds the entry
 * again by matching the hull's image table. bigTank02's main cannon follows its hull and fires
 * volleys from sixteen muzzles. A destroyed hull becomes a wreck that glows brighter each frame
 * until it explodes and vanishes.
 */
#include "enemies/big_tanks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/boss_parts.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/scenery.h"
#include "enemies/turrets.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

struct Offset {
    int32_t dx, dy;
};

// Everything that differs between hull pictures. HullOf finds an entry by comparing image tables,
// so each entry's images must differ from every other entry's.
struct Hull {
    ImageHandle* images;
    ImageHandle* shadow;
    int32_t shadowFrame;
    int32_t frames, period; // period 0: a still picture
    // NewHull uses stage2Life when the current stage is 2 and life otherwise.
    int32_t life, stage2Life;
    // Offsets from the hull's centre; each lock point pairs with the sub cannon before it, e.g.
    // HULL45 puts sub1 at (8, 48) and its lock point 8 pixels lower at (8, 56).
    Offset mainCannon, sub1, lock1, sub2, lock2;
    // Off for the degree90 and degree43 pictures of bigTank02, whose smoke offsets are left empty.
    bool smokes;
    Offset smoke1, smoke2;
};

constexpr int32_t BIG_TANK01_LAYER = 3;
// SpawnBigTank02 puts the degree67_8 hull two layers above this, on layer 7.
constexpr int32_t BIG_TANK02_LAYER = 5;
// bigTank02 hulls whose period is a random sign times this.
constexpr int32_t RANDOM_DIRECTION_PERIOD = 4;
// Images 0..7 of the main cannon; the muzzle tables have nine columns because the mirrored faces
// read column 8 minus the image.
constexpr int32_t MAIN_CANNON_IMAGES = 8;
// BigTankDying blows the wreck up once its brightness reaches this.
constexpr int32_t WRECK_GLOW_END = 256;

const Hull HULL45{base45degree, bigTank01_shadow, 5, 5, 10, 7000, 14000,
                  {0, -45}, {8, 48}, {8, 56}, {75, -4}, {75, 4}, true, {8, 51}, {72, -1}};
const Hull HULL90{base90degree, bigTank01_shadow, 4, 5, 3, 6500, 32000,
                  {0, -47}, {-47, 35}, {-47, 43}, {47, 35}, {47, 43}, true, {-47, 42}, {47, 42}};
const Hull HULL225{base225degree, bigTank01_shadow, 1, 5, 10, 6500, 14000,
                   {0, -50}, {-8, -63}, {-8, -55}, {-74, -11}, {-74, -3}, true, {-8, -60},
                   {-74, -8}};
// A still picture: with one frame and period 0, NewHull leaves the animation period as Init set
// it.
const Hull HULL315{base315degree, bigTank01_shadow, 7, 1, 0, 6500, 14000,
                   {0, -49}, {6, -72}, {6, -64}, {75, -13}, {75, -5}, true, {6, -69}, {75, -10}};

// bigTank02's four pictures; the period of the first two is set by a random sign.
const Hull TANK02_HULLS[] = {
    {degree67_8, shadow_degree67_8, 0, 3, RANDOM_DIRECTION_PERIOD, 15000, 15000,
     {0, -65}, {75, -50}, {75, -50}, {45, 40}, {45, 40}, true, {8, 51}, {72, -1}},
    {degree158_8, shadow_degree158_8, 0, 3, RANDOM_DIRECTION_PERIOD, 15000, 15000,
     {0, -65}, {28, 48}, {28, 48}, {-78, 18}, {-78, 18}, true, {-8, -60}, {-74, -8}},
    {degree90, shadow_degree90, 0, 1, 0, 15000, 15000,
     {0, -65}, {56, 36}, {56, 36}, {-56, 36}, {-56, 36}, false, {}, {}},
    {degree43, shadow_degree43, 0, 4, 2, 15000, 15000,
     {0, -65}, {-8, 50}, {8, 50}, {-89, -11}, {-89, 11}, false, {}, {}},
};

// Muzzle k (0..3) of face 1 at main-cannon image c (0..8).
constexpr int8_t MAIN_MUZZLE_X[4][9] = {
    {-16, -3, 10, 23, 34, 45, 54, 61, 66},
    {-6, 7, 20, 32, 42, 51, 58, 63, 66},
    {5, 18, 30, 40, 50, 57, 63, 65, 66},
    {16, 28, 39, 50, 57, 63, 66, 67, 66},
};
// Face 1 uses these as they stand; MainCannonVolley mirrors them by sign for the other three
// faces.
constexpr int8_t MAIN_MUZZLE_Y[4][9] = {
    {49, 51, 50, 48, 44, 38, 30, 22, 13},
    {49, 49, 47, 43, 38, 32, 23, 12, 3},
    {49, 48, 44, 39, 32, 24, 15, 6, -7},
    {49, 46, 41, 34, 26, 17, 7, -3, -7},
};

// Linear search over all hull entries by image table; returns null for a mover whose images match
// none, and Smoke then does nothing.
const Hull* HullOf(const CMover* hull) {
    for (const Hull* h : {&HULL45, &HULL90, &HULL225, &HULL315})
        if (hull->images == h->images) return h;
    for (const Hull& h : TANK02_HULLS)
        if (hull->images == h.images) return &h;
    return nullptr;
}

// Allocates a hull in groundEnemies and applies the entry: velocity is speed along angle in
// radians, life depends on the stage, and the shadow frame comes from the entry. Returns null when
// the pool is full.
CEnemy* NewHull(const Hull& h, double x, double y, double angle, double speed, MoverRoutine path,
                int32_t layer) {
    CEnemy* t = AllocObject(gameWorld.groundEnemies);
    if (!t) return nullptr;
    t->Init(x, y, speed * Cos(angle), speed * Sin(angle), h.images);
    t->angle = angle;
    t->speed = speed;
    // A missing path becomes DoNothing, so BigTank01Hull90Update can call it without a check.
    t->pathRoutine = path ? path : DoNothing;
    t->animFrames = t->imageCount = h.frames;
    // Period 0 marks a still picture and keeps the period Init gave.
    if (h.period) t->animPeriod = h.period;
    t->SetLife(currentStage == 2 ? h.stage2Life : h.life);
    t->itemDrops = 40;
    t->layer = layer;
    t->onGround = 1;
    t->boxLeft = t->boxRight = 80;
    t->boxTop = t->boxBottom = 70;
    t->draw = DrawObjectDamaged;
    t->onDestroyed = OnBigTankDestroyed;
    t->shadowImages = h.shadow;
    // The entry's shadow frame is stored as the direction index.
    t->directionIndex = h.shadowFrame;
    return t;
}

// Adds the two sub cannons, each followed by its lock point with lock limit 2, in the ground pool
// and scrolling with the ground.
void AttachSubCannons(CMover* t, const Hull& h) {
    AttachTankSubCannon(t, h.sub1.dx, h.sub1.dy);
    AttachHitPart(t, h.lock1.dx, h.lock1.dy, 2, 0, 0);
    AttachTankSubCannon(t, h.sub2.dx, h.sub2.dy);
    AttachHitPart(t, h.lock2.dx, h.lock2.dy, 2, 0, 0);
}

// Shared setup of the four bigTank01 pictures: layer 3, altitude 5, and the update routine chosen
// by the caller.
CMover* SpawnBigTank01(const Hull& h, double x, double y, double angle, double speed,
                       MoverRoutine path, MoverRoutine update) {
    CEnemy* t = NewHull(h, x, y, angle, speed, path, BIG_TANK01_LAYER);
    if (!t) return nullptr;
    t->scoreValue = 24560;
    t->altitude = 5;
    t->update = update;
    AttachShadow(t, 1, t->layer);
    AttachSubCannons(t, h);
    AttachTankMainCannon(t, h.mainCannon.dx, h.mainCannon.dy);
    return t;
}

// Once a sub cannon is gone the hull smokes from its two sockets.
void Smoke(CMover* t) {
    // Every fourth frame of a hull with a nonzero timer, two plumes rise 0.4 pixels a frame from
    // the entry's smoke sockets.
    const Hull* h = HullOf(t);
    if (t->timer < 1 || t->age % 4 != 0 || !h || !h->smokes) return;
    SpawnFireSmoke(t->x + h->smoke1.dx, t->y + h->smoke1.dy, 0, -0.4, 0.3, 17);
    SpawnFireSmoke(t->x + h->smoke2.dx, t->y + h->smoke2.dy, 0, -0.4, 0.3, 17);
}

// Wobble scales with speed and is capped at 2: speed 0.3 gives 1.5, speed 0.5 or more gives 2, so
// a braking tank shakes less as it slows.
void Shake(CMover* t) { WobbleY(t, std::min(2.0, 5 * t->speed)); }

// Silver particles and green corner debris, used both when the hull is destroyed and when the
// wreck finally blows up.
void HullDebris(const CMover* t) {
    ScatterParticlesXY(t->x, t->y, 8, 8, 1, 1, 1, hahen_silver, 1, 10);
    ScatterCornerDebris(t->x, t->y, hahen_green);
}

// One bullet kind in a volley: count bullets per fan, fired at the volley speed times speedFactor.
struct MainShot {
    ImageHandle* images;
    int32_t count; // a pair spreads 30 degrees
    double speedFactor;
};

// Sixteen muzzles on four faces, each firing the shots listed.
void MainCannonVolley(CMover* c, double speed, int32_t flashFrame, std::initializer_list<MainShot> shots) {
    PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
    // The cannon's current image sets the aim; faces 3 and 4 read the mirrored column f2.
    const int32_t f = c->imageIndex;
    const int32_t f2 = 8 - f;
    // The aim in degrees falls 11.25 per image: image 0 aims at 90, image 4 at 45, image 7 at
    // 11.25; each face adds its own turn.
    const double base = 90 - 11.25 * f;
    struct Face {
        int32_t image, sx, sy;
        double turn;
    };
    // Face 1 uses the table as it stands, face 2 negates both coordinates and turns 180, faces 3
    // and 4 read the mirrored column with one sign flipped and turn 90 and 270.
    const Face faces[4] = {{f, 1, 1, 0}, {f, -1, -1, 180}, {f2, -1, 1, 90}, {f2, 1, -1, 270}};
    for (const Face& face : faces) {
        const double angle = DegToRadF(base + face.turn);
        for (int32_t k = 0; k < 4; k++) {
            const double x = c->x + face.sx * MAIN_MUZZLE_X[k][face.image];
            const double y = c->y + face.sy * MAIN_MUZZLE_Y[k][face.image];
            // Each listed shot kind fires its own fan from every muzzle, so a volley listing two
            // kinds fires 32 fans.
            for (const MainShot& s : shots)
                FireBulletFan(x, y, angle, speed * s.speedFactor, s.count, DegToRad(30), s.images,
                              4, 1, 1, flashFrame, c, 1, false);
        }
    }
}

} // namespace

CMover* SpawnBigTank01Hull45(double x, double y, double angle, double speed, MoverRoutine path) {
    return SpawnBigTank01(HULL45, x, y, angle, speed, path, BigTank01Update);
}
// The only hull whose update runs its path routine instead of braking along its angle.
CMover* SpawnBigTank01Hull90(double x, double y, double angle, double speed, MoverRoutine path) {
    return SpawnBigTank01(HULL90, x, y, angle, speed, path, BigTank01Hull90Update);
}
CMover* SpawnBigTank01Hull225(double x, double y, double angle, double speed, MoverRoutine path) {
    return SpawnBigTank01(HULL225, x, y, angle, speed, path, BigTank01Update);
}
CMover* SpawnBigTank01Hull315(double x, double y, double angle, double speed, MoverRoutine path) {
    return SpawnBigTank01(HULL315, x, y, angle, speed, path, BigTank01Update);
}

CMover* SpawnBigTank02(double x, double y, double angle, double speed, MoverRoutine path,
                       ImageHandle* hullImages) {
    // Finds the entry whose image table matches; an unknown table returns null before anything is
    // allocated.
    const Hull* h = nullptr;
    for (const Hull& candidate : TANK02_HULLS)
        if (candidate.images == hullImages) h = &candidate;
    if (!h) return nullptr;
    CEnemy* t = NewHull(*h, x, y, angle, speed, path,
                        hullImages == degree67_8 ? BIG_TANK02_LAYER + 2 : BIG_TANK02_LAYER);
    if (!t) return nullptr;
    const int32_t sign = RandomSign(); // drawn for every hull
    // Only the two hulls with period RANDOM_DIRECTION_PERIOD get the random sign, which runs their
    // animation forwards or backwards; degree43 keeps its period of 2.
    if (h->period == RANDOM_DIRECTION_PERIOD) t->animPeriod = RANDOM_DIRECTION_PERIOD * sign;
    t->scoreValue = 26450;
    t->altitude = 0;
    t->update = BigTank02Update;
    AttachShadow(t, 1, t->layer);
    AttachBigTank02MainCannon(t, h->mainCannon.dx, h->mainCannon.dy);
    AttachSubCannons(t, *h);
    return t;
}

// The offset is kept in factorX and factorY so the update can place the cannon on the hull each
// frame; it starts on a random image.
CMover* AttachBigTank02MainCannon(CMover* hull, double dx, double dy) {
    CEnemy* c = AllocObject(gameWorld.groundParts);
    if (!c) return nullptr;
    c->Init(hull->x + dx, hull->y + dy, 0, 0, bigTank02_mainCannon);
    c->parent = hull;
    c->factorX = dx;
    c->factorY = dy;
    c->animFrames = c->imageCount = MAIN_CANNON_IMAGES;
    c->animPeriod = 2;
    c->imageIndex = RandomUpTo(7);
    c->angularSpeed = DegToRad(2);
    c->boxLeft = c->boxRight = 32;
    c->boxTop = 56;
    c->boxBottom = 16;
    c->hitMode = hull->hitMode;
    c->layer = hull->layer;
    c->onGround = 1;
    c->draw = DrawObjectDamaged;
    c->update = BigTank02MainCannonUpdate;
    return c;
}

void BigTank01Update(CMover* t) {
    t->Move(300, 2000, 200, true, false);
    Shake(t);
    if (t->speed > 0.05) { // brakes; below 0.05 it keeps its last velocity
        // Speed loses 1% a frame: from 1.0 it falls below 0.05 after 299 frames, and the velocity
        // is rebuilt along the unchanged angle.
        t->speed *= 0.99;
        t->vx = t->speed * Cos(t->angle);
        t->vy = t->speed * Sin(t->angle);
    }
    Smoke(t);
}

void BigTank01Hull90Update(CMover* t) {
    t->Move(300, 2000, 200, true, false);
    // Runs the path routine after moving; this hull neither brakes nor rebuilds its velocity here.
    t->pathRoutine(t);
    Shake(t);
    Smoke(t);
}

void BigTank02Update(CMover* t) {
    // Never brakes and never runs the path it was given, so it keeps its spawn velocity unless
    // other code changes it.
    t->Move(300, 2000, 200, true, false);
    WobbleY(t, 1);
    Smoke(t);
}

void BigTank02MainCannonUpdate(CMover* c) {
    // Rides on the hull at its stored offset and copies its hit mode and layer every frame.
    CMover* hull = c->parent;
    c->x = hull->x + c->factorX;
    c->y = hull->y + c->factorY;
    c->Move(2048, 2048, 2048, false, false);
    c->hitMode = hull->hitMode;
    c->layer = hull->layer;
    if (!hull->IsActive()) c->Vanish();
    // No firing once the hull's life is gone, while the cannon is outside by its box, or below y
    // 380.
    if (hull->life < 1 || c->IsOutsideByBox() || c->y > 380) return;
    // Position in a 240-frame cycle: 0..179 slow volleys at speed 4 while turning, 180..184 the
    // cannon stops, 185..229 fast volleys at speed 7, 230..239 it turns again.
    const int32_t d = c->age % 240;
    if (gameMode == MODE_SIMPLE) { // never turns
        c->animFrames = 1;
        // Simple mode ignores the cycle: one bullet per muzzle at speed 7 every fourth frame.
        if (c->age % 4 == 0) MainCannonVolley(c, 7, 1, {{bullet09_RR, 1, 1}});
        return;
    }
    if (d >= 180 && d < 185) c->animFrames = 1; // stops turning
    if (d >= 230) { // turns on again; the ten reversals cancel out
        c->animPeriod = -c->animPeriod;
        c->animFrames = MAIN_CANNON_IMAGES;
    }
    const bool unlimited = gameMode == MODE_UNLIMITED;
    // Since 240 is not a multiple of 9, the frames of the slow volleys shift from one cycle to the
    // next.
    if (d < 180 && c->age % 9 == 0) {
        if (unlimited) MainCannonVolley(c, 4, 1, {{bullet09_RR, 1, 1}, {bullet41, 2, 1}});
        else MainCannonVolley(c, 4, 0, {{bullet40, 1, 1}});
    } else if (d >= 185 && d < 230 && c->age % (unlimited ? 3 : 4) == 0) {
        if (unlimited) MainCannonVolley(c, 7, 1, {{bullet09_RR, 1, 1}, {bullet41, 2, 0.98}});
        else MainCannonVolley(c, 7, 0, {{bullet40, 1, 1}});
    }
}

// Runs when the hull is destroyed: explosions and rings, a 30-frame homing bullet cancel at level
// 1, then TurnIntoWreck hands the hull to BigTankDying and the wreck keeps a tenth of its
// velocity.
void OnBigTankDestroyed(CMover* t) {
    PlaySe(blastSounds[9]);  // bigTank01/don06
    PlaySe(blastSounds[10]); // bigTank01/don08
    SpawnExplosionBurst(t->x, t->y, t->vx, t->vy, 17);
    SpawnExplosionBurst(t->x, t->y, t->vx, t->vy, 17);
    SpawnEffect(t->x, t->y, redRing, 5, 17, 0.7, EffectGrowFade);
    SpawnEffectBright(t->x, t->y, redRing, 4, 17, 0.3, EffectBurst);
    SpawnEffectBright(t->x, t->y, redRing, 4, 17, 0.3, EffectBurst);
    HullDebris(t);
    CancelBullets(t, 30, 1, 1);
    StartScreenShake(10, 2);
    TurnIntoWreck(t, BigTankDying);
    t->vx *= 0.1;
    t->vy *= 0.1;
}

void BigTankDying(CMover* t) {
    t->Move(200, 200, 200, true, false);
    WobbleX(t, 2);
    t->brightness += 3; // the heated draw clamps it
    // Smoke every fifth frame; every sixth, two blasts at the points SpawnWreckBlast returns, each
    // with a ring.
    if (t->age % 5 == 0) SpawnFireSmoke(t->x, t->y, 0, -1, 0.75, 17);
    if (t->age % 6 == 0) {
        for (int i = 0; i < 2; i++) {
            const Point p = SpawnWreckBlast(t, 17);
            SpawnEffect(p.x, p.y, redRing, 3, 17, 1, EffectGrowFade);
        }
        PlaySe(blastSounds[5]); // zakoTank02/bom19_a
    }
    // Brightness steps by 3, so it passes 256 (at the 86th frame) without
    // ever equalling it.
    if (t->brightness < WRECK_GLOW_END) return;
    // The final blast: four sounds, bursts and rings, scattered blasts, debris and a break mark on
    // the wreck's layer before it vanishes.
    PlaySe(blastSounds[5]);  // zakoTank02/bom19_a
    PlaySe(blastSounds[6]);  // zakoTank01/bom17_a
    PlaySe(blastSounds[8]);  // middleEnemy01/bom33
    PlaySe(blastSounds[17]); // bigTank01/bom02
    SpawnExplosionBurst(t->x, t->y, t->vx, t->vy, 17);
    SpawnEffect(t->x, t->y, redRing, 5, 17, 1, EffectGrowFade);
    for (const double s : {0.5, 0.3, 0.5, 0.3})
        SpawnEffectBright(t->x, t->y, redRing, 4, 17, s, EffectBurst);
    ScatterWreckBlasts(t->x, t->y, 20, 15, 17);
    HullDebris(t);
    SpawnBreakMark(t->x, t->y, breakMark256, 0, 1, 1, t->layer);
    StartScreenShake(15, 5);
    t->Vanish();
}

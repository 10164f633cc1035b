/*
 * Spawns and moves the sparks, debris, particles, streaks and gather sparks that the effects
 * scatter. The Scatter functions draw random speeds, sizes and friction losses and a pixel offset
 * for each object, then call a single spawner. Sparks and streaks go in effects, debris in
 * flashes, particles in particles and gather sparks in topEffects. The Scatter draws happen before
 * any slot is sought, while SpawnDebris and SpawnParticle make their own draws only after a slot
 * is found. ParticleUpdate moves sparks, debris and particles alike, shrinking them and fading
 * them out with age.
 */
#include "presentation/particles.h"

#include <algorithm>
#include <cmath>
#include "core/angles.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"

namespace {

// At this age the draw switches to the faded one; after it, fade rises 10 a frame, and the object
// vanishes once fade passes 255.
constexpr int32_t FADE_START_AGE = 65;

// Also keeps vx non-zero for the vy / vx ratio in SpawnParticle.
void NoZeroVelocity(CMover* o) {
    if (o->vx == 0) o->vx = 1;
    if (o->vy == 0) o->vy = 1;
}

void SetFriction(CMover* o, double frictionX, double frictionY) {
    o->factorX = frictionX;
    o->factorY = frictionY;
}

void SetAnimation(CMover* o, int32_t frames, double period) {
    o->animFrames = frames;
    o->imageCount = frames;
    o->animPeriod = period;
}

// Debris and particles: unturning, drawn along their first vx taken as an angle.
void InitFragment(CMover* o, double x, double y, double vx, double vy, double frictionX,
                  double frictionY, double scale, ImageHandle* images) {
    // This draw once meant to add up to 0.5 to the scale, but its whole-number
    // tenth is always 0; it stays for the sequence of draws.
    RandomUpTo(5);
    o->InitFull(x, y, vx, vy, vx, 0, scale, images);
    NoZeroVelocity(o);
    SetFriction(o, frictionX, frictionY);
    o->update = ParticleUpdate;
    o->draw = DrawObjectRotatedShaken;
}

// The last two random draws of every scattered object: whole pixels, -10..10.
void RandomOffset(double* ox, double* oy) {
    *oy = RandomRange(10, -10);
    *ox = RandomRange(10, -10);
}

// For example, friction 0.98 with a loss of 3 gives 0.95.
double LessFriction(double friction, int32_t hundredths) { return friction - hundredths / 100.0; }

// A scattered spark from its drawn speeds (tenths), size (tenths) and friction losses.
void ThrowSpark(double x, double y, int32_t a, int32_t b, int32_t h, int32_t l, int32_t m,
                double frictionX, double frictionY, double scale, ImageHandle* images) {
    double ox, oy;
    // ThrowSpark passes m as the x friction loss and l as the y loss.
    RandomOffset(&ox, &oy);
    SpawnSpark(x + ox, y + oy, a / 10.0, b / 10.0, LessFriction(frictionX, m),
               LessFriction(frictionY, l), scale * h / 10.0, images);
}

} // namespace

void SpawnSpark(double x, double y, double vx, double vy, double frictionX, double frictionY,
                double scale, ImageHandle* images) {
    CMover* o = AllocObject(gameWorld.effects);
    if (!o) return;
    o->InitScaled(x, y, vx, vy, scale, images);
    NoZeroVelocity(o);
    SetFriction(o, frictionX, frictionY);
    SetAnimation(o, 2, 1);
    o->brightness = 200;
    o->update = ParticleUpdate;
    o->draw = DrawSpark;
}

void SpawnDebris(double x, double y, double vx, double vy, double frictionX, double frictionY,
                 double scale, ImageHandle* images, int32_t) {
    CMover* o = AllocObject(gameWorld.flashes);
    if (!o) return;
    InitFragment(o, x, y, vx, vy, frictionX, frictionY, scale, images);
    SetAnimation(o, 32, RandomRange(3, 1));
}

void SpawnParticle(double x, double y, double vx, double vy, double frictionX, double frictionY,
                   double scale, ImageHandle* images, int32_t) {
    CMover* o = AllocObject(gameWorld.particles);
    if (!o) return;
    InitFragment(o, x, y, vx, vy, frictionX, frictionY, scale, images);
    // The period is the object's vy / vx, clamped to -1..1: vx 2 and vy -4 give -2, clamped to -1.
    SetAnimation(o, 32, std::clamp(o->vy / o->vx, -1.0, 1.0)); // a step every frame
    o->imageIndex = RandomUpTo(16);
}

void SpawnStreak(double x, double y, double direction, double speed, double frictionX,
                 double frictionY, double scale, ImageHandle* images) {
    CMover* o = AllocObject(gameWorld.effects);
    if (!o) return;
    o->InitScaled(x, y, 0, 0, scale, images);
    SetFriction(o, frictionX, frictionY);
    // The image is drawn a quarter turn short of the direction of travel.
    o->angle = direction - 1.5708;
    o->speed = speed;
    o->vx = speed * Cos(direction);
    o->vy = speed * Sin(direction);
    SetAnimation(o, 2, 1);
    o->fade = currentStage == 5 ? 200 : 150;
    o->update = StreakUpdate;
    o->draw = DrawObjectFadedRotated;
}

void SpawnGatherSpark(double dx, double dy, double distance, double direction, double maxSpeed,
                      double scale, ImageHandle* images, CMover* target, double accelGrowth) {
    CMover* o = AllocObject(gameWorld.topEffects);
    if (!o) return;
    // Without a target the spark starts around the player ship and then keeps following it.
    const CMover& to = target ? *target : gameWorld.playerShip;
    o->Init(to.x + dx + distance * Cos(direction), to.y + dy + distance * Sin(direction),
            0, 0, images);
    // factorX is the acceleration, starting at 0, and factorY is what is added to it each frame.
    // boxLeft and boxTop hold the offset from the target, and timer holds the top speed cut to a
    // whole number.
    o->factorX = 0;
    o->factorY = accelGrowth;
    o->scale = scale;
    SetAnimation(o, 2, 1);
    o->boxLeft = static_cast<int32_t>(dx);
    o->boxTop = static_cast<int32_t>(dy);
    o->parent = target;
    o->timer = static_cast<int32_t>(maxSpeed);
    o->brightness = 5;
    o->update = GatherSparkUpdate;
    o->draw = DrawObjectAdditive;
}

void ScatterSparks(double x, double y, double, double, double frictionX, double frictionY,
                   double scale, ImageHandle* images, int32_t count, bool downward) {
    for (int32_t n = 0; n < count; n++) {
        // Each spark draws a, b, h, l and m in that order, then the two offsets in ThrowSpark. For
        // example, a = -50, b = 80 and h = 8 at scale 1.5 give a velocity of (-5, 8) and scale
        // 1.2.
        const int32_t a = RandomRange(100, -100);
        const int32_t b = downward ? RandomRange(40, 160) : RandomRange(100, -100);
        const int32_t h = RandomRange(10, 5);
        const int32_t l = RandomRange(5, 1);
        const int32_t m = RandomRange(5, 1);
        ThrowSpark(x, y, a, b, h, l, m, frictionX, frictionY, scale, images);
    }
}

void ScatterSparksSpread(double x, double y, int32_t spreadX, int32_t spreadY, double frictionX,
                         double frictionY, double scale, ImageHandle* images, int32_t count) {
    for (int32_t n = 0; n < count; n++) {
        // Here h, l and m are drawn before b and a, unlike ScatterSparks. spreadX 3 gives a in
        // ±30, so vx is within ±3.
        const int32_t h = RandomRange(10, 5);
        const int32_t l = RandomRange(5, 1);
        const int32_t m = RandomRange(5, 1);
        const int32_t b = RandomRange(10 * spreadY, -10 * spreadY);
        const int32_t a = RandomRange(10 * spreadX, -10 * spreadX);
        ThrowSpark(x, y, a, b, h, l, m, frictionX, frictionY, scale, images);
    }
}

void ScatterDebris(double x, double y, double speedX, double speedY, double frictionX,
                   double frictionY, double scale, ImageHandle* images, int32_t unused,
                   int32_t count) {
    for (int32_t k = 0; k < count; k++) {
        const int32_t l = RandomRange(5, 1);
        const int32_t m = RandomRange(5, 1);
        // The y speed is n tenths of speedY, so every piece keeps the sign of speedY; the x speed
        // a tenths of speedX can go either way.
        const int32_t n = RandomRange(5, 1);
        const int32_t a = RandomRange(10, -10);
        double ox, oy;
        RandomOffset(&ox, &oy);
        SpawnDebris(x + ox, y + oy, a * speedX / 10, n * speedY / 10, LessFriction(frictionX, m),
                    LessFriction(frictionY, l), scale, images, unused);
    }
}

void ScatterParticles(double x, double y, double speed, double frictionX, double frictionY,
                      double scale, ImageHandle* images, int32_t unused, int32_t count) {
    // The same speed is used on both axes.
    ScatterParticlesXY(x, y, speed, speed, frictionX, frictionY, scale, images, unused, count);
}

void ScatterParticlesXY(double x, double y, double speedX, double speedY, double frictionX,
                        double frictionY, double scale, ImageHandle* images, int32_t unused,
                        int32_t count) {
    for (int32_t k = 0; k < count; k++) {
        const int32_t l = RandomRange(5, 1);
        const int32_t m = RandomRange(5, 1);
        const int32_t b = RandomRange(10, -10);
        const int32_t a = RandomRange(10, -10);
        double ox, oy;
        RandomOffset(&ox, &oy);
        SpawnParticle(x + ox, y + oy, a * speedX / 10, b * speedY / 10,
                      LessFriction(frictionX, m), LessFriction(frictionY, l), scale, images,
                      unused);
    }
}

void ParticleUpdate(CMover* o) {
    o->Rotate();
    o->Move(16, 16, 16, false, false);
    o->ApplyFriction();
    // The scale shrinks by the y friction each frame: at 0.95, a 1.0 object falls below 0.1 on its
    // 45th frame.
    o->scale = o->scale * o->factorY;
    if (o->scale < 0.1) o->Vanish();
    if (o->age == FADE_START_AGE) o->draw = DrawObjectFadedRotated;
    if (o->age > FADE_START_AGE) {
        o->fade += 10;
        if (o->fade > 255) o->Vanish();
    }
}

void StreakUpdate(CMover* o) {
    o->Move(16, 1024, 16, false, false);
    o->ApplyFriction();
}

void GatherSparkUpdate(CMover* o) {
    if (CMover* target = o->parent) {
        AccelerateToward(o, target->x + o->boxLeft, target->y + o->boxTop, o->timer, o->factorX);
        if (CircleHit(o, target, 2)) o->Vanish();
    } else {
        CMyShip& ship = gameWorld.playerShip;
        AccelerateToward(o, ship.x, ship.y, o->timer, o->factorX);
        if (CircleHit(o, &ship, 2)) o->Vanish();
    }
    o->Move(160, 160, 160, false, false);
    o->factorX = o->factorX + o->factorY;
    o->scale = o->scale * 0.95;
    if (o->scale < 0.2) o->Vanish();
    // Adding its own brightness doubles it each frame, from 5 to 10, 20 and so on.
    o->ChangeBrightness(o->brightness);
}

// Additive and turning, tinted by the ship type; the violet type twice over.
void DrawSpark(CMover* o) {
    const int32_t type = gameWorld.playerShip.shipType;
    // Ship types other than 0 and 2 are drawn once, untinted.
    const int passes = type == 2 ? 2 : 1;
    for (int i = 0; i < passes; i++) {
        if (type == 0) SetDrawColorScale(255, 255, 200);
        else if (type == 2) SetDrawColorScale(200, 80, 255);
        DrawObjectAdditiveRotated(o); // puts the colour scale back
    }
}

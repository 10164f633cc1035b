/*
 * Enemy bullets from two fixed pools. Each spawner takes a slot, starts the bullet at a sixteenth
 * of its size, and sets an appear routine. That routine doubles the scale each step while the
 * bullet is young. It then hands the update over to the plain step or to a behaviour routine kept
 * in onDestroyed. The fire wrappers add a muzzle flash, and the fan functions repeat them over the
 * angles FanAngle spreads about an aim direction.
 */
#include "enemies/enemy_bullets.h"

#include <cmath>
#include "core/angles.h"
#include "core/field.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/muzzle_flashes.h"
#include "platform/trig.h"

namespace {

// The images point up; a bullet is turned three quarters past its flight.
double ThreeQuarterTurn() { return DegToRad(270); }
// Bullets start at a sixteenth of their size and double each step to it.
constexpr double GROW_IN_START = 1.0 / 16;
constexpr int32_t GROW_IN_STEPS = 4;
// The appear routine gives way to the bullet's own step once age passes this value.
constexpr int32_t APPEAR_STEPS = 5;
constexpr int32_t FIELD_MARGIN = 16;

// Tries the first pool and falls back to the second; null when both are full.
template <size_t N, size_t M>
CEnemyBullet* TakeSlot(CEnemyBullet (&first)[N], CEnemyBullet (&second)[M]) {
    if (CEnemyBullet* b = AllocObject(first)) return b;
    return AllocObject(second);
}

CEnemyBullet* TakeSlotInOrder(bool lowerPool) {
    GameWorld& w = gameWorld;
    return lowerPool ? TakeSlot(w.enemyBulletsLower, w.enemyBullets)
                     : TakeSlot(w.enemyBullets, w.enemyBulletsLower);
}

void InitBullet(CMover* b, double x, double y, double vx, double vy, double angle,
                ImageHandle* images, int32_t frames, int32_t period, double size,
                MoverRoutine update) {
    // The grow-in factor applies on top of the caller's size, so a size-0.8 bullet starts at 0.05.
    b->InitScaled(x, y, vx, vy, size * GROW_IN_START, images);
    b->angle = angle;
    b->animFrames = b->imageCount = frames;
    b->animPeriod = period;
    b->update = update;
    b->draw = DrawBullet;
}

// The grow-in of both appear routines around one step of the bullet's own.
void Appear(CMover* b, MoverRoutine step) {
    // BulletUpdate raises age inside step, so the checks around it see the ages before and after
    // that step.
    if (b->age < GROW_IN_STEPS) b->scale *= 2;
    step(b);
    if (b->age > APPEAR_STEPS) b->update = step;
}

} // namespace

void SpawnEnemyBulletDeg(double x, double y, int32_t degrees, double speed, ImageHandle* images,
                         int32_t frames, int32_t period, double size) {
    // Ranking changes the speed before a slot is sought. The degree table requires degrees in
    // 0..359.
    speed = RankedBulletSpeed(speed);
    CEnemyBullet* b = TakeSlotInOrder(false);
    if (!b) return;
    const DegreeEntry& d = DegreeTable[degrees];
    InitBullet(b, x, y, speed * d.cos, speed * d.sin, DegToRad(degrees + 270), images, frames,
               period, size, BulletAppear);
}

void SpawnEnemyBulletRad(double x, double y, double angle, double speed, ImageHandle* images,
                         int32_t frames, int32_t period, double size, bool lowerPool) {
    speed = RankedBulletSpeed(speed);
    CEnemyBullet* b = TakeSlotInOrder(lowerPool);
    if (!b) return;
    InitBullet(b, x, y, speed * Cos(angle), speed * Sin(angle),
               angle + ThreeQuarterTurn(), images, frames, period, size, BulletAppear);
    // Only this spawner records the ranked speed on the bullet.
    b->speed = speed;
}

void SpawnEnemyBullet(double x, double y, double angle, double speed, ImageHandle* images,
                      int32_t frames, int32_t period, double size, MoverRoutine behaviour,
                      double ax, double ay, bool lowerPool) {
    GameWorld& w = gameWorld;
    // Only one pool is tried, and the speed is used unranked.
    CEnemyBullet* b = lowerPool ? AllocObject(w.enemyBulletsLower) : AllocObject(w.enemyBullets);
    if (!b) return;
    InitBullet(b, x, y, speed * Cos(angle), speed * Sin(angle),
               angle + ThreeQuarterTurn(), images, frames, period, size, BulletAppearCustom);
    // factorX and factorY carry the per-step acceleration that BulletMoveAccel adds.
    b->factorX = ax;
    b->factorY = ay;
    b->angularSpeed = -0.4;
    b->onDestroyed = behaviour; // the behaviour's home; bullets are never damaged
}

void FireBulletDeg(double x, double y, int32_t degrees, double speed, ImageHandle* images,
                   int32_t frames, int32_t period, double flashSize, int32_t flashFrame,
                   CMover* owner, double size) {
    SpawnEnemyBulletDeg(x, y, degrees, speed, images, frames, period, size);
    SpawnEnemyMuzzleFlashDeg(x, y, degrees, flashSize, flashFrame, owner);
}

void FireBulletWithFlash(double x, double y, double angle, double speed, ImageHandle* images,
                         int32_t frames, int32_t period, double flashSize, int32_t flashFrame,
                         CMover* owner, double size, bool lowerPool) {
    SpawnEnemyBulletRad(x, y, angle, speed, images, frames, period, size, lowerPool);
    SpawnEnemyMuzzleFlash(x, y, angle, flashSize, flashFrame, owner);
}

void FireAimedBullet(double x, double y, double speed, ImageHandle* images, int32_t frames,
                     int32_t period, double flashSize, int32_t flashFrame, CMover* owner,
                     double size) {
    FireBulletWithFlash(x, y, AngleToShip(x, y), speed, images, frames, period, flashSize,
                        flashFrame, owner, size, false);
}

void FireBehaviourBullet(double x, double y, double angle, double speed, ImageHandle* images,
                         int32_t frames, int32_t period, double flashSize, int32_t flashFrame,
                         CMover* owner, double size, MoverRoutine behaviour, double ax,
                         double ay, bool lowerPool) {
    SpawnEnemyBullet(x, y, angle, speed, images, frames, period, size, behaviour, ax, ay,
                     lowerPool);
    SpawnEnemyMuzzleFlash(x, y, angle, flashSize, flashFrame, owner);
}

double FanAngle(double angle, int32_t count, double spread, int32_t i) {
    // Integer halving sets the first shot, and an even count shifts it by half a spread. With
    // angle 1 and spread 0.1, three shots go to 0.9, 1.0 and 1.1, and two go to 0.95 and 1.05.
    double first = angle - (count / 2) * spread;
    if (count % 2 == 0) first += spread / 2;
    return first + i * spread;
}

void FireBulletFan(double x, double y, double angle, double speed, int32_t count, double spread,
                   ImageHandle* images, int32_t frames, int32_t period, double flashSize,
                   int32_t flashFrame, CMover* owner, double size, bool lowerPool) {
    // Each shot gets its own muzzle flash; a count of zero or less fires nothing.
    for (int32_t i = 0; i < count; i++)
        FireBulletWithFlash(x, y, FanAngle(angle, count, spread, i), speed, images, frames,
                            period, flashSize, flashFrame, owner, size, lowerPool);
}

void FireBehaviourFan(double x, double y, double angle, double speed, int32_t count,
                      double spread, ImageHandle* images, int32_t frames, int32_t period,
                      double flashSize, int32_t flashFrame, CMover* owner, double size,
                      MoverRoutine behaviour, double ax, double ay, bool lowerPool) {
    for (int32_t i = 0; i < count; i++)
        FireBehaviourBullet(x, y, FanAngle(angle, count, spread, i), speed, images, frames,
                            period, flashSize, flashFrame, owner, size, behaviour, ax, ay,
                            lowerPool);
}

void BulletMoveHooked(CMover* b) {
    b->Rotate();
    BulletUpdate(b);
}

void BulletMoveAccel(CMover* b) {
    b->Rotate();
    // Acceleration is added before the move, so it takes effect on this step.
    b->vx += b->factorX;
    b->vy += b->factorY;
    BulletUpdate(b);
}

void BulletAppear(CMover* b) { Appear(b, BulletStep); }
// The behaviour is read from onDestroyed on every appear step, and then installed as the update.
void BulletAppearCustom(CMover* b) { Appear(b, b->onDestroyed); }
void BulletStep(CMover* b) { BulletUpdate(b); }

void BulletUpdate(CMover* b) {
    // BulletUpdate raises age itself, and the appear thresholds depend on that count.
    b->age++;
    // Bullets drift with the ship-driven scroll only, not scrollVX.
    b->x += b->vx + gameWorld.stageContext.scrollVX_ms;
    b->y += b->vy;
    b->StepAnimation();
    // A bullet vanishes once it is more than 16 pixels outside the field.
    if (b->IsOutside(FIELD_MARGIN, FIELD_MARGIN, FIELD_MARGIN)) b->Vanish();
}

void DrawBullet(CMover* b) { DrawObjectRotatedShaken(b); }

// Enemy bullets: two fixed pools, three spawners, the firing wrappers that
// add a muzzle flash and the fans that spread shots about an angle. A bullet
// grows in over its first steps, flies straight or by a behaviour routine,
// animates, and vanishes 16 pixels outside the play field.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "platform/types.h"

// Spawners; nothing happens when the pools they try are full.
// Whole degrees 0..359, ranked speed; enemyBullets first, then enemyBulletsLower.
void SpawnEnemyBulletDeg(double x, double y, int32_t degrees, double speed, ImageHandle* images,
                         int32_t frames, int32_t period, double size);
// Radians, ranked speed; lowerPool picks which pool is tried first.
void SpawnEnemyBulletRad(double x, double y, double angle, double speed, ImageHandle* images,
                         int32_t frames, int32_t period, double size, bool lowerPool);
// The speed as given, a behaviour step with acceleration (ax, ay); only the
// pool lowerPool names is tried.
void SpawnEnemyBullet(double x, double y, double angle, double speed, ImageHandle* images,
                      int32_t frames, int32_t period, double size, MoverRoutine behaviour,
                      double ax, double ay, bool lowerPool);

// Firing wrappers: the bullet, then an enemy muzzle flash at (x, y) riding on
// the owner (also when the bullet found no slot).
void FireBulletDeg(double x, double y, int32_t degrees, double speed, ImageHandle* images,
                   int32_t frames, int32_t period, double flashSize, int32_t flashFrame,
                   CMover* owner, double size);
void FireBulletWithFlash(double x, double y, double angle, double speed, ImageHandle* images,
                         int32_t frames, int32_t period, double flashSize, int32_t flashFrame,
                         CMover* owner, double size, bool lowerPool);
void FireAimedBullet(double x, double y, double speed, ImageHandle* images, int32_t frames,
                     int32_t period, double flashSize, int32_t flashFrame, CMover* owner,
                     double size);
void FireBehaviourBullet(double x, double y, double angle, double speed, ImageHandle* images,
                         int32_t frames, int32_t period, double flashSize, int32_t flashFrame,
                         CMover* owner, double size, MoverRoutine behaviour, double ax,
                         double ay, bool lowerPool);

// Fans: count shots spread radians apart, symmetric about angle (an odd
// count puts one shot on it), in order of increasing angle.
void FireBulletFan(double x, double y, double angle, double speed, int32_t count, double spread,
                   ImageHandle* images, int32_t frames, int32_t period, double flashSize,
                   int32_t flashFrame, CMover* owner, double size, bool lowerPool);
void FireBehaviourFan(double x, double y, double angle, double speed, int32_t count,
                      double spread, ImageHandle* images, int32_t frames, int32_t period,
                      double flashSize, int32_t flashFrame, CMover* owner, double size,
                      MoverRoutine behaviour, double ax, double ay, bool lowerPool);

// The direction of shot i of a fan.
double FanAngle(double angle, int32_t count, double spread, int32_t i);

// Behaviours a caller may give SpawnEnemyBullet; each is a whole step.
void BulletMoveHooked(CMover* bullet); // spinning
void BulletMoveAccel(CMover* bullet);  // spinning and accelerating

// Updates: the grow-in phase, then the plain step or the behaviour.
void BulletAppear(CMover* bullet);
void BulletAppearCustom(CMover* bullet);
void BulletStep(CMover* bullet);
// The step itself: move with the ship-driven scroll, animate, leave the field.
void BulletUpdate(CMover* bullet);
void DrawBullet(CMover* bullet);

// Small flying bits: sparks, debris, particles, weather streaks and sparks
// that gather into a point. Every random value comes from the game's
// generator inside a logic step, in the orders given here.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "platform/types.h"

// A velocity component given as exactly 0 becomes 1. Friction factors
// multiply the velocity each frame; frictionY also scales the size.

// One spark in effects (2 images, brightness 200, tinted by the ship type).
void SpawnSpark(double x, double y, double vx, double vy, double frictionX, double frictionY,
                double scale, ImageHandle* images);
// One debris bit in flashes. Draws (with a slot): a discarded one, its period 1..3.
void SpawnDebris(double x, double y, double vx, double vy, double frictionX, double frictionY,
                 double scale, ImageHandle* images, int32_t unused);
// One particle in particles. Draws (with a slot): a discarded one, its first image.
void SpawnParticle(double x, double y, double vx, double vy, double frictionX, double frictionY,
                   double scale, ImageHandle* images, int32_t unused);
// One weather streak in effects along the direction (radians); no draws.
void SpawnStreak(double x, double y, double direction, double speed, double frictionX,
                 double frictionY, double scale, ImageHandle* images);
// A spark in topEffects at the target (the ship when none) + (dx, dy) + the
// polar offset, accelerating into that point (the ship's centre when no target).
void SpawnGatherSpark(double dx, double dy, double distance, double direction, double maxSpeed,
                      double scale, ImageHandle* images, CMover* target, double accelGrowth);

// Scatter routines: count objects around (x, y), each offset by up to 10
// pixels; every object makes its draws whether or not it finds a slot.
// Friction loses 0.01..0.05 at random.
// Sparks at 0.5..1 of the scale, speeds -10..10 (downward: 4.1..15.9).
void ScatterSparks(double x, double y, double unusedX, double unusedY, double frictionX,
                   double frictionY, double scale, ImageHandle* images, int32_t count,
                   bool downward);
// Sparks with speeds within +-spread.
void ScatterSparksSpread(double x, double y, int32_t spreadX, int32_t spreadY, double frictionX,
                         double frictionY, double scale, ImageHandle* images, int32_t count);
// Debris falling one way: vy 0.1..0.5 of speedY.
void ScatterDebris(double x, double y, double speedX, double speedY, double frictionX,
                   double frictionY, double scale, ImageHandle* images, int32_t unused,
                   int32_t count);
void ScatterParticles(double x, double y, double speed, double frictionX, double frictionY,
                      double scale, ImageHandle* images, int32_t unused, int32_t count);
void ScatterParticlesXY(double x, double y, double speedX, double speedY, double frictionX,
                        double frictionY, double scale, ImageHandle* images, int32_t unused,
                        int32_t count);

// Behaviours and draws.
void ParticleUpdate(CMover* bit);
void StreakUpdate(CMover* streak);
void GatherSparkUpdate(CMover* spark);
void DrawSpark(CMover* spark);

// The small bursts where the player's weapons strike: lock-laser hit blasts
// (blue rings, red in break states), shot hit sparks with a spark or a
// silver fragment, the particle blast of a shot hit in break, and the draw
// of the fragments cancelled bullets leave. A blast that finds no slot also
// makes none of its random draws.
#pragma once
#include <cstdint>
#include "core/mover.h"

// In laserHitBursts, turned by a random 0..180 degrees, with one spark.
void SpawnLaserHitBlast(double x, double y, double vx, double vy);
void SpawnBreakLaserHitBlast(double x, double y, double vx, double vy);
// The first 8 particle-blast images in shotSparks, with one spark.
void SpawnBreakHitBlast(double x, double y, double vx, double vy);
// A small blast in shotSparks with a silver fragment, or (sparksOnly) unseen
// with a falling spark on even serials; a half-size spark on even stage frames.
void SpawnShotHitSpark(double x, double y, double vx, double vy, int32_t sparksOnly);

// Behaviours and draws.
void LaserHitBlastUpdate(CMover* blast);
void HitBlastFade(CMover* blast);
void DrawLaserHitBlast(CMover* blast);
void DrawBreakLaserHitBlast(CMover* blast);
void DrawCancelFragment(CMover* fragment);

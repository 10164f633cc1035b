// Shadows of flying objects, cast below and to the right by their altitude,
// and the marks tied to the ground or to a large enemy: tire traces, danger
// marks, the light beams of a dying boss and the target mark of a new boss.
#pragma once
#include <cstdint>
#include "core/mover.h"

// A shadow in shadows at (owner x + altitude, owner y + 2 x altitude) showing
// the owner's shadowImages[directionIndex] at alpha 180; layer 0 means layer
// 17, hidden while the ship waits to respawn. It vanishes once the owner's
// slot is inactive or holds another object; its onDestroyed vanishes it.
// Stored as the owner's shadow; none when the pool is full.
CMover* AttachShadow(CMover* owner, double scale, int32_t layer);
// The same pulled toward the ship's shadow by the scale (the ship and its
// options), unless the owner's shadow is still an active object.
void AttachShipShadow(CMover* owner, double scale, int32_t layer, int32_t unusedA,
                      int32_t unusedB);
// A trace on the ground in scenery, else in groundEnemies; none when both are full.
CMover* SpawnTireTrace(double x, double y, int32_t layer, int32_t fade);
// A blinking mark in upperEffects that keeps its screen position for the
// duration, then fades out over 51 frames.
void SpawnDangerMark(double x, double y, int32_t duration);
// A light beam riding on the owner in airEnemies (never hit), with its sound.
void AttachBlastLine(CMover* owner, double dx, double dy, double angle, double scale,
                     int32_t layer);
// A torn mark riding on the owner in upperEffects: fades in over 64 frames,
// holds 120, fades out over 51.
CMover* AttachTargetMark(CMover* owner, double dx, double dy);

// Behaviours and draws.
void ShadowUpdate(CMover* shadow);
void ShipShadowUpdate(CMover* shadow);
void DrawShadow(CMover* shadow);
void DrawShadowUnlessShipDead(CMover* shadow);
void TireTraceUpdate(CMover* trace);
void DangerMarkUpdate(CMover* mark);
void BlastLineUpdate(CMover* line);
void DrawBlastLine(CMover* line);
void TargetMarkUpdate(CMover* mark);
void DrawTargetMark(CMover* mark);

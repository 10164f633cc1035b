// Effect sprites: single still images drawn additively (shock waves, flashes
// of light, sparkles, gauge glows, lock-laser smoke) that grow, shrink and
// fade by a few shared behaviours. Nothing here draws random numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/mover.h"
#include "core/world.h"
#include "platform/types.h"

// Each spawner takes the first free slot of its pool and silently spawns
// nothing when there is none. The sprite shows images[frame], unanimated, at
// angle 90 degrees, with the behaviour as its update and the additive draw.

// In explosions, at brightness 200 (100 above scale 1.5).
CMover* SpawnEffect(double x, double y, ImageHandle* images, int32_t frame, int32_t layer,
                    double scale, MoverRoutine behaviour);
// In explosions, at brightness 255.
CMover* SpawnEffectBright(double x, double y, ImageHandle* images, int32_t frame, int32_t layer,
                          double scale, MoverRoutine behaviour);
// In effects, at brightness 150 and scale 0 (only a growing behaviour shows it).
CMover* SpawnEffectCustom(double x, double y, ImageHandle* images, int32_t frame, int32_t layer,
                          MoverRoutine behaviour);
// The same in the given pool.
void SetUpEffectIn(CMover* slot, double x, double y, ImageHandle* images, int32_t frame,
                   int32_t layer, MoverRoutine behaviour);
template <size_t N>
void SpawnEffectIn(double x, double y, ImageHandle* images, int32_t frame, CMover (&pool)[N],
                   int32_t layer, MoverRoutine behaviour) {
    if (CMover* slot = AllocObject(pool)) SetUpEffectIn(slot, x, y, images, frame, layer, behaviour);
}
// In laserTrails, at brightness 150, scale owner speed x 0.05 (at most 1);
// the owner is read once more on the segment's first frame.
void SpawnTrailSegment(double x, double y, ImageHandle* images, int32_t frame, int32_t layer,
                       MoverRoutine behaviour, CMover* owner);

// Behaviours.
// Scale x 1.02, brightness -5 a frame; gone at brightness 0.
void EffectGrowFade(CMover* effect);
// Moved twice a frame (twice its velocity, age + 2); scale x (1.2 / age + 1)
// with the odd age between the moves; fades by 20 once that factor is below 1.5.
void EffectBurst(CMover* effect);
// As EffectBurst with the factor 1 / age + 1, fading by 5 below 1.2.
void EffectBurstSlow(CMover* effect);
// Scale + 0.2 a frame; past 1 it shrinks away.
void EffectPop(CMover* effect);
// Scale - 0.2 a frame; gone below 0.1.
void EffectShrink(CMover* effect);
// Scale + 0.05 a frame without moving; past 0.25 it shrinks away.
void EffectSwell(CMover* effect);
// Turns faded along its owner on its first frame, then fades by 15 a frame.
void EffectTrail(CMover* effect);

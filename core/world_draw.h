// Drawing the world: a fixed sequence of passes over the pools and the two
// enemy draw-order lists (the pass order is the depth order; nothing is
// sorted), the effect-level caps of the effect pools, and the small draw
// routines that objects store in their draw field.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include "core/mover.h"
#include "core/world.h"

// Enemy bullets drawn since the score display last read and cleared it.
extern int32_t enemyBulletCount;

// Passes. Each visits the slots of a pool in index order, only the first
// `slots` of them when capped (never more than the pool holds).
template <class T, size_t N>
void DrawPool(T (&pool)[N], size_t slots = N) {
    slots = std::min(slots, N);
    for (size_t i = 0; i < slots; i++)
        if (pool[i].IsActive()) pool[i].draw(&pool[i]);
}

template <class T, size_t N>
void DrawPoolLayer(T (&pool)[N], int32_t key, size_t slots = N) {
    slots = std::min(slots, N);
    for (size_t i = 0; i < slots; i++)
        if (pool[i].IsActive() && pool[i].layer == key) pool[i].draw(&pool[i]);
}

template <class T, size_t N>
void DrawPoolCounting(T (&pool)[N], int32_t* counter) {
    for (T& object : pool) {
        if (!object.IsActive()) continue;
        object.draw(&object);
        ++*counter;
    }
}

template <size_t N>
void DrawShotPool(CMyShot (&pool)[N]) {
    for (CMyShot& shot : pool)
        if (shot.IsActive()) shot.shotDraw(&shot);
}

// The lists hold only objects in use: no active test.
void DrawListLayer(const EnemyList& list, int32_t key);

// The effect pools whose drawing the effect level limits.
enum class EffectPass {
    Shadows,      // keys 5, 7, 9 and 17 only
    Explosions,   // key 17 only
    Particles,
    ShotSparks,
    StarPopups,
    Effects,      // also upperEffects and topEffects
    Flashes,
    ShotHitStars,
};
// Slots of the pass drawn at effect level 0..4 in a frame with this AD_COUNTER.
size_t EffectCap(EffectPass pass, int32_t effectLevel, int32_t adCounter);

void DrawWorld(GameWorld* world);

// Draw helpers. "The image" is images[imageIndex], centred on the object's
// position at its scale, transparent. Helpers that change the blend mode or
// the colour scale leave them opaque and white again.
void DrawObjectRotated(CMover* object);
void DrawObject(CMover* object);
// Ground objects move with the screen shake.
void DrawObjectShaken(CMover* object);
// Ground objects are drawn unrotated and shaken, air objects rotated.
void DrawObjectRotatedShaken(CMover* object);
void DrawObjectShakenFlip(CMover* object, bool mirror);
void DrawObjectFaded(CMover* object);
void DrawObjectFadedRotated(CMover* object);
void DrawObjectAdditive(CMover* object);
void DrawObjectAdditiveRotated(CMover* object);
void DrawObjectHeated(CMover* object);
void DrawHitFlash(CMover* object);
void DrawHitFlashFlip(CMover* object, bool mirror);
// The default enemy draw: flashes red more often the less life is left,
// plus the hit flash in the step it was hit.
void DrawObjectDamaged(CMover* object);
void DrawObjectDamagedFlip(CMover* object, bool mirror);
void DrawObjectDamagedBright(CMover* object);
void DrawObjectAndPartDamaged(CMover* object);
// A glow image (glowImages[index]) pulsing with t.
void DrawPulsingImage(double x, double y, int32_t index, double scale, int32_t k, int32_t t);
void DrawPulsingImageSpin(double x, double y, int32_t index, double scale, int32_t k, int32_t t);
void DrawObjectPulsingImage(CMover* object, int32_t index, double scale, int32_t k);
// "NOW LOADING" and the object's timer as a percentage, bottom right.
void DrawLoadingOverlay(CMover* object);

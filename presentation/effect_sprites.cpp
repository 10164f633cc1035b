/*
 * Spawns single-image additive effect sprites into the explosions, effects or laserTrails pools,
 * or into a slot the caller passes, all through one shared set-up. Also supplies the behaviours
 * that grow, shrink or fade them each frame. The spawners differ only in pool, starting brightness
 * and scale; the behaviour passed in decides the sprite's life. Pop and Swell hand over to Shrink
 * by replacing the update, and a trail segment reads its owner's angle on its first frame.
 */
#include "presentation/effect_sprites.h"

#include <algorithm>
#include "core/world_draw.h"

namespace {

// Sprites above scale 1.5 spawn at brightness 100 instead of 200.
constexpr double BRIGHT_SCALE_LIMIT = 1.5; // larger lights start dimmer

// The sprite set-up every spawner shares; the slot is already taken.
CMover* InitSprite(CMover* o, double x, double y, ImageHandle* images, int32_t frame,
                   int32_t layer, int32_t brightness, double scale, MoverRoutine behaviour) {
    o->Init(x, y, 0, 0, images);
    o->layer = layer;
    o->imageIndex = frame; // Init leaves one image at period 1
    o->brightness = brightness;
    o->scale = scale;
    o->update = behaviour;
    o->draw = DrawObjectAdditive;
    return o;
}

void MoveFree(CMover* o, int32_t margin) { o->Move(margin, margin, margin, false, false); }

void VanishWhenDark(CMover* o) {
    if (o->brightness == 0) o->Vanish();
}

// The two moves of a burst with the growth factor taken between them.
void Burst(CMover* o, double growth, double fadeBelow, int32_t fadeStep) {
    MoveFree(o, 512);
    // f is taken between the two moves, at odd ages. EffectBurst gives 2.2 at age 1 and 1.4 at age
    // 3, so it starts fading on its second frame. EffectBurstSlow gives 2, 1.33 and 1.2, then 1.14
    // at age 7, the first value below 1.2.
    const double f = growth / o->age + 1;
    MoveFree(o, 512);
    o->scale = o->scale * f;
    if (f < fadeBelow) o->ChangeBrightness(-fadeStep);
    VanishWhenDark(o);
}

} // namespace

CMover* SpawnEffect(double x, double y, ImageHandle* images, int32_t frame, int32_t layer,
                    double scale, MoverRoutine behaviour) {
    CMover* o = AllocObject(gameWorld.explosions);
    if (!o) return nullptr;
    // Brightness is the only thing that differs from the bright spawner.
    const int32_t brightness = scale > BRIGHT_SCALE_LIMIT ? 100 : 200;
    return InitSprite(o, x, y, images, frame, layer, brightness, scale, behaviour);
}

CMover* SpawnEffectBright(double x, double y, ImageHandle* images, int32_t frame, int32_t layer,
                          double scale, MoverRoutine behaviour) {
    CMover* o = AllocObject(gameWorld.explosions);
    if (!o) return nullptr;
    return InitSprite(o, x, y, images, frame, layer, 255, scale, behaviour);
}

CMover* SpawnEffectCustom(double x, double y, ImageHandle* images, int32_t frame, int32_t layer,
                          MoverRoutine behaviour) {
    CMover* o = AllocObject(gameWorld.effects);
    if (!o) return nullptr;
    // At scale 0 the sprite stays invisible unless its behaviour grows it.
    return InitSprite(o, x, y, images, frame, layer, 150, 0, behaviour);
}

void SetUpEffectIn(CMover* slot, double x, double y, ImageHandle* images, int32_t frame,
                   int32_t layer, MoverRoutine behaviour) {
    InitSprite(slot, x, y, images, frame, layer, 150, 0, behaviour);
}

void SpawnTrailSegment(double x, double y, ImageHandle* images, int32_t frame, int32_t layer,
                       MoverRoutine behaviour, CMover* owner) {
    CMover* o = AllocObject(gameWorld.laserTrails);
    if (!o) return;
    InitSprite(o, x, y, images, frame, layer, 150, 0, behaviour);
    o->parent = owner;
    // Owner speed 10 gives scale 0.5; a speed of 20 or more gives the full 1.
    o->scale = std::min(owner->speed * 0.05, 1.0);
}

void EffectGrowFade(CMover* o) {
    o->scale = o->scale * 1.02;
    MoveFree(o, 512);
    o->ChangeBrightness(-5);
    VanishWhenDark(o);
}

void EffectBurst(CMover* o) { Burst(o, 1.2, 1.5, 20); }
void EffectBurstSlow(CMover* o) { Burst(o, 1.0, 1.2, 5); }

void EffectPop(CMover* o) {
    MoveFree(o, 8);
    o->scale = o->scale + 0.2;
    // Growth stops when EffectShrink takes over as the update.
    if (o->scale > 1) o->update = EffectShrink;
}

void EffectShrink(CMover* o) {
    MoveFree(o, 8);
    o->scale = o->scale - 0.2;
    if (o->scale < 0.1) o->Vanish();
}

void EffectSwell(CMover* o) {
    o->scale = o->scale + 0.05;
    if (o->scale > 0.25) o->update = EffectShrink;
}

void EffectTrail(CMover* o) {
    if (o->age == 0) {
        o->draw = DrawObjectFadedRotated;
        o->fade = 0;
        // The owner's angle is copied once, at age 0, and not read again.
        o->angle = o->parent->angle;
    }
    MoveFree(o, 16);
    o->ChangeFade(15);
    if (o->fade == 255) o->Vanish();
}

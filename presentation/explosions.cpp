/*
 * Spawns explosion blasts, their rings, splashes and fire smoke, and supplies the updates and
 * draws that animate and fade them. Each blast takes a slot in explosions, falling back to
 * effects, and asks for a ring beside it. A main explosion whose serial falls on one of four
 * residues of 24 also throws a chain of smaller sub-explosions, which do not chain further. Most
 * objects step through their frames with Update and vanish after the animation. Blasts also carry
 * a growing red ring whose scale is kept in angularSpeed and whose brightness falls each frame.
 */
#include "presentation/explosions.h"

#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/draw_centred.h"
#include "presentation/particles.h"

namespace {

// The chain pattern repeats every 24 serials.
constexpr int32_t CHAIN_PERIOD = 24;

// The blast's slot: explosions first, then effects (drawn with that whole pool).
CMover* BlastSlot() {
    if (CMover* o = AllocObject(gameWorld.explosions)) return o;
    return AllocObject(gameWorld.effects);
}

void InitBlast(CMover* o, double x, double y, double vx, double vy, double scale, int32_t period,
               ImageHandle* images, int32_t frames) {
    o->InitScaled(x, y, vx, vy, scale, images);
    o->animFrames = frames;
    o->imageCount = frames;
    o->animPeriod = period;
}

// The blast and its ring; the blast, or none when no pool had room.
CMover* SpawnBlastWithRing(double x, double y, double vx, double vy, double scale,
                           int32_t period, int32_t layer, ImageHandle* images) {
    CMover* o = BlastSlot();
    if (!o) return nullptr;
    InitBlast(o, x, y, vx, vy, scale, period, images, 16);
    o->layer = layer;
    o->timer = 0;
    o->update = ExplosionFade;
    o->draw = DrawExplosion;
    o->brightness = 255;
    // DrawExplosion uses angularSpeed as the red ring's scale, starting at half the blast's scale.
    o->angularSpeed = scale / 2;
    // The ring is requested even if the blast went to effects; it spawns only when explosions has
    // room.
    SpawnBlastRing(x, y, 0, 0, scale, layer);
    return o;
}

struct Chain {
    int32_t count;
    int32_t first, step; // indices in spawn order
    int32_t bend;        // degrees per index, 0 for a straight line
    double speed;        // per index
};

// By the serial residue; none for the other residues.
const Chain* ChainOf(int32_t serial) {
    static constexpr Chain kStraightOut{6, 0, 1, 0, 1.8};
    static constexpr Chain kArcShort{8, 0, 1, 8, 1.5};
    static constexpr Chain kStraightIn{6, 6, -1, 0, 1.8};
    static constexpr Chain kArcWide{8, 7, -1, 15, 1.5};
    // Four of every 24 serials chain; the rest give a single blast.
    switch (serial % CHAIN_PERIOD) {
    case 0: return &kStraightOut;
    case 6: return &kArcShort;
    case 12: return &kStraightIn;
    case 18: return &kArcWide;
    default: return nullptr;
    }
}

void SpawnChain(const Chain& chain, double x, double y, double scale, int32_t period,
                int32_t layer, ImageHandle* images) {
    const int32_t a = RandomRange(0, 359);
    // RandomSign is drawn only for bent chains, so straight chains use one fewer generator call.
    const int32_t side = chain.bend ? RandomSign() : 0;
    // Index i walks from first by step; kStraightIn runs from 6 down to 1 and kArcWide from 7 down
    // to 0.
    for (int32_t n = 0, i = chain.first; n < chain.count; n++, i += chain.step) {
        const double direction = DegToRad(a + i * chain.bend * side);
        // Speed and size follow the index. In kStraightOut, i from 0 to 5 gives speeds 0 to 9 and
        // scales from the full scale down to 0.625 of it. kArcWide bends up to 105 degrees across
        // its eight pieces.
        const double speed = i * chain.speed;
        // Sub-explosions never chain, so a chain cannot spawn another chain.
        SpawnSubExplosion(x, y, speed * Cos(direction), speed * Sin(direction),
                          scale - scale * i * 0.075, period, layer, images);
    }
}

// A large explosion whose main blast is re-tuned after the spawn; none when
// explosions has no room, since the main blast must take that slot.
CMover* SpawnRetunedExplosion(double x, double y, double vx, double vy, double scale,
                              int32_t layer, int32_t period) {
    CMover* slot = AllocObject(gameWorld.explosions);
    if (!slot) return nullptr;
    // Velocity is an eighth of the given one and the images are blast01.
    SpawnExplosion(x, y, vx / 8, vy / 8, scale, 2, layer, blast01);
    // These settings overwrite the blast's set-up: 16 frames at the given period and the faster
    // ring fade.
    slot->animFrames = 16;
    slot->imageCount = 16;
    slot->animPeriod = period;
    slot->update = ExplosionFadeFast;
    slot->draw = DrawExplosion;
    return slot;
}

void FadeRing(CMover* o, int32_t fade, double growth) {
    o->Update();
    o->brightness -= fade; // the blend call clamps it
    // Ring scale grows each frame by 1/growth of itself: x 12/11 for ExplosionFade and x 1.1 for
    // ExplosionFadeFast.
    o->angularSpeed = o->angularSpeed + o->angularSpeed / growth;
    o->VanishAfterAnimation();
}

} // namespace

void SpawnExplosion(double x, double y, double vx, double vy, double scale, int32_t framePeriod,
                    int32_t layer, ImageHandle* images) {
    CMover* o = SpawnBlastWithRing(x, y, vx, vy, scale, framePeriod, layer, images);
    if (!o) return;
    if (const Chain* chain = ChainOf(o->serial))
        SpawnChain(*chain, o->x, o->y, scale, framePeriod, layer, images);
}

void SpawnSubExplosion(double x, double y, double vx, double vy, double scale,
                       int32_t framePeriod, int32_t layer, ImageHandle* images) {
    SpawnBlastWithRing(x, y, vx, vy, scale, framePeriod, layer, images);
}

void SpawnExplosionBurst(double x, double y, double vx, double vy, int32_t layer) {
    // Scale 2 in layer 17, then moved to the caller's layer; a second, larger ring of scale 2.4
    // follows.
    CMover* o = SpawnRetunedExplosion(x, y, vx, vy, 2, 17, 2);
    if (!o) return;
    o->layer = layer;
    SpawnBlastRing(x, y, 0, 0, 2.4, layer);
}

void SpawnShipExplosion(double x, double y, double vx, double vy) {
    if (!SpawnRetunedExplosion(x, y, vx, vy, 1.5, 19, 3)) return;
    // Sparks are scattered only when the explosion was spawned.
    ScatterSparks(x, y, 10, 10, 0.98, 0.98, 1, particle03, 256, false);
}

void SpawnOverlayExplosion(double x, double y, double vx, double vy) {
    // Goes in upperEffects, with no ring or chain.
    CMover* o = AllocObject(gameWorld.upperEffects);
    if (!o) return;
    InitBlast(o, x, y, vx, vy, 1, 2, blast01, 16);
    o->update = ExplosionFade;
    o->draw = DrawExplosion;
    o->brightness = 255;
    o->angularSpeed = 0.5;
}

void SpawnBlastRing(double x, double y, double vx, double vy, double scale, int32_t layer) {
    CMover* o = AllocObject(gameWorld.explosions);
    if (!o) return;
    InitBlast(o, x, y, vx, vy, scale, 1, particleBlast01, 32);
    o->layer = layer;
    // Each ring gets a random rotation.
    o->angle = DegToRad(RandomUpTo(359));
    o->update = AnimateOnce;
    o->draw = DrawObjectAdditiveRotated;
    o->brightness = 240;
}

void SpawnWaterSplash(double x, double y, double vx, double vy, double scale, int32_t framePeriod) {
    CMover* o = AllocObject(gameWorld.explosions);
    if (!o) return;
    InitBlast(o, x, y, vx, vy, scale, framePeriod, waterBlast02, 32);
    o->layer = 17;
    o->update = WaterSplashUpdate;
    o->draw = DrawObjectAdditive;
    o->brightness = 255;
}

void SpawnFireSmoke(double x, double y, double vx, double vy, double scale, int32_t layer) {
    // The slot is searched for from the end of explosions rather than taken first-free.
    CMover* o = AllocObjectFromEnd(gameWorld.explosions);
    if (!o) return;
    // Double scale, starting at image 3 of fire01.
    InitBlast(o, x, y, vx, vy, 2 * scale, 1, fire01, 16);
    o->imageIndex = 3;
    o->layer = layer;
    o->update = FireSmokeUpdate;
    o->draw = DrawFireSmoke;
    o->brightness = 255;
}

void ExplosionFade(CMover* o) { FadeRing(o, 18, 11); }
void ExplosionFadeFast(CMover* o) { FadeRing(o, 15, 10); }

void AnimateOnce(CMover* o) {
    o->Update();
    o->VanishAfterAnimation();
}

void WaterSplashUpdate(CMover* o) { AnimateOnce(o); }

void FireSmokeUpdate(CMover* o) {
    o->Update();
    // Vertical speed decays by 5 percent a frame while vx wanders by tenths taken from the
    // generator.
    o->vy = o->vy * 0.95;
    o->vx = o->vx + RandomRange(1, -1) / 10.0;
    o->VanishAfterAnimation();
}

void DrawExplosion(CMover* o) {
    SetBlendMode(BLEND_TRANSLUCENT, 200);
    DrawObjectShaken(o);
    SetBlendMode(BLEND_ADD_LIGHT, o->brightness);
    DrawCentred(o->x, o->y, o->angularSpeed, 0, redRing[o->timer]);
    SetBlendMode(BLEND_OPAQUE, 0);
}

// DrawObjectAdditive puts the colour scale back.
void DrawFireSmoke(CMover* o) {
    // An orange colour scale applies only to this additive draw.
    SetDrawColorScale(255, 128, 64);
    DrawObjectAdditive(o);
}

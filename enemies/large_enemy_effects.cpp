/*
 * Holds the drawing and death effects shared by large enemies. These include additive thruster
 * flames, blast chords and debris, random blasts over a burning wreck, and the step-by-step
 * sinking of a large ship that ends in LargeWreckFinalBlast. TurnIntoWreck restarts age and
 * brightness, and the sinking routines then time their blasts from that restarted age.
 */
#include "enemies/large_enemy_effects.h"

#include "core/common_assets.h"
#include "core/field.h"
#include "core/mover.h"
#include "core/movement.h"
#include "core/sound_shortcuts.h"
#include "core/world_draw.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"

namespace {

constexpr double CORNERS[4][2] = {{30, -30}, {-30, -30}, {30, 30}, {-30, 30}};
constexpr int32_t SINKING_BLAST_END = 80;
constexpr int32_t SINKING_STEPS = 111;

} // namespace

void DrawThrusterFlames(const CMover* owner, int32_t colour, double scale, double extraTurn,
                        std::span<const Flame> flames) {
    // Blending is set once for all flames and reset to opaque afterward, so later draws are not
    // left additive.
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    for (const Flame& f : flames)
        DrawImageRotatedF(static_cast<float>(owner->x + f.dx), static_cast<float>(owner->y + f.dy),
                          scale * f.scaleFactor, DegToRad(f.degrees) + extraTurn, flush_R[colour],
                          1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

// A slot is trusted only while its object is active and still names this owner as parent, which
// screens out a pool slot reused by another object.
CMover* LivePart(const CMover* owner, int32_t slot) {
    CMover* part = owner->children[slot];
    return part && part->IsActive() && part->parent == owner ? part : nullptr;
}

void PlayBlasts(std::initializer_list<int32_t> sounds) {
    for (const int32_t s : sounds) PlaySe(blastSounds[s]);
}

void PlayLargeBlastChord() { PlayBlasts({5, 6, 11, 12}); }

// Corners with negative y offset (the two upper ones) take the upper images, and the others take
// the lower images.
void ScatterCornerDebris(double x, double y, ImageHandle* upper, ImageHandle* lower) {
    for (const auto& c : CORNERS)
        ScatterParticlesXY(x + c[0], y + c[1], 5, 5, 1, 1, 1.0, c[1] < 0 ? upper : lower, 1, 8);
}

void ScatterLargeDebris(double x, double y, ImageHandle* centre) {
    ScatterParticlesXY(x, y, 8, 8, 1, 1, 1.5, centre, 1, 10);
    ScatterCornerDebris(x, y, hahen_silver);
}

// Draws dx, dy, scale and period in that order, then spawns a blast rising at 3 per step.
Point SpawnWreckBlast(const CMover* w, int32_t layer, int32_t below) {
    const int32_t dx = RandomRange(w->boxLeft + 10, -w->boxRight - 10);
    const int32_t dy = RandomRange(w->boxTop + 10, -w->boxBottom - 10) + below;
    const double scale = RandomRange(5, 15) / 10.0;
    const int32_t period = RandomRange(1, 3);
    const Point p{w->x + dx, w->y + dy};
    SpawnExplosion(p.x, p.y, 0, -3, scale, period, layer, blast01);
    return p;
}

// The point of the first blast is discarded; the glow sits on the second.
void BurningWreckBlasts(const CMover* w, int32_t layer, int32_t below) {
    SpawnWreckBlast(w, layer, below);
    const Point p = SpawnWreckBlast(w, layer, below);
    SpawnEffect(p.x, p.y, redRing, 3, layer, 1.0, EffectGrowFade); // blastLight128
    PlaySe(blastSounds[RandomRange(1, 3)]);
    PlaySe(blastSounds[RandomUpTo(10)]);
}

void ScatterWreckBlasts(double x, double y, int32_t count, int32_t speed, int32_t layer) {
    for (int32_t i = 0; i < count; i++) {
        const int32_t period = RandomRange(1, 4);
        // Scale is drawn from the 1..10 range and divided by 10, so it lies between 0.1 and 1.0.
        const double scale = RandomRange(10, 1) / 10.0;
        const int32_t vy = RandomRange(speed, -speed);
        const int32_t vx = RandomRange(speed, -speed);
        const int32_t dy = RandomRange(20, -20);
        const int32_t dx = RandomRange(20, -20);
        SpawnExplosion(x + dx, y + dy, vx, vy, scale, period, layer, blast01);
    }
}

// The wreck brightens by 3 each step and blasts at ages 0, 6, … 78. It ends only when its age
// equals exactly SINKING_STEPS.
void SinkLargeShip(CMover* w, const SinkingStyle& style) {
    w->Move(200, 200, 200, false, false);
    WobbleX(w, 2);
    w->brightness += 3; // the heated draw clamps it
    w->altitude += style.altitudeStep;
    w->vy += style.vyStep;
    w->vx += style.vxStep;
    if (w->age < SINKING_BLAST_END && w->age % 6 == 0) BurningWreckBlasts(w, style.blastLayer);
    if (w->age != SINKING_STEPS) return;
    LargeWreckFinalBlast(w, style.finalLayer, style.finalLayer, 17);
    w->Vanish();
}

void LargeWreckFinalBlast(const CMover* w, int32_t burstLayer, int32_t flashLayer,
                          int32_t flingLayer) {
    PlayLargeBlastChord();
    SpawnExplosionBurst(w->x, w->y, w->vx, w->vy, burstLayer);
    SpawnEffect(w->x, w->y, redRing, 5, flashLayer, 1.0, EffectGrowFade); // blastLight380
    for (const double s : {0.5, 0.3, 0.5, 0.3})
        SpawnEffectBright(w->x, w->y, redRing, 4, flashLayer, s, EffectBurst);
    ScatterWreckBlasts(w->x, w->y, 20, 15, flingLayer);
    ScatterParticlesXY(w->x, w->y, 8, 8, 1, 1, 1.5, hahen_blue, 1, 10);
    ScatterParticlesXY(w->x, w->y, 8, 8, 1, 1, 0.8, legRoot, 1, 10);
    ScatterParticlesXY(w->x, w->y, 8, 8, 1, 1, 1.5, hahen_parts01, 1, 10);
    ScatterCornerDebris(w->x, w->y, hahen_silver);
    StartScreenShake(15, 3);
}

// Because age restarts at 0, the wreck update's schedule counts from the death. Because brightness
// starts at 0, the heated draw glows up from dark.
void TurnIntoWreck(CMover* e, MoverRoutine wreckUpdate) {
    e->KillRewarded(false);
    e->update = wreckUpdate;
    e->draw = DrawObjectHeated;
    e->hitMode = HIT_NONE;
    e->age = 0;
    e->brightness = 0;
}

/*
 * Draws one frame of the world in a fixed back-to-front order, then the HUD and overlays on top.
 * Inside the play-field clip, keyed passes call each object's own draw routine layer by layer. The
 * effect level in the config caps how many slots of each effect pool are drawn. The routines after
 * DrawWorld are draw callbacks that objects store. They tint, fade, add-blend or shake one object,
 * and each puts back the opaque, white draw state before returning.
 */
#include "core/world_draw.h"

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/config_file.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/number_text.h"
#include "core/world_update.h"
#include "platform/graphics.h"

// Passed to DrawPoolCounting for both enemy bullet pools each frame.
int32_t enemyBulletCount = 0;

namespace {

void FilterBilinear() { SetScaleFilter(SAMPLE_BILINEAR); }
void FilterNearest() { SetScaleFilter(SAMPLE_NEAREST); }

// Brings back the state that every other draw here expects: opaque blending and no colour tint.
void RestoreDrawState() {
    SetBlendMode(BLEND_OPAQUE, 0);
    SetDrawColorScale(255, 255, 255);
}

// An object with no image table yields -1, the same "no image" value as an unloaded table.
ImageHandle ImageOf(const CMover* o) { return o->images ? o->images[o->imageIndex] : -1; }

void DrawImageOf(const CMover* o, double x, double y, double angle, bool mirror) {
    DrawImageRotatedF(static_cast<float>(x), static_cast<float>(y), o->scale, angle, ImageOf(o), 1,
                      mirror ? 1 : 0);
}

// Ground objects move with the screen shake and are never rotated. Air objects ignore the shake
// and keep the angle they are given.
void DrawShakenAt(const CMover* o, double angle, bool mirror) {
    if (o->onGround) DrawImageOf(o, o->x + shakeX, o->y + shakeY, 0, mirror);
    else DrawImageOf(o, o->x, o->y, angle, mirror);
}

// k := maxLife / life (life 0 counts as 1), at most 30; from k 3 on the
// object flashes red every 33 - k steps.
bool FlashesRed(const CMover* o) {
    // maxLife 100 with life 25 gives k = 4, so the object is red when age % 29 == 0. Life 0 makes
    // k equal to maxLife. The division is integer, so life above maxLife/3 never flashes.
    int32_t k = o->maxLife / (o->life == 0 ? 1 : o->life);
    if (k > 30) k = 30;
    return k >= 3 && o->age % (33 - k) == 0;
}

// The red tint covers only the body. The hit flash is drawn afterwards as a second, additive copy
// over it.
void DrawDamaged(CMover* o, bool mirror) {
    const bool red = FlashesRed(o);
    if (red) SetDrawColorScale(255, 0, 0);
    DrawShakenAt(o, 0, mirror);
    if (red) SetDrawColorScale(255, 255, 255);
    if (o->hitFlash) DrawHitFlashFlip(o, mirror);
}

// The add-blend strength is half of PulseAlpha plus 128, so it never goes below 128.
void DrawPulsing(double x, double y, int32_t index, double scale, int32_t k, int32_t t, double angle) {
    SetBlendMode(BLEND_ADD_LIGHT, PulseAlpha(t, k) / 2 + 128);
    DrawImageRotatedF(static_cast<float>(x), static_cast<float>(y), scale, angle, glowImages[index], 1, 0);
    RestoreDrawState();
}

// Keyed passes over the background layers and the scenery.
void DrawBackdropLayer(GameWorld& w, int32_t key) {
    // Scenery always uses bilinear filtering, while background layers use whatever filter was set
    // before. The pass leaves nearest filtering in place.
    DrawPoolLayer(w.backgroundLayers, key);
    FilterBilinear();
    DrawPoolLayer(w.scenery, key);
    FilterNearest();
}

// Shadows come first so ground enemies and their parts cover them. shadowSlots carries the
// effect-level cap for the shadow pool.
void DrawGroundLayer(GameWorld& w, int32_t key, size_t shadowSlots) {
    DrawPoolLayer(w.shadows, key, shadowSlots);
    DrawListLayer(w.groundEnemyList, key);
    DrawPoolLayer(w.groundParts, key);
}

void DrawAirLayer(GameWorld& w, int32_t key) {
    DrawPoolLayer(w.largeEnemies, key);
    DrawListLayer(w.airEnemyList, key);
    DrawPoolLayer(w.bosses, key);
    DrawPoolLayer(w.airParts, key);
}

bool InBossFight(const GameWorld& w) {
    const int32_t phase = w.stageContext.stagePhase;
    return phase == PHASE_BOSS || phase == PHASE_MIDBOSS;
}

} // namespace

// Walks the list from front to back, so an enemy linked at the front (AllocObject with atFront) is
// drawn beneath the others on its layer.
void DrawListLayer(const EnemyList& list, int32_t key) {
    for (CMover* object : list)
        if (object->layer == key) object->draw(object);
}

// Returns how many slots of an effect pool are drawn at the given effect level.
size_t EffectCap(EffectPass pass, int32_t effectLevel, int32_t adCounter) {
    struct Caps {
        size_t full;  // level 4
        size_t least; // level 0
        size_t step;  // levels 1..3: step x level
    };
    static constexpr Caps kCaps[] = {
        {128, 0, 32},   // Shadows
        {256, 51, 64},  // Explosions
        {128, 0, 32},   // Particles
        {96, 16, 24},   // ShotSparks
        {64, 10, 16},   // StarPopups
        {512, 85, 128}, // Effects
        {128, 21, 32},  // Flashes
        {128, 128, 0},  // ShotHitStars (below)
    };
    // Rows are indexed by the EffectPass value, so their order must match that enum.
    const Caps& c = kCaps[static_cast<int>(pass)];
    // At level 0 shot-hit stars blink, with 0 on odd frames and 128 on even ones. At every other
    // level they always get 128.
    if (pass == EffectPass::ShotHitStars) return effectLevel == 0 && adCounter % 2 != 0 ? 0 : 128;
    if (effectLevel >= 4) return c.full;
    if (effectLevel <= 0) return c.least;
    // Explosions: level 2 gives 64*2 = 128, level 0 gives 51, and level 4 or above gives 256.
    return c.step * static_cast<size_t>(effectLevel);
}

void DrawWorld(GameWorld* world) {
    GameWorld& w = *world;
    const int32_t level = config.effectLevel;
    auto cap = [&](EffectPass pass) { return EffectCap(pass, level, w.AD_COUNTER); };
    // Worked out once and shared by the shadow passes of layers 5, 7, 9 and 17; the layer-3 shadow
    // pass is drawn uncapped.
    const size_t shadowCap = cap(EffectPass::Shadows);

    // Everything up to the HUD is clipped to the play field.
    SetDrawClip(169, 5, 552, 477);
    DrawBackdropLayer(w, 1);
    DrawListLayer(w.airEnemyList, 1);
    DrawPoolLayer(w.bosses, 1);

    DrawBackdropLayer(w, 2);

    DrawPoolLayer(w.shadows, 3);
    DrawPoolLayer(w.bosses, 3);
    DrawListLayer(w.groundEnemyList, 3);
    DrawPoolLayer(w.groundParts, 3);

    DrawBackdropLayer(w, 4);
    DrawGroundLayer(w, 5, shadowCap);
    // Air enemies keyed 14 and 15 fall between ground layers, so they pass under the backdrop
    // drawn after them.
    DrawListLayer(w.airEnemyList, 14);
    DrawBackdropLayer(w, 6);
    DrawGroundLayer(w, 7, shadowCap);
    DrawGroundLayer(w, 9, shadowCap);
    DrawListLayer(w.airEnemyList, 15);
    DrawBackdropLayer(w, 16);

    // Key 17 starts the air section: capped shadows, bursts, low explosions, then particles
    // beneath the air enemies.
    DrawPoolLayer(w.shadows, 17, shadowCap);
    DrawPool(w.bursts);
    FilterBilinear();
    DrawPoolLayer(w.explosions, 17, cap(EffectPass::Explosions));
    FilterNearest();
    DrawPool(w.particles, cap(EffectPass::Particles));

    // Star items: under the air enemies at LOW, between the enemies and the
    // high explosions at MID (above them in boss fights), above them at HIGH.
    const int32_t itemLayer = config.itemLayer;
    if (itemLayer == 0) {
        FilterBilinear();
        DrawPool(w.stars);
        FilterNearest();
    }
    DrawAirLayer(w, 17);
    FilterBilinear();
    if (itemLayer == 1 && !InBossFight(w)) DrawPool(w.stars);
    DrawPoolLayer(w.explosions, 18);
    FilterNearest();
    DrawAirLayer(w, 18);
    DrawListLayer(w.airEnemyList, 19);
    FilterBilinear();
    DrawPoolLayer(w.explosions, 19);
    // For item layers 0, 1 and 2 exactly one of the three star passes runs each frame. With item
    // layer 1 this pass takes over during boss and mid-boss phases.
    if (itemLayer != 0 && (InBossFight(w) || itemLayer == 2)) DrawPool(w.stars);

    CMyShip& ship = w.playerShip;
    // The lock sight is hidden while the ship waits to respawn.
    if (ship.processRoutine != gameHooks.shipRespawnWait) gameHooks.drawLockSight(&ship);

    DrawShotPool(w.playerShots);
    // Relies on lasersInFlight being kept in step with the pool; ResetWorld zeroes it.
    if (ship.lasersInFlight > 0) DrawShotPool(w.lockLasers);
    DrawPool(w.laserTrails);

    DrawPool(w.shotSparks, cap(EffectPass::ShotSparks));
    DrawPool(w.starPopups, cap(EffectPass::StarPopups));
    DrawPool(w.effects, cap(EffectPass::Effects));
    DrawPool(w.shotHitStars, cap(EffectPass::ShotHitStars));
    DrawPool(w.flashes, cap(EffectPass::Flashes));
    DrawPool(w.laserHitBursts);
    DrawPool(w.lockLinkBeams);
    DrawPool(w.shakes);
    // The upper and top effect pools share the Effects cap, each applying it separately.
    DrawPool(w.upperEffects, cap(EffectPass::Effects));
    FilterNearest();

    // Options are drawn in index order up to optionCount, before the ship, so the ship covers
    // them.
    for (int32_t i = 0; i < ship.optionCount; i++) ship.options[i].draw(&ship.options[i]);
    if (ship.drawRoutine) ship.drawRoutine(&ship);

    FilterBilinear();
    DrawPool(w.enemyLaserBeams);
    DrawPool(w.enemyLaserEmitters);
    // Bullets are drawn after the ship, so they stay visible over it.
    DrawPoolCounting(w.enemyBulletsLower, &enemyBulletCount);
    DrawPoolCounting(w.enemyBullets, &enemyBulletCount);
    DrawPool(w.topEffects, cap(EffectPass::Effects));
    FilterNearest();

    // Key 22 puts backdrop and scenery above the bullets, before the screen objects and the pause
    // menu.
    DrawPoolLayer(w.backgroundLayers, 22);
    FilterBilinear();
    DrawPoolLayer(w.scenery, 22);
    DrawPool(w.screenObjects);
    DrawPool(w.pauseMenu);

    // The HUD clip is the whole screen, moved down by the vertical shake.
    SetDrawClip(0, shakeY, SCREEN_WIDTH, SCREEN_HEIGHT);
    gameHooks.drawGameHud();

    FilterBilinear();
    DrawPool(w.overlayScreen);
    // The soft-slow label is drawn with bilinear filtering after the overlay, so it stays on top
    // of everything.
    if (softSlow) DrawLetters("SOFT SLOW", 15, 440, 1, font_alphabet02);
    FilterNearest();
}

void DrawObjectRotated(CMover* o) { DrawImageOf(o, o->x, o->y, o->angle, false); }
void DrawObject(CMover* o) { DrawImageOf(o, o->x, o->y, 0, false); }
void DrawObjectShaken(CMover* o) { DrawShakenAt(o, 0, false); }
void DrawObjectRotatedShaken(CMover* o) { DrawShakenAt(o, o->angle, false); }
void DrawObjectShakenFlip(CMover* o, bool mirror) { DrawShakenAt(o, 0, mirror); }

// Fade 0 draws at alpha 255; larger fades make the object more see-through.
void DrawObjectFaded(CMover* o) {
    SetBlendMode(BLEND_TRANSLUCENT, 255 - o->fade);
    DrawObjectShaken(o);
    RestoreDrawState();
}

void DrawObjectFadedRotated(CMover* o) {
    SetBlendMode(BLEND_TRANSLUCENT, 255 - o->fade);
    DrawObjectRotatedShaken(o);
    RestoreDrawState();
}

void DrawObjectAdditive(CMover* o) {
    SetBlendMode(BLEND_ADD_LIGHT, o->brightness);
    DrawObjectShaken(o);
    RestoreDrawState();
}

void DrawObjectAdditiveRotated(CMover* o) {
    SetBlendMode(BLEND_ADD_LIGHT, o->brightness);
    DrawObjectRotatedShaken(o);
    RestoreDrawState();
}

// The first copy loses green and blue by the brightness, so brightness 100 gives the tint
// (255,155,155). The second copy adds light by the same amount.
void DrawObjectHeated(CMover* o) {
    const int32_t c = std::max(255 - o->brightness, 0);
    SetDrawColorScale(255, c, c);
    DrawObjectShaken(o);
    SetBlendMode(BLEND_ADD_LIGHT, o->brightness);
    DrawObjectShaken(o);
    RestoreDrawState();
}

void DrawHitFlash(CMover* o) { DrawHitFlashFlip(o, false); }

// Cyan on even stage steps and untinted on odd ones, so the flash alternates every step.
void DrawHitFlashFlip(CMover* o, bool mirror) {
    SetBlendMode(BLEND_ADD_LIGHT, 160);
    if (gameWorld.stageContext.STAGE_COUNTER % 2 == 0) SetDrawColorScale(0, 255, 255);
    DrawShakenAt(o, 0, mirror);
    RestoreDrawState();
}

void DrawObjectDamaged(CMover* o) { DrawDamaged(o, false); }
void DrawObjectDamagedFlip(CMover* o, bool mirror) { DrawDamaged(o, mirror); }

// Brightness darkens the whole object as a grey tint before the damage pass.
void DrawObjectDamagedBright(CMover* o) {
    SetDrawColorScale(o->brightness, o->brightness, o->brightness);
    DrawDamaged(o, false);
    RestoreDrawState();
}

void DrawObjectAndPartDamaged(CMover* o) {
    DrawDamaged(o, false);
    CMover* part = o->children[0];
    // The first child is drawn only when it exists and is active, with its own red-flash test.
    if (part && part->IsActive()) DrawDamaged(part, false);
}

void DrawPulsingImage(double x, double y, int32_t index, double scale, int32_t k, int32_t t) {
    DrawPulsing(x, y, index, scale, k, t, 0);
}

void DrawPulsingImageSpin(double x, double y, int32_t index, double scale, int32_t k, int32_t t) {
    // The angle is k degrees per age step and wraps with t: k 2 at t 400 turns 80 degrees.
    DrawPulsing(x, y, index, scale, k, t, DegToRad(k * (t % 360)));
}

void DrawObjectPulsingImage(CMover* o, int32_t index, double scale, int32_t k) {
    DrawPulsingImage(o->x, o->y, index, scale, k, o->age);
}

// Shows the object's timer as a number followed by a percent sign.
void DrawLoadingOverlay(CMover* o) {
    DrawFontText("NOW LOADING", 410, 430, 1, font_alphabet01, -4);
    DrawDigits(o->timer, 500, 450, 1, font_0123456789_score, 0);
    DrawFontText("%", 520, 450, 1, font_alphabet01, -5);
}

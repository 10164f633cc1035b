/*
 * Spawns ground shadows and short-lived marks: tire traces, danger marks, blast lines and target
 * marks. Shadows and the riding marks are pool objects that follow a parent each update and vanish
 * when it goes inactive. Shadows also copy the parent's serial when created and vanish once the
 * slot's serial no longer matches, which catches a slot taken over by another object. Each spawner
 * sets an update and a draw routine. Several of the updates animate fade or brightness and vanish
 * the object when done.
 */
#include "presentation/shadows_marks.h"

#include <algorithm>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "platform/graphics.h"
#include "core/stage_assets.h"

namespace {

// Used directly as DrawShadow's alpha, unlike DrawTargetMark, which uses 255 − fade.
constexpr int32_t SHADOW_ALPHA = 180;
// The target-mark image is drawn as 88 one-pixel rows of 128 px, centred on the mark.
constexpr int32_t TARGET_MARK_ROWS = 88;
constexpr int32_t TARGET_MARK_WIDTH = 128;
// Frames the target mark stays fully shown before fading out.
constexpr int32_t TARGET_MARK_HOLD = 120;

void VanishShadow(CMover* shadow) { shadow->Vanish(); }

// The owner's slot went inactive or was taken by another object.
bool OwnerGone(const CMover* shadow) {
    const CMover* owner = shadow->parent;
    return !owner->IsActive() || owner->serial != shadow->serial;
}

void ShowOwnerSilhouette(CMover* shadow) {
    // Refreshed on every update, so the shadow follows the owner's facing and image set.
    shadow->images = shadow->parent->shadowImages;
    shadow->imageIndex = shadow->parent->directionIndex;
}

CMover* InitShadow(CMover* o, CMover* owner, double scale, int32_t layer, MoverRoutine update) {
    o->InitScaled(0, 0, 0, 0, scale, owner->shadowImages);
    o->onGround = 1;
    o->parent = owner;
    o->update = update;
    o->fade = SHADOW_ALPHA;
    o->draw = DrawShadow;
    o->layer = layer;
    // Layer 0 marks a shadow that goes on layer 17 and is hidden while the ship waits to respawn.
    if (layer == 0) {
        o->layer = 17;
        o->draw = DrawShadowUnlessShipDead;
    }
    o->onDestroyed = VanishShadow;
    owner->shadow = o;
    // OwnerGone compares against this shared serial.
    o->serial = owner->serial;
    return o;
}

// Marks that ride on their owner at the offset (factorX, factorY).
void RideOnOwner(CMover* o) {
    o->x = o->parent->x + o->factorX;
    o->y = o->parent->y + o->factorY;
    o->Move(1024, 1024, 1024, false, false);
}

} // namespace

CMover* AttachShadow(CMover* owner, double scale, int32_t layer) {
    CMover* o = AllocObject(gameWorld.shadows);
    if (!o) return nullptr;
    return InitShadow(o, owner, scale, layer, ShadowUpdate);
}

void AttachShipShadow(CMover* owner, double scale, int32_t layer, int32_t, int32_t) {
    CMover* o = AllocObject(gameWorld.shadows);
    if (!o) return;
    if (owner->shadow && owner->shadow->IsActive()) return;
    InitShadow(o, owner, scale, layer, ShipShadowUpdate);
}

CMover* SpawnTireTrace(double x, double y, int32_t layer, int32_t fade) {
    CMover* o = AllocObject(gameWorld.scenery);
    // Falls back to the ground-enemy pool when the scenery pool is full.
    if (!o) o = AllocObject(gameWorld.groundEnemies);
    if (!o) return nullptr;
    o->Init(x, y, 0, 0, tireTrace);
    o->layer = layer;
    o->hitMode = HIT_NONE;
    o->brightness = 0;
    o->fade = fade;
    o->update = TireTraceUpdate;
    o->draw = DrawObjectFaded;
    return o;
}

void SpawnDangerMark(double x, double y, int32_t duration) {
    CMover* o = AllocObject(gameWorld.upperEffects);
    if (!o) return;
    o->Init(x, y, 0, 0, dangerMark);
    o->animFrames = 4;
    o->imageCount = 4;
    o->animPeriod = 2;
    o->brightness = 255;
    o->fade = 0;
    o->timer = duration;
    o->update = DangerMarkUpdate;
    o->draw = DrawObjectFaded;
}

void AttachBlastLine(CMover* owner, double dx, double dy, double angle, double scale,
                     int32_t layer) {
    CMover* o = AllocObject(gameWorld.airEnemies);
    if (!o) return;
    o->Init(0, 0, 0, 0, blastLine);
    o->parent = owner;
    o->layer = layer;
    o->hitMode = HIT_NONE;
    o->factorX = dx;
    o->factorY = dy;
    o->scale = scale;
    // Turned by PI_F, half a turn from the given angle.
    o->angle = angle + PI_F;
    o->brightness = 0;
    // The line's strength comes from brightness, which starts at 0 and builds up in
    // BlastLineUpdate.
    o->fade = 255;
    o->update = BlastLineUpdate;
    o->draw = DrawBlastLine;
    PlaySe(laserSounds[3]); // gas02
}

CMover* AttachTargetMark(CMover* owner, double dx, double dy) {
    CMover* o = AllocObject(gameWorld.upperEffects);
    if (!o) return nullptr;
    o->Init(0, 0, 0, 0, targetMark);
    o->parent = owner;
    o->factorX = dx;
    o->factorY = dy;
    o->brightness = 0;
    // Starts invisible and fades in through TargetMarkUpdate.
    o->fade = 255;
    o->update = TargetMarkUpdate;
    o->draw = DrawTargetMark;
    return o;
}

void ShadowUpdate(CMover* o) {
    const CMover* owner = o->parent;
    // Altitude pushes the shadow right and down at a ratio of 1 to 2, so altitude 10 gives +10,
    // +20.
    o->x = owner->x + owner->altitude;
    o->y = owner->y + 2 * owner->altitude;
    ShowOwnerSilhouette(o);
    if (OwnerGone(o)) o->Vanish();
}

void ShipShadowUpdate(CMover* o) {
    const CMyShip& ship = gameWorld.playerShip;
    const CMover* owner = o->parent;
    // The owner's offset from the ship is scaled around the ship. An owner 20 px left of the ship
    // at scale 0.5 puts the shadow 10 px left of the ship's altitude point.
    o->x = ship.x + ship.altitude - (ship.x - owner->x) * o->scale;
    o->y = ship.y + 2 * ship.altitude - (ship.y - owner->y) * o->scale;
    ShowOwnerSilhouette(o);
    if (OwnerGone(o)) o->Vanish();
}

void DrawShadow(CMover* o) {
    const CMover* owner = o->parent;
    // Nothing is drawn while the shadow is further above the field's top than the height of the
    // owner's box.
    if (o->y < -(owner->boxTop + owner->boxBottom)) return;
    SetBlendMode(BLEND_TRANSLUCENT, o->fade);
    DrawObjectShaken(o);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void DrawShadowUnlessShipDead(CMover* o) {
    if (gameWorld.playerShip.processRoutine == gameHooks.shipRespawnWait) return;
    DrawShadow(o);
}

void TireTraceUpdate(CMover* o) { o->Move(1024, 0, 16, true, false); }

void DangerMarkUpdate(CMover* o) {
    o->Move(1024, 1024, 1024, false, false);
    const StageContext& stage = gameWorld.stageContext;
    o->x = o->x - (stage.scrollVX + stage.scrollVX_ms); // it keeps its screen position
    if (o->age > o->timer) {
        // Once past its duration the mark fades by 5 per frame and vanishes after about 51 frames.
        o->ChangeFade(5);
        if (o->fade == 255) o->Vanish();
    }
}

void BlastLineUpdate(CMover* o) {
    RideOnOwner(o);
    // Brightness rises by 8 per frame and reaches 200 after 25 frames, then changes slowly through
    // ChangeBrightness.
    if (o->brightness < 200) o->brightness += 8;
    else o->ChangeBrightness(1);
    o->scale = o->scale * 1.0003;
    if (!o->parent->IsActive()) o->Vanish();
}

void DrawBlastLine(CMover* o) {
    // Drawn every other frame, with the serial deciding which frames.
    if ((o->age + o->serial) % 2 != 0) return;
    // Bilinear filtering is used only for this rotated draw, then set back to nearest.
    SetScaleFilter(SAMPLE_BILINEAR);
    DrawObjectAdditiveRotated(o);
    SetScaleFilter(SAMPLE_NEAREST);
}

// timer: 0 while fading in, then the frames since the fade reached 0.
void TargetMarkUpdate(CMover* o) {
    RideOnOwner(o);
    if (o->timer == 0) {
        // Fading in at 4 per frame takes about 64 frames; then come 120 held frames and a fade-out
        // at 5 per frame.
        o->ChangeFade(-4);
        if (o->fade == 0) o->timer = 1;
    } else if (++o->timer > TARGET_MARK_HOLD) {
        o->ChangeFade(5);
        if (o->fade == 255) o->Vanish();
    }
    if (!o->parent->IsActive()) o->Vanish();
}

// Torn into jittering rows while faded; the jitter comes from the table, so
// drawing twice at one age gives one picture.
void DrawTargetMark(CMover* o) {
    const int32_t alpha = 255 - o->fade;
    // The jitter grows with fade: ±1 px when fully shown and ±181 px at fade 200.
    const int32_t j = std::max(1, o->fade - 19);
    const bool flash = o->age % 3 == 0 && TableRandom(1, o->age) == 0;
    SetBlendMode(BLEND_TRANSLUCENT, alpha);
    for (int32_t i = 0; i < TARGET_MARK_ROWS; i++) {
        int32_t s = TableRandomRange(-j, j, o->age * i);
        // Rows where the table gives 0 out of 16 jump ten times further.
        if (TableRandom(16, o->age + i) == 0) s = 10 * s;
        const int32_t dx = static_cast<int32_t>(o->x - 64 + s);
        const int32_t dy = static_cast<int32_t>(o->y - 44 + i);
        DrawImagePart(dx, dy, 0, i, TARGET_MARK_WIDTH, 1, o->images[0], 1, 0);
        if (flash) {
            SetBlendMode(BLEND_ADD_LIGHT, alpha); // stays for the rest of the rows
            DrawImagePart(dx, dy, 0, i, TARGET_MARK_WIDTH, 1, o->images[0], 1, 0);
        }
    }
    SetBlendMode(BLEND_OPAQUE, 0);
}

#include "presentation/stage_gates.h"

#include <limits>
#include "core/common_assets.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "platform/graphics.h"
#include "presentation/draw_centred.h"
#include "core/stage_assets.h"

namespace {

// The opening is kept in factorX, the second opening (the vertical gate's
// lower half) in factorY; timer is 1 once the gate is fully open.
struct GateRule {
    int32_t marginX, marginTop, marginBottom;
    double rumbleAt;  // scroll of the first rumble
    double openFrom;  // scroll from which it opens
    double openLimit; // fully open above this
    double fastFrom;  // scroll from which it opens twice as fast
};
constexpr GateRule kShutterH{256, 65536, 512, 4170, 4180, 265, std::numeric_limits<double>::infinity()};
constexpr GateRule kShutterV{0, 65536, 65536, 4190, 4200, 145, 6000};
constexpr int32_t CANCELLING_GATE_PERIOD = 6;
constexpr int32_t OVER_PLAY_LAYER = 22;

void Rumble() {
    StartScreenShake(30, 3);
    PlaySe(directSounds[6]); // bom35
    PlaySe(directSounds[5]); // bom09
}

// The shared steps; true in the frame the gate came fully open.
bool OpenGate(CMover* o, const GateRule& rule) {
    o->Move(rule.marginX, rule.marginTop, rule.marginBottom, true, false);
    if (o->timer == 1) return false;
    const StageContext& stage = gameWorld.stageContext;
    if (rule.rumbleAt < stage.scrollY && stage.scrollY < rule.rumbleAt + stage.scrollVY) Rumble();
    if (o->factorX < rule.openLimit && stage.scrollY > rule.openFrom) {
        if (o->age % 4 == 0) {
            PlaySe(enemySounds[12]); // jya00
            PlaySe(directSounds[6]);
            StartScreenShake(1, 1);
        }
        const double pace = stage.scrollY > rule.fastFrom ? 2 : 1;
        o->factorX = o->factorX + 0.3 * pace;
        o->factorY = o->factorY + 0.26 * pace;
    }
    if (o->factorX <= rule.openLimit) return false;
    Rumble();
    o->timer = 1;
    return true;
}

CMover* SpawnGate(double x, double y, int32_t layer, ImageHandle* images, MoverRoutine update,
                  MoverRoutine draw) {
    CMover* o = AllocObject(gameWorld.backgroundLayers);
    if (!o) return nullptr;
    o->Init(x, y, 0, 0, images);
    o->layer = layer;
    o->factorX = 0;
    o->factorY = 0;
    o->brightness = 255;
    o->update = update;
    o->draw = draw;
    return o;
}

} // namespace

void SpawnShutterH(double x, double y, int32_t layer) {
    SpawnGate(x, y, layer, bigShutterH, ShutterHOpen, DrawShutterH);
}

void SpawnShutterV(double x, double y, int32_t finalLayer) {
    if (CMover* o = SpawnGate(x, y, 1, bigShutterV, ShutterVOpen, DrawShutterV))
        o->hitMode = finalLayer;
}

void ShutterHOpen(CMover* o) { OpenGate(o, kShutterH); }

void ShutterVOpen(CMover* o) {
    if (!OpenGate(o, kShutterV)) return;
    o->layer = o->hitMode;
    // Gates come in groups spawned together: only one of them cancels.
    if (o->serial % CANCELLING_GATE_PERIOD == 0) gameHooks.cancelBullets(o, 256, 0, 1);
}

void DrawShutterH(CMover* o) {
    const double bx = o->x + 300 + shakeX;
    const double by = o->y - 480 + shakeY;
    const double opening = o->factorX;
    for (int32_t i = 0; i < 12; i++) {
        const double x = i % 2 == 0 ? bx - 110 - opening : bx + 110 + opening;
        const double y = i < 2 ? by : by + 58 + 46 * (i - 2);
        DrawCentred(x, y, 1, 0, o->images[i]);
    }
    if (opening <= 210) DrawCentred(bx, by + 480, 1, 0, bigShutterHCover[0]);
}

void DrawShutterV(CMover* o) {
    const double cx = o->x + shakeX;
    const double cy = o->y + shakeY;
    if (o->hitMode != OVER_PLAY_LAYER) {
        DrawCentred(cx, cy + o->factorX - 32, 1, 0, o->images[2]);
        return;
    }
    SetBlendMode(BLEND_TRANSLUCENT, 128 - o->fade / 2);
    DrawCentred(cx, cy + o->factorY - 168, 1, 0, o->images[1]);
    SetBlendMode(BLEND_TRANSLUCENT, 255 - o->fade);
    DrawCentred(cx, cy - o->factorX - 168, 1, 0, o->images[0]);
    SetBlendMode(BLEND_OPAQUE, 0);
}

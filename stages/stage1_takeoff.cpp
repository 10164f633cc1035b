// The take-off carrier: it surfaces out of the spray, opens, extends its
// catapult, launches the picture of the ship and drops away behind.
#include "core/common_assets.h"
#include "core/field.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "platform/graphics.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/shadows_marks.h"
#include "stages/stage1_objects.h"

namespace {

// Timer value at which the launch fires. The timer only starts counting once the catapult is fully
// out, so this is 188 steps after that, not a carrier age.
constexpr int32_t LAUNCH_TIMER = 188;
// Clamp for factorY. The catapult strip's drawn height is 150 + factorY, so a fully extended
// catapult is a 300-pixel strip.
constexpr double CATAPULT_OUT = 150;

// Rise of the ship picture on the catapult: 0 until timer 166, then
// accelerating; 242 at the launch.
int32_t LaunchRise(int32_t timer) {
    // Integer arithmetic, so odd squares round down: timer 169 gives 9 / 2 = 4, and timer 188
    // gives 22 * 22 / 2 = 242. The drawing stops showing the ship picture once this reaches 242.
    return timer > 166 ? static_cast<int32_t>((timer - 166) * (timer - 166) / 2) : 0;
}

// Picks a random point between the two x bounds and the two y bounds. The bounds may be passed in
// either order. Adds a random vertical speed of RandomRange(12, 8) tenths and no horizontal speed,
// then spawns a water splash there.
void Splash(int32_t sxHi, int32_t sxLo, int32_t syHi, int32_t syLo, int32_t period,
            double scale) {
    const double vy = RandomRange(12, 8) / 10.0;
    const int32_t sy = RandomRange(syHi, syLo);
    const int32_t sx = RandomRange(sxHi, sxLo);
    SpawnWaterSplash(sx, sy, 0, vy, scale, period);
}

// While the hull breaks the surface: one or two splashes around it.
void SurfacingSpray(CMover* c) {
    // Only called while fade is between 64 and 128, so d grows from 0 toward 64 as the hull fades
    // in. At fade 100, d is 28: x from c->x - 28 to c->x + 28, and y from 112 above to 78 below
    // the centre.
    const int32_t d = 128 - c->fade;
    // The pair of water sounds repeats every 10 steps for as long as the hull is surfacing.
    if (c->age % 10 == 0) {
        PlaySe(blastSounds[14]); // zakoShip01/mizu10
        PlaySe(blastSounds[15]); // zakoShip01/mizu10_b
    }
    // While d is under 32 there is one splash a step in a box scaled by d. After that there are
    // two a step, in a box reaching a fixed 250 above the centre and 1.5 * d to the right.
    if (c->fade > 96) {
        const double scale = RandomRange(15, 8) / 10.0;
        Splash(static_cast<int32_t>(c->x + d), static_cast<int32_t>(c->x - d),
               static_cast<int32_t>(c->y + d + 50), static_cast<int32_t>(c->y - 4 * d), 2, scale);
        return;
    }
    for (int i = 0; i < 2; i++) {
        const double scale = RandomRange(15, 8) / 10.0;
        Splash(static_cast<int32_t>(c->x + 1.5 * d), static_cast<int32_t>(c->x - d),
               static_cast<int32_t>(c->y + d + 50), static_cast<int32_t>(c->y - 250), 2, scale);
    }
}

// Once surfaced: spray off the bow and stern.
void SurfacedSpray(CMover* c) {
    // Runs every step once fade is under 50. The outer pairs at 90 to 100 off the centre get a
    // random period of 1 or 2 and scale 0.1 to 0.2. The inner pairs at 70 to 80 sit lower and use
    // period 1 and a smaller scale.
    const double x = c->x, y = c->y;
    const int32_t sideX[2][2] = {{static_cast<int32_t>(x - 90), static_cast<int32_t>(x - 100)},
                                 {static_cast<int32_t>(x + 90), static_cast<int32_t>(x + 100)}};
    for (const auto& sx : sideX) {
        const int32_t period = RandomRange(2, 1);
        const double scale = RandomRange(20, 10) / 100.0;
        Splash(sx[0], sx[1], static_cast<int32_t>(y - 70), static_cast<int32_t>(y + 100), period,
               scale);
    }
    const int32_t nearX[2][2] = {{static_cast<int32_t>(x - 70), static_cast<int32_t>(x - 80)},
                                 {static_cast<int32_t>(x + 70), static_cast<int32_t>(x + 80)}};
    for (const auto& sx : nearX) {
        const double scale = RandomRange(20, 10) / 150.0;
        Splash(sx[0], sx[1], static_cast<int32_t>(y + 50), static_cast<int32_t>(y + 120), 1, scale);
    }
}

// Two splashes a step, 110 to each side and 150 below the centre, from fade 96 down.
void WakeSpray(CMover* c) {
    for (const double dx : {110.0, -110.0}) {
        const int32_t period = RandomRange(2, 1);
        const double scale = RandomRange(15, 7) / 10.0;
        const double vy = RandomRange(12, 8) / 10.0;
        SpawnWaterSplash(c->x + dx, c->y + 150, 0, vy, scale, period);
    }
}

// Runs each step while the open animation shows image 7. factorY follows age - 542 plus jitter, so
// it grows about one pixel a step: age 600 gives roughly 58. factorX jitter shakes the strip
// sideways. Past CATAPULT_OUT both values are pinned, and TakeoffSubmarineUpdate and the drawing
// test the exact value 150.
void ExtendCatapult(CMover* c) {
    // The sliding sound repeats every 4 steps until age 692, when the locking sound plays once.
    if (c->age % 4 == 0 && c->age < 692) {
        PlaySe(enemySounds[12]); // middleBoss01/jya00
        PlaySe(enemySounds[12]);
    }
    c->factorX = RandomRange(1, -1);
    c->factorY = c->age + RandomRange(1, -1) - 542;
    if (c->age == 692) {
        PlaySe(enemySounds[13]); // middleBoss01/mecha31
        PlaySe(enemySounds[13]);
    }
    if (c->factorY > CATAPULT_OUT) {
        c->factorX = 0;
        c->factorY = CATAPULT_OUT;
    }
}

} // namespace

// Uses the same lift as the drawing: timer / 2 plus LaunchRise. At timer 188 that is 94 + 242 =
// 336 above the carrier, so the ring bursts where the ship picture last stood.
void LaunchFromCarrier(CMover* c) {
    const double y = c->y - c->timer / 2 - LaunchRise(c->timer);
    SpawnEffectBright(c->x, y, redRing, 4, 18, 0.5, EffectBurst);
    SpawnEffectBright(c->x, y, redRing, 4, 18, 0.3, EffectBurst);
    PlaySe(enemySounds[13]);  // middleBoss01/mecha31
    PlaySe(directSounds[10]); // gun11_r
    PlaySe(directSounds[10]);
    PlaySe(directSounds[16]); // myDirect01
    PlaySe(directSounds[4]);  // goro03
}

// Gives the player ship back its own process and draw routines and places it at 370, 220. It gets
// a half-scale shadow and altitude 30.
void ReleaseLaunchedShip() {
    CMyShip& ship = gameWorld.playerShip;
    ship.processRoutine = ShipProcess;
    ship.drawRoutine = DrawShip;
    ship.x = 370;
    ship.y = 220;
    AttachShadow(&ship, 0.5, 0);
    ship.altitude = 30;
}

// Returns nullptr when the scenery pool is full. It starts at fade 255, which the drawing turns
// into brightness 0, so it is invisible at first while it drifts up and left.
CMover* SpawnTakeoffSubmarine(double x, double y) {
    CMover* c = AllocObject(gameWorld.scenery);
    if (!c) return nullptr;
    c->InitScaled(x, y, -0.4, -0.2, 1, submarine_open);
    c->animFrames = 1;
    c->animPeriod = 1;
    c->layer = 2;
    c->fade = 255;
    c->update = TakeoffSubmarineUpdate;
    c->draw = DrawTakeoffSubmarine;
    return c;
}

void TakeoffSubmarineUpdate(CMover* c) {
    StageContext& stage = gameWorld.stageContext;
    c->Move(512, 512, 512, false, true);
    // Fade is lowered every second step. The fade bands below choose the spray: surfacing spray
    // between 128 and 64, wake spray below 96, bow and stern spray below 50.
    if (c->age % 2 == 0) c->ChangeFade(-1);
    if (64 < c->fade && c->fade < 128) SurfacingSpray(c);
    if (280 < c->age && c->age < 740 && c->age % 60 == 0) {
        for (int i = 0; i < 3; i++) PlaySe(directSounds[14]); // water02
    }
    if (c->fade < 50) SurfacedSpray(c);
    if (c->fade < 96) WakeSpray(c);
    // At age 500 the eight-image open animation starts at period 6. After its first wrap the frame
    // counts drop to one, so it stops cycling; the catapult keys on image 7.
    if (c->age == 500) {
        c->imageCount = 8;
        c->animFrames = 8;
        c->animPeriod = 6;
        PlaySe(enemySounds[1]); // mecha33
    }
    if (c->age > 500 && c->AnimationWrapped()) {
        c->imageCount = 1;
        c->animFrames = 1;
    }
    // From age 250 the drift dies away, sideways faster (1% a step) than vertically (0.5%).
    if (c->age > 250) {
        c->vx *= 0.99;
        c->vy *= 0.995;
    }
    if (c->imageIndex == 7) ExtendCatapult(c);
    // Once the catapult is fully out, the timer runs. The carrier and the stage scroll both gain
    // 0.02 a step, so the carrier slides back as the scroll speeds up.
    if (c->factorY == CATAPULT_OUT) {
        c->timer += 1;
        c->vy += 0.02;
        stage.scrollVY += 0.02;
        if (30 < c->timer && c->timer < 180 && c->age % 2 == 0) PlaySe(directSounds[9]); // noise12
    }
    if (c->timer == LAUNCH_TIMER) LaunchFromCarrier(c);
    // The timer keeps counting past 188, so the launch at exactly 188 fires once. Carrier and
    // scroll are then held at speed 20, and the carrier drops away behind.
    if (c->timer > LAUNCH_TIMER) {
        c->timer += 1;
        c->vy = 20;
        stage.scrollVY = 20;
    }
    if (!c->IsActive()) PlaySe(directSounds[4]); // goro03
}

void DrawTakeoffSubmarine(CMover* c) {
    // Brightness and alpha both rise as fade falls: fade 200 shows at 55.
    const int32_t shown = 255 - c->fade;
    const float x = static_cast<float>(c->x), y = static_cast<float>(c->y);
    SetDrawColorScale(shown, shown, shown);
    // Before age 320 only the closed hull is drawn, faded in. After that the dim hull base goes
    // under the opening frame, then the catapult strip, the ship picture and a top overlay.
    if (c->age < 320) {
        SetBlendMode(BLEND_TRANSLUCENT, shown);
        DrawImageRotatedF(x, y, c->scale, 0, submarine[0], 1, 0);
    } else {
        SetBlendMode(BLEND_TRANSLUCENT, 128);
        DrawImageRotatedF(x, y, c->scale, 0, submarine[1], 1, 0);
        SetBlendMode(BLEND_TRANSLUCENT, shown);
        DrawImageRotatedF(x, y, c->scale, 0, submarine_open[c->imageIndex], 1, 0);
        if (c->imageIndex == 7) {
            // The strip's top rises with factorY and its height grows by the same amount, so its
            // bottom stays at c->y - 50. At factorY 150 it runs from c->y - 350, 300 pixels tall.
            DrawImagePart(static_cast<int>(c->x - 32 + c->factorX),
                          static_cast<int>(c->y - 200 - c->factorY), 0, 0, 64,
                          static_cast<int>(150 + c->factorY), submarine_catapalt[0], 1, 0);
        }
        const int32_t rise = LaunchRise(c->timer);
        const CMyShip& ship = gameWorld.playerShip;
        // Shown only between full extension and the launch: rise < 242 holds for timers below 188.
        if (c->factorY == CATAPULT_OUT && rise < 242) {
            const double lift = c->timer / 2 + rise;
            SetBlendMode(BLEND_TRANSLUCENT, 200);
            DrawImageRotatedF(static_cast<float>(c->x + 10), static_cast<float>(c->y + 10 - lift), 1,
                              0, myship01_shadow[5], 1, 0);
            SetBlendMode(BLEND_OPAQUE, 0);
            if (ship.images) {
                // Ship type 2 cycles eight images by age; every other type shows image 5.
                const int32_t image = ship.shipType == 2 ? c->age % 8 : 5;
                DrawImageRotatedF(x, static_cast<float>(c->y - lift), ship.scale, 0,
                                  ship.images[image], 1, 0);
            }
        }
        DrawImageRotatedF(x, y, c->scale, 0, submarine_3D[0], 1, 0);
    }
    // Blend mode and colour scale are reset so later draws are not tinted or faded.
    SetBlendMode(BLEND_OPAQUE, 0);
    SetDrawColorScale(255, 255, 255);
}

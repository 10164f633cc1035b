/*
 * Offers the skip of stage 1's take-off and performs it. The prompt takes a screenObjects slot
 * from the end of the pool and blinks its text. Once the shot button alone is pressed, its timer
 * latches to 1 and its fade falls, which the draw turns into a white cover rising over the field.
 * When the fade reaches 0, SkipTakeoff removes the prompt, puts the carrier in its launch state,
 * clears explosions and launches the ship. It then sets the stage counter and scroll.
 */
#include "frontend/takeoff_skip.h"

#include "core/input.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "platform/graphics.h"
#include "core/common_assets.h"
#include "core/number_text.h"
#include "stages/stage1_objects.h"

namespace {
constexpr int32_t FADE_STEP = 4;

// The carrier as it stands at stage frame 883, its catapult out and the ship
// just launched. The values are single precision, as the stage leaves them.
void SetCarrierAtLaunch(CMover* c) {
    c->age = 879;
    c->timer = 188;
    c->x = 370.0735778808594f;
    c->y = 515.4725341796875f;
    c->vx = -0.000718782190233469f;
    c->vy = 2.4326202869415283f;
    c->factorX = 0;
    c->factorY = 150.0;
    c->angle = 1.570796327;
    c->animPeriod = 6.0;
    c->animTick = 5;
    c->animFrames = 1;
    c->imageIndex = 7;
    c->fade = 0;
    c->brightness = 0;
    c->images = submarine_open;
}

void SkipTakeoff(CMover* prompt) {
    GameWorld& w = gameWorld;
    // The prompt goes first, so the white cover is no longer drawn once the stage has jumped.
    prompt->Vanish();
    CMover* carrier = &w.scenery[0];
    SetCarrierAtLaunch(carrier);
    // Explosions still in the pool are removed before the launch.
    VanishPool(w.explosions);
    LaunchFromCarrier(carrier);
    StageContext& stage = w.stageContext;
    stage.STAGE_COUNTER = TAKEOFF_SKIP_FRAME;
    stage.scrollY = 2997.56005859375f;
    stage.scrollVY = 6.75999641418457f;
    ReleaseLaunchedShip();
}
} // namespace

void SpawnIntroSkipPrompt() {
    CMover* prompt = AllocObjectFromEnd(gameWorld.screenObjects);
    if (!prompt) return;
    prompt->Init(330, 448, 0, 0, font_alphabet01);
    prompt->fade = 255;
    prompt->update = IntroSkipPromptUpdate;
    prompt->draw = DrawIntroSkipPrompt;
}

void IntroSkipPromptUpdate(CMover* prompt) {
    prompt->Update();
    // The shot button alone, held from before or not.
    if (inputBits == static_cast<InputBits>(shotMask)) prompt->timer = 1;
    if (prompt->timer == 1) {
        prompt->ChangeFade(-FADE_STEP);
        if (prompt->fade == 0) SkipTakeoff(prompt);
    } else if (prompt->age == TAKEOFF_SKIP_OFFER_AGE) {
        prompt->Vanish();
    }
}

void DrawIntroSkipPrompt(CMover* prompt) {
    if (prompt->timer != 0) {
        // The cover's alpha is 255 minus fade, so it goes from clear to solid white as the fade
        // drops.
        SetBlendMode(BLEND_TRANSLUCENT, 255 - prompt->fade);
        DrawRect(170, 0, 550, 480, MakeColor(255, 255, 255), 1);
        SetBlendMode(BLEND_OPAQUE, 0);
    } else if (prompt->age % 60 < 30) {
        DrawFontText("PRESS SHOT SKIP", prompt->x, prompt->y, prompt->scale, prompt->images, 0);
    }
}

/*
 * Runs the stage select, one screen of the title menu object. WaitStageSelectLoad loads sounds one
 * step per call behind the loading overlay, then hands the object to UpdateStageSelect and
 * DrawStageSelect. Each update moves the cursor over the rows. While menuRepeatDelay is zero it
 * steps the mode, the ship type or the start gauge, depending on the row. On a fresh press, back
 * returns to the main menu, and decide on a bought entry starts single-stage play. The draw reads
 * the same globals (gameMode, Ship().shipType and the gauge in playData), so changes show on the
 * next frame.
 */
#include "frontend/stage_select.h"

#include <algorithm>
#include "core/angles.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "frontend/menu_widgets.h"
#include "frontend/mode_ship_rows.h"
#include "frontend/score_rows.h"
#include "frontend/shop_table.h"
#include "frontend/title_menu.h"
#include "platform/graphics.h"
#include "core/asset_loader.h"
#include "core/common_assets.h"
#include "presentation/loading_screens.h"
#include "core/number_text.h"

namespace {
constexpr int32_t MODE_ROW = 0, SHIP_ROW = 1;
constexpr int32_t BACKDROP_ALPHA = 180;
constexpr int32_t TITLE_FRAME = 2;
constexpr int LOCKED_SHADE = 96;
// The gauge reads in tenths of a percent of the full gauge.
constexpr double FULL_GAUGE = 4608;
constexpr int32_t MODE_LABEL_X[3] = {562, 537, 522};
constexpr int32_t SHIP_PICTURES[3] = {15, 16, 41};
constexpr int32_t SHIP_PICTURE_X[3] = {190, 165, 190};

// The start gauge lives in playData, so the chosen value is kept after the screen closes.
int32_t& Gauge() { return playData.stageSelectGauge; }
// SIMPLE is capped at STAGE_SELECT_GAUGE_SIMPLE_MAX; the other modes use STAGE_SELECT_GAUGE_MAX.
int32_t GaugeCap() { return gameMode == MODE_SIMPLE ? STAGE_SELECT_GAUGE_SIMPLE_MAX : STAGE_SELECT_GAUGE_MAX; }

// Every accepted change plays the decide sound and restarts the repeat delay, so a held direction
// steps again only after MENU_STEP_DELAY.
void Changed() {
    PlayDecideSe();
    menuRepeatDelay = MENU_STEP_DELAY;
}

void StepMode() {
    // The clamp runs on every step the mode row gets while SIMPLE is set, even with no input,
    // keeping the gauge within SIMPLE's cap.
    if (gameMode == MODE_SIMPLE) Gauge() = std::min(Gauge(), STAGE_SELECT_GAUGE_SIMPLE_MAX);
    const int32_t mode = StepShownMode(gameMode);
    if (mode == gameMode) return;
    gameMode = mode;
    Changed();
}

void StepShip() {
    const int32_t from = Ship().shipType;
    int32_t type = StepShownShip(from);
    if (type == from) return;
    Ship().shipType = type;
    Changed();
    // From type 1, LEFT and RIGHT held together go on to type 2 in the same frame.
    if (from == 1 && type == 0 && (inputBits & PAD_RIGHT) && ShipCanGoRight(1)) {
        Ship().shipType = 2;
        Changed();
    }
}

// RIGHT lowers the gauge, LEFT raises it; the ends are silent.
void StepGauge() {
    int32_t& g = Gauge();
    if (inputBits & PAD_RIGHT) {
        // Going below zero is clamped to 0 without a sound; for example, 5 minus a step of 10
        // gives -5, which becomes 0, silently.
        g -= STAGE_SELECT_GAUGE_STEP;
        if (g < 0) g = 0;
        else PlayCursorSe();
    } else if (inputBits & PAD_LEFT) {
        g += STAGE_SELECT_GAUGE_STEP;
        if (g > GaugeCap()) g = GaugeCap();
        else PlayCursorSe();
    } else {
        return;
    }
    // A fresh press waits the full step delay; a held direction sets the delay to 1, so holding
    // scrolls the gauge far faster than tapping.
    menuRepeatDelay = FreshPress() ? MENU_STEP_DELAY : 1;
}

void StartSingleStage(int32_t row) {
    PlayCursorSe();
    // Entry rows pair up as start and boss; for example, row 5 gives stage 2 with stageSelectBoss
    // 1, which the draw labels STAGE 2 BOSS.
    const int32_t stage = row / 2;
    stageSelectStage = stage;
    stageSelectBoss = row % 2;
    ResetRunForStageSelect();
    gameWorld.scene = GameplayFrame;
    if (stageSelectBoss == 1) {
        // A boss start also resets the world and sets stageStartPoint to 1 after the run reset, so
        // the stage opens at its second start point.
        ResetWorld();
        stageStartPoint = 1;
    }
    // currentStage is set one below the chosen stage before BeginStageLoad.
    currentStage = stage - 1;
    BeginStageLoad();
}

void DrawText(const char* text, double x, double y) { DrawFontText(text, x, y, 1.0, font_alphabet01, -4); }

void DrawGauge() {
    DrawImageRotated(187, 396, 1.2, 0.0, itemFrame[0], 1, 0);
    DrawText("SET BREAK GAUGE", 100, 378);
    // For example, a gauge of 2304 gives p = 500, drawn as 50, then font image 10, then 0, then
    // font image 11; from 4608 up the second font is used.
    const double p = Gauge() * 1000 / FULL_GAUGE;
    const ImageHandle* font = p >= 1000 ? breakTimerFont2 : breakTimerFont;
    const int32_t tenths = static_cast<int32_t>(p);
    DrawDigits(tenths / 10, 168, 400, 1.0, font, 12);
    DrawImageRotated(191, 400, 1.0, 0.0, font[10], 1, 0);
    DrawDigits(tenths % 10, 198, 400, 1.0, font, 12);
    DrawImageRotated(227, 400, 1.0, 0.0, font[11], 1, 0);
}

void DrawArrows(int32_t row, int32_t mode, int32_t ship, double a, double b) {
    // The mode arrows follow the mode order: SIMPLE offers only right, UNLIMITED only left, and
    // ORIGINAL offers left, plus right when ModeCanGoRight allows it.
    if (row == MODE_ROW) {
        DrawImageRotated(200, 60, 0.6, 0.0, modeSelect[0], 1, 0);
        if (mode == MODE_SIMPLE) DrawRightArrow(530 - a, 57, 0.8);
        if (mode == MODE_ORIGINAL) {
            DrawLeftArrow(315 + a, 57, 0.8);
            if (ModeCanGoRight(mode)) DrawRightArrow(555 - a, 57, 0.8);
        }
        if (mode == MODE_UNLIMITED) DrawLeftArrow(305 + a, 57, 0.8);
    } else if (row == SHIP_ROW) {
        DrawImageRotated(178, 94, 0.6, 0.0, modeSelect[4], 1, 0);
        if (ShipCanGoLeft(ship)) DrawLeftArrow(345 + a, 95, 0.7);
        if (ShipCanGoRight(ship)) DrawRightArrow(515 - a, 95, 0.7);
    } else {
        // The gauge arrows point the way input moves the value: left while below the cap, right
        // while the gauge is at least 1.
        if (Gauge() < GaugeCap()) DrawLeftArrow((mode == MODE_SIMPLE ? 102 : 100) + b, 400, 0.5);
        if (Gauge() >= 1) DrawRightArrow(262 - b, 400, 0.5);
    }
}
} // namespace

// Each mode has its own block of shop rows; for example, ORIGINAL entry row 2 maps to shop row 8,
// and SIMPLE row 2 maps to shop row 24.
int32_t StageSelectShopRow(int32_t mode, int32_t row) {
    if (mode == MODE_SIMPLE) return row + 22;
    if (mode == MODE_UNLIMITED) return row + 38;
    return row + 6;
}

void WaitStageSelectLoad(CMover* screen) {
    screen->age++;
    // Nothing loads until the draw is the loading overlay; TakeMainMenuChoice sets both the
    // overlay and LoadStep 0 before this runs.
    if (screen->draw != DrawLoadingOverlay) return;
    screen->timer = LoadPercent();
    if (!SoundsLoaded) {
        LoadAssetStep(ASSET_SET_SOUNDS);
        return;
    }
    screen->update = UpdateStageSelect;
    screen->draw = DrawStageSelect;
}

void UpdateStageSelect(CMover* screen) {
    MenuCursorY(screen, STAGE_SELECT_ROWS);
    const int32_t row = static_cast<int32_t>(screen->vy);
    // The three steppers run only when the repeat delay has run out, but back and decide are read
    // on every fresh press.
    if (menuRepeatDelay == 0) {
        if (row == MODE_ROW) StepMode();
        else if (row == SHIP_ROW) StepShip();
        else StepGauge();
    }
    if (FreshPress()) {
        if (BackHeld()) {
            PlayCursorSe();
            ReturnToMainMenu(screen, MENU_STAGE_SELECT);
        }
        // Decide reads the row after a back.
        const int32_t r = static_cast<int32_t>(screen->vy);
        if (DecideHeld() && r >= STAGE_SELECT_FIRST_ENTRY) {
            // An unbought entry only plays the refuse sound; the bought test uses the mode
            // currently shown.
            if (IsShopRowBought(StageSelectShopRow(gameMode, r))) StartSingleStage(r);
            else PlayRefuseSe();
        }
    }
    screen->age++;
}

void DrawStageSelect(CMover* screen) {
    const int32_t row = static_cast<int32_t>(screen->vy);
    // Mode and ship are clamped to 0..2 because they index the three-entry tables and picture
    // arrays below.
    const int32_t mode = std::clamp(gameMode, 0, 2);
    const int32_t ship = std::clamp(Ship().shipType, 0, 2);
    DrawTitlePicture(screen);
    DrawDarkCover(BACKDROP_ALPHA, NEAR_BLACK);
    DrawSubScreenTitle(160, TITLE_FRAME, 165);
    SetModeFrameTint(mode);
    DrawImageRotated(428, 230, 0.94, DegToRad(90), shopFrame[0], 1, 0);
    SetDrawColorScale(255, 255, 255);
    if (row >= STAGE_SELECT_FIRST_ENTRY) DrawStageSelectCursorBar(screen, row, 320, 66, 12);

    DrawImageRotated(MODE_LABEL_X[mode], 60, 1.0, 0.0, modeSelect[1 + mode], 1, 0);
    DrawImageRotated(525, 95, 0.8, 0.0, modeSelect[5 + ship], 1, 0);
    // Ten entries match rows 2..11, drawn 30 pixels apart; locked ones are shaded grey and the
    // colour scale is reset after each one.
    for (int32_t i = 0; i < 10; i++) {
        const int32_t y = 126 + 30 * i;
        const bool locked = !IsShopRowBought(StageSelectShopRow(mode, i + STAGE_SELECT_FIRST_ENTRY));
        if (locked) SetDrawColorScale(LOCKED_SHADE, LOCKED_SHADE, LOCKED_SHADE);
        DrawText("STAGE", 350, y);
        DrawDigits(i / 2 + 1, 420, y, 1.0, font_0123456789_score, 0);
        if (i % 2 == 1) DrawText("BOSS", 440, y);
        if (locked) SetDrawColorScale(255, 255, 255);
    }
    DrawImageRotated(SHIP_PICTURE_X[ship], 250, 1.0, 0.0, explanationPictures[SHIP_PICTURES[ship]], 1, 0);
    DrawGauge();
    DrawArrows(row, mode, ship, ArrowBob(screen->age, 16, 50), ArrowBob(screen->age, 16, 60));
    DrawBackPrompt(screen, 195, 450, true);
}

/*
 * Drives the pause overlay object. OpenPauseMenu takes a slot in the pauseMenu pool and sets
 * paused; PauseInputWait ignores input until the object's age reaches 26, then UpdatePauseMenu
 * handles the rows. The draw routine marks the page (DrawPauseMenu or DrawPauseConfirm), vy holds
 * the cursor row, and timer records whether the confirm page is for retry or quit. A confirmed
 * choice swaps in RetryFromPause or QuitFromPause, which lower fade each frame and act once it
 * reaches zero, while DrawPauseConfirm blackens the screen as fade drops.
 */
#include "frontend/pause_menu.h"

#include <algorithm>
#include "core/common_assets.h"
#include "core/config_file.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/number_text.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "enemies/spawning.h"
#include "frontend/menu_widgets.h"
#include "frontend/stage_clear.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "presentation/loading_screens.h"

namespace {
constexpr int32_t INPUT_WAIT_LAST_AGE = 26;
constexpr int32_t RESUME_INPUT_LOCK = 120;
constexpr int32_t CONFIRM_RETRY = 1;
constexpr int32_t CONFIRM_QUIT = 2;
// Explanation pictures of the rows.
constexpr int32_t EXPLAIN_RESUME = 25, EXPLAIN_RETRY = 29, EXPLAIN_QUIT = 45;
constexpr int32_t EXPLAIN_YES = 27, EXPLAIN_YES_REPLAY = 46, EXPLAIN_NO = 28;

bool OnConfirmPage(const CMover* menu) { return menu->draw == DrawPauseConfirm; }

// Rows start 200 px off and close in by 8 per frame, reaching their places at age 25; alternate
// rows come from opposite sides.
int32_t SlideIn(const CMover* menu) { return std::max(0, 200 - 8 * menu->age); }

// The row resets to 0, and the armed repeat delay must run out before the decide check passes
// again.
void ToPage(CMover* menu, MoverRoutine draw, int32_t* row) {
    menu->draw = draw;
    PlayCursorSe();
    menuRepeatDelay = MENU_STEP_DELAY;
    *row = 0;
}

// The dark cover, the title text, the glow and the bar shared by both pages.
void DrawPauseFrame(const CMover* menu, const char* title, double titleX, bool capDrops) {
    SetBlendMode(BLEND_TRANSLUCENT, 128);
    DrawRect(0, 0, 640, 480, MakeColor(0, 0, 0), 1);
    SetBlendMode(BLEND_OPAQUE, 0);
    DrawFontText(title, titleX, 192, 1.0, font_alphabet01, 0);
    DrawImageRotated(365, 200, 1.0, 0.0, whiteShadow[0], 1, 0);
    const int32_t r = static_cast<int32_t>(menu->vy);
    // The bar's x slides in with the rows and its y follows the row, 30 px apart. It is a left
    // cap, 14 pieces of 16 px and a right cap at +250, which jitters one pixel on alternate frames
    // when capDrops is set.
    const int32_t bx = static_cast<int32_t>(menu->x) - 110 + SlideIn(menu);
    const int32_t yr = static_cast<int32_t>(menu->y) + 30 * r;
    DrawImageRotated(bx + 10, yr, 1.0, 0.0, modeSelectCursor_s[0], 1, 0);
    for (int k = 0; k < 14; k++) DrawImageRotated(bx + 26 + 16 * k, yr, 1.0, 0.0, modeSelectCursor_s[1], 1, 0);
    DrawImageRotated(bx + 250, yr + (capDrops ? menu->age % 2 : 0), 1.0, 0.0, modeSelectCursor_s[2], 1, 0);
}

void DrawExplanation(int32_t index) {
    DrawImageRotated(360, 360, 1.0, 0.0, explanationPictures[index], 1, 0);
}
} // namespace

void OpenPauseMenu() {
    CMover* menu = AllocObject(gameWorld.pauseMenu);
    // With no free slot in the pool, the game is not paused.
    if (!menu) return;
    menu->InitScaled(360, 240, 0, 0, 1.0, nullptr);
    menu->update = PauseInputWait;
    menu->fade = 255;
    menu->draw = DrawPauseMenu;
    paused = 1;
    PlaySe(directSounds[2]); // tama1
    // Objects spawned later keep the serials they would have had unpaused.
    moverSerial--;
}

void PauseInputWait(CMover* menu) {
    if (menu->age >= INPUT_WAIT_LAST_AGE) menu->update = UpdatePauseMenu;
    menu->age++;
}

void UpdatePauseMenu(CMover* menu) {
    // The pause button only queues a resume; a decide handled below in the same frame can still
    // replace it.
    if (inputBits & config.pauseButton) menu->update = ResumeFromPause;

    int32_t r = static_cast<int32_t>(menu->vy);
    // Rows move only when nothing was held the previous frame, one step per press: 0 to 1 on the
    // confirm page, 0 to 2 on the main one.
    if (prevInputBits == 0) r = StepRowOnce(r, 0, OnConfirmPage(menu) ? 1 : 2);

    if ((inputBits & config.decideButton) && menuRepeatDelay == 0 && prevInputBits == 0) {
        if (!OnConfirmPage(menu)) {
            if (r == 0) {
                menu->update = ResumeFromPause;
            } else if (r == 1) {
                menu->timer = CONFIRM_RETRY;
                // The retry counts as a new play before it is confirmed.
                if (stageSelectStage <= 0 && replayState != REPLAY_PLAYING) CountPlay(gameMode);
                ToPage(menu, DrawPauseConfirm, &r);
            } else {
                menu->timer = CONFIRM_QUIT;
                ToPage(menu, DrawPauseConfirm, &r);
            }
        } else if (r == 0) {
            if (menu->timer == CONFIRM_RETRY) menu->update = RetryFromPause;
            else if (menu->timer == CONFIRM_QUIT) menu->update = QuitFromPause;
            PlayCursorSe();
        } else {
            ToPage(menu, DrawPauseMenu, &r);
        }
    }
    menu->vy = r;
    menu->age++;
}

void ResumeFromPause(CMover* menu) {
    menu->Vanish();
    paused = 0;
    gameWorld.inputLockFrames = RESUME_INPUT_LOCK;
}

void RetryFromPause(CMover* menu) {
    menu->ChangeFade(-8);
    if (menu->fade != 0) return;
    menu->Vanish();
    paused = 0;
    CMyShip& ship = gameWorld.playerShip;
    // The ship is set up again with its current type. A normal run restarts from stage 0 with a
    // full reset; a stage-select run sets currentStage one below the chosen stage and uses its own
    // reset.
    ship.Init(ship.shipType);
    if (stageSelectStage <= 0) {
        currentStage = 0;
        ResetRun();
    } else {
        currentStage = stageSelectStage - 1;
        ResetRunForStageSelect();
    }
    CancelPendingStageClear();
    BeginStageLoad();
    StopMusicTrack();
}

void QuitFromPause(CMover* menu) {
    menu->ChangeFade(-3);
    if (menu->fade != 0) return;
    menu->Vanish();
    paused = 0;
    CancelPendingStageClear();
    QuitToTitle();
}

void DrawPauseMenu(CMover* menu) {
    DrawPauseFrame(menu, "P  A  U  S  E", 305, true);
    const int32_t r = static_cast<int32_t>(menu->vy);
    const int32_t s = SlideIn(menu);
    DrawRowText("RETURN GAME", menu->x - 65 - s, menu->y, -5, r != 0);
    DrawRowText("RETRY", menu->x - 65 + s, menu->y + 30, -5, r != 1);
    DrawRowText("RETURN TITLE", menu->x - 65 - s, menu->y + 60, -5, r != 2);
    DrawExplanation(r == 0 ? EXPLAIN_RESUME : r == 1 ? EXPLAIN_RETRY : EXPLAIN_QUIT);
}

void DrawPauseConfirm(CMover* menu) {
    DrawPauseFrame(menu, "R E A L L Y ?", 300, false);
    const int32_t r = static_cast<int32_t>(menu->vy);
    const int32_t s = SlideIn(menu);
    DrawRowText(menu->timer == CONFIRM_RETRY ? "YES(RETRY)" : "YES(RETURN TITLE)", menu->x - 75 - s, menu->y, -5,
                r != 0);
    DrawRowText("NO", menu->x - 75 + s, menu->y + 30, -2, r != 1);
    DrawRowText("(BACK)", menu->x - 75 + s + 32, menu->y + 30, -5, r != 1);
    if (r == 0) {
        // Stage select and replay playback get their own YES picture.
        const bool single = stageSelectStage > 0 || replayState == REPLAY_PLAYING;
        DrawExplanation(single ? EXPLAIN_YES_REPLAY : EXPLAIN_YES);
    } else {
        DrawExplanation(EXPLAIN_NO);
    }
    // The cover deepens twice as fast as fade falls: fade 255 gives 0 and fade 128 gives 254, so
    // the screen is black well before the retry or quit acts.
    SetBlendMode(BLEND_TRANSLUCENT, std::min(255, 2 * (255 - menu->fade)));
    DrawRect(0, 0, 640, 480, MakeColor(0, 0, 0), 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}

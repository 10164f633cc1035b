/*
 * Runs the continue menu as one overlayScreen mover whose update routine is swapped as it moves
 * on. OpenContinueScreen pauses play and either sends it straight to LeaveContinueScreen or
 * readies the menu. ContinueInputWait holds off input, then UpdateContinueScreen moves the cursor
 * and acts on decide, handing over to ContinueGame, the replay list or LeaveContinueScreen. The
 * chosen row lives in vy, altitude marks the after-ending form, and fade drives the final
 * darkening.
 */
#include "frontend/continue_screen.h"

#include <algorithm>
#include <iterator>
#include "core/common_assets.h"
#include "core/field.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/number_text.h"
#include "core/play_data.h"
#include "core/replay.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "frontend/menu_widgets.h"
#include "frontend/name_entry.h"
#include "frontend/replay_browser.h"
#include "platform/audio.h"
#include "platform/graphics.h"

namespace {
constexpr int32_t INPUT_WAIT_LAST_AGE = 41;
constexpr int32_t ROW_CONTINUE = 0, ROW_REPLAY_SAVE = 1, ROW_RETURN_TITLE = 2;
constexpr int32_t LAST_RECORDABLE_STEP = REPLAY_STEPS - 1;
constexpr double OUT_OF_SIGHT = 6800;
// Explanation pictures.
constexpr int32_t EXPLAIN_CONTINUE = 22, EXPLAIN_NO_CREDIT = 21, EXPLAIN_REPLAY = 43,
                  EXPLAIN_REPLAY_CONTINUED = 44, EXPLAIN_REPLAY_FULL = 47, EXPLAIN_TITLE = 24;

bool AfterEnding(const CMover* screen) { return screen->altitude == AFTER_ENDING_MARK; }

// Saving a replay needs a run with no continue used and a replay position still inside the
// recordable range.
bool ReplaySaveOpen() { return continuesUsed <= 0 && replayIndex <= LAST_RECORDABLE_STEP; }

// Credits as a count of stars; the record keeps them within 0..9 already.
int32_t CreditCount() { return std::clamp(playData.continueCredits, 0, CONTINUE_CREDITS_MAX); }

// The run's record for the ranking, taken at the first game over.
void CaptureRunRecord(int32_t stageReached, bool boss) {
    TakeRunRecord(stageReached, boss);
    runStageScores.SetStage(runScore.high, runScore.low, currentStage);
    runStageScores.mode = gameMode;
}

void RefuseTwice() {
    PlayRefuseSe();
    PlayRefuseSe();
}

// Switching update to ContinueGame makes the next step resume play. The credit is spent here,
// together with the bell, the shock waves at the ship and a screen shake.
void SpendCredit(CMover* screen) {
    screen->update = ContinueGame;
    PlaySe(directSounds[3]); // bell03
    BurstShockWaves(static_cast<int32_t>(Ship().x), static_cast<int32_t>(Ship().y));
    StartScreenShake(10, 2);
    playData.continueCredits--;
}

int32_t ExplanationOf(int32_t row) {
    if (row == ROW_CONTINUE) return CreditCount() > 0 ? EXPLAIN_CONTINUE : EXPLAIN_NO_CREDIT;
    if (row == ROW_REPLAY_SAVE) {
        if (continuesUsed > 0) return EXPLAIN_REPLAY_CONTINUED;
        return replayIndex > LAST_RECORDABLE_STEP ? EXPLAIN_REPLAY_FULL : EXPLAIN_REPLAY;
    }
    return EXPLAIN_TITLE;
}
} // namespace

void OpenContinueScreen(uint8_t afterEnding) {
    CMover* screen = AllocObject(gameWorld.overlayScreen);
    if (!screen) return;
    screen->InitScaled(360, 240, 0, 0, 1.0, nullptr);
    screen->update = ContinueInputWait;
    screen->fade = 255;
    screen->draw = DrawContinueScreen;
    paused = 1;
    menuRepeatDelay = SCREEN_OPEN_DELAY;
    if (afterEnding) {
        // Replay playback skips the menu. Altitude is not set on this path, so LeaveContinueScreen
        // takes the game-over branch.
        if (replayState == REPLAY_PLAYING) {
            screen->update = LeaveContinueScreen;
            return;
        }
        if (continuesUsed == 0) {
            replayState = REPLAY_OFF;
            CaptureRunRecord(STAGE_ALL_CLEAR, false);
        }
        screen->altitude = AFTER_ENDING_MARK;
        screen->vy = ROW_REPLAY_SAVE;
        return;
    }
    // Stage-select runs and replay playback leave at once, with no voice and no ranking record.
    if (stageSelectStage > 0 || replayState == REPLAY_PLAYING) {
        screen->update = LeaveContinueScreen;
        return;
    }
    PlaySe(voiceSounds[1]); // continue, twice over itself
    PlaySe(voiceSounds[1]);
    replayState = REPLAY_OFF;
    // Only the first game over of a run is recorded; any later one comes after a continue.
    if (continuesUsed == 0)
        CaptureRunRecord(StageReachedMark(), gameWorld.stageContext.stagePhase == PHASE_BOSS);
}

void ContinueInputWait(CMover* screen) {
    // Input is ignored until age reaches 41. The routine switches at that point, so the menu reads
    // input from the following step.
    if (screen->age >= INPUT_WAIT_LAST_AGE) screen->update = UpdateContinueScreen;
    screen->age++;
}

void UpdateContinueScreen(CMover* screen) {
    screen->age++;
    // The screen acts only when nothing was held on the previous step, so a button still down from
    // play cannot pick a row. Age keeps counting meanwhile.
    if (prevInputBits != 0) return;
    const int32_t first = AfterEnding(screen) ? ROW_REPLAY_SAVE : ROW_CONTINUE;
    int32_t r = StepRowOnce(static_cast<int32_t>(screen->vy), first, ROW_RETURN_TITLE);
    if (inputBits & decideMask) {
        if (r == ROW_CONTINUE) {
            if (playData.continueCredits > 0) SpendCredit(screen);
            else RefuseTwice();
        } else if (r == ROW_REPLAY_SAVE) {
            if (ReplaySaveOpen()) {
                screen->update = UpdateReplayList;
                screen->draw = DrawReplayList;
                screen->factorY = REPLAY_LIST_SAVE_MODE;
                PlayCursorSe();
                screen->vx = 0;
                // The chosen row is not kept: vy is written as 0 below, and vx is cleared, as the
                // replay list takes over this object.
                r = 0;
            } else {
                RefuseTwice();
            }
        } else {
            PlayCursorSe();
            screen->update = LeaveContinueScreen;
        }
    }
    screen->vy = r;
}

void ContinueGame(CMover* screen) {
    screen->Vanish();
    paused = 0;
    lives = 2;
    // The count stops at 9. A third continue starts the score at 3.
    continuesUsed = std::min(continuesUsed + 1, 9);
    // The score restarts at the number of continues used.
    runScore.Set(0, continuesUsed);
    Ship().multiplier = 1;
    nextExtendIndex = 0;
    gameWorld.inputLockFrames = 120;
}

void LeaveContinueScreen(CMover* screen) {
    GameWorld& w = gameWorld;
    CMyShip& ship = Ship();
    ship.processRoutine = FreezeShip;
    ship.y = OUT_OF_SIGHT;
    MoveOptionsOutOfSight();
    w.sceneCounter = 0;
    // The ship is frozen and moved to y 6800 along with its options. These lines run again on
    // every step of the after-ending fade.
    w.inputLockFrames = 256;
    paused = 0;
    if (!AfterEnding(screen)) {
        screen->Vanish();
        w.scene = GameOverScene;
        StopMusicTrack();
        return;
    }
    // Fade falls by 2 a step, and DrawContinueScreen draws its last black layer at 255 - fade.
    // Starting from 255, the screen is black after about 128 steps, and then the world resets.
    screen->ChangeFade(-2);
    if (screen->fade <= 0) {
        ResetWorld();
        w.scene = MenuWorldFrame;
        BeginNameEntry();
    }
}

void MoveOptionsOutOfSight() {
    CMyShip& ship = Ship();
    const int32_t n = std::clamp(ship.optionCount, 0, static_cast<int32_t>(std::size(ship.options)));
    for (int32_t i = 0; i < n; i++) ship.options[i].x = OUT_OF_SIGHT;
}

int32_t ContinueStarX(int32_t j, int32_t credits) {
    // Stars alternate right and left of x 360. With 3 credits, b is 360 and stars 0, 1 and 2 stand
    // at 360, 320 and 400. With 2 credits, b is 380 and they stand at 380 and 340.
    const int32_t b = credits % 2 == 0 ? 380 : 360;
    return j % 2 == 0 ? b + 20 * j : b - 20 * (j + 1);
}

void DrawContinueScreen(CMover* screen) {
    const bool afterEnding = AfterEnding(screen);
    const int32_t r = static_cast<int32_t>(screen->vy);
    // Rows slide in over the first 25 steps: s is 200 at age 0, 80 at age 15 and 0 from age 25.
    // The upper rows come from the left and RETURN TITLE comes from the right.
    const int32_t s = std::max(0, 200 - 8 * screen->age);
    SetBlendMode(BLEND_TRANSLUCENT, afterEnding ? 255 : 156);
    DrawRect(0, 0, 640, 480, MakeColor(0, 0, 0), 1);
    SetBlendMode(BLEND_OPAQUE, 0);
    if (!afterEnding)
        DrawImageRotatedF(360, static_cast<float>(PulseAlpha(screen->age, 2) / 8.0 + 150), 1.0, 0.0,
                          screen_continue[0], 1, 0);

    DrawContinueCursorBar(static_cast<int32_t>(screen->x - 110 + s) + 5, static_cast<int32_t>(screen->y) + 25 * r, 16);
    if (!afterEnding)
        DrawRowText("CONTINUE(RETURN GAME)", screen->x - 75 - s, screen->y, -5,
                r != ROW_CONTINUE || playData.continueCredits == 0);
    // The last argument is true for a row that is not selected or cannot be taken.
    DrawRowText("REPLAY SAVE", screen->x - 75 - s, screen->y + 25, -5, r != ROW_REPLAY_SAVE || !ReplaySaveOpen());
    DrawRowText("RETURN TITLE", screen->x - 75 + s, screen->y + 50, -5, r != ROW_RETURN_TITLE);
    DrawImageRotated(360, 352, 1.0, 0.0, explanationPictures[ExplanationOf(r)], 1, 0);

    if (r == ROW_CONTINUE) {
        DrawFontText("CONTINUE CREDIT:", screen->x - 100 + s, screen->y + 82, 1.0, font_alphabet01, -4);
        DrawDigits(playData.continueCredits, screen->x + 105, screen->y + 82, 1.0, font_0123456789_score, 0);
        const int32_t credits = CreditCount();
        for (int32_t j = 0; j < credits; j++)
            DrawImageRotated(ContinueStarX(j, credits), 354, 0.5, 0.0, star_M[screen->age % 40 / 2], 1, 0);
    }
    SetBlendMode(BLEND_TRANSLUCENT, 255 - screen->fade);
    DrawRect(0, 0, 640, 480, MakeColor(0, 0, 0), 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}

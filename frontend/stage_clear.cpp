/*
 * Runs the stage clear sequence on one screen object that moves through a chain of update
 * functions: StageClearWait, StageClearTally, StageClearFinish. From there it goes to the
 * to-be-continued prompt and NextStageFade into the next stage load, to the last-stage fade into
 * an ending, or to the end of a single-stage play. The object's maxLife and life hold the bonus
 * total as high and low parts, as DrawBonusTotal and PayTotal read them, and vy carries the tally
 * state. When StartStageClear finds no free object, the pending flag lets RetryPendingStageClear
 * try again until it succeeds or is cancelled.
 */
#include "frontend/stage_clear.h"

#include <algorithm>
#include "core/common_assets.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/number_text.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "enemies/spawning.h"
#include "frontend/continue_screen.h"
#include "frontend/menu_widgets.h"
#include "frontend/endings.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "presentation/captions.h"
#include "presentation/loading_screens.h"

namespace {
constexpr int32_t WAIT_FRAMES = 40;
constexpr int32_t LATE_WAIT_FRAMES = 360; // stage 5 and the final stage
constexpr int32_t LATE_WIND_FRAME = 120;
constexpr int32_t COUNT_START = 280;
constexpr int32_t SCORE_ADD_FRAME = 100;
constexpr int32_t NEXT_STEP_FRAME = 300;
constexpr int32_t LAST_STAGE_FADE_START = 400;
constexpr int32_t ALL_CLEAR_FADE_END = 280;
constexpr int32_t CONTINUE_PROMPT_AGE = 150;
constexpr int32_t NEXT_STAGE_FADE_FRAMES = 150;
constexpr int32_t SCORE_CHUNK = 5000000;

// frame is the tally age at which the line appears; captionY and valueY place its caption and its
// value.
struct LineLayout {
    int32_t frame;
    const char* caption;
    int32_t captionY;
    int32_t valueY;
};
constexpr LineLayout LINES[4] = {
    {120, "NO MISS BONUS", 140, 160},
    {160, "STAGE ITEM GET BONUS", 180, 200},
    {200, "TOTAL ITEM GET BONUS", 220, 240},
    {240, "ALL CLEAR REMAIN BONUS", 260, 280},
};

// Set to 1 while a stage clear start has failed for want of a free screen object and is waiting
// for a retry.
uint8_t pendingStart = 0;

StageContext& Stage() { return gameWorld.stageContext; }

// n x 10,000 as a two-part score.
ScoreEntry TimesTenThousand(int32_t n) { return ScoreEntry(n / 10000, n % 10000 * 10000); }

// A nonzero stageSelectStage sends the finish to EndSingleStagePlay instead of the last-stage
// fade.
bool LastStageOfNormalRun() { return currentStage >= 5 && stageSelectStage == 0; }

void StopScroll() {
    Stage().scrollVX = 0;
    Stage().scrollVX_ms = 0;
}

// Without a free screen object nothing changes and false is returned. Otherwise the object waits
// invisibly at (360, 240) with a zero total. The best progress is recorded as 2 x stage for stages
// 1 to 5, 12 for final route 1 and 14 for route 2.
bool TryStart() {
    CMover* clear = AllocObject(gameWorld.screenObjects);
    if (!clear) return false;
    clear->InitScaled(360, 240, 0, 0, 1.0, nullptr);
    clear->maxLife = clear->life = 0;
    clear->update = StageClearWait;
    clear->fade = 0;
    clear->draw = DoNothing;
    Stage().stagePhase = PHASE_STAGE_CLEAR;
    if (currentStage >= 1 && currentStage <= 5) RecordProgress(2 * currentStage);
    else if (currentStage == 6 && finalBossRoute == 1) RecordProgress(12);
    else if (currentStage == 6 && finalBossRoute == 2) RecordProgress(14);
    return true;
}

void SpawnBonusLine(CMover* clear, BonusLine line) {
    // The stage's stars are the red and blue counts added together.
    const BonusInputs in{gameMode, currentStage, RED_STAR + BLUE_STAR, starTotal,
                         lives,    finalBossRoute, noMissFlag != 0};
    const ScoreEntry value = StageClearBonus(line, in);
    const LineLayout& layout = LINES[line];
    ShowBonusCaption(190, layout.captionY, layout.caption, clear);
    ShowBonusTally(460, layout.valueY, value, clear);
}

void PlayAmbientSound(int32_t t) {
    // Each sound repeats every 220 or 180 frames, the first time at age 10.
    if (currentStage == 1 && t % 220 == 10) PlaySe(directSounds[21]); // WindA@08
    if (currentStage == 2 && t % 180 == 10) PlaySe(directSounds[22]); // cave2
    if (currentStage == 3 && t % 180 == 10) PlaySe(directSounds[21]);
}

// AddScore gives at most one extra life per call: pay in chunks.
void PayTotal(CMover* clear) {
    // Example: high 3, low 12,000,000 pays three SCORE_UNIT calls, then 5,000,000, 5,000,000 and
    // 2,000,000. The total is then zeroed.
    for (int32_t i = 0; i < clear->maxLife; i++) AddScore(SCORE_UNIT);
    int32_t low = clear->life;
    while (low > SCORE_CHUNK) {
        AddScore(SCORE_CHUNK);
        low -= SCORE_CHUNK;
    }
    AddScore(low);
    clear->maxLife = clear->life = 0;
    PlayCursorSe();
}

// Runs every frame after LAST_STAGE_FADE_START. The timer rises on even frames and serves as the
// alpha of a black cover, while input stays locked and the ship flies off. A route other than 2
// records the stage and hands over to the partial ending at once.
void FadeOutLastStage(CMover* clear, int32_t t) {
    GameWorld& w = gameWorld;
    w.inputLockFrames = 64;
    clear->vy = TALLY_DISMISSED;
    clear->draw = DoNothing;
    if (t % 2 == 0) clear->timer++;
    SetBlendMode(BLEND_TRANSLUCENT, clear->timer);
    DrawRect(0, 0, 640, 480, MakeColor(0, 0, 0), 1);
    SetBlendMode(BLEND_OPAQUE, 0);
    Ship().processRoutine = ShipExitUpward;
    StopScroll();
    if (finalBossRoute != 2) {
        runStageScores.SetStage(runScore.high, runScore.low, currentStage);
        // Gone before the ending starts, which may reuse the slot.
        clear->Vanish();
        StartPartialEnding(finalBossRoute);
        return;
    }
    // The timer changes only on even frames, so this passes on the even frame where it equals
    // ALL_CLEAR_FADE_END.
    if (clear->timer != ALL_CLEAR_FADE_END || t % 2 != 0) return;
    // During replay playback, the all clear ending starts and the program returns to the title
    // straight away.
    if (replayState == REPLAY_PLAYING) {
        StartAllClearEnding();
        QuitToTitle();
        return;
    }
    w.scene = MenuWorldFrame;
    w.stageController = EndingController;
    Stage().scrollVX = 0;
    Stage().scrollVY = 0;
    Stage().STAGE_COUNTER = 0;
    StartAllClearEnding();
    runStageScores.SetStage(runScore.high, runScore.low, currentStage);
}

// A stage-select play ends in the game over scene, with music and scroll stopped.
void EndSingleStagePlay() {
    GameWorld& w = gameWorld;
    paused = 0;
    MoveOptionsOutOfSight();
    w.sceneCounter = 0;
    w.inputLockFrames = 256;
    w.scene = GameOverScene;
    StopMusicTrack();
    StopScroll();
}

void LeaveForNextStage(CMover* clear) {
    // The ship leaves downward after stage 2 and upward after every other stage.
    Ship().processRoutine = currentStage == 2 ? ShipExitDownward : ShipExitUpward;
    PlaySe(extraSounds[0]); // eco00_r
    StopScroll();
    clear->vy = TALLY_DISMISSED;
    clear->update = ToBeContinuedWait;
    clear->draw = DrawToBeContinued;
    clear->age = 0;
    runStageScores.SetStage(runScore.high, runScore.low, currentStage);
}
} // namespace

// Examples for stage 3 with no miss: ORIGINAL gives high 30, UNLIMITED gives 150, and SIMPLE gives
// a low part of 3,000,000. A SIMPLE total of 2,500,000 stars gives high 2 and low 25,000,000.
// Outside SIMPLE, the remain bonus is lives x 10 x (route + 1), or x 20 in UNLIMITED, so ORIGINAL
// route 1 with 3 lives gives 60; a route outside 0..2 uses 30.
ScoreEntry StageClearBonus(BonusLine line, const BonusInputs& in) {
    const bool simple = in.mode == MODE_SIMPLE;
    switch (line) {
    case BONUS_NO_MISS:
        if (!in.noMiss) return {};
        if (simple) return ScoreEntry(0, in.stage * 1000000);
        return ScoreEntry(in.stage * (in.mode == MODE_UNLIMITED ? 50 : 10), 0);
    case BONUS_STAGE_ITEMS:
        return simple ? ScoreEntry(0, in.stageStars * 100) : TimesTenThousand(in.stageStars);
    case BONUS_TOTAL_ITEMS:
        // A full million stars is a whole unit, not 50 million.
        if (simple) return ScoreEntry(in.totalStars / 1000000, in.totalStars % 1000000 * 50);
        return TimesTenThousand(in.totalStars);
    case BONUS_ALL_CLEAR_REMAIN: {
        if (simple) {
            const int32_t perLife = in.route == 1 ? 1000000 : in.route == 2 ? 2000000 : 500000;
            return ScoreEntry(0, in.lives * perLife);
        }
        int32_t factor = 30;
        if (in.route >= 0 && in.route <= 2)
            factor = (in.mode == MODE_UNLIMITED ? 20 : 10) * (in.route + 1);
        return ScoreEntry(in.lives * factor, 0);
    }
    }
    return {};
}

// A failed start leaves the pending flag set for RetryPendingStageClear.
void StartStageClear() { pendingStart = !TryStart(); }

void RetryPendingStageClear() {
    if (pendingStart) pendingStart = !TryStart();
}

void CancelPendingStageClear() { pendingStart = 0; }
bool StageClearPending() { return pendingStart != 0; }

// Waits 40 frames, or 360 from stage 5 with the wind sound at 120, then starts music. On stage 6
// only route 2 gets any: the complete theme in a normal run, the stage clear theme after stage
// select. The tally starts at age 1.
void StageClearWait(CMover* clear) {
    clear->age++;
    const bool late = currentStage >= 5;
    if (late && clear->age == LATE_WIND_FRAME) PlaySe(directSounds[21]);
    if (clear->age != (late ? LATE_WAIT_FRAMES : WAIT_FRAMES)) return;
    if (currentStage == 6) {
        if (finalBossRoute == 2) gameWorld.PlayBgm(stageSelectStage <= 0 ? MUSIC_COMPLETE : MUSIC_STAGE_CLEAR);
    } else {
        gameWorld.PlayBgm(MUSIC_STAGE_CLEAR);
    }
    clear->update = StageClearTally;
    clear->age = 1;
}

void StageClearTally(CMover* clear) {
    const int32_t t = ++clear->age;
    // The ship's multiplier is pulled down on every tally frame.
    Ship().AddMultiplier(-99);
    for (int line = BONUS_NO_MISS; line <= BONUS_ALL_CLEAR_REMAIN; line++) {
        if (t != LINES[line].frame) continue;
        // The remain bonus line appears only from stage 5.
        if (line == BONUS_ALL_CLEAR_REMAIN && currentStage < 5) continue;
        SpawnBonusLine(clear, static_cast<BonusLine>(line));
    }
    if (t == COUNT_START) {
        clear->draw = DrawBonusTotal;
        PlayCursorSe();
        clear->vy = TALLY_COUNTING;
    }
    PlayAmbientSound(t);
    if (t <= COUNT_START) return;
    // After COUNT_START, the tally ends on the first frame whose total equals the copy taken the
    // frame before, that is, once the total has stopped changing. Otherwise the copies are
    // refreshed each frame.
    if (clear->maxLife == clear->scoreValue2 && clear->life == clear->scoreValue) {
        clear->update = StageClearFinish;
        clear->age = 0;
        Ship().multiplier = 1;
        return;
    }
    clear->scoreValue2 = clear->maxLife;
    clear->scoreValue = clear->life;
    // Shot sets the skip state and resets the multiplier to 1, as the normal end does.
    if (inputBits & shotMask) {
        clear->vy = TALLY_SKIP;
        Ship().multiplier = 1;
    }
}

// The bonus is paid at age 100. A normal run's last stage then fades out after age 400. Any other
// stage moves on at age 300, either to the end of a single-stage play or to the next stage.
void StageClearFinish(CMover* clear) {
    const int32_t t = ++clear->age;
    if (t == SCORE_ADD_FRAME) PayTotal(clear);
    if (LastStageOfNormalRun()) {
        if (t > LAST_STAGE_FADE_START) FadeOutLastStage(clear, t);
        return;
    }
    if (t != NEXT_STEP_FRAME) return;
    if (stageSelectStage > 0) EndSingleStagePlay();
    else LeaveForNextStage(clear);
}

void ToBeContinuedWait(CMover* clear) {
    clear->age++;
    // The cover fades in by 2 per frame. Shot continues only after age 150, a little after the
    // prompt text appears at 136.
    if (clear->fade < 255) clear->fade += 2;
    if (clear->age > CONTINUE_PROMPT_AGE && (inputBits & shotMask)) {
        PlayCursorSe();
        clear->update = NextStageFade;
        clear->draw = DrawNextStageFade;
        clear->age = 0;
    }
}

void NextStageFade(CMover* clear) {
    clear->age++;
    clear->fade -= 2;
    // After 150 frames of the fade, the next stage starts loading.
    if (clear->age == NEXT_STAGE_FADE_FRAMES) BeginStageLoad();
}

void DrawBonusTotal(CMover* clear) {
    DrawFontText("BONUS TOTAL", 190, clear->y + 180, 1.0, font_alphabet01, -4);
    // The total is drawn from maxLife and life, the same high and low parts that PayTotal pays
    // out.
    DrawScoreValue(clear->maxLife, clear->life, static_cast<int32_t>(clear->x), static_cast<int32_t>(clear->y + 200));
}

void DrawToBeContinued(CMover* clear) {
    SetBlendMode(BLEND_TRANSLUCENT, clear->fade);
    DrawRect(170, 0, 552, 480, NEAR_BLACK, 1);
    DrawFontText("TO BE CONTINUED", 220, 240, 1.0, font_alphabet01, -4);
    SetBlendMode(BLEND_OPAQUE, 0);
    if (clear->age >= 136)
        DrawOutlinedText("PRESS SHOT BUTTON GO TO NEXT STAGE", 200, 280, 0.9, font_alphabet01, -4, 1, 10);
}

void DrawNextStageFade(CMover* clear) {
    DrawRect(170, 0, 552, 480, NEAR_BLACK, 1);
    // fade keeps dropping by 2 per frame, so it is clamped at 0 for the blend.
    SetBlendMode(BLEND_TRANSLUCENT, std::max(0, clear->fade));
    DrawFontText("TO BE CONTINUED", 220, 240, 1.0, font_alphabet01, -4);
    SetBlendMode(BLEND_OPAQUE, 0);
}

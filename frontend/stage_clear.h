// The end of a stage: progress recorded, the clear music, the bonus lines of
// the run's game mode counted into a total that goes into the score, then the
// next stage behind "TO BE CONTINUED", the ending after the last stage, or
// the game-over scene in single-stage play.
#pragma once
#include <cstdint>
#include "core/score.h"

class CMover;

// The bonus lines, in the order they appear.
enum BonusLine : int32_t {
    BONUS_NO_MISS = 0,
    BONUS_STAGE_ITEMS = 1,
    BONUS_TOTAL_ITEMS = 2,
    BONUS_ALL_CLEAR_REMAIN = 3,
};

// What the run's state gives for one line, as a two-part score.
struct BonusInputs {
    int32_t mode;
    int32_t stage;      // currentStage
    int32_t stageStars; // RED_STAR + BLUE_STAR
    int32_t totalStars; // starTotal
    int32_t lives;
    int32_t route;      // finalBossRoute
    bool noMiss;
};
ScoreEntry StageClearBonus(BonusLine line, const BonusInputs& in);

// Starts the sequence; with screenObjects full the start waits and is tried
// again on every later logic step until a slot is free.
void StartStageClear();
// Once per logic step: the waiting start, when there is one.
void RetryPendingStageClear();
// Forgets a waiting start (the run ended or restarts).
void CancelPendingStageClear();
bool StageClearPending();

void StageClearWait(CMover* clear);
void StageClearTally(CMover* clear);
void StageClearFinish(CMover* clear);
void ToBeContinuedWait(CMover* clear);
void NextStageFade(CMover* clear);
void DrawBonusTotal(CMover* clear);
void DrawToBeContinued(CMover* clear);
void DrawNextStageFade(CMover* clear);

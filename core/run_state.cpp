/*
 * Holds the run-wide globals and resets them at three points: ResetRun for a normal run,
 * ResetRunForStageSelect for single-stage play, and ResetStageCounters at each stage start. Both
 * run resets share ResetScores and ResetRunCounters, which pick the shutters and extra-life
 * thresholds from gameMode, so gameMode must be set before either is called.
 * ResetRunForStageSelect also reads stageSelectStage, stageSelectBoss and the ship's current type.
 */
#include "core/run_state.h"

#include <algorithm>

#include "core/common_assets.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/play_data.h"
#include "core/score.h"
#include "core/world.h"

int32_t gameMode = MODE_SIMPLE;
int32_t currentStage = 0;
int32_t lives = 0;
int32_t continuesUsed = 0;
int32_t BLUE_STAR = 0;
int32_t RED_STAR = 0;
int32_t starTotal = 0;
int32_t enemiesDestroyed = 0;
int32_t moverSerial = 0;
int32_t lockScoreBase = 2;
int32_t stageSelectStage = 0;
int32_t stageSelectBoss = 0;
int32_t stageStartPoint = 0;
int32_t finalBossRoute = 0;
int32_t replayState = REPLAY_OFF;
uint8_t noMissFlag = 0;
int32_t noMissCounter = 0;
int32_t bestMultiplier = 0;
CMover* rateDisplay = nullptr;
CMover* burstController = nullptr;
ImageHandle* hudShutterLeftImages = sideShutter_easy_L;
ImageHandle* hudShutterRightImages = sideShutter_easy_R;
ImageHandle* hudMainShutterImages = mainShutter_easy;

int32_t CancelLevel = 0;
CMover* cancelController = nullptr;

namespace {

constexpr int32_t RUN_LIVES = 2;
constexpr int32_t STAGE_SELECT_LIVES = 9;
constexpr int32_t STAGE_SELECT_OPTIONS = 2;
constexpr int32_t BOSS_START_STARS = 10000;

// Stars already earned at a single-stage start: per mode, by 2 x stage - 2 + boss entry.
constexpr int32_t STAGE_SELECT_STARS[3][10] = {
    {0, 5000, 10000, 20000, 25000, 40000, 45000, 60000, 65000, 80000},
    {0, 5000, 10000, 30000, 35000, 60000, 65000, 90000, 95000, 125000},
    {0, 5000, 10000, 30000, 35000, 60000, 65000, 90000, 95000, 125000},
};

struct ShutterSet {
    ImageHandle* left;
    ImageHandle* right;
    ImageHandle* main;
};

// An out-of-range mode still indexes the three-row tables: gameMode 5 reads row 2, gameMode -1
// reads row 0.
int32_t ModeIndex() { return std::clamp(gameMode, int32_t(MODE_SIMPLE), int32_t(MODE_UNLIMITED)); }

// The mode's shutters, extra-life thresholds and lock score base.
void SetUpForMode() {
    const ShutterSet shutters[3] = {
        {sideShutter_easy_L, sideShutter_easy_R, mainShutter_easy},
        {sideShutterL, sideShutterR, mainShutter},
        {sideShutter_hard_L, sideShutter_hard_R, mainShutter_hard},
    };
    const int32_t mode = ModeIndex();
    hudShutterLeftImages = shutters[mode].left;
    hudShutterRightImages = shutters[mode].right;
    hudMainShutterImages = shutters[mode].main;
    const int32_t(&thresholds)[EXTEND_COUNT] = EXTEND_THRESHOLDS[mode];
    std::copy(std::begin(thresholds), std::end(thresholds), extendThresholds);
    lockScoreBase = 2;
}

void ResetScores() {
    moverSerial = 0;
    runScore.Reset();
    newRankEntry.Reset();
}

void ResetNoMiss() {
    noMissFlag = 1;
    noMissCounter = 0;
}

// What both run resets set alike.
void ResetRunCounters(int32_t startMultiplier) {
    ResetNoMiss();
    continuesUsed = 0;
    bestMultiplier = startMultiplier;
    nextExtendIndex = 0;
    SetUpForMode();
    rateDisplay = burstController = nullptr;
    ResetFieldState();
}

} // namespace

void ResetRun() {
    ResetScores();
    lives = RUN_LIVES;
    enemiesDestroyed = BLUE_STAR = RED_STAR = starTotal = 0;
    // A normal run starts bestMultiplier at 1; single-stage play starts it at 0.
    ResetRunCounters(1);
    finalBossRoute = 0;
}

void ResetRunForStageSelect() {
    CMyShip& ship = gameWorld.playerShip;
    ResetScores();
    lives = STAGE_SELECT_LIVES;
    // The ship is re-initialised as its own type before any options or power-ups are added on top.
    gameHooks.initShip(&ship, ship.shipType);
    enemiesDestroyed = BLUE_STAR = RED_STAR = 0;
    // Only a start at the very beginning of stage 1 goes without the two options and power-ups.
    if (!(stageSelectStage == 1 && stageSelectBoss == 0)) {
        ship.optionCount = STAGE_SELECT_OPTIONS;
        for (int32_t i = 0; i < 10; i++) gameHooks.initOption(&ship.options[i], i);
        gameHooks.powerUpShip(&ship);
        gameHooks.powerUpShip(&ship);
    }
    // Stages outside 1..5 (or a boss flag outside 0..1) would index past the table.
    const int32_t start = std::clamp(2 * stageSelectStage - 2 + stageSelectBoss, 0, 9);
    // Example: stage 3 from its boss gives 2 x 3 - 2 + 1 = 5, so MODE_ORIGINAL starts with 60000
    // stars.
    starTotal = STAGE_SELECT_STARS[ModeIndex()][start];
    stageStartPoint = stageSelectBoss;
    ResetRunCounters(0);

    const int32_t gauge = playData.stageSelectGauge;
    if (gauge <= GAUGE_FULL) {
        ship.breakGauge += gauge;
    } else {
        ship.breakGauge = GAUGE_FULL;
        ship.overflowGauge += gauge - GAUGE_FULL;
    }
    gameHooks.addBreakGauge(&ship, 1.0);
}

void ResetStageCounters() {
    moverSerial = enemiesDestroyed = BLUE_STAR = RED_STAR = 0;
    ResetNoMiss();
    burstController = nullptr;
    // A stage-1 start carries the stars already earned into this stage's count; a later stage
    // counts 10000 when it starts at its boss and 0 otherwise.
    if (stageSelectStage == 1) {
        BLUE_STAR = starTotal;
    } else if (stageSelectStage > 1) {
        BLUE_STAR = stageSelectBoss * BOSS_START_STARS;
    }
}

void AddNoMissCounter(int32_t n) {
    // Adds nothing once a death has cleared noMissFlag, until the next stage or run resets it.
    if (noMissFlag) noMissCounter += n;
}

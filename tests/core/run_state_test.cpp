// The run resets: a normal run, single-stage play and the start of a stage.
#include <gtest/gtest.h>

#include "core/field.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/world.h"
#include "core/common_assets.h"

namespace {

// Each test starts with every run counter dirtied and ends by resetting the shared globals, so no
// test sees another test's values.
class RunStateTest : public ::testing::Test {
protected:
    void SetUp() override { Dirty(); }
    void TearDown() override {
        gameMode = MODE_SIMPLE;
        stageSelectStage = stageSelectBoss = stageStartPoint = 0;
        playData = PlayData{};
        ResetWorld();
        gameWorld.playerShip.Init(0);
        // ResetRun runs last, after the world and the ship are reset, so the globals are left in a
        // run's reset state for the next test.
        ResetRun();
    }
    // Every counter away from its reset value.
    static void Dirty() {
        moverSerial = 77;
        runScore.Set(3, 4);
        newRankEntry.Set(5, 6);
        lives = 7;
        // All four star and kill counters get 11, so the sum checked after a reset is 44 until
        // every one of them is cleared.
        enemiesDestroyed = BLUE_STAR = RED_STAR = starTotal = 11;
        // Set to 0 because a reset is expected to give 1.
        noMissFlag = 0;
        noMissCounter = 12;
        continuesUsed = 2;
        bestMultiplier = 300;
        nextExtendIndex = 5;
        lockScoreBase = 9;
        // Static, so the two pointers hold an address that outlives this call, and the reset must
        // set them back to nullptr.
        static CMover someObject;
        rateDisplay = burstController = &someObject;
        finalBossRoute = 2;
        // A reset is expected to give 170, so 0 shows whether the field state was reset.
        fieldLeft = 0;
        shakeX = 4;
        CancelLevel = 2;
    }
    // Sets the mode, stage and boss start, gives the ship type 1, then runs the stage-select
    // reset; the checks expect shipType 1 from this Init.
    static void StartStageSelect(int32_t mode, int32_t stage, int32_t boss) {
        gameMode = mode;
        stageSelectStage = stage;
        stageSelectBoss = boss;
        gameWorld.playerShip.Init(1);
        ResetRunForStageSelect();
    }
};

// The same counters reset in every mode; only the shutter images and the first extend threshold
// change with it, such as 10 in MODE_ORIGINAL against 5000000 in MODE_SIMPLE.
TEST_F(RunStateTest, NewRunStartsFromItsResetState) {
    const struct {
        int32_t mode;
        ImageHandle* left;
        ImageHandle* main;
        int32_t firstExtend;
    } cases[] = {
        {MODE_SIMPLE, sideShutter_easy_L, mainShutter_easy, 5000000},
        {MODE_ORIGINAL, sideShutterL, mainShutter, 10},
        {MODE_UNLIMITED, sideShutter_hard_L, mainShutter_hard, 100},
    };
    for (const auto& c : cases) {
        Dirty();
        gameMode = c.mode;
        ResetRun();
        EXPECT_EQ(moverSerial, 0);
        EXPECT_EQ(runScore.high, 0);
        EXPECT_EQ(runScore.rank, RANK_NONE);
        EXPECT_EQ(newRankEntry.low, 0);
        // A normal run starts with 2 lives and bestMultiplier 1, where a stage-select run gets 9
        // and 0.
        EXPECT_EQ(lives, 2);
        EXPECT_EQ(enemiesDestroyed + BLUE_STAR + RED_STAR + starTotal, 0);
        EXPECT_EQ(noMissFlag, 1);
        EXPECT_EQ(noMissCounter, 0);
        EXPECT_EQ(continuesUsed, 0);
        EXPECT_EQ(bestMultiplier, 1);
        EXPECT_EQ(nextExtendIndex, 0);
        EXPECT_EQ(lockScoreBase, 2);
        EXPECT_EQ(rateDisplay, nullptr);
        EXPECT_EQ(burstController, nullptr);
        EXPECT_EQ(finalBossRoute, 0);
        EXPECT_EQ(fieldLeft, 170); // the field state too
        EXPECT_EQ(shakeX, 0);
        EXPECT_EQ(CancelLevel, 0);
        EXPECT_EQ(hudShutterLeftImages, c.left);
        EXPECT_EQ(hudMainShutterImages, c.main);
        EXPECT_EQ(extendThresholds[0], c.firstExtend);
    }
}

TEST_F(RunStateTest, StageSelectStartsWithTheStarsEarnedBeforeIt) {
    // stars is the starTotal the run starts with, and stageStars is what BLUE_STAR holds after the
    // stage counters reset: 0 in each boss-0 case, 5000 or 10000 in a boss-1 case.
    const struct {
        int32_t mode, stage, boss, stars, stageStars, powerUps;
    } cases[] = {
        {MODE_ORIGINAL, 3, 1, 60000, 10000, 2},
        {MODE_SIMPLE, 1, 0, 0, 0, 0}, // stage 1 from its start: no power-ups
        {MODE_SIMPLE, 1, 1, 5000, 5000, 2},
        {MODE_SIMPLE, 5, 1, 80000, 10000, 2},
        {MODE_UNLIMITED, 4, 0, 65000, 0, 2},
        {MODE_ORIGINAL, 7, 1, 125000, 10000, 2}, // out of range: the last entry
    };
    for (const auto& c : cases) {
        Dirty();
        StartStageSelect(c.mode, c.stage, c.boss);
        const CMyShip& ship = gameWorld.playerShip;
        EXPECT_EQ(starTotal, c.stars) << c.mode << " " << c.stage << " " << c.boss;
        EXPECT_EQ(lives, 9);
        EXPECT_EQ(ship.shipType, 1);
        EXPECT_EQ(ship.shotLevel, c.powerUps);
        // Two options set, then the second power-up activates two more.
        EXPECT_EQ(ship.optionCount, c.powerUps > 0 ? 4 : 0);
        // stageStartPoint takes the boss value as given, which is 0 or 1 in these cases.
        EXPECT_EQ(stageStartPoint, c.boss);
        EXPECT_EQ(bestMultiplier, 0);
        EXPECT_EQ(continuesUsed, 0);
        EXPECT_EQ(lockScoreBase, 2);
        EXPECT_EQ(rateDisplay, nullptr);

        // Dirtied again, so the stage reset must set BLUE_STAR from the stage-select start rather
        // than leave it; stage 3 with its boss in MODE_ORIGINAL expects 10000.
        BLUE_STAR = 3;
        moverSerial = 3;
        ResetStageCounters();
        EXPECT_EQ(BLUE_STAR, c.stageStars);
        EXPECT_EQ(moverSerial, 0);
    }
}

TEST_F(RunStateTest, StageSelectGaugeOverflowsPastAFullGauge) {
    // 6000 is more than the 4608 the gauge holds, so 6000 − 4608 = 1392 must go to overflowGauge.
    playData.stageSelectGauge = 6000;
    StartStageSelect(MODE_ORIGINAL, 2, 0);
    EXPECT_EQ(gameWorld.playerShip.breakGauge, 4608);
    // The settling call of 1 finds the gauge full: a third of it overflows.
    EXPECT_EQ(gameWorld.playerShip.overflowGauge, 1392 + 1.0 / 3);
}

// In a normal run the stage reset clears the stage's own counters and sets noMissFlag back to 1,
// but keeps starTotal.
TEST_F(RunStateTest, StageCountersOfANormalRun) {
    ResetRun();
    starTotal = 4000;
    BLUE_STAR = enemiesDestroyed = 8;
    noMissFlag = 0;
    ResetStageCounters();
    EXPECT_EQ(BLUE_STAR, 0);
    EXPECT_EQ(enemiesDestroyed, 0);
    EXPECT_EQ(noMissFlag, 1);
    EXPECT_EQ(starTotal, 4000);

    AddNoMissCounter(5);
    noMissFlag = 0; // a death
    // With noMissFlag at 0 this second call adds nothing, so the counter stays at the 5 from the
    // first call.
    AddNoMissCounter(5);
    EXPECT_EQ(noMissCounter, 5);
}

} // namespace

// The two-part score: carries, comparison, the extra lives, stars and the
// kill score under the multiplier.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/run_state.h"
#include "core/score.h"
#include "core/world.h"

namespace {

// Starting high and low parts, the points added, and the parts expected after the carry.
struct ScoreCase {
    int32_t high, low, points, wantHigh, wantLow;
};

TEST(ScoreEntryTest, AddCarriesOnlyAboveOneUnit) {
    // One unit is 100000000. Low may equal it but carries once it goes past. Example: 99999990 +
    // 30 = 100000020 becomes high 1, low 20. A negative low borrows from high: 20 - 50 gives high
    // 0, low 99999970.
    const ScoreCase cases[] = {
        {0, 99999990, 30, 1, 20},
        {0, 99999990, 10, 0, 100000000}, // exactly one unit stays low
        {0, 100000000, 1, 1, 1},
        {1, 20, -50, 0, 99999970},
        {0, 0, -1, -1, 99999999},
        {2, 5, 250000000, 4, 50000005},
    };
    for (const ScoreCase& c : cases) {
        ScoreEntry score(c.high, c.low);
        score.Add(c.points);
        EXPECT_EQ(score.high, c.wantHigh) << c.low << " + " << c.points;
        EXPECT_EQ(score.low, c.wantLow) << c.low << " + " << c.points;
    }
    // Both parts add: high 1 + 2 = 3, low 110000000. That is past one unit, so the result is 4 and
    // 10000000.
    ScoreEntry sum(1, 60000000);
    sum.AddEntry(ScoreEntry(2, 50000000));
    EXPECT_EQ(sum.high, 4);
    EXPECT_EQ(sum.low, 10000000);
}

TEST(ScoreEntryTest, GreaterComparesHighThenLow) {
    EXPECT_TRUE(ScoreEntry(1, 0).IsGreaterThan(ScoreEntry(0, 100000000)));
    EXPECT_TRUE(ScoreEntry(0, 11).IsGreaterThan(ScoreEntry(0, 10)));
    // Equal scores are not greater.
    EXPECT_FALSE(ScoreEntry(0, 10).IsGreaterThan(ScoreEntry(0, 10)));
    EXPECT_FALSE(ScoreEntry(0, 99999999).IsGreaterThan(ScoreEntry(1, 0)));
}

TEST(ScoreEntryTest, CopyKeepsItsSlotAndTakesTheWholeDate) {
    ScoreEntry from(3, 456);
    from.slot = 7;
    from.rank = 2;
    from.stage = 999;
    from.bossReached = 1;
    from.bestMultiplier = 321;
    from.shipType = 2;
    for (int i = 0; i < 6; i++) from.dateTime[i] = 2000 + i;
    std::snprintf(from.name, sizeof from.name, "ACE");

    ScoreEntry to;
    to.slot = 4;
    to.CopyFrom(from);
    EXPECT_EQ(to.slot, 4);
    // The memcmp covers the bytes from rank to the end of the struct. It holds only while slot is
    // the first member and rank directly follows it.
    EXPECT_EQ(std::memcmp(&to.rank, &from.rank, sizeof(ScoreEntry) - sizeof to.slot), 0);

    to.Reset(); // the date stays
    EXPECT_EQ(to.rank, RANK_NONE);
    EXPECT_EQ(to.high, 0);
    EXPECT_EQ(to.low, 0);
    EXPECT_EQ(to.bestMultiplier, 1);
    EXPECT_EQ(to.stage, 1);
    EXPECT_EQ(to.name[0], '\0');
    EXPECT_EQ(to.shipType, 0);
    EXPECT_EQ(to.dateTime[5], 2005);
}

// SetStage takes the high part, the low part, then the stage. continuesUsed is global and is
// restored to 0 at the end.
TEST(StageScoreTest, SetStageClampsAndStopsAfterAContinue) {
    StageScoreRecord record;
    continuesUsed = 0;
    record.SetStage(1, 2, 3);
    record.SetStage(4, 5, 9);  // past the last stage: stage 5
    record.SetStage(6, 7, -3); // below: the unused index 0
    EXPECT_EQ(record.high[3], 1);
    EXPECT_EQ(record.low[3], 2);
    EXPECT_EQ(record.high[5], 4);
    EXPECT_EQ(record.low[0], 7);
    continuesUsed = 1;
    record.SetStage(9, 9, 3);
    EXPECT_EQ(record.high[3], 1);
    continuesUsed = 0;
}

// Stage 3 gains 1 x 10^8 + 10000000 - 90000000 = 20000000, which the table stores as high 0, low
// 20000000.
TEST(StageScoreTest, GainIsTheStageTotalLessThePreviousOne) {
    StageScoreRecord record;
    record.high[1] = 0, record.low[1] = 40000000;
    record.high[2] = 0, record.low[2] = 90000000;
    record.high[3] = 1, record.low[3] = 10000000;
    const struct {
        int stage, high, low;
    } cases[] = {{1, 0, 40000000}, {2, 0, 50000000}, {3, 0, 20000000}, {4, 0, 0}};
    for (const auto& c : cases) {
        const ScoreEntry gain = record.StageGain(c.stage);
        EXPECT_EQ(gain.high, c.high) << c.stage;
        EXPECT_EQ(gain.low, c.low) << c.stage;
    }
}

// The fixture drives the global run state, so every test starts from ResetRun in simple mode.
// TearDown clears rateDisplay, which a test may point at one of its own local objects.
class RunScoreTest : public ::testing::Test {
protected:
    void SetUp() override { StartRun(MODE_SIMPLE); }
    void TearDown() override {
        gameMode = MODE_SIMPLE;
        rateDisplay = nullptr;
        ResetRun();
    }
    static void StartRun(int32_t mode) {
        gameMode = mode;
        ResetRun();
        gameWorld.playerShip.multiplier = 1;
        gameWorld.playerShip.shotLevel = 0;
    }
    // Flattens both parts into one int64_t, so a high part times SCORE_UNIT does not overflow
    // int32.
    static int64_t Total() { return int64_t(runScore.high) * SCORE_UNIT + runScore.low; }
};

// Lives start at 2. The first simple-mode extend comes when low reaches 5000000. One call never
// gives more than one life, so a call that passes several thresholds leaves the rest for later
// calls, and even AddScore(0) picks up the next one.
TEST_F(RunScoreTest, SimpleExtendsOnTheLowPartOnePerCall) {
    AddScore(4999990);
    EXPECT_EQ(lives, 2);
    AddScore(10);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(nextExtendIndex, 1);
    AddScore(20000000); // past three thresholds: still one life
    EXPECT_EQ(lives, 4);
    EXPECT_EQ(nextExtendIndex, 2);
    AddScore(0); // the next one is already passed
    EXPECT_EQ(lives, 5);

    runScore.Set(1, 0); // a high part ends the simple extends
    AddScore(0);
    EXPECT_EQ(lives, 5);
    EXPECT_EQ(nextExtendIndex, 3);
}

// At 9 lives an extend only advances nextExtendIndex. A high part of 5000 passes every
// original-mode threshold, yet the index stops at EXTEND_COUNT.
TEST_F(RunScoreTest, ExtendsPastNineLivesOnlyMoveOn) {
    lives = 9;
    AddScore(5000000);
    EXPECT_EQ(lives, 9);
    EXPECT_EQ(nextExtendIndex, 1);

    StartRun(MODE_ORIGINAL);
    runScore.Set(5000, 0);
    for (int i = 0; i < 20; i++) AddScore(0);
    EXPECT_EQ(nextExtendIndex, EXTEND_COUNT); // eight at most
    EXPECT_EQ(lives, 9);
}

TEST_F(RunScoreTest, OriginalAndUnlimitedExtendOnTheHighPart) {
    StartRun(MODE_ORIGINAL);
    runScore.Set(9, 99999990);
    // 9, 99999990 + 10 leaves low at exactly one unit with no carry, so the high-part threshold of
    // 10 is not reached until the next 10 points.
    AddScore(10); // exactly 10 x 10^8 is still high part 9
    EXPECT_EQ(lives, 2);
    AddScore(10);
    EXPECT_EQ(runScore.high, 10);
    EXPECT_EQ(lives, 3);

    StartRun(MODE_UNLIMITED);
    runScore.Set(99, 0);
    // 99, 0 + 100000001 carries once to high 100, low 1, and that extends.
    AddScore(100000001);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(extendThresholds[7], 2500);
}

// Each case gives the shot levels bought when the star total grows from before to before + added.
// BLUE_STAR grows by the same amount whatever the mode.
TEST_F(RunScoreTest, StarsBuyPowerUpsPerMode) {
    const struct {
        int32_t mode, before, added, powerUps;
    } cases[] = {
        {MODE_ORIGINAL, 900, 4200, 2}, {MODE_ORIGINAL, 900, 100, 1},
        {MODE_UNLIMITED, 1000, 3999, 0}, {MODE_SIMPLE, 900, 2200, 1},
        {MODE_SIMPLE, 1000, 2000, 1},  {MODE_SIMPLE, 3000, 9000, 0},
    };
    for (const auto& c : cases) {
        StartRun(c.mode);
        starTotal = c.before;
        BLUE_STAR = 5;
        AddStars(c.added);
        EXPECT_EQ(gameWorld.playerShip.shotLevel, c.powerUps) << c.mode << " " << c.before;
        EXPECT_EQ(starTotal, c.before + c.added);
        EXPECT_EQ(BLUE_STAR, 5 + c.added);
    }
}

TEST_F(RunScoreTest, KillScoreUnderTheMultiplier) {
    CMover rateShown;
    // With this object as rateDisplay, a value of 100 earns 2500, a factor of 25.
    rateShown.lockCount = 25;
    const struct {
        int32_t value, multiplier, hitKind, locks;
        CMover* rate;
        int64_t total;
    } cases[] = {
        {100, 1234, 1, 0, nullptr, 123400},   // chunks 50,000 + 50,000 + 23,400
        {100, 10, 3, 3, nullptr, 1000},       // 3 locks x 2 = 6: factor 1, not 0.6
        {100, 10, 3, 8, nullptr, 1600},       // 16 / 10
        {100, 10, 1, 0, &rateShown, 2500},    // the shown rate
        {100, 10, 3, 8, &rateShown, 1600},    // lock lasers ignore it
        {7, 1, 1, 0, nullptr, 0},             // each chunk truncated to tens
    };
    for (const auto& c : cases) {
        StartRun(MODE_SIMPLE);
        CMover enemy;
        enemy.scoreValue = c.value;
        enemy.lastHitKind = c.hitKind;
        enemy.lastHitLocks = c.locks;
        // Lock-laser hits (kind 3) use locks x 2 / 10 with a floor of 1. The shown rate applies
        // only to other hits.
        rateDisplay = c.rate;
        gameWorld.playerShip.multiplier = c.multiplier;
        AwardKillScore(&enemy);
        EXPECT_EQ(Total(), c.total) << c.value << " x " << c.multiplier;
    }
}

TEST_F(RunScoreTest, EachMultiplierChunkCanExtend) {
    CMover enemy;
    enemy.scoreValue = 10000;
    gameWorld.playerShip.multiplier = 1234;
    // The multiplier is applied in chunks of at most 500, each added on its own. Because one add
    // grants at most one life, reaching 4 lives from 2 needs two of the chunks to extend.
    AwardKillScore(&enemy); // 5,000,000 + 5,000,000 + 2,340,000
    EXPECT_EQ(Total(), 12340000);
    EXPECT_EQ(lives, 4);
}

} // namespace

// Rounding, random ranges, the jitter table, the bullet rank bonus, the
// screen shake and the field state.
#include <gtest/gtest.h>

#include <set>
#include "core/field.h"
#include "core/run_state.h"
#include "core/world.h"
#include "platform/random.h"

namespace {

// The value the generator gives next after the draws already made.
int32_t NextRaw(uint32_t seed, int drawsBefore) {
    SeedRandom(seed);
    // Each RandomUpTo(0) uses one draw, so this skips drawsBefore values before taking the one
    // compared.
    for (int i = 0; i < drawsBefore; i++) RandomUpTo(0);
    return RandomUpTo(1000000);
}

// Halves go toward positive infinity: -2.5 gives -2 and -0.5 gives 0, while -0.51 gives -1. Values
// past a billion still round exactly. RoundToIntOut does the same through pointers.
TEST(RoundToInt, HalvesRoundUp) {
    const std::pair<double, int32_t> cases[] = {
        {2.5, 3}, {-2.5, -2}, {-0.5, 0}, {0.49, 0}, {-0.51, -1}, {1e9 + 0.5, 1000000001},
    };
    for (auto [x, expected] : cases) EXPECT_EQ(RoundToInt(x), expected) << x;
    int32_t out = 0;
    const double v = 7.5;
    RoundToIntOut(&v, &out);
    EXPECT_EQ(out, 8);
}

// With the high bound first, both ends are included, so (1, -1) yields -1, 0 and 1.
TEST(RandomRange, HighFirstCoversBothEnds) {
    SeedRandom(77777);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; i++) seen.insert(RandomRange(1, -1));
    EXPECT_EQ(seen, (std::set<int32_t>{-1, 0, 1}));
}

// With the low bound first, (1, 3) gives only 2 and (300, 1800) stays within 301..1799, while the
// adjacent pair (4, 5) always gives 5.
TEST(RandomRange, LowFirstGivesTheInnerRange) {
    SeedRandom(4357);
    std::set<int32_t> pairs;
    int32_t lowest = INT32_MAX, highest = INT32_MIN;
    for (int i = 0; i < 5000; i++) {
        pairs.insert(RandomRange(1, 3));
        EXPECT_EQ(RandomRange(4, 5), 5);
        const int32_t v = RandomRange(300, 1800);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(pairs, (std::set<int32_t>{2}));
    EXPECT_GE(lowest, 301);
    EXPECT_LE(highest, 1799);
    // Over 5000 draws the results must come near both ends, not only stay inside them.
    EXPECT_LT(lowest, 320);
    EXPECT_GT(highest, 1780);
}

// Degenerate ranges still take exactly one draw, and so does RandomSign. After three calls, the
// next value equals the one NextRaw finds after three draws from seed 99.
TEST(RandomRange, EveryCallIsOneDraw) {
    SeedRandom(99);
    EXPECT_EQ(RandomRange(5, 5), 5);
    RandomRange(4, 5);
    RandomSign();
    const int32_t next = RandomUpTo(1000000);
    EXPECT_EQ(next, NextRaw(99, 3));
}

// Results centre on 128 at 0 degrees, rise to the cap at 90 with factor 1 and fall to 0 at 270.
// -90 acts as 270 and 450 as 90, and factor 2 already caps at 45.
TEST(PulseAlpha, SineOverThreeSixtyDegrees) {
    EXPECT_EQ(PulseAlpha(0, 3), 128);
    EXPECT_EQ(PulseAlpha(90, 1), 255); // 256 capped
    EXPECT_EQ(PulseAlpha(270, 1), 0);
    EXPECT_EQ(PulseAlpha(-90, 1), 0);  // negative degrees negate
    EXPECT_EQ(PulseAlpha(45, 2), 255);
    EXPECT_EQ(PulseAlpha(450, 1), 255);
}

// TableRandom scales an entry by range / 256 and rounds, with indices wrapping modulo 256:
// TableRandom(128, 0) is 128 * 81 / 256 = 40.5, and index 257 reads entry 1 (181).
// TableRandomRange adds the low bound, so 10 + 256 * 163 / 256.
TEST(TableRandom, ScalesTheFixedTable) {
    const int32_t first[] = {81, 181, 163, 25, 83, 8, 101, 236};
    for (int i = 0; i < 8; i++) EXPECT_EQ(JitterTable[i], first[i]);
    for (int32_t v : JitterTable) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 253);
    }
    EXPECT_EQ(TableRandom(256, 1), 181);
    EXPECT_EQ(TableRandom(256, 257), 181);
    EXPECT_EQ(TableRandom(0, 7), 0);
    EXPECT_EQ(TableRandom(128, 0), 41); // 40.5 rounds up
    // A negative index stays inside the table.
    EXPECT_EQ(TableRandom(256, -1), JitterTable[255]);
    EXPECT_EQ(TableRandom(256, -256), JitterTable[0]);
    EXPECT_EQ(TableRandomRange(10, 266, 2), 10 + 163);
}

// Resets world and field state around each test. It restores mode and stage and clears the star
// counts and break gauge, which RankedBulletSpeed reads.
class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ResetFieldState();
        savedMode = gameMode;
        savedStage = currentStage;
    }
    void TearDown() override {
        gameMode = savedMode;
        currentStage = savedStage;
        starTotal = BLUE_STAR = RED_STAR = 0;
        gameWorld.playerShip.breakGauge = 0;
        ResetWorld();
    }
    int32_t savedMode = 0, savedStage = 0;
};

// The speed gets a bonus from starTotal. 600000 stars add 2 in original mode but 1 in unlimited
// mode and in the unknown mode 7. A huge count gives 2 + 6 = 8 in original mode.
TEST_F(FieldTest, RankBonusByMode) {
    starTotal = 600000;
    gameMode = MODE_ORIGINAL;
    EXPECT_EQ(RankedBulletSpeed(2.0), 4.0);
    gameMode = MODE_UNLIMITED;
    EXPECT_EQ(RankedBulletSpeed(2.0), 3.0);
    gameMode = 7;
    EXPECT_EQ(RankedBulletSpeed(2.0), 3.0);
    starTotal = 100000000;
    gameMode = MODE_ORIGINAL;
    EXPECT_EQ(RankedBulletSpeed(2.0), 8.0); // capped at 6
}

// With bonus 2 from stars, a gauge of 4608 adds all of it (3.0) and 2305 adds 1 (2.0), while 2304
// adds only 0.5 (1.5).
TEST_F(FieldTest, SimpleRankBonusFollowsTheGaugeAndSurvivesStageZero) {
    gameMode = MODE_SIMPLE;
    currentStage = 2;
    starTotal = 10000;
    BLUE_STAR = 3000;
    RED_STAR = 3000; // 10000 / 10000 + 6000 / 6000 = 2
    gameWorld.playerShip.breakGauge = 4608;
    EXPECT_EQ(RankedBulletSpeed(1.0), 3.0);
    gameWorld.playerShip.breakGauge = 2305;
    EXPECT_EQ(RankedBulletSpeed(1.0), 2.0);
    gameWorld.playerShip.breakGauge = 2304;
    EXPECT_EQ(RankedBulletSpeed(1.0), 1.5);
    // While a run is set up the stage is 0: counted as stage 1, no division by zero.
    currentStage = 0;
    gameWorld.playerShip.breakGauge = 4608;
    starTotal = 5000;
    BLUE_STAR = RED_STAR = 0;
    EXPECT_EQ(RankedBulletSpeed(1.0), 2.0);
}

// The shake takes the first slot. For each of its duration steps it sets both offsets to nonzero
// values within the magnitude. The update after the last step deactivates it and zeroes both
// offsets.
TEST_F(FieldTest, ShakeRunsItsDurationThenClears) {
    SeedRandom(5);
    CMover* shake = StartScreenShake(3, 4);
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake, &gameWorld.shakes[0]);
    EXPECT_EQ(shake->update, ScreenShakeUpdate);
    for (int step = 0; step < 3; step++) {
        shake->update(shake);
        EXPECT_NE(shakeX, 0);
        EXPECT_NE(shakeY, 0);
        EXPECT_LE(std::abs(shakeX), 4);
        EXPECT_LE(std::abs(shakeY), 4);
        EXPECT_TRUE(shake->IsActive());
    }
    shake->update(shake);
    EXPECT_FALSE(shake->IsActive());
    EXPECT_EQ(shakeX, 0);
    EXPECT_EQ(shakeY, 0);
}

// Zero duration ends on the first update and zeroes offsets set earlier. It takes no random draw,
// since the next value equals the seed's first.
TEST_F(FieldTest, ShakeOfNoDurationEndsWithoutDrawing) {
    SeedRandom(11);
    shakeX = shakeY = 3;
    CMover* shake = StartScreenShake(0, 8);
    ASSERT_NE(shake, nullptr);
    shake->update(shake);
    EXPECT_FALSE(shake->IsActive());
    EXPECT_EQ(shakeX, 0);
    EXPECT_EQ(shakeY, 0);
    const int32_t next = RandomUpTo(1000000);
    EXPECT_EQ(next, NextRaw(11, 0));

    // A negative duration ends at once too, instead of shaking for ever.
    shake = StartScreenShake(-1, 8);
    shake->update(shake);
    EXPECT_FALSE(shake->IsActive());
}

// Eight shakes fill the pool, and the ninth start returns null.
TEST_F(FieldTest, ShakePoolFullStartsNothing) {
    for (int i = 0; i < 8; i++) ASSERT_NE(StartScreenShake(10, 2), nullptr);
    EXPECT_EQ(StartScreenShake(10, 2), nullptr);
}

// The field becomes 170..550 by 0..480, lockScoreBase becomes 2, and shake, cancel level and
// controller clear. Bosses and air parts do not count for NoEnemyAlive, but a ground enemy does.
// NoLargeEnemyAlive turns false only once a large enemy is active.
TEST_F(FieldTest, ResetFieldStateAndEnemyCounts) {
    fieldLeft = 0;
    fieldRight = 640;
    shakeX = 5;
    lockScoreBase = 9;
    CancelLevel = 2;
    cancelController = &gameWorld.bursts[0];
    ResetFieldState();
    EXPECT_EQ(fieldLeft, 170);
    EXPECT_EQ(fieldRight, 550);
    EXPECT_EQ(fieldTop, 0);
    EXPECT_EQ(fieldBottom, 480);
    EXPECT_EQ(shakeX, 0);
    EXPECT_EQ(lockScoreBase, 2);
    EXPECT_EQ(CancelLevel, 0);
    EXPECT_EQ(cancelController, nullptr);

    EXPECT_TRUE(NoEnemyAlive());
    gameWorld.bosses[0].active = 1;
    gameWorld.airParts[3].active = 1;
    EXPECT_TRUE(NoEnemyAlive());
    gameWorld.groundEnemies[87].active = 1;
    EXPECT_FALSE(NoEnemyAlive());
    EXPECT_TRUE(NoLargeEnemyAlive());
    gameWorld.largeEnemies[15].active = 1;
    EXPECT_FALSE(NoLargeEnemyAlive());
}

} // namespace

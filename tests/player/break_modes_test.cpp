// The multiplier, the two gauges, the half-gauge burst, break and double
// break through the real world update, the break start's gather sparks, and
// the lock-rate display.
#include <gtest/gtest.h>

#include <vector>

#include "core/world_update.h"
#include "platform/random.h"
#include "player/break_modes.h"
#include "presentation/particles.h"
#include "ship_fixture.h"

namespace {

class BreakTest : public ShipTest {
protected:
    // One logic step of the world with this input word.
    static void WorldStep(InputBits word) {
        inputBits = word;
        UpdateWorld(&gameWorld);
    }
    static void WorldSteps(int n, InputBits word) {
        for (int i = 0; i < n; i++) WorldStep(word);
    }
    static void SetMultiplier(int32_t m, int32_t h) {
        ship().multiplier = m;
        ship().multiplierHundredths = h;
    }
    static int Announcements() { return CountActive(gameWorld.shakes); }
    // The running break or double-break controller.
    static CMover* Controller() { return burstController; }
    // A full gauge spent on the break button, then `steps` more steps.
    static void BreakFor(int steps) {
        ship().breakGauge = GAUGE_FULL;
        WorldStep(breakMask);
        WorldSteps(steps, 0);
    }
};

TEST_F(BreakTest, MultiplierCarriesAndBorrowsNinetyNineHundredths) {
    struct Row {
        int32_t mode, m, h, add, m2, h2;
    } rows[] = {
        {MODE_ORIGINAL, 1, 50, 250, 4, 3},  // three carries of 99
        {MODE_ORIGINAL, 3, 0, -1, 2, 98},   // the borrow adds 99
        {MODE_ORIGINAL, 2, 0, -1, 1, 0},    // falling to 1 clears the hundredths
        {MODE_ORIGINAL, 1, 50, -60, 1, 50}, // nothing taken at 1
        {MODE_SIMPLE, 1, 0, 500, 1, 0},     // no multiplier in SIMPLE
        {MODE_UNLIMITED, 99999, 99, 1, 99999, 1},
    };
    for (const Row& r : rows) {
        Start(r.mode, 0);
        bestMultiplier = 1;
        SetMultiplier(r.m, r.h);
        ship().AddMultiplier(r.add);
        EXPECT_EQ(ship().multiplier, r.m2) << r.m << "." << r.h << " + " << r.add;
        EXPECT_EQ(ship().multiplierHundredths, r.h2) << r.m << "." << r.h << " + " << r.add;
    }
    Start(MODE_ORIGINAL, 0);
    bestMultiplier = 1;
    ship().AddMultiplier(100 * 99); // 99 carries, 99 hundredths left
    EXPECT_EQ(bestMultiplier, 100);
}

TEST_F(BreakTest, BreakGaugeRisesByModeAndStateWithItsAnnouncements) {
    struct Row {
        const char* what;
        int32_t mode, state;
        double gauge, add, expected, overflow;
        int announcements;
    } rows[] = {
        {"half crossed once", MODE_ORIGINAL, BREAK_OFF, 2300, 10, 2310, 0, 1},
        {"above half by 1.5", MODE_ORIGINAL, BREAK_OFF, 3000, 15, 3010, 0, 0},
        {"full", MODE_ORIGINAL, BREAK_OFF, 4600, 30, 4608, 0, 1},
        {"full overflows a third", MODE_ORIGINAL, BREAK_OFF, 4608, 30, 4608, 10, 0},
        {"SIMPLE halves", MODE_SIMPLE, BREAK_OFF, 1000, 2, 1001, 0, 0},
        {"SIMPLE quarters above half", MODE_SIMPLE, BREAK_OFF, 3000, 2, 3000 + 0.5 / 1.5, 0, 0},
        {"SIMPLE has no overflow", MODE_SIMPLE, BREAK_OFF, 4608, 30, 4608, 0, 0},
        {"starting by 1.25", MODE_ORIGINAL, BREAK_STARTING, 1000, 10, 1008, 0, 0},
        {"starting stops at 4607", MODE_ORIGINAL, BREAK_STARTING, 4600, 100, 4607, 0, 0},
        {"break mode fills", MODE_ORIGINAL, BREAK_MODE, 4600, 100, 4608, 0, 1},
        {"break mode full takes nothing", MODE_ORIGINAL, BREAK_MODE, 4608, 30, 4608, 0, 0},
        {"double break takes nothing", MODE_ORIGINAL, DOUBLE_BREAK_MODE, 100, 30, 100, 0, 0},
        {"double break start", MODE_ORIGINAL, DOUBLE_BREAK_STARTING, 100, 30, 100, 0, 0},
    };
    for (const Row& r : rows) {
        Start(r.mode, 0);
        ship().breakState = r.state;
        ship().breakGauge = r.gauge;
        ship().AddBreakGauge(r.add);
        EXPECT_DOUBLE_EQ(ship().breakGauge, r.expected) << r.what;
        EXPECT_DOUBLE_EQ(ship().overflowGauge, r.overflow) << r.what;
        EXPECT_EQ(Announcements(), r.announcements) << r.what;
    }
}

TEST_F(BreakTest, OverflowGaugeOnlyOutsideBreakAndCapped) {
    ship().overflowGauge = 4600;
    ship().AddOverflowGauge(20);
    EXPECT_EQ(ship().overflowGauge, 4608);
    ship().AddOverflowGauge(20);
    EXPECT_EQ(ship().overflowGauge, 4608);
    ship().overflowGauge = 0;
    ship().breakState = BREAK_MODE;
    ship().AddOverflowGauge(20);
    EXPECT_EQ(ship().overflowGauge, 0);
}

// Break, then a double break started in it, through the break button and
// the world update: times, multiplier, capacity, options and the overflow.
TEST_F(BreakTest, FullBreakAndDoubleBreakCycle) {
    CMyShip& s = ship();
    s.PowerUp();
    s.PowerUp(); // two options, capacity 24
    ASSERT_EQ(s.optionCount, 2);
    SetMultiplier(10, 99);
    s.breakGauge = GAUGE_FULL;
    s.overflowGauge = 1000;

    WorldStep(breakMask);
    EXPECT_EQ(s.breakState, BREAK_STARTING);
    EXPECT_EQ(s.breakGauge, 0);
    EXPECT_EQ(s.processRoutine, ShipInvinciblePhase);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(Controller()->life, BREAK_DURATION);
    // The controller's first step comes in the next world step: 75 of them
    // reach break mode, the overflow poured in 74 portions (none at age 3).
    WorldSteps(74, 0);
    EXPECT_EQ(s.breakState, BREAK_STARTING);
    const double poured = 73 * (1000.0 / 75);
    EXPECT_NEAR(s.breakGauge, poured, 1e-6);
    EXPECT_NEAR(s.overflowGauge, 1000 - poured, 1e-6);
    WorldStep(0);
    EXPECT_EQ(s.breakState, BREAK_MODE);
    EXPECT_EQ(s.overflowGauge, 0); // the rest is dropped
    EXPECT_EQ(s.lockCapacity, 28);
    EXPECT_EQ(s.multiplier, 20); // 10.24 after the decay of the start, doubled
    EXPECT_EQ(Controller()->life, BREAK_DURATION);
    CMover* first = Controller();

    // The double break takes over the time left and stretches it by 9 a
    // step of its start.
    WorldSteps(10, 0);
    const int32_t m = s.multiplier;
    s.breakGauge = GAUGE_FULL;
    WorldStep(breakMask);
    EXPECT_EQ(s.breakState, DOUBLE_BREAK_STARTING);
    CMover* second = Controller();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->life, first->life);
    EXPECT_EQ(second->maxLife, BREAK_DURATION);
    const int32_t left = second->life;
    WorldStep(0);
    EXPECT_FALSE(first->IsActive()); // its time went to the double break
    WorldSteps(73, 0);
    EXPECT_EQ(second->life, left + 9 * 73); // age 3 only cancels
    WorldStep(0);
    EXPECT_EQ(s.breakState, DOUBLE_BREAK_MODE);
    EXPECT_EQ(s.optionCount, 4);
    EXPECT_EQ(s.lockCapacity, 32);
    EXPECT_GE(s.multiplier, 2 * m - 2);

    // It ends on its own: a quarter of the multiplier, the capacity and
    // options of the double break gone, a short invincibility.
    for (int i = 0; i < 3000 && s.breakState != BREAK_OFF; i++) WorldStep(0);
    EXPECT_EQ(s.breakState, BREAK_OFF);
    EXPECT_EQ(burstController, nullptr);
    EXPECT_EQ(s.lockCapacity, 24);
    EXPECT_EQ(s.optionCount, 2);
    EXPECT_FALSE(s.options[2].IsActive());
    EXPECT_EQ(s.processRoutine, ShipInvinciblePhase);
    EXPECT_EQ(s.timer, 128 + 1); // one invincible step already taken
}

TEST_F(BreakTest, BreakEndsAtHalfTheMultiplierAndFasterInTheStageClear) {
    CMyShip& s = ship();
    SetMultiplier(40, 0);
    BreakFor(75);
    ASSERT_EQ(s.breakState, BREAK_MODE);
    EXPECT_EQ(s.multiplier, 78); // 39.24 doubled
    stage().stagePhase = PHASE_STAGE_CLEAR; // time runs five times as fast
    int steps = 0;
    for (; steps < 1000 && s.breakState != BREAK_OFF; steps++) WorldStep(0);
    EXPECT_EQ(steps, BREAK_DURATION / 5);
    EXPECT_EQ(s.multiplier, 38); // 76.90 halved
    EXPECT_EQ(s.lockCapacity, 16);
}

// A death in break mode: the break ends 9 steps later without making the
// waiting ship invincible.
TEST_F(BreakTest, DeathEndsTheBreakSoon) {
    CMyShip& s = ship();
    BreakFor(300);
    ASSERT_EQ(s.breakState, BREAK_MODE);
    ShipDie(&s);
    int steps = 0;
    for (; steps < 100 && burstController; steps++) WorldStep(0);
    EXPECT_EQ(steps, 10); // cut to 9, then 9 more
    EXPECT_EQ(s.processRoutine, ShipRespawnWait);
    EXPECT_EQ(s.lockCapacity, 16);
}

TEST_F(BreakTest, HalfGaugeBurstDrainsTheMultiplierAndHitsBelowItsWall) {
    CMyShip& s = ship();
    SetMultiplier(40, 0);
    s.breakGauge = GAUGE_HALF + 100;
    CEnemy& low = gameWorld.airEnemies[0];
    CEnemy& high = gameWorld.airEnemies[1];
    low.Init(300, 460, 0, 0, nullptr);
    high.Init(400, 100, 0, 0, nullptr);
    low.SetLife(100000);
    high.SetLife(100000);
    low.update = high.update = DoNothing;
    WorldStep(breakMask);
    EXPECT_EQ(s.burstActive, 1);
    EXPECT_EQ(s.breakGauge, 100);
    EXPECT_EQ(s.timer, 120);
    EXPECT_EQ(burstController, nullptr); // a burst is no break
    WorldSteps(4, 0);
    EXPECT_LT(s.multiplier, 40);
    EXPECT_LT(low.life, 100000); // the wall at y 480 - 15 x age passed it
    EXPECT_EQ(high.life, 100000);
    WorldSteps(55, 0);
    EXPECT_EQ(s.burstActive, 1);
    WorldStep(0); // its 60th step
    EXPECT_EQ(s.burstActive, 0);
}

TEST_F(BreakTest, BurstInBreakCostsSixExtraStepsPerStep) {
    CMyShip& s = ship();
    BreakFor(80);
    ASSERT_EQ(s.breakState, BREAK_MODE);
    const int32_t before = burstController->life;
    s.burstActive = 1;
    WorldSteps(10, 0);
    EXPECT_EQ(burstController->life, before - 10 * 7);
}

// The gather sparks' direction is drawn from 0..360 inclusive; a draw of 360
// is a full turn, the same as 0: the first spark starts straight right.
TEST_F(BreakTest, AGatherDirectionOf360IsAFullTurn) {
    constexpr uint32_t SEED = 27; // its second draw, the first direction, is 360
    SeedRandom(SEED);
    const double distance = RandomRange(300, 1800) / 10.0;
    ASSERT_EQ(RandomUpTo(360), 360);

    StartBreakMode(BREAK_DURATION);
    CMover* c = Controller();
    ASSERT_NE(c, nullptr);
    std::vector<bool> before;
    for (const CMover& o : gameWorld.topEffects) before.push_back(o.IsActive());
    SeedRandom(SEED);
    c->update(c); // its first step gathers
    const CMover* spark = nullptr;
    for (size_t i = 0; i < before.size() && !spark; i++) {
        const CMover& o = gameWorld.topEffects[i];
        if (!before[i] && o.IsActive() && o.update == GatherSparkUpdate) spark = &o;
    }
    ASSERT_NE(spark, nullptr);
    EXPECT_DOUBLE_EQ(spark->x, ship().x + distance);
    EXPECT_DOUBLE_EQ(spark->y, ship().y);
}

TEST_F(BreakTest, LockRateDisplayShowsTheBestRateOfTheLastKills) {
    currentStage = 1;
    ShowLockRate(5, 6); // 5 x 2 = 1.0: not shown
    EXPECT_EQ(rateDisplay, nullptr);
    ShowLockRate(6, 6);
    ASSERT_NE(rateDisplay, nullptr);
    CMover* d = rateDisplay;
    EXPECT_EQ(d->lockCount, 12);
    EXPECT_EQ(d->life, 100); // 10 x stage + 90 in ORIGINAL
    ShowLockRate(7, 6);
    EXPECT_EQ(d->lockCount, 14);
    EXPECT_EQ(d->life, 106);
    ShowLockRate(6, 6); // lower: left alone
    EXPECT_EQ(d->lockCount, 14);
    EXPECT_EQ(CountActive(gameWorld.screenObjects), 1);
    for (int i = 0; i < 106; i++) UpdatePool(gameWorld.screenObjects);
    EXPECT_FALSE(d->IsActive());
    EXPECT_EQ(rateDisplay, nullptr);

    gameMode = MODE_UNLIMITED;
    ShowLockRate(6, 6);
    EXPECT_EQ(rateDisplay->life, 50);
}

} // namespace

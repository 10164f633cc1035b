// The two linked pickups of a stage boss: the choice by mode and lives,
// what each pays, the single stage clear, the float and the lone pickup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/world_update.h"
#include "frontend/stage_clear.h"
#include "platform/trig.h"
#include "player/boss_rewards.h"
#include "player/stars.h"
#include "ship_fixture.h"

namespace {

// The two reward pickups are read from the first two slots of gameWorld.stars, the slots
// DropBossReward fills after a fresh Start.
class BossRewardTest : public ShipTest {
protected:
    static CMover& Pickup(int i) { return gameWorld.stars[i]; }
    // A stage clear is recognised as an active screen object whose update is StageClearWait.
    // StageClears counts them, so a second clear would show as 2.
    static bool StageClearStarted() {
        for (const CMover& o : gameWorld.screenObjects)
            if (o.IsActive() && o.update == StageClearWait) return true;
        return false;
    }
    static int StageClears() {
        int n = 0;
        // The bool adds as 0 or 1.
        for (const CMover& o : gameWorld.screenObjects) n += o.IsActive() && o.update == StageClearWait;
        return n;
    }
};

// imageIndex tells which reward each pickup is. In these rows, SIMPLE with 2 lives gives EXTEND
// and BONUS with the first thrown left. ORIGINAL with 8 gives GAUGE and EXTEND with the first
// thrown right. ORIGINAL or SIMPLE with 9 gives GAUGE and BONUS.
TEST_F(BossRewardTest, TheChoiceByModeAndLives) {
    enum { EXTEND = 0, GAUGE = 1, BONUS = 2 };
    struct Row {
        int32_t mode, lives, first, second;
        bool firstLeft;
    } rows[] = {
        {MODE_SIMPLE, 2, EXTEND, BONUS, true},
        {MODE_SIMPLE, 9, GAUGE, BONUS, true},
        {MODE_ORIGINAL, 8, GAUGE, EXTEND, false},
        {MODE_ORIGINAL, 9, GAUGE, BONUS, false},
        {MODE_UNLIMITED, 2, GAUGE, EXTEND, false},
    };
    for (const Row& r : rows) {
        Start(r.mode, 0);
        lives = r.lives;
        DropBossReward(360, 200);
        const CMover &a = Pickup(0), &b = Pickup(1);
        EXPECT_EQ(a.imageIndex, r.first) << r.mode << " " << r.lives;
        EXPECT_EQ(b.imageIndex, r.second) << r.mode << " " << r.lives;
        // The pair is thrown apart sideways, one left and one right, and pickup 0 upward at vy -6.
        EXPECT_EQ(a.vx < 0, r.firstLeft);
        EXPECT_EQ(b.vx < 0, !r.firstLeft);
        EXPECT_EQ(a.vy, -6);
        // Each pickup's parent is the other. Only b draws, with DrawRewardTether, so the pair is
        // drawn once.
        EXPECT_EQ(a.parent, &b);
        EXPECT_EQ(b.parent, &a);
        EXPECT_EQ(a.draw, DoNothing);
        EXPECT_EQ(b.draw, DrawRewardTether); // draws both
    }
}

// Worked rows: from 1000 the gauge ends at 4456.67. From 2000 it stops at 4608 and the excess,
// 3456 - 2608 + 1/3 = 848.33, goes to the overflow gauge. In BREAK_MODE the gauge is left as it
// was.
TEST_F(BossRewardTest, GaugePickupFillsTheGaugeOutsideBreakOnly) {
    struct Row {
        int32_t state;
        double gauge, newGauge, overflow;
    } rows[] = {
        {BREAK_OFF, 1000, 1000 + 3456 + 1 / 1.5, 0},
        {BREAK_OFF, 2000, 4608, 3456 - 2608 + 1 / 3.0},
        {BREAK_MODE, 2000, 2000, 0},
    };
    for (const Row& r : rows) {
        Start(MODE_ORIGINAL, 0);
        ship().breakState = r.state;
        ship().breakGauge = r.gauge;
        // ORIGINAL with 9 lives puts the GAUGE pickup in slot 0, by the choice table.
        lives = 9;
        DropBossReward(360, 200);
        // Calling onDestroyed directly takes the pickup. Both pickups go, and the stage clear
        // starts even when the gauge gained nothing.
        Pickup(0).onDestroyed(&Pickup(0));
        EXPECT_DOUBLE_EQ(ship().breakGauge, r.newGauge) << r.gauge;
        EXPECT_DOUBLE_EQ(ship().overflowGauge, r.overflow) << r.gauge;
        EXPECT_FALSE(Pickup(0).IsActive());
        EXPECT_FALSE(Pickup(1).IsActive());
        EXPECT_TRUE(StageClearStarted()); // the stage ends all the same
    }
}

// The first half runs in the fixture's starting mode, where the second pickup raises lives from 2
// to 3.
TEST_F(BossRewardTest, ExtraLifeAndStarBonus) {
    lives = 2;
    DropBossReward(360, 200);
    Pickup(1).onDestroyed(&Pickup(1));
    EXPECT_EQ(lives, 3);

    // In ORIGINAL with 9 lives the second pickup is the star bonus. On stage 3 it brings starTotal
    // to 30000 and leaves lives at 9.
    Start(MODE_ORIGINAL, 0);
    lives = 9;
    currentStage = 3;
    DropBossReward(360, 200);
    ASSERT_EQ(Pickup(1).onDestroyed, CollectStarBonusItem);
    Pickup(1).onDestroyed(&Pickup(1));
    EXPECT_EQ(starTotal, 30000);
    EXPECT_EQ(ship().shotLevel, 2); // each threshold passed on the way
    EXPECT_EQ(lives, 9);
}

// Dropped on the ship, one pool update touches both pickups. Both leave the pool, yet exactly one
// stage clear starts.
TEST_F(BossRewardTest, TouchingBothTakesOneAndClearsOnce) {
    DropBossReward(ship().x, ship().y);
    UpdateItemPool(gameWorld.stars);
    EXPECT_EQ(CountActive(gameWorld.stars), 0);
    EXPECT_EQ(StageClears(), 1);
}

// A smaller y is higher on screen. Dropped at 300, the pickup rises above 200, falls back and
// hovers, with angularSpeed 10 and vy following Sin(age / 20) exactly.
TEST_F(BossRewardTest, ThrownUpTheyFallAndHover) {
    DropBossReward(360, 300);
    CMover& p = Pickup(0);
    double highest = p.y;
    for (int i = 0; i < 400; i++) {
        p.update(&p);
        highest = std::min(highest, p.y);
    }
    EXPECT_LT(highest, 300 - 100);
    EXPECT_EQ(p.angularSpeed, 10); // hovering
    EXPECT_GT(p.y, 200); // bobbing about where it stopped, below 230
    EXPECT_DOUBLE_EQ(p.vy, Sin(p.age / 20.0));
    EXPECT_TRUE(p.IsActive());
}

// With room for only one, it has no partner: it draws itself, and taking
// it touches nothing else.
TEST_F(BossRewardTest, ALonePickupDrawsItselfAndIsTakenSafely) {
    // Fills every star slot with stars parked at -900, then frees slot 0, so only one pickup fits.
    for (size_t i = 0; i < std::size(gameWorld.stars); i++) SpawnStar(-900, -900, 0, 0, nullptr);
    gameWorld.stars[0].Vanish();
    DropBossReward(360, 200);
    CMover& p = Pickup(0);
    // The lone pickup is the gauge one. With no partner it has a null parent and draws itself with
    // DrawStar.
    ASSERT_EQ(p.onDestroyed, CollectGaugeItem);
    EXPECT_EQ(p.parent, nullptr);
    EXPECT_EQ(p.draw, DrawStar);
    // Taking it removes exactly one star from the pool, the pickup itself; the parked stars stay.
    const int before = CountActive(gameWorld.stars);
    p.onDestroyed(&p);
    EXPECT_EQ(CountActive(gameWorld.stars), before - 1);
    EXPECT_TRUE(StageClearStarted());
}

} // namespace

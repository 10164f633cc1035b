// What a kill pays beyond its score, by the weapon that made it and the
// break state, and what a returning cancel fragment pays.
#include <gtest/gtest.h>

#include <cmath>

#include "player/break_modes.h"
#include "player/rewards.h"
#include "ship_fixture.h"

namespace {

class RewardTest : public ShipTest {
protected:
    static CEnemy& Enemy() { return gameWorld.airEnemies[0]; }
    // Slot 0 is reused for every kill, with a score of 1000 and the kind and lock count of the hit
    // that killed it.
    static CEnemy& KilledBy(int32_t kind, int32_t locks, int32_t drops = 0) {
        CEnemy& e = Enemy();
        e.Init(300, 200, 0, 0, nullptr);
        e.scoreValue = 1000;
        e.itemDrops = drops;
        e.lastHitKind = kind;
        e.lastHitLocks = locks;
        return e;
    }
    // With multiplier 5 set first, subtracting 5 * 99 leaves what the award added in this combined
    // measure.
    static int32_t Hundredths() { return ship().multiplier * 99 + ship().multiplierHundredths; }
    static int32_t Stars() { return CountActive(gameWorld.stars); }
};

TEST_F(RewardTest, KillAwardsByWeaponAndBreakState) {
    struct Row {
        const char* what;
        int32_t kind, state, locks, capacity, stage;
        double gauge, overflow;
        // Worked rows: a main kill gives a gauge of 22, 22 / 1.25 = 17.6 in break and 0 in double
        // break; a lock kill gives locks + 25 (+ 21 on stage 3, 0 on stage 6), an overflow of 1.5
        // per lock, and 240 hundredths for 16 locks but 80 for 8.
        int32_t hundredths;
    } rows[] = {
        {"main", WEAPON_MAIN, BREAK_OFF, 0, 16, 1, 22, 0, 50},
        {"sub", WEAPON_SUB, BREAK_OFF, 0, 16, 1, 22, 0, 50},
        {"main in break", WEAPON_MAIN, BREAK_MODE, 0, 20, 1, 22 / 1.25, 0, 50 + 100},
        {"main in double break", WEAPON_MAIN, DOUBLE_BREAK_MODE, 0, 24, 1, 0, 0, 100 + 200},
        {"full lock", WEAPON_LOCK_LASER, BREAK_OFF, 16, 16, 1, 16 + 25, 24, 240},
        {"half lock", WEAPON_LOCK_LASER, BREAK_OFF, 8, 16, 1, 8 + 25, 12, 80},
        {"stage 3 lock", WEAPON_LOCK_LASER, BREAK_OFF, 8, 16, 3, 8 + 21, 12, 80},
        {"final boss lock", WEAPON_LOCK_LASER, BREAK_OFF, 16, 16, 6, 0, 24, 240},
        {"10 locks in break", WEAPON_LOCK_LASER, BREAK_MODE, 10, 20, 1, 22 / 1.25, 0, 50 + 200},
        {"11 locks in break", WEAPON_LOCK_LASER, BREAK_MODE, 11, 20, 1, 22 / 1.25, 0, 50 + 220},
        {"full lock in break", WEAPON_LOCK_LASER, BREAK_MODE, 20, 20, 1, 22 / 1.25, 0, 50 + 600},
        {"12 locks in double break", WEAPON_LOCK_LASER, DOUBLE_BREAK_MODE, 12, 24, 1, 0, 0, 100 + 480},
    };
    for (const Row& r : rows) {
        Start(MODE_ORIGINAL, 0);
        // Start sets the stage to 1, so the row's stage has to be set after it.
        currentStage = r.stage;
        ship().multiplier = 5;
        ship().breakState = r.state;
        ship().lockCapacity = r.capacity;
        AwardDestruction(&KilledBy(r.kind, r.locks));
        EXPECT_DOUBLE_EQ(ship().breakGauge, r.gauge) << r.what;
        EXPECT_DOUBLE_EQ(ship().overflowGauge, r.overflow) << r.what;
        EXPECT_EQ(Hundredths() - 5 * 99, r.hundredths) << r.what;
        // Every row expects exactly one rate pop-up, whatever the weapon.
        EXPECT_EQ(CountActive(gameWorld.upperEffects), 1) << r.what; // the rate pop-up
        // Only a lock-laser kill should leave a rate display.
        EXPECT_EQ(rateDisplay != nullptr, r.kind == WEAPON_LOCK_LASER) << r.what;
    }
}

TEST_F(RewardTest, TheShownLockRateRaisesTheAwards) {
    ship().multiplier = 5;
    // After the rate is shown, a main kill pays 32 / 20 = 1.6 overflow, 22 + 3.2 gauge and 50 + 16
    // hundredths, and it adds 2 to the display's life.
    ShowLockRate(16, 0); // 3.2
    const int32_t life = rateDisplay->life;
    AwardDestruction(&KilledBy(WEAPON_MAIN, 0));
    EXPECT_DOUBLE_EQ(ship().overflowGauge, 32 / 20.0);
    EXPECT_DOUBLE_EQ(ship().breakGauge, 32 / 10.0 + 22);
    EXPECT_EQ(Hundredths() - 5 * 99, 16 + 50);
    EXPECT_EQ(rateDisplay->life, life + 2);
}

TEST_F(RewardTest, NoScoreValueStillDropsStarsAndPaysTheBreakStep) {
    ship().breakState = BREAK_MODE;
    CEnemy& e = KilledBy(WEAPON_MAIN, 0, 3);
    e.scoreValue = 0;
    // A zero score value still pays 50 hundredths over the starting multiplier of 1 and drops 3 +
    // 1 stars in break mode, but it adds no gauge and no pop-up.
    e.KillRewarded(true);
    EXPECT_EQ(Stars(), 3 + 1); // one more in break mode
    EXPECT_EQ(ship().breakGauge, 0);
    EXPECT_EQ(Hundredths() - 99, 50);
    EXPECT_EQ(CountActive(gameWorld.upperEffects), 0);
}

TEST_F(RewardTest, StarDropsGrowWithBreakFullLockAndMultiplier) {
    struct Row {
        const char* what;
        // Starting from 3 drops: break mode and a full lock each add 1, a multiplier of 100 adds
        // none, 500 gives 5 and 1000 gives 6, and SIMPLE mode with the rate shown gives 9.
        int32_t mode, state, multiplier, kind, locks, rate, drops, stars;
    } rows[] = {
        {"plain", MODE_ORIGINAL, BREAK_OFF, 1, WEAPON_MAIN, 0, 0, 3, 3},
        {"break mode", MODE_ORIGINAL, BREAK_MODE, 1, WEAPON_MAIN, 0, 0, 3, 4},
        {"full lock", MODE_ORIGINAL, BREAK_OFF, 1, WEAPON_LOCK_LASER, 16, 0, 3, 4},
        {"multiplier 100", MODE_ORIGINAL, BREAK_OFF, 100, WEAPON_MAIN, 0, 0, 3, 3},
        {"multiplier 500", MODE_ORIGINAL, BREAK_OFF, 500, WEAPON_SUB, 0, 0, 3, 5},
        {"multiplier 1000", MODE_ORIGINAL, BREAK_OFF, 1000, WEAPON_MAIN, 0, 0, 3, 6},
        {"SIMPLE rate 3.2", MODE_SIMPLE, BREAK_OFF, 1, WEAPON_MAIN, 0, 16, 3, 9},
    };
    for (const Row& r : rows) {
        Start(r.mode, 0);
        ship().multiplier = r.multiplier;
        ship().breakState = r.state;
        // A rate of 0 means no lock rate is shown before the drop.
        if (r.rate) ShowLockRate(r.rate, 0);
        DropDestructionItems(&KilledBy(r.kind, r.locks, r.drops));
        EXPECT_EQ(Stars(), r.stars) << r.what;
    }
}

TEST_F(RewardTest, MainShotStarsFallAndOthersAreThrown) {
    DropDestructionItems(&KilledBy(WEAPON_MAIN, 0, 1));
    // Main-shot stars get a vy of exactly 8, while a sub-weapon kill throws its star with a vy
    // below -4.9.
    EXPECT_EQ(gameWorld.stars[0].vy, 8);
    DropDestructionItems(&KilledBy(WEAPON_SUB, 0, 1));
    EXPECT_LT(gameWorld.stars[1].vy, -4.9);
    // Each star lands inside the enemy's box.
    for (const CMover* s : {&gameWorld.stars[0], &gameWorld.stars[1]}) {
        // The box half-sizes are whatever Init leaves, since KilledBy never sets them.
        EXPECT_LE(std::abs(s->x - 300), Enemy().boxRight);
        EXPECT_LE(std::abs(s->y - 200), Enemy().boxBottom);
    }
}

TEST_F(RewardTest, AnAlmostFullLockCancelsBulletsInUnlimited) {
    // In UNLIMITED mode, 15 or 16 locks start one cancel burst and 14 start none.
    for (int32_t locks : {14, 15, 16}) {
        Start(MODE_UNLIMITED, 0);
        AwardDestruction(&KilledBy(WEAPON_LOCK_LASER, locks));
        EXPECT_EQ(CountActive(gameWorld.bursts), locks > 14 ? 1 : 0) << locks;
    }
}

TEST_F(RewardTest, FragmentAwardsByKind) {
    struct Row {
        const char* what;
        int32_t mode, phase, kind, locks;
        double gauge, overflow;
        int32_t hundredths;
        bool display;
    } rows[] = {
        {"main", MODE_ORIGINAL, PHASE_NORMAL, WEAPON_MAIN, 0, 1, 0, 20, false},
        {"main in a boss fight", MODE_ORIGINAL, PHASE_BOSS, WEAPON_MAIN, 0, 0.4, 0, 20, false},
        {"unlimited boss fight", MODE_UNLIMITED, PHASE_BOSS, WEAPON_SUB, 0, 0.2, 0, 20, false},
        {"lock", MODE_ORIGINAL, PHASE_NORMAL, WEAPON_LOCK_LASER, 12, 2, 1, 32, true},
        {"unlimited lock", MODE_UNLIMITED, PHASE_NORMAL, WEAPON_LOCK_LASER, 24, 0.5 + 2, 2, 44, true},
    };
    for (const Row& r : rows) {
        Start(r.mode, 0);
        stage().stagePhase = r.phase;
        // The fragment takes effects slot 0, so the count of 2 afterwards is the fragment plus its
        // pop-up.
        CMover& f = gameWorld.effects[0];
        f.Init(300, 200, 0, 0, nullptr);
        f.lastHitKind = r.kind;
        f.lastHitLocks = r.locks;
        AwardFragment(&f);
        EXPECT_DOUBLE_EQ(ship().breakGauge, r.gauge) << r.what;
        EXPECT_DOUBLE_EQ(ship().overflowGauge, r.overflow) << r.what;
        EXPECT_EQ(Hundredths() - 99, r.hundredths) << r.what;
        EXPECT_EQ(rateDisplay != nullptr, r.display) << r.what;
        EXPECT_EQ(CountActive(gameWorld.effects), 2) << r.what; // with its small pop-up
    }
}

} // namespace

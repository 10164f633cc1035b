// What a player shot does to an enemy: armour, the gains of every hit, the
// point-blank rule, the top-edge gate and the break rewards.
#include <gtest/gtest.h>

#include "core/angles.h"
#include "player/shots.h"
#include "ship_fixture.h"

namespace {

// Exercises CMyShot::HitEnemy against one air enemy, the first air-enemy slot, placed at (300, y)
// with 1000 life before every case. Shot spawns a main shot at the enemy's own position into the
// first player-shot slot and sets its age; per the rows, ages 0 and 2 count as point blank and age
// 3 does not. Each case then reads the life lost, the score, the break gauge and the multiplier
// counted in hundredths, where one multiplier step is 99. The random checks reseed, run the hit,
// then replay the same seed to count how many draws the hit used.
class ShotHitTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // Placing the enemy in SetUp gives every test a live target at y 200.
        PlaceEnemy(200);
    }
    static CEnemy& enemy() { return gameWorld.airEnemies[0]; }
    static void PlaceEnemy(double y) {
        enemy().Init(300, y, 0, 0, nullptr);
        enemy().SetLife(1000);
    }
    // A main shot of the ship as it stands now; point blank unless aged.
    static CMyShot& Shot(int32_t age = 0) {
        // SpawnMainShot uses the ship's current type and break state, so a row's settings must be
        // made before calling Shot.
        SpawnMainShot(enemy().x, enemy().y, 270, 20);
        CMyShot& shot = gameWorld.playerShots[0];
        shot.age = age;
        return shot;
    }
    // The hit sparks and blasts draw too; a full pool leaves them out of a count.
    static void FillShotSparks() {
        // Marking every spark active keeps the spark spawns out of the random-draw counts.
        for (CMover& o : gameWorld.shotSparks) o.active = 1;
    }
    // Multiplier 5 with no fraction gives 495, so tests subtract 5 * 99 to read the gain of one
    // hit.
    static int32_t Hundredths() { return ship().multiplier * 99 + ship().multiplierHundredths; }
    static int32_t Lost() { return 1000 - enemy().life; }
};

TEST_F(ShotHitTest, ArmourAbsorbsTheShotAndPaysNothing) {
    for (int32_t mode : {HIT_ARMOURED, HIT_ARMOURED_NO_LOCK}) {
        Start(MODE_ORIGINAL, 0);
        PlaceEnemy(200);
        enemy().hitMode = mode;
        CMyShot& shot = Shot();
        SeedRandom(5);
        shot.HitEnemy(&enemy());
        EXPECT_FALSE(shot.IsActive());
        EXPECT_EQ(Lost(), 0);
        EXPECT_EQ(Score(), 0);
        EXPECT_EQ(ship().breakGauge, 0);
        // 99 means multiplier 1 with no fraction: armour pays no multiplier either.
        EXPECT_EQ(Hundredths(), 99);
        // One draw for the metal sound, seven for the spark scattered.
        const int32_t next = RandomUpTo(1000000);
        SeedRandom(5);
        // RandomUpTo(1) only advances the generator. If the next large draw then matches, the hit
        // used exactly eight draws.
        for (int i = 0; i < 1 + 7; i++) RandomUpTo(1);
        EXPECT_EQ(next, RandomUpTo(1000000));
    }
}

TEST_F(ShotHitTest, GainsDamageAndTheTopEdgeGate) {
    struct Row {
        const char* what;
        int32_t type, breakState, phase, stage, age;
        double enemyY;
        int32_t lost;
        int64_t score;
        double gauge; // negative: left to the gauge's own rules in a break
        int32_t hundredths;
    };
    // An ordinary hit loses 30 life, scores 20, adds 2 to the gauge and 1 hundredth; point blank
    // doubles the damage and score. Near the top edge (y 9.9) the normal phase takes no damage,
    // but both fights do, and the score is paid anyway. Type 1 loses 34 because its main shot does
    // 17, doubled.
    const Row rows[] = {
        {"ordinary", 0, BREAK_OFF, PHASE_NORMAL, 1, 3, 200, 30, 20, 2, 1},
        {"point blank", 0, BREAK_OFF, PHASE_NORMAL, 1, 2, 200, 60, 40, 6, 1},
        {"point blank, final stage", 0, BREAK_OFF, PHASE_NORMAL, 6, 0, 200, 60, 40, 2, 1},
        {"point blank, mid-boss", 1, BREAK_OFF, PHASE_MIDBOSS, 1, 0, 200, 34, 40, 4, 1},
        {"point blank, boss", 0, BREAK_OFF, PHASE_BOSS, 1, 0, 200, 60, 40, 3.2, 2},
        {"point blank, boss, break", 0, BREAK_MODE, PHASE_BOSS, 1, 0, 200, 42, 40, -1, 1 + 5 + 14},
        {"point blank, mid-boss, double", 0, DOUBLE_BREAK_MODE, PHASE_MIDBOSS, 1, 0, 200, 47, 40, 0, 1 + 30 + 28},
        {"point blank, break", 0, BREAK_MODE, PHASE_NORMAL, 1, 0, 200, 80, 40, -1, 1 + 18 + 14},
        {"point blank, double starting", 0, DOUBLE_BREAK_STARTING, PHASE_NORMAL, 1, 0, 200, 60, 40, 0, 1 + 18},
        {"point blank, double", 0, DOUBLE_BREAK_MODE, PHASE_NORMAL, 1, 0, 200, 76, 40, 0, 1 + 32 + 28},
        {"break", 0, BREAK_MODE, PHASE_NORMAL, 1, 3, 200, 40, 20, -1, 1 + 14},
        {"near the top", 0, BREAK_OFF, PHASE_NORMAL, 1, 3, 9.9, 0, 20, 2, 1},
        {"near the top, mid-boss", 0, BREAK_OFF, PHASE_MIDBOSS, 1, 3, 9.9, 30, 20, 2, 1},
        {"near the top, boss", 0, BREAK_OFF, PHASE_BOSS, 1, 3, 9.9, 30, 20, 2, 1},
    };
    for (const Row& row : rows) {
        Start(MODE_ORIGINAL, row.type);
        ship().breakState = row.breakState;
        // Multiplier 5 lets the gains show above the flat base counted by Hundredths.
        ship().multiplier = 5;
        stage().stagePhase = row.phase;
        currentStage = row.stage;
        PlaceEnemy(row.enemyY);
        CMyShot& shot = Shot(row.age);
        shot.HitEnemy(&enemy());
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Lost(), row.lost);
        EXPECT_EQ(Score(), row.score);
        // Rows in a break pass -1 because the gauge there follows its own rules, which are not
        // checked here.
        if (row.gauge >= 0) {
            EXPECT_NEAR(ship().breakGauge, row.gauge, 1e-9);
        }
        EXPECT_EQ(Hundredths() - 5 * 99, row.hundredths);
        EXPECT_FALSE(shot.IsActive());
    }
}

TEST_F(ShotHitTest, TheLockRateDisplayScalesTheMultiplierGain) {
    CMover display;
    display.lockCount = 32;
    // With a rate display holding 32 locks, the multiplier gain grows. An ordinary break hit gains
    // 1 + 8 + 14 instead of 1 + 14, and a point-blank hit outside a break gains 1 + 16 instead of
    // 1, or 1 + 32 in a boss fight.
    rateDisplay = &display;
    struct Row {
        int32_t breakState, phase, age, hundredths;
    };
    for (const Row& row : {Row{BREAK_MODE, PHASE_NORMAL, 3, 1 + 8 + 14}, Row{DOUBLE_BREAK_MODE, PHASE_NORMAL, 3, 1 + 16 + 28},
                           Row{BREAK_OFF, PHASE_NORMAL, 0, 1 + 16}, Row{BREAK_OFF, PHASE_BOSS, 0, 1 + 32},
                           Row{BREAK_OFF, PHASE_MIDBOSS, 0, 1 + 16}, Row{BREAK_MODE, PHASE_NORMAL, 0, 1 + 10 + 18 + 8 + 14}}) {
        Start(MODE_ORIGINAL, 0);
        // rateDisplay is set again after each Start.
        rateDisplay = &display;
        ship().multiplier = 5;
        ship().breakState = row.breakState;
        stage().stagePhase = row.phase;
        PlaceEnemy(200);
        Shot(row.age).HitEnemy(&enemy());
        EXPECT_EQ(Hundredths() - 5 * 99, row.hundredths) << row.breakState << " " << row.phase;
    }
}

TEST_F(ShotHitTest, SimpleModeFullGaugeTrickleAndSmallStar) {
    Start(MODE_SIMPLE, 0);
    // A full gauge in the simple mode adds a trickle of 20 per hit on top of the shot's 20 and the
    // point-blank repeat.
    starTotal = 4000;
    ship().breakGauge = GAUGE_FULL;
    PlaceEnemy(200);
    FillShotSparks();
    SeedRandom(9);
    Shot(0).HitEnemy(&enemy());
    EXPECT_EQ(Score(), 20 + 20 + 20); // shot, trickle, point-blank repeat
    // The small star's two speeds were drawn, then its spin.
    const int32_t next = RandomUpTo(1000000);
    SeedRandom(9);
    for (int i = 0; i < 3; i++) RandomUpTo(1);
    EXPECT_EQ(next, RandomUpTo(1000000));
}

TEST_F(ShotHitTest, RandomDrawsOfADoubleBreakPointBlankHit) {
    ship().breakState = DOUBLE_BREAK_MODE;
    // With the spark pool full, only the stars and the draws they make are counted.
    FillShotSparks();
    SeedRandom(3);
    Shot(0).HitEnemy(&enemy());
    // Two for the point-blank second star, three for the break stars, and
    // a spin and a first frame for each of the four stars.
    EXPECT_EQ(CountActive(gameWorld.shotHitStars), 4);
    const int32_t next = RandomUpTo(1000000);
    SeedRandom(3);
    // Five single draws plus two for each of the four stars make the thirteen draws replayed here.
    for (int i = 0; i < 5 + 4 * 2; i++) RandomUpTo(1);
    EXPECT_EQ(next, RandomUpTo(1000000));
}

TEST_F(ShotHitTest, NothingHappensToAnInactiveTargetOrFromAShotThatCannotHit) {
    CMyShot& shot = Shot(3);
    enemy().Vanish();
    // A vanished target is ignored: the shot stays active.
    shot.HitEnemy(&enemy());
    EXPECT_TRUE(shot.IsActive());
    PlaceEnemy(200);
    // A shot whose hitMode is HIT_NONE does nothing even to a live target.
    shot.hitMode = HIT_NONE;
    shot.HitEnemy(&enemy());
    EXPECT_TRUE(shot.IsActive());
    EXPECT_EQ(Lost(), 0);
    EXPECT_EQ(Score(), 0);
}

TEST_F(ShotHitTest, LockLaserHitsCountDownTheTargetsLocksAndTheLasersInFlight) {
    CMyShot& laser = gameWorld.lockLasers[0];
    laser.Init(300, 200, 0, 0, nullptr);
    laser.weaponKind = WEAPON_LOCK_LASER;
    laser.damage = 240;
    // volleyLocks and weaponKind are copied onto the enemy as its last hit, and the laser's 240
    // damage is applied in full.
    laser.volleyLocks = 4;
    laser.parent = &enemy();
    laser.shotHit = ShotHitVanish;
    // Two locks and one laser in flight show each hit removes exactly one of each.
    enemy().lockCount = 2;
    ship().lasersInFlight = 1;
    laser.age = 5;
    laser.HitEnemy(&enemy());
    EXPECT_EQ(enemy().lockCount, 1);
    EXPECT_EQ(ship().lasersInFlight, 0);
    EXPECT_EQ(Lost(), 240);
    EXPECT_EQ(enemy().lastHitKind, WEAPON_LOCK_LASER);
    EXPECT_EQ(enemy().lastHitLocks, 4);
}

} // namespace

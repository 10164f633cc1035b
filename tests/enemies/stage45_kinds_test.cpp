// The smaller kinds of stages 4 and 5, spawned directly and stepped by hand:
// the parachute tank, zako04, middle tank 01, middle enemy 10 and the
// heavy-ship formation.
#include <cmath>
#include <vector>
#include "core/angles.h"
#include "core/hooks.h"
#include "enemies/heavy_ship_formation.h"
#include "enemies/middle_tank01_enemy10.h"
#include "enemies/parachute_tank.h"
#include "enemies/zako04.h"
#include "enemy_fixture.h"

namespace {

template <class T, size_t N>
CMover* FirstActive(T (&pool)[N], MoverRoutine update) {
    for (T& o : pool)
        if (o.IsActive() && o.update == update) return &o;
    return nullptr;
}

// Bullets fired over a number of steps (new ones counted as they appear).
int32_t FiredOver(CMover* o, int32_t steps) {
    int32_t fired = 0;
    for (int32_t i = 0; i < steps && o->IsActive(); i++) {
        const int32_t before = CountActive(gameWorld.enemyBullets) +
                               CountActive(gameWorld.enemyBulletsLower);
        o->update(o);
        fired += CountActive(gameWorld.enemyBullets) + CountActive(gameWorld.enemyBulletsLower) -
                 before;
    }
    return fired;
}

// --- Parachute tank.

class ParachuteTank : public EnemyTest {
protected:
    // Both lookups search by update routine, so they find the tank in the air enemy pool and its
    // turret in the air parts pool wherever the spawn placed them.
    static CMover* Tank() { return FirstActive(gameWorld.airEnemies, TankCarrierUpdate); }
    static CMover* Turret() { return FirstActive(gameWorld.airParts, TankCarrierCannonUpdate); }
    // Steps the air enemies before the air parts, so within one call a part always runs after its
    // body has run.
    static void AirStep() {
        UpdatePool(gameWorld.airEnemies);
        UpdatePool(gameWorld.airParts);
    }
};

// The tank starts at 240 life. The turret still stands after 79 points of damage, then goes on the
// step after the 80th point: the tank's child slot is cleared and its timer is set to 1. It pays
// score and has fired nothing at any point.
TEST_F(ParachuteTank, ATargetThatNeverFiresAndLosesItsTurretAfter80) {
    ASSERT_NE(SpawnTankCarrier(360, -128, 0, 3), nullptr); // its shadow
    CMover* tank = Tank();
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->life, 240);
    ASSERT_EQ(tank->children[0], Turret());
    // The ship sits straight below the tank, so an aiming turret would have a target, yet 60 steps
    // still bring no bullet.
    ParkShip(360, 300);
    for (int i = 0; i < 60; i++) AirStep();
    EXPECT_EQ(Bullets(), 0);
    tank->Damage(79, WEAPON_MAIN, 0);
    AirStep();
    EXPECT_NE(Turret(), nullptr);
    tank->Damage(1, WEAPON_MAIN, 0);
    AirStep();
    EXPECT_EQ(Turret(), nullptr);
    EXPECT_EQ(tank->children[0], nullptr);
    EXPECT_EQ(tank->timer, 1); // it trails smoke from now on
    EXPECT_EQ(ScoreGained() > 0, true);
    EXPECT_EQ(Bullets(), 0);
}

// Each case resets the world, puts one parachute tank at the case's y and age, and places either a
// second parachute tank or a plain owner on the same spot. An age of 1 becomes 2 in the step and
// counts as even; an age of 2 becomes 3 and counts as odd. A y of 200 is above the 240 line.
TEST_F(ParachuteTank, CrashesOnlyBelow240OnEvenAgesAndNeverIntoAnotherTank) {
    struct Case {
        const char* what;
        double y;
        int32_t age; // before the step; the test runs on the age after it
        bool intoTank, crashed;
    };
    const Case cases[] = {
        {"below the line, even", 300, 1, false, true},
        {"below the line, odd", 300, 2, false, false},
        {"above the line", 200, 1, false, false},
        {"into another parachute tank", 300, 1, true, false},
    };
    for (const Case& c : cases) {
        ResetAll();
        SpawnTankCarrier(360, c.y, 0, 0);
        CMover* tank = Tank();
        tank->age = c.age;
        if (c.intoTank) {
            SpawnTankCarrier(360, c.y, 0, 0);
        } else {
            CEnemy* other = AirOwner(360, c.y);
            // Every box edge set to 30 makes this owner overlap the tank at its own position. The
            // only case expected to crash uses this owner, while the case with another parachute
            // tank there must not crash.
            other->boxLeft = other->boxRight = other->boxTop = other->boxBottom = 30;
        }
        const int64_t before = ScoreGained();
        tank->update(tank);
        // Either outcome counts as a crash: the tank going inactive, or its routine moving off
        // TankCarrierUpdate.
        EXPECT_EQ(!tank->IsActive() || tank->update != TankCarrierUpdate, c.crashed) << c.what;
        EXPECT_EQ(ScoreGained(), before) << c.what; // a crash pays nothing
    }
}

// --- Zako04.

TEST_F(EnemyTest, Zako04AtTheEdgesInItsFirst40StepsTakesNoLastingDamage) {
    // A zako04 takes 100 damage and then one step. Where the damage is undone its life reads 260
    // again; where the damage sticks it reads 160 (260 - 100). The x values 120 and 600 are the
    // edges and 300 lies inside the band. Age 40 is the first age at which the damage sticks even
    // at an edge.
    struct Case {
        const char* what;
        double x;
        int32_t age;
        bool sticks;
    };
    const Case cases[] = {
        {"left edge, young", 120, 5, false},
        {"right edge, young", 600, 20, false},
        {"inside the band", 300, 5, true},
        {"left edge from age 40", 120, 40, true},
    };
    for (const Case& c : cases) {
        ResetAll();
        SpawnZako04(c.x, 200, 0, 0, 5);
        CMover* z = FirstActive(gameWorld.groundEnemies, Zako04Update);
        ASSERT_NE(z, nullptr);
        // The age is set before the damage so that both the hit and the following step see it.
        z->age = c.age;
        z->Damage(100, WEAPON_MAIN, 0);
        Step(z);
        EXPECT_EQ(z->life, c.sticks ? 160 : 260) << c.what;
    }
}

TEST_F(EnemyTest, Zako04InOriginalDropsThreePairsBeforeItPassesTheShipAndAimsAfter) {
    // Flying right with the ship far to its right: not passed for good.
    ParkShip(700, 460);
    SpawnZako04(200, 100, 1.5, 0, 5);
    CMover* z = FirstActive(gameWorld.groundEnemies, Zako04Update);
    // Over 200 steps the zako04 fires 6 bullets, which are the three pairs.
    EXPECT_EQ(FiredOver(z, 200), 6);
    // Once the ship is behind it, two aimed shots at ages 38 and 39 of every 40.
    ResetAll();
    ParkShip(50, 460);
    // Here the ship is at x 50, behind a zako04 flying right from x 300. Eighty steps cover two
    // 40-step cycles, with two shots in each cycle, so 4 bullets in all.
    SpawnZako04(300, 100, 1.5, 0, 5);
    z = FirstActive(gameWorld.groundEnemies, Zako04Update);
    EXPECT_EQ(FiredOver(z, 80), 4);
}

TEST_F(EnemyTest, Zako04HasNoShadowOverTheBattleship) {
    ASSERT_NE(gameHooks.stage4MidController, nullptr);
    for (bool battleship : {false, true}) {
        ResetAll();
        gameWorld.stageController = battleship ? gameHooks.stage4MidController : nullptr;
        // The shadow count is read before the spawn, so the difference covers only the zako04's
        // own shadow: one shadow normally and none with the stage-4 mid controller set.
        const int32_t shadows = CountActive(gameWorld.shadows);
        SpawnZako04(300, 100, 1.5, 0, 5);
        EXPECT_EQ(CountActive(gameWorld.shadows) - shadows, battleship ? 0 : 1);
    }
    // Clears the controller that the last pass of the loop left set.
    gameWorld.stageController = nullptr;
}

// --- Middle tank 01 and middle enemy 10.

TEST_F(EnemyTest, MiddleTank01FiresItsModesVolleyOnlyInsideTheFiringArea) {
    // The age is set to 74, so the single step runs at age 75. Volley sizes inside the area are 18
    // in original, 36 in unlimited and 6 in simple. At x 150, or at y 295 in original, it fires
    // nothing. In simple it already fires nothing at y 250.
    struct Case {
        int32_t mode;
        double x, y;
        int32_t bullets;
    };
    const Case cases[] = {
        {MODE_ORIGINAL, 300, 200, 18}, {MODE_UNLIMITED, 300, 200, 36}, {MODE_SIMPLE, 300, 200, 6},
        {MODE_ORIGINAL, 150, 200, 0},  {MODE_ORIGINAL, 300, 295, 0},   {MODE_SIMPLE, 300, 250, 0},
    };
    for (const Case& c : cases) {
        ResetAll();
        gameMode = c.mode;
        CMover* t = SpawnMiddleTank01(c.x, c.y, 0, 0, DoNothing);
        ASSERT_NE(t, nullptr);
        t->age = 74; // the step brings it to 75
        EXPECT_EQ(FiredOver(t, 1), c.bullets) << c.mode << " at " << c.x << "," << c.y;
    }
}

// After one step the life reads 40000, and 3000 damage is taken before age 60. At age 60 the
// numbers drop to a tenth: maxLife becomes 4000 and life becomes (40000 - 3000) / 10 = 3700.
TEST_F(EnemyTest, MiddleEnemy10TakesATenthOfItsEntryDamageAndFiresFasterAsItFires) {
    CMover* e = SpawnMiddleEnemy10(360, 150, -1, 0, 16);
    ASSERT_NE(e, nullptr);
    Step(e);
    EXPECT_EQ(e->life, 40000);
    e->Damage(3000, WEAPON_MAIN, 0);
    Step(e, 59); // age 60 at the next step's start
    Step(e);
    EXPECT_EQ(e->maxLife, 4000);
    EXPECT_EQ(e->life, 3700);

    // Open and fire: eight guns per firing step, each shot at timer / 10 + 5.
    for (int i = 0; i < 400 && e->update != MiddleEnemy10Fire; i++) Step(e);
    ASSERT_EQ(e->update, MiddleEnemy10Fire);
    int32_t fired = 0;
    // Each step that adds bullets must add exactly 8. The speed of the first new bullet, read at
    // index `before`, follows timer % 60 / 10 + 5. For example, timer 25 gives 2.5 + 5 = 7.5.
    // Reading that index relies on new bullets filling enemyBullets right after the ones already
    // counted.
    while (e->update == MiddleEnemy10Fire) {
        const int32_t before = Bullets();
        Step(e);
        const int32_t now = Bullets() - before;
        if (now > 0) {
            EXPECT_EQ(now, 8) << e->timer;
            const CEnemyBullet& b = gameWorld.enemyBullets[before];
            EXPECT_NEAR(std::hypot(b.vx, b.vy), e->timer % 60 / 10.0 + 5, 1e-9) << e->timer;
        }
        fired += now;
    }
    // Every 4th step of age while the timer is below 60: 14 or 15 volleys.
    EXPECT_TRUE(fired == 8 * 14 || fired == 8 * 15) << fired;
}

// --- Heavy-ship formation.

class Formation : public EnemyTest {
protected:
    // The formation's centre, spawned fresh for every test; the ships are reached through its
    // children.
    CMover* centre = nullptr;
    void SetUp() override {
        EnemyTest::SetUp();
        centre = SpawnMiddleEnemy11Formation();
        ASSERT_NE(centre, nullptr);
    }
    // Returns nullptr for a slot whose ship has not been made.
    CMover* ShipAt(int32_t slot) const { return centre->children[slot]; }
    // Only the large enemy pool is stepped, which holds both the centre and its ships.
    static void LargeStep(int32_t times = 1) {
        for (int32_t i = 0; i < times; i++) UpdatePool(gameWorld.largeEnemies);
    }
    // The loop also stops if the centre goes inactive, so it cannot run on after the centre is
    // gone.
    void ToCentreAge(int32_t age) {
        while (centre->IsActive() && centre->age < age) LargeStep();
    }
};

// At centre age 20, ship 0 has 100000 life and takes 5000 damage. The loss holds at 95000 through
// age 899. At age 900 the numbers drop to a tenth: maxLife becomes 10000 and life becomes 95000 /
// 10 = 9500.
TEST_F(Formation, ShipsAreTenTimesAsHardUntilTheCentreIs900) {
    ToCentreAge(20);
    CMover* s = ShipAt(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->life, 100000);
    s->Damage(5000, WEAPON_MAIN, 0);
    ToCentreAge(899);
    EXPECT_EQ(s->life, 95000);
    ToCentreAge(900);
    EXPECT_EQ(s->maxLife, 10000);
    EXPECT_EQ(s->life, 9500);
}

// Records each ship's orbit position (factorX), spin and life at age 1000, then destroys the ship
// in slot 2. The centre's timer becomes 1, one loss counted.
TEST_F(Formation, ALossRespacesHealsAndRechargesTheSurvivors) {
    ToCentreAge(1000);
    std::vector<double> orbit(FORMATION_SHIPS), spin(FORMATION_SHIPS);
    std::vector<int32_t> life(FORMATION_SHIPS);
    for (int32_t i = 0; i < FORMATION_SHIPS; i++) {
        ASSERT_NE(ShipAt(i), nullptr);
        orbit[i] = ShipAt(i)->factorX;
        spin[i] = ShipAt(i)->angularSpeed;
        life[i] = ShipAt(i)->life;
    }
    ShipAt(2)->Damage(ShipAt(2)->life, WEAPON_MAIN, 0);
    EXPECT_EQ(ShipAt(2)->update, MiddleEnemy11Dying);
    EXPECT_EQ(centre->timer, 1);
    // Counted from the slot below the lost one downward: 1, 0, 5, 4, 3.
    const int32_t order[] = {1, 0, 5, 4, 3};
    for (int32_t k = 0; k < 5; k++) {
        const CMover* s = ShipAt(order[k]);
        EXPECT_EQ(s->age, 140) << order[k];
        // Each survivor loses 1250 and gains 13500, so a ship at 10000 would expect 22250.
        EXPECT_EQ(s->life, life[order[k]] - 1250 + 13500) << order[k];
        EXPECT_NEAR(s->angularSpeed - spin[order[k]], DegToRadF(0.2), 1e-12) << order[k];
        // The orbit steps back by (4 - k) * 12 degrees: slot 1 by 48, slot 0 by 36, slot 5 by 24,
        // slot 4 by 12 and slot 3 by 0.
        EXPECT_NEAR(orbit[order[k]] - s->factorX, DegToRad((4 - k) * 12), 1e-12) << order[k];
    }
    // The wreck burns for 111 steps, then the centre goes with the last ship.
    for (int32_t i = 0; i < FORMATION_SHIPS; i++)
        if (ShipAt(i)->update == MiddleEnemy11Update) ShipAt(i)->Damage(ShipAt(i)->life, WEAPON_MAIN, 0);
    EXPECT_EQ(centre->timer, 6);
    LargeStep();
    EXPECT_FALSE(centre->IsActive());
}

// Only four ships exist when the last four losses are counted. The centre still goes on the next
// step, so slots whose ships were never made do not hold it back.
TEST_F(Formation, AShipThePoolNeverMadeDoesNotHoldTheCentre) {
    ToCentreAge(400); // four ships out
    // Every free slot taken: the fifth and sixth ships are never made.
    std::vector<CEnemy*> fillers;
    for (CEnemy& e : gameWorld.largeEnemies)
        if (!e.IsActive()) {
            // Inert movers with no routine, placed far off the field only to occupy every free
            // large slot until age 520.
            e.Init(-5000, -5000, 0, 0, nullptr);
            fillers.push_back(&e);
        }
    ToCentreAge(520);
    for (CEnemy* e : fillers) e->Vanish();
    EXPECT_EQ(ShipAt(4), nullptr);
    EXPECT_EQ(ShipAt(5), nullptr);
    for (int32_t i = 0; i < 4; i++) ShipAt(i)->Damage(ShipAt(i)->life, WEAPON_MAIN, 0);
    EXPECT_EQ(centre->timer, 4);
    LargeStep();
    EXPECT_FALSE(centre->IsActive());
}

} // namespace

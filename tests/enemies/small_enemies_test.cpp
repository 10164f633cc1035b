// The small flyers, the stage-2 map tank and the stage-5 path runner.
#include <cmath>
#include <vector>
#include "core/angles.h"
#include "core/common_assets.h"
#include "enemies/small_enemies.h"
#include "enemies/turrets.h"
#include "enemy_fixture.h"

namespace {

// Adds a helper that pins a flyer in place, so its firing schedule can be read off its age.
class SmallEnemyTest : public EnemyTest {
protected:
    // Steps a flyer held at (x, y) with a steady approach speed, noting the
    // steps on which bullets appeared.
    static std::vector<int32_t> HoverAndWatch(CMover* f, double x, double y, int32_t steps) {
        // Position and vy are set again before every step because the flyer's own update moves it
        // and may change vy; only steps that raised the bullet count are recorded, and they are
        // recorded as the flyer's age, not the loop index.
        std::vector<int32_t> ages;
        for (int32_t i = 0; i < steps; i++) {
            f->x = x;
            f->y = y;
            f->vy = 5;
            const int32_t before = Bullets();
            Step(f);
            if (Bullets() > before) ages.push_back(f->age);
        }
        return ages;
    }
};

TEST_F(SmallEnemyTest, SlowZakoFly01TurnsToLeaveOnItsFirstStep) {
    // Both a standing spawn and an upward spawn turn to ZakoFly01Leave on the first step, with vy
    // reversed and a turn rate of 5 degrees per step.
    for (double vy : {0.0, -2.0}) {
        ResetAll();
        CMover* f = SpawnZakoFly01(300, 0, 0, vy);
        ASSERT_NE(f, nullptr);
        Step(f);
        EXPECT_EQ(f->update, ZakoFly01Leave) << vy;
        EXPECT_EQ(f->vy, -vy) << vy;
        EXPECT_DOUBLE_EQ(f->angularSpeed, DegToRad(5));
    }
    // After ResetAll, airEnemies[0] is the flyer of the last case, spawned at -2; its vy is
    // reversed to 2, and three steps multiply it by 1.04 each, to about 2.2497.
    CMover* f = &gameWorld.airEnemies[0];
    Step(f, 3);
    EXPECT_DOUBLE_EQ(f->vy, 2 * 1.04 * 1.04 * 1.04); // spawned at -2: it speeds downward
}

TEST_F(SmallEnemyTest, ZakoFly01FiresByModeStageAndShotLevel) {
    struct Case {
        int32_t mode, stage, shotLevel;
        std::vector<int32_t> ages; // within 100 steps
    };
    // Original mode needs shot level 1 and fires every 45 steps in stage 1 and every 33 in stage
    // 5; simple mode waits for level 2 and fires once, at age 20; unlimited mode fires every 8
    // steps even at level 0.
    const Case cases[] = {
        {MODE_ORIGINAL, 1, 0, {}},
        {MODE_ORIGINAL, 1, 1, {45, 90}},
        {MODE_ORIGINAL, 5, 1, {33, 66, 99}},
        {MODE_SIMPLE, 1, 1, {}},
        {MODE_SIMPLE, 1, 2, {20}},
        {MODE_UNLIMITED, 1, 0, {8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96}},
    };
    for (const Case& c : cases) {
        ResetAll();
        gameMode = c.mode;
        currentStage = c.stage;
        Ship().shotLevel = c.shotLevel;
        CMover* f = SpawnZakoFly01(300, 100, 0, 5);
        EXPECT_EQ(HoverAndWatch(f, 300, 100, 100), c.ages) << c.mode << " " << c.stage;
    }
    // Three at a time in the unlimited mode: one at the ship, two beside it.
    EXPECT_EQ(Bullets(), 12 * 3);
}

TEST_F(SmallEnemyTest, ZakoFly01HoldsItsFireAsideAndLow) {
    Ship().shotLevel = 4;
    gameMode = MODE_UNLIMITED;
    CMover* f = SpawnZakoFly01(300, 100, 0, 5);
    // The same flyer that fires every 8 steps when held at (300, 100) stays silent for 40 steps
    // when held at x 530 or at y 300.
    EXPECT_TRUE(HoverAndWatch(f, 530, 100, 40).empty());
    EXPECT_TRUE(HoverAndWatch(f, 300, 300, 40).empty());
}

TEST_F(SmallEnemyTest, ZakoFly02KeepsItsCourseWhileTheShipWaitsToRespawn) {
    // A flyer spawned at speed 3.9 has speed 3 after its first step.
    CMover* f = SpawnZakoFly02(300, 100, 3.9);
    ASSERT_NE(f, nullptr);
    Step(f);
    EXPECT_NEAR(std::hypot(f->vx, f->vy), 3, 1e-9); // the whole part of its speed
    const double vx = f->vx, vy = f->vy;
    // While the ship waits to respawn, the velocity stays exactly as it was; after 50 more steps
    // the flyer has switched to ZakoFly02Cruise.
    Ship().processRoutine = ShipRespawnWait;
    ParkShip(200, 100);
    Step(f);
    EXPECT_EQ(f->vx, vx);
    EXPECT_EQ(f->vy, vy);
    Step(f, 50);
    EXPECT_EQ(f->update, ZakoFly02Cruise);
}

TEST_F(SmallEnemyTest, ZakoFly03DropsInBrakesAndClimbsAway) {
    CMover* f = SpawnZakoFly03(300, -40, 0, 5);
    ASSERT_NE(f, nullptr);
    // The cannon is the flyer's child 0, running FlyerCannonUpdate with 30 life.
    const CMover* cannon = f->children[0];
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->update, FlyerCannonUpdate);
    EXPECT_EQ(cannon->maxLife, 30);
    int32_t turned = -1;
    // The loop stops once the flyer is gone; turned is the first step with an upward vy, and the
    // flyer's timer must be 1 or 2 when it leaves.
    for (int32_t i = 0; i < 400 && f->IsActive(); i++) {
        Step(f);
        if (turned < 0 && f->vy < 0) turned = i;
    }
    ASSERT_GE(turned, 0);
    EXPECT_TRUE(f->timer == 1 || f->timer == 2);
    EXPECT_FALSE(f->IsActive()); // gone over the top
}

TEST_F(SmallEnemyTest, ZakoFly03WithoutAFreePartSlotFliesWithoutItsCannon) {
    // With every air part slot taken, the flyer still spawns, its child 0 stays nullptr, and it
    // keeps flying.
    Fill(gameWorld.airParts);
    CMover* f = SpawnZakoFly03(300, -40, 0, 5);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->children[0], nullptr);
    Step(f, 10);
    EXPECT_TRUE(f->IsActive());
}

TEST_F(SmallEnemyTest, Zako05LifeAndItsDeathRingByMode) {
    struct Case {
        int32_t mode, life, ring;
    };
    // Simple mode gives 80 life and original mode 120; the kill scores 5760 in every mode, and
    // only unlimited mode fires a ring of 36 bullets on death.
    const Case cases[] = {{MODE_SIMPLE, 80, 0}, {MODE_ORIGINAL, 120, 0}, {MODE_UNLIMITED, 120, 36}};
    for (const Case& c : cases) {
        ResetAll();
        gameMode = c.mode;
        CMover* f = SpawnZako05(300, 100, 2);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->life, c.life);
        f->Damage(c.life, WEAPON_MAIN, 0);
        EXPECT_FALSE(f->IsActive());
        EXPECT_EQ(ScoreGained(), 5760);
        EXPECT_EQ(Bullets(), c.ring) << c.mode;
    }
}

TEST_F(SmallEnemyTest, Zako05ThatNeverFoundTheShipDriftsLeft) {
    // With the ship waiting to respawn from the start, after 22 steps the flyer is in
    // Zako05Cruise, heading left at 4 per step.
    Ship().processRoutine = ShipRespawnWait;
    CMover* f = SpawnZako05(300, 100, 2);
    Step(f, 22);
    EXPECT_EQ(f->update, Zako05Cruise);
    EXPECT_EQ(f->vx, -4);
}

TEST_F(SmallEnemyTest, MapTankStandsOnTheMapAndLeavesAWreck) {
    gameWorld.stageContext.scrollVY = 1.5;
    CMover* t = SpawnMapObjectTank(300, 100);
    ASSERT_NE(t, nullptr);
    // Ten steps at scrollVY 1.5 carry the tank from 100 to 115, and it fires nothing.
    Step(t, 10);
    EXPECT_DOUBLE_EQ(t->y, 115);
    EXPECT_EQ(Bullets(), 0);
    // Damage of its full 20000 life kills it; the wreck lands in scenery[0] with the breakMark64
    // table at y 135, 20 below the tank, on layer 2.
    t->Damage(20000, WEAPON_MAIN, 0);
    EXPECT_EQ(ScoreGained(), 20000);
    const CMover& mark = gameWorld.scenery[0];
    ASSERT_TRUE(mark.IsActive());
    EXPECT_EQ(mark.images, breakMark64);
    EXPECT_DOUBLE_EQ(mark.y, 135);
    EXPECT_EQ(mark.layer, 2);
}

// The path routine is a plain function pointer, so the call count lives in a global that the test
// resets.
int32_t pathCalls = 0;
void CountPath(CMover*) { pathCalls++; }

TEST_F(SmallEnemyTest, PathRunnerRunsItsPathUnseenAndUntouchable) {
    pathCalls = 0;
    CMover* r = SpawnTank02Base(300, 100, CountPath);
    ASSERT_NE(r, nullptr);
    // The runner goes to the front of the ground enemy list, cannot be hit, draws nothing, and
    // calls its path routine once per step.
    EXPECT_EQ(gameWorld.groundEnemyList.front(), r);
    EXPECT_EQ(r->hitMode, HIT_NONE);
    EXPECT_EQ(r->draw, DoNothing);
    Step(r, 5);
    EXPECT_EQ(pathCalls, 5);
}

} // namespace

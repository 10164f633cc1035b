// The carriers of stages 4 and 5 and the tanks riding on decks: shields,
// lock points, missing parts, the stage-4 section without shadows, the
// craft that rises out of reach, its mines and its wreck.
#include "core/common_assets.h"
#include "core/hooks.h"
#include "core/world_draw.h"
#include "enemies/carriers.h"
#include "enemies/riding_tanks.h"
#include "enemy_fixture.h"

namespace {

class CarrierTest : public EnemyTest {
protected:
    void TearDown() override {
        gameWorld.stageController = nullptr;
        EnemyTest::TearDown();
    }
    static void WorldStep(int32_t times = 1) {
        for (int32_t i = 0; i < times; i++) UpdateWorld(&gameWorld);
    }
    static CMover* Carrier(int32_t rider = 0) { return SpawnMiddleEnemy09(360, 500, 0, -20, rider); }
};

TEST_F(CarrierTest, RidingTankShieldsTheCarrierUntilItsOwnDeath) {
    for (const int32_t rider : {0, 1}) {
        ResetAll();
        CMover* m = Carrier(rider);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->maxLocks, 0);
        CMover* tank = m->children[CARRIER_RIDER_SLOT];
        ASSERT_NE(tank, nullptr);
        CMover* cannon = tank->children[0];
        ASSERT_NE(cannon, nullptr);

        tank->Damage(tank->maxLife - 1, WEAPON_MAIN, 0); // no loss in its first 50 steps
        WorldStep();
        EXPECT_EQ(tank->life, tank->maxLife);

        WorldStep(50);
        tank->Damage(cannon->maxLife, WEAPON_MAIN, 0); // breaks the cannon only
        WorldStep();
        EXPECT_FALSE(cannon->IsActive());
        EXPECT_EQ(tank->timer, 1);
        EXPECT_EQ(m->maxLocks, 0);

        tank->Damage(tank->life, WEAPON_MAIN, 0);
        EXPECT_FALSE(tank->IsActive());
        EXPECT_EQ(m->maxLocks, 64); // open to locks and shots
        EXPECT_EQ(m->boxLeft, 50);
        EXPECT_NE(m->children[CARRIER_RIDER_SLOT], tank); // its wreck mark took the slot
    }
}

TEST_F(CarrierTest, LockPointsPassDamageAndTheCannonsFallWithTheCarrier) {
    CMover* m = Carrier();
    CMover* cannon = m->children[0];
    CMover* lockPoint = nullptr;
    for (CEnemy& e : gameWorld.groundEnemies)
        if (e.IsActive() && e.parent == m && e.maxLocks == 4) lockPoint = &e;
    ASSERT_NE(lockPoint, nullptr);
    WorldStep();
    lockPoint->Damage(m->life, WEAPON_MAIN, 0);
    WorldStep();
    EXPECT_FALSE(m->IsActive());
    EXPECT_FALSE(cannon->IsActive());
}

// With airParts full the carrier has neither cannon; its update, its draw
// and the riding tank's checks of its first child skip the missing slots.
TEST_F(CarrierTest, CarrierWithoutItsCannonsFliesAndIsDrawn) {
    Fill(gameWorld.airParts);
    CMover* m = Carrier(1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->children[0], nullptr);
    m->hitFlash = 1;
    for (int32_t i = 0; i < 200; i++) {
        WorldStep();
        DrawWorld(&gameWorld);
    }
    EXPECT_TRUE(m->IsActive());
    CMover* deckTank = SpawnCarriedTank(0, 0, m, 5);
    ASSERT_NE(deckTank, nullptr);
    WorldStep(41);
    EXPECT_EQ(deckTank->hitMode, HIT_NORMAL); // a missing first child covers nothing
}

// A deck tank's cannon sits on its hull's centre, or 8 px above it when the
// hull is drawn as tank02, whatever the scroll speed.
TEST_F(CarrierTest, CarriedTankCannonSitsOnItsHullsTurretRing) {
    gameWorld.stageContext.scrollVY = 1.5;
    CEnemy* carrier = GroundOwner(360, 200, 100000);
    carrier->update = DoNothing;
    for (int32_t slot = 0; slot < 8; slot++)
        ASSERT_NE(SpawnCarriedTank(0, 20 * slot - 80, carrier, slot), nullptr);
    WorldStep(3);
    int32_t hulls[2] = {0, 0};
    for (int32_t slot = 0; slot < 8; slot++) {
        const CMover* tank = carrier->children[slot];
        const CMover* cannon = tank->children[0];
        ASSERT_NE(cannon, nullptr);
        const bool tank02 = tank->images == tank02_base;
        hulls[tank02]++;
        EXPECT_EQ(cannon->images, tank02 ? tank02_cannon : tank01_cannon) << slot;
        EXPECT_NEAR(cannon->y - tank->y, tank02 ? -8 : 0, 1e-9) << slot;
        EXPECT_NEAR(cannon->x, tank->x, 1e-9) << slot;
    }
    EXPECT_GT(hulls[0], 0);
    EXPECT_GT(hulls[1], 0);
}

TEST_F(CarrierTest, NoShadowInTheLatterHalfOfStage4) {
    gameWorld.stageController = gameHooks.stage4LatterHalfController;
    ASSERT_NE(Carrier(), nullptr);
    EXPECT_EQ(CountActive(gameWorld.shadows), 0);
    ResetAll();
    gameWorld.stageController = nullptr;
    ASSERT_NE(Carrier(), nullptr);
    EXPECT_EQ(CountActive(gameWorld.shadows), 1);
}

TEST_F(CarrierTest, CraftRisesOutOfReachThenSowsMinesInEveryMode) {
    for (int32_t mode : {MODE_SIMPLE, MODE_ORIGINAL, MODE_UNLIMITED}) {
        ResetAll();
        gameMode = mode;
        CMover* m = SpawnMiddleEnemy12(300, 600, 0, -8, 3);
        ASSERT_NE(m, nullptr);
        int32_t steps = 0;
        while (m->update == MiddleEnemy12Rise && steps < 500) {
            if (m->y >= 190) {
                ASSERT_EQ(m->hitMode, HIT_NONE) << m->y;
            }
            WorldStep();
            steps++;
        }
        ASSERT_EQ(m->update, MiddleEnemy12Attack);
        EXPECT_EQ(m->hitMode, HIT_NORMAL);
        EXPECT_EQ(m->layer, 17);
        int32_t mines = 0;
        for (int32_t i = 0; i < 8; i++) {
            WorldStep();
            for (const CEnemy& e : gameWorld.airEnemies)
                mines += e.IsActive() && e.update == StraightMineUpdate && e.age == 1;
        }
        EXPECT_EQ(mines, 6) << mode;
    }
}

TEST_F(CarrierTest, CraftPaysAtOnceAndItsWreckVanishes111StepsLater) {
    CMover* m = SpawnMiddleEnemy12(300, 200, 0, 0, 3);
    const int32_t destroyed = enemiesDestroyed;
    m->Damage(m->life, WEAPON_MAIN, 0);
    EXPECT_EQ(enemiesDestroyed, destroyed + 1);
    EXPECT_EQ(m->update, MiddleEnemy12Dying);
    WorldStep(110);
    EXPECT_TRUE(m->IsActive());
    WorldStep();
    EXPECT_FALSE(m->IsActive());
}

} // namespace

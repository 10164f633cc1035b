// The big tanks: their parts and lives, the smoke once the sub cannons are
// gone, the burning wreck that ends at the 86th frame, and bigTank02's
// four-faced cannon.
#include "core/common_assets.h"
#include "core/stage_assets.h"
#include "enemies/big_tanks.h"
#include "presentation/explosions.h"
#include "enemy_fixture.h"

namespace {

class BigTankTest : public EnemyTest {
protected:
    static void GroundStep(int32_t times = 1) {
        for (int32_t i = 0; i < times; i++) {
            UpdatePool(gameWorld.groundEnemies);
            UpdatePool(gameWorld.groundParts);
        }
    }
    static int32_t Smokes() {
        int32_t n = 0;
        for (const CMover& e : gameWorld.explosions) n += e.IsActive() && e.update == FireSmokeUpdate;
        return n;
    }
};

TEST_F(BigTankTest, HullLivesAndPartsByKind) {
    using Spawn = CMover* (*)(double, double, double, double, MoverRoutine);
    struct Case {
        Spawn spawn;
        int32_t life, stage2Life;
    };
    const Case cases[] = {{SpawnBigTank01Hull45, 7000, 14000},
                          {SpawnBigTank01Hull90, 6500, 32000},
                          {SpawnBigTank01Hull225, 6500, 14000},
                          {SpawnBigTank01Hull315, 6500, 14000}};
    for (const Case& c : cases) {
        for (const int32_t stage : {1, 2}) {
            ResetAll();
            currentStage = stage;
            CMover* t = c.spawn(300, 100, 0, 0, DoNothing);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->life, stage == 2 ? c.stage2Life : c.life);
            EXPECT_EQ(CountActive(gameWorld.groundParts), 3); // two sub cannons, the main cannon
            EXPECT_EQ(CountActive(gameWorld.groundEnemies), 3); // with its two lock points
            EXPECT_EQ(gameWorld.groundParts[0].maxLife, t->life / 2);
        }
    }
}

TEST_F(BigTankTest, HullSmokesOnceItsSubCannonsAreGone) {
    gameMode = MODE_SIMPLE;
    CMover* t = SpawnBigTank01Hull45(300, 100, 0, 0, DoNothing);
    GroundStep(8);
    EXPECT_EQ(Smokes(), 0);
    t->life = t->maxLife / 2; // the loss the sub cannons share
    GroundStep();
    EXPECT_EQ(t->timer, 2);
    GroundStep(8);
    EXPECT_GT(Smokes(), 0);

    ResetAll();
    CMover* quiet = SpawnBigTank02(300, 100, 0, 0, DoNothing, degree90);
    ASSERT_NE(quiet, nullptr);
    quiet->life = quiet->maxLife / 2;
    GroundStep(9);
    EXPECT_EQ(quiet->timer, 2);
    EXPECT_EQ(Smokes(), 0);
}

// The wreck's brightness climbs by 3 and never equals 256: the final blast
// must come when it has passed 256, at the 86th frame.
TEST_F(BigTankTest, WreckBurnsUntilTheEightySixthFrame) {
    CMover* t = SpawnBigTank01Hull90(300, 200, 0, 0, DoNothing);
    const int32_t destroyed = enemiesDestroyed;
    t->Damage(t->life, WEAPON_MAIN, 0);
    EXPECT_EQ(enemiesDestroyed, destroyed + 1); // paid at once
    EXPECT_EQ(t->update, BigTankDying);
    EXPECT_EQ(t->hitMode, HIT_NONE);
    for (int32_t frame = 1; frame < 86; frame++) {
        t->update(t);
        ASSERT_TRUE(t->IsActive()) << frame;
    }
    t->update(t);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(CountActive(gameWorld.scenery), 1); // the wreck mark
}

TEST_F(BigTankTest, Tank02CannonKeepsItsTurningDirectionAndFiresSixteenMuzzles) {
    gameMode = MODE_ORIGINAL;
    CMover* t = SpawnBigTank02(360, 100, 0, 0, DoNothing, degree43);
    ASSERT_NE(t, nullptr);
    CMover* c = &gameWorld.groundParts[0];
    ASSERT_EQ(c->update, BigTank02MainCannonUpdate);
    const double period = c->animPeriod;
    t->update = DoNothing; // the hull stands still
    for (int32_t i = 0; i < 240; i++) c->update(c);
    EXPECT_EQ(c->animPeriod, period);
    EXPECT_EQ(c->animFrames, 8);

    ResetAll();
    t = SpawnBigTank02(360, 100, 0, 0, DoNothing, degree43);
    c = &gameWorld.groundParts[0];
    t->update = DoNothing;
    while (c->age % 9 != 8) c->update(c);
    c->update(c);
    EXPECT_EQ(Bullets(), 16);
}

} // namespace

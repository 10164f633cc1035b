// Stage 3 played from its start to its clear in every game mode, with a
// scripted ship that cannot die: both fights end by the ship's own fire.
#include "frontend/stage_clear.h"
#include "stage3_fight.h"

namespace {

class Stage3Run : public Stage3Fight, public ::testing::WithParamInterface<int32_t> {
protected:
    void TearDown() override {
        CancelPendingStageClear();
        Stage3Fight::TearDown();
    }
};

TEST_P(Stage3Run, BothFightsFallToTheShipAndTheStageClears) {
    gameMode = GetParam();
    gameWorld.playerShip.Init(0);
    Start(3, 0);
    PowerUpShip(2);
    int midBossSteps = 0, bossSteps = 0;
    int step = 0;
    for (; step < 60000 && !Cleared(); step++) {
        Invincible();
        PressHands(Hands(step));
        ASSERT_TRUE(Frame());
        midBossSteps += MidBoss() != nullptr;
        if (Boss()) {
            bossSteps++;
            ASSERT_FALSE(MidBoss()) << "the mid-boss outlived its section";
        }
    }
    plat::test::ReleaseAllKeys();
    ASSERT_TRUE(Cleared()) << "no clear after " << step << " steps";
    EXPECT_GT(midBossSteps, 0);
    EXPECT_LT(midBossSteps, 6551) << "the mid-boss walked off unbeaten";
    EXPECT_GT(bossSteps, 0);
    EXPECT_FALSE(Boss()); // it dropped the reward as it went
    printf("mode %d: %d steps, mid-boss %d, boss %d\n", GetParam(), step, midBossSteps, bossSteps);
}

INSTANTIATE_TEST_SUITE_P(Modes, Stage3Run,
                         ::testing::Values(MODE_SIMPLE, MODE_ORIGINAL, MODE_UNLIMITED));

} // namespace

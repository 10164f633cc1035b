// Stage 2 played from its start to its clear in every game mode, with a
// scripted ship that cannot die: both fights end by the ship's own fire,
// and the clear leads on to stage 3.
#include "frontend/stage_clear.h"
#include "presentation/loading_screens.h"
#include "stage2_fight.h"

namespace {

class Stage2Run : public Stage2Fight, public ::testing::WithParamInterface<int32_t> {
protected:
    void TearDown() override {
        CancelPendingStageClear();
        Stage2Fight::TearDown();
    }
    static CMover* Find(MoverRoutine update) {
        for (CMover& o : gameWorld.screenObjects)
            if (o.IsActive() && o.update == update) return &o;
        return nullptr;
    }
    static bool FramesUntil(bool (*done)(), int cap) {
        for (int i = 0; i < cap && !done(); i++)
            if (!Frame()) return false;
        return done();
    }
};

TEST_P(Stage2Run, BothFightsFallToTheShipAndTheStageClears) {
    gameMode = GetParam();
    gameWorld.playerShip.Init(0);
    Start(2, 0);
    PowerUpShip(2);
    bool midBossSeen = false, bossSeen = false;
    int step = 0;
    for (; step < 60000 && !Cleared(); step++) {
        Invincible();
        PressHands(Hands(step));
        ASSERT_TRUE(Frame());
        midBossSeen |= MidBoss() != nullptr;
        if (Boss()) {
            bossSeen = true;
            ASSERT_FALSE(MidBoss()) << "the mid-boss outlived its section";
        }
    }
    plat::test::ReleaseAllKeys();
    ASSERT_TRUE(Cleared()) << "no clear after " << step << " steps";
    EXPECT_TRUE(midBossSeen);
    EXPECT_TRUE(bossSeen);
    EXPECT_FALSE(Boss()); // the wreck dropped the reward as it went
    if (GetParam() != MODE_ORIGINAL) return;

    // The tally, "TO BE CONTINUED", and a shot brings stage 3 in.
    ASSERT_TRUE(FramesUntil([] { return Find(ToBeContinuedWait) != nullptr; }, 4000));
    for (int i = 0; i < 151; i++) ASSERT_TRUE(Frame());
    Press(KEY_Z);
    ASSERT_TRUE(Frame());
    Press(KEY_Z, false);
    ASSERT_TRUE(FramesUntil(
        [] { return currentStage == 3 && gameWorld.stageController == Stage3StartController; },
        4000));
}

INSTANTIATE_TEST_SUITE_P(Modes, Stage2Run,
                         ::testing::Values(MODE_SIMPLE, MODE_ORIGINAL, MODE_UNLIMITED));

} // namespace

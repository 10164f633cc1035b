// The take-off skip in a run of stage 1 through the real frame loop: when
// it is offered, what starts it, where it jumps to, and when it goes away.
#include <gtest/gtest.h>

#include "core/replay.h"
#include "frontend/shop_table.h"
#include "frontend/takeoff_skip.h"
#include "run_fixture.h"

namespace {

constexpr InputBits SHOT = PAD_BUTTON1;

class TakeoffSkipTest : public RunTest {
public:
    static CMover* Prompt() { return Find(gameWorld.screenObjects, IntroSkipPromptUpdate); }
    static int32_t Counter() { return gameWorld.stageContext.STAGE_COUNTER; }
    // A run whose stage 1 has just offered the skip, if it does.
    void StartOffered(bool bought) {
        playData.shopFlags[SHOP_TAKEOFF_SKIP] = bought ? 1 : 0;
        StartRun();
        ASSERT_LE(Counter(), 10);
        ASSERT_TRUE(RunUntil([] { return Counter() == 11; }, 20));
    }
};

TEST_F(TakeoffSkipTest, OfferedAtFrameTenOnlyOnceBought) {
    for (bool bought : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(StartOffered(bought));
        EXPECT_EQ(Prompt() != nullptr, bought);
        EXPECT_EQ(takeoffSkipped, bought ? 1 : 0);
        if (bought) {
            EXPECT_EQ(Prompt(), &gameWorld.screenObjects[15]); // from the end of the pool
            EXPECT_EQ(Prompt()->age, 1);
        }
    }
}

TEST_F(TakeoffSkipTest, ShotAloneFadesToWhiteAndJumpsPastTheLaunch) {
    ASSERT_NO_FATAL_FAILURE(StartOffered(true));
    CMover* prompt = Prompt();
    Hold(SHOT);
    Frame();
    Hold(0);
    EXPECT_EQ(prompt->timer, 1);
    EXPECT_EQ(prompt->fade, 251);
    ASSERT_TRUE(RunUntil([&] { return !prompt->IsActive(); }, 100));
    EXPECT_EQ(prompt->age, 65); // 64 steps of fade after the press
    EXPECT_EQ(prompt->fade, 0);

    const CMover& carrier = gameWorld.scenery[0];
    EXPECT_EQ(carrier.x, double(370.0735778808594f));
    EXPECT_EQ(carrier.timer, 188);
    EXPECT_EQ(carrier.imageIndex, 7);
    // The scroll as the jump left it, advanced once by the stage.
    EXPECT_EQ(gameWorld.stageContext.scrollVY, double(6.75999641418457f));
    EXPECT_EQ(gameWorld.stageContext.scrollY, double(2997.56005859375f) + double(6.75999641418457f));
    EXPECT_EQ(Counter(), 884); // the stage's own advance after the jump to 883
    EXPECT_EQ(ship.x, 370);
    EXPECT_EQ(ship.y, 220);
    EXPECT_EQ(ship.processRoutine, ShipProcess);
    EXPECT_EQ(ship.drawRoutine, DrawShip);
    Frame();
    EXPECT_EQ(ship.altitude, 31); // the take-off climb of frame 884
}

TEST_F(TakeoffSkipTest, ShotWithAnotherKeyDoesNotSkipAndTheOfferEndsAtAge800) {
    ASSERT_NO_FATAL_FAILURE(StartOffered(true));
    CMover* prompt = Prompt();
    Hold(SHOT | PAD_LEFT);
    Frames(10);
    Hold(0);
    EXPECT_EQ(prompt->timer, 0);
    ASSERT_TRUE(RunUntil([&] { return !prompt->IsActive(); }, 1000));
    EXPECT_EQ(prompt->age, TAKEOFF_SKIP_OFFER_AGE);
    EXPECT_EQ(Counter(), 810);
}

} // namespace

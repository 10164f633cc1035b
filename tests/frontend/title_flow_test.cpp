// The title splash, the main menu and the mode and ship select, driven
// through the real frame loop with scripted pad words.
#include <gtest/gtest.h>

#include "core/play_data.h"
#include "core/world_draw.h"
#include "frontend/menu_widgets.h"
#include "frontend/mode_select.h"
#include "frontend/shop_table.h"
#include "frontend/stage_select.h"
#include "front_end_fixture.h"

namespace {

constexpr InputBits SHOT = PAD_BUTTON1;
constexpr InputBits LOCK = PAD_BUTTON2;

CMover* Splash() { return FrontEndTest::Find(gameWorld.screenObjects, TitleSplashUpdate); }

TEST_F(FrontEndTest, SplashPlaysThenTheMenuFadesIn) {
    Frame();
    EXPECT_EQ(Splash(), nullptr);
    Frame(); // the scene's second frame spawns and first updates it
    ASSERT_NE(Splash(), nullptr);
    EXPECT_EQ(Splash()->age, 1);
    int frames = 0;
    while (Splash() && frames < 400) {
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 190); // gone in its update of age 191
    ASSERT_NE(TitleMenu(), nullptr);
    EXPECT_EQ(TitleMenu()->update, TitleMenuFadeIn);
    int fade = 0;
    while (TitleMenu()->update == TitleMenuFadeIn && fade < 400) {
        Frame();
        fade++;
    }
    EXPECT_EQ(fade, 128);
    EXPECT_EQ(TitleMenu()->fade, -1);
}

TEST_F(FrontEndTest, LogoSkipNeedsTheShopRowAndTheShotButtonAlone) {
    Frames(2);
    Hold(SHOT | PAD_DOWN);
    Frames(3);
    EXPECT_NE(Splash(), nullptr); // not with another key held
    Hold(SHOT);
    Frames(3);
    EXPECT_NE(Splash(), nullptr); // not without "LOGO SKIP"

    playData.shopFlags[SHOP_LOGO_SKIP] = 1;
    Frame();
    EXPECT_EQ(Splash(), nullptr);
    EXPECT_NE(TitleMenu(), nullptr);
}

TEST_F(FrontEndTest, MainMenuTakesDecideOnlyAsAFreshPress) {
    ASSERT_TRUE(ReachMainMenu());
    CMover* menu = TitleMenu();
    Hold(PAD_DOWN);
    Frame();
    EXPECT_EQ(menu->vy, 1);
    // Decide while DOWN was held the frame before: ignored.
    Hold(PAD_DOWN | SHOT);
    Frame();
    EXPECT_EQ(menu->update, UpdateMainMenu);
    // DOWN and decide after a clear frame: the cursor moves, then the new row opens.
    Hold(0);
    Frames(12);
    const int32_t age = menu->age;
    Hold(PAD_DOWN | SHOT);
    Frame();
    EXPECT_EQ(menu->update, WaitStageSelectLoad);
    EXPECT_EQ(menu->draw, DrawLoadingOverlay);
    EXPECT_EQ(menuRepeatDelay, 20);
    Hold(0);
    Frame(); // the sounds are loaded: the stage select opens at once
    EXPECT_EQ(menu->update, UpdateStageSelect);
    EXPECT_EQ(menu->age, age + 2); // the count goes on: no second slide-in
}

TEST_F(FrontEndTest, EightRowsWrapAndTheSecondPageHasOneRow) {
    ASSERT_TRUE(ReachMainMenu());
    CMover* menu = TitleMenu();
    Hold(PAD_UP);
    Frame();
    EXPECT_EQ(menu->vy, 7);
    Frames(10);
    EXPECT_EQ(menu->vy, 6);
    Hold(0);
    Frames(10);
    Hold(PAD_RIGHT);
    Frame();
    EXPECT_EQ(menu->vx, 1);
    EXPECT_EQ(menu->vy, 0);
    Hold(0);
    Frames(10);
    Hold(PAD_DOWN);
    Frames(12);
    EXPECT_EQ(menu->vy, 0);
    Hold(PAD_LEFT);
    Frame();
    EXPECT_EQ(menu->vx, 0);
    EXPECT_EQ(menu->vy, 0);
}

TEST_F(FrontEndTest, QuitRowEndsTheLoopAndSavesProgress) {
    ASSERT_TRUE(ReachMainMenu());
    Hold(PAD_UP);
    Frame();
    ASSERT_EQ(TitleMenu()->vy, MENU_QUIT);
    Hold(0);
    Frame();
    Hold(SHOT);
    EXPECT_FALSE(Frame());
    FinishMainLoop();
    EXPECT_EQ(ReadFile("data/playData.dat").size(), 184u);
}

TEST_F(FrontEndTest, OpeningTheMenuDropsLockedChoices) {
    gameWorld.playerShip.shipType = 2;
    gameMode = MODE_UNLIMITED;
    playData.shopFlags[SHOP_SHIP_TYPE_2] = 1;
    ASSERT_TRUE(ReachMainMenu());
    EXPECT_EQ(gameWorld.playerShip.shipType, 0);
    EXPECT_EQ(gameMode, MODE_ORIGINAL);
}

class ModeSelectTest : public FrontEndTest {
protected:
    CMover* select = nullptr;
    // From the main menu's game start to the mode half taking input.
    void OpenIt() {
        ASSERT_TRUE(ReachMainMenu());
        Tap(SHOT);
        ASSERT_TRUE(RunUntil([] { return Find(gameWorld.screenObjects, UpdateModeSelect) != nullptr; }, 300));
        select = Find(gameWorld.screenObjects, UpdateModeSelect);
        ASSERT_TRUE(RunUntil([this] { return select->age >= 120; }, 200));
    }
};

TEST_F(ModeSelectTest, LockedModeAndShipAreRefused) {
    OpenIt();
    EXPECT_EQ(gameMode, MODE_ORIGINAL);
    Tap(PAD_DOWN);
    EXPECT_EQ(gameMode, MODE_UNLIMITED); // the cursor may rest there
    Hold(PAD_DOWN);
    Frames(20);
    EXPECT_EQ(select->vy, 2); // no wrap, no repeat
    Tap(SHOT);
    EXPECT_EQ(select->update, UpdateModeSelect);

    Tap(PAD_UP);
    Tap(SHOT);
    ASSERT_EQ(select->update, ShipSelectIntro);
    EXPECT_EQ(select->age, 0); // the count restarts
    ASSERT_TRUE(RunUntil([this] { return select->update == UpdateShipSelect; }, 100));
    EXPECT_EQ(select->fade, 132);
    ASSERT_TRUE(RunUntil([this] { return select->age >= 120; }, 200));
    Tap(PAD_DOWN);
    Tap(PAD_DOWN);
    EXPECT_EQ(select->vy, 1); // TYPE-Z not bought: row 2 is out of reach
    const int32_t plays = playData.playCount[PLAY_ORIGINAL];
    Tap(SHOT);
    EXPECT_EQ(select->update, UpdateShipSelect);
    EXPECT_EQ(playData.playCount[PLAY_ORIGINAL], plays);

    // Back returns to the title with the chosen mode kept.
    Tap(LOCK);
    EXPECT_FALSE(select->IsActive());
    EXPECT_NE(TitleMenu(), nullptr);
    EXPECT_EQ(gameMode, MODE_ORIGINAL);
}

TEST_F(ModeSelectTest, BackFromTheModeHalfRestoresOriginal) {
    OpenIt();
    Tap(PAD_UP);
    EXPECT_EQ(gameMode, MODE_SIMPLE);
    Tap(LOCK);
    EXPECT_EQ(gameMode, MODE_ORIGINAL);
    EXPECT_NE(TitleMenu(), nullptr);
}

TEST_F(ModeSelectTest, ChosenModeAndShipStartStageOne) {
    OpenIt();
    Tap(PAD_UP);
    Tap(SHOT);
    ASSERT_TRUE(RunUntil([this] { return select->update == UpdateShipSelect && select->age >= 120; }, 300));
    Tap(SHOT);
    EXPECT_EQ(select->update, ModeSelectFadeOut);
    EXPECT_EQ(playData.playCount[PLAY_SIMPLE], 1);
    ASSERT_TRUE(RunUntil([] { return gameWorld.scene == FadeInScene; }, 100));
    EXPECT_EQ(gameMode, MODE_SIMPLE);
    EXPECT_EQ(replayState, REPLAY_OFF);
    ASSERT_TRUE(RunUntil([] { return currentStage == 1 && gameWorld.scene == GameplayFrame; }, 2000));
    EXPECT_EQ(gameWorld.playerShip.shipType, 0);
}

} // namespace

namespace {

// Game start chosen with RIGHT held (the page cursor still waiting out its
// delay): a plain run, never a playback of a replay nobody chose.
TEST_F(FrontEndTest, GameStartWithRightHeldStartsAPlainRun) {
    ASSERT_TRUE(ReachMainMenu());
    CMover* menu = TitleMenu();
    Hold(PAD_DOWN);
    Frame();
    Hold(0);
    Frames(10);
    Hold(PAD_UP);
    Frame();
    Hold(0);
    Frame();
    ASSERT_GT(menuRepeatDelay, 0);
    Hold(PAD_RIGHT | SHOT);
    Frame();
    Hold(0);
    EXPECT_EQ(menu->vx, 0);
    EXPECT_EQ(menu->update, GameStartTransition);
    EXPECT_EQ(replayState, REPLAY_OFF);
    ASSERT_TRUE(RunUntil([] { return Find(gameWorld.screenObjects, UpdateModeSelect) != nullptr; }, 300));
    EXPECT_EQ(replayState, REPLAY_OFF);
}

} // namespace

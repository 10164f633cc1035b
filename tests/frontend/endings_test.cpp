/*
 * Drives the endings through the real frame loop of the RunTest fixture. It covers the partial
 * ending's picture and its fixed length whatever is held, and the all-clear ending's wait, with
 * and without the bought skip, then its fade into the continue screen. It also covers the staff
 * roll, whose music, picture fade and parade are timed by the stage counter that StartAllClear
 * zeroes.
 */
#include <gtest/gtest.h>

#include "core/stage_assets.h"
#include "frontend/continue_screen.h"
#include "frontend/endings.h"
#include "frontend/shop_table.h"
#include "platform/testing.h"
#include "presentation/placeholder_tree.h"
#include "run_fixture.h"

namespace {

// The decide button used by these tests.
constexpr InputBits SHOT = PAD_BUTTON1;
// Every direction and button but pause.
constexpr InputBits EVERYTHING = PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT | PAD_BUTTON1 | PAD_BUTTON2 |
                                 PAD_BUTTON3;

class Endings : public RunTest {
protected:
    void TearDown() override {
        // The staff-roll skip is bought in one case below, so it is cleared here to keep it from
        // reaching later tests.
        playData.shopFlags[SHOP_STAFF_ROLL_SKIP] = 0;
        RunTest::TearDown();
    }
    // Where the stage clear leaves an all-clear run: the menu scene with the
    // staff roll as its section, and the ending's screen.
    CMover* StartAllClear() {
        gameWorld.scene = MenuWorldFrame;
        gameWorld.stageController = EndingController;
        gameWorld.stageContext.scrollVX = 0;
        gameWorld.stageContext.scrollVY = 0;
        // The staff-roll timetable is read from this counter, so it must start at 0.
        gameWorld.stageContext.STAGE_COUNTER = 0;
        StartAllClearEnding();
        return Find(gameWorld.screenObjects, AllClearEndingWait);
    }
    static CMover* NameEntry() { return Find(gameWorld.screenObjects, NameEntryFadeIn); }
    template <size_t N>
    static CMover* WithPath(CEnemy (&pool)[N], MoverRoutine path) {
        for (CEnemy& e : pool)
            if (e.IsActive() && e.pathRoutine == path) return &e;
        return nullptr;
    }
};

} // namespace

TEST_F(Endings, APartialEndingShowsItsPictureFor820FramesWhateverIsHeld) {
    for (const int32_t route : {0, 1}) {
        StartRun();
        // The ship ignores hits so nothing can end the run during the ending.
        ship.hitRoutine = IgnoreShipHit;
        StartPartialEnding(route);
        CMover* picture = &gameWorld.overlayScreen[0];
        ASSERT_TRUE(picture->IsActive());
        EXPECT_EQ(picture->images, route == 0 ? notAllScreen02 : notAllScreen01);
        // Everything but pause is held, so no input may cut the picture short.
        Hold(EVERYTHING);
        int frames = 0;
        // Counts frames until name entry appears, capped at 1000 so a stuck ending cannot hang the
        // test.
        while (!NameEntry() && frames < 1000) {
            if (frames == 510) {
                EXPECT_EQ(picture->fade, 0); // fully shown
                EXPECT_EQ(picture->brightness, 255);
            }
            Frame();
            frames++;
        }
        Hold(0);
        EXPECT_EQ(frames, PARTIAL_ENDING_FRAMES) << route;
        EXPECT_EQ(gameWorld.scene, MenuWorldFrame);
        EXPECT_FALSE(gameWorld.overlayScreen[0].IsActive());
    }
}

// Decide is held from the start: nothing before the wait is over, then the
// fade and the after-ending continue screen.
TEST_F(Endings, TheAllClearEndingWaitsThenFadesIntoTheContinueScreen) {
    struct Case {
        uint8_t skipBought;
        int wait;
    };
    for (const Case c : {Case{1, ALL_CLEAR_SKIP_WAIT_FRAMES}, Case{0, ALL_CLEAR_WAIT_FRAMES}}) {
        StartRun();
        playData.shopFlags[SHOP_STAFF_ROLL_SKIP] = c.skipBought;
        CMover* screen = StartAllClear();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(currentStage, 999);
        Hold(SHOT);
        // After exactly the wait the screen is still waiting; the next frame shows the prompt
        // (factorX 10) and starts the fade.
        Frames(c.wait);
        EXPECT_EQ(screen->update, AllClearEndingWait);
        EXPECT_NE(screen->factorX, 10.0); // no prompt yet
        Frame();
        EXPECT_EQ(screen->factorX, 10.0);
        EXPECT_EQ(screen->update, AllClearEndingFadeOut);
        Hold(0);
        int fade = 0;
        while (!gameWorld.overlayScreen[0].IsActive() && fade < 300) {
            Frame();
            fade++;
        }
        // The fade lasts 128 frames before the continue screen's overlay appears.
        EXPECT_EQ(fade, 128);
        EXPECT_EQ(gameWorld.overlayScreen[0].altitude, AFTER_ENDING_MARK);
        EXPECT_EQ(newRankEntry.stage, 999);
        // The world is reset and unpaused before the next case's run.
        ResetWorld();
        paused = 0;
    }
}

TEST_F(Endings, TheStaffRollPlaysItsTimetable) {
    ASSERT_TRUE(LinkPlaceholderTree(root_, {"Qd/music"}));
    StartRun();
    StartAllClear();
    // Music starts are counted from here, so the check at 121 and the end one can show the ending
    // music started exactly once.
    const int starts = plat::test::CurrentMusic().starts;
    CMover* picture = nullptr;
    CMover* first = nullptr;
    int stoodFrom = -1, stoodTo = -1;
    for (int f = 0; f < 5700; f++) {
        const int32_t now = gameWorld.stageContext.STAGE_COUNTER;
        if (now == 121) {
            EXPECT_EQ(plat::test::CurrentMusic().starts, starts + 1);
            EXPECT_NE(plat::test::CurrentMusic().path.find("ending"), std::string::npos);
            for (CEnemy& e : gameWorld.groundEnemies)
                if (e.IsActive() && e.images == endingScreen) picture = &e;
            ASSERT_NE(picture, nullptr);
        }
        // The picture stays fully faded in through age 809 and starts fading out at 810.
        if (picture && picture->age == 809) {
            EXPECT_EQ(picture->fade, 255);
        }
        if (picture && picture->age == 810) {
            EXPECT_EQ(picture->fade, 254);
        }
        if (now == 1021) first = WithPath(gameWorld.groundEnemies, ParadeMove1020);
        // Records the first and last ages at which the first parade enemy stands still; the
        // expected window is 221 through 304.
        if (first && first->IsActive() && first->pathRoutine == ParadeMove1020 && first->vx == 0) {
            if (stoodFrom < 0) stoodFrom = first->age;
            stoodTo = first->age;
        }
        if (now == 5451) {
            EXPECT_NE(WithPath(gameWorld.groundEnemies, ParadeCrashFromLeft), nullptr);
            EXPECT_NE(WithPath(gameWorld.groundEnemies, ParadeCrashFromRight), nullptr);
        }
        Frame();
    }
    EXPECT_EQ(plat::test::CurrentMusic().starts, starts + 1); // once
    EXPECT_EQ(stoodFrom, 221);
    EXPECT_EQ(stoodTo, 304);
    // The two groups met head on and blew up.
    EXPECT_EQ(WithPath(gameWorld.groundEnemies, ParadeCrashFromLeft), nullptr);
    EXPECT_EQ(WithPath(gameWorld.groundEnemies, ParadeCrashFromRight), nullptr);
}

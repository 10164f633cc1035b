// A first run as a new player makes it, on the placeholder asset tree: the
// real start-up load, the title, mode and ship select, stage 1, a death, a
// continue, the game over, the name entry and the saved ranking, with the
// screens drawn for real.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include "core/input.h"
#include "core/main_loop.h"
#include "core/my_ship.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "core/score.h"
#include "frontend/continue_screen.h"
#include "frontend/mode_select.h"
#include "frontend/name_entry.h"
#include "frontend/title_menu.h"
#include "core/asset_loader.h"
#include "presentation/placeholder_tree.h"

namespace {

// The keyboard, as a player without a pad uses it.
constexpr int SHOT = KEY_Z;

// Drives one first run through the real main loop on the placeholder tree, with only the keyboard
// as input. SetUp clears data/, the play data and the stage-select stage, then restarts the loop,
// so every test starts as a new player with no saved files. The helpers advance whole frames:
// RunUntil waits for a state, Tap gives a key one fresh press, Find looks up a screen by its
// update routine, and Lit counts drawn pixels. The test then checks the ranking file that the name
// entry writes.
class NewPlayerTest : public PlaceholderTreeTest {
protected:
    void SetUp() override {
        PlaceholderTreeTest::SetUp();
        std::filesystem::remove_all("data");
        playData = PlayData{};
        stageSelectStage = 0;
        StartLoopFresh();
    }
    void TearDown() override {
        ResetWorld();
        paused = 0;
        std::filesystem::remove_all("data");
        PlaceholderTreeTest::TearDown();
    }
    // The condition is checked before each frame and once more at the end, so a state reached on
    // the last allowed frame still counts. The loop also stops early when the main loop reports
    // that it has ended.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); i++)
            if (!RunMainLoopFrame()) break;
        return done();
    }
    // The first frame runs with the key still up, so the press is a fresh edge even if the
    // previous Tap had just released the same key. The key is then down for exactly one frame.
    static void Tap(int key) {
        RunMainLoopFrame();
        plat::test::SetKey(key, true);
        RunMainLoopFrame();
        plat::test::SetKey(key, false);
    }
    template <size_t N>
    static CMover* Find(CMover (&pool)[N], MoverRoutine update) {
        for (CMover& o : pool)
            if (o.IsActive() && o.update == update) return &o;
        return nullptr;
    }
    // Counts pixels whose RGB, with the top byte masked off, is not black, over a half-open box.
    // For example, 382..560 by 252..464 is 178×212 = 37736 pixels.
    static int Lit(int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; y++)
            for (int x = x1; x < x2; x++) n += (plat::test::BackBufferPixel(x, y) & 0xFFFFFF) != 0;
        return n;
    }
};

TEST_F(NewPlayerTest, FirstRunFromTheTitleToTheRanking) {
    ASSERT_TRUE(RunUntil([] { return gameWorld.scene == MenuWorldFrame; }, 1000));
    ASSERT_TRUE(SoundsLoaded);
    ASSERT_TRUE(RunUntil(
        [] {
            for (CMover& o : gameWorld.groundParts)
                if (o.IsActive() && o.update == UpdateMainMenu) return true;
            return false;
        },
        600));
    EXPECT_GT(Lit(382, 252, 560, 464), 150 * 200); // the eight menu rows

    Tap(SHOT); // start a game
    CMover* select = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (select = Find(gameWorld.screenObjects, UpdateModeSelect)) != nullptr; }, 300));
    // Each select press waits until the screen has been alive for 120 frames.
    ASSERT_TRUE(RunUntil([&] { return select->age >= 120; }, 200));
    Tap(SHOT); // ORIGINAL
    ASSERT_TRUE(RunUntil([&] { return select->update == UpdateShipSelect && select->age >= 120; }, 300));
    Tap(SHOT); // ship type 0
    ASSERT_TRUE(RunUntil([] { return currentStage == 1 && gameWorld.scene == GameplayFrame; }, 3000));

    // With one continue credit, the first death can continue. The second death then picks the row
    // two below the cursor to leave for the title.
    runScore.Set(0, 12345678);
    playData.continueCredits = 1;
    for (int death = 0; death < 2; death++) {
        lives = 0;
        ShipDie(&gameWorld.playerShip);
        CMover* screen = &gameWorld.overlayScreen[0];
        ASSERT_TRUE(RunUntil([&] { return screen->IsActive() && screen->update == UpdateContinueScreen; }, 300));
        if (death == 0) {
            Tap(SHOT); // continue
            RunMainLoopFrame();
            ASSERT_EQ(continuesUsed, 1);
        } else {
            Tap(KEY_DOWN);
            Tap(KEY_DOWN);
            Tap(SHOT); // RETURN TITLE
        }
    }
    CMover* entry = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (entry = Find(gameWorld.screenObjects, UpdateNameEntry)) != nullptr; }, 800));
    EXPECT_EQ(newRankEntry.rank, 10); // 12,345,678 beats only the default rank 10
    Tap(SHOT);     // "A"
    // The grid cursor is placed directly at column 12, row 6 instead of being moved there key by
    // key.
    entry->vx = 12;
    entry->vy = 6;
    Tap(SHOT);     // END
    ASSERT_TRUE(RunUntil([] { return gameWorld.stageController == TitleStageController; }, 300));

    std::ifstream in("data/score_ORIGINAL_ms01.dat", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Ten entries of 120 bytes each. Rank 10 is index 9 at offset 1080, with the score at +8 and
    // the name at +56. The score is read in host byte order.
    ASSERT_EQ(bytes.size(), 1200u);
    int32_t low = 0;
    std::memcpy(&low, bytes.data() + 120 * 9 + 8, 4);
    EXPECT_EQ(low, 12345678);
    EXPECT_EQ(bytes.substr(120 * 9 + 56, 2), std::string("A\0", 2));
}

} // namespace

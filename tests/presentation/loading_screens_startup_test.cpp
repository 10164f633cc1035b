// The start-up loading scene through the real frame loop on the placeholder
// tree: one common entry per frame behind the progress display, then the
// title with every common image and sound loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include "core/main_loop.h"
#include "core/run_state.h"
#include "core/world.h"
#include "enemies/spawning.h"
#include "core/asset_loader.h"
#include "core/common_assets.h"
#include "core/world_draw.h"
#include "presentation/loading_screens.h"
#include "placeholder_tree.h"

namespace {

class StartupLoadingTest : public PlaceholderTreeTest {
protected:
    void SetUp() override {
        PlaceholderTreeTest::SetUp();
        StartLoopFresh();
    }
    void TearDown() override {
        ResetWorld();
        LoadStep = 0;
        PlaceholderTreeTest::TearDown();
    }
    // Pixels in the rectangle that are not black.
    static int Lit(int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; y++)
            for (int x = x1; x < x2; x++) n += (plat::test::BackBufferPixel(x, y) & 0xFFFFFF) != 0;
        return n;
    }
};

// Every handle a list fills, every frame of a grid.
int MissingHandles(AssetList list) {
    int missing = 0;
    for (const AssetEntry& e : list) {
        if (e.kind == AssetKind::Image) missing += e.images[0] < 0;
        if (e.kind == AssetKind::Grid)
            for (int i = 0; i < e.frames; i++) missing += e.images[i] < 0;
        if (e.kind == AssetKind::Sound) missing += *e.sound < 0;
    }
    return missing;
}

TEST_F(StartupLoadingTest, LoadsOneEntryPerFrameThenReachesTheTitle) {
    ASSERT_EQ(gameWorld.scene, StartupLoadingScene);
    int frame = 0;
    while (gameWorld.scene == StartupLoadingScene && frame < 1000) {
        ASSERT_TRUE(RunMainLoopFrame());
        frame++;
        if (gameWorld.scene != StartupLoadingScene) break;
        EXPECT_EQ(LoadStep, frame) << "one entry per frame";
        const int shown = std::min(LoadPercent(), 100);
        if (frame == 1) { EXPECT_EQ(shown, 0); }
        if (frame == 3) { EXPECT_EQ(shown, 1); }
        if (frame == 439) { EXPECT_EQ(shown, 100); }
        if (frame == 200) {
            // The progress line and the spinning star are on the screen.
            EXPECT_GT(Lit(340, 230, 420, 250), 50) << "NOW LOADING";
            EXPECT_GT(Lit(425, 250, 470, 270), 20) << "percentage";
            EXPECT_GT(Lit(300, 220, 340, 260), 100) << "star";
            const char* shot = std::getenv("LOADING_SCREENSHOT");
            if (shot != nullptr) plat::test::SaveBackBufferPng(shot);
        }
    }
    EXPECT_EQ(frame, 440) << "439 entries and the closing empty step";
    EXPECT_EQ(LoadIndex, 439);
    EXPECT_EQ(gameWorld.scene, MenuWorldFrame);
    EXPECT_EQ(LoadStep, 0);
    EXPECT_EQ(gameWorld.AD_COUNTER, 0) << "reset by InitGame";
    EXPECT_EQ(SoundsLoaded, 1);
    EXPECT_EQ(MissingHandles(CommonImageList()), 0);
    EXPECT_EQ(MissingHandles(SharedEnemyImageList()), 0);
    EXPECT_EQ(MissingHandles(CommonSoundList()), 0);

    // The title runs on.
    EXPECT_TRUE(RunMainLoopFrame());
    EXPECT_EQ(gameWorld.scene, MenuWorldFrame);
}

TEST_F(StartupLoadingTest, FirstFramesShowOnlyWhatHasLoaded) {
    // Frame 1 loads the star only: no text yet, the star is there.
    ASSERT_TRUE(RunMainLoopFrame());
    EXPECT_GT(Lit(300, 220, 340, 260), 100);
    EXPECT_EQ(Lit(350, 230, 420, 250), 0);
}

TEST_F(StartupLoadingTest, StageShutterCoversTheScreenWhileLoading) {
    while (gameWorld.scene == StartupLoadingScene) ASSERT_TRUE(RunMainLoopFrame());
    currentStage = 0;
    stageStartPoint = 0;
    LoadedStage = 0;
    gameWorld.scene = GameplayFrame;
    BeginStageLoad();
    for (int frame = 0; frame < 121; frame++) ASSERT_TRUE(RunMainLoopFrame());
    // The chips have closed over the play field and stand still.
    EXPECT_GT(Lit(170, 5, 552, 477), 170000);
    // The loading line shows from loader step 121 (an empty set starts the
    // stage a step later).
    for (int frame = 0; frame < 2; frame++) ASSERT_TRUE(RunMainLoopFrame());
    const char* shot = std::getenv("SHUTTER_SCREENSHOT");
    if (shot != nullptr) plat::test::SaveBackBufferPng(shot);
    LoadedStage = 0;
}

TEST_F(StartupLoadingTest, LoadingOverlaySitsBottomRight) {
    while (gameWorld.scene == StartupLoadingScene) ASSERT_TRUE(RunMainLoopFrame());
    CMover& loader = gameWorld.screenObjects[0];
    loader.timer = 42;
    ClearScreen();
    SetDrawClip(0, 0, 640, 480);
    DrawLoadingOverlay(&loader);
    EXPECT_GT(Lit(395, 420, 530, 460), 200);
    EXPECT_EQ(Lit(0, 0, 640, 420) + Lit(0, 460, 640, 480) + Lit(0, 420, 395, 460) + Lit(530, 420, 640, 460), 0);
}

} // namespace

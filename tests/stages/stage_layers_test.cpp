// The backgrounds of stages 1 to 3 on the placeholder tree: the layers each
// stage lays on its first frame, how they scroll and wrap, and a stage with
// one picture missing.
#include <vector>

#include "core/stage_assets.h"
#include "presentation/background_layers.h"
#include "stage_run.h"

namespace {

class StageLayers : public StageRun {
protected:
    void SetUp() override {
        StageRun::SetUp();
        ASSERT_TRUE(LinkPlaceholderTree(root_, {"Qd/img"}));
    }
    // Only the set's background list: the layers draw nothing else.
    static void LoadBackgrounds(int set) {
        LoadStep = 0;
        for (const AssetEntry& e : StageEnemyImageList(set)) LoadStep += e.kind != AssetKind::ColorKey;
        while (LoadAssetStep(set) == 0) ASSERT_LT(LoadStep, 200);
    }
    static CMover& Layer(int slot) { return gameWorld.backgroundLayers[slot]; }
    // Frames of the field that are not black, on a 20-pixel grid.
    static int LitPoints() {
        int lit = 0;
        for (int y = 10; y < 480; y += 20)
            for (int x = 180; x < 550; x += 20) lit += (plat::test::BackBufferPixel(x, y) & 0xFFFFFF) != 0;
        return lit;
    }
};

struct Expected {
    int slot;
    MoverRoutine draw, update;
    double x, y; // after the first frame's update (stage 3 slows to 3.59 at once)
    int32_t layer, slices;
};

// Slices are as many as reach the screen's bottom, but never more than the
// table holds (stage 3's floors ask for 58 + 45 and 50 + 15).
TEST_F(StageLayers, EachStageLaysItsLayersOnItsFirstFrame) {
    const std::vector<Expected> stages[] = {
        {
            {0, DrawTileLayer, ScrollTileLayer, 170.1, 3.05, 1, 0},
            {1, DrawMapStrip, ScrollStage1Layer, 70, -4468, 2, 64},
            {2, DrawMapStrip, ScrollStage1Layer, 70, -4468, 2, 64},
        },
        {
            {0, DrawTileLayer, ScrollTileLayer, 169.9, 0.95, 1, 0},
            {1, DrawMapStrip, FollowStageScroll, 70, -2975.1, 2, 54},
            {2, DrawMapStrip, FollowStageScroll, 70, -8693.1, 4, 143},
            {3, DrawMapStrip, FollowStageScroll, 70, -8693.1, 4, 144},
        },
        {
            {0, DrawTileLayer, ScrollTileLayer, 170, 3.59 * 0.6, 1, 0},
            {1, DrawMapStrip, FollowStageScroll, -1930, -9796.41, 2, 58},
            {2, DrawMapStrip, FollowStageScroll, -1930, -9796.41, 6, 58},
            {3, DrawTileGrid, FollowStageScroll, -1450, -4496.41, 2, 561},
            {4, DoNothing, Stage3SmokeGridUpdate, -670, -4191.41, 4, 561},
            {5, DrawMapStrip, FollowStageScroll, 70, -3632.41, 4, 50},
        },
    };
    for (int stage = 1; stage <= 3; stage++) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        ResetWorld();
        LoadBackgrounds(stage);
        Start(stage, 0);
        ASSERT_TRUE(Frame());
        const std::vector<Expected>& layers = stages[stage - 1];
        EXPECT_EQ(CountActive(gameWorld.backgroundLayers), static_cast<int32_t>(layers.size()));
        for (const Expected& e : layers) {
            SCOPED_TRACE("slot " + std::to_string(e.slot));
            const CMover& o = Layer(e.slot);
            EXPECT_EQ(o.draw, e.draw);
            EXPECT_EQ(o.update, e.update);
            EXPECT_NEAR(o.x, e.x, 1e-9);
            EXPECT_NEAR(o.y, e.y, 1e-9);
            EXPECT_EQ(o.layer, e.layer);
            if (e.slices) { EXPECT_EQ(o.imageCount, e.slices); }
        }
        ASSERT_TRUE(Frame()); // each frame draws before its step
        EXPECT_GT(LitPoints(), 300);
    }
}

// Nothing read from the picture: the take-off's clouds need not be drawn.
class StageLayersUndrawn : public StageLayers {
protected:
    StageLayersUndrawn() { raster = false; }
};

// The sea wraps by whole tiles under the take-off's fast scroll; the
// buildings hold still vertically until the main section, and do not move
// at all in the step they switch to the whole scroll.
TEST_F(StageLayersUndrawn, Stage1SeaWrapsAndBuildingsWaitForTheMainSection) {
    LoadBackgrounds(1);
    Start(1, 0);
    CMover& sea = Layer(0);
    CMover& buildings = Layer(2);
    std::vector<double> rowOffsets;
    while (Section() == Stage1IntroController) {
        ASSERT_TRUE(Frame());
        ASSERT_GT(sea.y, -32);
        ASSERT_LE(sea.y, 32);
        if (rowOffsets.empty() || rowOffsets.back() != sea.factorY) rowOffsets.push_back(sea.factorY);
        EXPECT_EQ(buildings.y, -4468);
    }
    EXPECT_GT(rowOffsets.size(), 8u) << "the sea walked through its rows";
    for (double r : rowOffsets) EXPECT_TRUE(r >= 0 && r <= 7) << r;
    EXPECT_EQ(buildings.update, FollowStageScroll) << "switched in the hand-over step";
    EXPECT_EQ(buildings.y, -4468) << "without moving";
    ASSERT_TRUE(Frame()); // the main section's first step sets the speed
    EXPECT_DOUBLE_EQ(buildings.y, -4468 + Stage().scrollVY);
}

// A picture that did not load leaves its layer empty; the others still draw.
TEST_F(StageLayers, MissingPictureLeavesOnlyItsLayerEmpty) {
    LoadBackgrounds(2);
    FreeImages(floor_half, 54);
    Start(2, 0);
    for (int frame = 0; frame < 600; frame++) ASSERT_TRUE(Frame());
    EXPECT_EQ(Layer(1).imageCount, 0) << "no slice height, no slices";
    EXPECT_EQ(Layer(3).imageCount, 144);
    EXPECT_GT(LitPoints(), 300);
}

} // namespace

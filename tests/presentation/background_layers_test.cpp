// Background layers on the headless platform: the scroll behaviours and
// their wraps, and what each kind draws, read back from the picture. The
// sheets are made here, each cell in a colour that names its frame.
#include <gtest/gtest.h>
#include <png.h>
#include <algorithm>
#include <string>
#include <vector>
#include "core/field.h"
#include "core/headless_game.h"
#include "core/stage_assets.h"
#include "presentation/background_layers.h"

namespace {

uint32_t CellColour(int k) {
    return 0xFF000000u | uint32_t(40 + k % 8 * 25) << 16 | uint32_t(40 + k / 8 % 8 * 25) << 8 |
           uint32_t(40 + k / 64 * 20);
}

class LayerTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        ASSERT_EQ(InitKit(), 0);
        ResetWorld();
        gameWorld.stageContext.Reset();
        gameWorld.stageContext.scrollVX_ms = 0;
        ClearScreen();
    }
    void TearDown() override {
        gameWorld.stageContext.Reset();
        GameFolderTest::TearDown();
    }

    // A sheet of columns x rows cells of w x h, loaded as `frames` frames.
    void LoadSheet(ImageHandle* table, int frames, int columns, int rows, int w, int h) {
        const int width = columns * w, height = rows * h;
        std::vector<uint32_t> pixels(size_t(width) * height);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) pixels[size_t(y) * width + x] = CellColour(y / h * columns + x / w);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = width;
        image.height = height;
        image.format = PNG_FORMAT_BGRA;
        const std::string file = Path("sheet" + std::to_string(sheets++) + ".png");
        ASSERT_NE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), width * 4, nullptr), 0);
        ASSERT_EQ(LoadImageGrid(file.c_str(), frames, columns, rows, w, h, table), 0);
    }

    // The frame whose colour is at (x, y), -1 for the black background.
    static int FrameAt(int x, int y) {
        const uint32_t c = plat::test::BackBufferPixel(x, y) | 0xFF000000u;
        if (c == 0xFF000000u) return -1;
        const int r = (c >> 16 & 0xFF) - 40, g = (c >> 8 & 0xFF) - 40, b = (c & 0xFF) - 40;
        if (r % 25 || g % 25 || b % 20) return -2; // blended, not a plain cell
        return r / 25 + g / 25 * 8 + b / 20 * 64;
    }
    static StageContext& Scroll() { return gameWorld.stageContext; }
    int sheets = 0;
};

TEST_F(LayerTest, TileLayerWrapsByWholeTilesAndWalksItsOffsets) {
    ImageHandle tiles[128];
    LoadSheet(tiles, 128, 16, 8, 32, 32);
    CMover* layer = SpawnTileLayer(170, 0, 0, 0, 1, tiles, 1, 16, 8);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->update, ScrollTileLayer);
    EXPECT_EQ(layer->brightness, 255);
    struct Step {
        double scrollVX, scrollVY;
        double x, y, columnOffset, rowOffset;
    };
    const Step steps[] = {
        {0, 33, 170, 1, 0, 7},    // down past a tile: y 1, the row before
        {0, -33, 170, -32, 0, 7}, // at -32: no wrap yet
        {0, -1, 170, -1, 0, 0},   // past -32: the next row, round to 0
        {33, 0, 171, -1, 15, 0},  // right past 170 + 32
        {-33, 0, 138, -1, 15, 0}, // at 170 - 32: no wrap yet
        {-1, 0, 169, -1, 0, 0},   // past it
    };
    for (const Step& s : steps) {
        Scroll().scrollVX = s.scrollVX;
        Scroll().scrollVY = s.scrollVY;
        layer->update(layer);
        EXPECT_EQ(layer->x, s.x);
        EXPECT_EQ(layer->y, s.y);
        EXPECT_EQ(layer->factorX, s.columnOffset);
        EXPECT_EQ(layer->factorY, s.rowOffset);
    }
}

// Column offset 15 of 16: each drawn row shows tile 15, then 0, 1, 2 of the
// same table row; the rows past the table's end start over at its top.
TEST_F(LayerTest, TileLayerRowsWrapInsideTheirTableRow) {
    ImageHandle tiles[128];
    LoadSheet(tiles, 128, 16, 8, 32, 32);
    CMover* layer = SpawnTileLayer(170, 0, 0, 0, 1, tiles, 1, 16, 8);
    layer->factorX = 15;
    layer->factorY = 2;
    layer->draw(layer);
    // Tile (i, j) covers x from 138 + 32 j, y from -32 + 32 i.
    const int row3[] = {63, 48, 49, 50};
    for (int j = 0; j < 4; j++) EXPECT_EQ(FrameAt(154 + 32 * j, 16), row3[j]) << j;
    EXPECT_EQ(FrameAt(154, 16 + 32 * 5), 15) << "table row 8 is row 0";
    EXPECT_EQ(FrameAt(154 + 32 * 13, 16), 48 + 12) << "the window is 380 / 32 + 3 tiles wide";
    EXPECT_EQ(FrameAt(154 + 32 * 14, 16), -1);
}

// Spawned at fade 255 with step -15, a fading column is whole after 17
// frames; its first tile is column 1 of row 1 of its table.
TEST_F(LayerTest, FadingColumnFadesInFromItsSecondRowAndColumn) {
    ImageHandle tiles[128];
    LoadSheet(tiles, 128, 16, 8, 32, 32);
    CMover* column = SpawnFadingTileColumn(200, 32, 0, 0, 1, tiles, 2, 16, 8, 0, 255, -15);
    for (int frame = 1; frame <= 16; frame++) column->update(column);
    EXPECT_EQ(column->fade, 15);
    column->draw(column);
    EXPECT_EQ(FrameAt(216, 16), -2) << "still a little translucent";
    column->update(column);
    EXPECT_EQ(column->fade, 0);
    column->draw(column);
    EXPECT_EQ(FrameAt(216, 16), 17);
    EXPECT_EQ(FrameAt(216, 48), 33);
    EXPECT_EQ(FrameAt(240, 16), -1) << "one column only";
}

// 64-pixel slices at y -8694: slices 135 to 142 only, centres -22 to 426.
TEST_F(LayerTest, MapStripDrawsOnlyTheSlicesOnScreen) {
    static ImageHandle slices[144];
    LoadSheet(slices, 144, 1, 144, 16, 64);
    CMover* strip = SpawnMapStrip(70, -8694, slices, 2, 144, FollowStageScroll, 1);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->factorY, 64);
    strip->draw(strip);
    for (int i = 136; i <= 142; i++) EXPECT_EQ(FrameAt(360, -8694 + 64 * i + 32), i) << i;
    EXPECT_EQ(FrameAt(360, 0), 135);
    EXPECT_EQ(FrameAt(360, 470), -1) << "slice 143's centre is below the screen";

    // From y to the bottom of the screen, rounded up or down; never more
    // slices than the table holds.
    struct Case {
        CMover* (*spawn)(double, double, std::span<ImageHandle>, int32_t, MoverRoutine, double);
        double y;
        std::span<ImageHandle> table;
        int32_t count;
    };
    const Case cases[] = {
        {SpawnMapStripToBottom, -8694, slices, 144},      // 143.3 up
        {SpawnMapStripToBottomFloor, -8694, slices, 143}, // 143.3 down
        {SpawnMapStripToBottom, 416, slices, 1},
        {SpawnMapStripToBottom, 500, slices, 0},
        {SpawnMapStripToBottom, -166.56, std::span(slices).first(6), 6}, // 11 asked
    };
    for (const Case& c : cases) {
        ResetWorld();
        CMover* s = c.spawn(70, c.y, c.table, 2, FollowStageScroll, 1);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->imageCount, c.count) << c.y;
    }
}

// Slices asked for past the end of the table are not drawn.
TEST_F(LayerTest, StripsNeverReachPastTheirTable) {
    static ImageHandle slices[6];
    LoadSheet(slices, 6, 1, 6, 16, 64);
    CMover* strip = SpawnMapStrip(70, 0, slices, 2, 16, FollowStageScroll, 1);
    EXPECT_EQ(strip->imageCount, 6);
    strip->draw(strip);
    EXPECT_EQ(FrameAt(360, 5 * 64 + 32), 5);
    EXPECT_EQ(FrameAt(360, 6 * 64 + 32), -1);
}

// The stack wraps by whole repeats and drops the overshoot.
TEST_F(LayerTest, LoopingStripWrapsDroppingTheOvershoot) {
    ImageHandle big[4], small[4];
    LoadSheet(big, 4, 1, 4, 16, 128);
    LoadSheet(small, 4, 1, 4, 16, 64);
    CMover* strip = SpawnLoopingStrip(200, 0, big, 4, 0);
    Scroll().scrollVY = 0.5;
    strip->update(strip);
    EXPECT_EQ(strip->y, -512);

    strip = SpawnLoopingStrip(200, -255.5, small, 4, 1);
    EXPECT_EQ(strip->fade, 255);
    Scroll().scrollVY = -1;
    strip->update(strip);
    EXPECT_EQ(strip->y, 0);
    EXPECT_EQ(strip->fade, 0);
    EXPECT_EQ(strip->update, ScrollLoopingStrip);
    strip->draw(strip);
    EXPECT_EQ(FrameAt(208, 32), 0);
    EXPECT_EQ(FrameAt(208, 256 + 64 + 32), 1) << "the stack repeats every 256 pixels";
}

// Cells sit 64 apart across, the rows lower by the column count; only
// cells whose centre is near the field are drawn.
TEST_F(LayerTest, GridRowsSitLowerByTheColumnCount) {
    static ImageHandle cells[30];
    LoadSheet(cells, 30, 10, 3, 40, 40);
    CMover* grid = SpawnTileGrid(200, 100, cells, 10, 3, 2, FollowStageScroll);
    grid->draw(grid);
    EXPECT_EQ(FrameAt(200, 110), 0);
    EXPECT_EQ(FrameAt(264, 110), 1);
    EXPECT_EQ(FrameAt(200, 150), 10) << "40 rows down plus 10";
    EXPECT_EQ(FrameAt(200, 125), 0);
    EXPECT_EQ(FrameAt(200, 85), -1) << "not centred on its own y";
    EXPECT_EQ(FrameAt(200 + 64 * 6, 110), -1) << "centre 584 is past 582";
}

// The stage behaviours wait for their scroll marks: the stage-2 layers fade
// out only once the scroll has stopped (the overlay first moves above the
// play), the stage-3 smoke grid shows only past 3000, and a timed layer is
// gone at its 1500th frame.
TEST_F(LayerTest, StageBehavioursWaitForTheirScrollMarks) {
    static ImageHandle slices[4];
    LoadSheet(slices, 4, 1, 4, 16, 64);
    CMover* fading = SpawnMapStrip(70, 0, slices, 2, 4, Stage2LayerFadeOut, 1);
    CMover* overlay = SpawnMapStrip(70, 0, slices, 4, 4, Stage2OverlayFadeOut, 1);
    CMover* smoke = SpawnTileGrid(200, 0, slices, 1, 4, 4, Stage3SmokeGridUpdate);
    CMover* timed = SpawnMapStrip(70, 0, slices, 1, 4, ScrollLayerTimed, 0.05);
    struct Step {
        double scrollY, scrollVY;
        int32_t fadingFade, overlayFade, overlayLayer;
        MoverRoutine smokeDraw;
    };
    const Step steps[] = {
        {7800, 1, 0, 0, 4, DrawTileGridAlpha},   // still scrolling
        {8400, 0.01, 0, 0, 22, DrawTileGridAlpha}, // stopped, but past both marks
        {8200, -0.5, 0, 1, 22, DrawTileGridAlpha}, // back below 8300
        {7850, -0.5, 1, 2, 22, DrawTileGridAlpha}, // and below 7900
        {2900, -0.5, 2, 3, 22, DoNothing},
    };
    for (const Step& s : steps) {
        Scroll().scrollY = s.scrollY;
        Scroll().scrollVY = s.scrollVY;
        for (CMover* layer : {fading, overlay, smoke}) layer->update(layer);
        EXPECT_EQ(fading->fade, s.fadingFade) << s.scrollY;
        EXPECT_EQ(overlay->fade, s.overlayFade) << s.scrollY;
        EXPECT_EQ(overlay->layer, s.overlayLayer) << s.scrollY;
        EXPECT_EQ(overlay->draw, s.overlayLayer == 22 ? DrawMapStripFaded : DrawMapStrip);
        EXPECT_EQ(smoke->draw, s.smokeDraw) << s.scrollY;
    }
    for (int frame = 0; frame < 253; frame++) fading->update(fading);
    EXPECT_EQ(fading->fade, 255);
    EXPECT_TRUE(fading->IsActive());
    fading->update(fading);
    EXPECT_FALSE(fading->IsActive()) << "gone once past 255";

    Scroll().scrollVY = 0;
    for (int frame = 1; frame < 1500; frame++) timed->update(timed);
    EXPECT_TRUE(timed->IsActive());
    timed->update(timed);
    EXPECT_FALSE(timed->IsActive());
}

// A layer whose first picture is missing has no size: it draws nothing and
// a strip to the bottom gets no slices.
TEST_F(LayerTest, MissingPicturesDrawNothing) {
    static ImageHandle missing[561];
    std::fill(std::begin(missing), std::end(missing), -1);
    std::fill(std::begin(gradationScreen01), std::end(gradationScreen01), -1);
    CMover* layers[] = {
        SpawnTileLayer(170, 0, 0, 0, 1, missing, 1, 16, 8),
        SpawnTileColumn(200, 0, 0, 0, 1, missing, 1, 1, 10),
        SpawnFadingTileColumn(200, 0, 0, 0, 1, missing, 1, 1, 10, 1, 0, 0),
        SpawnTileGrid(200, 0, missing, 33, 17, 2, Stage3SmokeGridUpdate),
        SpawnMapStrip(70, 0, missing, 2, 8, PulsingMapStripUpdate, 1),
        SpawnFadingMapStrip(70, 0, missing, 2, 8, 0, FollowStageScroll, 1),
        SpawnMapStripToBottom(70, 0, missing, 2, FollowStageScroll, 1),
        SpawnMapStripToBottomFloor(70, 0, missing, 2, FollowStageScroll, 1),
        SpawnLoopingStrip(70, 0, missing, 4, 1),
        SpawnGradationStrip(70, 0),
    };
    EXPECT_EQ(layers[6]->imageCount, 0);
    EXPECT_EQ(layers[7]->imageCount, 0);
    Scroll().scrollY = 3500;
    Scroll().scrollVY = 2;
    for (int frame = 0; frame < 3; frame++) {
        for (CMover* layer : layers) layer->update(layer);
        for (CMover* layer : layers) layer->draw(layer);
    }
    for (int y = 0; y < 480; y += 40)
        for (int x = 0; x < 640; x += 40) ASSERT_EQ(FrameAt(x, y), -1) << x << "," << y;
}

} // namespace

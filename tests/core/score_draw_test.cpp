// Which unit glyphs a drawn score shows in the two display styles.
#include <gtest/gtest.h>

#include <png.h>
#include <vector>

#include "core/config_file.h"
#include "core/score.h"
#include "platform/graphics.h"
#include "core/common_assets.h"
#include "headless_game.h"

namespace {

// Both constants are 0xAARRGGBB. kanji.png puts RED in its first cell and GREEN in its second.
constexpr uint32_t RED = 0xFFFF0000u;   // the hundred-million glyph
constexpr uint32_t GREEN = 0xFF00FF00u; // the ten-thousand glyph
// The score is drawn at (X, Y). The glyph probes sit at X + 10 and X + 58 on row Y.
constexpr int X = 200, Y = 100;

// cells of w x h in a row, each cell one colour (0xAARRGGBB).
void WriteCells(const char* path, const std::vector<uint32_t>& colours, int w, int h) {
    const size_t width = colours.size() * w;
    std::vector<uint32_t> pixels(width * h);
    // Pixel i lands in column i % width, and that column's cell is column / w. With two 4-wide
    // cells, width is 8, so pixel 13 is column 5, cell 1, GREEN.
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = colours[i % width / w];
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(colours.size() * w);
    image.height = uint32_t(h);
    // On a little-endian host a 0xAARRGGBB word is stored as B, G, R, A, the byte order
    // PNG_FORMAT_BGRA expects.
    image.format = PNG_FORMAT_BGRA;
    // A row stride of 0 lets libpng take it from the width. A return of 0 means the write failed.
    ASSERT_NE(png_image_write_to_file(&image, path, 0, pixels.data(), 0, nullptr), 0);
}

class ScoreDrawTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Narrow blue digits keep clear of the glyph places.
        WriteCells("digits.png", std::vector<uint32_t>(10, 0xFF0000FFu), 2, 4);
        WriteCells("kanji.png", {RED, GREEN}, 4, 4);
        ASSERT_EQ(LoadImageGrid("digits.png", 10, 10, 1, 2, 4, font_0123456789_score), 0);
        ASSERT_EQ(LoadImageGrid("kanji.png", 2, 2, 1, 4, 4, kanji), 0);
    }
    void TearDown() override {
        // config is global, so the display style is put back to 0 and does not leak into later
        // tests.
        config.scoreDisplay = 0;
        LoopTest::TearDown();
    }
};

// Style 0 shows the hundred-million glyph for a high part of 3 or 9999 but not 12345. It shows the
// ten-thousand glyph when that glyph shows or when low is 12345, but not when low is 9999. Style 1
// shows neither.
TEST_F(ScoreDrawTest, UnitGlyphsOnlyInClassicBelowTenThousandUnits) {
    const struct {
        int style, high, low;
        bool hundredMillion, tenThousand;
    } cases[] = {
        {0, 0, 12345, false, true},  {0, 0, 9999, false, false}, {0, 3, 5, true, true},
        {0, 9999, 0, true, true},    {0, 12345, 0, false, false}, {1, 3, 5, false, false},
        {1, 0, 12345, false, false},
    };
    for (const auto& c : cases) {
        config.scoreDisplay = c.style;
        ClearScreen();
        DrawScoreValue(c.high, c.low, X, Y);
        EXPECT_EQ(plat::test::BackBufferPixel(X + 10, Y) == RED, c.hundredMillion)
            << c.style << " " << c.high << " " << c.low;
        EXPECT_EQ(plat::test::BackBufferPixel(X + 58, Y) == GREEN, c.tenThousand)
            << c.style << " " << c.high << " " << c.low;
    }
}

TEST_F(ScoreDrawTest, HighPartIsNeverZeroFilled) {
    constexpr uint32_t BLUE = 0xFF0000FFu;
    const struct {
        int style, high, digits;
    } cases[] = {{0, 12345, 5}, {1, 3, 1}, {1, 1234, 4}};
    for (const auto& c : cases) {
        config.scoreDisplay = c.style;
        ClearScreen();
        DrawScoreValue(c.high, 0, X, Y);
        // Each digit is 2 blue pixels wide. High 3 in style 1 must give 2 blue pixels, not the 8
        // that "0003" would give.
        int blue = 0; // the high part's columns; the low part starts right of them
        for (int x = X - 20; x <= X + 21; x++) blue += plat::test::BackBufferPixel(x, Y) == BLUE;
        EXPECT_EQ(blue, 2 * c.digits) << c.style << " " << c.high;
    }
}

} // namespace

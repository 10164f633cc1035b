// Number and text drawing, checked by which glyph lands where: every glyph
// of the test fonts is a transparent cell with a 2 x 2 mark at its centre,
// coloured by font and frame.
#include <gtest/gtest.h>
#include <png.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include "placeholder_tree.h"
#include "platform/graphics.h"
#include "platform/testing.h"
#include "core/common_assets.h"
#include "core/number_text.h"

namespace {

// One glyph found on screen, decoded from its mark's colour by Marks and compared field by field
// in ExpectMarks.
struct Mark {
    int x, y;    // screen pixel of the glyph's centre
    int font;    // 1 digits, 2 text font, 3 score digits, 4 small capitals
    int frame;
};

// Red carries 40 x font and green frame + 1, so a mark is never black even at frame 0 and Marks
// can invert both; blue is a constant 200. Example: font 2, frame 59 gives 0x503CC8. Fonts above 6
// or frames above 254 would overflow their byte.
uint32_t MarkColor(int font, int frame) { return (40u * font) << 16 | (frame + 1u) << 8 | 200u; }

class NumberTextTest : public ::testing::Test {
protected:
    // The kit is started before any LoadFont, and black is made the colour key first, so each
    // cell's background loads transparent and only the 2 x 2 marks reach the screen.
    void SetUp() override {
        root_ = MakeTempFolder("number_text");
        ASSERT_FALSE(root_.empty());
        plat::test::UseHeadless();
        ASSERT_EQ(InitKit(), 0);
        SetLoadColorKey(0, 0, 0);
        // Fonts 1 and 4 fill the fixture's own tables; fonts 2 and 3 fill the shared tables
        // font_alphabet01 and font_0123456789_score, which DrawFontText reads itself, its digits
        // coming out in font 3.
        LoadFont(1, 28, 8, 8, digits_);
        LoadFont(2, 78, 16, 16, font_alphabet01);
        LoadFont(3, 10, 9, 13, font_0123456789_score);
        LoadFont(4, 27, 4, 5, letters_);
        // The back buffer starts all black, which Marks skips as empty.
        ClearScreen();
    }
    void TearDown() override {
        // The kit is shut down before the headless platform is reset and the written PNG files are
        // removed.
        ShutdownKit();
        plat::test::Reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // frames cells in one row, each black (the colour key) but its centre mark.
    void LoadFont(int font, int frames, int w, int h, ImageHandle* table) {
        // The whole strip starts opaque black; pixel (x, y) of cell f lies at y x frames x w + f x
        // w + x, since the cells sit side by side in one image. On a little-endian host each
        // 0xAARRGGBB word is stored as B, G, R, A bytes, the layout PNG_FORMAT_BGRA asks for.
        std::vector<uint32_t> argb(size_t(frames) * w * h, 0xFF000000u);
        for (int f = 0; f < frames; ++f)
            for (int y = h / 2 - 1; y <= h / 2; ++y)
                for (int x = w / 2 - 1; x <= w / 2; ++x)
                    argb[size_t(y) * frames * w + f * w + x] = 0xFF000000u | MarkColor(font, f);
        const std::string path = root_ + "/font" + std::to_string(font) + ".png";
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(frames * w);
        image.height = static_cast<png_uint_32>(h);
        image.format = PNG_FORMAT_BGRA;
        // A zero result from libpng means the write failed, and the fixture stops before loading a
        // file that is not there.
        ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, argb.data(), 0, nullptr), 0);
        ASSERT_EQ(LoadImageGrid(path.c_str(), frames, frames, 1, w, h, table), 0);
    }

    // Every mark on screen, found by the bottom-right pixel of each 2 x 2 mark.
    static std::vector<Mark> Marks() {
        std::vector<Mark> out;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const uint32_t c = plat::test::BackBufferPixel(x, y) & 0xFFFFFF;
                if (c == 0) continue;
                const uint32_t right = x + 1 < SCREEN_WIDTH ? plat::test::BackBufferPixel(x + 1, y) & 0xFFFFFF : 0;
                const uint32_t below = y + 1 < SCREEN_HEIGHT ? plat::test::BackBufferPixel(x, y + 1) & 0xFFFFFF : 0;
                // A pixel whose right or lower neighbour has its colour is not the mark's
                // bottom-right corner; that corner is cell pixel (w / 2, h / 2), taken as the
                // glyph's centre.
                if (right == c || below == c) continue;
                // Inverts MarkColor: red / 40 gives the font, green - 1 the frame.
                out.push_back({x, y, static_cast<int>(c >> 16) / 40, static_cast<int>((c >> 8) & 0xFF) - 1});
            }
        return out;
    }

    static void ExpectMarks(std::vector<Mark> want) {
        std::vector<Mark> got = Marks();
        // Marks come out in row-major scan order; sorting want by y x 10000 + x puts it in the
        // same order while x stays below 10000.
        auto key = [](const Mark& m) { return m.y * 10000 + m.x; };
        std::sort(want.begin(), want.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
        // The size is asserted first so the loop never indexes past the shorter list.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, want[i].x) << i;
            EXPECT_EQ(got[i].y, want[i].y) << i;
            EXPECT_EQ(got[i].font, want[i].font) << i;
            EXPECT_EQ(got[i].frame, want[i].frame) << i;
        }
    }

    std::string root_;
    ImageHandle digits_[28] = {};
    ImageHandle letters_[27] = {};
};

TEST_F(NumberTextTest, DigitsRightToLeft) {
    // 305 is drawn from its last digit leftwards: 5 at 300, 0 at 294, 3 at 288, the last argument
    // taking 2 off the 8-pixel cell width. 0 still draws one digit, and -1 draws nothing, so row
    // 300 has no mark.
    DrawDigits(305, 300, 100, 1.0, digits_, 2);  // 6 pixels apart
    DrawDigits(0, 300, 200, 1.0, digits_, 0);
    DrawDigits(-1, 300, 300, 1.0, digits_, 0);
    ExpectMarks({{300, 100, 1, 5}, {294, 100, 1, 0}, {288, 100, 1, 3}, {300, 200, 1, 0}});
}

TEST_F(NumberTextTest, BlinkLeadingZeroAndDecimal) {
    // counter 13 of 5 sets with period 2: set 1, frames digit + 14.
    DrawDigitsBlink(42, 300, 100, 1.0, digits_, 14, 5, 2, 13);
    // 5 gains a leading 0 at 292.
    DrawDigitsLeadingZero(5, 300, 200, 1.0, digits_, 0);
    // 3.75 is drawn left to right from 300: 3, frame 10, then a single fraction digit, 7, so the
    // fraction is cut to one place and not rounded up.
    DrawDecimal(3.75, 300, 300, 1.0, digits_);
    ExpectMarks({{300, 100, 1, 16}, {292, 100, 1, 18}, {300, 200, 1, 5}, {292, 200, 1, 0},
                 {300, 300, 1, 3}, {308, 300, 1, 10}, {316, 300, 1, 7}});
}

TEST_F(NumberTextTest, PaddedKeepsTheGapAfterTheFourthPlace) {
    DrawDigitsPadded(123, 400, 100, 1.0, digits_, 0, true);
    DrawDigitsPadded(12345, 400, 200, 1.0, digits_, 0, false);
    std::vector<Mark> want;
    // 123 with zero fill takes eight places; place k lies 8 x k left of 400, and from the fifth
    // place on 12 more, e.g. k = 4 at 400 - 32 - 12 = 356.
    const int row1[8] = {3, 2, 1, 0, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k) want.push_back({400 - 8 * k - (k >= 4 ? 12 : 0), 100, 1, row1[k]});
    // Without fill only the five digits of 12345 are drawn, the fifth still 12 pixels further
    // left.
    const int row2[5] = {5, 4, 3, 2, 1};
    for (int k = 0; k < 5; ++k) want.push_back({400 - 8 * k - (k >= 4 ? 12 : 0), 200, 1, row2[k]});
    ExpectMarks(want);
}

TEST_F(NumberTextTest, GroupedPutsCommasBetweenThrees) {
    // Low part 123456 with zero fill: 00,123,456.
    DrawDigitsGrouped(123456, 400, 100, 1.0, digits_, 0, true, false);
    // High part 12345: 1,234,5.
    DrawDigitsGrouped(12345, 400, 200, 1.0, digits_, 0, false, true);
    std::vector<Mark> want;
    // Each comma passed adds 2 pixels: for the low part commas follow places 2 and 5, so k = 3
    // sits at 400 - 24 - 2 = 374 and k = 6 at 400 - 48 - 4 = 348.
    auto place = [](int k, int firstComma) { return 400 - 8 * k - 2 * ((k > firstComma) + (k > firstComma + 3)); };
    const int low[8] = {6, 5, 4, 3, 2, 1, 0, 0};
    for (int k = 0; k < 8; ++k) want.push_back({place(k, 2), 100, 1, low[k]});
    // Commas are frame 59 of the text font, 2 pixels left of the place before them and 2 lower;
    // after place 2 that is 384 - 2 = 382 on row 102.
    for (int k : {2, 5}) want.push_back({place(k, 2) - 2, 102, 2, 59});
    const int high[5] = {5, 4, 3, 2, 1};
    for (int k = 0; k < 5; ++k) want.push_back({place(k, 0), 200, 1, high[k]});
    // For the high part the first comma follows place 0, giving 1,234,5.
    for (int k : {0, 3}) want.push_back({place(k, 0) - 2, 202, 2, 59});
    ExpectMarks(want);
}

TEST_F(NumberTextTest, FontTextGlyphMapAndAdvance) {
    // Advance 16 - 4 = 12; a space moves 8; digits come from the score digits.
    DrawFontText("Az+;' 7", 100, 100, 1.0, font_alphabet01, -4);
    DrawFontText("\xE9?", 100, 200, 1.0, font_alphabet01, -4);  // a byte above 0x7F is glyph 0
    // An empty string draws nothing.
    DrawFontText("", 100, 300, 1.0, font_alphabet01, -4);
    ExpectMarks({{100, 100, 2, 0}, {112, 100, 2, 51}, {124, 100, 2, 52}, {136, 100, 2, 74},
                 {148, 92, 2, 59}, {168, 100, 3, 7}, {100, 200, 2, 0}, {112, 200, 2, 67}});
}

TEST_F(NumberTextTest, LettersAdvanceByTheirWidth) {
    // After . at 112 the next place is 116; the space adds 2, so [ lands on 118.
    DrawLetters("FPS. [x", 100, 100, 1.0, letters_);
    // Width 4: F P S . at 4-pixel steps, the space 2, "[" is frame 26, x draws nothing.
    ExpectMarks({{100, 100, 4, 5}, {104, 100, 4, 15}, {108, 100, 4, 18}, {112, 100, 4, 26},
                 {118, 100, 4, 26}});
}

TEST_F(NumberTextTest, OutlinedTextLeavesOpaqueWhite) {
    // A plain draw right after an outlined one must still show the glyph's own mark colour at its
    // centre, so the outlined call leaves the shared font_alphabet01 images drawing as before.
    DrawOutlinedText("A", 100, 100, 1.0, font_alphabet01, -4, 2, 3);
    ClearScreen();
    DrawFontText("A", 100, 100, 1.0, font_alphabet01, -4);
    EXPECT_EQ(plat::test::BackBufferPixel(100, 100) & 0xFFFFFF, MarkColor(2, 0));
}

} // namespace

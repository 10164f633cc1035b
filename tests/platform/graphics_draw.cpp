// Pixel checks of the draw state and primitives against the pixel rules of
// platform/raster.h; every expected byte is worked out from those rules.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include "graphics_headless.h"

namespace {

constexpr uint32_t kBackground = 0x646464;  // d = 100 in every channel
constexpr uint32_t kSource = 0xC85000;      // s = (200, 80, 0)

} // namespace

using DrawTest = BandedTest;

TEST_P(DrawTest, BlendModesFollowTheIntegerRules) {
    const ImageHandle opaque = SolidImage("opaque.png", 4, 4, 0xFF000000 | kSource);
    const ImageHandle half = SolidImage("half.png", 4, 4, 0x80000000 | kSource);
    ASSERT_GT(opaque, 0);
    ASSERT_GT(half, 0);
    // Over d = 100: an opaque texel (and a rectangle), a texel of alpha 128,
    // and that texel drawn without the transparent flag (alpha taken as 255).
    // E.g. translucent 128, alpha 128: a = 128 * 128 / 255 = 64, red
    // 200 * 64 / 255 + 100 * 191 / 255 = 50 + 74 = 124 (0x7C).
    struct Case {
        int mode, parameter;
        uint32_t full, halfAlpha, flagOff;
    };
    const Case cases[] = {
        {BLEND_OPAQUE, 0, 0xC85000, 0x955931, 0xC85000},
        {BLEND_OPAQUE, 300, 0xC85000, 0x955931, 0xC85000},
        {BLEND_TRANSLUCENT, 0, 0x646464, 0x646464, 0x646464},
        {BLEND_TRANSLUCENT, 128, 0x955931, 0x7C5E4A, 0x955931},
        {BLEND_TRANSLUCENT, 255, 0xC85000, 0x955931, 0xC85000},
        {BLEND_TRANSLUCENT, -1, 0x646464, 0x646464, 0x646464},
        {BLEND_ADD_LIGHT, 128, 0xC88C64, 0x967864, 0xC88C64},
        {BLEND_ADD_LIGHT, 999, 0xFFB464, 0xC88C64, 0xFFB464},
        {BLEND_MULTIPLY, 255, 0x4E1F00, 0x594131, 0x4E1F00},
        {BLEND_MULTIPLY, 128, 0x594131, 0x5E524A, 0x594131},
        {BLEND_INVERTED_TRANSLUCENT, 255, 0x37AFFF, 0x4C88B1, 0x37AFFF},
        {BLEND_INVERTED_TRANSLUCENT, 128, 0x4C88B1, 0x57758A, 0x4C88B1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " parameter " << c.parameter);
        Fill(kBackground);
        SetBlendMode(c.mode, c.parameter);
        DrawRect(10, 10, 14, 14, kSource, 1);
        DrawImageAt(20, 10, opaque, 1);
        DrawImageAt(30, 10, half, 1);
        DrawImageAt(40, 10, half, 0);
        EXPECT_EQ(Rgb(11, 11), c.full);
        EXPECT_EQ(Rgb(21, 11), c.full);
        EXPECT_EQ(Rgb(31, 11), c.halfAlpha);
        EXPECT_EQ(Rgb(41, 11), c.flagOff);
        EXPECT_EQ(Rgb(14, 11), kBackground);  // right edge exclusive
        EXPECT_EQ(plat::test::BackBufferPixel(31, 11) >> 24, 0xFFu);  // the frame stays opaque
    }
}

TEST_P(DrawTest, ColorScaleDarkensImagesRectanglesAndLinesAndIsClamped) {
    const ImageHandle white = SolidImage("white.png", 2, 2, 0xFFFFFFFF);
    Fill(0);
    SetDrawColorScale(128, 300, -40);
    DrawRect(0, 0, 2, 2, 0xFFFFFF, 1);
    DrawImageAt(4, 0, white, 1);
    DrawImageAt(12, 0, white, 0);
    DrawLineSeg(8, 0, 9, 0, 0xFFFFFF, 1);
    for (int x : {0, 4, 8, 12}) EXPECT_EQ(Rgb(x, 0), 0x80FF00u) << x;
    // The scale applies before the blend: 200 * 100 / 255 = 78, then
    // translucent 128 over 100: 78 * 128 / 255 + 100 * 127 / 255 = 39 + 49.
    Fill(kBackground);
    SetDrawColorScale(100, 0, 255);
    SetBlendMode(BLEND_TRANSLUCENT, 128);
    DrawRect(0, 0, 2, 2, kSource, 1);
    EXPECT_EQ(Rgb(0, 0), 0x583131u);
}

TEST_P(DrawTest, ColorKeyCutsPixelsOnlyWithTheTransparentFlag) {
    // Key green: the green pixel is cut out; black stays a colour.
    SetLoadColorKey(0, 255, 0);
    WritePng("keyed.png", 3, 1, {0xFF00FF00, 0xFFFF0000, 0xFF000000});
    const ImageHandle green = LoadImageFile("keyed.png", 0);
    SetLoadColorKey(0, 0, 0);
    const ImageHandle black = LoadImageFile("keyed.png", 0);
    ASSERT_GT(green, 0);
    ASSERT_GT(black, 0);

    struct Case {
        ImageHandle image;
        int mode, transparent;
        uint32_t first, third;
    };
    // A keyed texel is (0, 0, 0, 0): without the flag it is opaque black,
    // inverted opaque white.
    const Case cases[] = {
        {green, BLEND_OPAQUE, 1, 0x0000FF, 0x000000},      {green, BLEND_OPAQUE, 0, 0x000000, 0x000000},
        {green, BLEND_TRANSLUCENT, 1, 0x0000FF, 0x000000}, {green, BLEND_TRANSLUCENT, 0, 0x000000, 0x000000},
        {green, BLEND_ADD_LIGHT, 1, 0x0000FF, 0x0000FF},   {black, BLEND_OPAQUE, 1, 0x00FF00, 0x0000FF},
        {black, BLEND_OPAQUE, 0, 0x00FF00, 0x000000},      {black, BLEND_INVERTED_TRANSLUCENT, 1, 0xFF00FF, 0x0000FF},
        {black, BLEND_INVERTED_TRANSLUCENT, 0, 0xFF00FF, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "image " << (c.image == green ? "green" : "black") << " mode "
                                          << c.mode << " transparent " << c.transparent);
        Fill(0x0000FF);
        SetBlendMode(c.mode, 255);
        DrawImageAt(0, 0, c.image, c.transparent);
        EXPECT_EQ(Rgb(0, 0), c.first);
        EXPECT_EQ(Rgb(2, 0), c.third);
    }
}

TEST_P(DrawTest, ClipEdgesAreExclusiveAndClearIgnoresThem) {
    const ImageHandle white = SolidImage("white.png", 64, 64, 0xFFFFFFFF);
    Fill(0);
    SetDrawClip(10, 3, 20, 8);
    DrawRect(0, 0, 640, 480, 0xFF0000, 1);
    DrawImageAt(0, 0, white, 0);
    EXPECT_EQ(Rgb(10, 3), 0xFFFFFFu);
    EXPECT_EQ(Rgb(19, 7), 0xFFFFFFu);
    for (auto [x, y] : {std::pair{9, 5}, {20, 5}, {15, 2}, {15, 8}}) EXPECT_EQ(Rgb(x, y), 0u) << x << "," << y;

    // Shake: a negative top is cut to the screen, a positive one keeps rows untouched.
    SetDrawClip(0, -5, 640, 480);
    DrawRect(0, 0, 5, 5, 0x00FF00, 1);
    EXPECT_EQ(Rgb(0, 0), 0x00FF00u);
    SetDrawClip(0, 3, 640, 480);
    DrawRect(0, 0, 5, 5, 0xFF0000, 1);
    EXPECT_EQ(Rgb(0, 2), 0x00FF00u);
    EXPECT_EQ(Rgb(0, 3), 0xFF0000u);

    // An empty clip draws nothing at all.
    SetDrawClip(30, 30, 30, 40);
    DrawRect(0, 0, 640, 480, 0xFF0000, 1);
    DrawImageAt(0, 0, white, 0);
    DrawLineSeg(0, 35, 639, 35, 0xFF0000, 1);
    EXPECT_EQ(Rgb(30, 35), 0u);

    ClearScreen();
    EXPECT_EQ(plat::test::BackBufferPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(SetDrawTarget(0), -1);
    EXPECT_EQ(SetDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
    DrawRect(0, 0, 640, 480, 0x123456, 1);
    EXPECT_EQ(Rgb(639, 479), 0x123456u);
}

namespace {

// A w x h image, white except a red top-left pixel.
ImageHandle MarkedImage(const std::string& path, int w, int h) {
    std::vector<uint32_t> px(size_t(w) * h, 0xFFFFFFFF);
    px[0] = 0xFFFF0000;
    WritePng(path, w, h, px);
    return LoadImageFile(path.c_str(), 0);
}

struct Box {
    int left, top, right, bottom;  // inclusive
};

// The drawn (non-black) bounding box and where the red pixel landed.
Box DrawnBox(int* redX, int* redY) {
    std::vector<uint32_t> px;
    EXPECT_TRUE(plat::test::ReadBackBuffer(&px));
    Box box{640, 480, -1, -1};
    *redX = *redY = -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint32_t c = px[size_t(y) * 640 + x] & 0xFFFFFF;
            if (c == 0) continue;
            box = Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
            if (c == 0xFF0000 && *redX < 0) *redX = x, *redY = y;  // first red pixel
        }
    return box;
}

// An image whose texel (x, y) has the colour 0x00yx00 + 0x10, so a pixel
// tells which texel it shows.
ImageHandle NumberedImage(const std::string& path, int w, int h) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = 0xFF000010u | uint32_t(y) << 16 | uint32_t(x) << 8;
    WritePng(path, w, h, px);
    return LoadImageFile(path.c_str(), 0);
}

// The texels shown in a square region: '.' for black, else the texel's
// number y * w + x as a hexadecimal digit.
std::vector<std::string> TexelMap(int left, int top, int size, int w) {
    std::vector<std::string> rows;
    for (int y = top; y < top + size; ++y) {
        std::string row;
        for (int x = left; x < left + size; ++x) {
            const uint32_t c = plat::test::BackBufferPixel(x, y) & 0xFFFFFF;
            row += c == 0 ? '.' : "0123456789abcdef"[((c >> 16) * w + ((c >> 8) & 0xFF)) & 15];
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST_P(DrawTest, CentreRoundsDownMirrorAndNegativeScale) {
    struct Case {
        int w, h;
        double scale;
        int mirror;
        Box box;
        int redX, redY;
    };
    // Centre (w/2, h/2) rounded down lands on (100, 100); a negative scale
    // turns half a circle about that point; mirror flips in place.
    const Case cases[] = {
        {5, 3, 1.0, 0, {98, 99, 102, 101}, 98, 99},
        {4, 2, 1.0, 0, {98, 99, 101, 100}, 98, 99},
        {5, 3, 1.0, 1, {98, 99, 102, 101}, 102, 99},
        {4, 2, 1.0, 1, {98, 99, 101, 100}, 101, 99},
        {4, 2, -1.0, 0, {98, 99, 101, 100}, 101, 100},
        {5, 3, -1.0, 0, {97, 98, 101, 100}, 101, 100},
        {4, 2, 2.0, 0, {96, 98, 103, 101}, 96, 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " scale " << c.scale << " mirror " << c.mirror);
        const ImageHandle image = MarkedImage("marked.png", c.w, c.h);
        ClearScreen();
        EXPECT_EQ(DrawImageRotated(100, 100, c.scale, 0.0, image, 1, c.mirror), 0);
        int redX = 0, redY = 0;
        const Box box = DrawnBox(&redX, &redY);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        EXPECT_EQ(redX, c.redX);
        EXPECT_EQ(redY, c.redY);
        DeleteImage(image);
    }
}

TEST_P(DrawTest, RotatedImagesCoverThePixelsWhoseCentresMapInside) {
    const ImageHandle square = NumberedImage("square.png", 2, 2);
    const ImageHandle big = NumberedImage("big.png", 4, 4);
    struct Case {
        ImageHandle image;
        int w;
        double angle;
        int mirror;
        std::vector<std::string> map;  // 8 x 8 from (96, 96)
    };
    // Texel numbers 0 1 / 2 3 (and 0..f for 4 x 4). At 45 degrees the four
    // centres around the pivot land on texel edges: a centre on an edge
    // belongs to the texel right of or below it.
    const Case cases[] = {
        {square, 2, 0.0, 0, {"........", "........", "........", "...01...", "...23...", "........", "........", "........"}},
        {square, 2, std::numbers::pi / 2, 0,
         {"........", "........", "........", "...20...", "...31...", "........", "........", "........"}},
        {square, 2, std::numbers::pi / 4, 0,
         {"........", "........", "........", "...21...", "...33...", "........", "........", "........"}},
        {square, 2, std::numbers::pi / 4, 1,
         {"........", "........", "........", "...30...", "...22...", "........", "........", "........"}},
        {big, 4, std::numbers::pi / 6, 0,
         {"........", "...0....", "...01...", "..85633.", ".cc9a7..", "...ef...", "....f...", "........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.w << " angle " << c.angle << " mirror " << c.mirror);
        ClearScreen();
        EXPECT_EQ(DrawImageRotated(100, 100, 1.0, c.angle, c.image, 1, c.mirror), 0);
        EXPECT_EQ(TexelMap(96, 96, 8, c.w), c.map);
    }
    // Scale 0 and numbers that are no numbers draw nothing but are no error.
    ClearScreen();
    EXPECT_EQ(DrawImageRotatedF(100.0f, 100.0f, 0.0, 0.0, big, 1, 0), 0);
    EXPECT_EQ(DrawImageRotatedF(100.0f, 100.0f, 1.0, std::nan(""), big, 1, 0), 0);
    EXPECT_EQ(DrawImageRotatedF(1e30f, 100.0f, 1e-5, 0.0, big, 1, 0), 0);
    int redX = 0, redY = 0;
    EXPECT_EQ(DrawnBox(&redX, &redY).right, -1);
}

TEST_P(DrawTest, ClipNeverChangesWhichTexelAPixelGets) {
    const ImageHandle image = NumberedImage("image.png", 37, 23);
    SetScaleFilter(SAMPLE_BILINEAR);
    SetBlendMode(BLEND_TRANSLUCENT, 200);
    auto draw = [&] {
        ClearScreen();
        DrawImageRotatedF(300.3f, 200.7f, 2.3, 0.7, image, 1, 1);
        std::vector<uint32_t> px;
        EXPECT_TRUE(plat::test::ReadBackBuffer(&px));
        return px;
    };
    const std::vector<uint32_t> whole = draw();
    SetDrawClip(290, 181, 333, 222);
    const std::vector<uint32_t> clipped = draw();
    int inside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const size_t i = size_t(y) * 640 + x;
            const bool in = x >= 290 && x < 333 && y >= 181 && y < 222;
            ASSERT_EQ(clipped[i], in ? whole[i] : 0xFF000000u) << x << "," << y;
            inside += in && whole[i] != 0xFF000000u;
        }
    EXPECT_GT(inside, 1500);
}

TEST_P(DrawTest, FractionalPositionsStartAtTheFirstCentreInside) {
    // Column x of the 4x1 image has red 50x + 50.
    WritePng("row.png", 4, 1, {0xFF320000, 0xFF640000, 0xFF960000, 0xFFC80000});
    const ImageHandle image = LoadImageFile("row.png", 0);
    struct Case {
        float x, y;
        int filter;
        int row;
        std::vector<uint32_t> pixels;  // columns 9..14 of that row
    };
    // At 10.75 the first centre inside is 11.5, 0.75 into texel 0: a quarter
    // past its centre, so bilinear gives (50 * 192 + 100 * 64 + 128) >> 8 = 63.
    // At 10.5 the centres fall on texel edges: halfway mixes.
    const Case cases[] = {
        {10.75f, 20.25f, SAMPLE_NEAREST, 20, {0, 0, 0x320000, 0x640000, 0x960000, 0xC80000}},
        {10.75f, 20.25f, SAMPLE_BILINEAR, 20, {0, 0, 0x3F0000, 0x710000, 0xA30000, 0xC80000}},
        {10.5f, 20.5f, SAMPLE_BILINEAR, 20, {0, 0x320000, 0x4B0000, 0x7D0000, 0xAF0000, 0}},
        {-1.5f, 30.5f, SAMPLE_NEAREST, 30, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " filter " << c.filter);
        ClearScreen();
        SetScaleFilter(c.filter);
        DrawImageAtF(c.x, c.y, image, 1);
        for (int x = 9; x <= 14; ++x) EXPECT_EQ(Rgb(x, c.row), c.pixels[size_t(x - 9)]) << "x " << x;
        EXPECT_EQ(Rgb(12, c.row - 1), 0u);
    }
    // A centre exactly on the left edge is inside: -1.5 starts at column -2.
    ClearScreen();
    SetScaleFilter(SAMPLE_NEAREST);
    DrawImageAtF(-1.5f, 30.5f, image, 1);
    EXPECT_EQ(Rgb(0, 30), 0x960000u);
    EXPECT_EQ(Rgb(1, 30), 0xC80000u);
    EXPECT_EQ(Rgb(2, 30), 0u);
}

TEST_P(DrawTest, BilinearSamplingWeighsTexelCentresAndClampsAtTheEdge) {
    WritePng("ramp.png", 2, 1, {0xFF000000, 0xFFFFFFFF});
    WritePng("fringe.png", 2, 1, {0xFFFF0000, 0x00000000});
    // Sheet cells red | blue: a cell never samples its neighbour.
    WritePng("sheet.png", 4, 1, {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF});
    SetLoadColorKey(0, 255, 0);
    const ImageHandle ramp = LoadImageFile("ramp.png", 0);
    const ImageHandle fringe = LoadImageFile("fringe.png", 0);
    ImageHandle cells[2];
    ASSERT_EQ(LoadImageGrid("sheet.png", 2, 2, 1, 2, 1, cells), 0);

    struct Case {
        ImageHandle image;
        int mode;
        std::vector<uint32_t> pixels;  // columns 99..104 of row 100, over d = 100
    };
    // Twice the size from (100, 100): samples at 0.25, 0.75, 1.25, 1.75, i.e.
    // weights 0 (clamped), 64, 192, 0 (clamped). Straight colour mixes with
    // the keyed texel: alpha and red 191, then 191 * 191 / 255 + 100 * 64 / 255.
    const Case cases[] = {
        {ramp, BLEND_OPAQUE, {0x646464, 0x000000, 0x404040, 0xBFBFBF, 0xFFFFFF, 0x646464}},
        {fringe, BLEND_OPAQUE, {0x646464, 0xFF0000, 0xA81919, 0x5A4A4A, 0x646464, 0x646464}},
        {cells[0], BLEND_OPAQUE, {0x646464, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0x646464}},
        {cells[1], BLEND_ADD_LIGHT, {0x646464, 0x6464FF, 0x6464FF, 0x6464FF, 0x6464FF, 0x646464}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "image " << c.image << " mode " << c.mode);
        Fill(kBackground);
        SetScaleFilter(SAMPLE_BILINEAR);
        SetBlendMode(c.mode, 255);
        DrawImageRotatedPivot(100, 100, 0, 0, 2.0, 0.0, c.image, 1, 0);
        for (int x = 99; x <= 104; ++x) EXPECT_EQ(Rgb(x, 100), c.pixels[size_t(x - 99)]) << "x " << x;
    }
    // Unscaled at whole pixels both filters show the texels themselves.
    for (int filter : {SAMPLE_NEAREST, SAMPLE_BILINEAR}) {
        Fill(kBackground);
        SetBlendMode(BLEND_OPAQUE, 255);
        SetScaleFilter(filter);
        DrawImageRotated(101, 50, 1.0, 0.0, ramp, 1, 0);
        EXPECT_EQ(Rgb(100, 50), 0u) << filter;
        EXPECT_EQ(Rgb(101, 50), 0xFFFFFFu) << filter;
    }
}

TEST_P(DrawTest, ImagePartIsCutToTheImageAndMirroredInPlace) {
    // Pixel (x, y) of the 4x4 image has colour (40x+10, 40y+10, 200).
    std::vector<uint32_t> px(16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) px[size_t(y) * 4 + x] = 0xFF0000C8u | uint32_t(40 * x + 10) << 16 | uint32_t(40 * y + 10) << 8;
    WritePng("grid.png", 4, 4, px);
    const ImageHandle image = LoadImageFile("grid.png", 0);
    auto at = [](int x, int y) { return uint32_t(40 * x + 10) << 16 | uint32_t(40 * y + 10) << 8 | 0xC8; };

    struct Case {
        int sx, sy, w, h, mirror;
        std::vector<std::pair<int, uint32_t>> row;  // (screen x on row 50, colour)
    };
    const Case cases[] = {
        {1, 1, 2, 2, 0, {{49, 0}, {50, at(1, 1)}, {51, at(2, 1)}, {52, 0}}},
        {1, 1, 2, 2, 1, {{50, at(2, 1)}, {51, at(1, 1)}, {52, 0}}},
        {-1, 0, 3, 1, 0, {{50, 0}, {51, at(0, 0)}, {52, at(1, 0)}, {53, 0}}},
        {-1, 0, 3, 1, 1, {{50, at(1, 0)}, {51, at(0, 0)}, {52, 0}}},
        {2, 3, 5, 5, 0, {{50, at(2, 3)}, {51, at(3, 3)}, {52, 0}}},
        {0, 0, 0, 4, 0, {{50, 0}}},
        {4, 0, 2, 2, 0, {{50, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "part " << c.sx << "," << c.sy << " " << c.w << "x" << c.h
                                          << " mirror " << c.mirror);
        ClearScreen();
        EXPECT_EQ(DrawImagePart(50, 50, c.sx, c.sy, c.w, c.h, image, 1, c.mirror), 0);
        for (auto [x, colour] : c.row) EXPECT_EQ(Rgb(x, 50), colour) << "x " << x;
    }
    EXPECT_EQ(DrawImagePart(50, 50, 0, 0, 2, 2, 0, 1, 0), -1);
}

TEST_P(DrawTest, LinesStepAlongTheLongerAxisAndEveryPixelBlendsOnce) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> pixels;
    };
    // The other coordinate is rounded to the nearest pixel, halves toward the
    // end: (0,0)-(2,1) and (2,1)-(0,0) differ in the middle pixel.
    const Case cases[] = {
        {10, 10, 14, 12, {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}},
        {20, 20, 22, 21, {{20, 20}, {21, 21}, {22, 21}}},
        {22, 21, 20, 20, {{22, 21}, {21, 20}, {20, 20}}},
        {30, 30, 31, 33, {{30, 30}, {30, 31}, {31, 32}, {31, 33}}},
        {40, 40, 40, 40, {{40, 40}}},
        {-5, 50, 2, 50, {{0, 50}, {1, 50}, {2, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        ClearScreen();
        SetBlendMode(BLEND_OPAQUE, 255);
        DrawLineSeg(c.x1, c.y1, c.x2, c.y2, 0xFFFFFF, 1);
        std::vector<uint32_t> px;
        ASSERT_TRUE(plat::test::ReadBackBuffer(&px));
        std::vector<std::pair<int, int>> drawn;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (px[size_t(y) * 640 + x] & 0xFFFFFF) drawn.emplace_back(x, y);
        auto expected = c.pixels;
        std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
        EXPECT_EQ(drawn, expected);
    }
    // Translucent: line pixels and outline corners are blended once (128 over 0).
    ClearScreen();
    SetBlendMode(BLEND_TRANSLUCENT, 128);
    DrawLineSeg(10, 10, 20, 10, 0xFFFFFF, 1);
    DrawRect(30, 30, 40, 40, 0xFFFFFF, 0);
    for (auto [x, y] : {std::pair{10, 10}, {20, 10}, {30, 30}, {39, 30}, {39, 39}, {30, 35}})
        EXPECT_EQ(Rgb(x, y), 0x808080u) << x << "," << y;
    EXPECT_EQ(Rgb(21, 10), 0u);
    EXPECT_EQ(Rgb(35, 35), 0u);
    EXPECT_EQ(Rgb(40, 40), 0u);
    // A thick line: the centres within the rectangle around the segment.
    SetBlendMode(BLEND_OPAQUE, 255);
    DrawLineSeg(100, 100, 100, 120, 0xFFFFFF, 5);
    for (int x = 97; x <= 103; ++x) EXPECT_EQ(Rgb(x, 110), (x >= 98 && x <= 102) ? 0xFFFFFFu : 0u) << x;
    EXPECT_EQ(Rgb(100, 99), 0u);
    EXPECT_EQ(Rgb(100, 120), 0xFFFFFFu);
    EXPECT_EQ(MakeColor(1, 2, 3), 0x010203u);
    ClearScreen();
    EXPECT_EQ(DrawDebugText(0, 200, "I", 0xFFFFFF), 0);
    int ink = 0;
    for (int y = 200; y < 208; ++y)
        for (int x = 0; x < 8; ++x) ink += Rgb(x, y) == 0xFFFFFFu;
    EXPECT_GT(ink, 4);
}

INSTANTIATE_TEST_SUITE_P(Bands, DrawTest, ::testing::ValuesIn(kBandThreadCounts), BandThreadsName);

// Pixel checks of the draw state and primitives on the headless renderer.
#include <algorithm>
#include <cmath>
#include <numbers>
#include "graphics_headless.h"

namespace {

constexpr uint32_t kBackground = 0x646464;  // d = 100 in every channel

// The blend formulas per channel: a = alpha * p / 255, s already scaled.
int Blend(int mode, int p, int alpha, int s, int d) {
    p = std::clamp(p, 0, 255);
    const int a = alpha * p / 255;
    switch (mode) {
    case BLEND_TRANSLUCENT: return s * a / 255 + d * (255 - a) / 255;
    case BLEND_ADD_LIGHT: return std::min(255, d + s * a / 255);
    case BLEND_MULTIPLY: return d * (s * a / 255 + 255 - a) / 255;
    case BLEND_INVERTED_TRANSLUCENT: return (255 - s) * a / 255 + d * (255 - a) / 255;
    default: return s * alpha / 255 + d * (255 - alpha) / 255;  // opaque: texel alpha alone
    }
}

uint32_t Expected(int mode, int p, int alpha, uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0})
        out |= uint32_t(Blend(mode, p, alpha, (s >> shift) & 0xFF, (d >> shift) & 0xFF)) << shift;
    return out;
}

struct BlendCase {
    int mode;
    int parameter;
};
const BlendCase kBlendCases[] = {
    {BLEND_OPAQUE, 0},        {BLEND_OPAQUE, 300},        {BLEND_TRANSLUCENT, 0},
    {BLEND_TRANSLUCENT, 128}, {BLEND_TRANSLUCENT, 255},   {BLEND_TRANSLUCENT, 300},
    {BLEND_TRANSLUCENT, -1},  {BLEND_ADD_LIGHT, 128},     {BLEND_ADD_LIGHT, 255},
    {BLEND_ADD_LIGHT, 999},   {BLEND_MULTIPLY, 255},      {BLEND_MULTIPLY, 128},
    {BLEND_MULTIPLY, -50},    {BLEND_INVERTED_TRANSLUCENT, 255}, {BLEND_INVERTED_TRANSLUCENT, 128},
};

} // namespace

using DrawTest = HeadlessTest;

TEST_F(DrawTest, BlendModesOnRectanglesAndImages) {
    constexpr uint32_t kSource = 0xC85000;  // (200, 80, 0)
    const ImageHandle opaque = SolidImage("opaque.png", 4, 4, 0xFF000000 | kSource);
    const ImageHandle half = SolidImage("half.png", 4, 4, 0x80000000 | kSource);
    ASSERT_GT(opaque, 0);
    ASSERT_GT(half, 0);
    for (const BlendCase& c : kBlendCases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " parameter " << c.parameter);
        Fill(kBackground);
        SetBlendMode(c.mode, c.parameter);
        DrawRect(10, 10, 14, 14, kSource, 1);
        DrawImageAt(20, 10, opaque, 1);
        DrawImageAt(30, 10, half, 1);
        DrawImageAt(40, 10, half, 0);  // texel alpha taken as 255
        EXPECT_TRUE(NearRgb(Rgb(11, 11), Expected(c.mode, c.parameter, 255, kSource, kBackground)));
        EXPECT_TRUE(NearRgb(Rgb(21, 11), Expected(c.mode, c.parameter, 255, kSource, kBackground)));
        EXPECT_TRUE(NearRgb(Rgb(31, 11), Expected(c.mode, c.parameter, 128, kSource, kBackground)));
        EXPECT_TRUE(NearRgb(Rgb(41, 11), Expected(c.mode, c.parameter, 255, kSource, kBackground)));
        EXPECT_EQ(Rgb(14, 11), kBackground);  // right edge exclusive
    }
}

TEST_F(DrawTest, ColorScaleDarkensImagesRectanglesAndLinesAndIsClamped) {
    const ImageHandle white = SolidImage("white.png", 2, 2, 0xFFFFFFFF);
    Fill(0);
    SetDrawColorScale(128, 300, -40);
    DrawRect(0, 0, 2, 2, 0xFFFFFF, 1);
    DrawImageAt(4, 0, white, 1);
    DrawImageAt(12, 0, white, 0);
    DrawLineSeg(8, 0, 9, 0, 0xFFFFFF, 1);
    for (int x : {0, 4, 8, 12}) EXPECT_TRUE(NearRgb(Rgb(x, 0), 0x80FF00, 1)) << x;
    // Scale applies before the blend.
    Fill(kBackground);
    SetDrawColorScale(0, 0, 0);
    SetBlendMode(BLEND_TRANSLUCENT, 128);
    DrawRect(0, 0, 2, 2, 0xFFFFFF, 1);
    EXPECT_TRUE(NearRgb(Rgb(0, 0), Expected(BLEND_TRANSLUCENT, 128, 255, 0, kBackground)));
}

TEST_F(DrawTest, ColorKeyCutsPixelsOnlyWithTheTransparentFlag) {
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
    const Case cases[] = {
        {green, BLEND_OPAQUE, 1, 0x0000FF, 0x000000},      {green, BLEND_OPAQUE, 0, 0x000000, 0x000000},
        {green, BLEND_TRANSLUCENT, 1, 0x0000FF, 0x000000}, {green, BLEND_TRANSLUCENT, 0, 0x000000, 0x000000},
        {green, BLEND_ADD_LIGHT, 1, 0x0000FF, 0x0000FF},   {black, BLEND_OPAQUE, 1, 0x00FF00, 0x0000FF},
        {black, BLEND_OPAQUE, 0, 0x00FF00, 0x000000},      {black, BLEND_INVERTED_TRANSLUCENT, 1, 0xFF00FF, 0x0000FF},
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

TEST_F(DrawTest, ClipEdgesAreExclusiveAndClearIgnoresThem) {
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

} // namespace

TEST_F(DrawTest, CentreRoundsDownMirrorAndNegativeScale) {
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

TEST_F(DrawTest, PivotAndRotationPlaceTheImageAboutThePoint) {
    const ImageHandle image = MarkedImage("marked.png", 16, 16);
    ClearScreen();
    EXPECT_EQ(DrawImageRotatedPivot(200, 200, 0, 0, 1.0, 0.0, image, 1, 0), 0);
    int redX = 0, redY = 0;
    Box box = DrawnBox(&redX, &redY);
    EXPECT_EQ(box.left, 200);
    EXPECT_EQ(box.top, 200);
    EXPECT_EQ(redX, 200);
    // A quarter turn clockwise about the centre: the top-left corner goes top-right.
    ClearScreen();
    EXPECT_EQ(DrawImageRotatedF(100.0f, 100.0f, 1.0, std::numbers::pi / 2, image, 1, 0), 0);
    box = DrawnBox(&redX, &redY);
    EXPECT_NEAR(box.left, 92, 1);
    EXPECT_NEAR(box.right, 107, 1);
    EXPECT_NEAR(redX, 107, 1);
    EXPECT_NEAR(redY, 92, 1);
    // Scale 0 draws nothing but is no error.
    ClearScreen();
    EXPECT_EQ(DrawImageRotatedF(100.0f, 100.0f, 0.0, 0.0, image, 1, 0), 0);
    EXPECT_EQ(DrawnBox(&redX, &redY).right, -1);
}

TEST_F(DrawTest, ImagePartIsCutToTheImageAndMirroredInPlace) {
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

TEST_F(DrawTest, LinesDrawBothEndsAndOutlinesTheBorder) {
    ClearScreen();
    DrawLineSeg(10, 10, 20, 10, 0xFFFFFF, 1);
    EXPECT_EQ(Rgb(10, 10), 0xFFFFFFu);
    EXPECT_EQ(Rgb(20, 10), 0xFFFFFFu);
    EXPECT_EQ(Rgb(21, 10), 0u);
    DrawRect(30, 30, 40, 40, 0x00FF00, 0);
    EXPECT_EQ(Rgb(30, 30), 0x00FF00u);
    EXPECT_EQ(Rgb(39, 39), 0x00FF00u);
    EXPECT_EQ(Rgb(40, 40), 0u);
    EXPECT_EQ(Rgb(35, 35), 0u);
    DrawLineSeg(100, 100, 100, 120, 0xFFFFFF, 5);  // a thick line is a quad around the line
    EXPECT_EQ(Rgb(101, 110), 0xFFFFFFu);
    EXPECT_EQ(Rgb(110, 110), 0u);
    EXPECT_EQ(MakeColor(1, 2, 3), 0x010203u);
    EXPECT_EQ(DrawDebugText(0, 200, "AB", 0xFFFFFF), 0);
}

TEST_F(DrawTest, FloatPositionsRoundDown) {
    // Column x of the 4x1 image has red 50x + 50.
    WritePng("row.png", 4, 1, {0xFF320000, 0xFF640000, 0xFF960000, 0xFFC80000});
    const ImageHandle image = LoadImageFile("row.png", 0);
    ClearScreen();
    DrawImageAtF(10.7f, 20.2f, image, 1);
    DrawImageAtF(-1.5f, 30.9f, image, 1);
    EXPECT_EQ(Rgb(10, 20), 0x320000u);
    EXPECT_EQ(Rgb(9, 20), 0u);
    EXPECT_EQ(Rgb(0, 30), 0x960000u);  // -1.5 is column -2, not -1
    EXPECT_EQ(Rgb(1, 30), 0xC80000u);
}

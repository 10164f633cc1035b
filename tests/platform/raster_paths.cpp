// Every instruction-set path of the rasterizer, on any number of threads,
// draws the same bytes as plain C++ on one.
#include "bits_log.h"
#include "graphics_headless.h"

namespace {

// A linear congruential generator seeded at 2024, so each new Sequence replays the same numbers.
// Int takes the top 24 bits modulo the range size, so Int(0, 9) gives 0 to 9 inclusive. Real
// scales the same bits by 2^-24, so it never returns hi.
struct Sequence {
    uint32_t state = 2024;
    uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    int Int(int lo, int hi) { return lo + int((Next() >> 8) % uint32_t(hi - lo + 1)); }
    double Real(double lo, double hi) { return lo + (hi - lo) * double(Next() >> 8) / 16777216.0; }
};

// A few hundred draws of every kind with random state, from a fixed seed.
void DrawScene(const std::vector<ImageHandle>& images) {
    // A fresh Sequence on each call, so every call draws exactly the same scene, which the
    // comparison in the test relies on.
    Sequence s;
    ClearScreen();
    // Blend mode, colour scale and filter are set again for every draw, but the clip changes only
    // now and then, so it is reset for each replay.
    SetDrawClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    for (int i = 0; i < 600; ++i) {
        // One draw in ten changes the clip. Left and top may be negative, and right and bottom may
        // run past the screen.
        if (s.Int(0, 9) == 0) SetDrawClip(s.Int(-20, 300), s.Int(-20, 200), s.Int(300, 700), s.Int(200, 500));
        SetBlendMode(s.Int(0, 4), s.Int(-20, 280));
        if (s.Int(0, 3) == 0) SetDrawColorScale(s.Int(0, 255), s.Int(0, 255), s.Int(0, 255));
        else SetDrawColorScale(255, 255, 255);
        SetScaleFilter(s.Int(0, 1));
        const ImageHandle image = images[size_t(s.Int(0, int(images.size()) - 1))];
        const int transparent = s.Int(0, 1), mirror = s.Int(0, 1);
        const float x = float(s.Real(-40, 680)), y = float(s.Real(-40, 520));
        switch (s.Int(0, 6)) {
        case 0: DrawImageRotatedF(x, y, s.Real(-3, 3), s.Real(-7, 7), image, transparent, mirror); break;
        case 1: DrawImageRotatedF(x, y, s.Real(0.05, 0.5), s.Real(0, 7), image, transparent, mirror); break;
        case 2: DrawImageRotated(int(x), int(y), s.Int(1, 3), 0.0, image, transparent, mirror); break;
        // Half the time x is cut toward zero to a whole pixel, while y keeps its fraction.
        case 3: DrawImageAtF(s.Int(0, 1) ? float(int(x)) : x, y, image, transparent); break;
        case 4:
            // Offsets start at -5 and sizes at 0, so some parts begin outside the image or are
            // empty.
            DrawImagePart(int(x), int(y), s.Int(-5, 20), s.Int(-5, 20), s.Int(0, 40), s.Int(0, 40), image,
                          transparent, mirror);
            break;
        case 5: DrawRect(int(x) - 50, int(y) - 50, int(x), int(y), s.Next() & 0xFFFFFF, s.Int(0, 1)); break;
        default: DrawLineSeg(int(x), int(y), s.Int(-50, 700), s.Int(-50, 530), s.Next() & 0xFFFFFF, s.Int(0, 1) ? 1 : 4);
        }
    }
}

} // namespace

using RasterPathTest = BandedTest;

TEST_P(RasterPathTest, EveryPathDrawsTheSameBytes) {
    // Odd sizes, one-texel rows and columns (the bilinear edge cases), alpha
    // and keyed texels.
    Sequence s;
    std::vector<ImageHandle> images;
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {7, 5}, {16, 16}, {33, 17}, {64, 48}};
    for (auto [w, h] : sizes) {
        std::vector<uint32_t> px(size_t(w) * h);
        for (uint32_t& p : px) p = s.Int(0, 5) == 0 ? 0xFF000000u : s.Next();
        const std::string name = std::to_string(w) + "x" + std::to_string(h) + ".png";
        WritePng(name, w, h, px);
        images.push_back(LoadImageFile(name.c_str(), 0));
        ASSERT_GT(images.back(), 0);
    }
    ImageHandle cells[6];
    // Three columns of cells 12 wide end at 36, past the sheet's 33 texels.
    ASSERT_EQ(LoadImageGrid("33x17.png", 6, 3, 2, 12, 9, cells), 0);  // the last column runs off the sheet
    images.insert(images.end(), cells, cells + 6);

    const std::vector<plat::test::RasterPath> paths = plat::test::AvailableRasterPaths();
    // Plain must come first, because it is the reference every path is held to.
    ASSERT_EQ(paths.front(), plat::test::RasterPath::Plain);
    plat::test::UseBandThreads(1);
    plat::test::UseRasterPath(plat::test::RasterPath::Plain);
    DrawScene(images);
    std::vector<uint32_t> plain;
    ASSERT_TRUE(plat::test::ReadBackBuffer(&plain));
    LogWords(plain);
    size_t drawn = 0;
    // The frame must have more than 30000 pixels that are not 0xFF000000, so the comparison cannot
    // pass on an almost empty frame.
    for (uint32_t p : plain) drawn += p != 0xFF000000u;
    EXPECT_GT(drawn, 30000u);
    // Plain is drawn again at the parameter's thread count, so Plain on several threads is checked
    // against Plain on one.
    plat::test::UseBandThreads(GetParam());
    for (plat::test::RasterPath path : paths) {
        SCOPED_TRACE(static_cast<int>(path));
        plat::test::UseRasterPath(path);
        EXPECT_EQ(plat::test::ActiveRasterPath(), path);
        DrawScene(images);
        std::vector<uint32_t> picture;
        ASSERT_TRUE(plat::test::ReadBackBuffer(&picture));
        // first starts past the end and keeps the lowest differing index, reported as x,y on a
        // 640-wide frame.
        size_t differ = 0, first = picture.size();
        for (size_t i = 0; i < picture.size(); ++i)
            if (picture[i] != plain[i]) differ++, first = std::min(first, i);
        EXPECT_EQ(differ, 0u) << "first at " << first % 640 << "," << first / 640;
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, RasterPathTest, ::testing::ValuesIn(kBandThreadCounts), BandThreadsName);

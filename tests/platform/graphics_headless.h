// The headless platform started in a fresh working folder, plus PNG fixtures
// written by the test itself.
#pragma once
#include <png.h>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "band_threads.h"
#include "files_temp_folder.h"
#include "platform/graphics.h"
#include "platform/testing.h"

// Writes a w x h PNG of 0xAARRGGBB pixels (row by row).
inline void WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& argb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_BGRA;
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, argb.data(), w * 4, nullptr), 0);
}

// A w x h image of one colour.
inline ImageHandle SolidImage(const std::string& path, int w, int h, uint32_t argb) {
    WritePng(path, w, h, std::vector<uint32_t>(size_t(w) * h, argb));
    return LoadImageFile(path.c_str(), 0);
}

class HeadlessTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        plat::test::UseHeadless(Options());
        ASSERT_EQ(InitKit(), 0);
        SetLoadColorKey(0, 0, 0);
    }
    void TearDown() override {
        ShutdownKit();
        plat::test::Reset();
        TempFolderTest::TearDown();
    }
    virtual plat::test::HeadlessOptions Options() const { return {}; }

    // Fills the whole picture with an opaque colour.
    static void Fill(uint32_t rgb) {
        SetBlendMode(BLEND_OPAQUE, 255);
        SetDrawColorScale(255, 255, 255);
        SetDrawClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        DrawRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, rgb, 1);
    }

    static uint32_t Rgb(int x, int y) { return plat::test::BackBufferPixel(x, y) & 0x00FFFFFF; }
};

// The same checks on every count of kBandThreadCounts, the parameter.
class BandedTest : public HeadlessTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        plat::test::UseBandThreads(GetParam());
    }
};

// Channels equal within the tolerance of SDL's integer blitters.
inline ::testing::AssertionResult NearRgb(uint32_t actual, uint32_t expected, int tolerance = 2) {
    for (int shift : {16, 8, 0}) {
        const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << (actual & 0xFFFFFF)
                                                 << ", want 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

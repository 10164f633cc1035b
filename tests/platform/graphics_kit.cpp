// Start-up, frame loop, screenshots and the no-raster mode of the headless kit.
#include <cstring>
#include "graphics_headless.h"
#include "platform/input.h"
#include "platform/streams.h"

using KitTest = HeadlessTest;

// After a close request every later pump returns -1, even across a double shutdown; draws made
// without a running kit still return 0 but leave the back buffer untouched.
TEST_F(KitTest, ClosedWindowStaysClosedAndShutdownIsSafeTwice) {
    EXPECT_EQ(PumpMessages(), 0);
    plat::test::RequestClose();
    // The request is seen at the next pump, and the -1 then sticks.
    EXPECT_EQ(PumpMessages(), -1);
    EXPECT_EQ(PumpMessages(), -1);
    ShutdownKit();
    ShutdownKit();
    EXPECT_EQ(PumpMessages(), -1);
    // Without a kit the rectangle is accepted and dropped: the pixel stays 0.
    EXPECT_EQ(DrawRect(0, 0, 10, 10, 0xFFFFFF, 1), 0);
    EXPECT_EQ(plat::test::BackBufferPixel(0, 0), 0u);
    // A new start has a new window.
    ASSERT_EQ(InitKit(), 0);
    EXPECT_EQ(PumpMessages(), 0);
}

// Sets a non-default blend mode and a clip so the later checks can tell whether they survive a
// present and a restart.
TEST_F(KitTest, PresentKeepsThePictureAndRestartStartsClean) {
    const ImageHandle image = SolidImage("w.png", 4, 4, 0xFFFFFFFF);
    SetBlendMode(BLEND_ADD_LIGHT, 10);
    SetDrawClip(0, 0, 5, 5);
    DrawRect(0, 0, 8, 8, 0xFFFFFF, 1);
    // (1, 1) lies inside the 0..5 clip, so it holds whatever the draw left.
    const uint32_t before = Rgb(1, 1);
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(plat::test::PresentCount(), 2);
    // Presenting does not clear or change the back buffer.
    EXPECT_EQ(Rgb(1, 1), before);
    DrawRect(0, 0, 8, 8, 0xFFFFFF, 1);  // the clip still holds after presenting
    // The rectangle reaches 8, but (6, 6) is past the clip's 5 and stays black.
    EXPECT_EQ(Rgb(6, 6), 0u);

    ShutdownKit();
    ASSERT_EQ(InitKit(), 0);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(image, &w, &h), -1);  // images went with the kit
    // After a restart the back buffer starts black.
    EXPECT_EQ(Rgb(1, 1), 0u);
    DrawRect(0, 0, 8, 8, 0xFFFFFF, 1);           // draw state back to defaults
    // With the clip back to the whole screen, the white rectangle reaches (6, 6) at its full
    // colour.
    EXPECT_EQ(Rgb(6, 6), 0xFFFFFFu);
}

namespace {

// Copies four bytes at `at` into a host-order integer; the caller must make sure at + 4 is within
// s.
uint32_t Le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
// The two-byte form of Le32, with the same bound on `at`.
uint16_t Le16(const std::string& s, size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, s.data() + at, 2);
    return v;
}

} // namespace

TEST_F(KitTest, ScreenshotIsABottomUpTwentyFourBitBmpOfTheRectangle) {
    ClearScreen();
    // Each rectangle covers one pixel, since the right and bottom edges are exclusive.
    DrawRect(10, 20, 11, 21, MakeColor(1, 2, 3), 1);       // top-left of the shot
    DrawRect(12, 22, 13, 23, MakeColor(200, 100, 50), 1);  // bottom-right
    PresentFrame();
    // Edges 10..13 and 20..23 give a 3 x 3 picture whose corners are the two pixels drawn above.
    ASSERT_EQ(SaveScreenRect(10, 20, 13, 23, "shot.bmp", SCREENSHOT_BMP, 80, 1, -1), 0);
    const std::string bmp = ReadFile("shot.bmp");
    const size_t rowBytes = 12;  // 3 pixels x 3 bytes, padded to 4
    // A 14-byte file header and a 40-byte info header, then 3 rows of 12 bytes: 90 bytes.
    ASSERT_EQ(bmp.size(), 54 + 3 * rowBytes);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // Offset 2 holds the whole file's size, offset 10 where the pixels start.
    EXPECT_EQ(Le32(bmp, 2), bmp.size());
    EXPECT_EQ(Le32(bmp, 10), 54u);
    EXPECT_EQ(Le32(bmp, 14), 40u);
    // A positive height of 3 means the rows are stored bottom-up.
    EXPECT_EQ(Le32(bmp, 18), 3u);
    EXPECT_EQ(Le32(bmp, 22), 3u);
    EXPECT_EQ(Le16(bmp, 28), 24u);
    EXPECT_EQ(Le32(bmp, 30), 0u);  // uncompressed
    // BMP keeps each pixel as blue, green, red, so the bytes are put back together as 0xRRGGBB;
    // pixel(2, 0) reads from offset 54 + 0 + 6 = 60.
    auto pixel = [&](int x, int fileRow) {
        const size_t at = 54 + fileRow * rowBytes + 3 * x;
        return uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 1])) << 8 | uint8_t(bmp[at]);
    };
    EXPECT_EQ(pixel(0, 2), 0x010203u);  // the top row is stored last
    // The bottom-right pixel is file row 0: MakeColor(200, 100, 50) is 0xC86432.
    EXPECT_EQ(pixel(2, 0), 0xC86432u);
    // The centre was never drawn after ClearScreen.
    EXPECT_EQ(pixel(1, 1), 0u);

    // The test dump holds the same picture.
    ASSERT_TRUE(plat::test::SaveBackBufferPng("dump.png"));
    // The dump covers the whole screen, so drawing it at the origin puts (12, 22) back where it
    // was.
    const ImageHandle dump = LoadImageFile("dump.png", 0);
    ClearScreen();
    DrawImageAt(0, 0, dump, 0);
    EXPECT_EQ(Rgb(12, 22), 0xC86432u);

    // Overwrites; the rectangle is cut to the screen; bad requests fail.
    EXPECT_EQ(SaveScreenRect(630, 470, 700, 500, "shot.bmp", SCREENSHOT_BMP, 80, 1, -1), 0);
    // The width of 10 shows the rectangle cut at x 640.
    EXPECT_EQ(Le32(ReadFile("shot.bmp"), 18), 10u);
    // Equal left and right edges make an empty rectangle, which is refused.
    EXPECT_EQ(SaveScreenRect(5, 5, 5, 10, "empty.bmp", SCREENSHOT_BMP, 80, 1, -1), -1);
    // A format value of 1 is refused here.
    EXPECT_EQ(SaveScreenRect(0, 0, 4, 4, "other.bmp", 1, 80, 1, -1), -1);
    EXPECT_EQ(SaveScreenRect(0, 0, 4, 4, "no/such/folder/x.bmp", SCREENSHOT_BMP, 80, 1, -1), -1);
}

class NoRasterTest : public HeadlessTest {
protected:
    plat::test::HeadlessOptions Options() const override {
        plat::test::HeadlessOptions o;
        o.raster = false;
        return o;
    }
};

// With no raster, handles and arguments are still checked: image + 1 is no loaded image and fails,
// while valid draws and presents succeed but leave no back buffer to read or save.
TEST_F(NoRasterTest, DrawsAreCheckedButNothingIsRasterised) {
    const ImageHandle image = SolidImage("w.png", 4, 4, 0xFFFFFFFF);
    ASSERT_GT(image, 0);
    EXPECT_EQ(DrawImageRotatedF(10, 10, 2.0, 1.0, image, 1, 1), 0);
    EXPECT_EQ(DrawImagePart(0, 0, 0, 0, 2, 2, image, 0, 0), 0);
    EXPECT_EQ(DrawImageAt(0, 0, image + 1, 1), -1);
    EXPECT_EQ(DrawRect(0, 0, 4, 4, 0xFFFFFF, 1), 0);
    EXPECT_EQ(ClearScreen(), 0);
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(plat::test::PresentCount(), 1);
    std::vector<uint32_t> pixels;
    EXPECT_FALSE(plat::test::ReadBackBuffer(&pixels));
    EXPECT_EQ(SaveScreenRect(0, 0, 4, 4, "shot.bmp", SCREENSHOT_BMP, 80, 1, -1), -1);
}

namespace {
// Counters bumped by the hooks in the test below, which sets them to zero first.
int streamStarts = 0, streamStops = 0;
} // namespace

using KitWiring = TempFolderTest;

// TempFolderTest does not start the kit, so the hooks can be set before the first InitKit.
TEST_F(KitWiring, StreamLayerHooksRunOnceAtStartAndOnceAtShutdown) {
    streamStarts = streamStops = 0;
    SetStreamLayerHooks({[] { ++streamStarts; }, [] { ++streamStops; }});
    plat::test::UseHeadless();
    ASSERT_EQ(InitKit(), 0);
    EXPECT_EQ(InitKit(), 0);  // already started: nothing happens again
    EXPECT_EQ(streamStarts, 1);
    EXPECT_EQ(streamStops, 0);
    ShutdownKit();
    // The second shutdown does nothing, so the stop hook has run once.
    ShutdownKit();
    EXPECT_EQ(streamStops, 1);
    // Empty hooks and a reset keep these hooks away from later tests.
    SetStreamLayerHooks({});
    plat::test::Reset();
}

class SdlComparisonTest : public HeadlessTest {
protected:
    plat::test::HeadlessOptions Options() const override {
        plat::test::HeadlessOptions o;
        o.sdlComparison = true;
        return o;
    }
};

// The benchmark's comparison path takes every kind of draw; its picture is
// SDL's and is not read back.
TEST_F(SdlComparisonTest, TakesEveryDrawWithoutAFrame) {
    const ImageHandle image = SolidImage("w.png", 8, 4, 0x80FFFFFF);
    ASSERT_GT(image, 0);
    // Walks each blend mode value from BLEND_OPAQUE to BLEND_INVERTED_TRANSLUCENT; mode % 2
    // switches the filter and the flags between 0 and 1 on alternate passes.
    for (int mode = BLEND_OPAQUE; mode <= BLEND_INVERTED_TRANSLUCENT; ++mode) {
        SetBlendMode(mode, 200);
        SetScaleFilter(mode % 2);
        EXPECT_EQ(DrawImageRotatedF(10.5f, 10, -2.0, 1.0, image, mode % 2, 1), 0);
        EXPECT_EQ(DrawImagePart(0, 0, 2, 1, 4, 2, image, 1, 1), 0);
        EXPECT_EQ(DrawRect(0, 0, 4, 4, 0xFFFFFF, mode % 2), 0);
        EXPECT_EQ(DrawLineSeg(0, 0, 9, 3, 0xFFFFFF, 1), 0);
    }
    EXPECT_EQ(ClearScreen(), 0);
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(DeleteImage(image), 0);
    std::vector<uint32_t> pixels;
    // The comparison path leaves no back buffer to read.
    EXPECT_FALSE(plat::test::ReadBackBuffer(&pixels));
}

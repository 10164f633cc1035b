// Draws are recorded and rasterized later, in bands, on one thread or
// several: whatever reads the frame sees every draw made before it, in order,
// and a draw shows the image it was given even when that image is deleted
// before the frame is read.
#include <functional>
#include "graphics_headless.h"

using RecordedDrawTest = BandedTest;

TEST_P(RecordedDrawTest, EveryReaderSeesEveryDrawMadeBeforeIt) {
    // Each reads the pixel (x, y) of the frame as 0x00RRGGBB.
    struct Reader {
        const char* name;
        std::function<uint32_t(int, int)> read;
    };
    const Reader readers[] = {
        {"BackBufferPixel", [](int x, int y) { return plat::test::BackBufferPixel(x, y) & 0xFFFFFF; }},
        {"ReadBackBuffer",
         [](int x, int y) {
             std::vector<uint32_t> argb;
             EXPECT_TRUE(plat::test::ReadBackBuffer(&argb));
             return argb.size() == 640 * 480 ? argb[size_t(y) * 640 + x] & 0xFFFFFF : 1u;
         }},
        {"SaveScreenRect",
         [this](int x, int y) {
             EXPECT_EQ(SaveScreenRect(x, y, x + 1, y + 1, "shot.bmp", SCREENSHOT_BMP, 80, 1, -1), 0);
             const std::string bmp = ReadFile("shot.bmp");
             if (bmp.size() < 57) return 1u;
             return uint32_t(uint8_t(bmp[56])) << 16 | uint32_t(uint8_t(bmp[55])) << 8 | uint8_t(bmp[54]);
         }},
        {"SaveBackBufferPng",
         [](int x, int y) {
             EXPECT_TRUE(plat::test::SaveBackBufferPng("dump.png"));
             png_image image{};
             image.version = PNG_IMAGE_VERSION;
             std::vector<uint32_t> argb(640 * 480);
             if (!png_image_begin_read_from_file(&image, "dump.png")) return 1u;
             image.format = PNG_FORMAT_BGRA;
             if (!png_image_finish_read(&image, nullptr, argb.data(), 640 * 4, nullptr)) return 1u;
             return argb[size_t(y) * 640 + x] & 0xFFFFFF;
         }},
    };
    uint32_t colour = 0x102030;
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        // Across every band; read in the first and the last.
        for (int i = 0; i < 3; i++) {
            colour = (colour * 7 + 0x0F0F0F) & 0xFFFFFF;
            DrawRect(0, 0, 640, 480, colour, 1);
            EXPECT_EQ(reader.read(5, 2), colour);
            EXPECT_EQ(reader.read(600, 477), colour);
        }
    }
    // The pixel count is read back too.
    const uint64_t before = plat::test::DrawnPixels();
    DrawRect(10, 100, 20, 400, 0xFFFFFF, 1);
    EXPECT_EQ(plat::test::DrawnPixels() - before, 3000u);
}

TEST_P(RecordedDrawTest, ADrawShowsItsImageEvenWhenTheImageGoesBeforeTheFrameIsRead) {
    // A new image of the same size may get the freed texels' memory; the
    // sanitizer catches any read of them after they are freed.
    Fill(0);
    const ImageHandle red = SolidImage("red.png", 640, 480, 0xFFFF0000);
    ASSERT_GT(red, 0);
    DrawImageAt(0, 0, red, 0);
    EXPECT_EQ(DeleteImage(red), 0);
    const ImageHandle green = SolidImage("green.png", 640, 480, 0xFF00FF00);
    ASSERT_GT(green, 0);
    SetDrawClip(320, 0, 640, 480);
    DrawImageAt(0, 0, green, 0);
    EXPECT_EQ(Rgb(10, 470), 0xFF0000u);
    EXPECT_EQ(Rgb(630, 10), 0x00FF00u);

    // All of them at once, a new image loaded before the frame is read.
    SetDrawClip(0, 0, 640, 480);
    DrawImageAt(0, 0, green, 0);
    EXPECT_EQ(DeleteAllImages(0), 0);
    const ImageHandle blue = SolidImage("blue.png", 640, 480, 0xFF0000FF);
    ASSERT_GT(blue, 0);
    EXPECT_EQ(Rgb(10, 470), 0x00FF00u);
}

TEST_P(RecordedDrawTest, MoreDrawsThanTheRecordHoldsRunEveryOneInOrder) {
    // Each pixel of the first rows twice, its second colour drawn tens of
    // thousands of draws after its first, and the thread count changed
    // while draws wait.
    constexpr int kPixels = 24576;
    auto first = [](int k) { return uint32_t(k) * 2654435761u & 0xFFFFFF; };
    Fill(0);
    const uint64_t before = plat::test::DrawnPixels();
    for (int k = 0; k < kPixels; k++) DrawRect(k % 640, k / 640, k % 640 + 1, k / 640 + 1, first(k), 1);
    for (int k = 0; k < kPixels; k++) {
        if (k == kPixels / 2) plat::test::UseBandThreads(GetParam() == 1 ? 4 : 1);
        DrawRect(k % 640, k / 640, k % 640 + 1, k / 640 + 1, ~first(k) & 0xFFFFFF, 1);
    }
    std::vector<uint32_t> argb;
    ASSERT_TRUE(plat::test::ReadBackBuffer(&argb));
    int wrong = 0;
    for (int k = 0; k < kPixels; k++) wrong += (argb[size_t(k)] & 0xFFFFFF) != (~first(k) & 0xFFFFFF);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(plat::test::DrawnPixels() - before, 2u * kPixels);
}

INSTANTIATE_TEST_SUITE_P(Bands, RecordedDrawTest, ::testing::ValuesIn(kBandThreadCounts), BandThreadsName);

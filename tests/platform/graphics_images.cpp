// Image loading, grids, handle lifetimes and bad files.
#include <set>
#include "graphics_headless.h"
#include "platform/log.h"

using ImageTest = HeadlessTest;

namespace {

// A one-row PNG in a given libpng format.
void WriteFormattedPng(const char* path, int width, png_uint_32 format, const void* pixels,
                       const void* colormap = nullptr, int entries = 0) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = 1;
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(entries);
    ASSERT_NE(png_image_write_to_file(&image, path, 0, pixels, 0, colormap), 0);
}

} // namespace

TEST_F(ImageTest, HandlesAreNeverZeroNeverReusedAndDeadOnesDoNothing) {
    WritePng("a.png", 3, 2, std::vector<uint32_t>(6, 0xFFFFFFFF));
    std::set<ImageHandle> seen;
    ImageHandle last = 0;
    for (int i = 0; i < 50; ++i) {
        last = LoadImageFile("a.png", 0);
        ASSERT_GT(last, 0);
        EXPECT_TRUE(seen.insert(last).second) << "handle " << last << " came back";
        if (i % 2 == 0) { EXPECT_EQ(DeleteImage(last), 0); }
    }
    int w = -5, h = -5;
    EXPECT_EQ(GetImageSize(last, &w, &h), 0);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);

    const ImageHandle deleted = *seen.begin();
    for (ImageHandle bad : {0, -1, deleted, last + 1, 0x7FFFFFFF}) {
        SCOPED_TRACE(bad);
        w = h = 7;
        EXPECT_EQ(GetImageSize(bad, &w, &h), -1);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(DeleteImage(bad), -1);
        EXPECT_EQ(DrawImageAt(0, 0, bad, 1), -1);
        EXPECT_EQ(DrawImageRotatedF(0, 0, 1.0, 0.0, bad, 1, 0), -1);
        EXPECT_EQ(DrawImageRotatedPivot(0, 0, 0, 0, 1.0, 0.0, bad, 1, 0), -1);
    }
    EXPECT_EQ(DeleteAllImages(0), 0);
    EXPECT_EQ(GetImageSize(last, &w, &h), -1);
    const ImageHandle after = LoadImageFile("a.png", 0);
    EXPECT_EQ(seen.count(after), 0u);
}

TEST_F(ImageTest, DecodesPaletteGrayAndSixteenBitFilesAndBackslashPaths) {
    // Gray: one byte per pixel; palette: two entries; then 16 bits per channel.
    std::filesystem::create_directories("img/sub");
    const uint8_t grayPixels[2] = {0x40, 0xFF};
    WriteFormattedPng("img/sub/gray.png", 2, PNG_FORMAT_GRAY, grayPixels);
    const uint8_t map[6] = {0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0};
    const uint8_t indices[2] = {1, 0};
    WriteFormattedPng("palette.png", 2, PNG_FORMAT_RGB_COLORMAP, indices, map, 2);
    const uint16_t deepPixel[3] = {0xFFFF, 0, 0xFFFF};
    WriteFormattedPng("deep.png", 1, PNG_FORMAT_LINEAR_RGB, deepPixel);

    const ImageHandle g = LoadImageFile("img\\sub\\gray.png", 0);
    const ImageHandle p = LoadImageFile("palette.png", 0);
    const ImageHandle d = LoadImageFile("deep.png", 0);
    ASSERT_GT(g, 0);
    ASSERT_GT(p, 0);
    ASSERT_GT(d, 0);
    ClearScreen();
    DrawImageAt(0, 0, g, 1);
    DrawImageAt(0, 1, p, 1);
    DrawImageAt(0, 2, d, 1);
    EXPECT_EQ(Rgb(0, 0), 0x404040u);
    EXPECT_EQ(Rgb(1, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(0, 1), 0xA0B0C0u);
    EXPECT_EQ(Rgb(1, 1), 0x102030u);
    EXPECT_EQ(Rgb(0, 2), 0xFF00FFu);
}

TEST_F(ImageTest, MissingTruncatedAndCorruptFilesGiveMinusOne) {
    WritePng("good.png", 8, 8, std::vector<uint32_t>(64, 0xFF123456));
    const std::string good = ReadFile("good.png");
    WriteFile("truncated.png", good.substr(0, good.size() / 2));
    std::string corrupt = good;
    for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    WriteFile("corrupt.png", corrupt);
    WriteFile("text.png", "not a picture at all");
    WriteFile("empty.png", "");
    // A header claiming a picture far too large to decode.
    std::string huge = good;
    huge[16] = 0x7F;
    WriteFile("huge.png", huge);

    SetLogEnabled(1);
    for (const char* path : {"missing.png", "truncated.png", "corrupt.png", "text.png", "empty.png", "huge.png"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(LoadImageFile(path, 0), -1);
        ImageHandle table[3] = {5, 5, 5};
        EXPECT_EQ(LoadImageGrid(path, 3, 2, 2, 4, 4, table), -1);
        for (ImageHandle h : table) EXPECT_EQ(h, -1);
    }
    EXPECT_NE(ReadFile("Log.txt").find("missing.png"), std::string::npos);
    // With the log off, failures leave no line.
    SetLogEnabled(0);
    EXPECT_EQ(LoadImageFile("quiet.png", 0), -1);
    SetLogEnabled(1);
    EXPECT_EQ(ReadFile("Log.txt").find("quiet.png"), std::string::npos);
}

TEST_F(ImageTest, GridCutsCellsInReadingOrderAndFramesPastTheSheetGetMinusOne) {
    // A 5x4 sheet of 2x2 cells: two full columns, a half column, two rows.
    std::vector<uint32_t> px(20);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) px[size_t(y) * 5 + x] = 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 1;
    WritePng("sheet.png", 5, 4, px);
    ImageHandle table[8];
    ASSERT_EQ(LoadImageGrid("sheet.png", 8, 3, 2, 2, 2, table), 0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GT(table[i], 0);
        int w = 0, h = 0;
        EXPECT_EQ(GetImageSize(table[i], &w, &h), 0);
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 2);
        ClearScreen();
        DrawImageAt(0, 0, table[i], 1);
        const uint32_t cx = 2 * (i % 3), cy = 2 * (i / 3);
        EXPECT_EQ(Rgb(0, 0), cx << 16 | cy << 8 | 1);
        // Cells running off the sheet's right edge are transparent there.
        EXPECT_EQ(Rgb(1, 1), i % 3 == 2 ? 0u : ((cx + 1) << 16 | (cy + 1) << 8 | 1));
    }
    EXPECT_EQ(table[6], -1);
    EXPECT_EQ(table[7], -1);
    ImageHandle bad[2] = {1, 1};
    EXPECT_EQ(LoadImageGrid("sheet.png", 2, 0, 2, 2, 2, bad), -1);
    EXPECT_EQ(bad[0], -1);
    EXPECT_EQ(LoadImageGrid("sheet.png", 2, 1, 1, 2, 2, nullptr), -1);
}

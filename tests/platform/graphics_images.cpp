// Image loading, grids, handle lifetimes and bad files.
#include <cstdio>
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

// Rows written with libpng's own writer (every row the same): any colour type and depth,
// optionally with a gAMA chunk, a palette and tRNS.
struct RawPng {
    int width = 1, height = 1, colorType = PNG_COLOR_TYPE_RGB_ALPHA, bitDepth = 8;
    std::vector<uint8_t> row;
    double gamma = 0;  // 0: no gAMA chunk
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;
    std::string compressedText; // "": no zTXt chunk
};

void WriteRawPng(const char* path, const RawPng& p) {
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), p.bitDepth, p.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (p.gamma > 0) png_set_gAMA(png, info, p.gamma);
    if (!p.palette.empty()) png_set_PLTE(png, info, p.palette.data(), static_cast<int>(p.palette.size()));
    if (!p.paletteAlpha.empty())
        png_set_tRNS(png, info, p.paletteAlpha.data(), static_cast<int>(p.paletteAlpha.size()), nullptr);
    png_text text{};
    if (!p.compressedText.empty()) {
        text.compression = PNG_TEXT_COMPRESSION_zTXt;
        text.key = const_cast<char*>("Comment");
        text.text = const_cast<char*>(p.compressedText.c_str());
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);
    for (int y = 0; y < p.height; ++y) png_write_row(png, p.row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

} // namespace

TEST_F(ImageTest, DecodesTheStoredValuesWithoutGammaAndRoundsSixteenBits) {
    SetLoadColorKey(0, 255, 0);
    // 8-bit RGBA under a gAMA of 1.0: the bytes as stored.
    RawPng linear;
    linear.width = 2;
    linear.gamma = 1.0;
    linear.row = {10, 20, 30, 255, 200, 128, 100, 255};
    WriteRawPng("linear.png", linear);
    // 16-bit RGBA, also gAMA 1.0: each channel rounded, v * 255 / 65535 to
    // the nearest (0x01FF is 1.99: 2; truncating would give 1).
    RawPng deep;
    deep.bitDepth = 16;
    deep.gamma = 1.0;
    deep.width = 2;
    deep.row = {0x01, 0xFF, 0x7F, 0xFF, 0xFE, 0x80, 0xFF, 0xFF, 0x00, 0xFF, 0x80, 0x80, 0x00, 0x00, 0x80, 0x7F};
    WriteRawPng("deep.png", deep);
    // A 4-bit palette with tRNS, and 16-bit grey.
    RawPng palette;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.bitDepth = 4;
    palette.width = 2;
    palette.palette = {{10, 100, 200}, {128, 64, 32}};
    palette.paletteAlpha = {255, 100};
    palette.row = {0x01};
    WriteRawPng("palette.png", palette);
    RawPng grey;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.bitDepth = 16;
    grey.gamma = 2.2;
    grey.row = {0x80, 0x80};
    WriteRawPng("grey.png", grey);

    struct Case {
        const char* path;
        std::vector<uint32_t> texels;  // 0xAARRGGBB, as the draws sample them
    };
    const Case cases[] = {
        {"linear.png", {0xFF0A141E, 0xFFC88064}},
        {"deep.png", {0xFF027FFE, 0x80018000}},
        {"palette.png", {0xFF0A64C8, 0x64804020}},
        {"grey.png", {0xFF808080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ImageHandle image = LoadImageFile(c.path, 0);
        ASSERT_GT(image, 0);
        for (size_t i = 0; i < c.texels.size(); ++i) {
            // Alpha shows through a translucent draw over black: a = alpha.
            ClearScreen();
            SetBlendMode(BLEND_OPAQUE, 255);
            DrawImagePart(0, 0, static_cast<int>(i), 0, 1, 1, image, 0, 0);
            EXPECT_EQ(Rgb(0, 0), c.texels[i] & 0xFFFFFF) << i;
            ClearScreen();
            SetBlendMode(BLEND_TRANSLUCENT, 255);
            DrawImagePart(0, 0, static_cast<int>(i), 0, 1, 1, image, 1, 0);
            const uint32_t a = c.texels[i] >> 24, r = (c.texels[i] >> 16) & 0xFF;
            EXPECT_EQ(Rgb(0, 0) >> 16, r * a / 255) << i;
        }
    }
}

TEST_F(ImageTest, PicturesOverThePixelBoundAreRefused) {
    // Valid files of one-bit grey, small on disk: 16,000 x 16,000 sides pass
    // one by one, but 256 Mpixel would take a gigabyte; one row over 64 Mpixel
    // is refused too.
    for (auto [w, h] : {std::pair{16000, 16000}, {8192, 8193}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        RawPng vast;
        vast.colorType = PNG_COLOR_TYPE_GRAY;
        vast.bitDepth = 1;
        vast.width = w;
        vast.height = h;
        vast.row.assign(size_t(w + 7) / 8, 0xA5);
        WriteRawPng("vast.png", vast);
        EXPECT_EQ(LoadImageFile("vast.png", 0), -1);
        ImageHandle table[2] = {5, 5};
        EXPECT_EQ(LoadImageGrid("vast.png", 2, 2, 1, 8, 8, table), -1);
        EXPECT_EQ(table[0], -1);
    }
}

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
    // The newest handle's slot a generation on, never handed out yet (the
    // number after the newest may be another slot's live handle).
    const ImageHandle unissued = last + (1 << 20);
    for (ImageHandle bad : {0, -1, deleted, unissued, 0x7FFFFFFF}) {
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

// libpng allocates what an ancillary chunk claims before reading it: a
// 96-byte file whose sPLT chunk claimed 1.1 GB asked for that much (the test
// programs stop at any one allocation past 1 GB). Text that inflates past the
// file's size is skipped, and the picture still loads; so does a file with
// bytes after its end chunk.
TEST_F(ImageTest, NoChunkIsGivenMoreThanTheFileHolds) {
    WritePng("good.png", 8, 8, std::vector<uint32_t>(64, 0xFF123456));
    const std::string good = ReadFile("good.png");
    const size_t afterHeader = 8 + 12 + 13;
    WriteFile("claim.png", good.substr(0, afterHeader) + std::string("\x43\0\0\0sPLT", 8) + good.substr(afterHeader));
    EXPECT_EQ(LoadImageFile("claim.png", 0), -1);
    WriteFile("trailing.png", good + std::string("\xFF\xFF\xFF\xFFjunk", 8));
    const ImageHandle trailing = LoadImageFile("trailing.png", 0);
    EXPECT_GT(trailing, 0);

    RawPng commented;
    commented.width = commented.height = 4;
    commented.row.assign(16, 0x80);
    commented.compressedText.assign(64 * 1024, 'a');
    WriteRawPng("commented.png", commented);
    ASSERT_LT(ReadFile("commented.png").size(), 1000u);
    const ImageHandle image = LoadImageFile("commented.png", 0);
    ASSERT_GT(image, 0);
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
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

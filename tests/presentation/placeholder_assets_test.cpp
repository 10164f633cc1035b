// The placeholder tree as files: every listed picture at its listed size on
// its transparent colour, image fonts with a glyph in every used cell.
#include <gtest/gtest.h>
#include <png.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include "placeholder_tree.h"
#include "core/asset_loader.h"

namespace {

// A decoded PNG as packed 3-byte RGB; width 0 means the read failed.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    uint32_t At(int x, int y) const {
        // No bounds check: callers keep x and y inside width and height.
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        // Packs into 0xRRGGBB, the same form as the keys the tests compare with.
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    // Pixels of a cell that are not the transparent colour.
    int Ink(int cx, int cy, int w, int h, uint32_t key) const {
        int n = 0;
        for (int y = cy; y < cy + h; ++y)
            for (int x = cx; x < cx + w; ++x) n += At(x, y) != key;
        return n;
    }
};

// The header read gives the size, the format is set to RGB before the buffer is sized from it, and
// width and height are set only when both libpng steps succeed.
Picture ReadPng(const std::string& file) {
    Picture pic;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return pic;
    image.format = PNG_FORMAT_RGB;
    pic.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pic.rgb.data(), 0, nullptr)) return pic;
    pic.width = static_cast<int>(image.width);
    pic.height = static_cast<int>(image.height);
    return pic;
}

class PlaceholderAssetsTest : public PlaceholderTreeTest {
protected:
    // Picture paths carry no extension; .png is added here, under the shared tree root.
    static Picture Read(const std::string& path) { return ReadPng(TreeRoot() + "/" + path + ".png"); }
};

// A file several lists load is written on the key of the first of them.
TEST_F(PlaceholderAssetsTest, EveryListedFileExistsAtItsSize) {
    // key is the latest ColorKey entry met across all lists in order, never reset between lists.
    uint32_t key = 0;
    std::set<std::string> seen;
    for (const NamedAssetList& list : AllAssetLists())
        for (const AssetEntry& e : list.entries) {
            if (e.kind == AssetKind::ColorKey) {
                key = uint32_t(e.keyR) << 16 | uint32_t(e.keyG) << 8 | e.keyB;
                continue;
            }
            if (!seen.insert(e.path).second) continue;
            if (e.kind == AssetKind::Sound) {
                std::ifstream in(TreeRoot() + "/" + e.path, std::ios::binary);
                char riff[4] = {};
                // A missing or short file leaves riff zeroed, so the check fails.
                in.read(riff, 4);
                EXPECT_EQ(std::string(riff, 4), "RIFF") << e.path;
                continue;
            }
            const Picture pic = Read(e.path);
            ASSERT_GT(pic.width, 0) << e.path;
            if (e.kind == AssetKind::Grid) {
                EXPECT_EQ(pic.width, e.columns * e.cellWidth) << e.path;
                EXPECT_EQ(pic.height, e.rows * e.cellHeight) << e.path;
            }
            // Grids whose cells are under 4 pixels on a side skip the corner check; 4 x 5 cells
            // are still checked.
            const bool tinyCells = e.kind == AssetKind::Grid && std::min(e.cellWidth, e.cellHeight) < 4;
            if (!tinyCells) { EXPECT_EQ(pic.At(0, 0), key) << e.path << ": corner on the transparent colour"; }
        }
    // These two pictures are not in the lists and are checked only for being readable.
    for (const char* start : {"Qd_v101patch/v101", "Qd/img/player/shot/myship03_op"})
        EXPECT_GT(Read(start).width, 0) << start;
}

TEST_F(PlaceholderAssetsTest, FontsHaveGlyphsInTheirUsedCells) {
    struct Case {
        const char* path;
        int columns, w, h;
        uint32_t key;
        std::set<int> empty;  // cells the game never draws from
        // Only cells 0 to cells - 1 are checked, e.g. the first 2 of the kanji sheet's top row.
        int cells;
    };
    const Case cases[] = {
        {"Qd/img/font/font_alphabet01", 26, 16, 16, 0x00FF00, {75, 76, 77}, 78},
        {"Qd/img/font/0123456789_score", 10, 9, 13, 0, {}, 10},
        {"Qd/img/font/0123456789_mini_G", 11, 4, 6, 0, {}, 11},
        {"Qd/img/font/font_alphabet02", 27, 4, 5, 0, {}, 27},
        {"Qd/img/font/kanji", 8, 13, 13, 0, {}, 2},
        {"Qd/img/screen/breakTimerFont", 12, 32, 32, 0, {}, 12},
    };
    for (const Case& c : cases) {
        const Picture pic = Read(c.path);
        ASSERT_GT(pic.width, 0) << c.path;
        // Distinct cell masks are collected; for font_alphabet01, 78 - 3 = 75 used cells need at
        // least 72 distinct shapes.
        std::set<std::vector<uint8_t>> shapes;
        for (int f = 0; f < c.cells; ++f) {
            // Cell f sits at column f % columns, row f / columns; cell 30 of font_alphabet01 is at
            // (64, 16).
            const int x0 = (f % c.columns) * c.w, y0 = (f / c.columns) * c.h;
            const int ink = pic.Ink(x0, y0, c.w, c.h, c.key);
            if (c.empty.count(f)) {
                EXPECT_EQ(ink, 0) << c.path << " cell " << f;
                continue;
            }
            EXPECT_GT(ink, 0) << c.path << " cell " << f;
            std::vector<uint8_t> shape;
            for (int y = y0; y < y0 + c.h; ++y)
                for (int x = x0; x < x0 + c.w; ++x) shape.push_back(pic.At(x, y) != c.key);
            shapes.insert(shape);
        }
        // Glyphs told apart: at most a few tiny cells may come out alike.
        EXPECT_GE(shapes.size() + 3, size_t(c.cells) - c.empty.size()) << c.path;
    }
}

} // namespace

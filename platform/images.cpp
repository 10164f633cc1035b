// PNG decoding and the image handle table. Each image keeps one decoded copy,
// the texels the rasterizer samples; each frame of a grid gets its cell's
// texels row after row, so a turned draw reads a few pages, not one a row of
// a wide sheet (whose rows would also share cache sets).
#include <png.h>
#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "platform/graphics.h"
#include "platform/handle_table.h"
#include "platform/log.h"
#include "platform/raster.h"
#include "platform/render_state.h"
#include "platform/streams.h"

static_assert(std::endian::native == std::endian::little, "texels are read as BGRA bytes");

namespace {

constexpr uint32_t kMaxImageSide = 16384;
// Far above any real sheet; a small file claiming more is refused before decoding.
constexpr uint64_t kMaxImagePixels = uint64_t{64} << 20;

// Decoded texels, width * height plus the padding the rasterizer may read.
struct Texels {
    uint32_t* data = nullptr;
    int width = 0, height = 0;
    Texels() = default;
    Texels(const Texels&) = delete;
    Texels& operator=(const Texels&) = delete;
    ~Texels() { std::free(data); }
};

struct Image {
    std::unique_ptr<const Texels> texels;
    plat::raster::Texture view;            // all of it
};

plat::detail::HandleTable<Image> images;
uint32_t colorKey = 0;  // 0x00RRGGBB

// libpng reads from memory; errors longjmp back to DecodePng.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->position) png_error(png, "truncated");
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
}

void IgnoreWarning(png_structp, png_const_charp) {}
// A bad file is an ordinary failure: no message, straight back to the caller.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng allocates what an ancillary chunk claims before reading it, even
// past its limit (that only draws a warning): every chunk up to IEND must fit
// in the file, as it must for the file to decode at all.
bool ChunksFit(const uint8_t* data, size_t size) {
    for (size_t at = 8; at + 8 <= size;) {
        const uint64_t length = uint64_t{data[at]} << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
        if (length + 12 > size - at) return false; // type, data and CRC
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    return true;
}

// Decodes straight into the buffer that is kept: malloc'd 0xAARRGGBB texels
// as stored in the file (no gamma handling is asked of libpng, so none
// happens), palette, grey and tRNS expanded, 16-bit channels rounded to 8.
// No object with a destructor lives here: libpng's errors longjmp out.
bool DecodePng(const uint8_t* data, size_t size, uint32_t** texelsOut, int* widthOut, int* heightOut) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0 || !ChunksFit(data, size)) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{data, size, 0};
    uint32_t* volatile texels = nullptr;
    png_bytep* volatile rows = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        std::free(texels);
        std::free(rows);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    // Text and profiles inflate to no more than the file holds; past that
    // they are skipped, with a warning.
    png_set_chunk_malloc_max(png, size);
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || uint64_t{width} * height > kMaxImagePixels) png_error(png, "size");
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != width * 4) png_error(png, "format");
    const size_t count = size_t{width} * height;
    const size_t padding = plat::raster::TexturePadding(width);
    texels = static_cast<uint32_t*>(std::malloc((count + padding) * 4));
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!texels || !rows) png_error(png, "memory");
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(texels + size_t{y} * width);
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fill(texels + count, texels + count + padding, 0u);
    *texelsOut = texels;
    *widthOut = static_cast<int>(width);
    *heightOut = static_cast<int>(height);
    return true;
}

// Reads and decodes a PNG through the stream table and applies the colour key.
std::unique_ptr<Texels> LoadSheet(const char* path) {
    std::vector<uint8_t> bytes;
    auto sheet = std::make_unique<Texels>();
    if (!path || !ReadWholeStream(path, &bytes) ||
        !DecodePng(bytes.data(), bytes.size(), &sheet->data, &sheet->width, &sheet->height)) {
        WriteLogLine(("画像ファイルの読み込みに失敗しました: " + std::string(path ? path : "") + "\n").c_str());
        return nullptr;
    }
    const size_t count = size_t(sheet->width) * size_t(sheet->height);
    for (uint32_t* p = sheet->data; p != sheet->data + count; ++p)
        if ((*p & 0x00FFFFFF) == colorKey) *p = 0;
    return sheet;
}

// The view's clear margins are measured once, here.
plat::raster::Texture ViewOf(const Texels& texels, int x, int y, int w, int h) {
    plat::raster::Texture view{texels.data + size_t(y) * texels.width + x, texels.width, w, h};
    plat::raster::MeasureClearMargins(&view);
    return view;
}

ImageHandle Store(std::unique_ptr<const Texels> texels, const plat::raster::Texture& view) {
    return images.Add(std::make_unique<Image>(Image{std::move(texels), view}));
}

// A w x h cell from (x, y), in its own texels; transparent where it runs off
// the sheet.
ImageHandle StoreCell(const Texels& sheet, int x, int y, int w, int h) {
    auto own = std::make_unique<Texels>();
    const size_t count = size_t(w) * size_t(h);
    own->data = static_cast<uint32_t*>(std::calloc(count + plat::raster::TexturePadding(size_t(w)), 4));
    if (!own->data) return -1;
    own->width = w;
    own->height = h;
    const int columns = std::min(w, sheet.width - x);
    for (int row = 0; row < h && y + row < sheet.height && columns > 0; ++row)
        std::memcpy(own->data + size_t(row) * w, sheet.data + size_t(y + row) * sheet.width + x,
                    size_t(columns) * 4);
    const plat::raster::Texture view = ViewOf(*own, 0, 0, w, h);
    return Store(std::move(own), view);
}

} // namespace

namespace plat::render {

bool LookUpImage(int32_t handle, plat::raster::Texture* out) {
    const Image* image = images.Get(handle);
    if (!image) return false;
    *out = image->view;
    return true;
}

} // namespace plat::render

ImageHandle LoadImageFile(const char* path, int) {
    std::unique_ptr<Texels> sheet = LoadSheet(path);
    if (!sheet) return -1;
    const plat::raster::Texture view = ViewOf(*sheet, 0, 0, sheet->width, sheet->height);
    return Store(std::move(sheet), view);
}

int LoadImageGrid(const char* path, int count, int columns, int rows, int cellWidth, int cellHeight,
                  ImageHandle* table) {
    if (!table || count <= 0) return -1;
    const bool shapeOk = columns > 0 && rows > 0 && cellWidth > 0 && cellHeight > 0 &&
                         cellWidth <= int64_t{kMaxImageSide} && cellHeight <= int64_t{kMaxImageSide} &&
                         uint64_t(cellWidth) * uint64_t(cellHeight) <= kMaxImagePixels &&
                         int64_t{cellWidth} * columns <= kMaxImageSide * 4 &&
                         int64_t{cellHeight} * rows <= kMaxImageSide * 4;
    std::unique_ptr<const Texels> sheet = shapeOk ? LoadSheet(path) : nullptr;
    if (!sheet) {
        for (int i = 0; i < count; ++i) table[i] = -1;
        return -1;
    }
    const int64_t cells = int64_t{columns} * rows;
    for (int i = 0; i < count; ++i) {
        // Frames past the sheet's cells draw nothing.
        table[i] = i < cells ? StoreCell(*sheet, cellWidth * (i % columns), cellHeight * (i / columns), cellWidth,
                                         cellHeight)
                             : -1;
    }
    return 0;
}

int SetLoadColorKey(int r, int g, int b) {
    colorKey = MakeColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    return 0;
}

int GetImageSize(ImageHandle handle, int* width, int* height) {
    const Image* image = images.Get(handle);
    if (width) *width = image ? image->view.width : 0;
    if (height) *height = image ? image->view.height : 0;
    return image ? 0 : -1;
}

// Recorded draws read the texels when they run: the frame is finished before
// any are freed.
int DeleteImage(ImageHandle handle) {
    if (!images.Get(handle)) return -1;
    plat::raster::Finish();
    images.Remove(handle);
    plat::render::ComparisonForget(handle);
    return 0;
}

int DeleteAllImages(int) {
    plat::raster::Finish();
    images.RemoveAll();
    plat::render::ComparisonForgetAll();
    return 0;
}

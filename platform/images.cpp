// PNG decoding and the image handle table. Each image keeps one decoded copy,
// the texels the rasterizer samples; each frame of a grid gets its cell's
// texels row after row, so a turned draw reads a few pages, not one a row of
// a wide sheet (whose rows would also share cache sets). Files are read and
// decoded on the loader threads (ahead of time when the game asks for that);
// the handles are made on the game thread when the game loads the file.
#include <png.h>
#include <algorithm>
#include <atomic>
#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>
#include "platform/decode_threads.h"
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

// libpng reads from memory; errors longjmp back to DecodePng. A cancel ends
// the decode as a bad file would.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t position;
    const std::atomic<bool>* cancel;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->cancel->load(std::memory_order_relaxed)) png_error(png, "cancelled");
    if (length > reader->size - reader->position) png_error(png, "truncated");
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
}

void IgnoreWarning(png_structp, png_const_charp) {}
// A bad file is an ordinary failure: no message, straight back to the caller.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng's own allocations; one that fails marks the decode as out of memory.
png_voidp PngMalloc(png_structp png, png_alloc_size_t bytes) {
    void* p = std::malloc(bytes);
    if (!p) *static_cast<bool*>(png_get_mem_ptr(png)) = true;
    return p;
}
void PngFree(png_structp, png_voidp p) { std::free(p); }

// The file's widest pixels (16-bit RGBA) in each of libpng's two rows, its
// inflate window and state, and its structures.
uint64_t LibpngBytes(uint64_t width) { return 2 * (width * 8 + 64) + (uint64_t{128} << 10); }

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
// False for a file that does not decode, with outOfMemory set when an
// allocation failed. No object with a destructor lives here: libpng's errors
// longjmp out.
bool DecodePng(const uint8_t* data, size_t size, const std::atomic<bool>& cancel, bool* outOfMemory,
               uint32_t** texelsOut, int* widthOut, int* heightOut) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0 || !ChunksFit(data, size)) return false;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning,
                                               outOfMemory, PngMalloc, PngFree);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{data, size, 0, &cancel};
    uint32_t* volatile texels = nullptr;
    png_bytep* volatile rows = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        std::free(texels);
        std::free(rows);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    // Of the ancillary chunks only tRNS changes the texels: the rest (text,
    // profiles, ...) are skipped unread, so none takes memory.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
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
    if (!plat::detail::DecodeAllocationFails((count + padding) * 4))
        texels = static_cast<uint32_t*>(std::malloc((count + padding) * 4));
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!texels || !rows) {
        *outOfMemory = true;
        png_error(png, "memory");
    }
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

// The view's clear margins are measured once, here.
plat::raster::Texture ViewOf(const Texels& texels, int x, int y, int w, int h) {
    plat::raster::Texture view{texels.data + size_t(y) * texels.width + x, texels.width, w, h};
    plat::raster::MeasureClearMargins(&view);
    return view;
}

// The texels of a w x h picture with the padding the rasterizer may read.
uint64_t TexelBytes(uint64_t w, uint64_t h) { return (w * h + plat::raster::TexturePadding(w)) * 4; }
// Besides its texels: its image, texel and view records; and the job's own.
constexpr uint64_t kPictureRecordBytes = 256;
constexpr uint64_t kJobRecordBytes = uint64_t{64} << 10;

// A w x h cell from (x, y), in its own texels; transparent where it runs off
// the sheet. Throws std::bad_alloc when there is no memory for it.
std::unique_ptr<Image> CutCell(const Texels& sheet, int x, int y, int w, int h) {
    auto own = std::make_unique<Texels>();
    plat::detail::CheckDecodeMemory(TexelBytes(w, h));
    own->data = static_cast<uint32_t*>(std::calloc(TexelBytes(w, h) / 4, 4));
    if (!own->data) throw std::bad_alloc();
    own->width = w;
    own->height = h;
    const int columns = std::min(w, sheet.width - x);
    for (int row = 0; row < h && y + row < sheet.height && columns > 0; ++row)
        std::memcpy(own->data + size_t(row) * w, sheet.data + size_t(y + row) * sheet.width + x,
                    size_t(columns) * 4);
    const plat::raster::Texture view = ViewOf(*own, 0, 0, w, h);
    return std::make_unique<Image>(Image{std::move(own), view});
}

// How a file is cut into frames; no frames: one whole image.
struct Cut {
    int frames = 0, columns = 0, rows = 0, width = 0, height = 0;
};

bool CutFits(const Cut& c) {
    return c.columns > 0 && c.rows > 0 && c.width > 0 && c.height > 0 && c.width <= int64_t{kMaxImageSide} &&
           c.height <= int64_t{kMaxImageSide} && uint64_t(c.width) * uint64_t(c.height) <= kMaxImagePixels &&
           int64_t{c.width} * c.columns <= kMaxImageSide * 4 && int64_t{c.height} * c.rows <= kMaxImageSide * 4;
}

// The most a decode holds at once, from the PNG's head and the file's size:
// the file read whole; then the file, the texels, their row pointers and
// libpng's working memory; then the texels and the cells cut from them. A
// head the decode does not take: the file alone, which it then refuses.
constexpr size_t kPngHead = 24;  // signature, IHDR's length and type, width, height
uint64_t HeldAtMost(const uint8_t (&head)[kPngHead], uint64_t fileSize, const Cut& cut) {
    const auto be32 = [&](size_t at) {
        return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 | head[at + 3];
    };
    const uint64_t width = be32(16), height = be32(20);
    const uint64_t read = fileSize + plat::detail::kReadOverhead;
    if (png_sig_cmp(head, 0, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0 || width == 0 || height == 0 ||
        width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        return read;
    const uint64_t texels = TexelBytes(width, height);
    const uint64_t decode = fileSize + texels + height * sizeof(png_bytep) + LibpngBytes(width);
    const uint64_t cells = std::min<uint64_t>(cut.frames, uint64_t(cut.columns) * uint64_t(cut.rows));
    const uint64_t pictures = cut.frames == 0
                                  ? kPictureRecordBytes
                                  : cells * TexelBytes(cut.width, cut.height) + cut.frames * kPictureRecordBytes;
    return std::max({read, decode, texels + pictures}) + kJobRecordBytes;
}

uint32_t KeyColor(int r, int g, int b) {
    return MakeColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

// One file read, decoded, keyed and cut: its pictures in frame order (null
// for frames past the sheet's cells).
class ImageJob : public plat::detail::DecodeJob {
public:
    ImageJob(const char* path, uint32_t key, const Cut& cut) : key_(key), cut_(cut), source_(LocateAsset(path)) {}
    uint64_t Measure() override {
        if (!source_) return 0;
        uint8_t head[kPngHead] = {};
        source_->ReadHead(head, sizeof head);
        return HeldAtMost(head, source_->Size(), cut_);
    }
    uint64_t Weight() const override { return heldBytes_; }
    void Run(const std::atomic<bool>& cancel) override {
        const std::unique_ptr<AssetSource> source = std::move(source_);
        auto sheet = std::make_unique<Texels>();
        {
            AssetBytes bytes;
            if (!source || !source->Read(&bytes, cancel)) return;
            bool outOfMemory = false;
            if (!DecodePng(bytes.data(), bytes.size(), cancel, &outOfMemory, &sheet->data, &sheet->width,
                           &sheet->height)) {
                if (outOfMemory) throw std::bad_alloc();
                return;
            }
        }
        const size_t count = size_t(sheet->width) * size_t(sheet->height);
        for (uint32_t* p = sheet->data; p != sheet->data + count; ++p)
            if ((*p & 0x00FFFFFF) == key_) *p = 0;
        if (cut_.frames == 0) {
            const plat::raster::Texture view = ViewOf(*sheet, 0, 0, sheet->width, sheet->height);
            pictures.push_back(std::make_unique<Image>(Image{std::move(sheet), view}));
        } else {
            const int64_t cells = int64_t{cut_.columns} * cut_.rows;
            for (int i = 0; i < cut_.frames; ++i) {
                // Frames past the sheet's cells draw nothing.
                pictures.push_back(i < cells ? CutCell(*sheet, cut_.width * (i % cut_.columns),
                                                       cut_.height * (i / cut_.columns), cut_.width, cut_.height)
                                             : nullptr);
            }
        }
        for (const std::unique_ptr<Image>& picture : pictures)
            if (picture) heldBytes_ += TexelBytes(picture->texels->width, picture->texels->height) + kPictureRecordBytes;
        ok = true;
    }

    bool ok = false;
    std::vector<std::unique_ptr<Image>> pictures;

private:
    uint32_t key_;
    Cut cut_;
    std::unique_ptr<AssetSource> source_;
    uint64_t heldBytes_ = 0;
};

std::string JobName(const char* path, uint32_t key, const Cut& c) {
    return "image " + std::to_string(key) + " " + std::to_string(c.frames) + " " + std::to_string(c.columns) + " " +
           std::to_string(c.rows) + " " + std::to_string(c.width) + " " + std::to_string(c.height) + " " + path;
}

void LogNotLoaded(const char* path) {
    WriteLogLine(("画像ファイルの読み込みに失敗しました: " + std::string(path ? path : "") + "\n").c_str());
}

// Out of memory: the file is not loaded, as one that does not decode.
void NotLoadedForMemory(const char* path) {
    LogNotLoaded(path);
    plat::detail::SayNotLoaded("Image not loaded", path, "out of memory", false);
}

// The file's pictures under the colour key set now: decoded ahead when asked
// for, else now. Null, with a log line, when it did not load.
std::unique_ptr<ImageJob> TakeImage(const char* path, const Cut& cut) {
    std::unique_ptr<ImageJob> image;
    if (path) {
        const uint32_t key = colorKey;
        try {
            std::unique_ptr<plat::detail::DecodeJob> job = plat::detail::TakeDecode(
                JobName(path, key, cut), [&] { return std::make_unique<ImageJob>(path, key, cut); });
            image.reset(static_cast<ImageJob*>(job.release()));
        } catch (const std::bad_alloc&) {
            NotLoadedForMemory(path);
            return nullptr;
        }
    }
    if (image && image->ok) return image;
    LogNotLoaded(path);
    return nullptr;
}

// A picture's handle; std::bad_alloc when the table has no memory for it.
ImageHandle AddImage(std::unique_ptr<Image> picture) {
    plat::detail::CheckHandleMemory();
    return images.Add(std::move(picture));
}

// Without memory for it, it is only not asked for ahead.
void PrefetchImage(const char* path, const Cut& cut, int r, int g, int b) {
    const uint32_t key = KeyColor(r, g, b);
    try {
        plat::detail::PrefetchDecode(JobName(path, key, cut),
                                     [&] { return std::make_unique<ImageJob>(path, key, cut); });
    } catch (const std::bad_alloc&) {
    }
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
    std::unique_ptr<ImageJob> image = TakeImage(path, Cut{});
    if (!image) return -1;
    try {
        return AddImage(std::move(image->pictures[0]));
    } catch (const std::bad_alloc&) {
        NotLoadedForMemory(path);
        return -1;
    }
}

int LoadImageGrid(const char* path, int count, int columns, int rows, int cellWidth, int cellHeight,
                  ImageHandle* table) {
    if (!table || count <= 0) return -1;
    for (int i = 0; i < count; ++i) table[i] = -1;
    const Cut cut{count, columns, rows, cellWidth, cellHeight};
    std::unique_ptr<ImageJob> image = CutFits(cut) ? TakeImage(path, cut) : nullptr;
    if (!image) return -1;
    try {
        for (int i = 0; i < count; ++i)
            if (image->pictures[i]) table[i] = AddImage(std::move(image->pictures[i]));
    } catch (const std::bad_alloc&) {
        // The whole grid goes, as for a file that does not decode.
        for (int i = 0; i < count; ++i) images.Remove(std::exchange(table[i], -1));
        NotLoadedForMemory(path);
        return -1;
    }
    return 0;
}

int PrefetchImageFile(const char* path, int keyR, int keyG, int keyB) {
    if (!path) return -1;
    PrefetchImage(path, Cut{}, keyR, keyG, keyB);
    return 0;
}

int PrefetchImageGrid(const char* path, int count, int columns, int rows, int cellWidth, int cellHeight, int keyR,
                      int keyG, int keyB) {
    const Cut cut{count, columns, rows, cellWidth, cellHeight};
    if (!path || count <= 0 || !CutFits(cut)) return -1;
    PrefetchImage(path, cut, keyR, keyG, keyB);
    return 0;
}

int SetLoadColorKey(int r, int g, int b) {
    colorKey = KeyColor(r, g, b);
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

// PNG decoding, the image handle table and the textures behind each image.
#include <SDL.h>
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
#include "platform/render_state.h"
#include "platform/streams.h"

static_assert(std::endian::native == std::endian::little, "pixels are read as BGRA bytes");

namespace {

constexpr uint32_t kMaxImageSide = 16384;

// Texture variants, built when first needed: SDL can neither ignore texel
// alpha under blending nor invert the source colour.
enum Variant { kBase, kOpaque, kInverted, kInvertedOpaque, kPremultiplied, kVariantCount };

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, colour-keyed pixels 0
    bool fullyOpaque = true;       // every alpha 255: the base serves as the opaque variant
    bool partialAlpha = false;     // some 0 < alpha < 255: multiply needs premultiplied colour
    mutable SDL_Texture* textures[kVariantCount] = {};  // dropped with the renderer
};

plat::detail::HandleTable<Image> images;
uint32_t colorKey = 0;  // 0x00RRGGBB

void DestroyTextures(const Image& image) {
    for (SDL_Texture*& t : image.textures) {
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
    }
}

// libpng reads from memory; errors longjmp back to DecodePngRaw.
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

// Decodes to malloc'd BGRA rows (0xAARRGGBB words). No object with a
// destructor lives in this function: libpng's errors longjmp out of its calls.
bool DecodePngRaw(const uint8_t* data, size_t size, uint32_t** pixelsOut, int* widthOut,
                  int* heightOut) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{data, size, 0};
    uint32_t* volatile pixels = nullptr;
    png_bytep* volatile rows = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        std::free(pixels);
        std::free(rows);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || png_get_rowbytes(png, info) != width * 4) png_error(png, "format");
    pixels = static_cast<uint32_t*>(std::malloc(size_t{width} * height * 4));
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!pixels || !rows) png_error(png, "memory");
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(pixels + size_t{y} * width);
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    *pixelsOut = pixels;
    *widthOut = static_cast<int>(width);
    *heightOut = static_cast<int>(height);
    return true;
}

struct Sheet {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Reads and decodes a PNG through the stream table and applies the colour key.
bool LoadSheet(const char* path, Sheet* sheet) {
    std::vector<uint8_t> bytes;
    uint32_t* raw = nullptr;
    if (!path || !ReadWholeStream(path, &bytes) ||
        !DecodePngRaw(bytes.data(), bytes.size(), &raw, &sheet->width, &sheet->height)) {
        WriteLogLine(("画像ファイルの読み込みに失敗しました: " + std::string(path ? path : "") + "\n").c_str());
        return false;
    }
    const size_t count = size_t(sheet->width) * size_t(sheet->height);
    sheet->pixels.assign(raw, raw + count);
    std::free(raw);
    for (uint32_t& p : sheet->pixels)
        if ((p & 0x00FFFFFF) == colorKey) p = 0;
    return true;
}

void ClassifyAlpha(Image& image) {
    for (uint32_t p : image.pixels) {
        const uint32_t a = p >> 24;
        if (a != 255) image.fullyOpaque = false;
        if (a != 0 && a != 255) image.partialAlpha = true;
    }
}

// A w x h cell of the sheet from (x, y); parts beyond the sheet stay transparent.
Image CutCell(const Sheet& sheet, int x, int y, int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(size_t(w) * size_t(h), 0);
    for (int row = 0; row < h && y + row < sheet.height; ++row) {
        const int columns = std::min(w, sheet.width - x);
        if (columns <= 0) break;
        std::memcpy(&image.pixels[size_t(row) * w], &sheet.pixels[size_t(y + row) * sheet.width + x],
                    size_t(columns) * 4);
    }
    ClassifyAlpha(image);
    return image;
}

uint32_t Transform(uint32_t p, Variant variant) {
    uint32_t a = p >> 24;
    switch (variant) {
    case kOpaque: return p | 0xFF000000u;
    case kInverted: return a == 0 ? p : (p ^ 0x00FFFFFFu);
    case kInvertedOpaque: return (p == 0 ? p : (p ^ 0x00FFFFFFu)) | 0xFF000000u;
    case kPremultiplied: {
        uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
        return (a << 24) | (r << 16) | (g << 8) | b;
    }
    default: return p;
    }
}

SDL_Texture* TextureOf(Image& image, Variant variant) {
    if (variant == kOpaque && image.fullyOpaque) variant = kBase;
    if (variant == kPremultiplied && !image.partialAlpha) variant = kBase;
    SDL_Texture*& texture = image.textures[variant];
    if (texture) return texture;
    SDL_Renderer* renderer = plat::render::Current().renderer;
    if (!renderer) return nullptr;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                image.width, image.height);
    if (!texture) return nullptr;
    if (variant == kBase) {
        SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
    } else {
        std::vector<uint32_t> converted(image.pixels.size());
        for (size_t i = 0; i < converted.size(); ++i) converted[i] = Transform(image.pixels[i], variant);
        SDL_UpdateTexture(texture, nullptr, converted.data(), image.width * 4);
    }
    return texture;
}

ImageHandle StoreWithTexture(Image&& image) {
    const ImageHandle handle = images.Add(std::make_unique<Image>(std::move(image)));
    if (handle > 0) TextureOf(*images.Get(handle), kBase);  // upload while loading, not mid-game
    return handle;
}

} // namespace

namespace plat::render {

bool PrepareImage(int32_t handle, bool transparent, DrawSource* out) {
    Image* image = images.Get(handle);
    if (!image) return false;
    out->width = image->width;
    out->height = image->height;
    out->texture = nullptr;
    if (!Current().renderer) return true;
    const DrawState& s = State();
    // Transparent flag 0 takes texel alpha as 255; opaque mode then simply copies.
    Variant variant = transparent ? kBase : kOpaque;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    int alpha = s.parameter;
    int r = s.scaleR, g = s.scaleG, b = s.scaleB;
    switch (s.mode) {
    case BLEND_TRANSLUCENT: break;
    case BLEND_ADD_LIGHT: blend = SDL_BLENDMODE_ADD; break;
    case BLEND_MULTIPLY:
        // SDL multiplies d*s + d*(1-a); premultiplied colour times p gives d*(s*a + 1 - a).
        blend = SDL_BLENDMODE_MUL;
        if (transparent) variant = kPremultiplied;
        r = r * alpha / 255;
        g = g * alpha / 255;
        b = b * alpha / 255;
        break;
    case BLEND_INVERTED_TRANSLUCENT: variant = transparent ? kInverted : kInvertedOpaque; break;
    default:
        alpha = 255;
        if (!transparent) blend = SDL_BLENDMODE_NONE;
        break;
    }
    SDL_Texture* texture = TextureOf(*image, variant);
    if (!texture) return true;
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(alpha));
    SDL_SetTextureColorMod(texture, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b));
    SDL_SetTextureScaleMode(texture, s.filter == SAMPLE_BILINEAR ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    out->texture = texture;
    return true;
}

void ReleaseAllTextures() {
    images.ForEach(DestroyTextures);
}

} // namespace plat::render

ImageHandle LoadImageFile(const char* path, int) {
    Sheet sheet;
    if (!LoadSheet(path, &sheet)) return -1;
    Image image;
    image.width = sheet.width;
    image.height = sheet.height;
    image.pixels = std::move(sheet.pixels);
    ClassifyAlpha(image);
    return StoreWithTexture(std::move(image));
}

int LoadImageGrid(const char* path, int count, int columns, int rows, int cellWidth, int cellHeight,
                  ImageHandle* table) {
    if (!table || count <= 0) return -1;
    Sheet sheet;
    const bool shapeOk = columns > 0 && rows > 0 && cellWidth > 0 && cellHeight > 0 &&
                         int64_t{cellWidth} * columns <= kMaxImageSide * 4 &&
                         int64_t{cellHeight} * rows <= kMaxImageSide * 4;
    if (!shapeOk || !LoadSheet(path, &sheet)) {
        for (int i = 0; i < count; ++i) table[i] = -1;
        return -1;
    }
    const int64_t cells = int64_t{columns} * rows;
    for (int i = 0; i < count; ++i) {
        if (i >= cells) {
            table[i] = -1;  // frames past the sheet's cells draw nothing
            continue;
        }
        table[i] = StoreWithTexture(CutCell(sheet, cellWidth * (i % columns), cellHeight * (i / columns),
                                            cellWidth, cellHeight));
    }
    return 0;
}

int SetLoadColorKey(int r, int g, int b) {
    colorKey = MakeColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    return 0;
}

int GetImageSize(ImageHandle handle, int* width, int* height) {
    const Image* image = images.Get(handle);
    if (width) *width = image ? image->width : 0;
    if (height) *height = image ? image->height : 0;
    return image ? 0 : -1;
}

int DeleteImage(ImageHandle handle) {
    std::unique_ptr<Image> image = images.Remove(handle);
    if (!image) return -1;
    DestroyTextures(*image);
    return 0;
}

int DeleteAllImages(int) {
    for (std::unique_ptr<Image>& image : images.RemoveAll()) DestroyTextures(*image);
    return 0;
}

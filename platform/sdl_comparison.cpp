// The frame benchmark's comparison: the platform's draws through SDL's
// software renderer into a memory surface, the way the platform drew before
// it had its own rasterizer (one texture per image, variants where SDL cannot
// express the mode). Selected only by a test hook; its pixels are SDL's.
#include <SDL.h>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>
#include "platform/graphics.h"
#include "platform/render_state.h"

namespace {

enum Variant { kBase, kOpaque, kInverted, kVariantCount };

struct Textures {
    SDL_Texture* variant[kVariantCount] = {};
};

struct Comparison {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    std::unordered_map<int32_t, Textures> textures;
};
Comparison comparison;

// Destroys every variant that exists and nulls each slot, so a later TextureOf for the same handle
// rebuilds the texture instead of reusing a freed one.
void Destroy(Textures& t) {
    for (SDL_Texture*& texture : t.variant) {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
}

// kOpaque forces alpha to 255 so blending treats every texel as solid; kInverted flips the three
// colour bytes and keeps alpha, standing in for inverted translucency that SDL has no blend mode
// for.
uint32_t Transform(uint32_t p, Variant variant) {
    switch (variant) {
    case kOpaque: return p | 0xFF000000u;
    case kInverted: return p ^ 0x00FFFFFFu;
    default: return p;
    }
}

// Textures are built lazily and cached per handle and per variant. If creation fails the slot
// stays null, so the next draw tries again. The map entry is created by operator[] even then, and
// only ComparisonForget or ComparisonForgetAll removes it.
SDL_Texture* TextureOf(int32_t handle, const plat::raster::Texture& image, Variant variant) {
    SDL_Texture*& texture = comparison.textures[handle].variant[variant];
    if (texture) return texture;
    texture = SDL_CreateTexture(comparison.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                image.width, image.height);
    if (!texture) return nullptr;
    // The source rows are stride texels apart. They are packed into width-wide rows here, which is
    // why the pitch passed below is width * 4 bytes.
    std::vector<uint32_t> texels(size_t(image.width) * image.height);
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
            texels[size_t(y) * image.width + x] = Transform(image.pixels[size_t(y) * image.stride + x], variant);
    SDL_UpdateTexture(texture, nullptr, texels.data(), image.width * 4);
    return texture;
}

void ApplyClip() {
    const plat::render::DrawState& s = plat::render::State();
    // Converts the right and bottom edges into a width and height. For example, left 10 and right
    // 110 give a width of 100.
    const SDL_Rect rect{s.clip.left, s.clip.top, s.clip.right - s.clip.left, s.clip.bottom - s.clip.top};
    SDL_RenderSetClipRect(comparison.renderer, &rect);
}

// Rectangles and lines: the colour times the colour scale, the parameter as alpha.
void PrepareFlat(uint32_t rgb) {
    const plat::render::DrawState& s = plat::render::State();
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    if (s.mode == BLEND_INVERTED_TRANSLUCENT) r = 255 - r, g = 255 - g, b = 255 - b;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (s.mode == BLEND_ADD_LIGHT) mode = SDL_BLENDMODE_ADD;
    if (s.mode == BLEND_MULTIPLY) mode = SDL_BLENDMODE_MUL;
    if (s.mode == BLEND_OPAQUE) mode = SDL_BLENDMODE_NONE;
    ApplyClip();
    SDL_SetRenderDrawBlendMode(comparison.renderer, mode);
    // Each channel is scaled by integer division. For example, red 200 with scaleR 128 gives 25600
    // / 255 = 100. Alpha is the draw parameter except in opaque mode, where it is 255.
    SDL_SetRenderDrawColor(comparison.renderer, Uint8(r * s.scaleR / 255), Uint8(g * s.scaleG / 255),
                           Uint8(b * s.scaleB / 255), Uint8(s.mode == BLEND_OPAQUE ? 255 : s.parameter));
}

} // namespace

namespace plat::render {

// Builds the chain surface, then software renderer, then a target texture, and redirects drawing
// into that texture. A failure at any step hands the partial state to ComparisonStop, which skips
// null members.
bool ComparisonStart() {
    comparison.surface = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    comparison.renderer = comparison.surface ? SDL_CreateSoftwareRenderer(comparison.surface) : nullptr;
    if (comparison.renderer)
        comparison.target = SDL_CreateTexture(comparison.renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_TARGET, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!comparison.target || SDL_SetRenderTarget(comparison.renderer, comparison.target) != 0) {
        ComparisonStop();
        return false;
    }
    return true;
}

void ComparisonStop() {
    ComparisonForgetAll();
    if (comparison.target) SDL_DestroyTexture(comparison.target);
    if (comparison.renderer) SDL_DestroyRenderer(comparison.renderer);
    if (comparison.surface) SDL_FreeSurface(comparison.surface);
    // Resetting to a fresh Comparison nulls the renderer, which is what makes ComparisonActive
    // report false afterwards.
    comparison = Comparison{};
}

bool ComparisonActive() { return comparison.renderer != nullptr; }

// Uses no blending, so opaque black replaces every pixel of the target rather than being mixed
// into it.
void ComparisonClear() {
    SDL_SetRenderDrawBlendMode(comparison.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(comparison.renderer, 0, 0, 0, 255);
    SDL_RenderClear(comparison.renderer);
}

void ComparisonDrawImage(int32_t handle, const raster::Texture& image, const raster::Texture& part,
                         const raster::Placement& at, bool transparent) {
    const DrawState& s = State();
    // Opaque images get the alpha-forced variant so their own alpha cannot leak through. Only the
    // modes that fall to the default case ignore the parameter as alpha.
    Variant variant = transparent ? kBase : kOpaque;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    int alpha = s.parameter;
    switch (s.mode) {
    case BLEND_ADD_LIGHT: blend = SDL_BLENDMODE_ADD; break;
    case BLEND_MULTIPLY: blend = SDL_BLENDMODE_MUL; break;
    case BLEND_INVERTED_TRANSLUCENT: variant = kInverted; break;
    case BLEND_TRANSLUCENT: break;
    default:
        alpha = 255;
        if (!transparent) blend = SDL_BLENDMODE_NONE;
        break;
    }
    SDL_Texture* texture = TextureOf(handle, image, variant);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureAlphaMod(texture, Uint8(alpha));
    SDL_SetTextureColorMod(texture, Uint8(s.scaleR), Uint8(s.scaleG), Uint8(s.scaleB));
    SDL_SetTextureScaleMode(texture, s.filter == SAMPLE_BILINEAR ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    ApplyClip();
    double scale = at.scale, angle = at.angle;
    // A negative scale is drawn as a positive one turned by half a turn, which mirrors the image
    // through its pivot. Zero and NaN both fail the next test and draw nothing.
    if (scale < 0) scale = -scale, angle += std::numbers::pi;
    if (!(scale > 0)) return;
    // part is a view inside image, so its pixel offset gives its position in texels. For example,
    // with a stride of 256 an offset of 1030 is column 6, row 4.
    const ptrdiff_t offset = part.pixels - image.pixels;
    const SDL_Rect source{int(offset % image.stride), int(offset / image.stride), part.width, part.height};
    const float s2 = float(scale);
    // The pivot is scaled with the image, and the destination is shifted so the pivot lands on
    // at.x and at.y, floored to whole pixels.
    const SDL_FPoint pivot{float(at.pivotX) * s2, float(at.pivotY) * s2};
    const SDL_FRect dst{std::floor(float(at.x) - pivot.x), std::floor(float(at.y) - pivot.y), part.width * s2,
                        part.height * s2};
    const SDL_RendererFlip flip = at.mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    // Only rotated or mirrored draws take the slower call, which needs the angle converted from
    // radians to degrees.
    if (angle == 0.0 && !at.mirror) SDL_RenderCopyF(comparison.renderer, texture, &source, &dst);
    else SDL_RenderCopyExF(comparison.renderer, texture, &source, &dst, angle * 180.0 / std::numbers::pi, &pivot, flip);
}

void ComparisonDrawRect(int x1, int y1, int x2, int y2, uint32_t rgb, bool filled) {
    PrepareFlat(rgb);
    const SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
    if (filled) SDL_RenderFillRect(comparison.renderer, &rect);
    else SDL_RenderDrawRect(comparison.renderer, &rect);
}

void ComparisonDrawLine(int x1, int y1, int x2, int y2, uint32_t rgb) {
    PrepareFlat(rgb);
    SDL_RenderDrawLine(comparison.renderer, x1, y1, x2, y2);
}

void ComparisonPresent() { SDL_RenderFlush(comparison.renderer); }

// Drops every cached variant of one handle. Unknown handles are ignored.
void ComparisonForget(int32_t handle) {
    auto it = comparison.textures.find(handle);
    if (it == comparison.textures.end()) return;
    Destroy(it->second);
    comparison.textures.erase(it);
}

void ComparisonForgetAll() {
    for (auto& [handle, textures] : comparison.textures) Destroy(textures);
    comparison.textures.clear();
}

} // namespace plat::render

// Draw state and the drawing primitives. Every draw goes to the back buffer
// through the renderer; without one (headless no-raster) draws are only checked.
#include <SDL.h>
#include <SDL_test_font.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include "platform/graphics.h"
#include "platform/render_state.h"

namespace {

plat::render::DrawState state;
bool debugTextUsed = false;

int Clamp255(int v) { return std::clamp(v, 0, 255); }

SDL_Renderer* Renderer() { return plat::render::Current().renderer; }

bool ClipEmpty() { return state.clip.w <= 0 || state.clip.h <= 0; }

// Rectangles and lines: the colour times the colour scale, under the blend mode
// with the parameter as alpha. Multiply premultiplies so that SDL's
// d*s + d*(1-a) becomes d*(s*a + 1 - a).
void PrepareFlatDraw(SDL_Renderer* r, ScreenColor color) {
    int red = (color >> 16) & 0xFF, green = (color >> 8) & 0xFF, blue = color & 0xFF;
    if (state.mode == BLEND_INVERTED_TRANSLUCENT) {
        red = 255 - red;
        green = 255 - green;
        blue = 255 - blue;
    }
    red = red * state.scaleR / 255;
    green = green * state.scaleG / 255;
    blue = blue * state.scaleB / 255;
    int alpha = state.parameter;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    switch (state.mode) {
    case BLEND_ADD_LIGHT: mode = SDL_BLENDMODE_ADD; break;
    case BLEND_MULTIPLY:
        mode = SDL_BLENDMODE_MUL;
        red = red * alpha / 255;
        green = green * alpha / 255;
        blue = blue * alpha / 255;
        break;
    case BLEND_TRANSLUCENT:
    case BLEND_INVERTED_TRANSLUCENT: break;
    default:
        mode = SDL_BLENDMODE_NONE;
        alpha = 255;
        break;
    }
    SDL_SetRenderDrawBlendMode(r, mode);
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(red), static_cast<Uint8>(green),
                           static_cast<Uint8>(blue), static_cast<Uint8>(alpha));
}

// One image draw: dst in screen pixels, pivot relative to dst, angle in radians.
int DrawTextured(ImageHandle image, const SDL_Rect* part, SDL_FRect dst, SDL_FPoint pivot,
                 double angle, bool transparent, bool mirror) {
    plat::render::DrawSource source{};
    if (!plat::render::PrepareImage(image, transparent, &source)) return -1;
    if (!source.texture || ClipEmpty() || dst.w <= 0.0f || dst.h <= 0.0f) return 0;
    SDL_Renderer* r = Renderer();
    if (plat::render::Current().software) {
        // The software renderer truncates toward zero; keep pixels where a GPU puts them.
        dst.x = std::floor(dst.x);
        dst.y = std::floor(dst.y);
    }
    const SDL_RendererFlip flip = mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if (angle == 0.0 && !mirror) return SDL_RenderCopyF(r, source.texture, part, &dst) == 0 ? 0 : -1;
    const double degrees = angle * (180.0 / std::numbers::pi);
    return SDL_RenderCopyExF(r, source.texture, part, &dst, degrees, &pivot, flip) == 0 ? 0 : -1;
}

// Centre or pivot draws: the image point (cx, cy) on (x, y), scaled about it
// and turned by angle; a negative scale turns half a circle more.
int DrawAboutPoint(float x, float y, float cx, float cy, double scale, double angle,
                   ImageHandle image, int transparent, int mirror) {
    int w = 0, h = 0;
    if (GetImageSize(image, &w, &h) != 0) return -1;
    if (scale < 0.0) {
        scale = -scale;
        angle += std::numbers::pi;
    }
    if (scale == 0.0) return 0;
    const float s = static_cast<float>(scale);
    const SDL_FPoint pivot{cx * s, cy * s};
    const SDL_FRect dst{x - pivot.x, y - pivot.y, w * s, h * s};
    return DrawTextured(image, nullptr, dst, pivot, angle, transparent != 0, mirror != 0);
}

} // namespace

namespace plat::render {

DrawState& State() { return state; }

void ResetDrawState() {
    state = DrawState{};
    ApplyClip();
}

void ApplyClip() {
    SDL_Renderer* r = Renderer();
    if (r && !ClipEmpty()) SDL_RenderSetClipRect(r, &state.clip);
}

void ReleaseDebugText() {
    if (debugTextUsed) SDLTest_CleanupTextDrawing();
    debugTextUsed = false;
}

} // namespace plat::render

int SetBlendMode(int mode, int parameter) {
    state.mode = (mode >= BLEND_OPAQUE && mode <= BLEND_INVERTED_TRANSLUCENT) ? mode : BLEND_OPAQUE;
    state.parameter = Clamp255(parameter);
    return 0;
}

int SetDrawColorScale(int r, int g, int b) {
    state.scaleR = Clamp255(r);
    state.scaleG = Clamp255(g);
    state.scaleB = Clamp255(b);
    return 0;
}

int SetScaleFilter(int filter) {
    state.filter = filter == SAMPLE_BILINEAR ? SAMPLE_BILINEAR : SAMPLE_NEAREST;
    return 0;
}

int SetDrawClip(int x1, int y1, int x2, int y2) {
    const int left = std::max(x1, 0), top = std::max(y1, 0);
    const int right = std::min(x2, SCREEN_WIDTH), bottom = std::min(y2, SCREEN_HEIGHT);
    state.clip = SDL_Rect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    plat::render::ApplyClip();
    return 0;
}

int DrawImageRotatedF(float x, float y, double scale, double angle, ImageHandle image,
                      int transparent, int mirror) {
    int w = 0, h = 0;
    if (GetImageSize(image, &w, &h) != 0) return -1;
    return DrawAboutPoint(x, y, static_cast<float>(w / 2), static_cast<float>(h / 2), scale, angle,
                          image, transparent, mirror);
}

int DrawImageRotated(int x, int y, double scale, double angle, ImageHandle image,
                     int transparent, int mirror) {
    return DrawImageRotatedF(static_cast<float>(x), static_cast<float>(y), scale, angle, image,
                             transparent, mirror);
}

int DrawImageRotatedPivot(int x, int y, int cx, int cy, double scale, double angle,
                          ImageHandle image, int transparent, int mirror) {
    return DrawAboutPoint(static_cast<float>(x), static_cast<float>(y), static_cast<float>(cx),
                          static_cast<float>(cy), scale, angle, image, transparent, mirror);
}

int DrawImageAtF(float x, float y, ImageHandle image, int transparent) {
    int w = 0, h = 0;
    if (GetImageSize(image, &w, &h) != 0) return -1;
    const SDL_FRect dst{x, y, static_cast<float>(w), static_cast<float>(h)};
    return DrawTextured(image, nullptr, dst, SDL_FPoint{0, 0}, 0.0, transparent != 0, false);
}

int DrawImageAt(int x, int y, ImageHandle image, int transparent) {
    return DrawImageAtF(static_cast<float>(x), static_cast<float>(y), image, transparent);
}

int DrawImagePart(int dx, int dy, int sx, int sy, int w, int h, ImageHandle image,
                  int transparent, int mirror) {
    int iw = 0, ih = 0;
    if (GetImageSize(image, &iw, &ih) != 0) return -1;
    if (w <= 0 || h <= 0) return 0;
    // The part cut to the image; 64-bit sums so huge arguments cannot wrap.
    const int64_t left = std::max<int64_t>(sx, 0), top = std::max<int64_t>(sy, 0);
    const int64_t right = std::min<int64_t>(int64_t{sx} + w, iw);
    const int64_t bottom = std::min<int64_t>(int64_t{sy} + h, ih);
    if (right <= left || bottom <= top) return 0;
    const SDL_Rect part{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                        static_cast<int>(bottom - top)};
    // Mirror flips the whole w x h part in place, so a cut on the left lands on the right.
    const int64_t offsetX = mirror ? int64_t{w} - (left - sx) - part.w : left - sx;
    const SDL_FRect dst{static_cast<float>(dx + offsetX), static_cast<float>(dy + (top - sy)),
                        static_cast<float>(part.w), static_cast<float>(part.h)};
    return DrawTextured(image, &part, dst, SDL_FPoint{0, 0}, 0.0, transparent != 0, mirror != 0);
}

int DrawLineSeg(int x1, int y1, int x2, int y2, ScreenColor color, int thickness) {
    SDL_Renderer* r = Renderer();
    if (!r || ClipEmpty()) return 0;
    PrepareFlatDraw(r, color);
    if (thickness <= 1) {
        SDL_RenderDrawLine(r, x1, y1, x2, y2);
        return 0;
    }
    // A quad of the given width around the centre line.
    const float dx = static_cast<float>(x2 - x1), dy = static_cast<float>(y2 - y1);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) return 0;
    const float nx = -dy / length * thickness * 0.5f, ny = dx / length * thickness * 0.5f;
    SDL_Color c{};
    SDL_GetRenderDrawColor(r, &c.r, &c.g, &c.b, &c.a);
    const float ax = x1 + 0.5f, ay = y1 + 0.5f, bx = x2 + 0.5f, by = y2 + 0.5f;
    const SDL_Vertex v[4] = {{{ax + nx, ay + ny}, c, {0, 0}}, {{ax - nx, ay - ny}, c, {0, 0}},
                             {{bx - nx, by - ny}, c, {0, 0}}, {{bx + nx, by + ny}, c, {0, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, nullptr, v, 4, indices, 6);
    return 0;
}

int DrawRect(int x1, int y1, int x2, int y2, ScreenColor color, int filled) {
    SDL_Renderer* r = Renderer();
    if (!r || ClipEmpty() || x2 <= x1 || y2 <= y1) return 0;
    PrepareFlatDraw(r, color);
    const SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
    if (filled) SDL_RenderFillRect(r, &rect);
    else SDL_RenderDrawRect(r, &rect);
    return 0;
}

ScreenColor MakeColor(int r, int g, int b) {
    return (static_cast<ScreenColor>(r & 0xFF) << 16) | (static_cast<ScreenColor>(g & 0xFF) << 8) |
           static_cast<ScreenColor>(b & 0xFF);
}

int DrawDebugText(int x, int y, const char* text, ScreenColor color) {
    SDL_Renderer* r = Renderer();
    if (!r || !text || ClipEmpty()) return 0;
    PrepareFlatDraw(r, color);
    debugTextUsed = true;
    SDLTest_DrawString(r, x, y, text);
    return 0;
}

// Draw state and the drawing primitives: each draw is checked, placed and
// handed to the rasterizer (raster.h holds the pixel rules). Without a frame
// (headless no-raster) draws are only checked.
#include <SDL.h>
#include <SDL_test_font.h>
#include <algorithm>
#include <array>
#include <cstring>
#include "platform/graphics.h"
#include "platform/raster.h"
#include "platform/render_state.h"

namespace {

// The one draw state shared by every primitive here. The setters below write its fields, and Rule
// and the clip checks read them on every draw.
plat::render::DrawState state;

// Used for colour scales and the blend parameter, so 300 becomes 255 and -5 becomes 0.
int Clamp255(int v) { return std::clamp(v, 0, 255); }

// Null when there is no frame (headless no-raster), and each caller then skips the rasterizer.
uint32_t* Frame() { return plat::render::Current().frame; }

// Copies the current state into the rule for one draw. Bilinear sampling is on only when the
// filter equals SAMPLE_BILINEAR.
plat::raster::DrawRule Rule(bool transparent) {
    return {state.mode, state.parameter, state.scaleR, state.scaleG, state.scaleB, transparent,
            state.filter == SAMPLE_BILINEAR};
}

// One image draw: `part` is the image itself or a rectangle of it.
int DrawImage(ImageHandle handle, const plat::raster::Texture* part, const plat::raster::Placement& at,
              bool transparent) {
    plat::raster::Texture image;
    // An unknown handle fails with -1 before the clip is looked at, so a bad handle is reported
    // even when nothing would be drawn.
    if (!plat::render::LookUpImage(handle, &image)) return -1;
    // An empty clip means no pixel can land, so the draw succeeds with no work.
    if (state.clip.Empty()) return 0;
    const plat::raster::Texture& source = part ? *part : image;
    // Comparison mode gets both the whole image and the chosen source in place of the frame
    // rasterizer. The two paths never both run.
    if (plat::render::ComparisonActive()) {
        plat::render::ComparisonDrawImage(handle, image, source, at, transparent);
    } else if (uint32_t* frame = Frame()) {
        plat::raster::DrawTexture(frame, state.clip, source, at, Rule(transparent));
    }
    return 0;
}

// Centre or pivot draws: the image point (cx, cy) on (x, y), scaled about it
// and turned by angle.
int DrawAboutPoint(float x, float y, int cx, int cy, double scale, double angle, ImageHandle image,
                   int transparent, int mirror) {
    plat::raster::Placement at;
    at.x = x;
    at.y = y;
    at.pivotX = cx;
    at.pivotY = cy;
    at.scale = scale;
    at.angle = angle;
    at.mirror = mirror != 0;
    // The C-style int flags count as true for any nonzero value.
    return DrawImage(image, nullptr, at, transparent != 0);
}

// The glyphs of SDL's 8 x 8 test font, one bit per ink pixel, taken once
// from what SDL draws with it.
using Glyphs = std::array<std::array<uint8_t, 8>, 256>;

// Draws characters 1 to 255 white on black, each into its own 8-pixel column of a 2048 x 8
// software surface, then reads back which pixels were lit.
Glyphs ReadGlyphs() {
    Glyphs glyphs{};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8 * 256, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        // Character 0 is never drawn, so its glyph stays blank.
        for (int c = 1; c < 256; c++) SDLTest_DrawCharacter(renderer, 8 * c, 0, static_cast<Uint32>(c));
        SDL_RenderPresent(renderer);
        SDL_LockSurface(surface);
        for (int c = 0; c < 256; c++)
            for (int row = 0; row < 8; row++) {
                const auto* line = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                     row * surface->pitch);
                for (int col = 0; col < 8; col++)
                    if (line[8 * c + col] & 0x00FFFFFF) glyphs[c][row] |= uint8_t(0x80 >> col);
            }
        SDL_UnlockSurface(surface);
        SDLTest_CleanupTextDrawing();  // its cache belonged to this renderer
        SDL_DestroyRenderer(renderer);
    }
    // If the surface or renderer cannot be made, the table stays empty and text draws nothing.
    if (surface) SDL_FreeSurface(surface);
    return glyphs;
}

} // namespace

namespace plat::render {

// Lets other render code reach the same state that the setters fill.
DrawState& State() { return state; }

void ResetDrawState() { state = DrawState{}; }

} // namespace plat::render

int SetBlendMode(int mode, int parameter) {
    // A mode outside the known range falls back to opaque rather than failing, and the call still
    // returns 0.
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
    // Any value other than SAMPLE_BILINEAR selects nearest sampling.
    state.filter = filter == SAMPLE_BILINEAR ? SAMPLE_BILINEAR : SAMPLE_NEAREST;
    return 0;
}

int SetDrawClip(int x1, int y1, int x2, int y2) {
    const int left = std::max(x1, 0), top = std::max(y1, 0);
    const int right = std::min(x2, SCREEN_WIDTH), bottom = std::min(y2, SCREEN_HEIGHT);
    // Right and bottom are raised to at least left and top, so an inverted rectangle becomes
    // zero-sized instead of negative. For example, (50, 10, 20, 30) gives left 50 and right 50.
    state.clip = plat::raster::Clip{left, top, std::max(right, left), std::max(bottom, top)};
    return 0;
}

int DrawImageRotatedF(float x, float y, double scale, double angle, ImageHandle image,
                      int transparent, int mirror) {
    int w = 0, h = 0;
    if (GetImageSize(image, &w, &h) != 0) return -1;
    // The pivot is the image middle using integer halves, so a 5 x 3 image turns about (2, 1).
    return DrawAboutPoint(x, y, w / 2, h / 2, scale, angle, image, transparent, mirror);
}

int DrawImageRotated(int x, int y, double scale, double angle, ImageHandle image,
                     int transparent, int mirror) {
    // The integer form converts to float and shares the float path.
    return DrawImageRotatedF(static_cast<float>(x), static_cast<float>(y), scale, angle, image,
                             transparent, mirror);
}

int DrawImageRotatedPivot(int x, int y, int cx, int cy, double scale, double angle,
                          ImageHandle image, int transparent, int mirror) {
    return DrawAboutPoint(static_cast<float>(x), static_cast<float>(y), cx, cy, scale, angle, image,
                          transparent, mirror);
}

int DrawImageAtF(float x, float y, ImageHandle image, int transparent) {
    // Only x and y are set, and the other placement fields keep their defaults.
    plat::raster::Placement at;
    at.x = x;
    at.y = y;
    return DrawImage(image, nullptr, at, transparent != 0);
}

int DrawImageAt(int x, int y, ImageHandle image, int transparent) {
    return DrawImageAtF(static_cast<float>(x), static_cast<float>(y), image, transparent);
}

int DrawImagePart(int dx, int dy, int sx, int sy, int w, int h, ImageHandle image,
                  int transparent, int mirror) {
    plat::raster::Texture whole;
    // The handle is checked before the size, so a bad handle fails even for an empty part.
    if (!plat::render::LookUpImage(image, &whole)) return -1;
    if (w <= 0 || h <= 0) return 0;
    // The part cut to the image; 64-bit sums so huge arguments cannot wrap.
    const int64_t left = std::max<int64_t>(sx, 0), top = std::max<int64_t>(sy, 0);
    const int64_t right = std::min<int64_t>(int64_t{sx} + w, whole.width);
    const int64_t bottom = std::min<int64_t>(int64_t{sy} + h, whole.height);
    // A part lying wholly outside the image draws nothing and still succeeds.
    if (right <= left || bottom <= top) return 0;
    const plat::raster::Texture part =
        plat::raster::PartOf(whole, static_cast<int32_t>(left), static_cast<int32_t>(top),
                             static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top));
    // Mirror flips the whole w x h part in place, so a cut on the left lands on the right.
    plat::raster::Placement at;
    // Take sx = -3, w = 10 and image width 5: the part becomes columns 0 to 5. Unmirrored it lands
    // at dx + 3, and mirrored at dx + 10 - 3 - 5 = dx + 2.
    at.x = static_cast<double>(dx + (mirror ? int64_t{w} - (left - sx) - part.width : left - sx));
    // Rows cut off at the top shift the draw down by the same amount. There is no vertical flip,
    // so y needs no mirrored form.
    at.y = static_cast<double>(dy + (top - sy));
    at.mirror = mirror != 0;
    return DrawImage(image, &part, at, transparent != 0);
}

int DrawLineSeg(int x1, int y1, int x2, int y2, ScreenColor color, int thickness) {
    if (state.clip.Empty()) return 0;
    if (plat::render::ComparisonActive()) plat::render::ComparisonDrawLine(x1, y1, x2, y2, color);
    else if (uint32_t* frame = Frame()) plat::raster::DrawLine(frame, state.clip, x1, y1, x2, y2, color, thickness, Rule(true));
    return 0;
}

int DrawRect(int x1, int y1, int x2, int y2, ScreenColor color, int filled) {
    // A rectangle whose second corner is not past the first on both axes draws nothing.
    if (state.clip.Empty() || x2 <= x1 || y2 <= y1) return 0;
    if (plat::render::ComparisonActive()) {
        plat::render::ComparisonDrawRect(x1, y1, x2, y2, color, filled != 0);
    } else if (uint32_t* frame = Frame()) {
        if (filled) plat::raster::FillRect(frame, state.clip, x1, y1, x2, y2, color, Rule(true));
        else plat::raster::OutlineRect(frame, state.clip, x1, y1, x2, y2, color, Rule(true));
    }
    return 0;
}

ScreenColor MakeColor(int r, int g, int b) {
    // Packs 0x00RRGGBB keeping only the low 8 bits of each channel, so 256 becomes 0 and -1
    // becomes 255, unlike the clamping setters.
    return (static_cast<ScreenColor>(r & 0xFF) << 16) | (static_cast<ScreenColor>(g & 0xFF) << 8) |
           static_cast<ScreenColor>(b & 0xFF);
}

int DrawDebugText(int x, int y, const char* text, ScreenColor color) {
    uint32_t* frame = Frame();
    // Unlike the other primitives, text does not consult comparison mode, and it draws only into a
    // real frame.
    if (!frame || !text || state.clip.Empty()) return 0;
    // The glyph table is built once, on the first text draw.
    static const Glyphs glyphs = ReadGlyphs();
    const plat::raster::DrawRule rule = Rule(true);
    // Each byte takes one 8-pixel cell, with no handling of line breaks.
    for (size_t i = 0, n = std::strlen(text); i < n; i++) {
        const auto& glyph = glyphs[static_cast<unsigned char>(text[i])];
        const int64_t left = x + 8 * static_cast<int64_t>(i);
        // Stops at the first cell that starts past the right edge.
        if (left >= SCREEN_WIDTH) break;
        for (int row = 0; row < 8; row++)
            for (int col = 0; col < 8; col++) {
                // 64-bit arithmetic keeps x plus the cell offsets from overflowing int.
                const int64_t px = left + col, py = int64_t{y} + row;
                // Pixels that are negative or below the screen are dropped before the cast back to
                // int, and PlotPixel applies the clip.
                if ((glyph[row] & (0x80 >> col)) && px >= 0 && py >= 0 && py < SCREEN_HEIGHT)
                    plat::raster::PlotPixel(frame, state.clip, static_cast<int>(px), static_cast<int>(py), color, rule);
            }
    }
    return 0;
}

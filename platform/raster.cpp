// The rasterizer's geometry: fixed-point maps, spans clipped once per row,
// lines and rectangles, and the choice of instruction-set path.
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include "platform/graphics.h"
#include "platform/raster_span.h"

namespace plat::raster {
namespace {

uint64_t drawnPixels = 0;

constexpr double kFixedOne = 65536.0;
constexpr double kSmallestScale = 1.0 / (1 << 20);
constexpr double kFixedLimit = 1125899906842624.0;  // 2^50: beyond it nothing can be on screen

const SpanRoutines* active = nullptr;

bool CpuHasAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

const SpanRoutines* RoutinesFor(Path path) {
    switch (path) {
    case Path::Avx2: return CpuHasAvx2() ? Avx2SpanRoutines() : nullptr;  // never run unchecked
    case Path::Sse2: return Sse2SpanRoutines();
    case Path::Plain: return &PlainSpanRoutines();
    }
    return nullptr;
}

const SpanRoutines& Routines() {
    if (!active) active = RoutinesFor(BestPath());
    return *active;
}

uint16_t Channel(uint32_t rgb, int shift) { return uint16_t((rgb >> shift) & 0xFF); }

// The blend and the per-draw constants of a draw.
Shade MakeShade(const DrawRule& rule) {
    Shade s;
    s.transparent = rule.transparent;
    s.parameter = uint16_t(std::clamp(rule.parameter, 0, 255));
    switch (rule.mode) {
    case BLEND_TRANSLUCENT: s.blend = Blend::Alpha; break;
    case BLEND_INVERTED_TRANSLUCENT:
        s.blend = Blend::Alpha;
        s.inverted = true;
        break;
    case BLEND_ADD_LIGHT: s.blend = Blend::Add; break;
    case BLEND_MULTIPLY: s.blend = Blend::Multiply; break;
    default:
        s.parameter = 255;
        s.blend = rule.transparent ? Blend::Alpha : Blend::Copy;
        break;
    }
    // Full alpha and a full parameter copy the colour: the same bytes, sooner.
    if (s.blend == Blend::Alpha && !s.transparent && s.parameter == 255) s.blend = Blend::Copy;
    const int r = std::clamp(rule.scaleR, 0, 255), g = std::clamp(rule.scaleG, 0, 255),
              b = std::clamp(rule.scaleB, 0, 255);
    s.scaled = r < 255 || g < 255 || b < 255;
    s.scale[0] = uint16_t(b);
    s.scale[1] = uint16_t(g);
    s.scale[2] = uint16_t(r);
    s.scale[3] = 255;
    return s;
}

// A flat colour is a texel (255, colour) with the transparent flag.
Shade MakeSolidShade(uint32_t rgb, DrawRule rule) {
    rule.transparent = true;
    Shade s = MakeShade(rule);
    for (int i = 0; i < 3; i++) {
        const uint16_t c = Channel(rgb, 8 * i);
        s.solid[i] = uint16_t((s.inverted ? 255 - c : c) * s.scale[i] / 255);
    }
    s.solidAlpha = s.parameter;
    if (s.blend == Blend::Alpha && s.solidAlpha == 255) s.blend = Blend::Copy;
    return s;
}

void RunSolid(uint32_t* frame, int y, int x1, int x2, const Shade& shade) {
    if (x2 <= x1) return;
    drawnPixels += uint64_t(x2 - x1);
    const SpanJob job{frame + y * FRAME_WIDTH + x1, x2 - x1, 0, 0, 0, 0, nullptr, &shade};
    Routines().solid[static_cast<int>(shade.blend)](job);
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Narrows [lo, hi) to the x where 0 <= r + x c < limit.
void Constrain(int64_t r, int64_t c, int64_t limit, int64_t* lo, int64_t* hi) {
    if (c == 0) {
        if (r < 0 || r >= limit) *hi = *lo;
        return;
    }
    if (c > 0) {
        *lo = std::max(*lo, -FloorDiv(r, c));  // ceil(-r / c)
        *hi = std::min(*hi, FloorDiv(limit - 1 - r, c) + 1);
    } else {
        *lo = std::max(*lo, FloorDiv(r - limit, -c) + 1);
        *hi = std::min(*hi, FloorDiv(r, -c) + 1);
    }
}

// The screen-to-texel map of one draw in 16.16 fixed point.
struct Map {
    int64_t u0, ux, uy, v0, vx, vy;
    double top, bottom;  // rows the image can reach, before the clip
};

bool ToFixed(double value, int64_t* out) {
    const double scaled = value * kFixedOne;
    if (!(std::fabs(scaled) < kFixedLimit)) return false;  // also NaN
    *out = std::llround(scaled);
    return true;
}

bool MakeMap(const Texture& t, const Placement& at, Map* m) {
    double scale = at.scale, angle = at.angle;
    if (!std::isfinite(scale) || !std::isfinite(angle) || !std::isfinite(at.x) || !std::isfinite(at.y))
        return false;
    if (scale < 0) {
        scale = -scale;
        angle += std::numbers::pi;
    }
    if (!(scale >= kSmallestScale)) return false;
    const double cosine = std::cos(angle), sine = std::sin(angle);
    double ux = cosine / scale, uy = sine / scale;
    const double vx = -sine / scale, vy = cosine / scale;
    const double dx = 0.5 - at.x, dy = 0.5 - at.y;
    double u = at.pivotX + dx * ux + dy * uy;
    const double v = at.pivotY + dx * vx + dy * vy;
    if (at.mirror) {
        u = t.width - u;
        ux = -ux;
        uy = -uy;
    }
    if (!ToFixed(u, &m->u0) || !ToFixed(ux, &m->ux) || !ToFixed(uy, &m->uy) || !ToFixed(v, &m->v0) ||
        !ToFixed(vx, &m->vx) || !ToFixed(vy, &m->vy))
        return false;
    // Rows from the corners; the margin covers the fixed-point rounding.
    double top = HUGE_VAL, bottom = -HUGE_VAL;
    for (double cu : {0.0, double(t.width)})
        for (double cv : {0.0, double(t.height)}) {
            const double y = at.y + scale * (sine * (cu - at.pivotX) + cosine * (cv - at.pivotY));
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    const double margin = 1.0 + scale / 64.0;
    m->top = top - margin;
    m->bottom = bottom + margin;
    return true;
}

Sampler ChooseSampler(const Map& m, bool bilinear) {
    // Unscaled and unrotated, texels follow each other along a row: nearest
    // copies them, and so does bilinear when every sample is on a centre.
    const bool rowOfTexels = m.ux == 65536 && m.vx == 0 && m.uy == 0 && m.vy == 65536;
    const bool onCentres = (m.u0 & 0xFFFF) == 0x8000 && (m.v0 & 0xFFFF) == 0x8000;
    if (rowOfTexels && (!bilinear || onCentres)) return Sampler::Copy;
    return bilinear ? Sampler::Bilinear : Sampler::Nearest;
}

int RowBound(double y, const Clip& clip) {
    return static_cast<int>(std::clamp(y, double(clip.top), double(clip.bottom)));
}

} // namespace

bool PathAvailable(Path path) { return RoutinesFor(path) != nullptr; }

Path BestPath() {
    if (PathAvailable(Path::Avx2)) return Path::Avx2;
    if (PathAvailable(Path::Sse2)) return Path::Sse2;
    return Path::Plain;
}

void UsePath(Path path) {
    active = RoutinesFor(path);
    if (!active) active = RoutinesFor(BestPath());
}

uint64_t DrawnPixels() { return drawnPixels; }

Path ActivePath() {
    const SpanRoutines* current = &Routines();
    for (Path p : {Path::Avx2, Path::Sse2, Path::Plain})
        if (RoutinesFor(p) == current) return p;
    return Path::Plain;
}

void Clear(uint32_t* frame) { std::fill(frame, frame + FRAME_WIDTH * FRAME_HEIGHT, OPAQUE_BLACK); }

void DrawTexture(uint32_t* frame, const Clip& clip, const Texture& texture, const Placement& at,
                 const DrawRule& rule) {
    if (clip.Empty() || texture.width <= 0 || texture.height <= 0) return;
    Map m;
    if (!MakeMap(texture, at, &m)) return;
    const Shade shade = MakeShade(rule);
    const SpanRoutine span =
        Routines().image[static_cast<int>(ChooseSampler(m, rule.bilinear))][static_cast<int>(shade.blend)];
    const int64_t uLimit = int64_t(texture.width) << 16, vLimit = int64_t(texture.height) << 16;
    const int top = RowBound(std::floor(m.top), clip), bottom = RowBound(std::ceil(m.bottom), clip);
    for (int y = top; y < bottom; y++) {
        const int64_t ru = m.u0 + y * m.uy, rv = m.v0 + y * m.vy;
        int64_t lo = clip.left, hi = clip.right;
        Constrain(ru, m.ux, uLimit, &lo, &hi);
        Constrain(rv, m.vx, vLimit, &lo, &hi);
        if (hi <= lo) continue;
        const int32_t count = static_cast<int32_t>(hi - lo);
        const SpanJob job{frame + y * FRAME_WIDTH + lo,
                          count,
                          static_cast<int32_t>(ru + lo * m.ux),
                          static_cast<int32_t>(rv + lo * m.vx),
                          count > 1 ? static_cast<int32_t>(m.ux) : 0,
                          count > 1 ? static_cast<int32_t>(m.vx) : 0,
                          &texture,
                          &shade};
        span(job);
        drawnPixels += uint64_t(count);
    }
}

void FillRect(uint32_t* frame, const Clip& clip, int x1, int y1, int x2, int y2, uint32_t rgb,
              const DrawRule& rule) {
    const int left = std::max(x1, clip.left), right = std::min(x2, clip.right);
    const int top = std::max(y1, clip.top), bottom = std::min(y2, clip.bottom);
    if (right <= left || bottom <= top) return;
    const Shade shade = MakeSolidShade(rgb, rule);
    for (int y = top; y < bottom; y++) RunSolid(frame, y, left, right, shade);
}

void OutlineRect(uint32_t* frame, const Clip& clip, int x1, int y1, int x2, int y2, uint32_t rgb,
                 const DrawRule& rule) {
    if (x2 <= x1 || y2 <= y1) return;
    // Top and bottom rows whole, then the side columns between them.
    FillRect(frame, clip, x1, y1, x2, y1 + 1, rgb, rule);
    if (y2 - 1 > y1) FillRect(frame, clip, x1, y2 - 1, x2, y2, rgb, rule);
    FillRect(frame, clip, x1, y1 + 1, x1 + 1, y2 - 1, rgb, rule);
    if (x2 - 1 > x1) FillRect(frame, clip, x2 - 1, y1 + 1, x2, y2 - 1, rgb, rule);
}

void PlotPixel(uint32_t* frame, const Clip& clip, int x, int y, uint32_t rgb, const DrawRule& rule) {
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
    const Shade shade = MakeSolidShade(rgb, rule);
    RunSolid(frame, y, x, x + 1, shade);
}

namespace {

// Bresenham in closed form: step i of the longer axis, the other coordinate
// rounded to the nearest pixel with halves toward the end.
void ThinLine(uint32_t* frame, const Clip& clip, int x1, int y1, int x2, int y2, const Shade& shade) {
    const int64_t dx = std::abs(int64_t{x2} - x1), dy = std::abs(int64_t{y2} - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    const bool alongX = dx >= dy;
    const int64_t n = alongX ? dx : dy, m = alongX ? dy : dx;
    const int64_t major0 = alongX ? x1 : y1, minor0 = alongX ? y1 : x1;
    const int majorStep = alongX ? sx : sy, minorStep = alongX ? sy : sx;
    const int majorLo = alongX ? clip.left : clip.top, majorHi = alongX ? clip.right : clip.bottom;
    const int minorLo = alongX ? clip.top : clip.left, minorHi = alongX ? clip.bottom : clip.right;
    // Only the steps whose major coordinate is inside the clip.
    int64_t first = 0, last = n;
    if (majorStep > 0) {
        first = std::max<int64_t>(first, majorLo - major0);
        last = std::min<int64_t>(last, majorHi - 1 - major0);
    } else {
        first = std::max<int64_t>(first, major0 - (majorHi - 1));
        last = std::min<int64_t>(last, major0 - majorLo);
    }
    for (int64_t i = first; i <= last; i++) {
        const int64_t offset =
            n == 0 ? 0 : static_cast<int64_t>((static_cast<__int128>(2 * i) * m + n) / (2 * static_cast<__int128>(n)));
        const int64_t major = major0 + majorStep * i, minor = minor0 + minorStep * offset;
        if (minor < minorLo || minor >= minorHi) continue;
        const int x = static_cast<int>(alongX ? major : minor), y = static_cast<int>(alongX ? minor : major);
        RunSolid(frame, y, x, x + 1, shade);
    }
}

// The rectangle around the segment between the end pixels' centres.
void ThickLine(uint32_t* frame, const Clip& clip, int x1, int y1, int x2, int y2, int thickness,
               const Shade& shade) {
    const double ax = x1 + 0.5, ay = y1 + 0.5, dx = double(x2) - x1, dy = double(y2) - y1;
    const double length = std::hypot(dx, dy);
    if (length == 0.0) return;
    const double half = thickness / 2.0;
    const double nx = -dy / length * half, ny = dx / length * half;
    const double left = std::min({ax + nx, ax - nx, ax + dx + nx, ax + dx - nx});
    const double right = std::max({ax + nx, ax - nx, ax + dx + nx, ax + dx - nx});
    const double top = std::min({ay + ny, ay - ny, ay + dy + ny, ay + dy - ny});
    const double bottom = std::max({ay + ny, ay - ny, ay + dy + ny, ay + dy - ny});
    const int x0 = static_cast<int>(std::clamp(std::floor(left), double(clip.left), double(clip.right)));
    const int xEnd = static_cast<int>(std::clamp(std::ceil(right) + 1, double(clip.left), double(clip.right)));
    const int y0 = static_cast<int>(std::clamp(std::floor(top), double(clip.top), double(clip.bottom)));
    const int yEnd = static_cast<int>(std::clamp(std::ceil(bottom) + 1, double(clip.top), double(clip.bottom)));
    const double squared = dx * dx + dy * dy;
    for (int y = y0; y < yEnd; y++)
        for (int x = x0; x < xEnd; x++) {
            const double px = x + 0.5 - ax, py = y + 0.5 - ay;
            const double along = px * dx + py * dy, across = std::fabs(px * dy - py * dx);
            if (along >= 0 && along <= squared && across <= half * length) RunSolid(frame, y, x, x + 1, shade);
        }
}

} // namespace

void DrawLine(uint32_t* frame, const Clip& clip, int x1, int y1, int x2, int y2, uint32_t rgb, int thickness,
              const DrawRule& rule) {
    if (clip.Empty()) return;
    const Shade shade = MakeSolidShade(rgb, rule);
    if (thickness <= 1) ThinLine(frame, clip, x1, y1, x2, y2, shade);
    else ThickLine(frame, clip, x1, y1, x2, y2, thickness, shade);
}

} // namespace plat::raster

// The rasterizer's geometry: fixed-point maps, spans clipped once per row,
// lines and rectangles, and the choice of instruction-set path. Draws are
// worked out when they are made and run later, band by band
// (raster_bands.h).
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include "platform/graphics.h"
#include "platform/raster_bands.h"
#include "platform/raster_span.h"
#include "platform/trig.h"

namespace plat::raster {
namespace {

constexpr double kFixedOne = 65536.0;
constexpr double kSmallestScale = 1.0 / (1 << 20);
constexpr double kFixedLimit = 1125899906842624.0;  // 2^50: beyond it nothing can be on screen

const SpanRoutines* active = nullptr;

bool CpuHas([[maybe_unused]] Path path) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (path == Path::Avx512) return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return path != Path::Avx2 || __builtin_cpu_supports("avx2");
#else
    return path == Path::Plain;
#endif
}

const SpanRoutines* RoutinesFor(Path path) {
    switch (path) {
    // Never run unchecked.
    case Path::Avx512: return CpuHas(path) ? Avx512SpanRoutines() : nullptr;
    case Path::Avx2: return CpuHas(path) ? Avx2SpanRoutines() : nullptr;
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
    if (s.inverted || s.scaled) s.variant = Variant::General;
    else if (s.blend == Blend::Copy) s.variant = Variant::Plain;
    else if (!s.transparent) s.variant = Variant::General;
    else s.variant = s.parameter == 255 ? Variant::Plain : Variant::Faded;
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

// A command at work in one band.
struct Pass {
    const Command& command;
    Scratch* scratch;
    uint64_t* drawn;
};

void RunSolid(const Pass& pass, int y, int x1, int x2) {
    if (x2 <= x1) return;
    *pass.drawn += uint64_t(x2 - x1);
    const Command& c = pass.command;
    c.routines->solid[static_cast<int>(c.shade.blend)](c.frame + y * FRAME_WIDTH + x1, x2 - x1, c.shade);
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Narrows [lo, hi) to the x where range.lo <= r + x c < range.hi.
void Constrain(int64_t r, int64_t c, Range range, int64_t* lo, int64_t* hi) {
    if (c == 0) {
        if (r < range.lo || r >= range.hi) *hi = *lo;
        return;
    }
    if (c > 0) {
        *lo = std::max(*lo, -FloorDiv(r - range.lo, c));  // ceil((range.lo - r) / c)
        *hi = std::min(*hi, -FloorDiv(r - range.hi, c));
    } else {
        *lo = std::max(*lo, FloorDiv(r - range.hi, -c) + 1);
        *hi = std::min(*hi, FloorDiv(r - range.lo, -c) + 1);
    }
}

// floor((a + y b) / d) for y = y0, y0 + 1, ...: one division at the start,
// then a step a row. |a + y b| stays below 2^61.
struct FloorSteps {
    int64_t q = 0, rem = 0;
    FloorSteps() = default;
    FloorSteps(int64_t a, int64_t b, int64_t d, int64_t y0) {
        const int64_t n = a + y0 * b;
        q = FloorDiv(n, d);
        rem = n - q * d;
    }
    // dq and drem: floor(b / d) and its remainder, shared by every sequence
    // of the same b and d.
    // Without a branch: the carry comes and goes with the slope's fraction,
    // which no predictor follows.
    void Next(int64_t dq, int64_t drem, int64_t d) {
        rem += drem;
        const int64_t carry = -static_cast<int64_t>(rem >= d);
        rem -= d & carry;
        q += dq - carry;
    }
};

// Constrain for one map component, row after row: the pixels of row y where
// range.lo <= r0 + y rb + x c < range.hi, exactly as Constrain finds them.
class Edges {
public:
    Edges(int64_t r0, int64_t rb, int64_t c, Range range, int64_t y0) : r0_(r0), rb_(rb), c_(c), range_(range) {
        if (c == 0) return;
        d_ = c > 0 ? c : -c;
        dq_ = FloorDiv(rb, d_);
        drem_ = rb - dq_ * d_;
        low_ = FloorSteps(r0 - range.lo, rb, d_, y0);
        high_ = FloorSteps(r0 - range.hi, rb, d_, y0);
    }
    void Narrow(int64_t y, int64_t* lo, int64_t* hi) const {
        if (c_ == 0) {
            const int64_t r = r0_ + y * rb_;
            if (r < range_.lo || r >= range_.hi) *hi = *lo;
        } else if (c_ > 0) {
            *lo = std::max(*lo, -low_.q);
            *hi = std::min(*hi, -high_.q);
        } else {
            *lo = std::max(*lo, high_.q + 1);
            *hi = std::min(*hi, low_.q + 1);
        }
    }
    void Next() {
        low_.Next(dq_, drem_, d_);
        high_.Next(dq_, drem_, d_);
    }

private:
    int64_t r0_, rb_, c_;
    Range range_;
    int64_t d_ = 1, dq_ = 0, drem_ = 0;
    FloorSteps low_, high_;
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
    // Most draws are not turned: no need to work out cos 0 = 1.
    const double cosine = angle == 0 ? 1.0 : Cos(angle), sine = angle == 0 ? 0.0 : Sin(angle);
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

// Where a pixel's sample can read a texel that is not clear, along one axis
// of texel coordinates: nearest reads texel floor(c), bilinear the texels
// around c - 1/2 (clamped to the image, so a sample past a clear border reads
// only that border). Pixels outside leave the frame as it is.
Range OpaqueRange(int32_t size, int32_t clearBefore, int32_t clearAfter, bool bilinear) {
    const int64_t first = clearBefore, end = int64_t{size} - clearAfter;
    Range r = bilinear ? Range{((first - 1) << 16) + 0x8000, (end << 16) + 0x8000} : Range{first << 16, end << 16};
    return {std::max<int64_t>(r.lo, 0), std::min(r.hi, int64_t{size} << 16)};
}

Kind ChooseKind(const Map& m, bool bilinear) {
    if (m.uy != 0 || m.vx != 0) return bilinear ? Kind::Bilinear : Kind::Nearest;
    // Unscaled, texels follow each other along a row: nearest copies them,
    // and so does bilinear when every sample is on a centre.
    const bool unitSteps = m.ux == 65536 && m.vy == 65536;
    const bool onCentres = (m.u0 & 0xFFFF) == 0x8000 && (m.v0 & 0xFFFF) == 0x8000;
    if (unitSteps && (!bilinear || onCentres)) return Kind::Copy;
    return bilinear ? Kind::AxisBilinear : Kind::AxisNearest;
}

int RowBound(double y, const Clip& clip) {
    return static_cast<int>(std::clamp(y, double(clip.top), double(clip.bottom)));
}

// Unrotated: one column range for every row, and each pixel column's texel
// column and weight worked out once.
bool PlanAxisDraw(const Map& m, const Clip& clip, const Texture& t, Range u, Range v, Kind kind, Scratch* scratch,
                  ImageJob* job) {
    int64_t lo = clip.left, hi = clip.right, top = clip.top, bottom = clip.bottom;
    Constrain(m.u0, m.ux, u, &lo, &hi);
    Constrain(m.v0, m.vy, v, &top, &bottom);
    if (hi <= lo || bottom <= top) return false;
    job->top = static_cast<int32_t>(top);
    job->rowCount = static_cast<int32_t>(bottom - top);
    job->x = static_cast<int32_t>(lo);
    job->count = static_cast<int32_t>(hi - lo);
    job->v0 = m.v0 + top * m.vy;
    job->dv64 = m.vy;
    job->u0 = static_cast<int32_t>(m.u0 + lo * m.ux);
    if (kind == Kind::Copy) return true;
    const bool bilinear = kind == Kind::AxisBilinear;
    const int64_t last = int64_t{t.width - 1} << 16;
    int32_t* columnTable = scratch->columns;
    uint16_t* weightTable = scratch->weights;
    int64_t at = m.u0 + lo * m.ux;
    for (int32_t i = 0; i < job->count + MAX_STEP; i++, at += m.ux) {
        if (i >= job->count) {  // the lanes past the end repeat the last pixel
            columnTable[i] = columnTable[i - 1];
            for (int c = 0; c < 4; c++) weightTable[4 * i + c] = weightTable[4 * (i - 1) + c];
            continue;
        }
        if (!bilinear) {
            columnTable[i] = static_cast<int32_t>(at >> 16);
            continue;
        }
        const int64_t clamped = std::clamp<int64_t>(at - 0x8000, 0, last);
        columnTable[i] = static_cast<int32_t>(clamped >> 16);
        const auto weight = static_cast<uint16_t>((clamped >> 1) & 0x7F80);  // 128 times the weight
        for (int c = 0; c < 4; c++) weightTable[4 * i + c] = weight;
    }
    job->columns = columnTable;
    job->weights = weightTable;
    return true;
}

// Rotated: each row cut to the clip and the image on its own.
bool PlanFreeDraw(const Map& m, const Clip& clip, Range u, Range v, Scratch* scratch, ImageJob* job) {
    const int top = RowBound(std::floor(m.top), clip), bottom = RowBound(std::ceil(m.bottom), clip);
    int first = bottom, end = top;
    Edges uEdges(m.u0, m.uy, m.ux, u, top), vEdges(m.v0, m.vy, m.vx, v, top);
    for (int y = top; y < bottom; y++, uEdges.Next(), vEdges.Next()) {
        int64_t lo = clip.left, hi = clip.right;
        uEdges.Narrow(y, &lo, &hi);
        vEdges.Narrow(y, &lo, &hi);
        Row& row = scratch->rows[y - top];
        row.count = static_cast<int32_t>(std::max<int64_t>(hi - lo, 0));
        if (row.count == 0) continue;
        row.x = static_cast<int32_t>(lo);
        row.u = static_cast<int32_t>(m.u0 + y * m.uy + lo * m.ux);
        row.v = static_cast<int32_t>(m.v0 + y * m.vy + lo * m.vx);
        first = std::min(first, y);
        end = y + 1;
    }
    if (end <= first) return false;
    job->top = first;
    job->rowCount = end - first;
    job->rows = scratch->rows + (first - top);
    job->du = static_cast<int32_t>(m.ux);
    job->dv = static_cast<int32_t>(m.vx);
    return true;
}

bool AxisKind(Kind kind) { return kind == Kind::Copy || kind == Kind::AxisNearest || kind == Kind::AxisBilinear; }

void RunImage(const Pass& pass, const Clip& clip) {
    const Command& c = pass.command;
    ImageJob job{};
    job.frame = c.frame;
    job.texture = &c.texture;
    job.shade = &c.shade;
    job.rowCache = pass.scratch->rowCache;
    const bool axis = AxisKind(c.kind);
    if (axis ? !PlanAxisDraw(c.map, clip, c.texture, c.u, c.v, c.kind, pass.scratch, &job)
             : !PlanFreeDraw(c.map, clip, c.u, c.v, pass.scratch, &job))
        return;
    c.routines->image[static_cast<int>(c.kind)][static_cast<int>(c.shade.blend)][static_cast<int>(c.shade.variant)](job);
    if (axis) {
        *pass.drawn += uint64_t(job.count) * uint64_t(job.rowCount);
    } else {
        for (int32_t r = 0; r < job.rowCount; r++) *pass.drawn += uint64_t(job.rows[r].count);
    }
}

// The first i in [lo, hi) where reached(i), hi if none; reached never turns
// false again once true.
template <class F>
int64_t FirstStep(int64_t lo, int64_t hi, F reached) {
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (reached(mid)) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

// Bresenham in closed form: step i of the longer axis, the other coordinate
// rounded to the nearest pixel with halves toward the end.
void ThinLine(const Pass& pass, const Clip& clip) {
    const Command& c = pass.command;
    const int64_t dx = std::abs(int64_t{c.x2} - c.x1), dy = std::abs(int64_t{c.y2} - c.y1);
    const int sx = c.x2 >= c.x1 ? 1 : -1, sy = c.y2 >= c.y1 ? 1 : -1;
    const bool alongX = dx >= dy;
    const int64_t n = alongX ? dx : dy, m = alongX ? dy : dx;
    const int64_t major0 = alongX ? c.x1 : c.y1, minor0 = alongX ? c.y1 : c.x1;
    const int majorStep = alongX ? sx : sy, minorStep = alongX ? sy : sx;
    const int majorLo = alongX ? clip.left : clip.top, majorHi = alongX ? clip.right : clip.bottom;
    const int minorLo = alongX ? clip.top : clip.left, minorHi = alongX ? clip.bottom : clip.right;
    const auto offset = [n, m](int64_t i) {
        return n == 0 ? 0 : static_cast<int64_t>((static_cast<__int128>(2 * i) * m + n) / (2 * static_cast<__int128>(n)));
    };
    // Only the steps whose major coordinate is inside the clip...
    int64_t first = 0, last = n;
    if (majorStep > 0) {
        first = std::max<int64_t>(first, majorLo - major0);
        last = std::min<int64_t>(last, majorHi - 1 - major0);
    } else {
        first = std::max<int64_t>(first, major0 - (majorHi - 1));
        last = std::min<int64_t>(last, major0 - majorLo);
    }
    // ...and whose minor one is: the offsets [low, high) keep it inside, and
    // the offset never falls from one step to the next. A band of a few rows
    // so skips the whole length of a line that crosses it.
    const int64_t low = minorStep > 0 ? minorLo - minor0 : minor0 - minorHi + 1;
    const int64_t high = minorStep > 0 ? minorHi - minor0 : minor0 - minorLo + 1;
    first = FirstStep(first, last + 1, [&](int64_t i) { return offset(i) >= low; });
    const int64_t end = FirstStep(first, last + 1, [&](int64_t i) { return offset(i) >= high; });
    for (int64_t i = first; i < end; i++) {
        const int64_t major = major0 + majorStep * i, minor = minor0 + minorStep * offset(i);
        const int x = static_cast<int>(alongX ? major : minor), y = static_cast<int>(alongX ? minor : major);
        RunSolid(pass, y, x, x + 1);
    }
}

// A thick line: the rectangle around the segment between the end pixels'
// centres, and the box of pixels it can cover, cut to the clip.
struct ThickShape {
    double ax, ay, dx, dy, squared, length, half;
    int x0, xEnd, y0, yEnd;
    // sqrt is rounded exactly everywhere; the last bit of hypot is up to the library.
    ThickShape(int x1, int y1, int x2, int y2, int thickness, const Clip& clip)
        : ax(x1 + 0.5), ay(y1 + 0.5), dx(double(x2) - x1), dy(double(y2) - y1), squared(dx * dx + dy * dy),
          length(std::sqrt(squared)), half(thickness / 2.0) {
        if (length == 0.0) {  // draws nothing
            x0 = xEnd = y0 = yEnd = 0;
            return;
        }
        const double nx = -dy / length * half, ny = dx / length * half;
        const double left = std::min({ax + nx, ax - nx, ax + dx + nx, ax + dx - nx});
        const double right = std::max({ax + nx, ax - nx, ax + dx + nx, ax + dx - nx});
        const double top = std::min({ay + ny, ay - ny, ay + dy + ny, ay + dy - ny});
        const double bottom = std::max({ay + ny, ay - ny, ay + dy + ny, ay + dy - ny});
        x0 = static_cast<int>(std::clamp(std::floor(left), double(clip.left), double(clip.right)));
        xEnd = static_cast<int>(std::clamp(std::ceil(right) + 1, double(clip.left), double(clip.right)));
        y0 = static_cast<int>(std::clamp(std::floor(top), double(clip.top), double(clip.bottom)));
        yEnd = static_cast<int>(std::clamp(std::ceil(bottom) + 1, double(clip.top), double(clip.bottom)));
    }
};

void ThickLine(const Pass& pass, const Clip& clip) {
    const Command& c = pass.command;
    const ThickShape l(c.x1, c.y1, c.x2, c.y2, c.thickness, clip);
    for (int y = l.y0; y < l.yEnd; y++)
        for (int x = l.x0; x < l.xEnd; x++) {
            const double px = x + 0.5 - l.ax, py = y + 0.5 - l.ay;
            const double along = px * l.dx + py * l.dy, across = std::fabs(px * l.dy - py * l.dx);
            if (along >= 0 && along <= l.squared && across <= l.half * l.length) RunSolid(pass, y, x, x + 1);
        }
}

// A command with the draw state every kind shares.
Command MakeCommand(Command::Op op, uint32_t* frame, const Clip& clip) {
    Command c;
    c.op = op;
    c.frame = frame;
    c.routines = &Routines();
    c.clip = clip;
    return c;
}

} // namespace

bool PathAvailable(Path path) { return RoutinesFor(path) != nullptr; }

Path BestPath() {
    if (PathAvailable(Path::Avx512)) return Path::Avx512;
    if (PathAvailable(Path::Avx2)) return Path::Avx2;
    if (PathAvailable(Path::Sse2)) return Path::Sse2;
    return Path::Plain;
}

// Draws already recorded keep the path they were made with: every path gives
// the same pixels.
void UsePath(Path path) {
    active = RoutinesFor(path);
    if (!active) active = RoutinesFor(BestPath());
}

Path ActivePath() {
    const SpanRoutines* current = &Routines();
    for (Path p : {Path::Avx512, Path::Avx2, Path::Sse2, Path::Plain})
        if (RoutinesFor(p) == current) return p;
    return Path::Plain;
}

void RunCommand(const Command& c, int top, int bottom, Scratch* scratch, uint64_t* drawn) {
    if (c.op == Command::Op::Clear) {  // the clip does not apply
        std::fill(c.frame + top * FRAME_WIDTH, c.frame + bottom * FRAME_WIDTH, OPAQUE_BLACK);
        return;
    }
    Clip clip = c.clip;
    clip.top = std::max(clip.top, top);
    clip.bottom = std::min(clip.bottom, bottom);
    if (clip.Empty()) return;
    const Pass pass{c, scratch, drawn};
    switch (c.op) {
    case Command::Op::Image: RunImage(pass, clip); break;
    case Command::Op::Fill:
        for (int y = std::max(c.y1, clip.top), end = std::min(c.y2, clip.bottom); y < end; y++)
            RunSolid(pass, y, c.x1, c.x2);
        break;
    case Command::Op::ThinLine: ThinLine(pass, clip); break;
    case Command::Op::ThickLine: ThickLine(pass, clip); break;
    case Command::Op::Clear: break;
    }
}

void Clear(uint32_t* frame) { Record(MakeCommand(Command::Op::Clear, frame, Clip{}), 0, FRAME_HEIGHT); }

void DrawTexture(uint32_t* frame, const Clip& clip, const Texture& texture, const Placement& at,
                 const DrawRule& rule) {
    if (clip.Empty() || texture.width <= 0 || texture.height <= 0) return;
    Command c = MakeCommand(Command::Op::Image, frame, clip);
    c.texture = texture;
    if (!MakeMap(texture, at, &c.map)) return;
    c.shade = MakeShade(rule);
    c.u = {0, int64_t{texture.width} << 16};
    c.v = {0, int64_t{texture.height} << 16};
    if (c.shade.transparent && c.shade.blend != Blend::Copy) {
        const Range ou = OpaqueRange(texture.width, texture.clearLeft, texture.clearRight, rule.bilinear);
        const Range ov = OpaqueRange(texture.height, texture.clearTop, texture.clearBottom, rule.bilinear);
        c.u = {std::max(c.u.lo, ou.lo), std::min(c.u.hi, ou.hi)};
        c.v = {std::max(c.v.lo, ov.lo), std::min(c.v.hi, ov.hi)};
        if (c.u.hi <= c.u.lo || c.v.hi <= c.v.lo) return;
    }
    c.kind = ChooseKind(c.map, rule.bilinear);
    // The rows a band must run it for: exactly those of an unrotated draw,
    // those the corners reach for a turned one.
    int64_t top = clip.top, bottom = clip.bottom;
    if (AxisKind(c.kind)) {
        int64_t lo = clip.left, hi = clip.right;
        Constrain(c.map.u0, c.map.ux, c.u, &lo, &hi);
        Constrain(c.map.v0, c.map.vy, c.v, &top, &bottom);
        if (hi <= lo) return;
    } else {
        top = RowBound(std::floor(c.map.top), clip);
        bottom = RowBound(std::ceil(c.map.bottom), clip);
    }
    Record(c, static_cast<int>(top), static_cast<int>(std::max(top, bottom)));
}

void MeasureClearMargins(Texture* t) {
    auto clearAt = [t](int32_t x, int32_t y) { return (t->pixels[size_t(y) * size_t(t->stride) + size_t(x)] >> 24) == 0; };
    auto clearRow = [&](int32_t y) {
        for (int32_t x = 0; x < t->width; x++)
            if (!clearAt(x, y)) return false;
        return true;
    };
    int32_t top = 0, bottom = t->height;
    while (top < bottom && clearRow(top)) top++;
    if (top == bottom) {
        t->clearLeft = t->width, t->clearTop = t->height, t->clearRight = t->clearBottom = 0;
        return;
    }
    while (clearRow(bottom - 1)) bottom--;
    int32_t left = t->width, right = 0;  // the columns with a texel that is not clear
    for (int32_t y = top; y < bottom; y++) {
        int32_t x = 0;
        while (x < left && clearAt(x, y)) x++;
        left = std::min(left, x);
        int32_t end = t->width;
        while (end > right && clearAt(end - 1, y)) end--;
        right = std::max(right, end);
    }
    t->clearLeft = left;
    t->clearRight = t->width - right;
    t->clearTop = top;
    t->clearBottom = t->height - bottom;
}

Texture PartOf(const Texture& t, int32_t x, int32_t y, int32_t w, int32_t h) {
    Texture part = t;
    part.pixels = t.pixels + size_t(y) * size_t(t.stride) + size_t(x);
    part.width = w;
    part.height = h;
    // The texture's box of texels that are not all clear, in the part's terms.
    const int32_t left = std::max(t.clearLeft - x, 0), right = std::min(t.width - t.clearRight - x, w);
    const int32_t top = std::max(t.clearTop - y, 0), bottom = std::min(t.height - t.clearBottom - y, h);
    if (right <= left || bottom <= top) {
        part.clearLeft = w, part.clearTop = h, part.clearRight = part.clearBottom = 0;
    } else {
        part.clearLeft = left, part.clearRight = w - right, part.clearTop = top, part.clearBottom = h - bottom;
    }
    return part;
}

void FillRect(uint32_t* frame, const Clip& clip, int x1, int y1, int x2, int y2, uint32_t rgb,
              const DrawRule& rule) {
    Command c = MakeCommand(Command::Op::Fill, frame, clip);
    c.x1 = std::max(x1, clip.left), c.x2 = std::min(x2, clip.right);
    c.y1 = std::max(y1, clip.top), c.y2 = std::min(y2, clip.bottom);
    if (c.x2 <= c.x1 || c.y2 <= c.y1) return;
    c.shade = MakeSolidShade(rgb, rule);
    Record(c, c.y1, c.y2);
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
    FillRect(frame, clip, x, y, x + 1, y + 1, rgb, rule);
}

void DrawLine(uint32_t* frame, const Clip& clip, int x1, int y1, int x2, int y2, uint32_t rgb, int thickness,
              const DrawRule& rule) {
    if (clip.Empty()) return;
    Command c = MakeCommand(thickness <= 1 ? Command::Op::ThinLine : Command::Op::ThickLine, frame, clip);
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2, c.thickness = thickness;
    c.shade = MakeSolidShade(rgb, rule);
    int64_t top = std::min(y1, y2), bottom = int64_t{std::max(y1, y2)} + 1;
    if (thickness > 1) {
        const ThickShape shape(x1, y1, x2, y2, thickness, clip);
        if (shape.x0 >= shape.xEnd) return;
        top = shape.y0, bottom = shape.yEnd;
    }
    top = std::max<int64_t>(top, clip.top);
    bottom = std::min<int64_t>(bottom, clip.bottom);
    Record(c, static_cast<int>(top), static_cast<int>(std::max(top, bottom)));
}

} // namespace plat::raster

// Image draws against the pixel rules of platform/raster.h worked out pixel by
// pixel, the plain way: every pixel of the clip mapped into the image on its
// own, sampled and blended. The rasterizer cuts spans, skips clear texels and
// takes shortcuts for unrotated and unscaled draws; none of that may change a
// byte, on any instruction-set path or any number of threads.
#include <algorithm>
#include <cmath>
#include <numbers>
#include "graphics_headless.h"
#include "platform/trig.h"

namespace {

// The same generator seeded at 77. Int(lo, hi) is inclusive, and Real never reaches hi.
struct Sequence {
    uint32_t state = 77;
    uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    int Int(int lo, int hi) { return lo + int((Next() >> 8) % uint32_t(hi - lo + 1)); }
    double Real(double lo, double hi) { return lo + (hi - lo) * double(Next() >> 8) / 16777216.0; }
};

// Texels as the rasterizer keeps them: keyed texels (black here) are 0.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> texels;
    // Row-major: texel (x, y) sits at y * w + x, and the caller keeps x and y in range.
    uint32_t At(int x, int y) const { return texels[size_t(y) * w + x]; }
};

// One draw call and what it places: the texels of `picture` from (left, top),
// w x h, with the pivot (pivotX, pivotY) of that rectangle on (x, y).
enum class Call { Rotated, At, Part };
// The defaults place the whole picture unturned at scale 1, opaque, with no colour scale, clipped
// to the full 640 x 480 frame.
struct Draw {
    Call call = Call::Rotated;
    ImageHandle handle = 0;
    const Picture* picture = nullptr;
    int left = 0, top = 0, w = 0, h = 0;
    double x = 0, y = 0, pivotX = 0, pivotY = 0, scale = 1, angle = 0;
    bool mirror = false, transparent = true, bilinear = false;
    int mode = BLEND_OPAQUE, parameter = 255, scaleR = 255, scaleG = 255, scaleB = 255;
    int clipLeft = 0, clipTop = 0, clipRight = 640, clipBottom = 480;
};

// Rounds to the nearest 16.16 fixed-point value: 0.5 gives 32768, and -1.25 gives -81920.
int64_t Fixed(double value) { return std::llround(value * 65536.0); }

// f is an 8-bit fraction from 0 to 256, rounded to nearest. For example, Lerp(0, 255, 128) =
// (32640 + 128) >> 8 = 128.
int Lerp(int a, int b, int f) { return (a * (256 - f) + b * f + 128) >> 8; }

// Shifts 0, 8, 16 and 24 give the B, G, R and A bytes of a 0xAARRGGBB word.
int Channel(uint32_t texel, int shift) { return int(texel >> shift) & 0xFF; }

// The rules of raster.h, one pixel at a time.
void ReferenceDraw(const Draw& d, std::vector<uint32_t>* frame) {
    double scale = d.scale, angle = d.angle;
    // A negative scale is the same mapping as a positive one turned half a turn, since -1 times a
    // rotation is that rotation plus pi.
    if (scale < 0) scale = -scale, angle += std::numbers::pi;
    // Written as !(>=) so that a NaN scale also draws nothing, as do scales below 2^-20.
    if (!(scale >= 1.0 / (1 << 20))) return;
    const double c = Cos(angle), s = Sin(angle);
    // The inverse mapping: one pixel right moves the texel coordinate by (c, -s) / scale, and one
    // pixel down by (s, c) / scale.
    double ux = c / scale, uy = s / scale;
    const double vx = -s / scale, vy = c / scale;
    // u and v are the texel coordinates at the centre of pixel (0, 0). For example, at scale 1 and
    // angle 0 with x = 10 and pivot 0, u = -9.5, so pixel 10's centre lands at u = 0.5, which is
    // texel 0.
    const double dx = 0.5 - d.x, dy = 0.5 - d.y;
    double u = d.pivotX + dx * ux + dy * uy;
    const double v = d.pivotY + dx * vx + dy * vy;
    // Mirroring reflects u across the rectangle's width and reverses its steps.
    if (d.mirror) u = d.w - u, ux = -ux, uy = -uy;
    // Everything is rounded to fixed point once. After that each pixel's coordinate is an exact
    // integer sum with no carried float error.
    const int64_t U0 = Fixed(u), Ux = Fixed(ux), Uy = Fixed(uy), V0 = Fixed(v), Vx = Fixed(vx), Vy = Fixed(vy);
    // i and j count from the rectangle's corner, so parts and cells read their own region of the
    // picture.
    auto texel = [&](int i, int j) { return d.picture->At(d.left + i, d.top + j); };
    // Every pixel of the clip is tested, not just the image's bounds. Right and bottom are
    // exclusive.
    for (int py = d.clipTop; py < d.clipBottom; ++py)
        for (int px = d.clipLeft; px < d.clipRight; ++px) {
            // 64 bits hold px * Ux even at the smallest scale, where Ux reaches 2^36.
            const int64_t tu = U0 + px * Ux + py * Uy, tv = V0 + px * Vx + py * Vy;
            // The test is against [0, w) x [0, h) in 16.16. A pixel outside keeps its colour.
            if (tu < 0 || tv < 0 || tu >= int64_t{d.w} << 16 || tv >= int64_t{d.h} << 16) continue;
            int t[4];  // B, G, R, A
            if (!d.bilinear) {
                const uint32_t x = texel(int(tu >> 16), int(tv >> 16));
                for (int k = 0; k < 4; ++k) t[k] = Channel(x, 8 * k);
            } else {
                // Shifting by half a texel puts texel centres on whole numbers. The clamp then
                // makes the outer half-texels repeat the edge texels. With w = 1, cu is always 0,
                // so i = i1 = 0 and fx = 0.
                const int64_t cu = std::clamp<int64_t>(tu - 32768, 0, int64_t{d.w - 1} << 16);
                const int64_t cv = std::clamp<int64_t>(tv - 32768, 0, int64_t{d.h - 1} << 16);
                // fx and fy are the top 8 bits of the fraction. For example, cu = 0x18000 gives i
                // = 1 and fx = 128.
                const int i = int(cu >> 16), j = int(cv >> 16), fx = int(cu >> 8) & 0xFF, fy = int(cv >> 8) & 0xFF;
                const int i1 = std::min(i + 1, d.w - 1), j1 = std::min(j + 1, d.h - 1);
                // Alpha is filtered too, so keyed texels, stored as 0, blend in as clear black.
                for (int k = 0; k < 4; ++k) {
                    const int top = Lerp(Channel(texel(i, j), 8 * k), Channel(texel(i1, j), 8 * k), fx);
                    const int bottom = Lerp(Channel(texel(i, j1), 8 * k), Channel(texel(i1, j1), 8 * k), fx);
                    t[k] = Lerp(top, bottom, fy);
                }
            }
            // An untransparent draw ignores texel alpha entirely.
            const int alpha = d.transparent ? t[3] : 255;
            // Every mode except opaque scales alpha by the parameter: alpha 200 with parameter 128
            // gives 25600 / 255 = 100.
            const int a = d.mode == BLEND_OPAQUE ? alpha : alpha * d.parameter / 255;
            const int scales[3] = {d.scaleB, d.scaleG, d.scaleR};
            uint32_t& out = (*frame)[size_t(py) * 640 + px];
            uint32_t result = 0xFF000000u;
            for (int k = 0; k < 3; ++k) {
                const int colour = d.mode == BLEND_INVERTED_TRANSLUCENT ? 255 - t[k] : t[k];
                // The colour scale applies after inversion, and each division truncates.
                const int sc = colour * scales[k] / 255, dc = Channel(out, 8 * k);
                int r;
                // Opaque with transparency set falls through to the ordinary alpha blend. Light
                // added to white stays at 255 by the min.
                if (d.mode == BLEND_OPAQUE && !d.transparent) r = sc;
                else if (d.mode == BLEND_ADD_LIGHT) r = std::min(255, dc + sc * a / 255);
                else if (d.mode == BLEND_MULTIPLY) r = dc * (sc * a / 255 + 255 - a) / 255;
                else r = sc * a / 255 + dc * (255 - a) / 255;
                result |= uint32_t(r) << (8 * k);
            }
            // Written in place, so each later draw in the list blends over the earlier ones and
            // their order matters.
            out = result;
        }
}

// Pictures with clear margins of every width (the rasterizer skips them),
// alpha, keyed texels and clear texels that still carry a colour.
Picture MakePicture(Sequence& s, int w, int h) {
    // Texels start at 0, which means keyed.
    Picture p{w, h, std::vector<uint32_t>(size_t(w) * h)};
    // The opaque region is [left, right) x [top, bottom) and may be empty when right equals left.
    const int left = s.Int(0, w / 2), right = s.Int(left, w), top = s.Int(0, h / 2), bottom = s.Int(top, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& t = p.texels[size_t(y) * w + x];
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            const int kind = s.Int(0, 7);
            // Outside the region, one texel in eight is clear but still carries a colour, and the
            // rest are 0. Inside, one in eight is 0, one in eight has alpha 1 to 254, and the rest
            // are opaque.
            if (!inside) t = kind == 0 ? s.Next() & 0x00FFFFFF : 0;
            else if (kind == 0) t = 0;
            else if (kind == 1) t = (s.Next() & 0x00FFFFFF) | uint32_t(s.Int(1, 254)) << 24;
            else t = s.Next() | 0xFF000000u;
            // Opaque black would become keyed once loaded, so it is nudged to blue 1.
            if (t >> 24 == 0xFF && (t & 0xFFFFFF) == 0) t |= 1;  // not the key
        }
    return p;
}

ImageHandle Load(const Picture& p, const std::string& name) {
    // Only texels that are exactly 0 change. Clear texels that carry a colour are written as they
    // stand.
    std::vector<uint32_t> file(p.texels);
    for (uint32_t& t : file)
        if (t == 0) t = 0xFF000000u;  // keyed black comes back as 0
    WritePng(name, p.w, p.h, file);
    return LoadImageFile(name.c_str(), 0);
}

} // namespace

using RasterRulesTest = BandedTest;

TEST_P(RasterRulesTest, ImageDrawsMatchThePixelRulesOnEveryPath) {
    Sequence s;
    std::vector<Picture> pictures;
    std::vector<ImageHandle> images;
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 7}, {8, 8}, {9, 2}, {17, 13}, {40, 24}, {64, 64}};
    // Each Draw keeps a pointer into this vector, and the reservation means no push_back moves the
    // pictures.
    pictures.reserve(std::size(sizes));
    for (auto [w, h] : sizes) {
        pictures.push_back(MakePicture(s, w, h));
        images.push_back(Load(pictures.back(), std::to_string(w) + "x" + std::to_string(h) + ".png"));
        ASSERT_GT(images.back(), 0);
    }
    // The last picture also as a sheet of 16 x 16 cells.
    ImageHandle cells[16];
    // Sixteen 16 x 16 cells in 4 rows of 4 cover the 64 x 64 sheet exactly. Cell k sits at column
    // k % 4 and row k / 4, as used when draws pick a cell.
    ASSERT_EQ(LoadImageGrid("64x64.png", 16, 4, 4, 16, 16, cells), 0);

    // Every kind of placement: turned and scaled, scaled only (up, down,
    // mirrored, negative), moved by fractions, whole pixels, parts and cells.
    std::vector<Draw> draws;
    for (int i = 0; i < 500; ++i) {
        Draw d;
        // The extra value, pictures.size(), picks a cell of the sheet. The min on the next lines
        // then points at the 64 x 64 picture the cells come from.
        const size_t which = size_t(s.Int(0, int(pictures.size())));
        d.picture = &pictures[std::min(which, pictures.size() - 1)];
        d.handle = images[std::min(which, pictures.size() - 1)];
        d.w = d.picture->w;
        d.h = d.picture->h;
        if (which == pictures.size()) {
            const int cell = s.Int(0, 15);
            d.handle = cells[cell];
            d.left = 16 * (cell % 4), d.top = 16 * (cell / 4), d.w = d.h = 16;
        }
        // Cast to float because the draw calls take floats, so the reference sees the same
        // position the rasterizer is given.
        d.x = float(s.Real(-20, 660));
        d.y = float(s.Real(-20, 500));
        // Integer division, so a 17-wide rectangle pivots at 8.
        d.pivotX = d.w / 2;
        d.pivotY = d.h / 2;
        d.mirror = s.Int(0, 2) == 0;
        switch (s.Int(0, 6)) {
        case 0: d.scale = s.Real(-4, 4), d.angle = s.Real(-7, 7); break;
        case 1: d.scale = s.Real(0.05, 1); break;
        case 2: d.scale = s.Real(1, 5); break;
        // When the first Int is not 0, a second Int picks the scale, and that one may be 0. The
        // reference then draws nothing, since 0 is below 2^-20.
        case 3: d.scale = s.Int(-3, 3) == 0 ? 0.5 : s.Int(-3, 3); break;
        // Pivot 0 with no turn and no mirror puts the image's top-left corner on (x, y).
        case 4: d.call = Call::At, d.pivotX = d.pivotY = 0, d.mirror = false; break;
        case 5:
            d.call = Call::At, d.pivotX = d.pivotY = 0, d.mirror = false;
            d.x = std::floor(d.x), d.y = std::floor(d.y);
            break;
        default:
            // Cells keep the Rotated call with their defaults.
            if (which == pictures.size()) break;
            d.call = Call::Part, d.pivotX = d.pivotY = 0;
            d.left = s.Int(0, d.w - 1), d.top = s.Int(0, d.h - 1);
            // The part lies inside the picture and is at least 1 x 1: a left of 0 to w - 1 and a
            // width of 1 to w - left.
            d.w = s.Int(1, d.w - d.left), d.h = s.Int(1, d.h - d.top);
            d.x = std::floor(d.x), d.y = std::floor(d.y);
            break;
        }
        d.transparent = s.Int(0, 5) != 0;
        d.bilinear = s.Int(0, 1) == 1;
        d.mode = s.Int(0, 4);
        d.parameter = s.Int(0, 2) == 0 ? 255 : s.Int(0, 255);
        if (s.Int(0, 4) == 0) d.scaleR = s.Int(0, 255), d.scaleG = s.Int(0, 255), d.scaleB = s.Int(0, 255);
        // One draw in five gets a random clip, which may be empty.
        if (s.Int(0, 4) == 0) {
            d.clipLeft = s.Int(0, 300), d.clipTop = s.Int(0, 200);
            d.clipRight = s.Int(d.clipLeft, 640), d.clipBottom = s.Int(d.clipTop, 480);
        }
        draws.push_back(d);
    }

    // A band of white, every seventh pixel not: light added to white leaves
    // it white, which the rasterizer takes without reading the texels.
    auto inBand = [](int x, int y) { return y >= 100 && y < 180 && (x + y) % 7 != 0; };
    std::vector<uint32_t> expected(640 * 480, 0xFF203040u);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (inBand(x, y)) expected[size_t(y) * 640 + x] = 0xFFFFFFFFu;
    // A copy of the start frame, used to count how many pixels the reference changed.
    const std::vector<uint32_t> background = expected;
    for (const Draw& d : draws) ReferenceDraw(d, &expected);
    size_t drawn = 0;
    for (size_t i = 0; i < expected.size(); ++i) drawn += expected[i] != background[i];
    // More than 100000 of the 307200 pixels must change, so matching the reference means
    // something.
    EXPECT_GT(drawn, 100000u);

    for (plat::test::RasterPath path : plat::test::AvailableRasterPaths()) {
        SCOPED_TRACE(static_cast<int>(path));
        plat::test::UseRasterPath(path);
        // Fill takes 0xRRGGBB and matches the reference's background.
        Fill(0x203040);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (inBand(x, y)) DrawRect(x, y, x + 1, y + 1, 0xFFFFFF, 1);
        for (const Draw& d : draws) {
            // Every piece of state is set on each draw, since the reference carries none from one
            // draw to the next.
            SetDrawClip(d.clipLeft, d.clipTop, d.clipRight, d.clipBottom);
            SetBlendMode(d.mode, d.parameter);
            SetDrawColorScale(d.scaleR, d.scaleG, d.scaleB);
            SetScaleFilter(d.bilinear ? SAMPLE_BILINEAR : SAMPLE_NEAREST);
            const float x = float(d.x), y = float(d.y);
            if (d.call == Call::Rotated) DrawImageRotatedF(x, y, d.scale, d.angle, d.handle, d.transparent, d.mirror);
            else if (d.call == Call::At) DrawImageAtF(x, y, d.handle, d.transparent);
            else DrawImagePart(int(x), int(y), d.left, d.top, d.w, d.h, d.handle, d.transparent, d.mirror);
        }
        std::vector<uint32_t> picture;
        ASSERT_TRUE(plat::test::ReadBackBuffer(&picture));
        size_t differ = 0, first = picture.size();
        for (size_t i = 0; i < picture.size(); ++i)
            if (picture[i] != expected[i]) differ++, first = std::min(first, i);
        // The guards cover the case where nothing differs and first is left past the end.
        EXPECT_EQ(differ, 0u) << "first at " << first % 640 << "," << first / 640 << ": 0x" << std::hex
                              << (first < picture.size() ? picture[first] : 0) << " for 0x"
                              << (first < picture.size() ? expected[first] : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, RasterRulesTest, ::testing::ValuesIn(kBandThreadCounts), BandThreadsName);

// The span routines, written once over an instruction-set layer and built in
// one file per instruction set (raster_plain.cpp, raster_sse2.cpp,
// raster_avx2.cpp). Include it inside an unnamed namespace of namespace
// plat::raster, after <algorithm>, <cstdint> and raster_span.h: nothing built
// for one instruction set may be shared with code built for another.
//
// A layer I processes I::N pixels a step and provides:
//   Px      N pixels as 32-bit words; Load, Store (unaligned), LoadPart and
//           StorePart (the first n < N pixels only), AnyAlphaPx, AllWhitePx
//   Wide    N pixels as 16-bit channels B, G, R, A, in whatever lane order
//           suits the layer; Widen, Narrow (channels in 0..255, alpha forced
//           to 255), AddTo (frame pixels plus channels, each saturating at
//           255), Splat, Channels, Mul, Add, Sub, Div255, Lerp (its weight f
//           in 0..255 given as 128 f), AlphaOf, AnyAlpha, AllOpaque
//   Lanes   N 32-bit integers; Steps (i * step in lane i), Ramp (base plus
//           steps), Repeat (lanes from n on repeat lane n - 1), Splat32,
//           Add32, Sub32, Shr16, Clamp (to 0..hi), Index, LoadLanes, Gather,
//           GatherPairs (texel pairs in a row), GatherQuads (texel pairs in a
//           row and the row after), FracWeights
//           (bits 8..15 of 16.16 coordinates, as Lerp weights), LoadWeights;
//           with kWindow, Window (N texels picked from the N after a pointer)
// Every operation is exact integer arithmetic on values that never leave
// 0..65535 (channels) or int32 (coordinates), so each layer gives the same
// numbers as the plain one; a row's last pixels take one more step in which
// the lanes past the end repeat the last pixel's texels and are not stored.

#define ALWAYS_INLINE [[gnu::always_inline]] inline
#define INLINE_LAMBDA __attribute__((always_inline))

// One pixel at a time in plain C++.
struct Plain {
    static constexpr int N = 1;
    static constexpr bool kWindow = false;
    using Px = uint32_t;
    struct Wide {
        int32_t c[4];  // B, G, R, A
    };
    using Lanes = int32_t;

    ALWAYS_INLINE static Px Load(const uint32_t* p) { return *p; }
    ALWAYS_INLINE static void Store(uint32_t* p, Px x) { *p = x; }
    ALWAYS_INLINE static Px LoadPart(const uint32_t* p, int32_t) { return *p; }
    ALWAYS_INLINE static void StorePart(uint32_t* p, Px x, int32_t) { *p = x; }
    ALWAYS_INLINE static bool AnyAlphaPx(Px x) { return (x >> 24) != 0; }
    ALWAYS_INLINE static bool AllWhitePx(Px x) { return x == 0xFFFFFFFFu; }
    ALWAYS_INLINE static Px OrPx(Px a, Px b) { return a | b; }
    ALWAYS_INLINE static Wide Widen(Px x) {
        return {{int32_t(x & 0xFF), int32_t((x >> 8) & 0xFF), int32_t((x >> 16) & 0xFF), int32_t(x >> 24)}};
    }
    ALWAYS_INLINE static Px Narrow(const Wide& w) {
        uint32_t out = 0xFF000000u;
        for (int i = 0; i < 3; i++) out |= uint32_t(w.c[i] > 255 ? 255 : w.c[i]) << (8 * i);
        return out;
    }
    ALWAYS_INLINE static Px AddTo(Px d, const Wide& p) { return Narrow(Add(Widen(d), p)); }
    ALWAYS_INLINE static Wide Splat(int32_t v) { return {{v, v, v, v}}; }
    ALWAYS_INLINE static Wide Channels(const uint16_t k[4]) { return {{k[0], k[1], k[2], k[3]}}; }
    template <class F>
    ALWAYS_INLINE static Wide Each(const Wide& a, const Wide& b, F f) {
        return {{f(a.c[0], b.c[0]), f(a.c[1], b.c[1]), f(a.c[2], b.c[2]), f(a.c[3], b.c[3])}};
    }
    ALWAYS_INLINE static Wide Mul(const Wide& a, const Wide& b) { return Each(a, b, [](int32_t x, int32_t y) { return x * y; }); }
    ALWAYS_INLINE static Wide Add(const Wide& a, const Wide& b) { return Each(a, b, [](int32_t x, int32_t y) { return x + y; }); }
    ALWAYS_INLINE static Wide Sub(const Wide& a, const Wide& b) { return Each(a, b, [](int32_t x, int32_t y) { return x - y; }); }
    ALWAYS_INLINE static Wide Div255(const Wide& a) { return Each(a, a, [](int32_t x, int32_t) { return x / 255; }); }
    ALWAYS_INLINE static Wide Lerp(const Wide& a, const Wide& b, const Wide& f) {
        Wide out;
        for (int i = 0; i < 4; i++) {
            const int32_t w = f.c[i] >> 7;
            out.c[i] = (a.c[i] * (256 - w) + b.c[i] * w + 128) >> 8;
        }
        return out;
    }
    ALWAYS_INLINE static Wide AlphaOf(const Wide& a) { return Splat(a.c[3]); }
    ALWAYS_INLINE static bool AnyAlpha(const Wide& a) { return a.c[3] != 0; }
    ALWAYS_INLINE static bool AllOpaque(const Wide& a) { return a.c[3] == 255; }

    ALWAYS_INLINE static Lanes Steps(int32_t) { return 0; }
    ALWAYS_INLINE static Lanes Ramp(int32_t base, Lanes) { return base; }
    ALWAYS_INLINE static Lanes Repeat(Lanes x, int32_t) { return x; }
    ALWAYS_INLINE static Lanes Splat32(int32_t v) { return v; }
    ALWAYS_INLINE static Lanes Add32(Lanes a, Lanes b) { return int32_t(uint32_t(a) + uint32_t(b)); }
    ALWAYS_INLINE static Lanes Sub32(Lanes a, Lanes b) { return int32_t(uint32_t(a) - uint32_t(b)); }
    ALWAYS_INLINE static Lanes Shr16(Lanes a) { return a >> 16; }
    ALWAYS_INLINE static Lanes Clamp(Lanes a, int32_t hi) { return a < 0 ? 0 : (a > hi ? hi : a); }
    ALWAYS_INLINE static Lanes Index(Lanes i, Lanes j, int32_t stride) { return j * stride + i; }
    ALWAYS_INLINE static Lanes LoadLanes(const int32_t* p) { return *p; }
    ALWAYS_INLINE static Px Gather(const uint32_t* base, Lanes index) { return base[index]; }
    ALWAYS_INLINE static void GatherPairs(const uint32_t* row, Lanes index, Px* l, Px* r) {
        *l = row[index], *r = row[index + 1];
    }
    ALWAYS_INLINE static void GatherQuads(const uint32_t* top, int32_t stride, Lanes index, Px* l0, Px* r0, Px* l1,
                                          Px* r1) {
        const uint32_t* t = top + uint32_t(index);
        *l0 = t[0], *r0 = t[1], *l1 = t[stride], *r1 = t[stride + 1];
    }
    ALWAYS_INLINE static Wide FracWeights(Lanes c) { return Splat((c >> 1) & 0x7F80); }
    ALWAYS_INLINE static Wide LoadWeights(const uint16_t* w) { return Splat(w[0]); }
    ALWAYS_INLINE static Px Window(const uint32_t* p, Lanes offsets) { return p[offsets]; }
};

// The blend of colour s at alpha a over the frame pixels frame() reads.
// Adding light saturates each channel, in one step where the layer can.
template <class I, Blend B, class Frame>
ALWAYS_INLINE typename I::Px BlendOver(const typename I::Wide& s, const typename I::Wide& a, Frame frame,
                                       const typename I::Wide& c255) {
    if constexpr (B == Blend::Add) {
        return I::AddTo(frame(), I::Div255(I::Mul(s, a)));
    } else {
        const typename I::Wide d = I::Widen(frame());
        if constexpr (B == Blend::Alpha)
            return I::Narrow(I::Add(I::Div255(I::Mul(s, a)), I::Div255(I::Mul(d, I::Sub(c255, a)))));
        else
            return I::Narrow(I::Div255(I::Mul(d, I::Add(I::Div255(I::Mul(s, a)), I::Sub(c255, a)))));
    }
}

// The pixel rule of one draw in a layer's form: texels in, frame pixels out.
template <class I, Blend B, Variant V>
struct Shader {
    static constexpr Blend kBlend = B;
    using Wide = typename I::Wide;
    using Px = typename I::Px;
    Wide c255, parameter, scale;
    bool transparent, inverted, scaled, faded;

    explicit Shader(const Shade& s)
        : c255(I::Splat(255)), parameter(I::Splat(s.parameter)), scale(I::Channels(s.scale)),
          transparent(s.transparent), inverted(s.inverted), scaled(s.scaled), faded(s.parameter != 255) {}

    // Under the transparent flag a texel of alpha 0 leaves the frame as it is
    // in every blend but the copy (a = 0), so groups of such texels are skipped.
    bool SkipsClear() const { return B != Blend::Copy && transparent; }

    // The frame pixels after the texels are blended over them; frame() reads
    // the pixels only where the blend needs them.
    template <class Frame>
    ALWAYS_INLINE Px Put(const Wide& texel, Frame frame) const {
        if constexpr (V != Variant::General) {
            if constexpr (B == Blend::Copy) {
                return I::Narrow(texel);
            } else if constexpr (V == Variant::Plain) {
                // a = 255 copies the colour.
                if constexpr (B == Blend::Alpha)
                    if (I::AllOpaque(texel)) return I::Narrow(texel);
                return BlendOver<I, B>(texel, I::AlphaOf(texel), frame, c255);
            } else {
                const Wide a = I::AlphaOf(I::Div255(I::Mul(texel, parameter)));
                return BlendOver<I, B>(texel, a, frame, c255);
            }
        } else {
            Wide colour = inverted ? I::Sub(c255, texel) : texel;
            if (scaled) colour = I::Div255(I::Mul(colour, scale));
            if constexpr (B == Blend::Copy) {
                return I::Narrow(colour);
            } else {
                Wide a = transparent ? I::AlphaOf(texel) : c255;
                if (faded) a = I::Div255(I::Mul(a, parameter));
                return BlendOver<I, B>(colour, a, frame, c255);
            }
        }
    }
};

// One row: sample(k, n, &texel) gives the texels of pixels k .. k + n - 1
// (n = N but at the end), false when they are all clear and skipClear;
// sample(k, n, nullptr) only passes over them.
template <class I, class Sh, class Sample>
ALWAYS_INLINE void PutRow(uint32_t* dst, int32_t count, const Sh& shader, Sample&& sample) {
    typename I::Wide texel;
    int32_t k = 0;
    for (; k + I::N <= count; k += I::N) {
        uint32_t* at = dst + k;
        if constexpr (Sh::kBlend == Blend::Add) {
            // Light added to white changes nothing: the texels are not read.
            const typename I::Px frame = I::Load(at);
            if (I::AllWhitePx(frame)) {
                sample(k, I::N, nullptr);
                continue;
            }
            if (sample(k, I::N, &texel)) I::Store(at, shader.Put(texel, [frame]() INLINE_LAMBDA { return frame; }));
            continue;
        }
        if (!sample(k, I::N, &texel)) continue;
        I::Store(at, shader.Put(texel, [at]() INLINE_LAMBDA { return I::Load(at); }));
    }
    if constexpr (I::N > 1) {
        const int32_t n = count - k;
        if (n > 0 && sample(k, n, &texel)) {
            uint32_t* at = dst + k;
            I::StorePart(at, shader.Put(texel, [at, n]() INLINE_LAMBDA { return I::LoadPart(at, n); }), n);
        }
    }
}

// The bilinear texel from the pairs at `index` (the left texels) in row top
// and the row after; false when every texel read is clear and skipClear. At
// an image's last row the weight fy is 0: the row after (a sheet's next row,
// or the buffer's padding) is read but never counts.
template <class I>
ALWAYS_INLINE bool Blerp(const typename I::Px& l0, const typename I::Px& r0, const typename I::Px& l1,
                         const typename I::Px& r1, const typename I::Wide& fx, const typename I::Wide& fy,
                         bool skipClear, typename I::Wide* texel) {
    if (skipClear && !I::AnyAlphaPx(I::OrPx(I::OrPx(l0, r0), I::OrPx(l1, r1)))) return false;
    *texel = I::Lerp(I::Lerp(I::Widen(l0), I::Widen(r0), fx), I::Lerp(I::Widen(l1), I::Widen(r1), fx), fy);
    return true;
}

template <class I, Blend B, Variant V>
void CopyRows(const ImageJob& job) {
    const Shader<I, B, V> shader(*job.shade);
    const bool skipClear = shader.SkipsClear();
    const uint32_t* const src = job.texture->pixels + (job.u0 >> 16);
    const int32_t stride = job.texture->stride;
    for (int32_t r = 0; r < job.rowCount; r++) {
        const uint32_t* row = src + int32_t((job.v0 + r * job.dv64) >> 16) * stride;
        PutRow<I>(job.frame + (job.top + r) * FRAME_WIDTH + job.x, job.count, shader,
                  [&](int32_t k, int32_t n, typename I::Wide* texel) INLINE_LAMBDA {
                      if (!texel) return false;
                      const typename I::Px px = n == I::N ? I::Load(row + k) : I::LoadPart(row + k, n);
                      if (skipClear && !I::AnyAlphaPx(px)) return false;
                      *texel = I::Widen(px);
                      return true;
                  });
    }
}

// Nearest and bilinear texels for coordinates that step along the row.
template <class I, bool Bilinear, Blend B, Variant V>
void SampledRows(const ImageJob& job) {
    const Shader<I, B, V> shader(*job.shade);
    const bool skipClear = shader.SkipsClear();
    // Locals: the frame stores could otherwise alias the texture's fields.
    const uint32_t* const pixels = job.texture->pixels;
    const int32_t stride = job.texture->stride;
    const int32_t uHi = (job.texture->width - 1) << 16, vHi = (job.texture->height - 1) << 16;
    // Inside a row every coordinate is in -2^15..2^30, so N steps fit in 32 bits.
    const typename I::Lanes du = I::Splat32(job.du * I::N), dv = I::Splat32(job.dv * I::N);
    const typename I::Lanes uSteps = I::Steps(job.du), vSteps = I::Steps(job.dv);
    for (int32_t r = 0; r < job.rowCount; r++) {
        const Row& row = job.rows[r];
        if (row.count <= 0) continue;
        // Bilinear samples at (u - 1/2, v - 1/2): the half taken once a row.
        const int32_t half = Bilinear ? 32768 : 0;
        typename I::Lanes u = I::Ramp(row.u - half, uSteps), v = I::Ramp(row.v - half, vSteps);
        PutRow<I>(job.frame + (job.top + r) * FRAME_WIDTH + row.x, row.count, shader,
                  [&](int32_t, int32_t n, typename I::Wide* texel) INLINE_LAMBDA {
                      typename I::Lanes pu = u, pv = v;
                      if (n < I::N) {  // the lanes past the end stay on the last pixel's texels
                          pu = I::Repeat(u, n);
                          pv = I::Repeat(v, n);
                      } else {
                          u = I::Add32(u, du);
                          v = I::Add32(v, dv);
                      }
                      if (!texel) return false;
                      if constexpr (!Bilinear) {
                          const typename I::Px px = I::Gather(pixels, I::Index(I::Shr16(pu), I::Shr16(pv), stride));
                          if (skipClear && !I::AnyAlphaPx(px)) return false;
                          *texel = I::Widen(px);
                          return true;
                      } else {
                          const typename I::Lanes uc = I::Clamp(pu, uHi), vc = I::Clamp(pv, vHi);
                          typename I::Px l0, r0, l1, r1;
                          I::GatherQuads(pixels, stride, I::Index(I::Shr16(uc), I::Shr16(vc), stride), &l0, &r0, &l1, &r1);
                          return Blerp<I>(l0, r0, l1, r1, I::FracWeights(uc), I::FracWeights(vc), skipClear, texel);
                      }
                  });
    }
}

// Where the texel columns of pixels k .. k + N - 1 all lie within N texels,
// the first of N texels from which they can be picked (else -1). The columns
// are monotonic, so the first and last lane bound them; the window never
// starts past width - N, so it and the texel after it stay readable.
template <class I>
ALWAYS_INLINE int32_t WindowStart(const int32_t* columns, int32_t k, int32_t width) {
    const int32_t first = columns[k], last = columns[k + I::N - 1];
    const int32_t lo = std::min(first, last), hi = std::max(first, last);
    if (hi - lo >= I::N || width < I::N) return -1;
    return std::min(lo, width - I::N);
}

// What every row of an unrotated draw reads, in locals: the frame stores
// could otherwise alias the texture's fields.
template <class I, Blend B, Variant V>
struct AxisDraw {
    Shader<I, B, V> shader;
    bool skipClear;
    const uint32_t* pixels;
    int32_t stride, width, height;
    const int32_t* columns;
    const uint16_t* weights;
    explicit AxisDraw(const ImageJob& job)
        : shader(*job.shade), skipClear(shader.SkipsClear()), pixels(job.texture->pixels),
          stride(job.texture->stride), width(job.texture->width), height(job.texture->height),
          columns(job.columns), weights(job.weights) {}
};

// The texel pairs of pixels k .. k + N - 1 of an unrotated draw in one
// texel row: from a window where the columns allow, else one by one.
template <class I>
ALWAYS_INLINE void AxisPairs(const uint32_t* row, const int32_t* columns, int32_t k, int32_t width,
                             typename I::Px* l, typename I::Px* r) {
    const typename I::Lanes index = I::LoadLanes(columns + k);
    int32_t start = -1;
    if constexpr (I::kWindow) start = WindowStart<I>(columns, k, width);
    if (start < 0) {
        I::GatherPairs(row, index, l, r);
    } else {
        const typename I::Lanes at = I::Sub32(index, I::Splat32(start));
        *l = I::Window(row + start, at), *r = I::Window(row + start + 1, at);
    }
}

// Bilinear unrotated draws that are not shrunk vertically: each texel row
// serves two screen rows or more, so its texels are weighed along the row
// once (a texel row and the one after, the rows the current screen row
// reads), and each screen row only weighs the two.
template <class I, Blend B, Variant V>
void SharedRowsBilinear(const ImageJob& job) {
    using Wide = typename I::Wide;
    constexpr int32_t kSteps = (FRAME_WIDTH + I::N - 1) / I::N;
    static_assert(sizeof(Wide) * 2 * kSteps <= ROW_CACHE_BYTES);
    auto* across = static_cast<Wide(*)[kSteps]>(job.rowCache);  // each thread has its own
    int32_t held[2] = {-1, -1};                 // texel row in each, or none
    const AxisDraw<I, B, V> d(job);
    // References, not a structured binding: clang 14 cannot capture one.
    const auto& shader = d.shader;
    const auto& skipClear = d.skipClear;
    const auto& pixels = d.pixels;
    const auto &stride = d.stride, &width = d.width, &height = d.height;
    const auto& columns = d.columns;
    const auto& weights = d.weights;
    // The slot holding texel row j, weighed now if no slot does; never the
    // slot of row `keep`.
    auto rowOf = [&](int32_t j, int32_t keep) -> const Wide* {
        for (int slot = 0; slot < 2; slot++)
            if (held[slot] == j) return across[slot];
        const int slot = held[0] == keep ? 1 : 0;
        const uint32_t* row = pixels + j * stride;
        Wide* out = across[slot];
        for (int32_t k = 0; k < job.count; k += I::N) {
            typename I::Px l, r;
            AxisPairs<I>(row, columns, k, width, &l, &r);
            *out++ = I::Lerp(I::Widen(l), I::Widen(r), I::LoadWeights(weights + 4 * k));
        }
        held[slot] = j;
        return across[slot];
    };
    for (int32_t r = 0; r < job.rowCount; r++) {
        const int64_t v = job.v0 + r * job.dv64;
        const int32_t vc = int32_t(std::clamp<int64_t>(v - 32768, 0, int64_t(height - 1) << 16));
        const int32_t j = vc >> 16;
        const Wide* top = rowOf(j, j + 1);
        const Wide* bottom = rowOf(j + 1, j);
        const Wide fy = I::Splat((vc >> 1) & 0x7F80);
        // Where the weighed alpha is 0 everywhere, a is 0 and the frame stays
        // as it is, as when every texel read is clear.
        PutRow<I>(job.frame + (job.top + r) * FRAME_WIDTH + job.x, job.count, shader,
                  [&](int32_t k, int32_t, Wide* texel) INLINE_LAMBDA {
                      if (!texel) return false;
                      *texel = I::Lerp(top[k / I::N], bottom[k / I::N], fy);
                      return !skipClear || I::AnyAlpha(*texel);
                  });
    }
}

// Unrotated draws: texel columns from the table, one or two texel rows a row.
template <class I, bool Bilinear, Blend B, Variant V>
void AxisRows(const ImageJob& job) {
    if constexpr (Bilinear) {
        if (job.dv64 >= -65536 && job.dv64 <= 65536) return SharedRowsBilinear<I, B, V>(job);
    }
    const AxisDraw<I, B, V> d(job);
    // References, not a structured binding: clang 14 cannot capture one.
    const auto& shader = d.shader;
    const auto& skipClear = d.skipClear;
    const auto& pixels = d.pixels;
    const auto &stride = d.stride, &width = d.width, &height = d.height;
    const auto& columns = d.columns;
    const auto& weights = d.weights;
    for (int32_t r = 0; r < job.rowCount; r++) {
        uint32_t* dst = job.frame + (job.top + r) * FRAME_WIDTH + job.x;
        const int64_t v = job.v0 + r * job.dv64;
        if constexpr (!Bilinear) {
            const uint32_t* row = pixels + int32_t(v >> 16) * stride;
            PutRow<I>(dst, job.count, shader, [&](int32_t k, int32_t, typename I::Wide* texel) INLINE_LAMBDA {
                if (!texel) return false;
                const typename I::Lanes index = I::LoadLanes(columns + k);
                typename I::Px px;
                int32_t start = -1;
                if constexpr (I::kWindow) start = WindowStart<I>(columns, k, width);
                if (start >= 0) px = I::Window(row + start, I::Sub32(index, I::Splat32(start)));
                else px = I::Gather(row, index);
                if (skipClear && !I::AnyAlphaPx(px)) return false;
                *texel = I::Widen(px);
                return true;
            });
        } else {
            const int32_t vc = int32_t(std::clamp<int64_t>(v - 32768, 0, int64_t(height - 1) << 16));
            const uint32_t* top = pixels + (vc >> 16) * stride;
            const typename I::Wide fy = I::Splat((vc >> 1) & 0x7F80);
            PutRow<I>(dst, job.count, shader, [&](int32_t k, int32_t, typename I::Wide* texel) INLINE_LAMBDA {
                if (!texel) return false;
                typename I::Px l0, r0, l1, r1;
                AxisPairs<I>(top, columns, k, width, &l0, &r0);
                AxisPairs<I>(top + stride, columns, k, width, &l1, &r1);
                return Blerp<I>(l0, r0, l1, r1, I::LoadWeights(weights + 4 * k), fy, skipClear, texel);
            });
        }
    }
}

// A flat colour: s and a are the same for every pixel.
template <class I, Blend B>
ALWAYS_INLINE typename I::Px SolidPixels(const typename I::Px& frame, const typename I::Wide& colour,
                                         const typename I::Wide& product, const typename I::Wide& rest) {
    if constexpr (B == Blend::Copy) {
        return I::Narrow(colour);
    } else {
        if constexpr (B == Blend::Add) return I::AddTo(frame, product);
        const typename I::Wide d = I::Widen(frame);
        if constexpr (B == Blend::Alpha) return I::Narrow(I::Add(product, I::Div255(I::Mul(d, rest))));
        else return I::Narrow(I::Div255(I::Mul(d, I::Add(product, rest))));
    }
}

template <class I, Blend B>
void SolidSpan(uint32_t* dst, int32_t count, const Shade& s) {
    uint16_t sa[4];
    for (int i = 0; i < 4; i++) sa[i] = uint16_t(s.solid[i] * s.solidAlpha / 255);
    const typename I::Wide colour = I::Channels(s.solid), product = I::Channels(sa);
    const typename I::Wide rest = I::Splat(255 - s.solidAlpha);
    int32_t k = 0;
    for (; k + I::N <= count; k += I::N)
        I::Store(dst + k, SolidPixels<I, B>(I::Load(dst + k), colour, product, rest));
    if constexpr (I::N > 1) {
        const int32_t n = count - k;
        if (n > 0) I::StorePart(dst + k, SolidPixels<I, B>(I::LoadPart(dst + k, n), colour, product, rest), n);
    }
}

template <class I>
SpanRoutines MakeSpanRoutines() {
    SpanRoutines r{};
    auto image = [&]<Blend B, Variant V>() {
        const int b = static_cast<int>(B), v = static_cast<int>(V);
        r.image[static_cast<int>(Kind::Copy)][b][v] = CopyRows<I, B, V>;
        r.image[static_cast<int>(Kind::Nearest)][b][v] = SampledRows<I, false, B, V>;
        r.image[static_cast<int>(Kind::Bilinear)][b][v] = SampledRows<I, true, B, V>;
        r.image[static_cast<int>(Kind::AxisNearest)][b][v] = AxisRows<I, false, B, V>;
        r.image[static_cast<int>(Kind::AxisBilinear)][b][v] = AxisRows<I, true, B, V>;
    };
    auto blend = [&]<Blend B>() {
        image.template operator()<B, Variant::Plain>();
        image.template operator()<B, Variant::General>();
        if constexpr (B == Blend::Copy) {
            // A copy has no parameter.
            for (auto& kind : r.image) kind[static_cast<int>(B)][static_cast<int>(Variant::Faded)] =
                kind[static_cast<int>(B)][static_cast<int>(Variant::General)];
        } else {
            image.template operator()<B, Variant::Faded>();
        }
        r.solid[static_cast<int>(B)] = SolidSpan<I, B>;
    };
    blend.template operator()<Blend::Copy>();
    blend.template operator()<Blend::Alpha>();
    blend.template operator()<Blend::Add>();
    blend.template operator()<Blend::Multiply>();
    return r;
}

// The span routines, written once over an instruction-set layer and built in
// one file per instruction set (raster_plain.cpp, raster_sse2.cpp,
// raster_avx2.cpp). Include it inside an unnamed namespace of namespace
// plat::raster, after <cstdint> and raster_span.h: nothing built
// for one instruction set may be shared with code built for another.
//
// A layer I processes I::N pixels a step and provides:
//   Px      N pixels as 32-bit words; Load, Store (unaligned)
//   Wide    N pixels as 16-bit channels B, G, R, A; Widen, Narrow (saturating,
//           alpha forced to 255), Splat, Channels, Mul, Add, Sub, Div255,
//           Lerp, AlphaOf, Or, AnyAlpha
//   Lanes   N 32-bit integers; Ramp, RampTo (lanes past a count repeat the
//           last), Splat32, Add32, Sub32, Shr16, Frac8,
//           Clamp (to 0..hi), RowStep, Index, Gather, GatherPairs, Weights
// Every operation is exact integer arithmetic on values that never leave
// 0..65535 (channels) or int32 (coordinates), so each layer gives the same
// numbers as the plain one; a span's last pixels take one more step over copies.

#define ALWAYS_INLINE [[gnu::always_inline]] inline

// One pixel at a time in plain C++.
struct Plain {
    static constexpr int N = 1;
    using Px = uint32_t;
    struct Wide {
        int32_t c[4];  // B, G, R, A
    };
    using Lanes = int32_t;

    ALWAYS_INLINE static Px Load(const uint32_t* p) { return *p; }
    ALWAYS_INLINE static void Store(uint32_t* p, Px x) { *p = x; }
    ALWAYS_INLINE static Wide Widen(Px x) {
        return {{int32_t(x & 0xFF), int32_t((x >> 8) & 0xFF), int32_t((x >> 16) & 0xFF), int32_t(x >> 24)}};
    }
    ALWAYS_INLINE static Px Narrow(const Wide& w) {
        uint32_t out = 0xFF000000u;
        for (int i = 0; i < 3; i++) out |= uint32_t(w.c[i] > 255 ? 255 : w.c[i]) << (8 * i);
        return out;
    }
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
        for (int i = 0; i < 4; i++) out.c[i] = (a.c[i] * (256 - f.c[i]) + b.c[i] * f.c[i] + 128) >> 8;
        return out;
    }
    ALWAYS_INLINE static Wide AlphaOf(const Wide& a) { return Splat(a.c[3]); }
    ALWAYS_INLINE static Wide Or(const Wide& a, const Wide& b) { return Each(a, b, [](int32_t x, int32_t y) { return x | y; }); }
    ALWAYS_INLINE static bool AnyAlpha(const Wide& a) { return a.c[3] != 0; }

    ALWAYS_INLINE static Lanes Ramp(int32_t base, int32_t) { return base; }
    ALWAYS_INLINE static Lanes RampTo(int32_t base, int32_t, int32_t) { return base; }
    ALWAYS_INLINE static Lanes Splat32(int32_t v) { return v; }
    ALWAYS_INLINE static Lanes Add32(Lanes a, Lanes b) { return int32_t(uint32_t(a) + uint32_t(b)); }
    ALWAYS_INLINE static Lanes Sub32(Lanes a, Lanes b) { return int32_t(uint32_t(a) - uint32_t(b)); }
    ALWAYS_INLINE static Lanes Shr16(Lanes a) { return a >> 16; }
    ALWAYS_INLINE static Lanes Frac8(Lanes a) { return (a >> 8) & 0xFF; }
    ALWAYS_INLINE static Lanes Clamp(Lanes a, int32_t hi) { return a < 0 ? 0 : (a > hi ? hi : a); }
    ALWAYS_INLINE static Lanes RowStep(Lanes j, int32_t lastRow, int32_t stride) { return j < lastRow ? stride : 0; }
    ALWAYS_INLINE static Lanes Index(Lanes i, Lanes j, int32_t stride) { return j * stride + i; }
    ALWAYS_INLINE static Px Gather(const uint32_t* base, Lanes index) { return base[index]; }
    ALWAYS_INLINE static void GatherPairs(const uint32_t* base, Lanes index, Wide* left, Wide* right) {
        *left = Widen(base[index]);
        *right = Widen(base[index + 1]);
    }
    ALWAYS_INLINE static Wide Weights(Lanes f) { return Splat(f); }
};

// Per-draw constants in a layer's form.
template <class I>
struct ShadeConstants {
    typename I::Wide c255, parameter, scale;
    explicit ShadeConstants(const Shade& s)
        : c255(I::Splat(255)), parameter(I::Splat(s.parameter)), scale(I::Channels(s.scale)) {}
};

// The texel's colour s (after inversion and colour scale) and its a.
template <class I>
ALWAYS_INLINE typename I::Wide ShadeTexel(const typename I::Wide& texel, const Shade& s, const ShadeConstants<I>& k,
                            typename I::Wide* a) {
    typename I::Wide alpha = s.transparent ? I::AlphaOf(texel) : k.c255;
    if (s.parameter != 255) alpha = I::Div255(I::Mul(alpha, k.parameter));
    *a = alpha;
    typename I::Wide colour = s.inverted ? I::Sub(k.c255, texel) : texel;
    if (s.scaled) colour = I::Div255(I::Mul(colour, k.scale));
    return colour;
}

template <class I, Blend B>
ALWAYS_INLINE typename I::Wide BlendWith(const typename I::Wide& s, const typename I::Wide& a, const typename I::Wide& d,
                           const typename I::Wide& c255) {
    if constexpr (B == Blend::Copy) {
        return s;
    } else if constexpr (B == Blend::Alpha) {
        return I::Add(I::Div255(I::Mul(s, a)), I::Div255(I::Mul(d, I::Sub(c255, a))));
    } else if constexpr (B == Blend::Add) {
        return I::Add(d, I::Div255(I::Mul(s, a)));
    } else {
        return I::Div255(I::Mul(d, I::Add(I::Div255(I::Mul(s, a)), I::Sub(c255, a))));
    }
}

// The texels at (u, v). With skipClear, false when every texel involved has
// alpha 0: under the transparent flag such pixels leave the frame as it is.
template <class I, Sampler S>
ALWAYS_INLINE bool Sample(const Texture& t, typename I::Lanes u, typename I::Lanes v, bool skipClear,
                          typename I::Wide* texel) {
    if constexpr (S == Sampler::Nearest) {
        *texel = I::Widen(I::Gather(t.pixels, I::Index(I::Shr16(u), I::Shr16(v), t.stride)));
        return !skipClear || I::AnyAlpha(*texel);
    } else {
        const typename I::Lanes half = I::Splat32(32768);
        const typename I::Lanes uc = I::Clamp(I::Sub32(u, half), (t.width - 1) << 16);
        const typename I::Lanes vc = I::Clamp(I::Sub32(v, half), (t.height - 1) << 16);
        const typename I::Lanes j = I::Shr16(vc);
        const typename I::Lanes top = I::Index(I::Shr16(uc), j, t.stride);
        const typename I::Lanes bottom = I::Add32(top, I::RowStep(j, t.height - 1, t.stride));
        typename I::Wide l0, r0, l1, r1;
        I::GatherPairs(t.pixels, top, &l0, &r0);
        I::GatherPairs(t.pixels, bottom, &l1, &r1);
        if (skipClear && !I::AnyAlpha(I::Or(I::Or(l0, r0), I::Or(l1, r1)))) return false;
        const typename I::Wide fx = I::Weights(I::Frac8(uc)), fy = I::Weights(I::Frac8(vc));
        *texel = I::Lerp(I::Lerp(l0, r0, fx), I::Lerp(l1, r1, fx), fy);
        return true;
    }
}

// One pixel group: shade the texels, blend them over the frame, store.
template <class I, Blend B>
ALWAYS_INLINE void PutTexels(uint32_t* dst, const typename I::Wide& texel, const Shade& s, const ShadeConstants<I>& k) {
    typename I::Wide a;
    const typename I::Wide colour = ShadeTexel<I>(texel, s, k, &a);
    if constexpr (B == Blend::Copy) {
        I::Store(dst, I::Narrow(colour));
    } else {
        I::Store(dst, I::Narrow(BlendWith<I, B>(colour, a, I::Widen(I::Load(dst)), k.c255)));
    }
}

// Under the transparent flag a texel of alpha 0 leaves the frame unchanged in
// every blend but the copy (a = 0), so groups of such texels are skipped.
template <Blend B>
ALWAYS_INLINE bool SkipsClear(const Shade& s) {
    return B != Blend::Copy && s.transparent;
}

// A span's last pixels, fewer than a step: the same step over copies, the
// lanes past the end repeating the last pixel's coordinates.
template <class I>
struct Tail {
    uint32_t pixels[I::N];
    int32_t n;
    Tail(const uint32_t* dst, int32_t count) : n(count) {
        for (int32_t i = 0; i < I::N; i++) pixels[i] = dst[i < n ? i : n - 1];
    }
    void Put(uint32_t* dst) const {
        for (int32_t i = 0; i < n; i++) dst[i] = pixels[i];
    }
};

// Texels one after another along a row (unscaled, unrotated, on texel centres).
template <class I, Blend B>
void CopySpan(const SpanJob& job) {
    const Texture& t = *job.texture;
    const uint32_t* src = t.pixels + (job.v >> 16) * t.stride + (job.u >> 16);
    uint32_t* dst = job.dst;
    int32_t n = job.count;
    const ShadeConstants<I> k(*job.shade);
    const bool skipClear = SkipsClear<B>(*job.shade);
    for (; n >= I::N; n -= I::N, dst += I::N, src += I::N) {
        const typename I::Wide texel = I::Widen(I::Load(src));
        if (!skipClear || I::AnyAlpha(texel)) PutTexels<I, B>(dst, texel, *job.shade, k);
    }
    if constexpr (I::N > 1) {
        if (n > 0) {
            const Tail<I> texels(src, n);
            Tail<I> out(dst, n);
            PutTexels<I, B>(out.pixels, I::Widen(I::Load(texels.pixels)), *job.shade, k);
            out.Put(dst);
        }
    }
}

template <class I, Sampler S, Blend B>
void SampledSpan(const SpanJob& job) {
    const Texture& t = *job.texture;
    uint32_t* dst = job.dst;
    int32_t n = job.count;
    const ShadeConstants<I> k(*job.shade);
    // Inside a span every coordinate is in 0..2^30, so N steps fit in 32 bits.
    const typename I::Lanes du = I::Splat32(n >= I::N ? job.du * I::N : 0);
    const typename I::Lanes dv = I::Splat32(n >= I::N ? job.dv * I::N : 0);
    typename I::Lanes u = I::Ramp(job.u, job.du), v = I::Ramp(job.v, job.dv);
    const bool skipClear = SkipsClear<B>(*job.shade);
    typename I::Wide texel;
    for (; n >= I::N; n -= I::N, dst += I::N) {
        if (Sample<I, S>(t, u, v, skipClear, &texel)) PutTexels<I, B>(dst, texel, *job.shade, k);
        u = I::Add32(u, du);
        v = I::Add32(v, dv);
    }
    if constexpr (I::N > 1) {
        if (n > 0) {
            const int32_t done = job.count - n;
            u = I::RampTo(job.u + done * job.du, job.du, n);
            v = I::RampTo(job.v + done * job.dv, job.dv, n);
            Tail<I> out(dst, n);
            if (Sample<I, S>(t, u, v, skipClear, &texel)) PutTexels<I, B>(out.pixels, texel, *job.shade, k);
            out.Put(dst);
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
        const typename I::Wide d = I::Widen(frame);
        if constexpr (B == Blend::Alpha) return I::Narrow(I::Add(product, I::Div255(I::Mul(d, rest))));
        else if constexpr (B == Blend::Add) return I::Narrow(I::Add(d, product));
        else return I::Narrow(I::Div255(I::Mul(d, I::Add(product, rest))));
    }
}

template <class I, Blend B>
void SolidSpan(const SpanJob& job) {
    const Shade& s = *job.shade;
    uint16_t sa[4];
    for (int i = 0; i < 4; i++) sa[i] = uint16_t(s.solid[i] * s.solidAlpha / 255);
    const typename I::Wide colour = I::Channels(s.solid), product = I::Channels(sa);
    const typename I::Wide rest = I::Splat(255 - s.solidAlpha);
    uint32_t* dst = job.dst;
    int32_t n = job.count;
    for (; n >= I::N; n -= I::N, dst += I::N) I::Store(dst, SolidPixels<I, B>(I::Load(dst), colour, product, rest));
    if constexpr (I::N > 1) {
        if (n > 0) {
            Tail<I> out(dst, n);
            I::Store(out.pixels, SolidPixels<I, B>(I::Load(out.pixels), colour, product, rest));
            out.Put(dst);
        }
    }
}

template <class I>
SpanRoutines MakeSpanRoutines() {
    SpanRoutines r{};
    auto fill = [&]<Blend B>() {
        const int b = static_cast<int>(B);
        r.image[static_cast<int>(Sampler::Copy)][b] = CopySpan<I, B>;
        r.image[static_cast<int>(Sampler::Nearest)][b] = SampledSpan<I, Sampler::Nearest, B>;
        r.image[static_cast<int>(Sampler::Bilinear)][b] = SampledSpan<I, Sampler::Bilinear, B>;
        r.solid[b] = SolidSpan<I, B>;
    };
    fill.template operator()<Blend::Copy>();
    fill.template operator()<Blend::Alpha>();
    fill.template operator()<Blend::Add>();
    fill.template operator()<Blend::Multiply>();
    return r;
}

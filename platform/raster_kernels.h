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
//           Lerp, AlphaOf
//   Lanes   N 32-bit integers; Ramp, Splat32, Add32, Sub32, Shr16, Frac8,
//           Clamp (to 0..hi), RowStep, Index, Gather, GatherPairs, Weights
// Every operation is exact integer arithmetic on values that never leave
// 0..65535 (channels) or int32 (coordinates), so each layer gives the same
// numbers as the plain one, which also finishes every span's last pixels.

// One pixel at a time in plain C++.
struct Plain {
    static constexpr int N = 1;
    using Px = uint32_t;
    struct Wide {
        int32_t c[4];  // B, G, R, A
    };
    using Lanes = int32_t;

    static Px Load(const uint32_t* p) { return *p; }
    static void Store(uint32_t* p, Px x) { *p = x; }
    static Wide Widen(Px x) {
        return {{int32_t(x & 0xFF), int32_t((x >> 8) & 0xFF), int32_t((x >> 16) & 0xFF), int32_t(x >> 24)}};
    }
    static Px Narrow(const Wide& w) {
        uint32_t out = 0xFF000000u;
        for (int i = 0; i < 3; i++) out |= uint32_t(w.c[i] > 255 ? 255 : w.c[i]) << (8 * i);
        return out;
    }
    static Wide Splat(int32_t v) { return {{v, v, v, v}}; }
    static Wide Channels(const uint16_t k[4]) { return {{k[0], k[1], k[2], k[3]}}; }
    template <class F>
    static Wide Each(const Wide& a, const Wide& b, F f) {
        return {{f(a.c[0], b.c[0]), f(a.c[1], b.c[1]), f(a.c[2], b.c[2]), f(a.c[3], b.c[3])}};
    }
    static Wide Mul(const Wide& a, const Wide& b) { return Each(a, b, [](int32_t x, int32_t y) { return x * y; }); }
    static Wide Add(const Wide& a, const Wide& b) { return Each(a, b, [](int32_t x, int32_t y) { return x + y; }); }
    static Wide Sub(const Wide& a, const Wide& b) { return Each(a, b, [](int32_t x, int32_t y) { return x - y; }); }
    static Wide Div255(const Wide& a) { return Each(a, a, [](int32_t x, int32_t) { return x / 255; }); }
    static Wide Lerp(const Wide& a, const Wide& b, const Wide& f) {
        Wide out;
        for (int i = 0; i < 4; i++) out.c[i] = (a.c[i] * (256 - f.c[i]) + b.c[i] * f.c[i] + 128) >> 8;
        return out;
    }
    static Wide AlphaOf(const Wide& a) { return Splat(a.c[3]); }

    static Lanes Ramp(int32_t base, int32_t) { return base; }
    static Lanes Splat32(int32_t v) { return v; }
    static Lanes Add32(Lanes a, Lanes b) { return int32_t(uint32_t(a) + uint32_t(b)); }
    static Lanes Sub32(Lanes a, Lanes b) { return int32_t(uint32_t(a) - uint32_t(b)); }
    static Lanes Shr16(Lanes a) { return a >> 16; }
    static Lanes Frac8(Lanes a) { return (a >> 8) & 0xFF; }
    static Lanes Clamp(Lanes a, int32_t hi) { return a < 0 ? 0 : (a > hi ? hi : a); }
    static Lanes RowStep(Lanes j, int32_t lastRow, int32_t stride) { return j < lastRow ? stride : 0; }
    static Lanes Index(Lanes i, Lanes j, int32_t stride) { return j * stride + i; }
    static Px Gather(const uint32_t* base, Lanes index) { return base[index]; }
    static void GatherPairs(const uint32_t* base, Lanes index, Wide* left, Wide* right) {
        *left = Widen(base[index]);
        *right = Widen(base[index + 1]);
    }
    static Wide Weights(Lanes f) { return Splat(f); }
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
typename I::Wide ShadeTexel(const typename I::Wide& texel, const Shade& s, const ShadeConstants<I>& k,
                            typename I::Wide* a) {
    typename I::Wide alpha = s.transparent ? I::AlphaOf(texel) : k.c255;
    if (s.parameter != 255) alpha = I::Div255(I::Mul(alpha, k.parameter));
    *a = alpha;
    typename I::Wide colour = s.inverted ? I::Sub(k.c255, texel) : texel;
    if (s.scaled) colour = I::Div255(I::Mul(colour, k.scale));
    return colour;
}

template <class I, Blend B>
typename I::Wide BlendWith(const typename I::Wide& s, const typename I::Wide& a, const typename I::Wide& d,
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

template <class I, Sampler S>
typename I::Wide Sample(const Texture& t, typename I::Lanes u, typename I::Lanes v) {
    if constexpr (S == Sampler::Nearest) {
        return I::Widen(I::Gather(t.pixels, I::Index(I::Shr16(u), I::Shr16(v), t.stride)));
    } else {
        const typename I::Lanes half = I::Splat32(32768);
        const typename I::Lanes uc = I::Clamp(I::Sub32(u, half), (t.width - 1) << 16);
        const typename I::Lanes vc = I::Clamp(I::Sub32(v, half), (t.height - 1) << 16);
        const typename I::Lanes j = I::Shr16(vc);
        const typename I::Lanes top = I::Index(I::Shr16(uc), j, t.stride);
        const typename I::Lanes bottom = I::Add32(top, I::RowStep(j, t.height - 1, t.stride));
        const typename I::Wide fx = I::Weights(I::Frac8(uc)), fy = I::Weights(I::Frac8(vc));
        typename I::Wide l0, r0, l1, r1;
        I::GatherPairs(t.pixels, top, &l0, &r0);
        I::GatherPairs(t.pixels, bottom, &l1, &r1);
        return I::Lerp(I::Lerp(l0, r0, fx), I::Lerp(l1, r1, fx), fy);
    }
}

// One pixel group: shade the texels, blend them over the frame, store.
template <class I, Blend B>
void PutTexels(uint32_t* dst, const typename I::Wide& texel, const Shade& s, const ShadeConstants<I>& k) {
    typename I::Wide a;
    const typename I::Wide colour = ShadeTexel<I>(texel, s, k, &a);
    if constexpr (B == Blend::Copy) {
        I::Store(dst, I::Narrow(colour));
    } else {
        I::Store(dst, I::Narrow(BlendWith<I, B>(colour, a, I::Widen(I::Load(dst)), k.c255)));
    }
}

// Texels one after another along a row (unscaled, unrotated, on texel centres).
template <class I, Blend B>
void CopySpan(const SpanJob& job) {
    const Texture& t = *job.texture;
    const uint32_t* src = t.pixels + (job.v >> 16) * t.stride + (job.u >> 16);
    uint32_t* dst = job.dst;
    int32_t n = job.count;
    if constexpr (I::N > 1) {
        const ShadeConstants<I> k(*job.shade);
        for (; n >= I::N; n -= I::N, dst += I::N, src += I::N)
            PutTexels<I, B>(dst, I::Widen(I::Load(src)), *job.shade, k);
    }
    const ShadeConstants<Plain> k(*job.shade);
    for (; n > 0; n--, dst++, src++) PutTexels<Plain, B>(dst, Plain::Widen(*src), *job.shade, k);
}

template <class I, Sampler S, Blend B>
void SampledSpan(const SpanJob& job) {
    const Texture& t = *job.texture;
    uint32_t* dst = job.dst;
    int32_t n = job.count;
    if constexpr (I::N > 1) {
        if (n >= I::N) {
            const ShadeConstants<I> k(*job.shade);
            // Inside a span every coordinate is in 0..2^30, so N steps fit in 32 bits.
            const typename I::Lanes du = I::Splat32(job.du * I::N), dv = I::Splat32(job.dv * I::N);
            typename I::Lanes u = I::Ramp(job.u, job.du), v = I::Ramp(job.v, job.dv);
            for (; n >= I::N; n -= I::N, dst += I::N) {
                PutTexels<I, B>(dst, Sample<I, S>(t, u, v), *job.shade, k);
                u = I::Add32(u, du);
                v = I::Add32(v, dv);
            }
        }
    }
    const ShadeConstants<Plain> k(*job.shade);
    const int32_t done = job.count - n;
    int32_t u = job.u + done * job.du, v = job.v + done * job.dv;
    for (; n > 0; n--, dst++, u += job.du, v += job.dv) PutTexels<Plain, B>(dst, Sample<Plain, S>(t, u, v), *job.shade, k);
}

// A flat colour: s and a are the same for every pixel.
template <class I, Blend B>
void SolidSpan(const SpanJob& job) {
    const Shade& s = *job.shade;
    uint16_t sa[4];
    for (int i = 0; i < 4; i++) sa[i] = uint16_t(s.solid[i] * s.solidAlpha / 255);
    const auto run = [&]<class L>(uint32_t* dst, int32_t n, L*) {
        const typename L::Wide colour = L::Channels(s.solid), product = L::Channels(sa);
        const typename L::Wide rest = L::Splat(255 - s.solidAlpha);
        for (; n >= L::N; n -= L::N, dst += L::N) {
            if constexpr (B == Blend::Copy) {
                L::Store(dst, L::Narrow(colour));
                continue;
            } else {
                const typename L::Wide d = L::Widen(L::Load(dst));
                if constexpr (B == Blend::Alpha) L::Store(dst, L::Narrow(L::Add(product, L::Div255(L::Mul(d, rest)))));
                else if constexpr (B == Blend::Add) L::Store(dst, L::Narrow(L::Add(d, product)));
                else L::Store(dst, L::Narrow(L::Div255(L::Mul(d, L::Add(product, rest)))));
            }
        }
        return n;
    };
    int32_t n = job.count;
    uint32_t* dst = job.dst;
    if constexpr (I::N > 1) {
        const int32_t left = run(dst, n, static_cast<I*>(nullptr));
        dst += n - left;
        n = left;
    }
    run(dst, n, static_cast<Plain*>(nullptr));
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

// The span routines four pixels a step with SSE2 (always there on x86-64).
#include <algorithm>
#include <cstdint>
#include "platform/raster_span.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>

namespace plat::raster {
namespace {
#include "platform/raster_kernels.h"

// Sse2 supplies the four-pixel operations the shared kernels are built from via
// MakeSpanRoutines<Sse2>. Px holds four 32-bit pixels. Wide holds the same four pixels at 16 bits
// a channel. Lanes holds four 32-bit integers for coordinates and indices.
struct Sse2 {
    static constexpr int N = 4;
    // With this false, Window below falls back to a plain gather by offsets.
    static constexpr bool kWindow = false;  // no variable shuffle before SSSE3
    using Px = __m128i;
    struct Wide {
        __m128i lo, hi;  // pixels 0-1 and 2-3, 16 bits a channel
    };
    using Lanes = __m128i;

    ALWAYS_INLINE static Px Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    ALWAYS_INLINE static void Store(uint32_t* p, Px x) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x); }
    // Copies the first n pixels into a zeroed aligned buffer so nothing past p + n is read; lanes
    // n and up load as zero, and n must not exceed N.
    ALWAYS_INLINE static Px LoadPart(const uint32_t* p, int32_t n) {
        alignas(16) uint32_t part[N] = {};
        std::copy(p, p + n, part);
        return _mm_load_si128(reinterpret_cast<const __m128i*>(part));
    }
    // Only n pixels reach p, so the frame beyond the span is left untouched.
    ALWAYS_INLINE static void StorePart(uint32_t* p, Px x, int32_t n) {
        alignas(16) uint32_t part[N];
        _mm_store_si128(reinterpret_cast<__m128i*>(part), x);
        std::copy(part, part + n, p);
    }
    ALWAYS_INLINE static __m128i AlphaBytes(Px x) { return _mm_and_si128(x, _mm_set1_epi32(int32_t(0xFF000000u))); }
    // The compare marks pixels whose alpha byte is zero; the mask falls short of 0xFFFF as soon as
    // one pixel has some alpha.
    ALWAYS_INLINE static bool AnyAlphaPx(Px x) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(AlphaBytes(x), _mm_setzero_si128())) != 0xFFFF;
    }
    // True only when every pixel is 0xFFFFFFFF.
    ALWAYS_INLINE static bool AllWhitePx(Px x) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(x, _mm_set1_epi32(-1))) == 0xFFFF;
    }
    ALWAYS_INLINE static Px OrPx(Px a, Px b) { return _mm_or_si128(a, b); }
    // Interleaving with zero bytes gives each byte its own 16-bit lane, in memory order B, G, R, A
    // per pixel.
    ALWAYS_INLINE static Wide Widen(Px x) {
        const __m128i zero = _mm_setzero_si128();
        return {_mm_unpacklo_epi8(x, zero), _mm_unpackhi_epi8(x, zero)};
    }
    // packus saturates each channel to 0..255, and the alpha byte is then forced to 255, so stored
    // pixels are opaque.
    ALWAYS_INLINE static Px Narrow(const Wide& w) {
        return _mm_or_si128(_mm_packus_epi16(w.lo, w.hi), _mm_set1_epi32(int32_t(0xFF000000u)));
    }
    // A saturating byte add: 200 + 100 gives 255; alpha is again forced to 255.
    ALWAYS_INLINE static Px AddTo(Px d, const Wide& p) {
        return _mm_or_si128(_mm_adds_epu8(d, _mm_packus_epi16(p.lo, p.hi)), _mm_set1_epi32(int32_t(0xFF000000u)));
    }
    ALWAYS_INLINE static Wide Splat(int32_t v) {
        const __m128i x = _mm_set1_epi16(int16_t(v));
        return {x, x};
    }
    // k[0] lands in the lowest lane of each pixel, matching the B, G, R, A order of Widen.
    ALWAYS_INLINE static Wide Channels(const uint16_t k[4]) {
        const __m128i x = _mm_set_epi16(int16_t(k[3]), int16_t(k[2]), int16_t(k[1]), int16_t(k[0]),
                                        int16_t(k[3]), int16_t(k[2]), int16_t(k[1]), int16_t(k[0]));
        return {x, x};
    }
    // mullo keeps the low 16 bits, which hold any product of two 8-bit values (255 * 255 = 65025).
    ALWAYS_INLINE static Wide Mul(const Wide& a, const Wide& b) { return {_mm_mullo_epi16(a.lo, b.lo), _mm_mullo_epi16(a.hi, b.hi)}; }
    ALWAYS_INLINE static Wide Add(const Wide& a, const Wide& b) { return {_mm_add_epi16(a.lo, b.lo), _mm_add_epi16(a.hi, b.hi)}; }
    ALWAYS_INLINE static Wide Sub(const Wide& a, const Wide& b) { return {_mm_sub_epi16(a.lo, b.lo), _mm_sub_epi16(a.hi, b.hi)}; }
    // x / 255 = (x * 0x8081) >> 23 for every 16-bit x.
    ALWAYS_INLINE static __m128i Div255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(int16_t(0x8081))), 7); }
    // mulhi supplies the first 16 bits of the shift and srli the other 7: 65025 gives 2139127425
    // >> 23 = 255.
    ALWAYS_INLINE static Wide Div255(const Wide& a) { return {Div255(a.lo), Div255(a.hi)}; }
    // w is a weight times 128, so f runs 0..255. The result is (a (256 - f) + b f + 128) >> 8. For
    // example, a 0, b 255, f 128 gives 32768 >> 8 = 128. The sum stays below 65536 for 8-bit
    // inputs.
    ALWAYS_INLINE static __m128i Lerp(__m128i a, __m128i b, __m128i w) {
        const __m128i f = _mm_srli_epi16(w, 7);
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(_mm_set1_epi16(256), f)),
                                          _mm_mullo_epi16(b, f));
        return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
    }
    ALWAYS_INLINE static Wide Lerp(const Wide& a, const Wide& b, const Wide& f) { return {Lerp(a.lo, b.lo, f.lo), Lerp(a.hi, b.hi, f.hi)}; }
    // Shuffle code 0xFF picks lane 3 four times, copying each pixel's alpha into all its channels.
    ALWAYS_INLINE static __m128i AlphaOf(__m128i x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF); }
    ALWAYS_INLINE static Wide AlphaOf(const Wide& a) { return {AlphaOf(a.lo), AlphaOf(a.hi)}; }
    // 255 in each pixel's alpha lane and 0 elsewhere: a mask for the alpha channels.
    ALWAYS_INLINE static __m128i AlphaLanes() { return _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0); }
    // ORing the halves folds pixels 2-3 onto 0-1, so a nonzero alpha in any of the four pixels
    // shows.
    ALWAYS_INLINE static bool AnyAlpha(const Wide& a) {
        const __m128i alpha = _mm_and_si128(_mm_or_si128(a.lo, a.hi), AlphaLanes());
        return _mm_movemask_epi8(_mm_cmpeq_epi16(alpha, _mm_setzero_si128())) != 0xFFFF;
    }
    // ANDing the halves leaves 255 in an alpha lane only where both pixels hold 255, so this is
    // true only when all four are opaque.
    ALWAYS_INLINE static bool AllOpaque(const Wide& a) {
        const __m128i alpha = _mm_and_si128(_mm_and_si128(a.lo, a.hi), AlphaLanes());
        return _mm_movemask_epi8(_mm_cmpeq_epi16(alpha, AlphaLanes())) == 0xFFFF;
    }

    // Lane i gets i * step, worked in unsigned arithmetic so a large step wraps instead of
    // overflowing.
    ALWAYS_INLINE static Lanes Steps(int32_t step) {
        const uint32_t s = uint32_t(step);
        return _mm_set_epi32(int32_t(3 * s), int32_t(2 * s), int32_t(s), 0);
    }
    ALWAYS_INLINE static Lanes Ramp(int32_t base, Lanes steps) { return _mm_add_epi32(_mm_set1_epi32(base), steps); }
    // Lanes from n on repeat lane n - 1, so a short last group reuses its last pixel's
    // coordinates; n must be at least 1.
    ALWAYS_INLINE static Lanes Repeat(Lanes x, int32_t n) {
        alignas(16) int32_t at[N];
        _mm_store_si128(reinterpret_cast<__m128i*>(at), x);
        for (int32_t i = n; i < N; i++) at[i] = at[n - 1];
        return _mm_load_si128(reinterpret_cast<const __m128i*>(at));
    }
    ALWAYS_INLINE static Lanes Splat32(int32_t v) { return _mm_set1_epi32(v); }
    ALWAYS_INLINE static Lanes Add32(Lanes a, Lanes b) { return _mm_add_epi32(a, b); }
    ALWAYS_INLINE static Lanes Sub32(Lanes a, Lanes b) { return _mm_sub_epi32(a, b); }
    ALWAYS_INLINE static Lanes Shr16(Lanes a) { return _mm_srai_epi32(a, 16); }
    // The sign mask first zeroes negative lanes, then lanes above hi become hi: -5 gives 0, hi + 3
    // gives hi.
    ALWAYS_INLINE static Lanes Clamp(Lanes a, int32_t hi) {
        a = _mm_andnot_si128(_mm_srai_epi32(a, 31), a);
        const __m128i top = _mm_set1_epi32(hi), over = _mm_cmpgt_epi32(a, top);
        return _mm_or_si128(_mm_and_si128(over, top), _mm_andnot_si128(over, a));
    }
    // i and j are below 2^14: one multiply-add of 16-bit halves.
    ALWAYS_INLINE static Lanes Index(Lanes i, Lanes j, int32_t stride) {
        // Each lane holds i in its low half and j in its high half; madd with (1, stride) sums
        // them to i + j * stride. For example, i 3, j 2, stride 640 gives 1283.
        return _mm_madd_epi16(_mm_or_si128(i, _mm_slli_epi32(j, 16)), _mm_set1_epi32((stride << 16) | 1));
    }
    // Four scalar loads: SSE2 has no gather instruction.
    ALWAYS_INLINE static Px Gather(const uint32_t* base, Lanes index) {
        alignas(16) uint32_t at[4];  // indices are never negative
        _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
        return _mm_set_epi32(int32_t(base[at[3]]), int32_t(base[at[2]]), int32_t(base[at[1]]), int32_t(base[at[0]]));
    }
    ALWAYS_INLINE static Lanes LoadLanes(const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    // Each 64-bit load takes the texel at the index and its right neighbour, so index + 1 must lie
    // in the row. The unpacks sort the four left texels into l and the four right texels into r.
    ALWAYS_INLINE static void GatherPairs(const uint32_t* row, Lanes index, Px* l, Px* r) {
        alignas(16) uint32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
        __m128i q[4];
        for (int i = 0; i < 4; i++) q[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + at[i]));
        const __m128i p01 = _mm_unpacklo_epi32(q[0], q[1]), p23 = _mm_unpacklo_epi32(q[2], q[3]);  // l l r r
        *l = _mm_unpacklo_epi64(p01, p23);
        *r = _mm_unpackhi_epi64(p01, p23);
    }
    // As GatherPairs, also reading the row stride texels below: l0 and r0 come from the upper row,
    // l1 and r1 from the lower.
    ALWAYS_INLINE static void GatherQuads(const uint32_t* top, int32_t stride, Lanes index, Px* l0, Px* r0, Px* l1,
                                          Px* r1) {
        alignas(16) uint32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
        __m128i q[4], b[4];
        for (int i = 0; i < 4; i++) {
            const uint32_t* t = top + at[i];
            q[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t));
            b[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + stride));
        }
        const __m128i p01 = _mm_unpacklo_epi32(q[0], q[1]), p23 = _mm_unpacklo_epi32(q[2], q[3]);  // l l r r
        const __m128i b01 = _mm_unpacklo_epi32(b[0], b[1]), b23 = _mm_unpacklo_epi32(b[2], b[3]);
        *l0 = _mm_unpacklo_epi64(p01, p23);
        *r0 = _mm_unpackhi_epi64(p01, p23);
        *l1 = _mm_unpacklo_epi64(b01, b23);
        *r1 = _mm_unpackhi_epi64(b01, b23);
    }
    // Keeps the top 8 bits of each 16-bit coordinate fraction, times 128, and spreads each to its
    // pixel's four channel lanes. For example, c = 1.5 (0x18000) gives 16384, which Lerp reads as
    // f = 128.
    ALWAYS_INLINE static Wide FracWeights(Lanes c) {
        const __m128i f = _mm_and_si128(_mm_srli_epi32(c, 1), _mm_set1_epi32(0x7F80));
        const __m128i packed = _mm_packs_epi32(f, f);
        const __m128i pairs = _mm_unpacklo_epi16(packed, packed);
        return {_mm_unpacklo_epi32(pairs, pairs), _mm_unpackhi_epi32(pairs, pairs)};
    }
    // Sixteen weights, four per pixel, laid out as the job's weights table holds them.
    ALWAYS_INLINE static Wide LoadWeights(const uint16_t* w) {
        return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(w)), _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 8))};
    }
    // Without a variable shuffle, the window is fetched texel by texel.
    ALWAYS_INLINE static Px Window(const uint32_t* p, Lanes offsets) { return Gather(p, offsets); }
};

} // namespace

// Built once, on the first call.
const SpanRoutines* Sse2SpanRoutines() {
    static const SpanRoutines routines = MakeSpanRoutines<Sse2>();
    return &routines;
}

} // namespace plat::raster

#else

// Off x86-64 there is no SSE2 set, and callers get null.
const plat::raster::SpanRoutines* plat::raster::Sse2SpanRoutines() { return nullptr; }

#endif

// The span routines eight pixels a step with AVX2, built for AVX2 alone and
// used only where the CPU has it (raster.cpp asks). Nothing here may be
// shared with other files: it is all in an unnamed namespace.
#include <algorithm>
#include <cstdint>
#include "platform/raster_span.h"

#if defined(__x86_64__) && defined(__AVX2__)
#include <immintrin.h>

namespace plat::raster {
namespace {
#include "platform/raster_kernels.h"

struct Avx2 {
    static constexpr int N = 8;
    static constexpr bool kWindow = true;
    using Px = __m256i;
    // Channels B and R of each pixel in one register, G and A in the other:
    // masks and shifts spread and gather them without crossing lanes, and a
    // weight or an alpha fills one register for both.
    struct Wide {
        __m256i br, ga;  // 16-bit lanes 2p, 2p + 1: pixel p's B, R and G, A
    };
    using Lanes = __m256i;

    ALWAYS_INLINE static Px Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    ALWAYS_INLINE static void Store(uint32_t* p, Px x) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x); }
    ALWAYS_INLINE static __m256i FirstLanes(int32_t n) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
    // Masked lanes are neither read nor written.
    ALWAYS_INLINE static Px LoadPart(const uint32_t* p, int32_t n) {
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), FirstLanes(n));
    }
    ALWAYS_INLINE static void StorePart(uint32_t* p, Px x, int32_t n) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(p), FirstLanes(n), x);
    }
    ALWAYS_INLINE static __m256i AlphaBytes() { return _mm256_set1_epi32(int32_t(0xFF000000u)); }
    ALWAYS_INLINE static bool AnyAlphaPx(Px x) { return !_mm256_testz_si256(x, AlphaBytes()); }
    ALWAYS_INLINE static bool AllWhitePx(Px x) { return _mm256_testc_si256(x, _mm256_set1_epi32(-1)); }
    ALWAYS_INLINE static Px OrPx(Px a, Px b) { return _mm256_or_si256(a, b); }
    ALWAYS_INLINE static Wide Widen(Px x) {
        return {_mm256_and_si256(x, _mm256_set1_epi32(0x00FF00FF)), _mm256_srli_epi16(x, 8)};
    }
    ALWAYS_INLINE static Px Narrow(const Wide& w) {
        return _mm256_or_si256(_mm256_or_si256(w.br, _mm256_slli_epi16(w.ga, 8)), AlphaBytes());
    }
    // The frame's alpha is 255, so the saturating sum keeps it there.
    ALWAYS_INLINE static Px AddTo(Px d, const Wide& p) {
        return _mm256_adds_epu8(d, _mm256_or_si256(p.br, _mm256_slli_epi16(p.ga, 8)));
    }
    ALWAYS_INLINE static Wide Splat(int32_t v) {
        const __m256i x = _mm256_set1_epi16(int16_t(v));
        return {x, x};
    }
    ALWAYS_INLINE static Wide Channels(const uint16_t k[4]) {
        return {_mm256_set1_epi32(int32_t(uint32_t(k[0]) | uint32_t(k[2]) << 16)),
                _mm256_set1_epi32(int32_t(uint32_t(k[1]) | uint32_t(k[3]) << 16))};
    }
    ALWAYS_INLINE static Wide Mul(const Wide& a, const Wide& b) { return {_mm256_mullo_epi16(a.br, b.br), _mm256_mullo_epi16(a.ga, b.ga)}; }
    ALWAYS_INLINE static Wide Add(const Wide& a, const Wide& b) { return {_mm256_add_epi16(a.br, b.br), _mm256_add_epi16(a.ga, b.ga)}; }
    ALWAYS_INLINE static Wide Sub(const Wide& a, const Wide& b) { return {_mm256_sub_epi16(a.br, b.br), _mm256_sub_epi16(a.ga, b.ga)}; }
    // x / 255 = (x * 0x8081) >> 23 for every 16-bit x.
    ALWAYS_INLINE static __m256i Div255(__m256i x) {
        return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(int16_t(0x8081))), 7);
    }
    ALWAYS_INLINE static Wide Div255(const Wide& a) { return {Div255(a.br), Div255(a.ga)}; }
    // (a (256 - f) + b f + 128) >> 8 = a + (((b - a) f + 128) >> 8), and
    // mulhrs gives ((b - a) 128 f + 2^14) >> 15 of that in one step.
    ALWAYS_INLINE static __m256i Lerp(__m256i a, __m256i b, __m256i w) {
        return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), w));
    }
    ALWAYS_INLINE static Wide Lerp(const Wide& a, const Wide& b, const Wide& f) { return {Lerp(a.br, b.br, f.br), Lerp(a.ga, b.ga, f.ga)}; }
    // Alpha is the high half of each word of ga; both halves get it.
    ALWAYS_INLINE static Wide AlphaOf(const Wide& a) {
        const __m256i spread = _mm256_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15,
                                                2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15);
        const __m256i x = _mm256_shuffle_epi8(a.ga, spread);
        return {x, x};
    }
    ALWAYS_INLINE static __m256i AlphaWords() { return _mm256_set1_epi32(0x00FF0000); }
    ALWAYS_INLINE static bool AnyAlpha(const Wide& a) { return !_mm256_testz_si256(a.ga, AlphaWords()); }
    // Channels never exceed 255, so the low bits of alpha tell 255.
    ALWAYS_INLINE static bool AllOpaque(const Wide& a) { return _mm256_testc_si256(a.ga, AlphaWords()); }

    ALWAYS_INLINE static Lanes Steps(int32_t step) {
        return _mm256_mullo_epi32(_mm256_set1_epi32(step), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
    ALWAYS_INLINE static Lanes Ramp(int32_t base, Lanes steps) { return _mm256_add_epi32(_mm256_set1_epi32(base), steps); }
    ALWAYS_INLINE static Lanes Repeat(Lanes x, int32_t n) {
        const __m256i from = _mm256_min_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(n - 1));
        return _mm256_permutevar8x32_epi32(x, from);
    }
    ALWAYS_INLINE static Lanes Splat32(int32_t v) { return _mm256_set1_epi32(v); }
    ALWAYS_INLINE static Lanes Add32(Lanes a, Lanes b) { return _mm256_add_epi32(a, b); }
    ALWAYS_INLINE static Lanes Sub32(Lanes a, Lanes b) { return _mm256_sub_epi32(a, b); }
    ALWAYS_INLINE static Lanes Shr16(Lanes a) { return _mm256_srai_epi32(a, 16); }
    ALWAYS_INLINE static Lanes Clamp(Lanes a, int32_t hi) {
        return _mm256_min_epi32(_mm256_max_epi32(a, _mm256_setzero_si256()), _mm256_set1_epi32(hi));
    }
    // i and j are below 2^14: one multiply-add of 16-bit halves.
    ALWAYS_INLINE static Lanes Index(Lanes i, Lanes j, int32_t stride) {
        return _mm256_madd_epi16(_mm256_or_si256(i, _mm256_slli_epi32(j, 16)), _mm256_set1_epi32((stride << 16) | 1));
    }
    ALWAYS_INLINE static Px Gather(const uint32_t* base, Lanes index) {
        alignas(32) uint32_t at[8];  // indices are never negative
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
        asm("" : "+m"(at));
        return _mm256_setr_epi32(int(base[at[0]]), int(base[at[1]]), int(base[at[2]]), int(base[at[3]]),
                                 int(base[at[4]]), int(base[at[5]]), int(base[at[6]]), int(base[at[7]]));
    }
    ALWAYS_INLINE static Lanes LoadLanes(const int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    // Pairs l r from the eight places `at` in a row, sorted into the left and
    // the right texels; two pairs a load and a load into the high half.
    ALWAYS_INLINE static void SortPairs(const uint32_t* row, const uint32_t* at, Px* left, Px* right) {
        auto q = [&](int i, int j) INLINE_LAMBDA {
            const __m128d low = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + at[i])));
            return _mm_castpd_si128(_mm_loadh_pd(low, reinterpret_cast<const double*>(row + at[j])));
        };
        // a: l0 r0 l1 r1 | l4 r4 l5 r5, b: l2 r2 l3 r3 | l6 r6 l7 r7
        const __m256i a = _mm256_set_m128i(q(4, 5), q(0, 1));
        const __m256i b = _mm256_set_m128i(q(6, 7), q(2, 3));
        *left = _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), 0x88));
        *right = _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), 0xDD));
    }
    ALWAYS_INLINE static void GatherPairs(const uint32_t* row, Lanes index, Px* l, Px* r) {
        alignas(32) uint32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
        asm("" : "+m"(at));  // read back by plain loads, not one extract each
        SortPairs(row, at, l, r);
    }
    ALWAYS_INLINE static void GatherQuads(const uint32_t* top, int32_t stride, Lanes index, Px* l0, Px* r0, Px* l1,
                                          Px* r1) {
        alignas(32) uint32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
        asm("" : "+m"(at));
        SortPairs(top, at, l0, r0);
        SortPairs(top + stride, at, l1, r1);
    }
    ALWAYS_INLINE static Px Window(const uint32_t* p, Lanes offsets) {
        return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), offsets);
    }
    // The table holds four copies a pixel; every other word pair is one
    // pixel's weight twice, as a Wide lane pair wants it.
    ALWAYS_INLINE static Wide LoadWeights(const uint16_t* w) {
        const __m256 a = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(w)));
        const __m256 b = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + 16)));
        // pixels 0 1 4 5 | 2 3 6 7, then in order
        const __m256i pairs = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88)), 0xD8);
        return {pairs, pairs};
    }
    // Each pixel's weight (bits 8..15, times 128) in both words of its lane.
    // Byte 1 of each coordinate to the high byte of both words, halved.
    ALWAYS_INLINE static Wide FracWeights(Lanes c) {
        const __m256i spread = _mm256_setr_epi8(-128, 1, -128, 1, -128, 5, -128, 5, -128, 9, -128, 9, -128, 13, -128, 13,
                                                -128, 1, -128, 1, -128, 5, -128, 5, -128, 9, -128, 9, -128, 13, -128, 13);
        const __m256i both = _mm256_srli_epi16(_mm256_shuffle_epi8(c, spread), 1);
        return {both, both};
    }
};

} // namespace

const SpanRoutines* Avx2SpanRoutines() {
    static const SpanRoutines routines = MakeSpanRoutines<Avx2>();
    return &routines;
}

} // namespace plat::raster

#else

const plat::raster::SpanRoutines* plat::raster::Avx2SpanRoutines() { return nullptr; }

#endif

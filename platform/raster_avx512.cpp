// The span routines sixteen pixels a step with AVX-512 (F and BW), built for
// it alone and used only where the CPU has it (raster.cpp asks). Nothing
// here may be shared with other files: it is all in an unnamed namespace.
#include <algorithm>
#include <cstdint>
#include "platform/raster_span.h"

#if defined(__x86_64__) && defined(__AVX512F__) && defined(__AVX512BW__)
#include <immintrin.h>

namespace plat::raster {
namespace {
#include "platform/raster_kernels.h"

struct Avx512 {
    static constexpr int N = 16;
    static constexpr bool kWindow = true;
    using Px = __m512i;
    // Channels B and R of each pixel in one register, G and A in the other:
    // masks and shifts spread and gather them without crossing lanes, and a
    // weight or an alpha fills one register for both.
    struct Wide {
        __m512i br, ga;  // 16-bit lanes 2p, 2p + 1: pixel p's B, R and G, A
    };
    using Lanes = __m512i;

    ALWAYS_INLINE static Px Load(const uint32_t* p) { return _mm512_loadu_si512(p); }
    ALWAYS_INLINE static void Store(uint32_t* p, Px x) { _mm512_storeu_si512(p, x); }
    ALWAYS_INLINE static __mmask16 FirstLanes(int32_t n) { return static_cast<__mmask16>((1u << n) - 1); }
    // Masked lanes are neither read nor written.
    ALWAYS_INLINE static Px LoadPart(const uint32_t* p, int32_t n) { return _mm512_maskz_loadu_epi32(FirstLanes(n), p); }
    ALWAYS_INLINE static void StorePart(uint32_t* p, Px x, int32_t n) { _mm512_mask_storeu_epi32(p, FirstLanes(n), x); }
    ALWAYS_INLINE static __m512i AlphaBytes() { return _mm512_set1_epi32(int32_t(0xFF000000u)); }
    ALWAYS_INLINE static bool AnyAlphaPx(Px x) { return _mm512_test_epi32_mask(x, AlphaBytes()) != 0; }
    ALWAYS_INLINE static bool AllWhitePx(Px x) { return _mm512_cmpneq_epi32_mask(x, _mm512_set1_epi32(-1)) == 0; }
    ALWAYS_INLINE static Px OrPx(Px a, Px b) { return _mm512_or_si512(a, b); }
    ALWAYS_INLINE static Wide Widen(Px x) {
        return {_mm512_and_si512(x, _mm512_set1_epi32(0x00FF00FF)), _mm512_srli_epi16(x, 8)};
    }
    // br | ga << 8 | alpha 255, in one ternary step.
    ALWAYS_INLINE static Px Narrow(const Wide& w) {
        return _mm512_ternarylogic_epi32(w.br, _mm512_slli_epi16(w.ga, 8), AlphaBytes(), 0xFE);
    }
    // The frame's alpha is 255, so the saturating sum keeps it there.
    ALWAYS_INLINE static Px AddTo(Px d, const Wide& p) {
        return _mm512_adds_epu8(d, _mm512_or_si512(p.br, _mm512_slli_epi16(p.ga, 8)));
    }
    ALWAYS_INLINE static Wide Splat(int32_t v) {
        const __m512i x = _mm512_set1_epi16(int16_t(v));
        return {x, x};
    }
    ALWAYS_INLINE static Wide Channels(const uint16_t k[4]) {
        return {_mm512_set1_epi32(int32_t(uint32_t(k[0]) | uint32_t(k[2]) << 16)),
                _mm512_set1_epi32(int32_t(uint32_t(k[1]) | uint32_t(k[3]) << 16))};
    }
    ALWAYS_INLINE static Wide Mul(const Wide& a, const Wide& b) { return {_mm512_mullo_epi16(a.br, b.br), _mm512_mullo_epi16(a.ga, b.ga)}; }
    ALWAYS_INLINE static Wide Add(const Wide& a, const Wide& b) { return {_mm512_add_epi16(a.br, b.br), _mm512_add_epi16(a.ga, b.ga)}; }
    ALWAYS_INLINE static Wide Sub(const Wide& a, const Wide& b) { return {_mm512_sub_epi16(a.br, b.br), _mm512_sub_epi16(a.ga, b.ga)}; }
    // x / 255 = (x * 0x8081) >> 23 for every 16-bit x.
    ALWAYS_INLINE static __m512i Div255(__m512i x) {
        return _mm512_srli_epi16(_mm512_mulhi_epu16(x, _mm512_set1_epi16(int16_t(0x8081))), 7);
    }
    ALWAYS_INLINE static Wide Div255(const Wide& a) { return {Div255(a.br), Div255(a.ga)}; }
    // (a (256 - f) + b f + 128) >> 8 = a + (((b - a) f + 128) >> 8), and
    // mulhrs gives ((b - a) 128 f + 2^14) >> 15 of that in one step.
    ALWAYS_INLINE static __m512i Lerp(__m512i a, __m512i b, __m512i w) {
        return _mm512_add_epi16(a, _mm512_mulhrs_epi16(_mm512_sub_epi16(b, a), w));
    }
    ALWAYS_INLINE static Wide Lerp(const Wide& a, const Wide& b, const Wide& f) { return {Lerp(a.br, b.br, f.br), Lerp(a.ga, b.ga, f.ga)}; }
    // Alpha is the high half of each word of ga; both halves get it.
    ALWAYS_INLINE static Wide AlphaOf(const Wide& a) {
        const __m512i x = _mm512_shuffle_epi8(a.ga, _mm512_broadcast_i32x4(_mm_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15)));
        return {x, x};
    }
    ALWAYS_INLINE static __m512i AlphaWords() { return _mm512_set1_epi32(0x00FF0000); }
    ALWAYS_INLINE static bool AnyAlpha(const Wide& a) { return _mm512_test_epi32_mask(a.ga, AlphaWords()) != 0; }
    // Channels never exceed 255, so the low bits of alpha tell 255.
    ALWAYS_INLINE static bool AllOpaque(const Wide& a) {
        return _mm512_cmpneq_epi32_mask(_mm512_and_si512(a.ga, AlphaWords()), AlphaWords()) == 0;
    }

    ALWAYS_INLINE static __m512i Iota() { return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
    ALWAYS_INLINE static Lanes Steps(int32_t step) { return _mm512_mullo_epi32(_mm512_set1_epi32(step), Iota()); }
    ALWAYS_INLINE static Lanes Ramp(int32_t base, Lanes steps) { return _mm512_add_epi32(_mm512_set1_epi32(base), steps); }
    ALWAYS_INLINE static Lanes Repeat(Lanes x, int32_t n) {
        return _mm512_permutexvar_epi32(_mm512_min_epi32(Iota(), _mm512_set1_epi32(n - 1)), x);
    }
    ALWAYS_INLINE static Lanes Splat32(int32_t v) { return _mm512_set1_epi32(v); }
    ALWAYS_INLINE static Lanes Add32(Lanes a, Lanes b) { return _mm512_add_epi32(a, b); }
    ALWAYS_INLINE static Lanes Sub32(Lanes a, Lanes b) { return _mm512_sub_epi32(a, b); }
    ALWAYS_INLINE static Lanes Shr16(Lanes a) { return _mm512_srai_epi32(a, 16); }
    ALWAYS_INLINE static Lanes Clamp(Lanes a, int32_t hi) {
        return _mm512_min_epi32(_mm512_max_epi32(a, _mm512_setzero_si512()), _mm512_set1_epi32(hi));
    }
    // i and j are below 2^14: one multiply-add of 16-bit halves.
    ALWAYS_INLINE static Lanes Index(Lanes i, Lanes j, int32_t stride) {
        return _mm512_madd_epi16(_mm512_or_si512(i, _mm512_slli_epi32(j, 16)), _mm512_set1_epi32((stride << 16) | 1));
    }
    ALWAYS_INLINE static Lanes LoadLanes(const int32_t* p) { return _mm512_loadu_si512(p); }
    ALWAYS_INLINE static Px Gather(const uint32_t* base, Lanes index) {
        alignas(64) uint32_t at[16];  // indices are never negative
        _mm512_store_si512(at, index);
        asm("" : "+m"(at));
        return _mm512_setr_epi32(int(base[at[0]]), int(base[at[1]]), int(base[at[2]]), int(base[at[3]]),
                                 int(base[at[4]]), int(base[at[5]]), int(base[at[6]]), int(base[at[7]]),
                                 int(base[at[8]]), int(base[at[9]]), int(base[at[10]]), int(base[at[11]]),
                                 int(base[at[12]]), int(base[at[13]]), int(base[at[14]]), int(base[at[15]]));
    }
    // Pairs l r from the sixteen places `at` in a row, sorted into the left
    // and the right texels; two pairs a load and a load into the high half.
    // Plain loads beat the gather instruction here.
    ALWAYS_INLINE static void SortPairs(const uint32_t* row, const uint32_t* at, Px* left, Px* right) {
        auto q = [&](int i) INLINE_LAMBDA {
            const __m128d low = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + at[i])));
            return _mm_castpd_si128(_mm_loadh_pd(low, reinterpret_cast<const double*>(row + at[i + 1])));
        };
        auto eight = [&](int i) INLINE_LAMBDA {
            const __m256i lo = _mm256_set_m128i(q(i + 2), q(i));
            const __m256i hi = _mm256_set_m128i(q(i + 6), q(i + 4));
            return _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
        };
        const __m512i a = eight(0), b = eight(8);
        *left = _mm512_permutex2var_epi32(a, _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30), b);
        *right = _mm512_permutex2var_epi32(a, _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31), b);
    }
    ALWAYS_INLINE static void GatherPairs(const uint32_t* row, Lanes index, Px* l, Px* r) {
        alignas(64) uint32_t at[16];
        _mm512_store_si512(at, index);
        asm("" : "+m"(at));  // read back by plain loads, not one extract each
        SortPairs(row, at, l, r);
    }
    ALWAYS_INLINE static void GatherQuads(const uint32_t* top, int32_t stride, Lanes index, Px* l0, Px* r0, Px* l1,
                                          Px* r1) {
        alignas(64) uint32_t at[16];
        _mm512_store_si512(at, index);
        asm("" : "+m"(at));
        SortPairs(top, at, l0, r0);
        SortPairs(top + stride, at, l1, r1);
    }
    ALWAYS_INLINE static Px Window(const uint32_t* p, Lanes offsets) {
        return _mm512_permutexvar_epi32(offsets, _mm512_loadu_si512(p));
    }
    // The table holds four copies a pixel; every other word pair is one
    // pixel's weight twice, as a Wide lane pair wants it.
    ALWAYS_INLINE static Wide LoadWeights(const uint16_t* w) {
        const __m512i pairs = _mm512_permutex2var_epi32(
            _mm512_loadu_si512(w), _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30),
            _mm512_loadu_si512(w + 32));
        return {pairs, pairs};
    }
    // Each pixel's weight (bits 8..15, times 128) in both words of its lane.
    // Byte 1 of each coordinate to the high byte of both words, halved.
    ALWAYS_INLINE static Wide FracWeights(Lanes c) {
        const __m512i spread = _mm512_broadcast_i32x4(_mm_setr_epi8(-128, 1, -128, 1, -128, 5, -128, 5, -128, 9, -128, 9, -128, 13, -128, 13));
        const __m512i both = _mm512_srli_epi16(_mm512_shuffle_epi8(c, spread), 1);
        return {both, both};
    }
};

} // namespace

const SpanRoutines* Avx512SpanRoutines() {
    static const SpanRoutines routines = MakeSpanRoutines<Avx512>();
    return &routines;
}

} // namespace plat::raster

#else

const plat::raster::SpanRoutines* plat::raster::Avx512SpanRoutines() { return nullptr; }

#endif

// The span routines eight pixels a step with AVX2, built for AVX2 alone and
// used only where the CPU has it (raster.cpp asks). Nothing here may be
// shared with other files: it is all in an unnamed namespace.
#include <cstdint>
#include "platform/raster_span.h"

#if defined(__x86_64__) && defined(__AVX2__)
#include <immintrin.h>

namespace plat::raster {
namespace {
#include "platform/raster_kernels.h"

struct Avx2 {
    static constexpr int N = 8;
    using Px = __m256i;
    struct Wide {
        __m256i lo, hi;  // pixels 0-3 and 4-7, 16 bits a channel
    };
    using Lanes = __m256i;

    static Px Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint32_t* p, Px x) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x); }
    static Wide Widen(Px x) {
        return {_mm256_cvtepu8_epi16(_mm256_castsi256_si128(x)), _mm256_cvtepu8_epi16(_mm256_extracti128_si256(x, 1))};
    }
    static Px Narrow(const Wide& w) {
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(w.lo, w.hi), 0xD8);
        return _mm256_or_si256(packed, _mm256_set1_epi32(int32_t(0xFF000000u)));
    }
    static Wide Splat(int32_t v) {
        const __m256i x = _mm256_set1_epi16(int16_t(v));
        return {x, x};
    }
    static Wide Channels(const uint16_t k[4]) {
        const __m256i x = _mm256_set1_epi64x(int64_t(uint64_t(k[0]) | uint64_t(k[1]) << 16 |
                                                     uint64_t(k[2]) << 32 | uint64_t(k[3]) << 48));
        return {x, x};
    }
    static Wide Mul(const Wide& a, const Wide& b) { return {_mm256_mullo_epi16(a.lo, b.lo), _mm256_mullo_epi16(a.hi, b.hi)}; }
    static Wide Add(const Wide& a, const Wide& b) { return {_mm256_add_epi16(a.lo, b.lo), _mm256_add_epi16(a.hi, b.hi)}; }
    static Wide Sub(const Wide& a, const Wide& b) { return {_mm256_sub_epi16(a.lo, b.lo), _mm256_sub_epi16(a.hi, b.hi)}; }
    // x / 255 = (x * 0x8081) >> 23 for every 16-bit x.
    static __m256i Div255(__m256i x) {
        return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(int16_t(0x8081))), 7);
    }
    static Wide Div255(const Wide& a) { return {Div255(a.lo), Div255(a.hi)}; }
    static __m256i Lerp(__m256i a, __m256i b, __m256i f) {
        const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(_mm256_set1_epi16(256), f)),
                                             _mm256_mullo_epi16(b, f));
        return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
    }
    static Wide Lerp(const Wide& a, const Wide& b, const Wide& f) { return {Lerp(a.lo, b.lo, f.lo), Lerp(a.hi, b.hi, f.hi)}; }
    static __m256i AlphaOf(__m256i x) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xFF), 0xFF); }
    static Wide AlphaOf(const Wide& a) { return {AlphaOf(a.lo), AlphaOf(a.hi)}; }

    static Lanes Ramp(int32_t base, int32_t step) {
        const __m256i steps = _mm256_mullo_epi32(_mm256_set1_epi32(step), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        return _mm256_add_epi32(_mm256_set1_epi32(base), steps);
    }
    static Lanes Splat32(int32_t v) { return _mm256_set1_epi32(v); }
    static Lanes Add32(Lanes a, Lanes b) { return _mm256_add_epi32(a, b); }
    static Lanes Sub32(Lanes a, Lanes b) { return _mm256_sub_epi32(a, b); }
    static Lanes Shr16(Lanes a) { return _mm256_srai_epi32(a, 16); }
    static Lanes Frac8(Lanes a) { return _mm256_and_si256(_mm256_srli_epi32(a, 8), _mm256_set1_epi32(0xFF)); }
    static Lanes Clamp(Lanes a, int32_t hi) {
        return _mm256_min_epi32(_mm256_max_epi32(a, _mm256_setzero_si256()), _mm256_set1_epi32(hi));
    }
    static Lanes RowStep(Lanes j, int32_t lastRow, int32_t stride) {
        return _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(lastRow), j), _mm256_set1_epi32(stride));
    }
    // i and j are below 2^14: one multiply-add of 16-bit halves.
    static Lanes Index(Lanes i, Lanes j, int32_t stride) {
        return _mm256_madd_epi16(_mm256_or_si256(i, _mm256_slli_epi32(j, 16)), _mm256_set1_epi32((stride << 16) | 1));
    }
    static Px Gather(const uint32_t* base, Lanes index) {
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index, 4);
    }
    // Four texel pairs from one 64-bit gather: l0 r0 l1 r1 l2 r2 l3 r3, sorted to
    // l0 l1 l2 l3 | r0 r1 r2 r3.
    static void Pairs(const uint32_t* base, __m128i index, __m256i* left, __m256i* right) {
        const __m256i pairs = _mm256_i32gather_epi64(reinterpret_cast<const long long*>(base), index, 4);
        const __m256i sorted = _mm256_permutevar8x32_epi32(pairs, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
        *left = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(sorted));
        *right = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(sorted, 1));
    }
    static void GatherPairs(const uint32_t* base, Lanes index, Wide* left, Wide* right) {
        Pairs(base, _mm256_castsi256_si128(index), &left->lo, &right->lo);
        Pairs(base, _mm256_extracti128_si256(index, 1), &left->hi, &right->hi);
    }
    static Wide Weights(Lanes f) {
        const __m256i packed = _mm256_packs_epi32(f, f);               // f0-3 f0-3 | f4-7 f4-7
        const __m256i pairs = _mm256_unpacklo_epi16(packed, packed);   // f0 f0 .. f3 f3 | f4 f4 .. f7 f7
        const __m256i first = _mm256_unpacklo_epi32(pairs, pairs);     // f0 x4 f1 x4 | f4 x4 f5 x4
        const __m256i second = _mm256_unpackhi_epi32(pairs, pairs);    // f2 x4 f3 x4 | f6 x4 f7 x4
        return {_mm256_permute2x128_si256(first, second, 0x20), _mm256_permute2x128_si256(first, second, 0x31)};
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

// The generic-path runs (tests/generic_libc.cmake) tell the C library to
// hide FMA and AVX2 from itself: the first test checks that it listened,
// the second notes what its own sine, cosine and arc tangent give over the
// game's ranges, so that the runs can show its math took other code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#if __has_include(<sys/platform/x86.h>)
#ifdef __clang__
#define _Bool bool  // the header is written for C; clang's C++ has no _Bool
#endif
#include <sys/platform/x86.h>
#ifdef __clang__
#undef _Bool
#endif
#endif

#include "bits_log.h"

namespace {

TEST(GenericLibc, FmaAndAvx2AreHiddenWhenAsked) {
    if (!std::getenv("GAME_EXPECT_GENERIC_LIBC")) GTEST_SKIP() << "only in the generic-path runs";
#ifdef CPU_FEATURE_ACTIVE
    EXPECT_FALSE(CPU_FEATURE_ACTIVE(FMA));
    EXPECT_FALSE(CPU_FEATURE_ACTIVE(FMA4));
    EXPECT_FALSE(CPU_FEATURE_ACTIVE(AVX2));
#else
    GTEST_SKIP() << "this C library cannot be asked what it uses";
#endif
}

TEST(CLibraryMath, OverTheGameRanges) {
    if (!BitsLogPath()) GTEST_SKIP() << "only in the generic-path runs";
    std::mt19937_64 g(30);
    const auto between = [&g](double lo, double hi) { return lo + (hi - lo) * (double(g() >> 11) * 0x1p-53); };
    std::string results;
    const auto note = [&results](double v) { results.append(reinterpret_cast<const char*>(&v), sizeof v); };
    for (int i = 0; i < 200000; i++) {
        const double a = between(-2 * M_PI, 2 * M_PI), y = between(-640, 640), x = between(-640, 640);
        note(std::sin(a));
        note(std::cos(a));
        note(std::atan2(y, x));
    }
    LogBits(results);
}

} // namespace

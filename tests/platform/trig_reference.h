// How far a double lies from a long double reference, in units in the last
// place of a double at the reference (the smallest subnormal step below the
// normal range). The reference's own error is about 2^-11 of such a unit.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

inline double UlpError(double got, long double exact) {
    if (std::isnan(got) || std::isnan(exact)) return std::isnan(got) && std::isnan(exact) ? 0 : INFINITY;
    if (exact == 0) return got == 0 ? 0 : INFINITY;
    int exponent = 0;
    std::frexp(exact, &exponent); // exact = f 2^exponent, 0.5 <= |f| < 1
    const long double ulp = std::ldexp(1.0L, std::max(exponent - 53, -1074));
    return static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / ulp);
}

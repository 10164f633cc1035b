#include "platform/trig.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// hi + lo, lo far below hi: about 106 bits where one double keeps 53.
struct Pair {
    double hi, lo;
};

// a + b as the rounded sum and exactly what the rounding lost.
Pair TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}
// The same, cheaper, when |a| >= |b| or a is 0.
Pair FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a with its low 27 bits of fraction cleared: 26 significant bits, so that
// a - Upper(a) is exact and products of the halves are exact too.
double Upper(double a) { return std::bit_cast<double>(std::bit_cast<uint64_t>(a) & 0xFFFFFFFFF8000000u); }

// a * b as the rounded product and what the rounding lost, to about 2^-105
// of the product. Every partial product but the smallest is exact, so they
// come out the same whether or not a compiler fuses them into the sums.
Pair TwoProduct(double a, double b) {
    const double p = a * b;
    const double ah = Upper(a), al = a - ah, bh = Upper(b), bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// Taylor coefficients, (-1)^k / (2k + 1)! and (-1)^k / (2k)!: on |x| <= pi/4
// the first terms left out stay below 2^-62 of the result.
constexpr double S1 = -0x1.5555555555555p-3, S2 = 0x1.1111111111111p-7, S3 = -0x1.a01a01a01a01ap-13,
                 S4 = 0x1.71de3a556c734p-19, S5 = -0x1.ae64567f544e4p-26, S6 = 0x1.6124613a86d09p-33,
                 S7 = -0x1.ae7f3e733b81fp-41, S8 = 0x1.952c77030ad4ap-49;
constexpr double C1 = 0x1.5555555555555p-5, C2 = -0x1.6c16c16c16c17p-10, C3 = 0x1.a01a01a01a01ap-16,
                 C4 = -0x1.27e4fb7789f5cp-22, C5 = 0x1.1eed8eff8d898p-29, C6 = -0x1.93974a8c07c9dp-37,
                 C7 = 0x1.ae7f3e733b81fp-45, C8 = -0x1.6827863b97d97p-53;

// sin(x + y) for |x| <= about pi/4, y below half an ulp of x: the cubic and
// higher terms are a small correction to x, so their rounding barely shows.
double SinKernel(double x, double y) {
    const double z = x * x, v = z * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * (S6 + z * (S7 + z * S8)))));
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

// cos(x + y) likewise: 1 - x^2/2 is formed with x^2 to about 106 bits and
// the rounding of 1 - x^2/2 carried along, so only the last rounding counts.
double CosKernel(double x, double y) {
    const Pair zz = TwoProduct(x, x);
    const double z = zz.hi;
    const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * (C6 + z * (C7 + z * C8)))))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + (z * r - (0.5 * zz.lo + x * y)));
}

// x = quadrant * pi/2 + (hi + lo) + a multiple of 2 pi, |hi + lo| <= about pi/4.
struct Reduced {
    int32_t quadrant; // 0..3
    double hi, lo;
};

int32_t BiasedExponent(double x) { return static_cast<int32_t>(std::bit_cast<uint64_t>(x) >> 52 & 0x7FF); }

// pi/2 cut in 33-bit pieces, each with the rest of pi/2 after it rounded:
// n times a piece is exact for n up to 2^20.
constexpr double PIO2_1 = 0x1.921fb544p+0, PIO2_1T = 0x1.0b4611a626331p-34;
constexpr double PIO2_2 = 0x1.0b4611a6p-34, PIO2_2T = 0x1.3198a2e037073p-69;
constexpr double PIO2_3 = 0x1.3198a2ep-69, PIO2_3T = 0x1.b839a252049c1p-104;
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
constexpr Pair HALF_PI = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
// Below this, x - n pi/2 is taken with the pieces above.
constexpr double MEDIUM_LIMIT = 0x1.921fbp+20;

// Subtracts n pi/2 one piece at a time, and takes the next piece only when
// the remainder has cancelled far enough for the last one's error to show.
Reduced ReduceMedium(double x) {
    const double n = std::round(x * TWO_OVER_PI);
    const int32_t exponent = BiasedExponent(x);
    double r = x - n * PIO2_1; // exact
    double w = n * PIO2_1T;
    double y = r - w;
    if (exponent - BiasedExponent(y) > 16) {
        Pair d = TwoSum(r, -(n * PIO2_2));
        r = d.hi;
        w = n * PIO2_2T - d.lo;
        y = r - w;
        if (exponent - BiasedExponent(y) > 49) {
            d = TwoSum(r, -(n * PIO2_3));
            r = d.hi;
            w = n * PIO2_3T - d.lo;
            y = r - w;
        }
    }
    const int64_t quadrant = static_cast<int64_t>(n) & 3;
    return {static_cast<int32_t>(quadrant), y, (r - y) - w};
}

// 2/pi in binary, 32 bits a word from the first bit after the point: enough
// for the largest double and 224 bits beyond.
constexpr uint32_t TWO_OVER_PI_BITS[] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D,
};

// Word w of the bits above (0 before the point).
uint64_t TwoOverPiWord(int32_t w) { return w < 0 ? 0 : TWO_OVER_PI_BITS[w]; }

// The 32 bits of 2/pi from bit k on (bit k weighs 2^-k; bits at k <= 0 are 0).
uint32_t TwoOverPiBitsFrom(int32_t k) {
    const int32_t first = k - 1;
    const int32_t word = first >= 0 ? first / 32 : -((31 - first) / 32);
    const int32_t shift = first - 32 * word;
    const uint64_t both = TwoOverPiWord(word) << 32 | TwoOverPiWord(word + 1);
    return static_cast<uint32_t>(both << shift >> 32);
}

// x mod pi/2 for large x in whole numbers: x = m 2^e with m an integer of
// 53 bits times 224 bits of 2/pi from the first one that matters modulo 4.
// The product is the quotient in 32-bit words with the point 192 bits up;
// the bits of 2/pi left out weigh less than 2^-139 in it.
Reduced ReduceLarge(double x) {
    const uint64_t bits = std::bit_cast<uint64_t>(std::fabs(x));
    const int32_t e = BiasedExponent(x) - 1075;
    const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
    // m * bit k of 2/pi weighs 2^(e-k): from k <= e - 2 on it is a multiple
    // of 4. The window starts at e - 31 so that the point falls on a word.
    uint32_t window[7];
    for (int32_t i = 0; i < 7; i++) window[i] = TwoOverPiBitsFrom(e - 31 + 32 * i);
    // product[0] is the lowest word.
    uint32_t product[9] = {};
    const uint64_t mLow = m & 0xFFFFFFFF, mHigh = m >> 32;
    uint64_t carry = 0;
    for (int32_t i = 0; i < 7; i++) {
        const uint64_t t = mLow * window[6 - i] + carry;
        product[i] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    product[7] = static_cast<uint32_t>(carry);
    carry = 0;
    for (int32_t i = 0; i < 8; i++) {
        const uint64_t t = mHigh * (i < 7 ? window[6 - i] : 0) + product[i + 1] + carry;
        product[i + 1] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    int32_t quadrant = static_cast<int32_t>(product[6] & 3);
    // The fraction, 192 bits, top word first.
    uint64_t f[3] = {uint64_t{product[5]} << 32 | product[4], uint64_t{product[3]} << 32 | product[2],
                     uint64_t{product[1]} << 32 | product[0]};
    // From a half up, the next quadrant less the rest of the way there.
    const bool negative = f[0] >> 63;
    if (negative) {
        quadrant++;
        bool plusOne = true; // 2^192 - f: every bit flipped, plus one
        for (int32_t i = 2; i >= 0; i--) {
            f[i] = ~f[i] + (plusOne ? 1 : 0);
            plusOne = plusOne && f[i] == 0;
        }
    }
    // Its leading 128 bits as a pair.
    int32_t shift = 0;
    while (f[0] == 0 && shift < 192) {
        f[0] = f[1];
        f[1] = f[2];
        f[2] = 0;
        shift += 64;
    }
    if (f[0] == 0) return {quadrant & 3, 0.0, 0.0};
    const int32_t lead = std::countl_zero(f[0]);
    if (lead) {
        f[0] = f[0] << lead | f[1] >> (64 - lead);
        f[1] = f[1] << lead | f[2] >> (64 - lead);
    }
    shift += lead;
    const double hi = std::ldexp(static_cast<double>(f[0] >> 11), -53 - shift);
    const double lo = std::ldexp(static_cast<double>((f[0] & 0x7FF) << 53 | f[1] >> 11), -117 - shift);
    const Pair fraction = FastTwoSum(hi, lo);
    Pair r = TwoProduct(fraction.hi, HALF_PI.hi);
    r.lo += fraction.hi * HALF_PI.lo + fraction.lo * HALF_PI.hi;
    r = FastTwoSum(r.hi, r.lo);
    if (negative) r = {-r.hi, -r.lo};
    if (x < 0) return {-quadrant & 3, -r.hi, -r.lo};
    return {quadrant & 3, r.hi, r.lo};
}

Reduced Reduce(double x) { return std::fabs(x) < MEDIUM_LIMIT ? ReduceMedium(x) : ReduceLarge(x); }

// sin x a number of quarter turns on (cos x is sin x one quarter turn on).
double SinAhead(double x, int32_t quarterTurns) {
    if (!std::isfinite(x)) return x - x;
    const Reduced r = Reduce(x);
    switch ((r.quadrant + quarterTurns) & 3) {
    case 0: return SinKernel(r.hi, r.lo);
    case 1: return CosKernel(r.hi, r.lo);
    case 2: return -SinKernel(r.hi, r.lo);
    default: return -CosKernel(r.hi, r.lo);
    }
}

constexpr double QUARTER_PI = 0x1.921fb54442d18p-1;
// Below this sin x rounds to x and cos x to 1.
constexpr double TINY = 0x1p-27;

constexpr Pair PI = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr double THREE_QUARTER_PI = 0x1.2d97c7f3321d2p+1;

// atan(i / 32), i = 0..32.
constexpr Pair ATAN_STEPS[33] = {
    {0x0.0p+0, 0x0.0p+0},
    {0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
    {0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
    {0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
    {0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
    {0x1.c0db4c94ec9f0p-2, -0x1.cc1ce70934c34p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
    {0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
    {0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644f0p-56},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
    {0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.78f6bbd5d315ep-1, 0x1.406a089803740p-55},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
    {0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// (-1)^k / (2k + 1): with |u| <= 1/64 the terms left out weigh below 2^-72.
constexpr double A3 = -0x1.5555555555555p-2, A5 = 0x1.999999999999ap-3, A7 = -0x1.2492492492492p-3,
                 A9 = 0x1.c71c71c71c71cp-4, A11 = -0x1.745d1745d1746p-4;

// atan t for t = hi + lo in [0, 1], to about 100 bits: atan(i/32) from the
// table plus atan u, u = (t - i/32) / (1 + t i/32), |u| <= 1/64.
Pair AtanUnit(Pair t) {
    const int32_t i = static_cast<int32_t>(t.hi * 32 + 0.5);
    const double c = i / 32.0;
    const Pair num = FastTwoSum(t.hi - c, t.lo); // t.hi - c is exact
    const Pair tc = TwoProduct(t.hi, c);
    Pair den = FastTwoSum(1.0, tc.hi);
    den.lo += tc.lo + t.lo * c;
    const double u = num.hi / den.hi;
    const Pair back = TwoProduct(u, den.hi);
    const double uLow = ((((num.hi - back.hi) - back.lo) + num.lo) - u * den.lo) / den.hi;
    const double u2 = u * u;
    const double tail = u * u2 * (A3 + u2 * (A5 + u2 * (A7 + u2 * (A9 + u2 * A11))));
    Pair s = TwoSum(ATAN_STEPS[i].hi, u);
    s.lo += ATAN_STEPS[i].lo + (uLow + tail);
    return FastTwoSum(s.hi, s.lo);
}

// k - a and k + a to the last rounding.
double Difference(Pair k, Pair a) {
    const Pair s = TwoSum(k.hi, -a.hi);
    return s.hi + (s.lo + (k.lo - a.lo));
}
double Total(Pair k, Pair a) {
    const Pair s = TwoSum(k.hi, a.hi);
    return s.hi + (s.lo + (k.lo + a.lo));
}

// The angle of (x, y) for y >= 0, x != 0 and both finite and nonzero.
double AtanPositive(double y, double x) {
    const double ax = std::fabs(x);
    const bool steep = y > ax; // then atan2 = pi/2 -+ atan(|x| / y)
    const double big = steep ? y : ax, small = steep ? ax : y;
    int32_t exponent = 0;
    std::frexp(big, &exponent);
    const double b = std::ldexp(big, -exponent), s = std::ldexp(small, -exponent);
    if (s < 0x1p-62) {
        // atan t = t to the bit, and t itself may be too small to scale.
        const double t = small / big;
        if (steep) return x > 0 ? Difference(HALF_PI, {t, 0}) : Total(HALF_PI, {t, 0});
        return x > 0 ? t : Difference(PI, {t, 0});
    }
    // t = s / b to about 106 bits.
    const double q = s / b;
    const Pair back = TwoProduct(q, b);
    const Pair a = AtanUnit({q, ((s - back.hi) - back.lo) / b});
    if (steep) return x > 0 ? Difference(HALF_PI, a) : Total(HALF_PI, a);
    return x > 0 ? a.hi : Difference(PI, a);
}

} // namespace

double Sin(double x) {
    const double ax = std::fabs(x);
    if (ax < TINY) return x;
    return ax <= QUARTER_PI ? SinKernel(x, 0.0) : SinAhead(x, 0);
}

double Cos(double x) {
    const double ax = std::fabs(x);
    if (ax < TINY) return 1.0;
    return ax <= QUARTER_PI ? CosKernel(x, 0.0) : SinAhead(x, 1);
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double ay = std::fabs(y);
    double a;
    if (ay == 0) a = std::signbit(x) ? PI.hi : 0.0;
    else if (x == 0) a = HALF_PI.hi;
    else if (std::isinf(x)) a = std::isinf(ay) ? (x > 0 ? QUARTER_PI : THREE_QUARTER_PI) : (x > 0 ? 0.0 : PI.hi);
    else if (std::isinf(ay)) a = HALF_PI.hi;
    else a = AtanPositive(ay, x);
    return std::signbit(y) ? -a : a;
}

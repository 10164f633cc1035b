// Sin, Cos and Atan2: within one ulp of long double over a large seeded set
// of arguments, known answers to the bit, the C rules for zeros, infinities
// and NaN, and one digest of every result, the same on every machine.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "bits_log.h"
#include "platform/trig.h"
#include "trig_reference.h"

namespace {

double Hex(const char* text) { return std::strtod(text, nullptr); }
uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }

// Doubles drawn from a fixed seed by exact steps only, so that the set is
// the same everywhere.
class Draw {
public:
    double Unit() { return static_cast<double>(g_() >> 11) * 0x1p-53; }     // [0, 1)
    double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hi) { return lo + static_cast<int>(g_() % static_cast<uint64_t>(hi - lo + 1)); }
    // Any sign and fraction, an exponent in [lo, hi].
    double Scaled(int lo, int hi) {
        const double m = Between(-1, 1);
        return std::ldexp(m, Int(lo, hi));
    }
    double AnyFinite() {
        double x;
        do x = std::bit_cast<double>(g_());
        while (!std::isfinite(x));
        return x;
    }

private:
    std::mt19937_64 g_{30};
};

std::vector<double> AngleArguments() {
    Draw d;
    std::vector<double> xs;
    // Headings, turns and the sums the game forms of them.
    for (int i = 0; i < 100000; i++) xs.push_back(d.Between(-4 * M_PI, 4 * M_PI));
    // Ages and counters divided down (age / 20, p / 10 ...).
    for (int i = 0; i < 20000; i++) xs.push_back(d.Between(-3000, 3000));
    // Whole degrees, in double and in single precision.
    for (int k = -720; k <= 720; k++) {
        xs.push_back(k * M_PI / 180);
        xs.push_back(static_cast<float>(k) * 3.14159265f / 180.0f);
    }
    // Next to multiples of pi/2, where the reduction cancels most.
    for (int k = 1; k <= 20000; k++) {
        const double m = k * (M_PI / 2);
        for (double x = std::nextafter(std::nextafter(m, 0), 0), end = std::nextafter(std::nextafter(m, 1e9), 1e9);
             x <= end; x = std::nextafter(x, 1e9))
            xs.push_back(x);
    }
    // Every size, large ones past the 2^20 pi/2 where the reduction changes.
    for (int i = 0; i < 50000; i++) xs.push_back(d.Scaled(-40, 1024));
    for (int i = 0; i < 20000; i++) xs.push_back(d.Scaled(18, 24));
    for (int i = 0; i < 20000; i++) xs.push_back(d.AnyFinite());
    // The double closest to a multiple of pi/2, and the largest.
    xs.push_back(Hex("0x1.6ac5b262ca1ffp+849"));
    xs.push_back(std::numeric_limits<double>::max());
    xs.push_back(std::numeric_limits<double>::denorm_min());
    return xs;
}

std::vector<std::pair<double, double>> AtanArguments() {
    Draw d;
    std::vector<std::pair<double, double>> ps;
    // From one object to another on and around the field.
    for (int i = 0; i < 100000; i++) ps.push_back({d.Between(-700, 700), d.Between(-700, 700)});
    // Whole-pixel offsets: exact ratios, the axes and the diagonals.
    for (int y = -40; y <= 40; y++)
        for (int x = -40; x <= 40; x++) ps.push_back({y, x});
    for (int i = 0; i < 50000; i++) ps.push_back({d.Scaled(-80, 80), d.Scaled(-80, 80)});
    // Nearly along an axis, on both sides of where atan t = t takes over.
    for (int i = 0; i < 10000; i++) {
        const double big = d.Scaled(-10, 10), small = d.Scaled(-75, -50) * std::fabs(big);
        ps.push_back({small, big});
        ps.push_back({big, small});
    }
    for (int i = 0; i < 20000; i++) ps.push_back({d.AnyFinite(), d.AnyFinite()});
    return ps;
}

// The largest error seen and where.
struct Worst {
    double error = 0, at = 0, at2 = 0;
    void Note(double e, double x, double y = 0) {
        if (e > error) *this = {e, x, y};
    }
};

TEST(Trig, SineAndCosineAreWithinAnUlpAndSymmetric) {
    Worst sine, cosine;
    int asymmetric = 0;
    double firstAsymmetric = 0;
    for (double x : AngleArguments()) {
        const double s = Sin(x), c = Cos(x);
        sine.Note(UlpError(s, std::sin(static_cast<long double>(x))), x);
        cosine.Note(UlpError(c, std::cos(static_cast<long double>(x))), x);
        if (Bits(Sin(-x)) != Bits(-s) || Bits(Cos(-x)) != Bits(c)) {
            if (!asymmetric++) firstAsymmetric = x;
        }
    }
    EXPECT_LT(sine.error, 1.0) << std::hexfloat << "Sin(" << sine.at << ")";
    EXPECT_LT(cosine.error, 1.0) << std::hexfloat << "Cos(" << cosine.at << ")";
    EXPECT_EQ(asymmetric, 0) << std::hexfloat << "first at " << firstAsymmetric;
}

TEST(Trig, ArcTangentIsWithinAnUlpAndSymmetric) {
    Worst worst;
    int asymmetric = 0;
    for (const auto& [y, x] : AtanArguments()) {
        const double a = Atan2(y, x);
        worst.Note(UlpError(a, std::atan2(static_cast<long double>(y), static_cast<long double>(x))), y, x);
        asymmetric += Bits(Atan2(-y, x)) != Bits(-a);
    }
    EXPECT_LT(worst.error, 1.0) << std::hexfloat << "Atan2(" << worst.at << ", " << worst.at2 << ")";
    EXPECT_EQ(asymmetric, 0);
}

TEST(Trig, EveryResultKeepsItsBits) {
    // Changes only with the routines themselves: a compiler, flag or
    // machine that gives one other bit anywhere in the set fails here.
    BitsDigest digest;
    for (double x : AngleArguments()) {
        digest.Add(Sin(x));
        digest.Add(Cos(x));
    }
    for (const auto& [y, x] : AtanArguments()) digest.Add(Atan2(y, x));
    EXPECT_EQ(digest.value, 0x6C80E3B4B95DA064u) << std::hex << digest.value;
}

TEST(Trig, KnownAnswersToTheBit) {
    // The correctly rounded values, but for the two marked: their neighbours,
    // still within the ulp.
    struct Angle {
        const char *x, *sin, *cos;
    };
    const Angle angles[] = {
        {"0x1p-1", "0x1.eaee8744b05f0p-2", "0x1.c1528065b7d50p-1"},
        {"0x1.0c1523864a900p-1", "0x1.00000002fd00fp-1", "0x1.bb67ae83cb1ddp-1"}, // 0.523598776, 30 degrees
        {"0x1.921fb6p+1", "-0x1.777a5cf72cec6p-24", "-0x1.fffffffffffdep-1"},    // pi in single precision
        {"0x1.921fb6p+2", "0x1.777a5cf72ceadp-23", "0x1.fffffffffff76p-1"},
        {"0x1.921fb54442d18p+1", "0x1.1a62633145c07p-53", "-0x1p+0"},            // pi
        {"0x1.921fb54442d18p+0", "0x1p+0", "0x1.1a62633145c07p-54"},             // pi/2
        {"0x1.921fb54442d19p-1", "0x1.6a09e667f3bcdp-1", "0x1.6a09e667f3bccp-1"}, // just past pi/4
        {"-0x1.4p+1", "-0x1.326af0dcfcab0p-1", "-0x1.9a2f7ef858b7dp-1"},          // sin: ...b1
        {"0x1.f4p+9", "0x1.a75cc150a206bp-1", "0x1.1ff026793f1bcp-1"},            // 1000; cos: ...bb
        {"0x1.0f0cf064dd592p+73", "-0x1.b453ab76bf397p-1", "0x1.0be2cef01c8f4p-1"}, // 1e22
        {"0x1.6ac5b262ca1ffp+849", "0x1p+0", "-0x1.14ae72e6ba22fp-61"},
        {"0x1.fffffffffffffp+1023", "0x1.452fc98b34e97p-8", "-0x1.fffe62ecfab75p-1"},
        {"0x1p-30", "0x1p-30", "0x1p+0"},
    };
    for (const Angle& a : angles) {
        EXPECT_EQ(Bits(Sin(Hex(a.x))), Bits(Hex(a.sin))) << a.x;
        EXPECT_EQ(Bits(Cos(Hex(a.x))), Bits(Hex(a.cos))) << a.x;
    }
    struct Slope {
        const char *y, *x, *atan2;
    };
    const Slope slopes[] = {
        {"0x1p+0", "0x1p+0", "0x1.921fb54442d18p-1"},
        {"0x1p+0", "-0x1p+0", "0x1.2d97c7f3321d2p+1"},
        {"-0x1p+0", "-0x1p+0", "-0x1.2d97c7f3321d2p+1"},
        {"0x1.8p+1", "0x1p+2", "0x1.4978fa3269ee1p-1"},    // 3, 4
        {"0x1p-1", "0x1.2cp+9", "0x1.b4e814adbaec7p-11"},   // 0.5, 600
        {"0x1.ep+8", "-0x1p-2", "0x1.9241d766312b9p+0"},    // 480, -0.25
        {"-0x1.dp+2", "0x1.8p+1", "-0x1.2daf4debf28bdp+0"}, // -7.25, 3
        {"0x1.56e1fc2f8f359p-997", "0x1.7e43c8800759cp+996", "0x0p+0"},                // 1e-300, 1e300
        {"0x1.56e1fc2f8f359p-997", "-0x1.7e43c8800759cp+996", "0x1.921fb54442d18p+1"}, // 1e-300, -1e300
        {"0x0.0000000000001p-1022", "0x1p+0", "0x0.0000000000001p-1022"},
        {"0x1p+0", "0x0.0000000000001p-1022", "0x1.921fb54442d18p+0"},
    };
    for (const Slope& s : slopes)
        EXPECT_EQ(Bits(Atan2(Hex(s.y), Hex(s.x))), Bits(Hex(s.atan2))) << s.y << ", " << s.x;
}

TEST(Trig, ZerosInfinitiesAndNaN) {
    const double inf = INFINITY, nan = NAN, pi = M_PI, half = M_PI / 2;
    EXPECT_EQ(Bits(Sin(0.0)), Bits(0.0));
    EXPECT_EQ(Bits(Sin(-0.0)), Bits(-0.0));
    EXPECT_EQ(Cos(0.0), 1.0);
    EXPECT_EQ(Cos(-0.0), 1.0);
    for (double x : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(Sin(x))) << x;
        EXPECT_TRUE(std::isnan(Cos(x))) << x;
    }
    // The C rules, for y of either sign.
    struct Case {
        double y, x, angle;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0},     {0.0, -0.0, pi},      {0.0, 2.0, 0.0},   {0.0, -2.0, pi},
        {2.0, 0.0, half},    {2.0, -0.0, half},    {2.0, inf, 0.0},   {2.0, -inf, pi},
        {inf, 2.0, half},    {inf, -2.0, half},    {inf, inf, M_PI_4}, {inf, -inf, 3 * M_PI_4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bits(Atan2(c.y, c.x)), Bits(c.angle)) << c.y << ", " << c.x;
        EXPECT_EQ(Bits(Atan2(-c.y, c.x)), Bits(-c.angle)) << -c.y << ", " << c.x;
    }
    for (const auto& [y, x] : {std::pair{nan, 1.0}, {1.0, nan}, {nan, nan}, {inf, nan}, {0.0, nan}})
        EXPECT_TRUE(std::isnan(Atan2(y, x))) << y << ", " << x;
}

} // namespace

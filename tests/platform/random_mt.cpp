/*
 * Checks the platform's random generator against raw outputs fixed in the test: the unseeded
 * generator matches seed 4357, seed 77777 gives known values, RandomUpTo keeps to its range for
 * positive, zero and negative n, and reseeding repeats a sequence. Each raw value is compared
 * through HalfOfRaw, the value RandomUpTo(INT32_MAX) makes from it. g_unseededDraws is built
 * during static initialisation, before any test calls SeedRandom, which is why it can stand for
 * the unseeded state.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "platform/random.h"

namespace {

// RandomUpTo(INT32_MAX) multiplies by -2^31, i.e. gives floor(-u / 2): the
// raw output without its lowest bit.
int32_t HalfOfRaw(uint32_t u) {
    // The negation is done in 64 bits so that u up to 2^32 - 1 cannot overflow, and the right
    // shift of the negative result rounds down: u = 3 gives -3 >> 1 = -2.
    return static_cast<int32_t>((-static_cast<int64_t>(u)) >> 1);
}

// Drawn before any test runs, while the generator is still unseeded.
const std::vector<int32_t> g_unseededDraws = [] {
    std::vector<int32_t> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(RandomUpTo(INT32_MAX));
    return draws;
}();

const uint32_t UNSEEDED_RAW[] = {0xD13C8AF5, 0xFFC27482, 0x82A6958B, 0x21AC240A};
const uint32_t SEEDED_77777_RAW[] = {0xC8131512, 0xF14980D3, 0xFF755EDA, 0x9253DB53};

} // namespace

TEST(Random, UnseededBehavesAsSeed4357) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_unseededDraws[i], HalfOfRaw(UNSEEDED_RAW[i])) << i;
    // Seeding with 4357 must replay exactly the draws taken before any seed was set.
    SeedRandom(4357);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(RandomUpTo(INT32_MAX), HalfOfRaw(UNSEEDED_RAW[i])) << i;
}

TEST(Random, KnownOutputsAfterSeeding77777) {
    SeedRandom(77777);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(RandomUpTo(INT32_MAX), HalfOfRaw(SEEDED_77777_RAW[i])) << i;
}

TEST(Random, RandomUpToKnownAnswers) {
    SeedRandom(77777);
    const int32_t expected[] = {78, 94, 99, 57, 25, 36};
    for (int32_t e : expected) EXPECT_EQ(RandomUpTo(99), e);

    SeedRandom(77777);
    // After the same seed, n = -3 maps the first raw output to -2.
    EXPECT_EQ(RandomUpTo(-3), -2);
}

TEST(Random, RangesForPositiveZeroAndNegativeN) {
    SeedRandom(12345);
    bool sawTop = false;
    for (int i = 0; i < 5000; ++i) {
        int32_t a = RandomUpTo(3);
        EXPECT_TRUE(a >= 0 && a <= 3);
        sawTop |= a == 3;
        // Zero and -1 both collapse to 0 on every draw.
        EXPECT_EQ(RandomUpTo(0), 0);
        EXPECT_EQ(RandomUpTo(-1), 0);
        int32_t b = RandomUpTo(-5);
        // A negative n gives values from n + 1 up to 0, so -5 gives -4..0.
        EXPECT_TRUE(b >= -4 && b <= 0);
        // Only u = 0 gives 0 for n < -1.
        EXPECT_NE(b, 0);
    }
    // Across 5000 draws the top value 3 must appear, which shows the upper bound is inclusive.
    EXPECT_TRUE(sawTop);
}

TEST(Random, ReseedingRepeatsTheSequenceAcrossRegenerations) {
    SeedRandom(99);
    std::vector<int32_t> first;
    // Records 1500 draws; after reseeding with 99 each one must come back in the same order.
    for (int i = 0; i < 1500; ++i) first.push_back(RandomUpTo(1000));
    SeedRandom(99);
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(RandomUpTo(1000), first[i]) << i;
}

// MT19937 with the 1998 seeding (multiplier 69069). Game logic draws from one
// global generator; replays depend on every draw, so nothing else may use it.
#include "platform/random.h"

namespace {

constexpr int N = 624;
constexpr int M = 397;
constexpr uint32_t MATRIX_A = 0x9908B0DFu;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;
constexpr uint32_t UNSEEDED_SEED = 4357;

uint32_t g_state[N];
int g_index = N + 1; // N + 1: never seeded

void Regenerate() {
    for (int i = 0; i < N; ++i) {
        uint32_t y = (g_state[i] & UPPER_MASK) | (g_state[(i + 1) % N] & LOWER_MASK);
        g_state[i] = g_state[(i + M) % N] ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
    }
    g_index = 0;
}

uint32_t NextOutput() {
    if (g_index >= N) {
        if (g_index == N + 1) SeedRandom(UNSEEDED_SEED);
        Regenerate();
    }
    uint32_t y = g_state[g_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

} // namespace

void SeedRandom(uint32_t seed) {
    g_state[0] = seed;
    for (int i = 1; i < N; ++i) g_state[i] = 69069u * g_state[i - 1];
    g_index = N;
}

int32_t RandomUpTo(int32_t n) {
    uint32_t u = NextOutput();
    // n + 1 wraps as int32 (2^31 - 1 becomes -2^31); no caller passes it.
    int32_t k = static_cast<int32_t>(static_cast<uint32_t>(n) + 1u);
    return static_cast<int32_t>((static_cast<int64_t>(u) * k) >> 32);
}

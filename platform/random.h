// MT19937 with the 1998 seeding; unseeded it behaves as seeded with 4357.
#pragma once
#include <cstdint>

void SeedRandom(uint32_t seed);
// High 32 bits of (uint32 output) * (int32)(n + 1): 0..n for n >= 0,
// 0 for n = -1, n+1..0 for smaller n.
int32_t RandomUpTo(int32_t n);

// Blasts and debris that the large deaths and phase changes of the stage
// bosses share. Every routine makes the spawners' own draws only.
#pragma once
#include <cstdint>
#include <initializer_list>
#include "core/mover.h"
#include "platform/types.h"

struct BlastOffset {
    double dx, dy;
};
// Corners of the five-blast burst, and the four diagonals of the debris.
inline constexpr BlastOffset kBurstCorners[4] = {{-50, -50}, {-50, 50}, {50, -50}, {50, 50}};
inline constexpr BlastOffset kDiagonals[4] = {{30, -30}, {-30, -30}, {30, 30}, {-30, 30}};

// Fire smoke from a damaged hull: the first four puffs once below half its
// life, the next three below a quarter, the last four below a sixth; all
// eleven while it burns.
struct SmokePuff {
    double dx, dy, scale;
};
inline constexpr SmokePuff kHullSmoke[11] = {
    {15, 23, 0.15}, {15, 30, 0.15},  {15, 38, 0.15},   {-40, 2, 0.25},
    {30, -85, 0.2}, {45, 10, 0.2},   {-80, -75, 0.2},  {58, -10, 0.2},
    {-15, 35, 0.25}, {-55, -50, 0.25}, {80, -90, 0.2}};
void SmokePuffs(const CMover* o, const SmokePuff* puffs, int32_t count, double vy);

// Five large blasts with the object's velocity: the centre and the four
// corners, the centre first or last.
void BurstsAround(const CMover* o, int32_t layer, bool centreFirst);
// Debris at the centre (speed 8, the given scale) and then at each diagonal
// (speed 5, scale 1).
void DebrisAround(const CMover* o, ImageHandle* images, int32_t centreCount, double centreScale,
                  int32_t diagonalCount);
// The red-ring flash of a big blast: two growing rings (frame 5), then the
// bright bursts (frame 4) at the scales given.
void RingFlash(const CMover* o, int32_t layer, double ring1, double ring2,
               std::initializer_list<double> bursts);
// The enemy blast sounds first..last, in order.
void PlayBlastSounds(int32_t first, int32_t last);
// Explosions flung from the object: each draws its period, scale, vy, vx,
// dy and dx in that order (speeds within +-speed, offsets within +-20).
void FlingExplosions(const CMover* o, int32_t count, int32_t speed, int32_t layer = 18);

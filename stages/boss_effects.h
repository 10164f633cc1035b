// Blasts and debris that the large deaths and phase changes of the stage
// bosses share. Every routine makes the spawners' own draws only, plus the
// draws each one lists, in the order listed.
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
// eleven while it burns. The scales are single-precision values.
struct SmokePuff {
    double dx, dy, scale;
};
inline constexpr SmokePuff kHullSmoke[11] = {
    {15, 23, 0.15f}, {15, 30, 0.15f},   {15, 38, 0.15f},   {-40, 2, 0.25},
    {30, -85, 0.2f}, {45, 10, 0.2f},    {-80, -75, 0.2f},  {58, -10, 0.2f},
    {-15, 35, 0.25}, {-55, -50, 0.25},  {80, -90, 0.2f}};
// The flying bosses of stages 2 and 3 smoke from the same points: seven
// puffs, and seven more once heavily hit.
inline constexpr SmokePuff kBossSmoke[7] = {{60, 55, 0.15f},  {52, 0, 0.15f},    {-40, -13, 0.15f},
                                            {-75, 35, 0.2f},  {-60, -65, 0.2f},  {-15, -45, 0.25},
                                            {60, -80, 0.2f}};
inline constexpr SmokePuff kBossHeavySmoke[7] = {{80, 40, 0.2f},   {85, -10, 0.2f}, {-85, -30, 0.2f},
                                                 {-65, 65, 0.2f},  {-60, -75, 0.2f}, {15, -55, 0.15f},
                                                 {50, -70, 0.15f}};
void SmokePuffs(const CMover* o, const SmokePuff* puffs, int32_t count, double vy,
                int32_t layer = 18);
// The damage smoke by the hull's life (every fourth age).
void HullDamageSmoke(const CMover* o);

// Five large blasts with the object's velocity: the centre (dy below the
// object) and the four corners around it, the centre first or last.
void BurstsAround(const CMover* o, int32_t layer, bool centreFirst, double dy = 0);
// Debris at the centre (speed 8, the given scale) and then at each diagonal
// (speed 5, scale 1).
void DebrisAround(const CMover* o, ImageHandle* images, int32_t centreCount, double centreScale,
                  int32_t diagonalCount, double dy = 0);
// The red-ring flash of a big blast: two growing rings (frame 5), then the
// bright bursts (frame 4) at the scales given.
void RingFlash(const CMover* o, int32_t layer, double ring1, double ring2,
               std::initializer_list<double> bursts, double dy = 0);
void RingFlashAt(double x, double y, int32_t layer, double ring1, double ring2,
                 std::initializer_list<double> bursts);
// The enemy blast sounds first..last, in order.
void PlayBlastSounds(int32_t first, int32_t last);
// Explosions flung from the object: each draws its period, scale, vy, vx,
// dy and dx in that order (speeds within +-speed, offsets within +-20).
void FlingExplosions(const CMover* o, int32_t count, int32_t speed, int32_t layer = 18);

// A phase change or a death of the mid-bosses and the stage-3 boss: the
// big-blast chord, five bursts (centre first, layer 17), the ring flash on
// 18 (ringDy below the object), silver debris when asked, a shake and a
// bullet cancel of cancelFrames homing to the object at level 2.
void BigBlast(CMover* o, bool debris, int32_t shakeSteps, int32_t cancelFrames,
              double ringDy = 0);
// The big blast at a long mid-boss's bow, 210 above it: the big-blast
// chord, a burst, the ring flash on 19, blue debris with silver around it, a
// bullet cancel of 60 frames and a shake.
void BowBlast(CMover* b);
// The fall of a flying boss after its big blast: its rewards, a wreck
// running `dying` that drifts up, a long shake and the music stopped.
void FlyingBossWreck(CMover* b, MoverRoutine dying);
// The last blast of a wreck at dy below it: bursts (centre last), the ring
// flash, firstDebris (5 and 5 at each diagonal), then brown debris (15 at
// speed 12 and scale 1.5, 10 at each diagonal). The caller shakes and flashes.
void FinalBlast(const CMover* o, int32_t layer, double dy, double ring1, double ring2,
                std::initializer_list<double> bursts, ImageHandle* firstDebris);
// The same around any point, the blasts with the velocity given.
void FinalBlastAt(double x, double y, double vx, double vy, int32_t layer, double ring1,
                  double ring2, std::initializer_list<double> bursts, ImageHandle* firstDebris);
// The end of the long mid-bosses of stages 4 and 5: it vanishes with the
// big-blast sound; eight final blasts on 17 at points of its box widened by
// 10 below and right (each draws dx, then dy), brown debris; a shake, the
// mid-boss phase over and the red flash.
void LongMidBossLastBlast(CMover* b);
// The debris of a final blast: firstDebris (5 at the centre and each
// diagonal), then brown (15 faster and larger at the centre, 10 at each
// diagonal).
void BlowUpDebris(const CMover* o, ImageHandle* firstDebris, double dy = 0);
// The red flash of a final blast.
void FinalBlastFlash();

// A blast drifting up from a random point of the hull box with its sound:
// draws dx, dy, the scale (1..2), the sound, the period, in that order.
struct BlastPoint {
    double x, y, scale;
};
BlastPoint HullBlast(const CMover* o, int32_t layer);
// Two hull blasts on 18, each with red (2) and parts (1) debris at its
// scale: the burning of a mid-boss between its phases.
void HullBlastsWithDebris(const CMover* o);

// A burning hull: count blasts at random points of the box widened by 10
// (40 above); each draws dx, dy, its debris scale (0.6..2), period and
// scale (0.6 up to scaleHi / 10); a glow (redRing glowFrame) at the last
// point every glowPeriod ages; then the blast sounds (one or two draws).
struct BurningBlastStyle {
    int32_t count, scaleHi, glowPeriod, glowFrame, glowLayer;
    double glowScale;
};
void BurningHullBlasts(const CMover* o, const BurningBlastStyle& style);

// A wreck's two blasts a step: dy from below..above outside the box, each
// drawing dx, dy, debris scale, period, scale and, after a kill by a full
// lock-on volley when stars are asked, a star's vy and vx; debris and a
// glow (every 30 ages) at the second point; the blast sounds. The blasts
// and the glow go on the style's layer.
struct WreckBlastStyle {
    int32_t below, above;
    ImageHandle* debris;
    int32_t debrisCount, partsCount;
    double glowScale;
    int32_t layer = 18;
};
void WreckBlasts(CMover* o, bool stars, const WreckBlastStyle& style);

// Light beams from a burning hull: each draws its direction (whole degrees),
// its length (near up to far) and whether it lies behind (1 in 6); dy below
// the hull.
void BlastLines(CMover* o, int32_t count, int32_t near, int32_t far, double dy, double scale);
// Sixteen sparks gathering into the point dy below the object: each draws
// its distance, then its direction.
void GatherSparks(CMover* o, double dy);

// Thruster flames of the flying bosses: the flush_B image additive at 200,
// scale (age mod 3 + 4) / 2, at five offsets from (x, y).
struct FlameSpot {
    double dx, dy;
    int32_t degrees;
};
void DrawBossFlames(double x, double y, int32_t age, const FlameSpot (&flames)[5]);
// Whole-degree heading of 32-direction frame f: (270 - 11.25 f) mod 360,
// rounded half up.
int32_t Direction32Degrees(int32_t frame);

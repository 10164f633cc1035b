// What the large enemies share in their drawing and their ends: thruster
// flames, the blast chord and debris of a big death, the blasts that
// scatter over a burning wreck, the sinking of the large ships, and a
// child slot that still holds the owner's own live part. Every random draw
// is one of the game's generator, made in the order given here.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include "core/angles.h"
#include "core/mover.h"
#include "enemies/turret_steps.h"
#include "platform/types.h"

constexpr double HALF_PI_F = PI_F / 2;

// A flame at (dx, dy) from the owner turned by whole degrees; scaleFactor
// scales the common flame scale.
struct Flame {
    double dx, dy;
    int32_t degrees;
    double scaleFactor = 1;
};

// Additive at 200: the flush image of the colour (FLASH_RED, _BLUE, _GREEN)
// for each flame, turned by DegToRad(degrees) + extraTurn; opaque again.
void DrawThrusterFlames(const CMover* owner, int32_t colour, double scale, double extraTurn,
                        std::span<const Flame> flames);

// The owner's part in children[slot] while it is still that part: active and
// riding on the owner. A slot may be empty (its pool was full) or keep a
// part whose pool slot now holds another object.
CMover* LivePart(const CMover* owner, int32_t slot);

// The enemy blast sounds of these numbers, in order.
void PlayBlasts(std::initializer_list<int32_t> sounds);
// bom19_a, bom17_a, don03, bom20_c.
void PlayLargeBlastChord();
// Eight pieces (speed 5, scale 1) at each corner 30 pixels out: upper at the
// two upper corners first, then lower at the two lower ones.
void ScatterCornerDebris(double x, double y, ImageHandle* upper, ImageHandle* lower);
inline void ScatterCornerDebris(double x, double y, ImageHandle* images) {
    ScatterCornerDebris(x, y, images, images);
}
// Ten pieces of the centre images (speed 8, scale 1.5) and eight hahen_silver
// (speed 5, scale 1) at each corner 30 pixels out.
void ScatterLargeDebris(double x, double y, ImageHandle* centre);
// A blast drifting up at a random point of the wreck's box widened by 10
// pixels and moved down by `below`: draws dx, dy, the scale (0.6..1.4) and
// the period (2). Returns the point.
Point SpawnWreckBlast(const CMover* wreck, int32_t layer, int32_t below = 0);
// Two wreck blasts, a glow at the second point and two blast sounds drawn.
void BurningWreckBlasts(const CMover* wreck, int32_t layer, int32_t below = 0);
// The final burst: count blasts flung from around (x, y); each draws its
// period (2..3), scale (0.1..1), vy and vx (within speed), dy and dx (within 20).
void ScatterWreckBlasts(double x, double y, int32_t count, int32_t speed, int32_t layer);

// The last blast of a large wreck: the big-blast chord, a burst, the ring
// flash, twenty blasts flung (speed 15), blue, leg and parts debris, silver
// at the corners and a shake. The caller vanishes the wreck.
void LargeWreckFinalBlast(const CMover* wreck, int32_t burstLayer, int32_t flashLayer,
                          int32_t flingLayer);

// What a large enemy's death leaves: its rewards paid once, a wreck that
// takes no more hits, glows up from brightness 0 with its age restarted and
// runs `wreckUpdate`.
void TurnIntoWreck(CMover* e, MoverRoutine wreckUpdate);

// How a large ship sinks after its death: per step velocity and altitude
// changes, and the layers of its running blasts and of its final blast.
struct SinkingStyle {
    double vxStep, vyStep, altitudeStep;
    int32_t blastLayer, finalLayer;
};
inline constexpr SinkingStyle BATTLESHIP_SINKING{-0.04, 0.04, 0, 19, 19};
inline constexpr SinkingStyle CRUISER_SINKING{0, 0.01, -0.5, 18, 18};
// One step: moves and glows; blasts every 6th age below 80; the final
// blast and the vanish at age 111.
void SinkLargeShip(CMover* wreck, const SinkingStyle& style);

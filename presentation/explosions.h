// Explosions: an animated blast over a growing additive ring, a particle
// blast ring, and for one explosion in six a chain of smaller blasts flung
// along a random direction; beside them fire smoke, the water splash and the
// blast of the upper effects. Random draws happen only at spawn (and every
// frame of fire smoke), in the order the spawners below give.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "platform/types.h"

// The blast (16 images every framePeriod frames) in explosions, else in
// effects; its blast ring; and by its serial number mod 24 a chain:
//   0: 6 blasts on one line outward, the first still at full size;
//  12: the same 6 from the outermost inward;
//   6 and 18: 8 blasts along an arc bending 8 or 15 degrees a step.
// Draws: the ring's angle (when the ring found a slot), the chain's
// direction and side, then each sub-blast's ring angle.
void SpawnExplosion(double x, double y, double vx, double vy, double scale, int32_t framePeriod,
                    int32_t layer, ImageHandle* images);
// The same blast and ring without a chain.
void SpawnSubExplosion(double x, double y, double vx, double vy, double scale,
                       int32_t framePeriod, int32_t layer, ImageHandle* images);
// A scale-2 explosion with an eighth of the velocity whose main blast ends on
// the layer and fades its ring faster (its first ring and chain stay on 17),
// then a second ring of 2.4. Nothing at all when explosions is full.
void SpawnExplosionBurst(double x, double y, double vx, double vy, int32_t layer);
// The ship's: a scale-1.5 explosion on 19 holding each image 3 frames, and
// 256 sparks. Nothing at all when explosions is full.
void SpawnShipExplosion(double x, double y, double vx, double vy);
// A plain blast in upperEffects: no ring, no chain.
void SpawnOverlayExplosion(double x, double y, double vx, double vy);
// The particle blast ring alone (one draw for its angle once it has a slot).
void SpawnBlastRing(double x, double y, double vx, double vy, double scale, int32_t layer);
// 32 images of water at the given period, layer 17.
void SpawnWaterSplash(double x, double y, double vx, double vy, double scale, int32_t framePeriod);
// A puff at twice the scale from the end of explosions, drifting at random.
void SpawnFireSmoke(double x, double y, double vx, double vy, double scale, int32_t layer);

// Behaviours and draws.
void ExplosionFade(CMover* blast);     // ring fades by 18, grows by an eleventh
void ExplosionFadeFast(CMover* blast); // ring fades by 15, grows by a tenth
void AnimateOnce(CMover* object);
void WaterSplashUpdate(CMover* splash);
void FireSmokeUpdate(CMover* puff);
// The blast at alpha 200, then its ring (redRing[timer]) additive at its
// brightness and the ring scale (angularSpeed).
void DrawExplosion(CMover* blast);
void DrawFireSmoke(CMover* puff);

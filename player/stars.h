// Star items: spawned by kills, shot hits, cancelled bullets and bosses,
// they fall, are pulled toward the ship and pay their value when the ship
// touches them. Stars draw from the generator while they move.
#pragma once
#include <cstdint>

class CMover;

// A scattering star worth multiplier x 100 (more for a lock kill); source
// may be none. Returns the star, or none when the pool is full.
CMover* SpawnStar(double x, double y, double vx, double vy, CMover* source);
// A dropping star of a destroyed enemy (source required).
CMover* SpawnStarSpread(double x, double y, CMover* source);
// A star of value 50 and scale 0.4.
void SpawnSmallStar(double x, double y, double vx, double vy);
void SpawnShotHitStar(double x, double y);
// A bonus star with acceleration (ax, ay), its value from source's kill data.
CMover* SpawnBonusStar(double x, double y, double vx, double vy, double ax, double ay,
                       CMover* source);

// Phases (update routines) and the bounce hook (extraUpdate).
void StarScatter(CMover* star);
void StarFall(CMover* star);
void StarHome(CMover* star);
void StarDrift(CMover* star);
void BonusStarStep(CMover* star);
void BonusStarHold(CMover* star);
void BonusStarFall(CMover* star);
void BonusStarHome(CMover* star);
void StarBounce(CMover* star);

// Collection (onDestroyed).
void CollectStar(CMover* star);
void CollectStarShowValue(CMover* star);
void CollectStarSidePopup(CMover* star);

void DrawStar(CMover* star);
// The twinkle of an item: one light popping up near it (y drawn first).
void SpawnItemSparkle(const CMover* item);

// Stationary ground turrets that ride the map, turn toward the ship one
// direction image a step and fire lasers from the muzzle of the direction
// they face: the laser cannon of stage 2 (type 34) and the two map cannons
// of stage 5, the mini cannon (type 35) and the big cannon (type 36), which
// also fires bullets. Once below the firing line a cannon only sits there
// as a target.
#pragma once
#include "core/mover.h"

// In groundEnemies; the cannon, or none when the pool is full.
CMover* SpawnLaserCannon(double x, double y);
CMover* SpawnMiniMapCannon(double x, double y);
CMover* SpawnBigMapCannon(double x, double y);

void UpdateLaserCannon(CMover* cannon);
void UpdateMiniMapCannon(CMover* cannon);
void UpdateBigMapCannon(CMover* cannon);
void LaserCannonDeath(CMover* cannon);
void MiniMapCannonDeath(CMover* cannon);
void BigMapCannonDeath(CMover* cannon);

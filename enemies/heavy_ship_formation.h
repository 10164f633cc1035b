// The heavy-ship formation of stage 4: an invisible centre in largeEnemies
// releases six heavy ships (middleEnemy11) that circle it on a breathing
// ring, fire and sweep turning lasers; each loss re-spaces the survivors.
#pragma once
#include <cstdint>
#include "core/mover.h"

constexpr int32_t FORMATION_SHIPS = 6;

// The centre at (360, 240), or none when largeEnemies is full.
CMover* SpawnMiddleEnemy11Formation();
// One ship in the centre's children[slot]; none when largeEnemies is full.
CMover* SpawnMiddleEnemy11(double x, double y, double vx, double vy, CMover* centre, int32_t slot);
// Releases the ships; vanishes once all six are down (timer 6), or, after the
// last release, once none of its slots holds a live ship.
void MiddleEnemy11FormationUpdate(CMover* centre);
void MiddleEnemy11Update(CMover* ship);
void DrawMiddleEnemy11(CMover* ship);
void MiddleEnemy11Destroyed(CMover* ship);
void MiddleEnemy11Dying(CMover* ship);

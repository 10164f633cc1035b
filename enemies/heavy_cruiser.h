// The heavy cruiser (type 20) of stages 3 and 5: it runs in from the top,
// crushing every large enemy it overlaps in its first 200 steps, turns
// round and unfolds its hull, then hovers between two points firing
// broadsides until it leaves to the upper left after step 1200. Its life
// counts ten-fold until the turn. Destroyed, it sinks for 111 steps.
#pragma once
#include "core/mover.h"

// In bosses; nothing when it is full.
CMover* SpawnMiddleEnemy05(double x, double y, double vx, double vy);

void HeavyCruiserEntry(CMover* cruiser);
void HeavyCruiserBattle(CMover* cruiser);
void HeavyCruiserSinking(CMover* cruiser);
void DrawHeavyCruiser(CMover* cruiser);
void HeavyCruiserDeath(CMover* cruiser);

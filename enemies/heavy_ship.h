// Stage 5's bit drones: the heavy ship middleEnemy13, which launches eight
// drones that circle it and grows weaker and faster-firing with each one
// lost, and the falling bit, a free drone that rises from below the field
// and cruises between fixed points.
#pragma once
#include <cstdint>
#include "core/mover.h"

// In largeEnemies; none when it is full.
CMover* SpawnMiddleEnemy13(double x, double y, double vx, double vy);
// In airEnemies at the back of the list, as child index of the ship.
CMover* SpawnMiddleEnemy13Drone(CMover* ship, int32_t index);
// In bosses; none when it is full.
CMover* SpawnFallingBit(double x, double y, double vx, double vy);

void MiddleEnemy13Enter(CMover* ship);
void MiddleEnemy13Attack(CMover* ship);
void DrawMiddleEnemy13(CMover* ship);
void MiddleEnemy13Death(CMover* ship);
void MiddleEnemy13Wreck(CMover* ship);
void BitDroneUpdate(CMover* drone);
void BitDroneDeath(CMover* drone);
void FallingBitUpdate(CMover* bit);
void FallingBitDeath(CMover* bit);
void DrawBit(CMover* bit);

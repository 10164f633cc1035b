// The parachute tank of the fallback section and of stage 5, in airEnemies
// with its turret in airParts.
#pragma once
#include "core/mover.h"

// The tank's shadow, or none when airEnemies or the shadows are full.
CMover* SpawnTankCarrier(double x, double y, double vx, double vy);
// The turret, kept in children[0]; none when airParts is full.
CMover* AttachTankCarrierCannon(CMover* tank);
void TankCarrierUpdate(CMover* tank);
void DrawTankCarrier(CMover* tank);
void TankCarrierDeath(CMover* tank);
// It aims at the ship and never fires.
void TankCarrierCannonUpdate(CMover* turret);
void TankCarrierCannonDeath(CMover* turret);

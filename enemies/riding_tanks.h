// Tanks that ride on the decks of larger enemies at a fixed offset, drawn
// by their carrier as its parts and ending with it: the riding tanks that
// shield middleEnemy09 until destroyed, and the carried tanks a large
// enemy sets on its deck when its armour or core falls. Each has a cannon
// that shares its damage.
#pragma once
#include <cstdint>
#include "core/mover.h"

// Each stands on the carrier at (dx, dy), stored in children[slot]; none
// when groundEnemies is full (the slot keeps what it held).
CMover* SpawnRidingTank01(double dx, double dy, CMover* carrier, int32_t slot);
CMover* SpawnRidingTank02(double dx, double dy, CMover* carrier, int32_t slot);
// A tank01 or, by one draw, a tank02 picture with the tank01 values.
CMover* SpawnCarriedTank(double dx, double dy, CMover* carrier, int32_t slot);
// The tank's first child; none when groundParts is full.
CMover* AttachRidingTank01Cannon(CMover* tank);
CMover* AttachRidingTank02Cannon(CMover* tank);
CMover* AttachCarriedTankCannon(CMover* tank);

void RidingTankUpdate(CMover* tank);
void CarriedTankUpdate(CMover* tank);
void RidingTank01CannonUpdate(CMover* cannon);
void RidingTank02CannonUpdate(CMover* cannon);
void CarriedTankCannonUpdate(CMover* cannon);
void RidingTank01Destroyed(CMover* tank);
void RidingTank02Destroyed(CMover* tank);
void CarriedTankDestroyed(CMover* tank);
void RidingTank01CannonDestroyed(CMover* cannon);
void RidingTank02CannonDestroyed(CMover* cannon);
void CarriedTankCannonDestroyed(CMover* cannon);

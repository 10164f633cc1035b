// Turrets of ships, flyers, middle enemies, walkers, map cannons and big
// tanks. A turret rides on its owner, turns toward the ship one direction
// image a step and fires by game mode; it takes no hits of its own but
// mirrors its owner's loss of life and breaks, with its own reward, once
// that reaches its life. Every attach routine returns the turret, or none
// when its parts pool is full.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "platform/types.h"

// Ships, flyers and middle enemies.
CMover* AttachShipCannon(CMover* owner);      // zakoShip01
CMover* AttachShipCannonTwin(CMover* owner);  // zakoShip02, first
CMover* AttachShipCannonHeavy(CMover* owner); // zakoShip02, second
CMover* AttachFlyerCannon(CMover* owner);     // zakoFly03, drawn by the owner as child 0
CMover* AttachMiddleEnemy04Cannon(CMover* owner, int32_t dx, int32_t dy, int32_t child);
CMover* AttachMiddleEnemy03Cannon(CMover* owner, int32_t dx, int32_t dy, int32_t child);
CMover* AttachMiddleEnemy02Cannon(CMover* owner);

void ShipCannonUpdate(CMover* turret);
void ShipCannonTwinUpdate(CMover* turret);
void ShipCannonHeavyUpdate(CMover* turret);
void FlyerCannonUpdate(CMover* turret);
void MiddleEnemy04CannonUpdate(CMover* turret);
void MiddleEnemy03CannonUpdate(CMover* turret);
void MiddleEnemy02CannonUpdate(CMover* turret);
void ShipCannonDestroyed(CMover* turret);
void FlyerCannonDestroyed(CMover* turret);
void MiddleEnemy04CannonDestroyed(CMover* turret);
void MiddleEnemy03CannonDestroyed(CMover* turret);
void MiddleEnemy02CannonDestroyed(CMover* turret);

// Walkers, map cannons and big tanks (all ground turrets).
CMover* AttachSpiderTank01VCannon(CMover* owner); // drawn by the owner as child 0
CMover* AttachSpiderTank01Cannon(CMover* owner);
CMover* AttachSpiderTank02Cannon(CMover* owner);
// In groundParts when onGround is 1, else in airParts; drawn by the owner.
CMover* AttachMapCannonGun(CMover* owner, int32_t onGround);
CMover* AttachTankSubCannon(CMover* owner, int32_t dx, int32_t dy);
CMover* AttachTankMainCannon(CMover* owner, int32_t dx, int32_t dy);

void SpiderTank01VCannonUpdate(CMover* turret);
void SpiderTank01CannonUpdate(CMover* turret);
void SpiderTank02CannonUpdate(CMover* turret);
void MapCannonGunUpdate(CMover* turret);
void TankSubCannonUpdate(CMover* turret);
void TankMainCannonUpdate(CMover* turret);
void SpiderCannonDestroyed(CMover* turret);
void MapCannonGunDestroyed(CMover* turret);
void TankSubCannonDestroyed(CMover* turret);
void TankMainCannonDestroyed(CMover* turret);

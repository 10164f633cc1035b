// Two armoured craft of stages 4 and 5 that rise from the bottom of the
// screen: middleEnemy09, a carrier with two mini cannons and a riding tank
// that shields it, hit only through its two lock points; and middleEnemy12,
// which hovers and sways, sowing lines of straight mines while its four
// mini cannons fire fans, and burns as a falling wreck when destroyed.
#pragma once
#include <cstdint>
#include "core/mover.h"

// Child slots of middleEnemy09: the two cannons, then the riding tank.
constexpr int32_t CARRIER_RIDER_SLOT = 2;

// In groundEnemies at the front of its list; rider 0 carries a tank01,
// any other value a tank02. None when the pool is full.
CMover* SpawnMiddleEnemy09(double x, double y, double vx, double vy, int32_t rider);
CMover* AttachMiddleEnemy09Cannon(double dx, double dy, CMover* carrier, int32_t slot);
// In bosses on the caller's layer; none when it is full.
CMover* SpawnMiddleEnemy12(double x, double y, double vx, double vy, int32_t layer);
CMover* AttachMiddleEnemy12Cannon(double dx, double dy, CMover* craft, int32_t slot);
// In airEnemies; none when it is full. angle in radians.
CMover* SpawnStraightMine(double x, double y, double angle, double speed, CMover* launcher);

void MiddleEnemy09Update(CMover* carrier);
void DrawMiddleEnemy09(CMover* carrier);
void MiddleEnemy09Death(CMover* carrier);
void MiddleEnemy09CannonUpdate(CMover* cannon);
void MiddleEnemy12Rise(CMover* craft);
void MiddleEnemy12Attack(CMover* craft);
void DrawMiddleEnemy12(CMover* craft);
void MiddleEnemy12Death(CMover* craft);
void MiddleEnemy12Dying(CMover* craft);
void MiddleEnemy12CannonUpdate(CMover* cannon);
void StraightMineUpdate(CMover* mine);
// The death of a mini cannon (also the battleship's parts').
void MiniCannonDeath(CMover* cannon);

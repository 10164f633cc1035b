// Rail cars on the tracks of stage 2. The heavy car (type 49) opens at a
// fixed frame of its cycle and launches a volley of eight homing mines, then
// closes and repeats; the light car (type 50) carries two tanks and can only
// be hit once both are destroyed. A car keeps its spawn velocity; its route
// routine, stored as its update, fixes everything that depends on the track:
// the picture set of its direction, box, layer, tank mounts, opening frame
// and, on timed routes, when it stops being a target and leaves.
#pragma once
#include <cstdint>
#include "core/mover.h"

// Angle in radians; the car, or none when groundEnemies is full or no route
// is given.
CMover* SpawnHeavyCar(double x, double y, double angle, double speed, MoverRoutine route);
CMover* SpawnLightCar(double x, double y, double angle, double speed, MoverRoutine route);

// One heavy-car step: move, count the cycle in timer, open at openFrame and
// fire gun i at openFrame + 50 + 5i from (x + gunDx[i], y + gunDy[i]).
void HeavyCarVolley(CMover* car, int32_t openFrame, const int8_t* gunDx, const int8_t* gunDy);

// Heavy-car routes.
void HeavyCarRunRight(CMover* car);
void HeavyCarRunRightLayer5(CMover* car);
void HeavyCarRunLeft(CMover* car);
void HeavyCarRunLeftLayer7(CMover* car);
void HeavyCarRunLeftTimed(CMover* car);
void HeavyCarRunUp(CMover* car);

// Light-car routes.
void LightCarRunRightA(CMover* car);
void LightCarRunRightLayer5(CMover* car);
void LightCarRunRightTimed(CMover* car);
void LightCarRunLeftA(CMover* car);
void LightCarRunLeftB(CMover* car);
void LightCarRunLeftTimed(CMover* car);
void LightCarRunDown(CMover* car);
void LightCarRunUp(CMover* car);

// Paths of the light car's tanks: when each can be hit.
void PathIntangibleUntil60(CMover* tank);
void PathIntangibleUntil60B(CMover* tank);
void PathIntangibleAfter400(CMover* tank);
void PathIntangibleAfter680(CMover* tank);
void PathIntangibleOutside100To777(CMover* tank);
void PathIntangibleOutside100To920(CMover* tank);

void HeavyCarDeath(CMover* car);
void LightCarDeath(CMover* car);

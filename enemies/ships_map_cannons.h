// The gunboats zakoShip01 and zakoShip02, which cruise on the water with one
// and two turrets; the two map cannons with their gun, mapCannon03 on the
// ground and mapCannon02 hovering among the flyers; and the tank01 body that
// rides on a light rail car. Turrets and guns take no hits of their own but
// share the body's damage; each one lost adds 1 to the body's timer, from
// which the body smokes.
#pragma once
#include <cstdint>
#include "core/mover.h"

// Angles in radians (0 right, pi/2 down); each returns the body, or none when
// its pool is full (then nothing at all is spawned).
CMover* SpawnZakoShip01(double x, double y, double angle, double speed, MoverRoutine path);
CMover* SpawnZakoShip02(double x, double y, double angle, double speed, MoverRoutine path);
CMover* SpawnMapCannon03(double x, double y);
CMover* SpawnMapCannon02(double x, double y);
// Rides on the car, taking its velocity every step, until the car is gone or
// its slot holds another object. Its death adds 1 to the car's timer.
void SpawnLightCarTank(double x, double y, double angle, double speed, MoverRoutine path,
                       int32_t layer, CMover* car);

void ZakoShip01Update(CMover* ship);
void ZakoShip02Update(CMover* ship);
void MapCannon03Update(CMover* cannon);
void MapCannon02Update(CMover* cannon);
void LightCarTankUpdate(CMover* tank);
// Two thruster flames, then the cannon with its gun; the gun's death takes
// the flames away by replacing this draw.
void DrawMapCannon02(CMover* cannon);
void ZakoShip01Destroyed(CMover* ship);
void ZakoShip02Destroyed(CMover* ship);
void MapCannon03Destroyed(CMover* cannon);
void MapCannon02Destroyed(CMover* cannon);
void LightCarTankDestroyed(CMover* tank);

// The ship's normal shots: fire routines per power level, the three shot
// spawners and the shot behaviours.
#pragma once
#include <cstdint>
#include "core/my_ship.h"

// Fire routines, indexed by shotLevel; levels 3 and 4 fire nothing.
void NoFire(CMyShip* ship);
void FireLevel0(CMyShip* ship);
void FireLevel1(CMyShip* ship);
void FireLevel2(CMyShip* ship);
extern const ShipRoutine ShotRoutineTable[5];

// One option's volley at each level.
void FireOptionShotLevel0(COption* option);
void FireOptionShotLevel1(COption* option);
void FireOptionShotLevel2(COption* option);

// Each takes the first free playerShots slot; nothing when the pool is full.
void SpawnMainShot(double x, double y, int32_t degrees, double speed);
void SpawnSideShot(double x, double y, int32_t degrees, double speed);
void SpawnOptionShot(double x, double y, double radians, double speed);

void MoveShot(CMyShot* shot);
void ShotHitVanish(CMyShot* shot, CMover* target);
void DrawShotFaded(CMyShot* shot);
void DrawDoubleBreakShot(CMyShot* shot);

// Two middle flyers of the type table, both in largeEnemies with turrets:
// middleEnemy03 (type 18), a gunship that glides in, fires downward volleys
// from six guns and flies on; middleEnemy02 (type 17), a rolling pod that
// unfolds into an eight-gun star with eight lock points and backs away,
// firing by mode. middleEnemy02 sinks and burns when destroyed.
#pragma once
#include <cstdint>
#include "core/mover.h"

// The gun offsets of the open pod, in fire order; gun i fires along
// 270 - 45 i degrees.
inline constexpr int32_t middleEnemy02GunX[8] = {0, -91, -127, -91, 0, 91, 127, 91};
inline constexpr int32_t middleEnemy02GunY[8] = {-117, -81, -2, 73, 106, 73, -2, -81};

// The result of the second lock point's spawn (the enemy, or none); none
// when largeEnemies is full.
CMover* SpawnMiddleEnemy03(double x, double y, double vx, double vy);
// Its turret, or none (also when largeEnemies is full).
CMover* SpawnMiddleEnemy02(double x, double y, double vx, double vy, int32_t animPeriod);

void MiddleEnemy03Update(CMover* enemy);
void DrawMiddleEnemy03(CMover* enemy);
void MiddleEnemy03Death(CMover* enemy);

void MiddleEnemy02Arrive(CMover* enemy);
void MiddleEnemy02Unfold(CMover* enemy);
void MiddleEnemy02Attack(CMover* enemy);
void MiddleEnemy02Sinking(CMover* enemy);
void DrawMiddleEnemy02(CMover* enemy);
void MiddleEnemy02Death(CMover* enemy);

// Two middle flyers: middleEnemy06, a stage-3 gunship in airEnemies that
// drops in, brakes, kicks off sideways and fires aimed bursts from its
// turning cannon; and middleEnemy04 (type 19), a large enemy that glides in,
// opens a hatch to spray a grid of randomised bullets, closes and flies
// off, with a turning head, four side cannons and a lock point.
#pragma once
#include "core/mover.h"

// In airEnemies at the front of its list; none when it is full.
CMover* SpawnMiddleEnemy06(double x, double y, double vx, double vy);
// The cannon as the body's first child, or none when airParts is full.
CMover* AttachMiddleEnemy06Cannon(double dx, double dy, CMover* body);
// In largeEnemies; none when it is full.
CMover* SpawnMiddleEnemy04(double x, double y, double vx, double vy);
// In airParts, not a child of the body; none when it is full.
CMover* AttachMiddleEnemy04Head(double dx, double dy, CMover* body);

void MiddleEnemy06Update(CMover* body);
void MiddleEnemy06CannonUpdate(CMover* cannon);
void DrawMiddleEnemy06(CMover* body);
void MiddleEnemy06Destroyed(CMover* body);
void MiddleEnemy06CannonDestroyed(CMover* cannon);

void MiddleEnemy04Enter(CMover* body);
void MiddleEnemy04Attack(CMover* body);
void MiddleEnemy04Close(CMover* body);
void MiddleEnemy04HeadUpdate(CMover* head);
void DrawMiddleEnemy04(CMover* body);
void MiddleEnemy04Destroyed(CMover* body);
void MiddleEnemy04HeadDestroyed(CMover* head);

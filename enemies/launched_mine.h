// The mine the stage-4 boss's side units throw: it flies off, falls, drifts
// toward the ship after 100 steps and bursts harmlessly once its launcher is
// gone. Destroyed, it scores, takes 50 life off the launcher's owner and,
// unless it is low or near the ship, bursts into rings of bullets.
#pragma once
#include "core/mover.h"

// In airEnemies (at the back of the list); nothing when the pool is full.
void SpawnLaunchedMine(double x, double y, double angle, double speed, CMover* launcher);
void LaunchedMineUpdate(CMover* mine);
void LaunchedMineDestroyed(CMover* mine);
void DrawLaunchedMine(CMover* mine);

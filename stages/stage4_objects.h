// Stage 4's mid-boss and boss. Their parts follow the body by comparing its
// update routine with the routines declared here, and read its timer.
#pragma once
#include <cstdint>
#include "core/mover.h"

// --- Mid-boss: one body in groundEnemies with a core, fourteen turrets and
// five lock points; nothing when groundEnemies is full.
void SpawnStage4MidBoss(double x, double y, double vx, double vy);

// --- Boss: a body in airEnemies with eleven parts; nothing at all when
// airEnemies is full.
void SpawnStage4Boss(double x, double y);

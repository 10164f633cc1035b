// The flower turrets of stage 3, small (type 51), medium (52) and large
// (53). They ride the ground, bloom over seventeen pictures during which
// every step heals them fully, then fire by game mode. The small and medium
// ones lie dormant, untouchable, until they wake at random; the large one
// drops to a tenth of its life once well inside the screen and withers
// slowly, and dies in a long burning sequence.
//
// The base scale is kept in angularSpeed; the small turret counts its open
// steps in timer.
#pragma once
#include "core/mover.h"

// In groundEnemies; the turret, or none when the pool is full.
CMover* SpawnFlowerTurretS(double x, double y);
CMover* SpawnFlowerTurretM(double x, double y);
CMover* SpawnFlowerTurretL(double x, double y);

// The first call of every flower turret's update: ride the ground, pulse.
void FlowerTurretStep(CMover* turret);
void FlowerTurretSUpdate(CMover* turret);
void FlowerTurretMUpdate(CMover* turret);
void FlowerTurretLUpdate(CMover* turret);
void FlowerTurretLDying(CMover* turret);
// The damaged draw and a glow at the timer's brightness (at most 128).
void DrawOpenFlowerTurret(CMover* turret);
void FlowerTurretSDestroyed(CMover* turret);
void FlowerTurretMDestroyed(CMover* turret);
void FlowerTurretLDestroyed(CMover* turret);

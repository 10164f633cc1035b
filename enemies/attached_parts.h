// Parts that ride on a parent at a fixed offset, take its hit mode, layer
// and damage and vanish with it; the turrets of the tanks and of the
// light-car tank; the mine missile.
#pragma once
#include "core/mover.h"

// The follow step most part behaviours start with: stand on the parent at
// (factorX, factorY), move (age + 1), take its hit mode and layer, mirror
// its loss of life (the part's death runs once that reaches its own life),
// and vanish when the parent is gone.
void UpdateAttachedPart(CMover* part);
// The same, then exactly on the parent.
void UpdateAttachedPartSnap(CMover* part);
// The part's rewarded kill, then one more destroyed part in the parent's timer.
void OnPartDestroyed(CMover* part);

// Vehicle turrets in groundParts; nothing when the pool is full.
CMover* AttachCarTankCannon(CMover* parent);
CMover* AttachTank02Cannon(CMover* parent);
CMover* AttachTank01Cannon(CMover* parent);
void CarTankCannonUpdate(CMover* turret);
void Tank02CannonUpdate(CMover* turret);
void Tank01CannonUpdate(CMover* turret);
void TurretDeath(CMover* turret);
void Tank01TurretDeath(CMover* turret);

// The stage-5 mid-boss's mine missile in airEnemies, or none.
CMover* SpawnMineMissile(double x, double y, double angle, double speed, CMover* launcher);
void MineMissileUpdate(CMover* mine);
void DrawMine(CMover* mine);
// Also the straight mine's death.
void MineDeath(CMover* mine);

// The heavy ground tanks: bigTank01 with its hull drawn at one of four
// fixed angles (types 39, 40, 43, 44) and the stage-5 bigTank02 with its
// four-faced rotating main cannon. Both carry two sub cannons with a lock
// point each; they smoke once the sub cannons are gone, and destroyed they
// pay at once and burn as an untouchable wreck until the 86th frame.
#pragma once
#include "core/mover.h"
#include "platform/types.h"

// In groundEnemies at the back of its list; none when it is full. The
// velocity is speed along angle (radians); only the 90-degree hull runs
// its path routine.
CMover* SpawnBigTank01Hull45(double x, double y, double angle, double speed, MoverRoutine path);
CMover* SpawnBigTank01Hull90(double x, double y, double angle, double speed, MoverRoutine path);
CMover* SpawnBigTank01Hull225(double x, double y, double angle, double speed, MoverRoutine path);
CMover* SpawnBigTank01Hull315(double x, double y, double angle, double speed, MoverRoutine path);
// The hull is picked by its image table: degree67_8, degree158_8,
// degree90 or degree43 (none for another table). The path is kept, never run.
CMover* SpawnBigTank02(double x, double y, double angle, double speed, MoverRoutine path,
                       ImageHandle* hull);
// In groundParts at the hull plus (dx, dy); none when it is full.
CMover* AttachBigTank02MainCannon(CMover* hull, double dx, double dy);

void BigTank01Update(CMover* hull);
void BigTank01Hull90Update(CMover* hull);
void BigTank02Update(CMover* hull);
void BigTank02MainCannonUpdate(CMover* cannon);
void OnBigTankDestroyed(CMover* hull);
void BigTankDying(CMover* wreck);

// The small ground vehicles: tanks tank01, tank02 and zakoTank03 and the
// spider walkers spiderTank01, spiderTank01V and spiderTank02. A body in
// groundEnemies drives along its heading with the map, steered by the
// caller's path routine, and carries one gun part that shares its damage;
// once the part is destroyed the body smokes, and when the body is
// destroyed it explodes and leaves a wreck mark.
#pragma once
#include <cstdint>
#include "core/mover.h"

// Angles in radians (0 right, pi/2 down); each returns the body, or none
// when groundEnemies is full (then nothing at all is spawned).
CMover* SpawnTank01(double x, double y, double angle, double speed, MoverRoutine path,
                    int32_t layer, CMover* parent);
CMover* SpawnTank02(double x, double y, double angle, double speed, MoverRoutine path,
                    int32_t layer, CMover* parent);
CMover* SpawnZakoTank03(double x, double y, double angle, double speed, MoverRoutine path,
                        int32_t layer, CMover* parent);
// variant 0 spiderTank01, 1 spiderTank01V; the walkers always draw on layer 5.
CMover* SpawnSpiderTank01(double x, double y, double angle, double speed, MoverRoutine path,
                          int32_t variant, int32_t layer, CMover* parent);
// Drawn two layers above the layer given.
CMover* SpawnSpiderTank02(double x, double y, double angle, double speed, MoverRoutine path,
                          int32_t layer, CMover* parent);
CMover* AttachZakoTank03Cannon(CMover* body);

void Tank01Update(CMover* body);
void Tank02Update(CMover* body);
void ZakoTank03Update(CMover* body);
void SpiderTank01Update(CMover* body);
void SpiderTank02Update(CMover* body);
void ZakoTank03CannonUpdate(CMover* turret);
void Tank01Destroyed(CMover* body);
void Tank02Destroyed(CMover* body);
void ZakoTank03Destroyed(CMover* body);
void ZakoTank03CannonDestroyed(CMover* turret);
void SpiderTank01Destroyed(CMover* body);
void SpiderTank02Destroyed(CMover* body);

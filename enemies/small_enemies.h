// The small flyers that come in waves (zakoFly01, zakoFly02, zakoFly03,
// zako05), the stage-2 map tank (type 47) and the invisible ground path
// runner of the stage-5 convoys. Each spawner returns the object, or none
// when its pool is full.
#pragma once
#include "core/mover.h"

CMover* SpawnZakoFly01(double x, double y, double vx, double vy);
CMover* SpawnZakoFly02(double x, double y, double homingSpeed);
CMover* SpawnZakoFly03(double x, double y, double vx, double vy);
CMover* SpawnZako05(double x, double y, double homingSpeed);
CMover* SpawnMapObjectTank(double x, double y);
CMover* SpawnTank02Base(double x, double y, MoverRoutine path);

void ZakoFly01Approach(CMover* flyer);
void ZakoFly01Leave(CMover* flyer);
void DrawZakoFly01(CMover* flyer);
void ZakoFly01Death(CMover* flyer);
void ZakoFly02Home(CMover* flyer);
void ZakoFly02Cruise(CMover* flyer);
void ZakoFly02Death(CMover* flyer);
void ZakoFly03Update(CMover* flyer);
void DrawZakoFly03(CMover* flyer);
void ZakoFly03Death(CMover* flyer);
void Zako05Home(CMover* flyer);
void Zako05Cruise(CMover* flyer);
void Zako05Death(CMover* flyer);
void MapObjectTankUpdate(CMover* tank);
void MapObjectTankDeath(CMover* tank);
void Tank02BaseUpdate(CMover* runner);

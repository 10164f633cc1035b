#include "enemies/stand_ins.h"

CMover* SpawnMiddleEnemy06(double, double, double, double) { return nullptr; }
CMover* SpawnTankCarrier(double, double, double, double) { return nullptr; }

#include "enemies/stand_ins.h"

void SpawnShipMuzzleFlash(double, double, int32_t, double, int32_t, CMyShip*) {}
void SpawnOptionMuzzleFlash(double, double, double, double, int32_t, COption*) {}

void CEnemyBullet::Cancel(CMover*, int32_t) { Vanish(); }

CMover* AttachHitPart(CMover* owner, int32_t, int32_t, int32_t, uint8_t, uint8_t) { return owner; }
void SpawnBossHpGauge(CMover*) {}
void CancelBullets(CMover*, int32_t, uint8_t, int32_t) {}
CMover* AttachMapPiece(CMover*, double, double, ImageHandle*, int32_t, int32_t) { return nullptr; }
CMover* SpawnZakoFly03(double, double, double, double) { return nullptr; }
CMover* SpawnMiddleEnemy06(double, double, double, double) { return nullptr; }
CMover* SpawnTankCarrier(double, double, double, double) { return nullptr; }

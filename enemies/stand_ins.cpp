#include "enemies/stand_ins.h"

void CEnemyBullet::Cancel(CMover*, int32_t) { Vanish(); }

CMover* AttachHitPart(CMover* owner, int32_t, int32_t, int32_t, uint8_t, uint8_t) { return owner; }
void SpawnBossHpGauge(CMover*) {}
void CancelBullets(CMover*, int32_t, uint8_t, int32_t) {}
int32_t standInCancelFragments = 0;
void SpawnCancelFragment(double, double, double, double, CMover*, uint8_t) {
    standInCancelFragments++;
}
CMover* SpawnMiddleEnemy06(double, double, double, double) { return nullptr; }
CMover* SpawnTankCarrier(double, double, double, double) { return nullptr; }

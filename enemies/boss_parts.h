// Boss support: invisible hit parts (lock points) that ride on an owner and
// pass every hit on to it, and the boss life gauge at the top of the field.
#pragma once
#include <cstdint>

class CMover;

// A hit part at owner + (dx, dy) in airEnemies (airPool) or groundEnemies;
// noScroll keeps a ground part off the vertical scroll. Returns the owner,
// also when the pool was full.
CMover* AttachHitPart(CMover* owner, int32_t dx, int32_t dy, int32_t lockLimit, uint8_t airPool,
                      uint8_t noScroll);
// The same, removing itself once older than t frames with the owner worn
// down by d.
void AttachTimedHitPart(CMover* owner, int32_t dx, int32_t dy, int32_t lockLimit, uint8_t airPool,
                        uint8_t noScroll, int32_t t, int32_t d);
void HitPartFollow(CMover* part);
void TimedHitPartFollow(CMover* part);

void SpawnBossHpGauge(CMover* owner);
void BossHpGaugeUpdate(CMover* gauge);
void DrawBossHpGauge(CMover* gauge);

// Zako04, the small spinning fighter of stage 4, in groundEnemies: it takes
// shots but never touches the ship.
#pragma once
#include <cstdint>
#include "core/mover.h"

// Nothing when groundEnemies is full.
void SpawnZako04(double x, double y, double vx, double vy, int32_t layer);
void Zako04Update(CMover* zako);
void DrawZako04(CMover* zako);
void Zako04Death(CMover* zako);

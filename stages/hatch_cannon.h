// The hatch cannon of stage 5, in groundEnemies: it scrolls in shut, opens
// and raises the stage-3 boss's core and leaf pods, then fights like that
// boss in its second phase.
#pragma once
#include <cstdint>
#include "core/mover.h"

// Shut with 50 times lifeParameter; nothing when groundEnemies is full.
void SpawnHatchCannon(double x, double y, int32_t lifeParameter);
void HatchCannonWait(CMover* cannon);
void HatchCannonOpening(CMover* cannon);

// A ground emplacement that re-arms itself: a hatch opens and lets out a
// ground cannon; when the cannon is destroyed a new hatch takes its place.
#pragma once
#include <cstdint>
#include "core/mover.h"

// The hatch in groundParts, opening once its delay has passed; or none.
CMover* SpawnCannonHatch(double x, double y, int32_t delay);
// The cannon in groundEnemies with its lock point; nothing when it is full.
void SpawnMapCannon01(double x, double y);

void CannonHatchUpdate(CMover* hatch);
void MapCannon01Update(CMover* cannon);
void GroundCannonDestroyed(CMover* cannon);

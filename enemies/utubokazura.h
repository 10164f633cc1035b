// The utubokazura (type 54), a pitcher plant on the ground of stage 3. It
// does nothing until a shot hits it closed: then its mouth opens, and once
// fully open it spits one volley upward that falls back under gravity,
// closes slowly and waits for the next hit.
#pragma once
#include "core/mover.h"

// In groundEnemies; the plant, or none when the pool is full.
CMover* SpawnUtubokazura(double x, double y);

void UtubokazuraClosed(CMover* plant);
void UtubokazuraOpen(CMover* plant);
void UtubokazuraDeath(CMover* plant);

// Damage-phase markers: notches on the boss life gauge, one per damage
// threshold of a boss. Once the boss has taken that much damage the marker
// pops and its on-reached routine puts the boss's next phase into its update.
#pragma once
#include <cstdint>
#include "core/mover.h"

// A marker in screenObjects at the point of the gauge the bar reaches after
// threshold damage (counted from the owner's maxLife, so the owner's life is
// set first); none when the pool is full, and that phase never comes. Bosses
// register their thresholds in ascending order: when one step passes several,
// the highest one's routine is the one left in the owner's update.
void AddBossPhaseMarker(CMover* owner, int32_t threshold, MoverRoutine onReached);
void UpdateBossPhaseMarker(CMover* marker);
// Three sparks at the notch, then gone.
void BurstBossPhaseMarker(CMover* marker);

// The notch's x on the gauge bar (176 to 546).
int32_t BossPhaseMarkerX(int32_t maxLife, int32_t threshold);

// Stage 3's row spawns: walker streams on their paths, utubokazura plants,
// flower turrets, the warm01 chains, middle enemy 04 and the heavy cruisers.
// Each section makes its lists on every step, in pieces placed around its
// own steps.
#pragma once
#include "core/world.h"

// The first section: the rows up to middle enemy 04, then the rest (the
// cruiser row, whose firing clears stagePhase, the jittered walker streams
// with their 145 draws every step, and the flower chains).
void Stage3OpeningRows();
void Stage3OpeningLateRows(StageContext* stage);
// The sideways section's walker stream.
void Stage3SideRows();
// The latter half: the streams, flower chains and warm01 heads; then middle
// enemy 04 and the plants; and, unless started at a boss, the two cruisers.
void Stage3LatterRows();
void Stage3LatterLateRows();
void Stage3CruiserRows();

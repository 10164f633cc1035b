// Path routines of the stage-3 spider walkers. The walker's own update moves
// it and then calls its path once a step; each path is a small program on
// the walker's age: keep the walk bobbing, turn the heading in age windows
// (both ends included), stop, hide the walker from collisions while it is
// under the scenery, or remove it.
#pragma once
#include <cstdint>
#include "core/mover.h"

// On the walker's first step: its layer, no altitude, a shadow on that layer.
void Stage3PathFirstFrame(CMover* walker, int32_t layer);

// Stop paths: the walk stops at the age, its animation frozen.
void Stage3PathStopAt190(CMover* walker);
void Stage3PathStopAt100(CMover* walker);
void Stage3PathStopAt50(CMover* walker);
// The side waves' walkers: a turn with a random nudge, gone at age 350. It
// draws one number on every step of the walker's life.
void Stage3PathSideDrift(CMover* walker);

void Stage3PathTurns01(CMover* walker);
void Stage3PathTurns02(CMover* walker);
void Stage3PathTurns03(CMover* walker);
void Stage3PathTurns04(CMover* walker);
void Stage3PathTurns05(CMover* walker);
void Stage3PathTurns06(CMover* walker);
void Stage3PathTurns07(CMover* walker);
void Stage3PathTurns08(CMover* walker);
void Stage3PathTurns09(CMover* walker);
void Stage3PathTurns10(CMover* walker);
void Stage3PathTurns11(CMover* walker);
void Stage3PathTurns12(CMover* walker);
void Stage3PathTurns13(CMover* walker);

// The walker comes out from under the scenery: untouchable for 100 steps.
void Stage3PathEmerge01(CMover* walker);
void Stage3PathEmerge02(CMover* walker);
void Stage3PathEmerge03(CMover* walker);
void Stage3PathEmerge04(CMover* walker);
void Stage3PathEmerge05(CMover* walker);

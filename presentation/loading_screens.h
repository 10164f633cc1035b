// The two loading screens: the start-up scene that loads the common set one
// entry per frame and then resets into the title, and the stage loader, a
// pooled object that closes a shutter of 100 chips, swaps the resident stage
// set behind it and starts the stage.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/world.h"

// The first scene of the program, once per frame.
void StartupLoadingScene(GameWorld* world);

// Starts the loader for stage currentStage + 1 (the caller sets currentStage
// and stageStartPoint and leaves the game in GameplayFrame). Stage 6 uses set 5;
// any stage outside 1..6 is refused with a log line and nothing changes.
void BeginStageLoad();

// The asset set of a stage (6, the final boss, uses set 5); -1 for none.
int StageAssetSet(int32_t stage);
// Progress of the set being loaded in percent, rounded (0 before anything
// was walked).
int32_t LoadPercent();

// Routines of the stage loader and its shutter chips.
void StageLoadController(CMover* loader);
void SpawnShutterChip(double x, double y, CMover* loader, int32_t i);
void ShutterChipClose(CMover* chip);
void ShutterChipOpen(CMover* chip);

// The game-mode and ship-type rows of the ranking viewer and the stage
// select: one step left or right, as far as the unlock shop has opened.
#pragma once
#include <cstdint>

// SIMPLE always opens ORIGINAL; ORIGINAL opens UNLIMITED once it is bought.
bool ModeCanGoRight(int32_t mode);
bool ModeCanGoLeft(int32_t mode);
// Type 0 opens type 1 once TYPE-2 is bought, type 1 opens type 2 once TYPE-Z is.
bool ShipCanGoRight(int32_t type);
bool ShipCanGoLeft(int32_t type);
// The value after this frame's keys: LEFT first, otherwise RIGHT.
int32_t StepShownMode(int32_t mode);
int32_t StepShownShip(int32_t type);

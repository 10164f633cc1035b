// The stage select, a screen of the title menu object: single-stage play of
// any bought entry (a stage from its start or from its boss) with 9 lives,
// in a chosen mode and ship type, with a chosen break gauge to start with.
#pragma once
#include <cstdint>

class CMover;

// Rows: 0 the mode, 1 the ship type, 2..11 the entries; row r is stage r / 2,
// from its boss when r is odd.
constexpr int32_t STAGE_SELECT_ROWS = 12;
constexpr int32_t STAGE_SELECT_FIRST_ENTRY = 2;
// The start gauge's step and its cap in SIMPLE (the other modes go to
// STAGE_SELECT_GAUGE_MAX).
constexpr int32_t STAGE_SELECT_GAUGE_STEP = 10;
constexpr int32_t STAGE_SELECT_GAUGE_SIMPLE_MAX = 4608;

// Loads the common sounds behind the loading overlay, then opens the screen.
void WaitStageSelectLoad(CMover* screen);
void UpdateStageSelect(CMover* screen);
void DrawStageSelect(CMover* screen);
// The unlock-shop row that sells entry row r (2..11) in a mode.
int32_t StageSelectShopRow(int32_t mode, int32_t row);

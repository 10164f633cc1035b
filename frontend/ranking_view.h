// The ranking viewer, a screen of the title menu object: the ten best runs
// of the current game mode and ship type (both changeable here, and kept for
// the next run), the mode's play count, and while RIGHT is held on an entry
// its score at the end of each stage. Nothing is written.
#pragma once
#include <cstdint>

class CMover;

// Rows: 0 the mode, 1..10 the entries of rank 1..10, 11 the ship type.
constexpr int32_t RANKING_ROWS = 12;
constexpr int32_t RANKING_MODE_ROW = 0;
constexpr int32_t RANKING_SHIP_ROW = 11;

void UpdateRankingView(CMover* screen);
void DrawRankingView(CMover* screen);
// An entry is empty when its stage record holds no stage-1 total.
bool IsRankingEntryEmpty(int32_t slot);

// A run as the ranking, the name entries and the replay list show it: its
// RATE column, the stage it reached, its date, and the per-stage panel that
// RIGHT opens over a ranking entry or a replay slot.
#pragma once
#include <cstdint>

struct ScoreEntry;
struct StageScoreRecord;

// The entry's name from its start at (x, y), whatever its bytes hold.
void DrawEntryName(const ScoreEntry& entry, int32_t x, int32_t y);

// The RATE mark (breakRateFont01 frame 12, scale 0.4) and the blinking best
// multiplier; a value of wideFrom or more moves mark and value to their wide places.
struct RateColumn {
    int32_t markX, valueX;
    int32_t wideMarkX, wideValueX;
    int32_t wideFrom;
};
void DrawRateColumn(const ScoreEntry& entry, const RateColumn& at, int32_t y, int32_t age);

// "ALL CLEAR!!", "EX BOSS" or "EX BOSS2" at x, with their additive blink when
// asked; any other stage as "STAGE", its number at numberX and "BOSS" at bossX.
void DrawStageReached(const ScoreEntry& entry, int32_t x, int32_t numberX, int32_t bossX,
                      int32_t y, int32_t age, bool blink);

// Year at 555, month at 581, day at 608 with their slashes; with zeroForms a
// part that is 0 shows as "____" or "__" instead.
void DrawEntryDate(const ScoreEntry& entry, int32_t y, bool zeroForms);

// A row of the ranking tables: name at 75, score at 202, the RATE column
// outside SIMPLE, the stage reached at 390 and the date with its zero forms.
void DrawScoreRow(const ScoreEntry& entry, int32_t y, int32_t age, const RateColumn& rate, bool blink);
// The two heading lines over those rows, the second 15 below the first.
void DrawScoreColumnHeads(int32_t y);

// The panel of stage totals and gains of a run, in the frame tinted by mode.
void DrawStageBreakdown(const ScoreEntry& entry, const StageScoreRecord& stages, int32_t mode,
                        int32_t age);

// Tint of the panel and stage frames: SIMPLE green, UNLIMITED red, ORIGINAL none.
void SetModeFrameTint(int32_t mode);

/*
 * Draws the pieces of a score row shared by the ranking tables, the name entries and the replay
 * list, plus the per-stage panel. Positions come from the callers, and a RateColumn places the
 * RATE mark and value to fit each screen. DrawScoreRow and DrawScoreColumnHeads read the global
 * gameMode to leave out the RATE column in SIMPLE, while DrawStageBreakdown takes its mode as an
 * argument. Routines that blink switch to an additive blend and go back to opaque themselves.
 */
#include "frontend/score_rows.h"

#include <algorithm>
#include <cstring>
#include "core/run_state.h"
#include "core/score.h"
#include "frontend/name_entry.h"
#include "platform/graphics.h"
#include "core/common_assets.h"
#include "core/number_text.h"

namespace {
// The highest stage that gets its own line in the breakdown panel.
constexpr int32_t LAST_STAGE = 5;

void DrawText(const char* text, double x, double y, int spacing) {
    DrawFontText(text, x, y, 1.0, font_alphabet01, spacing);
}
void DrawNumber(int32_t value, double x, double y) {
    DrawDigits(value, x, y, 1.0, font_0123456789_score, 0);
}

// The stage a run ended on as a panel line, the final routes counted as the last.
int32_t EndStage(int32_t stage) {
    // Both final routes return 5, so the panel marks the stage 5 line as the one the run ended on.
    if (stage == STAGE_FINAL_ROUTE_1 || stage == STAGE_FINAL_ROUTE_2) return LAST_STAGE;
    return stage;
}
} // namespace

void DrawEntryName(const ScoreEntry& e, int32_t x, int32_t y) {
    // One byte longer than the name and zero-filled, so a name that uses every byte still ends
    // with a terminator.
    char name[SCORE_NAME_SIZE + 1] = {};
    std::memcpy(name, e.name, SCORE_NAME_SIZE);
    DrawText(name, x, y, -4);
}

void DrawRateColumn(const ScoreEntry& e, const RateColumn& at, int32_t y, int32_t age) {
    // Mark and value switch to their wide places together. The value is drawn at scale 0.3, one
    // pixel lower than the mark.
    const bool wide = e.bestMultiplier >= at.wideFrom;
    DrawImageRotated(wide ? at.wideMarkX : at.markX, y, 0.4, 0.0, breakRateFont01[12], 1, 0);
    DrawDigitsBlink(e.bestMultiplier, wide ? at.wideValueX : at.valueX, y + 1, 0.3, breakRateFont01, 14,
                    5, 2, age);
}

void DrawStageReached(const ScoreEntry& e, int32_t x, int32_t numberX, int32_t bossX, int32_t y,
                      int32_t age, bool blink) {
    const char* special = nullptr;
    int32_t period = 0;
    // period sets how often the additive copy flashes: every 3 frames for ALL CLEAR, every 20 for
    // EX BOSS, every 10 for EX BOSS2. At age 60 all three flash. Each special stage sets a nonzero
    // period, so the modulo below never divides by zero.
    if (e.stage == STAGE_ALL_CLEAR) special = "ALL CLEAR!!", period = 3;
    else if (e.stage == STAGE_FINAL_ROUTE_1) special = "EX BOSS", period = 20;
    else if (e.stage == STAGE_FINAL_ROUTE_2) special = "EX BOSS2", period = 10;
    if (special) {
        DrawText(special, x, y, -5);
        if (blink && age % period == 0) {
            SetBlendMode(BLEND_ADD_LIGHT, 255);
            DrawText(special, x, y, -5);
            SetBlendMode(BLEND_OPAQUE, 0);
        }
        return;
    }
    DrawText("STAGE", x, y, -5);
    DrawNumber(e.stage, numberX, y);
    // BOSS shows only when bossReached is exactly 1.
    if (e.bossReached == 1) DrawText("BOSS", bossX, y, -5);
}

void DrawEntryDate(const ScoreEntry& e, int32_t y, bool zeroForms) {
    // The zero forms start further left than the digits, at 527 against 555 for the year.
    if (zeroForms && e.dateTime[0] == 0) DrawText("____", 527, y, -7);
    else DrawNumber(e.dateTime[0], 555, y);
    DrawText("/", 565, y, -4);
    if (zeroForms && e.dateTime[1] == 0) DrawText("__", 571, y, -7);
    else DrawNumber(e.dateTime[1], 581, y);
    DrawText("/", 591, y, -4);
    if (zeroForms && e.dateTime[2] == 0) DrawText("__", 598, y, -7);
    else DrawNumber(e.dateTime[2], 608, y);
}

void DrawScoreRow(const ScoreEntry& e, int32_t y, int32_t age, const RateColumn& rate, bool blink) {
    DrawEntryName(e, 75, y);
    e.Draw(202, y);
    // The RATE column follows the current gameMode, not the mode of the run being drawn.
    if (gameMode != MODE_SIMPLE) DrawRateColumn(e, rate, y, age);
    DrawStageReached(e, 390, 452, 467, y, age, blink);
    DrawEntryDate(e, y, true);
}

void DrawScoreColumnHeads(int32_t y) {
    if (gameMode == MODE_SIMPLE) {
        DrawText("          ARRIVE", 334, y, -4);
        DrawText("        NAME          SCORE                 STAGE         DATE  ", 30, y + 15, -4);
    } else {
        DrawText("MAX      ARRIVE", 330, y, -4);
        DrawText("        NAME          SCORE     RATE      STAGE         DATE  ", 30, y + 15, -4);
    }
}

void SetModeFrameTint(int32_t mode) {
    if (mode == MODE_SIMPLE) SetDrawColorScale(160, 255, 160);
    else if (mode == MODE_UNLIMITED) SetDrawColorScale(255, 96, 96);
}

void DrawStageBreakdown(const ScoreEntry& e, const StageScoreRecord& stages, int32_t mode, int32_t age) {
    SetModeFrameTint(mode);
    DrawImageRotated(328, 240, 1.04, 0.0, shopFrame[0], 1, 0);
    SetDrawColorScale(255, 255, 255);
    // One line per stage reached, at most five: a run that ended on stage 3 gets lines at y 130,
    // 178 and 226.
    const int32_t lines = std::min(e.stage, LAST_STAGE);
    const int32_t ended = EndStage(e.stage);
    for (int32_t k = 0; k < lines; k++) {
        const int32_t y = 130 + 48 * k;
        // The line whose number equals EndStage gets the blast animation (16 frames, each held 3
        // ages). The others get the star animation (20 frames, each held 2).
        const ImageHandle mark = k + 1 == ended ? blast01[age % 48 / 3] : star_M[age % 40 / 2];
        DrawImageRotated(130, y, 0.2, 0.0, mark, 1, 0);
        DrawText("STAGE    -------", 150, y, -4);
        DrawNumber(k + 1, 220, y);
        stages.DrawStageTotal(370, y, k + 1);
        stages.DrawStageGain(370, y + 20, k + 1);
        DrawText("(                 )", 328, y + 21, -4);
    }
}

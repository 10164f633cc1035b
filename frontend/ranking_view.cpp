/*
 * Shows the ranking of one mode and ship. The cursor row in vy picks the mode row, a rank row or
 * the ship row. Stepping the mode or ship writes gameMode or the ship type and reloads
 * rankingTable through LoadScores. Slots are not read in table order: each rank from 1 to
 * RANKING_SIZE is found by its rank field, and a rank with no slot or an empty stage record is
 * drawn dimmed. Holding RIGHT on a filled rank row draws that entry's stage breakdown over the
 * rest.
 */
#include "frontend/ranking_view.h"

#include <algorithm>
#include "core/input.h"
#include "core/play_data.h"
#include "core/ranking_files.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "frontend/menu_widgets.h"
#include "frontend/mode_ship_rows.h"
#include "frontend/score_rows.h"
#include "frontend/title_menu.h"
#include "platform/graphics.h"
#include "core/common_assets.h"
#include "core/number_text.h"

namespace {
constexpr int32_t BACKDROP_ALPHA = 210;
constexpr int32_t TITLE_FRAME = 5;
constexpr int EMPTY_SHADE = 196;
constexpr RateColumn RATE = {320, 360, 317, 365, 10000};
// Ship pictures and their x, by ship type.
constexpr int32_t SHIP_PICTURES[3] = {15, 16, 41};
constexpr int32_t SHIP_PICTURE_X[3] = {380, 290, 380};
constexpr int32_t MODE_LABEL_X[3] = {465, 440, 425};

// Clamped to 0..2 because the mode and ship index the picture and label tables.
int32_t ShownMode() { return std::clamp(gameMode, 0, 2); }
int32_t ShownShip() { return std::clamp(Ship().shipType, 0, 2); }

void DrawText(const char* text, double x, double y, int spacing) {
    DrawFontText(text, x, y, 1.0, font_alphabet01, spacing);
}

// Searches the table in a line for the slot holding a rank, giving -1 when no slot does.
int32_t SlotOfRank(int32_t rank) {
    for (int32_t i = 0; i < RANKING_SIZE; i++)
        if (rankingTable[i].rank == rank) return i;
    return -1;
}

void Changed() {
    PlayDecideSe();
    menuRepeatDelay = MENU_STEP_DELAY;
    // The table is reloaded for the new mode and ship, so the next drawn rows belong to them.
    LoadScores(gameMode, Ship().shipType);
}

void DrawEntry(const CMover* screen, int32_t rank) {
    // Rank 1 sits at y 150, and each later rank 20 lower.
    const int32_t y = 130 + 20 * rank;
    const int32_t slot = SlotOfRank(rank);
    const bool empty = slot < 0 || IsRankingEntryEmpty(slot);
    // Empty or missing ranks are shaded to 196 of 255; the rank number is still drawn, and the
    // full colour scale is restored afterwards.
    if (empty) SetDrawColorScale(EMPTY_SHADE, EMPTY_SHADE, EMPTY_SHADE);
    DrawDigits(rank, 50, y, 1.0, font_0123456789_score, 0);
    if (slot >= 0) DrawScoreRow(rankingTable[slot], y, screen->age, RATE, true);
    SetDrawColorScale(255, 255, 255);
}

// The entry under the cursor: its stage panel while RIGHT is held, else an
// arrow saying that RIGHT opens it.
void DrawSelectedEntry(const CMover* screen, int32_t row, double a) {
    // Rank rows are numbered like their ranks, so the row is the rank looked up.
    if (row < 1 || row > RANKING_SIZE) return;
    const int32_t slot = SlotOfRank(row);
    if (slot < 0 || IsRankingEntryEmpty(slot)) return;
    if (inputBits & PAD_RIGHT)
        DrawStageBreakdown(rankingTable[slot], rankingStageScores[slot], gameMode, screen->age);
    else
        DrawRightArrow(625 + a, 130 + 20 * row, 0.5);
}
} // namespace

bool IsRankingEntryEmpty(int32_t slot) {
    const StageScoreRecord& s = rankingStageScores[slot];
    // An entry counts as empty when stage 1 holds zero in both its low and high parts; slot must
    // lie within the table.
    return s.low[1] == 0 && s.high[1] == 0;
}

void UpdateRankingView(CMover* screen) {
    MenuCursorY(screen, RANKING_ROWS);
    // Back needs a fresh press, while the mode and ship steps below act only once the repeat delay
    // is zero.
    if (FreshPress() && BackHeld()) {
        PlayCursorSe();
        ReturnToMainMenu(screen, MENU_RANKING);
    }
    const int32_t row = static_cast<int32_t>(screen->vy);
    if (menuRepeatDelay == 0 && row == RANKING_MODE_ROW) {
        const int32_t mode = StepShownMode(gameMode);
        if (mode != gameMode) {
            gameMode = mode;
            Changed();
        }
    } else if (menuRepeatDelay == 0 && row == RANKING_SHIP_ROW) {
        const int32_t type = StepShownShip(Ship().shipType);
        if (type != Ship().shipType) {
            Ship().shipType = type;
            Changed();
        }
    }
    screen->age++;
}

void DrawRankingView(CMover* screen) {
    const int32_t row = static_cast<int32_t>(screen->vy);
    const int32_t mode = ShownMode(), ship = ShownShip();
    const double a = ArrowBob(screen->age, 16, 50);
    DrawTitlePicture(screen);
    DrawDarkCover(BACKDROP_ALPHA, MakeColor(0, 0, 0));
    SetDrawColorScale(130, 130, 130);
    DrawImageRotated(SHIP_PICTURE_X[ship], 250, 1.6, 0.0, explanationPictures[SHIP_PICTURES[ship]], 1, 0);
    SetDrawColorScale(255, 255, 255);
    DrawSubScreenTitle(330, TITLE_FRAME, 342);

    DrawImageRotated(MODE_LABEL_X[mode], 53, 1.0, 0.0, modeSelect[1 + mode], 1, 0);
    if (row == RANKING_MODE_ROW) {
        if (ModeCanGoRight(mode)) DrawRightArrow(475 - a, 45);
        if (ModeCanGoLeft(mode)) DrawLeftArrow(195 + a, 45);
    }
    DrawText("PLAY COUNT:", 260, 80, -4);
    DrawDigits(playData.playCount[PlayDataModeIndex(mode)], 420, 79, 1.0, font_0123456789_score, 0);

    // The cursor bar is drawn only on rank rows.
    if (row >= 1 && row <= RANKING_SIZE) DrawMenuCursorBar(screen, row, 10, 130, 37, 0, 20);
    DrawScoreColumnHeads(110);
    for (int32_t rank = 1; rank <= RANKING_SIZE; rank++) DrawEntry(screen, rank);

    DrawImageRotated(460, 400, 1.0, 0.0, modeSelect[5 + ship], 1, 0);
    if (row == RANKING_SHIP_ROW) {
        if (ShipCanGoRight(ship)) DrawRightArrow(450 + a, 400);
        if (ShipCanGoLeft(ship)) DrawLeftArrow(235 - a, 400);
    }
    DrawBackPrompt(screen, 195, 460, false);
    // Drawn last so the breakdown panel covers the list.
    DrawSelectedEntry(screen, row, a);
}

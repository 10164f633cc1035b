/*
 * Runs the replay slot list and the name entry that saves a run into a slot, each as an update and
 * draw pair swapped onto the screen object that opened the list. factorY picks the mode: an exact
 * match with REPLAY_LIST_SAVE_MODE is save, anything else is load. In both modes vy is the cursor
 * slot. In load mode decide hands that slot to StartReplayPlayback; in save mode decide copies the
 * slot into factorX and reuses vx and vy as the name grid column and row. END or back in the name
 * entry returns to the list with vy set back to the stored slot.
 */
#include "frontend/replay_browser.h"

#include <algorithm>
#include "core/input.h"
#include "core/mover.h"
#include "core/replay.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/sound_shortcuts.h"
#include "frontend/continue_screen.h"
#include "frontend/menu_widgets.h"
#include "frontend/mode_select.h"
#include "frontend/name_entry.h"
#include "frontend/score_rows.h"
#include "frontend/title_menu.h"
#include "platform/graphics.h"
#include "core/common_assets.h"
#include "core/number_text.h"

namespace {
constexpr int32_t COVER_ALPHA = 220;
// Grey for empty slots in load mode only; in save mode an empty slot is drawn without this shade.
constexpr int EMPTY_SHADE = 96;
// Slot i sits at FIRST_LINE_Y + LINE_HEIGHT * i, so slot 3 is at y 108. The cursor bar and the
// RIGHT arrow use the same lines.
constexpr int32_t FIRST_LINE_Y = 48, LINE_HEIGHT = 20;
// With a best multiplier of 12000, which is at least wideFrom 10000, the mark moves from x 340 to
// 333 while the value stays at 382.
constexpr RateColumn LIST_RATE = {340, 382, 333, 382, 10000};
constexpr RateColumn ENTRY_RATE = {320, 360, 313, 360, 10000};
// Colour of a slot by its game mode.
constexpr int MODE_COLOURS[3][3] = {{180, 255, 180}, {196, 196, 255}, {255, 128, 128}};

bool SaveMode(const CMover* screen) { return screen->factorY == REPLAY_LIST_SAVE_MODE; }

// Clamping keeps a stray cursor value inside replaySlots: -1 reads slot 0, and any value past the
// end reads the last slot.
const ReplayRecord& Slot(int32_t i) { return replaySlots[std::clamp(i, 0, REPLAY_SLOT_COUNT - 1)]; }

void RefuseTwice() {
    PlayRefuseSe();
    PlayRefuseSe();
}

// When StartReplayPlayback refuses the slot, the refuse sound plays twice and the list stays as it
// is. Otherwise the screen switches to the mode-select fade-out with fade at 255.
void StartPlayback(CMover* screen, int32_t slot) {
    if (!StartReplayPlayback(slot)) {
        RefuseTwice();
        return;
    }
    screen->update = ModeSelectFadeOut;
    screen->fade = 255; // the fade-out ends in its first update and starts the run
    PlayCursorSe();
    PlaySe(shotSounds[5]); // gun11
    PlaySe(shotSounds[5]);
    PlaySe(shotSounds[4]); // gun10
}

// vx is cleared because the name entry used it as the grid column.
void BackToList(CMover* screen, int32_t slot) {
    screen->update = UpdateReplayList;
    screen->draw = DrawReplayList;
    screen->vy = slot;
    screen->vx = 0;
}

// The slot comes from factorX, set when the name entry opened. The name goes through
// MaskRefusedName before SaveReplay, so the saved record holds its result. The list is restored
// first, so both outcomes land on the list with the cursor on that slot.
void StoreRun(CMover* screen) {
    const int32_t slot = static_cast<int32_t>(screen->factorX);
    MaskRefusedName(runScore.name);
    BackToList(screen, slot);
    // A save that fails leaves the slot and the file as they were.
    if (SaveReplay(slot)) PlaySe(directSounds[3]); // bell03
    else PlayRefuseSe();
}

void SetModeColour(int32_t mode) {
    // A mode outside 0..2 takes the colour of mode 0 or mode 2.
    const int* c = MODE_COLOURS[std::clamp(mode, 0, 2)];
    SetDrawColorScale(c[0], c[1], c[2]);
}

void DrawText(const char* text, double x, double y, int spacing) {
    DrawFontText(text, x, y, 1.0, font_alphabet01, spacing);
}

// Name, score, stage and date take the mode colour. The RATE column (left out for SIMPLE) and the
// ship icon are drawn in white. The date is drawn without zero forms, so a zero part shows as a
// digit.
void DrawUsedSlot(const CMover* screen, const ReplayRecord& slot, int32_t y) {
    const ScoreEntry& e = slot.score;
    const int32_t mode = slot.stageScores.mode;
    SetModeColour(mode);
    DrawEntryName(e, 80, y);
    e.Draw(220, y);
    SetDrawColorScale(255, 255, 255);
    if (mode != MODE_SIMPLE) DrawRateColumn(e, LIST_RATE, y, screen->age);
    SetModeColour(mode);
    DrawStageReached(e, 400, 460, 477, y, screen->age, true);
    DrawEntryDate(e, y, false);
    SetDrawColorScale(255, 255, 255);
    DrawImageRotated(26, y - 1, 1.0, 0.0, shipInfo[std::clamp(e.shipType, 0, 2)], 1, 0);
}

// Only a used value of exactly 1 counts as a used slot. The colour scale ends at white, ready for
// the next slot.
void DrawSlot(const CMover* screen, int32_t i) {
    const ReplayRecord& slot = Slot(i);
    const int32_t y = FIRST_LINE_Y + LINE_HEIGHT * i;
    const bool used = slot.used == 1;
    if (used) {
        DrawUsedSlot(screen, slot, y);
        // The mode tint is set again so that the slot number drawn below also takes the mode
        // colour.
        SetModeColour(slot.stageScores.mode);
    } else {
        if (!SaveMode(screen)) SetDrawColorScale(EMPTY_SHADE, EMPTY_SHADE, EMPTY_SHADE);
        DrawText("----------------------------------------------", 66, y, -4);
    }
    DrawDigits(i + 1, 50, y, 1.0, font_0123456789_score, 0);
    SetDrawColorScale(255, 255, 255);
}

// Save mode draws its own heading and returns. Load mode draws the title menu font frame with the
// inverted translucent blend, then goes back to opaque before the heading text.
void DrawListTitle(const CMover* screen) {
    if (SaveMode(screen)) {
        DrawText("[SAVE REPLAY DATA]", 235, 20, -4);
        DrawImageRotated(330, 28, 1.0, 0.0, whiteShadow[0], 1, 0);
        return;
    }
    DrawImageRotated(170, 31, 1.0, 0.0, whiteShadow[0], 1, 0);
    SetBlendMode(BLEND_INVERTED_TRANSLUCENT, 255);
    DrawImageRotated(210, 20, 1.0, 0.0, titleMenuFont[10], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
    DrawText("[SELECT LOAD REPLAY DATA]", 300, 20, -4);
}
} // namespace

// The cursor moves every frame, but decide and back act only on a fresh press. Decide is tested
// first, so holding both acts as decide. age counts frames for the blinks on the draw side.
void UpdateReplayList(CMover* screen) {
    MenuCursorY(screen, REPLAY_SLOT_COUNT);
    const int32_t r = static_cast<int32_t>(screen->vy);
    if (FreshPress()) {
        if (!SaveMode(screen)) {
            if (DecideHeld()) {
                StartPlayback(screen, r);
            } else if (BackHeld()) {
                PlayCursorSe();
                ReturnToMainMenu(screen, 0); // its second page has one row
            }
        } else if (DecideHeld()) {
            PlayCursorSe();
            screen->update = UpdateReplayNameEntry;
            screen->draw = DrawReplayNameEntry;
            screen->fade = 255;
            // The chosen slot is kept in factorX because vx and vy become the name grid cursor
            // from here on.
            screen->factorX = r;
            screen->vx = 0;
            screen->vy = 0;
        } else if (BackHeld()) {
            PlayCursorSe();
            screen->update = UpdateContinueScreen;
            screen->draw = DrawContinueScreen;
            screen->vy = 1; // REPLAY SAVE
        }
    }
    screen->age++;
}

// While RIGHT is held on a used slot, the stage breakdown panel replaces the back prompt. The
// bobbing arrow that hints at it shows only when the slot is used and RIGHT is not held. The title
// picture goes under the dark cover in load mode only.
void DrawReplayList(CMover* screen) {
    const int32_t r = static_cast<int32_t>(screen->vy);
    const ReplayRecord& selected = Slot(r);
    const bool breakdown = (inputBits & PAD_RIGHT) && selected.used == 1;
    if (!SaveMode(screen)) DrawTitlePicture(screen);
    DrawDarkCover(COVER_ALPHA, NEAR_BLACK);
    DrawReplayListCursorBar(screen, r, -2, FIRST_LINE_Y, 38);
    if (!(inputBits & PAD_RIGHT) && selected.used == 1)
        DrawRightArrow(625 + ArrowBob(screen->age, 16, 50), FIRST_LINE_Y + LINE_HEIGHT * r, 0.5);
    DrawListTitle(screen);
    for (int32_t i = 0; i < REPLAY_SLOT_COUNT; i++) DrawSlot(screen, i);
    if (breakdown) DrawStageBreakdown(selected.score, selected.stageScores, selected.stageScores.mode, screen->age);
    else DrawBackPrompt(screen, 195, 460, true);
}

// age advances every frame, but the grid cursor and the keys are read only on a fresh press. The
// picked character is row * NAME_GRID_COLUMNS + col. NAME_CODE_END stores the run and returns
// before vx and vy are written back, since BackToList has already reset them; back does the same.
void UpdateReplayNameEntry(CMover* screen) {
    screen->age++;
    if (!FreshPress()) return;
    int32_t row = static_cast<int32_t>(screen->vy);
    int32_t col = static_cast<int32_t>(screen->vx);
    MoveNameGridCursor(&row, &col);
    if (DecideHeld()) {
        PlayCursorSe();
        const int32_t code = row * NAME_GRID_COLUMNS + col;
        if (code == NAME_CODE_END) {
            StoreRun(screen);
            return;
        }
        TypeNameCode(runScore.name, code);
    } else if (BackHeld()) {
        // The name typed so far stays in the run's record.
        BackToList(screen, static_cast<int32_t>(screen->factorX));
        return;
    }
    screen->vx = col;
    screen->vy = row;
}

void DrawReplayNameEntry(CMover* screen) {
    DrawNameEntryBackdrop(screen, COVER_ALPHA);
    DrawNameEntryHeader();
    // The yellow frame around the row at y 200 is drawn on even ages only, so it blinks every
    // other frame.
    if (screen->age % 2 == 0) DrawRect(60, 190, 616, 210, MakeColor(255, 255, 0), 0);
    DrawScoreColumnHeads(150);
    DrawScoreRow(runScore, 200, screen->age, ENTRY_RATE, false);
    DrawNameGrid(screen, false);
}

/*
 * Shared helpers for the menu screens. A screen keeps its row in vy and its column or page in vx,
 * and the cursor routines read those fields and write them back each frame. The cursor routines
 * act only while the global menuRepeatDelay is zero and set it to MENU_STEP_DELAY after a move;
 * they never count it down themselves. Each draw helper that changes the blend mode or colour
 * scale puts it back to opaque or full scale before returning, so callers can chain them.
 */
#include "frontend/menu_widgets.h"

#include "core/field.h"
#include "core/input.h"
#include "core/mover.h"
#include "core/number_text.h"
#include "core/sound_shortcuts.h"
#include "platform/graphics.h"
#include "presentation/effect_sprites.h"

namespace {
constexpr int32_t BAR_SHOWN_AGE = 128;
// The offset d = 18.75 - age/8 reaches 0 exactly at age 150, and the early return keeps later ages
// at 0 instead of letting the square grow again.
constexpr int32_t SLIDE_END_AGE = 150;

// Cell 0 is the left cap, 1 a middle piece and 2 the right cap, as DrawCursorBarAt uses them.
void DrawBarCell(double x, double y, int cell) {
    DrawImageRotated(static_cast<int>(x), static_cast<int>(y), 1.0, 0.0, modeSelectCursor_s[cell], 1, 0);
}
} // namespace

// Holding any button at all in the previous frame blocks a new press, not only holding the same
// button.
bool FreshPress() { return prevInputBits == 0; }
bool DecideHeld() { return (inputBits & decideMask) != 0; }
bool BackHeld() { return (inputBits & lockMask) != 0; }

// RIGHT wins when it can move; LEFT is tried when RIGHT is not held or the cursor is already at
// n-1. vx is written back even when unchanged, which drops any fraction it held.
void MenuCursorX(CMover* screen, int32_t n) {
    int32_t c = static_cast<int32_t>(screen->vx);
    if (menuRepeatDelay == 0) {
        bool moved = false;
        if ((inputBits & PAD_RIGHT) && c < n - 1) {
            c++;
            moved = true;
        } else if ((inputBits & PAD_LEFT) && c > 0) {
            c--;
            moved = true;
        }
        if (moved) {
            PlayDecideSe();
            menuRepeatDelay = MENU_STEP_DELAY;
        }
    }
    screen->vx = c;
}

// The moves are tried in this order: step down, step up, wrap from 0 to n-1, wrap from n-1 to 0.
// With n = 3, UP on row 0 gives 2 and DOWN on row 2 gives 0. With n = 1, UP still counts as a
// move, so the sound plays and the delay is set again while r stays 0.
void MenuCursorY(CMover* screen, int32_t n) {
    int32_t r = static_cast<int32_t>(screen->vy);
    if (menuRepeatDelay == 0) {
        const bool down = inputBits & PAD_DOWN;
        const bool up = inputBits & PAD_UP;
        bool moved = true;
        if (down && r < n - 1) r++;
        else if (up && r > 0) r--;
        else if (up && r == 0) r = n - 1;
        else if (down && r == n - 1) r = 0;
        else moved = false;
        if (moved) {
            PlayDecideSe();
            menuRepeatDelay = MENU_STEP_DELAY;
        }
    }
    screen->vy = r;
}

// Example with pieces = 3: the caps are at x0+10 and x0+74, and the middles are at x0+26, 42 and
// 58.
void DrawCursorBarAt(int32_t x0, int32_t yr, int32_t pieces) {
    DrawBarCell(x0 + 10, yr, 0);
    for (int32_t k = 0; k < pieces; k++) DrawBarCell(x0 + 26 + 16 * k, yr, 1);
    DrawBarCell(x0 + 26 + 16 * pieces, yr, 2);
}

void DrawMenuCursorBar(const CMover* screen, int32_t row, int32_t x, int32_t y, int32_t pieces,
                       int32_t slant, int32_t rowHeight) {
    if (screen->age <= BAR_SHOWN_AGE) return;
    DrawCursorBarAt(x + row * slant, y + row * rowHeight, pieces);
}

void DrawStageSelectCursorBar(const CMover* screen, int32_t row, int32_t x, int32_t y, int32_t pieces) {
    DrawMenuCursorBar(screen, row, x, y, pieces, 0, 30);
}

void DrawSoundTestCursorBar(const CMover* screen, int32_t row, int32_t x, int32_t y, int32_t pieces) {
    DrawMenuCursorBar(screen, row, x, y, pieces, 0, 25);
}

// Unlike the other bar wrappers, this one ignores the screen's age and slant and uses 20-pixel
// rows.
void DrawReplayListCursorBar(const CMover*, int32_t row, int32_t x, int32_t y, int32_t pieces) {
    DrawCursorBarAt(x, y + row * 20, pieces);
}

// Shifts the bar 10 pixels left so that its left cap lands at x.
void DrawContinueCursorBar(int32_t x, int32_t y, int32_t pieces) { DrawCursorBarAt(x - 10, y, pieces); }

// This routine does not check menuRepeatDelay, so callers must gate it, for example with a fresh
// press. DOWN is tested before UP.
int32_t StepRowOnce(int32_t row, int32_t first, int32_t last) {
    if ((inputBits & PAD_DOWN) && row < last) {
        PlayDecideSe();
        return row + 1;
    }
    if ((inputBits & PAD_UP) && row > first) {
        PlayDecideSe();
        return row - 1;
    }
    return row;
}

void BurstShockWaves(double x, double y, int32_t waves) {
    constexpr int32_t SHOCK_WAVE_IMAGE = 4;
    constexpr int32_t EFFECT_LAYER = 17;
    constexpr double SCALES[] = {0.6, 0.5, 0.3, 0.6, 0.5, 0.3};
    // The i < 6 bound stops the loop at the end of SCALES, however many waves are asked for.
    for (int32_t i = 0; i < waves && i < 6; i++)
        SpawnEffectBright(x, y, redRing, SHOCK_WAVE_IMAGE, EFFECT_LAYER, SCALES[i], EffectBurst);
}

void DrawRowText(const char* text, double x, double y, int spacing, bool dim) {
    constexpr int DIM = 96;
    if (dim) SetDrawColorScale(DIM, DIM, DIM);
    DrawFontText(text, x, y, 1.0, font_alphabet01, spacing);
    // The scale is reset only in the dimmed case, because only that case changed it.
    if (dim) SetDrawColorScale(255, 255, 255);
}

// A quadratic ease-out: age 0 gives 351.5625, age 70 gives 100, and age 150 or later gives 0.
double MenuSlideOffset(int32_t age) {
    if (age >= SLIDE_END_AGE) return 0;
    const double d = 18.75 - age / 8.0;
    return d * d;
}

double ArrowBob(int32_t age, int32_t k, double divisor) { return PulseAlpha(age, k) / divisor; }

void DrawLeftArrow(double x, double y, double scale) {
    DrawImageRotated(static_cast<int>(x), static_cast<int>(y), scale, 0.0, cursor[0], 1, 0);
}
void DrawRightArrow(double x, double y, double scale) {
    DrawImageRotated(static_cast<int>(x), static_cast<int>(y), scale, 0.0, cursor[1], 1, 0);
}

void DrawTitlePicture(const CMover* screen) {
    // The menu's fade ends at -1: fully shown.
    SetBlendMode(BLEND_TRANSLUCENT, 255 - screen->fade);
    // A screen that carries its own images shows images[0]; otherwise it falls back to
    // titleScreen03.
    DrawImageAt(0, 0, screen->images ? screen->images[0] : titleScreen03[0], 0);
    DrawImageAt(0, 0, titleLogo[0], 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void DrawDarkCover(int32_t alpha, ScreenColor colour) {
    SetBlendMode(BLEND_TRANSLUCENT, alpha);
    DrawRect(0, 0, 640, 480, colour, 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void DrawSubScreenTitle(int32_t glowX, int32_t titleFrame, int32_t titleX) {
    DrawImageRotated(glowX, 31, 1.0, 0.0, whiteShadow[0], 1, 0);
    SetBlendMode(BLEND_INVERTED_TRANSLUCENT, 255);
    DrawImageRotated(titleX, 20, 1.0, 0.0, titleMenuFont[titleFrame], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void DrawSubScreenBackdrop(const CMover* screen, int32_t darkAlpha, int32_t titleFrame, int32_t titleX) {
    DrawTitlePicture(screen);
    DrawDarkCover(darkAlpha, NEAR_BLACK);
    DrawSubScreenTitle(330, titleFrame, titleX);
}

// With firstHalf true the prompt shows on frames 0 to 59 of each 120-frame cycle; with it false,
// on frames 60 to 119.
void DrawBackPrompt(const CMover* screen, double x, double y, bool firstHalf) {
    if ((screen->age % 120 < 60) == firstHalf)
        DrawFontText("[PRESS LOCK BUTTON RETURN]", x, y, 1.0, font_alphabet01, -4);
}

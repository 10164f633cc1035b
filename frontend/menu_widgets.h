// What every menu screen shares: the cursor routines and their input rules,
// the cursor-bar family, item slide-in, arrows, the sub-screen backdrop and
// the blinking prompt. A screen is one pooled CMover whose update and draw
// routines carry it: vy is its row, vx its column or page.
#pragma once
#include <cstdint>
#include "core/common_assets.h"
#include "platform/types.h"
#include "presentation/music.h"

class CMover;

// Repeat delays set by the menus.
constexpr int32_t MENU_STEP_DELAY = 10;
constexpr int32_t MENU_CHOICE_DELAY = 20;
constexpr int32_t SCREEN_OPEN_DELAY = 100;

// The packed colour of the menus' near-black covers.
constexpr ScreenColor NEAR_BLACK = 4;

// The explanation pictures under menu rows (55 handles, index 0 "back").
inline ImageHandle* const explanationPictures = backToMain;

// A fresh press: nothing at all was held in the previous frame.
bool FreshPress();
bool DecideHeld();  // inputBits & decideMask
bool BackHeld();    // inputBits & lockMask

// Column vx within 0..n-1, no wrap; RIGHT is tested first.
void MenuCursorX(CMover* screen, int32_t n);
// Row vy within 0..n-1, wrapping at both ends.
void MenuCursorY(CMover* screen, int32_t n);

// Left cap, p middle pieces and right cap of the bar on row r: x0 = x + r*slant,
// yr = y + r*rowHeight. Drawn once the screen is older than 128 frames.
void DrawMenuCursorBar(const CMover* screen, int32_t row, int32_t x, int32_t y, int32_t pieces,
                       int32_t slant, int32_t rowHeight);
void DrawStageSelectCursorBar(const CMover* screen, int32_t row, int32_t x, int32_t y, int32_t pieces);
void DrawSoundTestCursorBar(const CMover* screen, int32_t row, int32_t x, int32_t y, int32_t pieces);
void DrawReplayListCursorBar(const CMover* screen, int32_t row, int32_t x, int32_t y, int32_t pieces);
void DrawContinueCursorBar(int32_t x, int32_t y, int32_t pieces);
// The three bar cells at (x0, yr), whatever the screen's age.
void DrawCursorBarAt(int32_t x0, int32_t yr, int32_t pieces);

// One row per call, no wrap, for the screens whose every move needs a fresh
// press: DOWN below last, else UP above first; a move plays the decide sound.
int32_t StepRowOnce(int32_t row, int32_t first, int32_t last);
// The shock waves of a choice taken, centred on (x, y): scales 0.6, 0.5,
// 0.3, then the same again, as many as asked (at most six).
void BurstShockWaves(double x, double y, int32_t waves = 6);

// A row's text in the menu font, at colour scale 96 when dimmed.
void DrawRowText(const char* text, double x, double y, int spacing, bool dim);

// How far left of its resting x an item slides in at this age.
double MenuSlideOffset(int32_t age);
// The bob of the arrows: PulseAlpha(age, k) / divisor.
double ArrowBob(int32_t age, int32_t k, double divisor);
void DrawLeftArrow(double x, double y, double scale = 1.0);
void DrawRightArrow(double x, double y, double scale = 1.0);

// The backdrop of the screens opened from the main menu, in three layers:
// the title picture with its logo, a dark cover over the whole screen, and
// the screen's title (a frame of the menu font over its glow, at y 20).
void DrawTitlePicture(const CMover* screen);
void DrawDarkCover(int32_t alpha, ScreenColor colour);
void DrawSubScreenTitle(int32_t glowX, int32_t titleFrame, int32_t titleX);
// All three, the cover near-black, the glow at x 330.
void DrawSubScreenBackdrop(const CMover* screen, int32_t darkAlpha, int32_t titleFrame, int32_t titleX);
// "[PRESS LOCK BUTTON RETURN]" during one half of every 120 frames.
void DrawBackPrompt(const CMover* screen, double x, double y, bool firstHalf);

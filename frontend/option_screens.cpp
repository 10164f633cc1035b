/*
 * Runs the options and key configuration screens on the title menu object. Each frame the Update
 * routine moves the cursor row kept in vy, and only while menuRepeatDelay is zero applies one step
 * for the row under it. The Draw routine then renders from Config and from the live button masks.
 * Value rows change Config at once, and some apply it right away: music volume goes to the playing
 * track, and a new effect volume frees the loaded sounds. Depending on the row, RIGHT and LEFT
 * repeat while held, act on a fresh press, or act only while held. Leaving by the last row calls
 * ReturnToMainMenu with the screen's own menu entry.
 */
#include "frontend/option_screens.h"

#include "core/angles.h"
#include "core/asset_loader.h"
#include "core/common_assets.h"
#include "core/config_file.h"
#include "core/field.h"
#include "core/input.h"
#include "core/mover.h"
#include "core/number_text.h"
#include "core/sound_shortcuts.h"
#include "frontend/menu_widgets.h"
#include "frontend/title_menu.h"
#include "platform/audio.h"
#include "platform/graphics.h"

namespace {
constexpr int32_t BACKDROP_ALPHA = 180;
constexpr int32_t TOP_SE_LEVEL = 9;
constexpr int32_t DEFAULT_MUSIC_VOLUME = 60;
constexpr int32_t CLASSIC = 0, WORLD = 1;
constexpr int32_t ROW_X = 150;
// Explanation pictures by row.
constexpr int32_t OPTION_PICTURES[OPTION_ROWS] = {1, 2, 3, 30, 42, 53, 4, 0};
constexpr int32_t KEY_PICTURES[KEY_CONFIG_ROWS] = {5, 6, 7, 8, 9, 0};
constexpr const char* KEY_ROW_TEXTS[KEY_CONFIG_ROWS] = {"MAIN SHOT(DECIDE)", "LOCK ON", "BREAK MODE ON",
                                                        "PAUSE", "DEFAULT", "RETURN MAIN MENU"};
// The light over the item-alpha preview star: light_W's light_star64.
ImageHandle& PreviewLight() { return light_W[6]; }

// Row 0 sits at y 65 and each further row 25 lower, so row 3 is drawn at 140; the texts, numbers
// and arrows all use this spacing.
int32_t RowY(int32_t row) { return 65 + 25 * row; }

// +1 for RIGHT, else -1 for LEFT, else 0.
int32_t Direction() {
    // RIGHT wins when both directions are held.
    if (inputBits & PAD_RIGHT) return 1;
    if (inputBits & PAD_LEFT) return -1;
    return 0;
}

// A held value: after a fresh press the repeat waits 10 frames, then 1.
void HeldValueDelay() { menuRepeatDelay = FreshPress() ? MENU_STEP_DELAY : 1; }

void FreeSoundsForNewLevel() {
    FreeCommonSounds();
    ApplySeVolumes();
}

void ResetOptions(int32_t* row) {
    PlayCursorSe();
    // The sounds are freed and the level set to 9 before ApplySeVolumes runs; when the level is
    // already 9, nothing is freed and the loaded sounds are kept.
    if (config.seVolumeLevel != TOP_SE_LEVEL) {
        FreeCommonSounds();
        config.seVolumeLevel = TOP_SE_LEVEL;
        ApplySeVolumes();
    }
    ResetConfig();
    // The music level goes to the playing track at once, and the cursor returns to the top row.
    SetMusicTrackVolume(DEFAULT_MUSIC_VOLUME);
    *row = OPTION_EFFECT_LEVEL;
    menuRepeatDelay = MENU_STEP_DELAY;
}

// The option rows' steps; a value that changed plays the cursor sound.
void StepOption(CMover* screen, int32_t* row) {
    // StepOption runs only while menuRepeatDelay is zero, so the delay each case sets is what
    // paces that row's repeat.
    const int32_t d = Direction();
    switch (*row) {
    case OPTION_EFFECT_LEVEL:
        if (d == 0) break;
        if (AdjustEffectLevel(d)) PlayCursorSe();
        menuRepeatDelay = MENU_STEP_DELAY; // also at the ends
        break;
    case OPTION_ITEM_ALPHA:
        if (d == 0) break;
        if (AdjustItemAlpha(d)) PlayCursorSe();
        HeldValueDelay();
        break;
    case OPTION_ITEM_LAYER:
        // The layer moves one step per press; holding the key adds nothing.
        if (d != 0 && FreshPress() && AdjustItemLayer(d)) PlayCursorSe();
        break;
    case OPTION_SE_LEVEL:
        if (d != 0 && FreshPress() && AdjustSeVolumeLevel(d)) {
            // Reloaded at the new level at the next game start or stage select.
            FreeSoundsForNewLevel();
            PlayCursorSe();
            PlayDecideSe();
        }
        break;
    case OPTION_MUSIC_VOLUME:
        if (d == 0) break;
        if (AdjustMusicVolumeLevel(d)) {
            SetMusicTrackVolume(config.musicVolume);
            PlayCursorSe();
        }
        HeldValueDelay();
        break;
    case OPTION_SCORE_DISPLAY:
        // Only once the key has been held since the previous frame.
        if (FreshPress()) break;
        // CLASSIC counts as the top: RIGHT turns WORLD into CLASSIC and LEFT turns CLASSIC into
        // WORLD. A press toward an end already reached plays no sound.
        if (d > 0 && config.scoreDisplay == WORLD) {
            config.scoreDisplay = CLASSIC;
            PlayCursorSe();
        } else if (d < 0 && config.scoreDisplay == CLASSIC) {
            config.scoreDisplay = WORLD;
            PlayCursorSe();
        }
        break;
    case OPTION_DEFAULT:
        // Defaults need a fresh press made while decide is held.
        if (FreshPress() && DecideHeld()) ResetOptions(row);
        break;
    case OPTION_RETURN:
        if (DecideHeld()) {
            PlayCursorSe();
            ReturnToMainMenu(screen, MENU_OPTIONS);
            *row = MENU_OPTIONS;
            menuRepeatDelay = MENU_STEP_DELAY;
        }
        SaveConfig(); // with or without decide: it writes only a changed record
        break;
    default:
        break;
    }
}

// A binding row takes a single button alone, pressed after a clear frame.
void Bind(int32_t row, int32_t w) {
    switch (row) {
    case KEY_ROW_SHOT: {
        SwapButtonAssignment(w, &shotMask);
        const int32_t d = decideMask;
        decideMask = w;
        if (cancelMask == w) cancelMask = d;
        break;
    }
    case KEY_ROW_LOCK: {
        SwapButtonAssignment(w, &lockMask);
        const int32_t c = cancelMask;
        cancelMask = w;
        if (decideMask == w) decideMask = c;
        break;
    }
    case KEY_ROW_BREAK: SwapButtonAssignment(w, &breakMask); break;
    // Only rows up to KEY_ROW_PAUSE reach Bind, so the default case is the pause row.
    default: SwapButtonAssignment(w, &pauseMask); break;
    }
    PlayCursorSe();
}

void DefaultBindings() {
    // Main shot and decide share button 1, and lock-on and cancel share button 2, the pairs Bind
    // keeps.
    shotMask = decideMask = PAD_BUTTON1;
    lockMask = cancelMask = PAD_BUTTON2;
    breakMask = PAD_BUTTON3;
    pauseMask = PAD_BUTTON8;
}

void DrawText(const char* text, int32_t row) { DrawFontText(text, ROW_X, RowY(row), 1.0, font_alphabet01, -4); }
void DrawNumber(int32_t value, double x, int32_t row) {
    DrawDigits(value, x, RowY(row), 1.0, font_0123456789_score, 0);
}

void DrawEffectLevel() {
    const int32_t level = config.effectLevel;
    // The two ends carry a MIN or MAX label and move the number left, to 430 rather than 457.
    if (level == 0 || level == 4) {
        DrawText(level == 0 ? "EFFECT LEVEL                   (MIN)" : "EFFECT LEVEL                   (MAX)",
                 OPTION_EFFECT_LEVEL);
        DrawNumber(level, 430, OPTION_EFFECT_LEVEL);
    } else {
        DrawText("EFFECT LEVEL               ", OPTION_EFFECT_LEVEL);
        DrawNumber(level, 457, OPTION_EFFECT_LEVEL);
    }
}

void DrawItemAlpha(const CMover* screen) {
    const int32_t y = RowY(OPTION_ITEM_ALPHA);
    DrawText("ITEM ALPHA PARAM ", OPTION_ITEM_ALPHA);
    DrawNumber(config.itemAlpha, 468, OPTION_ITEM_ALPHA);
    SetBlendMode(BLEND_TRANSLUCENT, config.itemAlpha);
    // The star uses the configured item alpha and cycles through 20 frames, so the preview shows
    // the chosen translucency.
    DrawImageRotated(425, y, 0.5, 0.0, star_M[screen->age % 20], 1, 0);
    // The light's strength follows v = age*48 mod 328. It equals v while v is below 164, then 164
    // - v/2, so v 144 gives 144 and v 192 gives 68: it rises, then fades each cycle.
    const int32_t v = screen->age * 48 % 328;
    SetBlendMode(BLEND_ADD_LIGHT, v < 164 ? v : 164 - v / 2);
    DrawImageRotated(425, y, 1.0, DegToRadF(screen->age % 360 * 4.5), PreviewLight(), 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

// Arrows where a step is possible; the score style has CLASSIC as its top.
void DrawOptionArrows(const CMover* screen) {
    struct Range {
        int32_t value, low, high;
    };
    // The entries follow OptionRow order 0 to 5, since the loop indexes them by row. The score
    // style is negated so that CLASSIC (0) is the high end: at CLASSIC only the left arrow shows,
    // and at WORLD (-1) only the right one, matching StepOption.
    const Range ranges[] = {{config.effectLevel, 0, 4},   {config.itemAlpha, 0, 255},
                            {config.itemLayer, 0, 2},     {config.seVolumeLevel, 0, 9},
                            {config.musicVolume, 0, 100}, {-config.scoreDisplay, -WORLD, CLASSIC}};
    const double a = ArrowBob(screen->age, 16, 50);
    for (int32_t row = 0; row <= OPTION_SCORE_DISPLAY; row++) {
        const Range& r = ranges[row];
        if (r.value > r.low) DrawLeftArrow(395 - a, RowY(row), 0.5);
        if (r.value < r.high) DrawRightArrow(512 + a, RowY(row), 0.5);
    }
}
} // namespace

void UpdateOptionMenu(CMover* screen) {
    MenuCursorY(screen, OPTION_ROWS);
    // StepOption may rewrite the row (to the top on DEFAULT, to MENU_OPTIONS on return), so it is
    // stored back into vy afterwards.
    int32_t row = static_cast<int32_t>(screen->vy);
    if (menuRepeatDelay == 0) StepOption(screen, &row);
    screen->vy = row;
    screen->age++;
}

void UpdateKeyConfig(CMover* screen) {
    MenuCursorY(screen, KEY_CONFIG_ROWS);
    const int32_t row = static_cast<int32_t>(screen->vy);
    if (FreshPress()) {
        // The whole input word is the candidate button, so only a press that IsButtonMask accepts
        // is bound.
        const int32_t w = static_cast<int32_t>(inputBits);
        if (row <= KEY_ROW_PAUSE) {
            if (IsButtonMask(w)) Bind(row, w);
        } else if (row == KEY_ROW_DEFAULT) {
            if (DecideHeld()) {
                PlayCursorSe();
                DefaultBindings(); // the saved ones wait for RETURN MAIN MENU
            }
        } else {
            if (DecideHeld()) {
                PlayCursorSe();
                ReturnToMainMenu(screen, MENU_KEY_CONFIG);
            }
            // Any fresh press on the last row saves, decide or not.
            SaveConfig();
        }
    }
    screen->age++;
}

void DrawOptionMenu(CMover* screen) {
    const int32_t row = static_cast<int32_t>(screen->vy);
    DrawSubScreenBackdrop(screen, BACKDROP_ALPHA, MENU_OPTIONS, 375);
    if (row >= 0 && row < OPTION_ROWS)
        DrawImageRotated(250, 380, 1.0, 0.0, explanationPictures[OPTION_PICTURES[row]], 1, 0);
    // The bar is 26 long on the value rows, 9 on DEFAULT and 15 on RETURN MAIN MENU.
    DrawMenuCursorBar(screen, row, 100, 65, row <= OPTION_SCORE_DISPLAY ? 26 : row == OPTION_DEFAULT ? 9 : 15, 0,
                      25);
    DrawOptionArrows(screen);
    DrawEffectLevel();
    DrawItemAlpha(screen);
    static constexpr const char* LAYERS[3] = {"ITEM DRAW LAYER               LOW",
                                              "ITEM DRAW LAYER               MID",
                                              "ITEM DRAW LAYER              HIGH"};
    // A layer outside 0 to 2 draws no text rather than reading past LAYERS.
    if (config.itemLayer >= 0 && config.itemLayer <= 2) DrawText(LAYERS[config.itemLayer], OPTION_ITEM_LAYER);
    DrawText("SE VOLUME LEVEL", OPTION_SE_LEVEL);
    DrawNumber(config.seVolumeLevel, 454, OPTION_SE_LEVEL);
    DrawText("MUSIC VOLUME LEVEL", OPTION_MUSIC_VOLUME);
    DrawNumber(config.musicVolume, 460, OPTION_MUSIC_VOLUME);
    DrawText(config.scoreDisplay == CLASSIC ? "SCORE DISP                   CLASSIC"
                                            : "SCORE DISP                    WORLD ",
             OPTION_SCORE_DISPLAY);
    DrawText("DEFAULT", OPTION_DEFAULT);
    DrawText("RETURN MAIN MENU", OPTION_RETURN);
}

void DrawKeyConfig(CMover* screen) {
    const int32_t row = static_cast<int32_t>(screen->vy);
    DrawSubScreenBackdrop(screen, BACKDROP_ALPHA, MENU_KEY_CONFIG, 355);
    DrawMenuCursorBar(screen, row, 110, 65, 23, 0, 25);
    // The masks are listed in KeyConfigRow order, so row r shows its own binding as a button
    // number.
    const int32_t bindings[4] = {shotMask, lockMask, breakMask, pauseMask};
    for (int32_t r = 0; r < KEY_CONFIG_ROWS; r++) {
        DrawText(KEY_ROW_TEXTS[r], r);
        if (r <= KEY_ROW_PAUSE)
            DrawDigitsLeadingZero(ButtonNumberOfMask(bindings[r]), 430, RowY(r), 1.0, font_0123456789_score, 0);
    }
    if (row >= 0 && row < KEY_CONFIG_ROWS)
        DrawImageRotated(250, 380, 1.0, 0.0, explanationPictures[KEY_PICTURES[row]], 1, 0);
}

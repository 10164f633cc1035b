// The options and the key configuration, two screens of the title menu
// object. The options edit Config at once (effect level, star-item alpha and
// layer, sound-effect and music levels, score style, defaults); the key
// configuration edits the live bindings (main shot is also decide, lock-on
// is also back). Both save Config from their last row, in every frame it is
// processed.
#pragma once
#include <cstdint>

class CMover;

enum OptionRow : int32_t {
    OPTION_EFFECT_LEVEL = 0,
    OPTION_ITEM_ALPHA = 1,
    OPTION_ITEM_LAYER = 2,
    OPTION_SE_LEVEL = 3,
    OPTION_MUSIC_VOLUME = 4,
    OPTION_SCORE_DISPLAY = 5,
    OPTION_DEFAULT = 6,
    OPTION_RETURN = 7,
};
constexpr int32_t OPTION_ROWS = 8;

enum KeyConfigRow : int32_t {
    KEY_ROW_SHOT = 0,
    KEY_ROW_LOCK = 1,
    KEY_ROW_BREAK = 2,
    KEY_ROW_PAUSE = 3,
    KEY_ROW_DEFAULT = 4,
    KEY_ROW_RETURN = 5,
};
constexpr int32_t KEY_CONFIG_ROWS = 6;

void UpdateOptionMenu(CMover* screen);
void DrawOptionMenu(CMover* screen);
void UpdateKeyConfig(CMover* screen);
void DrawKeyConfig(CMover* screen);

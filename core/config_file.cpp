/*
 * Keeps the single global options record and moves it between memory and the saved record file.
 * LoadConfig reads the file and rejects it unless valid is 1. It then repairs out-of-range fields
 * from DEFAULT_CONFIG and copies the saved masks into the live button masks. SaveConfig copies the
 * live masks back and writes the record. The adjusters change one option in place through a member
 * pointer, so each option's bounds sit in one OptionRange that both the adjusters and the repair
 * pass use.
 */
#include "core/config_file.h"

#include <algorithm>

#include "core/input.h"
#include "core/saved_record.h"

Config config = {};

namespace {

constinit SavedRecordFile configFile(CONFIG_FILE_PATH, sizeof(Config));

// Listed in Config's field order, so valid starts at 0 and the last six values are the button
// masks.
constexpr Config DEFAULT_CONFIG = {0, 4, 180, 1, 9, 60, 0, 0, 0, 16, 32, 64, 16, 32, 2048};

// A member pointer with inclusive bounds; one entry serves both the adjuster and the load-time
// repair check for its option.
struct OptionRange {
    int32_t Config::*field;
    int32_t low;
    int32_t high;
};

constexpr OptionRange EFFECT_LEVEL = {&Config::effectLevel, 0, 4};
constexpr OptionRange ITEM_ALPHA = {&Config::itemAlpha, 0, 255};
constexpr OptionRange ITEM_LAYER = {&Config::itemLayer, 0, 2};
constexpr OptionRange SE_VOLUME_LEVEL = {&Config::seVolumeLevel, 0, 9};
constexpr OptionRange MUSIC_VOLUME = {&Config::musicVolume, 0, 100};
constexpr OptionRange SCORE_DISPLAY = {&Config::scoreDisplay, 0, 1};
// Only these six options are range-checked on load; the reserved words are not in any table and
// are taken as read.
constexpr OptionRange OPTION_RANGES[] = {EFFECT_LEVEL, ITEM_ALPHA, ITEM_LAYER,
                                         SE_VOLUME_LEVEL, MUSIC_VOLUME, SCORE_DISPLAY};

// The six saved masks, which are judged by IsButtonMask instead of by a range.
constexpr int32_t Config::*MASK_FIELDS[] = {&Config::shotButton,   &Config::lockButton,
                                            &Config::breakButton,  &Config::decideButton,
                                            &Config::cancelButton, &Config::pauseButton};

bool Adjust(const OptionRange& range, int delta) {
    // Widened to 64 bits so a large delta cannot overflow before clamping; itemAlpha 250 with
    // delta 10 sums to 260, is stored as 255, and the call returns false.
    const int64_t sum = int64_t{config.*range.field} + delta;
    config.*range.field = static_cast<int32_t>(std::clamp<int64_t>(sum, range.low, range.high));
    return sum >= range.low && sum <= range.high;
}

// Replaces every out-of-range field by its default; true when none was.
bool RepairOptions(Config* record) {
    bool intact = true;
    for (const OptionRange& range : OPTION_RANGES) {
        const int32_t value = record->*range.field;
        if (value < range.low || value > range.high) {
            record->*range.field = DEFAULT_CONFIG.*range.field;
            intact = false;
        }
    }
    for (int32_t Config::*field : MASK_FIELDS) {
        if (!IsButtonMask(record->*field)) {
            record->*field = DEFAULT_CONFIG.*field;
            intact = false;
        }
    }
    return intact;
}

} // namespace

void ResetConfig() {
    // DEFAULT_CONFIG has valid 0, so valid is carried over to keep a reset from changing whether
    // the record counts as written.
    const int32_t valid = config.valid;
    config = DEFAULT_CONFIG;
    config.valid = valid;
}

bool LoadConfig() {
    Config read = {};
    if (configFile.Read(&read) != SavedRecordFile::ReadResult::READ) {
        ResetConfig();
        return false;
    }
    config = read;
    // A read record whose valid word is not 1 goes to Reject before the defaults are used; both
    // failure paths return before RestoreButtonMasks, so the live masks stay as they were.
    if (config.valid != 1) {
        configFile.Reject();
        ResetConfig();
        return false;
    }
    // An intact record goes to MarkHeld, while one that needed repair asks the file to
    // KeepOriginal; both paths then load the live masks.
    if (RepairOptions(&config)) {
        configFile.MarkHeld(&config);
    } else {
        configFile.KeepOriginal();
    }
    RestoreButtonMasks();
    return true;
}

void RestoreButtonMasks() {
    shotMask = config.shotButton;
    lockMask = config.lockButton;
    breakMask = config.breakButton;
    decideMask = config.decideButton;
    cancelMask = config.cancelButton;
    pauseMask = config.pauseButton;
}

bool SaveConfig() {
    config.shotButton = shotMask;
    config.lockButton = lockMask;
    config.breakButton = breakMask;
    // Decide and cancel are copied from the just-stored shot and lock, not from decideMask and
    // cancelMask.
    config.decideButton = config.shotButton;
    config.cancelButton = config.lockButton;
    config.pauseButton = pauseMask;
    // Set to 1 before writing so the next LoadConfig accepts the file.
    config.valid = 1;
    // Called every frame while the options' last row is selected.
    return configFile.Write(&config);
}

// Each returns Adjust's result, so false tells the caller the value stopped at a bound.
bool AdjustEffectLevel(int delta) { return Adjust(EFFECT_LEVEL, delta); }
bool AdjustItemAlpha(int delta) { return Adjust(ITEM_ALPHA, delta); }
bool AdjustItemLayer(int delta) { return Adjust(ITEM_LAYER, delta); }
bool AdjustSeVolumeLevel(int delta) { return Adjust(SE_VOLUME_LEVEL, delta); }
bool AdjustMusicVolumeLevel(int delta) { return Adjust(MUSIC_VOLUME, delta); }

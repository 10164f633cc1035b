// The options record "data\config.dat": effect level, star-item look, volumes,
// score style and the saved button bindings.
#pragma once
#include <cstddef>
#include <cstdint>

// Stored as the raw little-endian image of this record: 15 int32 words,
// 60 bytes, no header.
struct Config {
    int32_t valid;         //  0: 1 in a written file; anything else means defaults
    int32_t effectLevel;   //  4: 0..4, default 4 (how many effects are drawn)
    int32_t itemAlpha;     //  8: 0..255, default 180 (star items)
    int32_t itemLayer;     // 12: 0 LOW, 1 MID, 2 HIGH, default 1 (star items)
    int32_t seVolumeLevel; // 16: 0..9, default 9; sound effects at (level + 1) / 10
    int32_t musicVolume;   // 20: 0..100, default 60
    int32_t reserved24;    // 24: 0, unused
    int32_t scoreDisplay;  // 28: 0 CLASSIC, 1 WORLD, default 0
    int32_t reserved32;    // 32: 0, unused
    int32_t shotButton;    // 36: mask, default 16
    int32_t lockButton;    // 40: mask, default 32; replay fast-forward x4
    int32_t breakButton;   // 44: mask, default 64; replay fast-forward x32
    int32_t decideButton;  // 48: mask, default 16; pause menu decide
    int32_t cancelButton;  // 52: mask, default 32
    int32_t pauseButton;   // 56: mask, default 2048; the in-game pause test
};
static_assert(sizeof(Config) == 60);
static_assert(offsetof(Config, valid) == 0);
static_assert(offsetof(Config, effectLevel) == 4);
static_assert(offsetof(Config, itemAlpha) == 8);
static_assert(offsetof(Config, itemLayer) == 12);
static_assert(offsetof(Config, seVolumeLevel) == 16);
static_assert(offsetof(Config, musicVolume) == 20);
static_assert(offsetof(Config, scoreDisplay) == 28);
static_assert(offsetof(Config, shotButton) == 36);
static_assert(offsetof(Config, lockButton) == 40);
static_assert(offsetof(Config, breakButton) == 44);
static_assert(offsetof(Config, decideButton) == 48);
static_assert(offsetof(Config, cancelButton) == 52);
static_assert(offsetof(Config, pauseButton) == 56);

constexpr const char* CONFIG_FILE_PATH = "data\\config.dat";

extern Config config; // the one options record

// Reads "data\config.dat". A file of exactly 60 bytes whose valid word is 1 is
// taken, each out-of-range field replaced by its default, and the live
// ButtonMap set from its six masks: true. Missing, wrong size or not valid:
// the defaults (the live masks stay as SetDefaultButtons left them): false.
// A rejected file, or the original of a repaired one, is kept aside as
// ".bad" (".bad.2", ...) before the next save writes over it; one that could
// not be read is never written over.
bool LoadConfig();
// The live button masks from the saved bindings.
void RestoreButtonMasks();
// Copies the live shot, lock, break and pause masks into the record (decide =
// shot, cancel = lock), sets valid and writes the file atomically, only when
// the record differs from what the file was last known to hold (the option
// screens save every frame). False, with a message on the debugger output,
// when it cannot be written (old file kept).
bool SaveConfig();
// Every option and saved mask to its default; valid and the live masks untouched.
void ResetConfig();

// Option screen adjusters: add delta and clamp to the option's range; true
// when the sum was inside the range, false when it had to be clamped.
bool AdjustEffectLevel(int delta);      // 0..4
bool AdjustItemAlpha(int delta);        // 0..255
bool AdjustItemLayer(int delta);        // 0..2
bool AdjustSeVolumeLevel(int delta);    // 0..9
bool AdjustMusicVolumeLevel(int delta); // 0..100

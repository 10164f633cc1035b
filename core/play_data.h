// The progress record "data\playData.dat": play time and counts, shop points
// and purchases, continue credits, progress per mode and the start-up
// dialog's display choices.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int SHOP_ROW_COUNT = 80;

// Per-mode arrays here run ORIGINAL, SIMPLE, UNLIMITED (not the GameMode order).
constexpr int PLAY_ORIGINAL = 0;
constexpr int PLAY_SIMPLE = 1;
constexpr int PLAY_UNLIMITED = 2;

// Stored as the raw little-endian image of this record, 184 bytes, no header.
struct PlayData {
    int32_t totalPlayFrames;            //   0: gameplay frames ever played (not replays)
    int32_t playCount[3];               //   4: runs started, per mode (order above)
    int32_t itemPoints;                 //  16: shop currency, 0..999,999,999
    int32_t continueCredits;            //  20: 0..9
    int32_t stageSelectGauge;           //  24: break gauge at a single-stage start, 0..9216
    int32_t version;                    //  28: 100 in a written file
    int32_t progress[3];                //  32: ProgressLevel reached, per mode (order above)
    uint8_t shopFlags[SHOP_ROW_COUNT];  //  44: 1 = shop row bought
    uint8_t reserved[48];               // 124: never written by the game
    int32_t windowMode;                 // 172: 0 window, 1 full screen, 2 full screen 720x480
    int32_t colorDepth32;               // 176: 1 = 32-bit colour, 0 = 16-bit
    int32_t vsyncOff;                   // 180: 1 = no vertical-sync wait
};
static_assert(sizeof(PlayData) == 184);
static_assert(offsetof(PlayData, playCount) == 4);
static_assert(offsetof(PlayData, itemPoints) == 16);
static_assert(offsetof(PlayData, continueCredits) == 20);
static_assert(offsetof(PlayData, stageSelectGauge) == 24);
static_assert(offsetof(PlayData, version) == 28);
static_assert(offsetof(PlayData, progress) == 32);
static_assert(offsetof(PlayData, shopFlags) == 44);
static_assert(offsetof(PlayData, reserved) == 124);
static_assert(offsetof(PlayData, windowMode) == 172);
static_assert(offsetof(PlayData, colorDepth32) == 176);
static_assert(offsetof(PlayData, vsyncOff) == 180);

constexpr int32_t PLAY_DATA_VERSION = 100;
constexpr int32_t ITEM_POINTS_MAX = 999999999;
constexpr int32_t CONTINUE_CREDITS_MAX = 9;
constexpr int32_t STAGE_SELECT_GAUGE_MAX = 9216;
constexpr int32_t PROGRESS_LEVEL_MAX = 14;
constexpr const char* PLAY_DATA_FILE_PATH = "data\\playData.dat";

extern PlayData playData; // the one progress record

// Reads "data\playData.dat": a file of exactly 184 bytes with version 100 is
// taken, each counter clamped to its range (the display choices are kept as
// they stand for the dialog): true. Missing, wrong size or wrong version:
// playData keeps what it holds: false. A rejected file, or the original of a
// clamped one, is kept aside as ".bad" (".bad.2", ...) before the next save
// writes over it; one that could not be read is never written over.
bool LoadPlayData();
// Sets version 100 and writes the file atomically; false, with a message on
// the debugger output, when it cannot be written (old file kept).
bool SavePlayData();
// Index into playCount / progress for a GameMode value (0 SIMPLE, 1 ORIGINAL,
// 2 UNLIMITED); -1 for any other value.
int PlayDataModeIndex(int gameMode);
// Raises the current game mode's progress to level; nothing in single-stage
// play or while a replay plays.
void RecordProgress(int level);
// The largest progress of the three modes.
int BestProgress();
// One more run started in mode (a GameMode value).
void CountPlay(int mode);

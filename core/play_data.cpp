/*
 * Keeps the one progress record in memory and moves it to and from its file through a
 * SavedRecordFile sized to the record. Loading takes a file only if it was read and carries the
 * current version, clamps its counters, and has the original kept aside whenever clamping changed
 * a byte. RecordProgress and CountPlay first turn a GameMode value into the record's own ORIGINAL,
 * SIMPLE, UNLIMITED order.
 */
#include "core/play_data.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/run_state.h"
#include "core/saved_record.h"

PlayData playData = {};

namespace {

// constinit makes the file object constant-initialised, so it is ready before any dynamic
// initialiser runs.
constinit SavedRecordFile playDataFile(PLAY_DATA_FILE_PATH, sizeof(PlayData));

// Counters out of their range would index the shop and menus wrongly or
// overflow when counted on. The display choices stay as they are: the dialog
// shows an unknown one with no button checked. True when nothing changed.
bool ClampCounters(PlayData* record) {
    // The untouched copy lets the closing memcmp tell whether any clamp changed a byte, for
    // example itemPoints of -5 becoming 0.
    const PlayData read = *record;
    record->totalPlayFrames = std::max(record->totalPlayFrames, 0);
    for (int32_t& count : record->playCount) {
        count = std::max(count, 0);
    }
    record->itemPoints = std::clamp(record->itemPoints, 0, ITEM_POINTS_MAX);
    record->continueCredits = std::clamp(record->continueCredits, 0, CONTINUE_CREDITS_MAX);
    record->stageSelectGauge = std::clamp(record->stageSelectGauge, 0, STAGE_SELECT_GAUGE_MAX);
    for (int32_t& level : record->progress) {
        level = std::clamp(level, 0, PROGRESS_LEVEL_MAX);
    }
    for (uint8_t& bought : record->shopFlags) {
        // Any non-zero flag byte becomes exactly 1.
        bought = std::min<uint8_t>(bought, 1);
    }
    return std::memcmp(&read, record, sizeof read) == 0;
}

} // namespace

bool LoadPlayData() {
    PlayData read = {};
    // Any result but READ leaves playData as it was.
    if (playDataFile.Read(&read) != SavedRecordFile::ReadResult::READ) {
        return false;
    }
    if (read.version != PLAY_DATA_VERSION) {
        playDataFile.Reject();
        return false;
    }
    // A clamped record is still taken; only the file's original is set aside.
    if (!ClampCounters(&read)) {
        playDataFile.KeepOriginal();
    }
    playData = read;
    return true;
}

bool SavePlayData() {
    playData.version = PLAY_DATA_VERSION;
    return playDataFile.Write(&playData);
}

int PlayDataModeIndex(int gameMode) {
    switch (gameMode) {
    case MODE_SIMPLE: return PLAY_SIMPLE;
    case MODE_ORIGINAL: return PLAY_ORIGINAL;
    case MODE_UNLIMITED: return PLAY_UNLIMITED;
    default: return -1;
    }
}

void RecordProgress(int level) {
    // Single-stage starts and replays never raise progress.
    if (stageSelectStage > 0 || replayState == REPLAY_PLAYING) {
        return;
    }
    const int index = PlayDataModeIndex(gameMode);
    if (index >= 0) {
        playData.progress[index] = std::max(playData.progress[index], level);
    }
}

int BestProgress() {
    return std::max({playData.progress[0], playData.progress[1], playData.progress[2]});
}

void CountPlay(int mode) {
    const int index = PlayDataModeIndex(mode);
    // Stops at INT32_MAX rather than wrapping to a negative count.
    if (index >= 0 && playData.playCount[index] < INT32_MAX) {
        ++playData.playCount[index];
    }
}

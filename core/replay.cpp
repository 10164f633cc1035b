#include "core/replay.h"

#include <algorithm>
#include <cstring>

#include "core/config_file.h"
#include "core/hooks.h"
#include "core/input.h"
#include "core/run_state.h"
#include "core/saved_record.h"
#include "core/world.h"
#include "platform/random.h"

ReplayRecord recordingBuffer;
ReplayRecord replaySlots[REPLAY_SLOT_COUNT];
// Never dangling: a playback started without the browser reads an empty slot.
ReplayRecord* playbackRecord = &replaySlots[0];
int32_t replayIndex = 0;
uint8_t takeoffSkipped = 0;

namespace {

constexpr int32_t LAST_STEP = REPLAY_STEPS - 1;

SavedRecordFile replayFile(REPLAY_FILE_PATH, sizeof replaySlots);
// The slot as it stood before a save, put back when the file cannot be written.
ReplayRecord slotBeforeSave;

bool InRange(int32_t value, int32_t lo, int32_t hi) { return value >= lo && value <= hi; }

// The mode, ship and masks become indices and bindings when the slot plays.
bool IsPlayable(const ReplayRecord& record) {
    if (record.used != 1) return false;
    if (!InRange(record.stageScores.mode, MODE_SIMPLE, MODE_UNLIMITED)) return false;
    if (!InRange(record.score.shipType, 0, 2)) return false;
    if (record.takeoffSkipped > 1) return false;
    return std::all_of(std::begin(record.buttons), std::end(record.buttons), IsButtonMask);
}

} // namespace

bool RecordReplayInput(InputBits word) {
    recordingBuffer.inputs[replayIndex] = word;
    replayIndex++;
    if (replayIndex > LAST_STEP) replayState = REPLAY_OFF; // full
    return true;
}

bool PlayReplayInput() {
    // Past the end the last word repeats.
    inputBits = playbackRecord->inputs[std::min(replayIndex, LAST_STEP)];
    replayIndex = std::min(replayIndex + 1, LAST_STEP);
    return true;
}

void StartReplayRecording() {
    SeedRandom(REPLAY_SEED);
    replayIndex = 0;
    if (replayState == REPLAY_OFF && stageSelectStage == 0) {
        // No tail of an earlier, longer run ends up in the saved replay.
        std::fill(std::begin(recordingBuffer.inputs), std::end(recordingBuffer.inputs), 0);
        replayState = REPLAY_RECORDING;
    }
}

bool StartReplayPlayback(int slot) {
    if (slot < 0 || slot >= REPLAY_SLOT_COUNT || replaySlots[slot].used != 1) return false;
    ReplayRecord& record = replaySlots[slot];
    playbackRecord = &record;
    replayIndex = 0;
    replayState = REPLAY_PLAYING;
    shotMask = record.buttons[REPLAY_SHOT];
    lockMask = record.buttons[REPLAY_LOCK];
    breakMask = record.buttons[REPLAY_BREAK];
    decideMask = record.buttons[REPLAY_DECIDE];
    cancelMask = record.buttons[REPLAY_CANCEL];
    pauseMask = record.buttons[REPLAY_PAUSE];
    gameMode = record.stageScores.mode;
    gameHooks.initShip(&gameWorld.playerShip, record.score.shipType);
    stageSelectStage = 0;
    stageSelectBoss = 0;
    stageStartPoint = 0;
    ResetRun();
    return true;
}

void ClearReplaySlots() {
    for (ReplayRecord& slot : replaySlots) slot.used = 0;
}

bool LoadReplays() {
    if (replayFile.Read(replaySlots) != SavedRecordFile::ReadResult::READ) {
        ClearReplaySlots();
        return false;
    }
    bool repaired = false;
    for (ReplayRecord& slot : replaySlots) {
        if (slot.used != 0 && !IsPlayable(slot)) {
            slot.used = 0;
            repaired = true;
        }
        char& nameEnd = slot.score.name[SCORE_NAME_SIZE - 1];
        repaired = repaired || nameEnd != '\0';
        nameEnd = '\0';
    }
    // The next save writes every slot: the emptied ones would be lost.
    if (repaired) replayFile.KeepOriginal();
    return true;
}

bool SaveReplay(int slot) {
    if (slot < 0 || slot >= REPLAY_SLOT_COUNT) return false;
    ReplayRecord& record = replaySlots[slot];
    slotBeforeSave = record;
    record.used = 1;
    std::copy(std::begin(recordingBuffer.inputs), std::end(recordingBuffer.inputs), record.inputs);
    record.score.CopyFrom(runScore);
    record.stageScores.CopyFrom(runStageScores);
    const int32_t buttons[6] = {config.shotButton,   config.lockButton,   config.breakButton,
                                config.decideButton, config.cancelButton, config.pauseButton};
    std::copy(std::begin(buttons), std::end(buttons), record.buttons);
    record.takeoffSkipped = takeoffSkipped;
    if (replayFile.Write(replaySlots)) return true;
    // The list must not show a replay that is not in the file.
    record = slotBeforeSave;
    return false;
}

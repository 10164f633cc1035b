// Replays: the input word of every logic step of a run from stage 1 on a
// fixed seed, the record being recorded, and the 20 saved replays of
// "replay\replay.dat".
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/score.h"
#include "platform/types.h"

constexpr int32_t REPLAY_STEPS = 432000; // two hours of logic steps
constexpr int REPLAY_SLOT_COUNT = 20;
constexpr uint32_t REPLAY_SEED = 77777;
constexpr const char* REPLAY_FILE_PATH = "replay\\replay.dat";

// One replay. Stored as the raw little-endian image of this record,
// 1,728,260 bytes; the file is the 20 slots one after another, no header.
struct ReplayRecord {
    uint8_t used = 0;                    //         0: 1 = the slot holds a replay
    uint8_t reserved1[3] = {};           //         1: padding
    InputBits inputs[REPLAY_STEPS] = {}; //         4: one word per logic step
    ScoreEntry score;                    // 1,728,004: the run's score and ship type
    StageScoreRecord stageScores;        // 1,728,124: its mode word is the run's game mode
    uint8_t reserved196[36] = {};        // 1,728,196: never written
    int32_t buttons[6] = {};             // 1,728,232: masks, in ReplayButton order
    uint8_t takeoffSkipped = 0;          // 1,728,256: 1 = the take-off was skipped
    uint8_t reserved257[3] = {};         // 1,728,257: padding
};
static_assert(sizeof(ReplayRecord) == 1728260);
static_assert(offsetof(ReplayRecord, inputs) == 4);
static_assert(offsetof(ReplayRecord, score) == 1728004);
static_assert(offsetof(ReplayRecord, stageScores) == 1728124);
static_assert(offsetof(ReplayRecord, buttons) == 1728232);
static_assert(offsetof(ReplayRecord, takeoffSkipped) == 1728256);
static_assert(sizeof(ReplayRecord) * REPLAY_SLOT_COUNT == 34565200);

enum ReplayButton {
    REPLAY_SHOT,
    REPLAY_LOCK,
    REPLAY_BREAK,
    REPLAY_DECIDE,
    REPLAY_CANCEL,
    REPLAY_PAUSE,
};

extern ReplayRecord recordingBuffer;
extern ReplayRecord replaySlots[REPLAY_SLOT_COUNT];
extern ReplayRecord* playbackRecord;
extern int32_t replayIndex;    // next word; REPLAY_STEPS only once a recording ran full
extern uint8_t takeoffSkipped; // in the run being recorded

// Per logic step while recording: stores the word; a full buffer ends the recording.
bool RecordReplayInput(InputBits word);
// Per logic step while playing: inputBits := the recorded word; past the
// end the last word repeats.
bool PlayReplayInput();

// The first step of stage 1: the fixed seed and the first word; recording
// starts (on a cleared buffer) unless a replay plays or the run is single-stage.
void StartReplayRecording();
// The replay browser's choice: plays slot with its buttons, mode and ship,
// from a fresh run. False for an empty slot or one out of range.
bool StartReplayPlayback(int slot);

void ClearReplaySlots();
// Reads the file into the slots: false when it is missing, unreadable or not
// exactly 20 records (all slots empty). A slot whose mode, ship, buttons or
// flags are out of range is emptied. A wrong file, or the original of one
// with emptied slots, is kept aside as ".bad" (".bad.2", ...) before the next
// save; one that could not be read is never written over.
bool LoadReplays();
// Stores the recorded run in slot (0..19) and writes the whole file
// atomically: false, the old file and the slot intact, when it cannot be written.
bool SaveReplay(int slot);

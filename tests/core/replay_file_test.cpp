// Replay words recorded and played per step, and the 20-slot replay file:
// its layout, a damaged file and a failed save.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/config_file.h"
#include "core/input.h"
#include "core/replay.h"
#include "core/run_state.h"
#include "core/world.h"
#include "platform/random.h"
#include "saved_file_dir.h"

namespace {

// Judging from the file size below, one record is 34565200 / 20 = 1728260 bytes.
constexpr size_t RECORD_SIZE = sizeof(ReplayRecord);
constexpr const char* HOST_FILE = "replay/replay.dat";

// The whole file in one read (the file is 34.5 MB).
std::vector<uint8_t> FileBytes(const char* path) {
    std::vector<uint8_t> bytes;
    std::error_code error;
    // A missing file returns an empty vector instead of throwing, so comparing against it simply
    // fails.
    const auto size = std::filesystem::file_size(path, error);
    if (error) return bytes;
    bytes.resize(size);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    return bytes;
}

class ReplayTest : public SavedFileDirTest {
protected:
    void SetUp() override {
        SavedFileDirTest::SetUp();
        Clear();
        LoadReplays(); // no file here: forgets any earlier file
    }
    void TearDown() override {
        Clear();
        SavedFileDirTest::TearDown();
    }
    // Resets every global that the recording, playback and save code read, so no test leaks state
    // into the next. playbackRecord is pointed back at slot 0.
    static void Clear() {
        ResetConfig();
        ClearReplaySlots();
        std::memset(recordingBuffer.inputs, 0, sizeof recordingBuffer.inputs);
        replayIndex = 0;
        replayState = REPLAY_OFF;
        stageSelectStage = 0;
        playbackRecord = &replaySlots[0];
        takeoffSkipped = 0;
        inputBits = 0;
        runScore = ScoreEntry{};
        runStageScores = StageScoreRecord{};
    }
    // A playable slot as the game saves it.
    static void FillSlot(ReplayRecord& slot, int32_t firstWord) {
        // These values pass the load checks: used is 1, mode and ship are in range, each button
        // mask has a single bit and take-off stays 0. The cases in SlotsOutOfRangeAreEmptied break
        // them one at a time.
        slot.used = 1;
        slot.inputs[0] = firstWord;
        slot.stageScores.mode = MODE_ORIGINAL;
        slot.score.shipType = 1;
        const int32_t buttons[6] = {16, 32, 64, 16, 32, 2048};
        std::memcpy(slot.buttons, buttons, sizeof buttons);
    }
};

TEST_F(ReplayTest, RecordingStopsWhenTheBufferIsFull) {
    replayState = REPLAY_RECORDING;
    // Starting two words from the end, the first call leaves recording on. The second fills the
    // last word, the index reaches REPLAY_STEPS and recording turns off.
    replayIndex = REPLAY_STEPS - 2;
    RecordReplayInput(5);
    EXPECT_EQ(replayState, REPLAY_RECORDING);
    RecordReplayInput(6);
    EXPECT_EQ(recordingBuffer.inputs[REPLAY_STEPS - 1], 6);
    EXPECT_EQ(replayIndex, REPLAY_STEPS);
    EXPECT_EQ(replayState, REPLAY_OFF);
}

TEST_F(ReplayTest, PlaybackPastTheEndRepeatsTheLastWord) {
    ReplayRecord& slot = replaySlots[2];
    slot.inputs[REPLAY_STEPS - 2] = 7;
    slot.inputs[REPLAY_STEPS - 1] = 9;
    playbackRecord = &slot;
    // Playback reads the word at the index and then advances it, but no further than the last
    // step. From REPLAY_STEPS - 2 it yields 7, then 9 for good, with the index held at
    // REPLAY_STEPS - 1.
    replayIndex = REPLAY_STEPS - 2;
    const InputBits expected[] = {7, 9, 9, 9};
    for (InputBits word : expected) {
        PlayReplayInput();
        EXPECT_EQ(inputBits, word);
        EXPECT_EQ(replayIndex, REPLAY_STEPS - 1);
    }
    // Right after a recording ran full the index is one past the end.
    replayIndex = REPLAY_STEPS;
    // An index of REPLAY_STEPS is first pulled back to the last step and then read.
    PlayReplayInput();
    EXPECT_EQ(inputBits, 9);
    EXPECT_EQ(replayIndex, REPLAY_STEPS - 1);
}

TEST_F(ReplayTest, RecordingStartsOnTheFixedSeedWithAClearBuffer) {
    SeedRandom(77777);
    const int32_t firstDraw = RandomUpTo(1000000);
    recordingBuffer.inputs[REPLAY_STEPS - 1] = 3; // an earlier, longer run
    replayIndex = 500;
    // This extra draw moves the generator on, so the equal draw below can only come from
    // StartReplayRecording seeding again.
    RandomUpTo(5);
    StartReplayRecording();
    EXPECT_EQ(replayState, REPLAY_RECORDING);
    EXPECT_EQ(replayIndex, 0);
    // The last word is the far end of the buffer, so it being zero shows the whole earlier
    // recording was cleared.
    EXPECT_EQ(recordingBuffer.inputs[REPLAY_STEPS - 1], 0);
    EXPECT_EQ(RandomUpTo(1000000), firstDraw);

    // Playback and single-stage play take the seed but record nothing.
    for (int32_t state : {REPLAY_PLAYING, REPLAY_OFF}) {
        // Recording starts only from REPLAY_OFF with no stage selected, as in the first call
        // above. Playing, or a selected stage, resets the index but leaves the state and the
        // buffer alone.
        replayState = state;
        stageSelectStage = state == REPLAY_OFF ? 2 : 0;
        recordingBuffer.inputs[0] = 4;
        replayIndex = 9;
        StartReplayRecording();
        EXPECT_EQ(replayState, state);
        EXPECT_EQ(replayIndex, 0);
        EXPECT_EQ(recordingBuffer.inputs[0], 4);
    }
}

TEST_F(ReplayTest, SaveIntoSlotSevenWithoutAFileWritesAllTwenty) {
    // With no file on disk the load returns false. The save must still write all 20 records, with
    // only slot 7 marked used.
    EXPECT_FALSE(LoadReplays());
    recordingBuffer.inputs[0] = 0x11;
    recordingBuffer.inputs[REPLAY_STEPS - 1] = 0x22;
    runScore = ScoreEntry(2, 345);
    runScore.shipType = 2;
    runScore.dateTime[4] = 59;
    std::strcpy(runScore.name, "PILOT");
    runStageScores.mode = MODE_UNLIMITED;
    runStageScores.low[3] = 42;
    config.shotButton = 0x100;
    config.pauseButton = 0x2000;
    takeoffSkipped = 1;
    // The saved entry takes its slot word from the slot, not from runScore, whose slot is left at
    // 0.
    replaySlots[7].score.slot = 7;
    ASSERT_TRUE(SaveReplay(7));

    const std::vector<uint8_t> bytes = FileBytes(HOST_FILE);
    // The total is 20 records of 1728260 bytes. In a record the inputs start after a 4-byte used
    // word. The score entry starts at 4 + 4 * REPLAY_STEPS = 1728004 and uses the ranking entry
    // layout: low at 8, high at 12, date at 28, ship at 52, name at 56.
    ASSERT_EQ(bytes.size(), 34565200u);
    for (int i = 0; i < REPLAY_SLOT_COUNT; i++) EXPECT_EQ(bytes[i * RECORD_SIZE], i == 7) << i;
    const uint8_t* slot = bytes.data() + 7 * RECORD_SIZE;
    auto word = [slot](size_t offset) {
        int32_t value;
        std::memcpy(&value, slot + offset, 4);
        return value;
    };
    EXPECT_EQ(word(4), 0x11);
    EXPECT_EQ(word(4 + 4 * (REPLAY_STEPS - 1)), 0x22);
    EXPECT_EQ(word(1728004), 7);         // the slot keeps its own index
    EXPECT_EQ(word(1728004 + 8), 345);   // low
    EXPECT_EQ(word(1728004 + 12), 2);    // high
    EXPECT_EQ(word(1728004 + 28 + 16), 59);
    EXPECT_EQ(word(1728004 + 52), 2);    // ship type
    EXPECT_STREQ(reinterpret_cast<const char*>(slot + 1728004 + 56), "PILOT");
    EXPECT_EQ(word(1728124 + 4), MODE_UNLIMITED);
    EXPECT_EQ(word(1728124 + 8 + 12), 42);
    EXPECT_EQ(word(1728232), 0x100);     // shot mask
    EXPECT_EQ(word(1728232 + 20), 0x2000); // pause mask
    EXPECT_EQ(slot[1728256], 1);

    // Clearing the slots first means the values checked after the load can only have come from the
    // file.
    ClearReplaySlots();
    ASSERT_TRUE(LoadReplays());
    EXPECT_EQ(replaySlots[7].used, 1);
    EXPECT_EQ(replaySlots[7].inputs[REPLAY_STEPS - 1], 0x22);
    EXPECT_EQ(replaySlots[6].used, 0);
}

TEST_F(ReplayTest, FileOfTheWrongSizeIsRefusedAndKeptAside) {
    FillSlot(replaySlots[0], 1);
    ASSERT_TRUE(SaveReplay(0));
    // Cutting one byte makes the file the wrong size. The whole file is then refused, not only the
    // last slot.
    std::filesystem::resize_file(HOST_FILE, 34565200 - 1);
    const std::vector<uint8_t> damaged = FileBytes(HOST_FILE);

    EXPECT_FALSE(LoadReplays());
    for (const ReplayRecord& slot : replaySlots) EXPECT_EQ(slot.used, 0);
    // The next save moves the damaged file aside as .bad and writes a full-size file in its place.
    ASSERT_TRUE(SaveReplay(3));
    EXPECT_EQ(FileBytes("replay/replay.dat.bad"), damaged);
    EXPECT_EQ(FileBytes(HOST_FILE).size(), 34565200u);
}

TEST_F(ReplayTest, SlotsOutOfRangeAreEmptied) {
    const struct {
        const char* what;
        void (*damage)(ReplayRecord&);
    } cases[] = {
        {"used 2", [](ReplayRecord& r) { r.used = 2; }},
        {"mode 3", [](ReplayRecord& r) { r.stageScores.mode = 3; }},
        {"mode -1", [](ReplayRecord& r) { r.stageScores.mode = -1; }},
        {"ship 3", [](ReplayRecord& r) { r.score.shipType = 3; }},
        {"no shot button", [](ReplayRecord& r) { r.buttons[REPLAY_SHOT] = 0; }},
        {"two pause buttons", [](ReplayRecord& r) { r.buttons[REPLAY_PAUSE] = 0x30; }},
        {"break on a direction", [](ReplayRecord& r) { r.buttons[REPLAY_BREAK] = PAD_UP; }},
        {"cancel bit 31", [](ReplayRecord& r) { r.buttons[REPLAY_CANCEL] = int32_t(0x80000000u); }},
        {"take-off 2", [](ReplayRecord& r) { r.takeoffSkipped = 2; }},
    };
    const int count = int(std::size(cases));
    for (int i = 0; i < REPLAY_SLOT_COUNT; i++) FillSlot(replaySlots[i], i);
    // Slot i gets damage case i. With nine cases, slots 9 to 19 stay valid, including slot 19,
    // which is only given an unterminated name.
    for (int i = 0; i < count; i++) cases[i].damage(replaySlots[i]);
    std::memset(replaySlots[19].score.name, 'N', SCORE_NAME_SIZE);
    ASSERT_TRUE(SaveReplay(19));

    ClearReplaySlots();
    ASSERT_TRUE(LoadReplays());
    for (int i = 0; i < count; i++) EXPECT_EQ(replaySlots[i].used, 0) << cases[i].what;
    for (int i = count; i < REPLAY_SLOT_COUNT; i++) EXPECT_EQ(replaySlots[i].used, 1) << i;
    // The unterminated name does not empty the slot; instead the load forces its last byte to the
    // terminator.
    EXPECT_EQ(replaySlots[19].score.name[SCORE_NAME_SIZE - 1], '\0');
    // Slot 0 was emptied and 20 is past the last slot, so neither can start playback.
    EXPECT_FALSE(StartReplayPlayback(0));
    EXPECT_FALSE(StartReplayPlayback(20));
}

// The list must not show a replay the file does not hold.
TEST_F(ReplayTest, FailedSaveReportsItAndLeavesTheSlotAsItWas) {
    // A directory with a child at the file's own name blocks replacing it, so every save in this
    // test fails.
    std::filesystem::create_directories("replay/replay.dat/blocked"); // nothing to replace
    FillSlot(replaySlots[1], 1);
    recordingBuffer.inputs[0] = 9;
    replaySlots[5].used = 0;
    EXPECT_FALSE(SaveReplay(5));
    // The save failed, so slot 5 stays unused, and slot 6 keeps its earlier inputs, not the 9 from
    // the recording buffer.
    EXPECT_EQ(replaySlots[5].used, 0);
    FillSlot(replaySlots[6], 6);
    EXPECT_FALSE(SaveReplay(6));
    EXPECT_EQ(replaySlots[6].used, 1);
    EXPECT_EQ(replaySlots[6].inputs[0], 6);
    EXPECT_NE(debugOutput.find(SAVE_FAILED_TEXT), std::string::npos);
    EXPECT_FALSE(SaveReplay(-1));
    EXPECT_FALSE(SaveReplay(REPLAY_SLOT_COUNT));
}

TEST_F(ReplayTest, SaveKeepsTheOldFileWhenItCannotWrite) {
    FillSlot(replaySlots[1], 1);
    ASSERT_TRUE(SaveReplay(1));
    const std::vector<uint8_t> before = FileBytes(HOST_FILE);
    // Nothing can be written beside the target.
    std::filesystem::create_directories("replay/replay.dat." + std::to_string(getpid()) + ".tmp/blocked");
    FillSlot(replaySlots[2], 2);
    EXPECT_FALSE(SaveReplay(2));
    EXPECT_EQ(FileBytes(HOST_FILE), before);
}

} // namespace

/*
 * Checks the play record kept in data/playData.dat through LoadPlayData, SavePlayData and the
 * counters beside them. Loading accepts only a file of exactly 184 bytes carrying version 100,
 * clamps counters that are out of range, and on any failure leaves the record in memory as it was.
 * The first save after a rejected or clamped file moves that file's bytes to playData.dat.bad
 * before writing. CountPlay, BestProgress and RecordProgress read and raise the per-mode arrays.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core/play_data.h"
#include "core/run_state.h"
#include "saved_file_dir.h"

namespace {

constexpr const char* HOST_PATH = "data/playData.dat";

class PlayDataTest : public SavedFileDirTest {
protected:
    void SetUp() override {
        SavedFileDirTest::SetUp();
        playData = {};
        LoadPlayData(); // no file here: forgets any earlier file
    }
    // Copies the record, then pads with zeros or cuts to size, so one record makes 183, 184 or 185
    // byte files.
    static void WriteRecord(const PlayData& record, size_t size = sizeof(PlayData)) {
        std::vector<uint8_t> bytes(sizeof record);
        std::memcpy(bytes.data(), &record, sizeof record);
        bytes.resize(size, 0);
        WriteBytes(HOST_PATH, bytes.data(), bytes.size());
    }
    // Reads an int32_t in host byte order, as the record's fields lie in memory.
    static int32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
        int32_t word = 0;
        std::memcpy(&word, bytes.data() + offset, 4);
        return word;
    }
    // Every value lies within the bounds loading clamps to, and version 100 is the one loading
    // accepts, so a loaded Sample comes back unchanged.
    static PlayData Sample() {
        PlayData record = {};
        record.totalPlayFrames = 123456;
        record.playCount[PLAY_ORIGINAL] = 3;
        record.playCount[PLAY_SIMPLE] = 4;
        record.playCount[PLAY_UNLIMITED] = 5;
        record.itemPoints = 777;
        record.continueCredits = 2;
        record.stageSelectGauge = 4608;
        record.version = 100;
        record.progress[PLAY_ORIGINAL] = 6;
        record.progress[PLAY_SIMPLE] = 10;
        record.shopFlags[0] = 1;
        record.shopFlags[79] = 1;
        record.reserved[47] = 0x5a;
        record.windowMode = 2;
        record.colorDepth32 = 1;
        record.vsyncOff = 1;
        return record;
    }
};

// With no file, loading fails without touching the record and creates no data folder.
TEST_F(PlayDataTest, MissingFileKeepsTheRecordAndWritesNothing) {
    playData.windowMode = 1;
    EXPECT_FALSE(LoadPlayData());
    EXPECT_EQ(playData.windowMode, 1);
    EXPECT_FALSE(Exists("data"));
}

// The file is 184 bytes: frames at 0, play counts at 4, 8 and 12, item points at 16, version at
// 28, progress from 32, the 80 shop flags at 44 to 123, reserved ending at 171 and three display
// words from 172.
TEST_F(PlayDataTest, SavedRecordHasTheFixedLayoutAndComesBack) {
    playData = Sample();
    playData.version = 0;
    CountPlay(0); // SIMPLE is the second word of the per-mode arrays
    CountPlay(1); // ORIGINAL the first
    // Mode 2 is UNLIMITED; the three calls take the counts 3, 4, 5 to 4, 5, 6.
    CountPlay(2);
    ASSERT_TRUE(SavePlayData());

    const std::vector<uint8_t> bytes = ReadBytes(HOST_PATH);
    ASSERT_EQ(bytes.size(), 184u);
    EXPECT_EQ(WordAt(bytes, 0), 123456);
    EXPECT_EQ(WordAt(bytes, 4), 4);  // ORIGINAL
    EXPECT_EQ(WordAt(bytes, 8), 5);  // SIMPLE
    EXPECT_EQ(WordAt(bytes, 12), 6); // UNLIMITED
    EXPECT_EQ(WordAt(bytes, 16), 777);
    // Saving writes version 100 although the record held 0, and sets it in memory too, since the
    // reloaded record matches the saved one byte for byte.
    EXPECT_EQ(WordAt(bytes, 28), 100);
    EXPECT_EQ(WordAt(bytes, 32), 6);
    EXPECT_EQ(WordAt(bytes, 36), 10);
    EXPECT_EQ(bytes[44], 1);
    EXPECT_EQ(bytes[123], 1);
    EXPECT_EQ(bytes[171], 0x5a);
    EXPECT_EQ(WordAt(bytes, 172), 2);
    EXPECT_EQ(WordAt(bytes, 176), 1);
    EXPECT_EQ(WordAt(bytes, 180), 1);

    const PlayData saved = playData;
    playData = {};
    ASSERT_TRUE(LoadPlayData());
    EXPECT_EQ(std::memcmp(&playData, &saved, sizeof saved), 0);
}

// A wrong version or a size one byte off rejects the whole file: the record in memory keeps its 42
// item points and zero window mode.
TEST_F(PlayDataTest, RejectedFileIsIgnoredAndKeptAsideBeforeSaving) {
    PlayData oldVersion = Sample();
    oldVersion.version = 99;
    struct Case {
        const char* name;
        PlayData record;
        size_t size;
    } cases[] = {
        {"version 99", oldVersion, 184},
        {"short", Sample(), 183},
        {"long", Sample(), 185},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("data");
        WriteRecord(c.record, c.size);
        const std::vector<uint8_t> original = ReadBytes(HOST_PATH);
        playData = {};
        playData.itemPoints = 42;
        EXPECT_FALSE(LoadPlayData());
        EXPECT_EQ(playData.itemPoints, 42);
        EXPECT_EQ(playData.windowMode, 0);

        debugOutput.clear();
        // The first save after a rejection moves the rejected bytes to playData.dat.bad, says so
        // in the debug output, then writes the record from memory.
        ASSERT_TRUE(SavePlayData());
        EXPECT_EQ(ReadBytes("data/playData.dat.bad"), original);
        EXPECT_EQ(WordAt(ReadBytes(HOST_PATH), 16), 42);
        EXPECT_NE(debugOutput.find("playData.dat.bad"), std::string::npos) << debugOutput;
    }
}

// Loading still succeeds but clamps: negatives to 0, item points to 999999999, continue credits to
// 9, progress to 14, any nonzero shop flag to 1; display fields come through as stored.
TEST_F(PlayDataTest, CountersAreClampedAndDisplayChoicesReachTheDialog) {
    PlayData bad = Sample();
    bad.totalPlayFrames = -5;
    bad.playCount[PLAY_SIMPLE] = -1;
    bad.itemPoints = 2000000000;
    bad.continueCredits = 12;
    bad.stageSelectGauge = -3;
    bad.progress[PLAY_ORIGINAL] = 99;
    bad.progress[PLAY_UNLIMITED] = -2;
    bad.shopFlags[5] = 7;
    bad.windowMode = 7;
    bad.colorDepth32 = 5;
    bad.vsyncOff = -1;
    WriteRecord(bad);
    const std::vector<uint8_t> original = ReadBytes(HOST_PATH);
    ASSERT_TRUE(LoadPlayData());
    EXPECT_EQ(playData.totalPlayFrames, 0);
    EXPECT_EQ(playData.playCount[PLAY_SIMPLE], 0);
    EXPECT_EQ(playData.playCount[PLAY_UNLIMITED], 5);
    EXPECT_EQ(playData.itemPoints, 999999999);
    EXPECT_EQ(playData.continueCredits, 9);
    EXPECT_EQ(playData.stageSelectGauge, 0);
    EXPECT_EQ(playData.progress[PLAY_ORIGINAL], 14);
    EXPECT_EQ(playData.progress[PLAY_SIMPLE], 10);
    EXPECT_EQ(playData.progress[PLAY_UNLIMITED], 0);
    EXPECT_EQ(playData.shopFlags[5], 1);
    EXPECT_EQ(playData.shopFlags[79], 1);
    EXPECT_EQ(playData.shopFlags[6], 0);
    EXPECT_EQ(playData.windowMode, 7);
    EXPECT_EQ(playData.colorDepth32, 5);
    EXPECT_EQ(playData.vsyncOff, -1);

    // The original is kept aside once before the clamped record replaces it.
    ASSERT_TRUE(SavePlayData());
    EXPECT_EQ(ReadBytes("data/playData.dat.bad"), original);
    EXPECT_EQ(WordAt(ReadBytes(HOST_PATH), 16), 999999999);
    playData.itemPoints = 5;
    ASSERT_TRUE(SavePlayData());
    EXPECT_FALSE(Exists("data/playData.dat.bad.2"));
}

// A plain file named data stops the folder being made; the message names the path with a backslash
// and the system's reason, then adds SAVE_FAILED_TEXT.
TEST_F(PlayDataTest, UnwritableFileIsReported) {
    std::ofstream("data") << "a file where the folder should be";
    EXPECT_FALSE(SavePlayData());
    EXPECT_EQ(debugOutput, std::string("data\\playData.dat could not be written (Not a directory).\n") +
                               SAVE_FAILED_TEXT);
}

// BestProgress is the highest of the three modes, here 10; CountPlay stops at INT_MAX and ignores
// modes 3 and -1.
TEST_F(PlayDataTest, BestProgressAndCountPlayBounds) {
    playData.progress[PLAY_ORIGINAL] = 6;
    playData.progress[PLAY_SIMPLE] = 10;
    playData.progress[PLAY_UNLIMITED] = 0;
    EXPECT_EQ(BestProgress(), 10);

    playData.playCount[PLAY_UNLIMITED] = INT_MAX;
    CountPlay(2);
    CountPlay(3);
    CountPlay(-1);
    EXPECT_EQ(playData.playCount[PLAY_UNLIMITED], INT_MAX);
    EXPECT_EQ(playData.playCount[PLAY_ORIGINAL] + playData.playCount[PLAY_SIMPLE], 0);
}

// RecordProgress only raises the playing mode's progress, records nothing in single-stage play or
// replay playback, still counts a recorded run, and never touches UNLIMITED.
TEST_F(PlayDataTest, ProgressIsRecordedPerModeOnlyInNormalRuns) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t stageSelect;
        int32_t replay;
        int level;
        int32_t simple; // SIMPLE progress after, from 2
        int32_t original; // ORIGINAL progress after, from 4
    } cases[] = {
        {"SIMPLE reaches the stage-2 boss", MODE_SIMPLE, 0, REPLAY_OFF, 3, 3, 4},
        {"recorded runs count", MODE_SIMPLE, 0, REPLAY_RECORDING, 3, 3, 4},
        {"never lowered", MODE_ORIGINAL, 0, REPLAY_OFF, 3, 2, 4},
        {"ORIGINAL clears stage 3", MODE_ORIGINAL, 0, REPLAY_OFF, 6, 2, 6},
        {"single-stage play", MODE_SIMPLE, 3, REPLAY_OFF, 6, 2, 4},
        {"replay playback", MODE_ORIGINAL, 0, REPLAY_PLAYING, 6, 2, 4},
    };
    for (const Case& c : cases) {
        playData.progress[PLAY_SIMPLE] = 2;
        playData.progress[PLAY_ORIGINAL] = 4;
        playData.progress[PLAY_UNLIMITED] = 1;
        gameMode = c.mode;
        stageSelectStage = c.stageSelect;
        replayState = c.replay;
        RecordProgress(c.level);
        EXPECT_EQ(playData.progress[PLAY_SIMPLE], c.simple) << c.name;
        EXPECT_EQ(playData.progress[PLAY_ORIGINAL], c.original) << c.name;
        EXPECT_EQ(playData.progress[PLAY_UNLIMITED], 1) << c.name;
    }
    // Puts the run globals back so later tests start in a SIMPLE run without stage select or
    // replay.
    gameMode = MODE_SIMPLE;
    stageSelectStage = 0;
    replayState = REPLAY_OFF;
}

} // namespace

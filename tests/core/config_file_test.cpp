/*
 * Drives loading, saving, checking and adjusting of the options record, fifteen int32 words stored
 * as data/config.dat in a scratch folder. Loading fills the global config and the live button
 * masks. A file of the wrong size, or one whose valid word is 0, is rejected, and the defaults are
 * used. The next save keeps the rejected bytes as config.dat.bad. Out-of-range fields fall back to
 * their defaults one at a time. A save is skipped when the record matches what was last loaded or
 * saved.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core/config_file.h"
#include "core/input.h"
#include "saved_file_dir.h"

namespace {

constexpr const char* HOST_PATH = "data/config.dat";
// The default record in field order, which the tests expect after a reset or a fallback.
constexpr Config DEFAULTS = {1, 4, 180, 1, 9, 60, 0, 0, 0, 16, 32, 64, 16, 32, 2048};

class ConfigFileTest : public SavedFileDirTest {
protected:
    void SetUp() override {
        SavedFileDirTest::SetUp();
        config = {};
        SetDefaultButtons();
        LoadConfig(); // no file here: defaults, and forgets any earlier file
    }
    // The raw bytes of a record, so that comparisons cover every word at once.
    static std::vector<uint8_t> Image(const Config& record) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        return {bytes, bytes + sizeof record};
    }
    // Truncates or zero-pads the record's bytes to size to fabricate short, long and empty files.
    static void WriteConfigFile(const Config& record, size_t size = sizeof(Config)) {
        std::vector<uint8_t> bytes = Image(record);
        bytes.resize(size, 0);
        WriteBytes(HOST_PATH, bytes.data(), bytes.size());
    }
};

// With no file, LoadConfig returns false and creates no data folder. The defaults fill the fields,
// while valid keeps its zero.
TEST_F(ConfigFileTest, FirstStartUsesDefaultsAndWritesNothing) {
    EXPECT_FALSE(LoadConfig());
    EXPECT_FALSE(Exists("data"));
    EXPECT_EQ(config.effectLevel, 4);
    EXPECT_EQ(config.pauseButton, 2048);
    EXPECT_EQ(config.valid, 0);
}

// Saving the defaults writes exactly the fifteen default words in native byte order and prints
// nothing to debug output.
TEST_F(ConfigFileTest, DefaultRecordSavesAsSixtyKnownBytes) {
    ASSERT_TRUE(SaveConfig());
    const int32_t words[15] = {1, 4, 180, 1, 9, 60, 0, 0, 0, 16, 32, 64, 16, 32, 2048};
    std::vector<uint8_t> expected(60);
    std::memcpy(expected.data(), words, 60);
    EXPECT_EQ(ReadBytes(HOST_PATH), expected);
    EXPECT_EQ(debugOutput, "");
}

// Effect 4 - 2 gives 2, and music 60 + 15 gives 75. After loading, decide comes back equal to shot
// (0x40) rather than the 0x100 set here, and cancel comes back as 0x20.
TEST_F(ConfigFileTest, SavedOptionsAndBindingsComeBack) {
    AdjustEffectLevel(-2);
    AdjustMusicVolumeLevel(15);
    config.scoreDisplay = 1;
    SwapButtonAssignment(0x40, &shotMask); // shot C, break Z
    pauseMask = 0x2000;
    decideMask = 0x100; // not stored: decide follows shot
    ASSERT_TRUE(SaveConfig());

    config = {};
    SetDefaultButtons();
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(config.effectLevel, 2);
    EXPECT_EQ(config.musicVolume, 75);
    EXPECT_EQ(config.scoreDisplay, 1);
    EXPECT_EQ(shotMask, 0x40);
    EXPECT_EQ(breakMask, 0x10);
    EXPECT_EQ(lockMask, 0x20);
    EXPECT_EQ(pauseMask, 0x2000);
    EXPECT_EQ(decideMask, 0x40);
    EXPECT_EQ(cancelMask, 0x20);
}

// A rejected file leaves the defaults in config but does not touch the live masks. On the next
// save the original bytes reappear in config.dat.bad, a fresh 60-byte file is written, and the
// move is named in debug output.
TEST_F(ConfigFileTest, RejectedFileGivesDefaultsAndIsKeptAsideBeforeSaving) {
    Config custom = DEFAULTS;
    custom.effectLevel = 1;
    custom.shotButton = 0x80;
    Config notValid = custom;
    notValid.valid = 0;
    struct Case {
        const char* name;
        Config record;
        size_t size;
        int32_t validAfter;
    } cases[] = {
        {"short", custom, 59, 0},
        {"long", custom, 61, 0},
        {"empty", custom, 0, 0},
        {"valid word 0", notValid, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("data");
        WriteConfigFile(c.record, c.size);
        const std::vector<uint8_t> original = ReadBytes(HOST_PATH);
        config = {};
        SetDefaultButtons();
        lockMask = 0x200; // live masks are left alone
        EXPECT_FALSE(LoadConfig());
        EXPECT_EQ(config.valid, c.validAfter);
        EXPECT_EQ(config.effectLevel, 4);
        EXPECT_EQ(config.shotButton, 16);
        EXPECT_EQ(shotMask, 0x10);
        EXPECT_EQ(lockMask, 0x200);

        debugOutput.clear();
        ASSERT_TRUE(SaveConfig());
        EXPECT_EQ(ReadBytes("data/config.dat.bad"), original);
        EXPECT_EQ(ReadBytes(HOST_PATH).size(), 60u);
        EXPECT_NE(debugOutput.find("config.dat.bad"), std::string::npos) << debugOutput;
    }
}

// Each case spoils one field of a record whose fields all differ from the defaults. Loading still
// succeeds, only that field takes its default, and the masks follow the loaded buttons. Values
// just past each end are refused, for example effect 5 or -1, alpha 256 or -1, and music 101.
TEST_F(ConfigFileTest, OutOfRangeFieldsFallBackOneByOne) {
    struct Case {
        int32_t Config::*field;
        int32_t value;
    } cases[] = {
        {&Config::effectLevel, 5},     {&Config::effectLevel, -1},  {&Config::itemAlpha, 256},
        {&Config::itemAlpha, -1},      {&Config::itemLayer, 3},     {&Config::seVolumeLevel, 10},
        {&Config::musicVolume, 101},   {&Config::scoreDisplay, 2},  {&Config::shotButton, 0},
        {&Config::lockButton, 0x30},   {&Config::breakButton, 0x8}, {&Config::pauseButton, 1 << 28},
        {&Config::decideButton, INT_MIN}, {&Config::cancelButton, -1},
    };
    Config kept = DEFAULTS; // every other field away from its default
    kept.effectLevel = 2;
    kept.itemAlpha = 7;
    kept.itemLayer = 0;
    kept.seVolumeLevel = 3;
    kept.musicVolume = 99;
    kept.scoreDisplay = 1;
    kept.shotButton = 0x100;
    kept.lockButton = 0x200;
    kept.breakButton = 0x400;
    kept.decideButton = 0x100;
    kept.cancelButton = 0x200;
    kept.pauseButton = 0x1000;
    for (const Case& c : cases) {
        Config bad = kept;
        bad.*c.field = c.value;
        WriteConfigFile(bad);
        SetDefaultButtons();
        ASSERT_TRUE(LoadConfig()) << c.value;
        Config expected = kept;
        expected.*c.field = DEFAULTS.*c.field;
        EXPECT_EQ(Image(config), Image(expected)) << "value " << c.value;
        EXPECT_EQ(shotMask, expected.shotButton);
        EXPECT_EQ(cancelMask, expected.cancelButton);
    }
}

// After a save the record is remembered, so a repeat save leaves the externally changed file
// alone. Changing lockMask makes the record differ, and the whole file is rewritten with the lock
// word at byte offset 40.
TEST_F(ConfigFileTest, SavingAnUnchangedRecordWritesNothing) {
    ASSERT_TRUE(SaveConfig());
    // Something else changes the file: an unchanged record must not touch it.
    const uint8_t marker[60] = {9};
    WriteBytes(HOST_PATH, marker, sizeof marker);
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(ReadBytes(HOST_PATH)[0], 9);

    lockMask = 0x80;
    ASSERT_TRUE(SaveConfig());
    std::vector<uint8_t> bytes = ReadBytes(HOST_PATH);
    int32_t lockWord = 0;
    std::memcpy(&lockWord, bytes.data() + 40, 4);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(lockWord, 0x80);
}

// A successful load counts as the last saved state, so saving with no changes does not recreate
// the deleted file.
TEST_F(ConfigFileTest, LoadedFileIsNotRewrittenUnchanged) {
    WriteConfigFile(DEFAULTS);
    ASSERT_TRUE(LoadConfig());
    std::filesystem::remove(HOST_PATH);
    ASSERT_TRUE(SaveConfig());
    EXPECT_FALSE(Exists(HOST_PATH));
}

// With a plain file where the folder belongs, SaveConfig returns false and reports the path with a
// backslash, the system reason, then SAVE_FAILED_TEXT. The in-memory values stay as adjusted:
// alpha 180 - 80 = 100, valid 1.
TEST_F(ConfigFileTest, UnwritableFileReportsAndKeepsValuesInMemory) {
    std::ofstream("data") << "a file where the folder should be";
    AdjustItemAlpha(-80);
    EXPECT_FALSE(SaveConfig());
    EXPECT_EQ(debugOutput, std::string("data\\config.dat could not be written (Not a directory).\n") +
                               SAVE_FAILED_TEXT);
    EXPECT_EQ(config.itemAlpha, 100);
    EXPECT_EQ(config.valid, 1);
}

// Every field returns to DEFAULTS, including valid 1, while the live masks keep their values.
TEST_F(ConfigFileTest, ResetKeepsValidWordAndLiveMasks) {
    config.valid = 1;
    config.musicVolume = 3;
    config.pauseButton = 0x100;
    lockMask = 0x400;
    ResetConfig();
    EXPECT_EQ(Image(config), Image(DEFAULTS));
    EXPECT_EQ(lockMask, 0x400);
}

// Each adjuster adds delta and clamps the sum into range, returning true only when no clamp was
// needed: music 98 + 5 gives 100 and false. Extreme deltas such as INT_MAX and INT_MIN clamp
// without wrapping.
TEST_F(ConfigFileTest, AdjustersClampAndTellWhetherTheSumFitted) {
    struct Case {
        bool (*adjust)(int);
        int32_t Config::*field;
        int32_t start;
        int delta;
        int32_t after;
        bool result;
    } cases[] = {
        {AdjustMusicVolumeLevel, &Config::musicVolume, 98, 5, 100, false},
        {AdjustMusicVolumeLevel, &Config::musicVolume, 100, -1, 99, true},
        {AdjustItemLayer, &Config::itemLayer, 0, -1, 0, false},
        {AdjustItemLayer, &Config::itemLayer, 1, 1, 2, true},
        {AdjustEffectLevel, &Config::effectLevel, 4, 1, 4, false},
        {AdjustEffectLevel, &Config::effectLevel, 0, 4, 4, true},
        {AdjustSeVolumeLevel, &Config::seVolumeLevel, 9, 1, 9, false},
        {AdjustSeVolumeLevel, &Config::seVolumeLevel, 1, -1, 0, true},
        {AdjustItemAlpha, &Config::itemAlpha, 255, INT_MAX, 255, false},
        {AdjustItemAlpha, &Config::itemAlpha, 0, INT_MIN, 0, false},
    };
    for (const Case& c : cases) {
        config.*c.field = c.start;
        EXPECT_EQ(c.adjust(c.delta), c.result) << c.start << " + " << c.delta;
        EXPECT_EQ(config.*c.field, c.after) << c.start << " + " << c.delta;
    }
}

} // namespace

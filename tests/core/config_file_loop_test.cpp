// The options, progress and input words through the real frame loop, headless.
#include <gtest/gtest.h>

#include <cstring>

#include "core/config_file.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/play_data.h"
#include "platform/graphics.h"
#include "platform/testing.h"
#include "saved_file_dir.h"

namespace {

// Starts the kit headless with no raster and one pad, and zeroes config, play data and both input
// words, so each test begins as a first start.
class SavedFilesLoopTest : public SavedFileDirTest {
protected:
    void SetUp() override {
        SavedFileDirTest::SetUp();
        plat::test::UseHeadless({.raster = false});
        plat::test::SetPadCount(1);
        ASSERT_EQ(InitKit(), 0);
        ResetFramePacing();
        config = {};
        playData = {};
        inputBits = prevInputBits = 0;
    }
    void TearDown() override {
        ShutdownKit();
        plat::test::Reset();
        SavedFileDirTest::TearDown();
    }
};

// With no saved files the shot mask is 0x10 and the effect level is 4. Z sets input bit 0x10. Once
// the pad reports bits they replace the keyboard's, and the earlier word moves to prevInputBits.
// Escape ends the loop, and only the 184-byte progress file is written.
TEST_F(SavedFilesLoopTest, FirstStartPlaysFromDefaultsAndWritesOnlyProgress) {
    StartMainLoop();
    EXPECT_EQ(shotMask, 0x10);
    EXPECT_EQ(config.effectLevel, 4);

    plat::test::SetKey(KEY_Z, true);
    ASSERT_TRUE(RunMainLoopFrame());
    EXPECT_EQ(inputBits, 0x10);
    plat::test::SetPadBits(0x40); // a pad bit hides the keyboard
    ASSERT_TRUE(RunMainLoopFrame());
    EXPECT_EQ(inputBits, 0x40);
    EXPECT_EQ(prevInputBits, 0x10);

    plat::test::SetKey(KEY_ESCAPE, true);
    EXPECT_FALSE(RunMainLoopFrame());
    FinishMainLoop();
    EXPECT_EQ(ReadBytes("data/playData.dat").size(), 184u);
    EXPECT_FALSE(Exists("data/config.dat"));
}

// The fifteen words follow the Config field order. The out-of-range effect level 9 falls back to
// 4, while the other options and the button masks are already applied before the first frame runs.
TEST_F(SavedFilesLoopTest, SavedBindingsAndOptionsAreInPlaceFromTheFirstFrame) {
    const int32_t words[15] = {1, 9, 180, 2, 3, 60, 0, 1, 0, 0x40, 0x20, 0x10, 0x40, 0x20, 0x2000};
    WriteBytes("data/config.dat", words, sizeof words);
    StartMainLoop();
    EXPECT_EQ(shotMask, 0x40);
    EXPECT_EQ(breakMask, 0x10);
    EXPECT_EQ(pauseMask, 0x2000);
    EXPECT_EQ(decideMask, 0x40);
    EXPECT_EQ(config.effectLevel, 4); // 9 would walk past the effect pools
    EXPECT_EQ(config.itemLayer, 2);
    EXPECT_EQ(config.seVolumeLevel, 3);
    EXPECT_EQ(config.scoreDisplay, 1);
    EXPECT_TRUE(RunMainLoopFrame());
    EXPECT_EQ(shotMask, 0x40);
}

} // namespace

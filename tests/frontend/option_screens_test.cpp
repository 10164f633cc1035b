// The options and the key configuration driven from the main menu through
// the real frame loop, down to the bytes of "data\config.dat".
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "core/asset_loader.h"
#include "core/config_file.h"
#include "core/peer_save_lock.h"
#include "core/saved_file_dir.h"
#include "platform/log.h"
#include "frontend/option_screens.h"
#include "menu_screen_fixture.h"
#include "run_fixture.h"

namespace {

using OptionsTest = MenuScreenTest;

std::vector<int32_t> ConfigWords(const std::string& bytes) {
    std::vector<int32_t> words;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) words.push_back(Int32At(bytes, at));
    return words;
}

TEST_F(OptionsTest, DefaultThenReturnWritesTheDefaultRecord) {
    config.effectLevel = 1;
    config.itemAlpha = 3;
    config.itemLayer = 2;
    config.musicVolume = 20;
    config.scoreDisplay = 1;
    Open(MENU_OPTIONS);
    ASSERT_EQ(menu->update, UpdateOptionMenu);
    Up(2); // wraps to DEFAULT
    ASSERT_EQ(Row(menu), OPTION_DEFAULT);
    Tap(SHOT);
    EXPECT_EQ(Row(menu), OPTION_EFFECT_LEVEL);
    EXPECT_EQ(config.itemAlpha, 180);
    Frames(10);
    Up(1);
    Tap(SHOT);
    EXPECT_EQ(menu->update, UpdateMainMenu);
    EXPECT_EQ(Row(menu), MENU_OPTIONS);
    const std::string bytes = ReadFile("data/config.dat");
    ASSERT_EQ(bytes.size(), 60u);
    EXPECT_EQ(ConfigWords(bytes),
              (std::vector<int32_t>{1, 4, 180, 1, 9, 60, 0, 0, 0, 16, 32, 64, 16, 32, 2048}));
}

TEST_F(OptionsTest, HeldItemAlphaWaitsTenFramesThenStepsEveryFrameToItsEnd) {
    config.itemAlpha = 0;
    Open(MENU_OPTIONS);
    Down(1);
    Heard();
    Hold(PAD_RIGHT);
    Frame();
    EXPECT_EQ(config.itemAlpha, 1);
    EXPECT_EQ(Heard(), MenuSoundProbe::CURSOR);
    Frames(9);
    EXPECT_EQ(config.itemAlpha, 1);
    Frame();
    EXPECT_EQ(config.itemAlpha, 2);
    Frame();
    EXPECT_EQ(config.itemAlpha, 3);
    Frames(252);
    EXPECT_EQ(config.itemAlpha, 255);
    Heard();
    Frames(5);
    EXPECT_EQ(config.itemAlpha, 255);
    EXPECT_EQ(Heard(), 0); // the end of the range is silent
}

TEST_F(OptionsTest, EndsOfRangesDoNotMoveAndAreSilent) {
    struct End {
        int32_t Config::*field;
        int32_t low, high;
    };
    const End ends[] = {{&Config::effectLevel, 0, 4},
                        {&Config::itemAlpha, 0, 255},
                        {&Config::itemLayer, 0, 2},
                        {&Config::seVolumeLevel, 0, 9},
                        {&Config::musicVolume, 0, 100}};
    Open(MENU_OPTIONS);
    for (int32_t row = 0; row < 5; row++) {
        const End& end = ends[row];
        for (const auto& [value, key] : {std::pair{end.low, PAD_LEFT}, std::pair{end.high, PAD_RIGHT}}) {
            config.*end.field = value;
            SoundsLoaded = 1;
            Heard();
            Hold(key);
            Frame();
            Hold(0);
            EXPECT_EQ(config.*end.field, value) << "row " << row;
            EXPECT_EQ(Heard(), 0) << "row " << row;
            EXPECT_EQ(SoundsLoaded, 1) << "row " << row;
            Frames(10); // the effect level sets the repeat delay all the same
        }
        Down(1);
    }
}

TEST_F(OptionsTest, ChangingTheEffectLevelReleasesTheCommonSoundsEachTime) {
    Open(MENU_OPTIONS);
    Down(3);
    Hold(PAD_LEFT);
    Frame();
    EXPECT_EQ(config.seVolumeLevel, 8);
    EXPECT_EQ(SoundsLoaded, 0);
    Frames(20); // held: no second step
    EXPECT_EQ(config.seVolumeLevel, 8);
    SoundsLoaded = 1;
    Tap(PAD_RIGHT);
    EXPECT_EQ(config.seVolumeLevel, 9);
    EXPECT_EQ(SoundsLoaded, 0);
}

TEST_F(OptionsTest, ScoreDisplayChangesInTheSecondFrameAKeyIsHeld) {
    Open(MENU_OPTIONS);
    Down(5);
    Hold(PAD_LEFT);
    Frame();
    EXPECT_EQ(config.scoreDisplay, 0);
    Frame();
    EXPECT_EQ(config.scoreDisplay, 1);
    Hold(0);
    Frame();
    Hold(PAD_RIGHT);
    Frame();
    EXPECT_EQ(config.scoreDisplay, 1);
    Frame();
    EXPECT_EQ(config.scoreDisplay, 0);
}

// On RETURN the options are saved every frame (a save of an unchanged
// record is skipped). Frames run there until `frames` ran or the seconds ran
// out; the frames run and the seconds they took.
std::pair<int, double> FramesOnReturn(int frames, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    int ran = 0;
    while (ran < frames && SecondsSince(start) < seconds) {
        FrontEndDriver::Frame();
        ran++;
    }
    return {ran, SecondsSince(start)};
}

// Another game stuck holding the locks of data/ and replay/: the changed
// options wait for the lock once and are saved without it, the screen keeps
// its frames coming, and a quit still saves the progress.
TEST_F(OptionsTest, AGameStuckHoldingTheSaveLocksStopsNeitherTheScreenNorItsSaves) {
    const PeerSaveLock data("data"), replay("replay");
    ASSERT_TRUE(data.Held() && replay.Held());
    Open(MENU_OPTIONS);
    Tap(PAD_LEFT); // effect level 4 -> 3
    Frames(10);    // the repeat delay
    Hold(PAD_UP);  // wraps to RETURN
    Frame();
    Hold(0);
    ASSERT_EQ(Row(menu), OPTION_RETURN);
    const auto [frames, took] = FramesOnReturn(120, 20.0);
    std::printf("%d frames on RETURN with the lock held in %.2f s (%.0f a second)\n", frames, took, frames / took);
    EXPECT_EQ(frames, 120);
    EXPECT_LT(took, 10.0);
    EXPECT_EQ(ConfigWords(ReadFile("data/config.dat")).at(1), 3);

    plat::test::SetKey(KEY_ESCAPE, true);
    EXPECT_FALSE(Frame());
    const auto start = std::chrono::steady_clock::now();
    FinishMainLoop();
    std::printf("the quit's save with the lock held: %.3f s\n", SecondsSince(start));
    EXPECT_LT(SecondsSince(start), 5.0);
    EXPECT_EQ(ReadFile("data/playData.dat").size(), 184u);
}

// A data/ that cannot be written: the options save on RETURN fails at each
// frame, and says so once.
TEST_F(OptionsTest, AFolderThatCannotBeWrittenSaysSoOnce) {
    std::filesystem::create_directories("data");
    std::filesystem::permissions("data", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (access("data", W_OK) == 0) GTEST_SKIP() << "this user writes into a read-only folder";
    std::string said;
    SetDebugOutputSink([&said](const std::string& text) { said += text; });
    Open(MENU_OPTIONS);
    Tap(PAD_LEFT);
    Frames(10);
    Hold(PAD_UP);
    Frame();
    Hold(0);
    FramesOnReturn(60, 60.0);
    SetDebugOutputSink({});
    std::filesystem::permissions("data", std::filesystem::perms::owner_all);
    EXPECT_EQ(Count(said, SAVE_FAILED_TEXT), 1u) << said;
    EXPECT_NE(said.find("data\\config.dat could not be written (Permission denied)"), std::string::npos) << said;
}

using KeyConfigTest = MenuScreenTest;

TEST_F(KeyConfigTest, LockOnTheShotRowSwapsBothPairsAndReturnSavesThem) {
    Open(MENU_KEY_CONFIG);
    ASSERT_EQ(menu->update, UpdateKeyConfig);
    Tap(LOCK);
    EXPECT_EQ(shotMask, 32);
    EXPECT_EQ(lockMask, 16);
    EXPECT_EQ(decideMask, 32);
    EXPECT_EQ(cancelMask, 16);
    EXPECT_EQ(Heard(), MenuSoundProbe::CURSOR);
    Up(1);
    ASSERT_EQ(Row(menu), KEY_ROW_RETURN);
    Tap(LOCK); // decide now
    EXPECT_EQ(menu->update, UpdateMainMenu);
    EXPECT_EQ(Row(menu), MENU_KEY_CONFIG);
    const std::vector<int32_t> words = ConfigWords(ReadFile("data/config.dat"));
    ASSERT_EQ(words.size(), 15u);
    EXPECT_EQ(std::vector<int32_t>(words.begin() + 9, words.end()),
              (std::vector<int32_t>{32, 16, 64, 32, 16, 2048}));
}

TEST_F(KeyConfigTest, ADirectionSeveralButtonsOrNothingBindableAreIgnored) {
    Open(MENU_KEY_CONFIG);
    const ButtonMap before = buttonMap;
    for (InputBits w : {PAD_LEFT, SHOT | PAD_BUTTON3, InputBits{1u << 28}}) {
        Tap(w);
        EXPECT_EQ(shotMask, before.shotMask) << w;
        EXPECT_EQ(decideMask, before.decideMask) << w;
        EXPECT_EQ(cancelMask, before.cancelMask) << w;
        EXPECT_EQ(Heard(), 0) << w;
    }
}

} // namespace

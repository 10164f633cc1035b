// The options and the key configuration driven from the main menu through
// the real frame loop, down to the bytes of "data\config.dat".
#include <gtest/gtest.h>

#include "core/asset_loader.h"
#include "core/config_file.h"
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

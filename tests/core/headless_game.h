// Fixtures that run the real game code in a fresh working folder: one for the
// whole program (it starts the platform itself) and one with the headless
// platform started and the main loop set up, to be stepped frame by frame.
#pragma once
#include <gtest/gtest.h>
#include <png.h>
#include <filesystem>
#include <string>
#include <vector>
#include "core/config_file.h"
#include "core/main_loop.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "core/world.h"
#include "core/world_update.h"
#include "core/asset_loader.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "platform/files_temp_folder.h"

class GameFolderTest : public TempFolderTest {
protected:
    // Pictures drawn into memory; a test that never reads them may skip that.
    bool raster = true;

    void SetUp() override {
        TempFolderTest::SetUp();
        // What a fresh process starts with, whatever tests ran before in this
        // one: the generator unseeded (seeded with 4357, platform/random.h),
        // the mode the loop's first run is set up for, and no progress file
        // known to hold anything (this folder has none).
        SeedRandom(4357);
        gameMode = MODE_SIMPLE;
        playData = PlayData{};
        LoadPlayData();
        paused = 0;
        quitRequested = 0;
        softSlow = 0;
        replayState = REPLAY_OFF;
        stageSelectStage = 0;
        ResetFramePacing();
        plat::test::UseHeadless({.raster = raster});
    }
    void TearDown() override {
        ShutdownKit();
        plat::test::Reset();
        ResetWorld();
        paused = 0;
        softSlow = 0;
        replayState = REPLAY_OFF;
        TempFolderTest::TearDown();
    }

    bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }
    // One colour all over, 0xAARRGGBB; grey unless given.
    void WritePng(const std::string& relative, int w, int h, uint32_t argb = 0xFF808080u) const {
        const std::filesystem::path p = Path(relative);
        std::filesystem::create_directories(p.parent_path());
        std::vector<uint32_t> pixels(size_t(w) * h, argb);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = w;
        image.height = h;
        image.format = PNG_FORMAT_BGRA;
        ASSERT_NE(png_image_write_to_file(&image, p.c_str(), 0, pixels.data(), w * 4, nullptr), 0);
    }
};

class LoopTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        ASSERT_EQ(InitKit(), 0);
        // A fresh process starts the common set from its first entry.
        LoadStep = 0;
        StartMainLoop();
    }

    // One frame of the real loop after the keys are set; false once it ended.
    static bool Frame() { return RunMainLoopFrame(); }
    static void Press(int key, bool down = true) { plat::test::SetKey(key, down); }
};

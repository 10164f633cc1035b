// The headless platform started in a temporary folder holding a placeholder
// asset tree, written once per test program.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "core/main_loop.h"
#include "core/run_state.h"
#include "platform/graphics.h"
#include "platform/testing.h"
#include "core/asset_loader.h"
#include "presentation/placeholder_assets.h"

// A fresh folder under /tmp; empty when none could be made.
inline std::string MakeTempFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "_XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

class PlaceholderTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!TreeRoot().empty()) return;
        const std::string root = MakeTempFolder("placeholder_tree");
        ASSERT_FALSE(root.empty());
        std::string error;
        ASSERT_TRUE(WritePlaceholderTree(root, &error)) << error;
        TreeRoot() = root;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(TreeRoot(), ec);
        });
    }
    void SetUp() override {
        ASSERT_FALSE(TreeRoot().empty());
        oldCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(TreeRoot());
        plat::test::UseHeadless();
        ASSERT_EQ(InitKit(), 0);
        SetLoadColorKey(0, 0, 0);
    }
    void TearDown() override {
        ShutdownKit();
        plat::test::Reset();
        std::filesystem::current_path(oldCwd_);
    }
    // The real loop from its start-up loading scene, as a fresh process begins it.
    static void StartLoopFresh() {
        quitRequested = 0;
        paused = 0;
        replayState = REPLAY_OFF;
        LoadStep = 0;
        SoundsLoaded = 0;
        ResetFramePacing();
        StartMainLoop();
    }
    static std::string& TreeRoot() {
        static std::string root;
        return root;
    }

private:
    std::filesystem::path oldCwd_;
};

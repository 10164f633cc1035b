// The placeholder asset tree the build made (or one written for this
// program), the headless platform started in a folder of the test's own that
// links to it, and the music it plays.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include "core/main_loop.h"
#include "core/run_state.h"
#include "platform/graphics.h"
#include "platform/testing.h"
#include "core/asset_loader.h"
#include "presentation/loading_screens.h"
#include "presentation/music.h"
#include "presentation/placeholder_assets.h"

// A fresh folder under /tmp; empty when none could be made.
inline std::string MakeTempFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "_XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

inline std::string& PlaceholderTreeFolder() {
    static std::string root;
    return root;
}

// The tree, read only: the build's, else written on first use and removed
// when the program ends; empty (with a test failure) when it could not be.
inline const std::string& SharedPlaceholderTree() {
    std::string& root = PlaceholderTreeFolder();
    if (!root.empty()) return root;
#ifdef GAME_PLACEHOLDER_TREE
    if (std::filesystem::exists(GAME_PLACEHOLDER_TREE "/Qd")) return root = GAME_PLACEHOLDER_TREE;
#endif
    const std::string folder = MakeTempFolder("placeholder_tree");
    std::string error = "no temporary folder";
    if (folder.empty() || !WritePlaceholderTree(folder, &error)) {
        ADD_FAILURE() << "placeholder tree: " << error;
        return root;
    }
    root = folder;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(PlaceholderTreeFolder(), ec);
    });
    return root;
}

// Parts of the tree ("Qd", "Qd/music"), linked into a folder at the same places.
inline bool LinkPlaceholderTree(const std::string& folder,
                                std::initializer_list<const char*> parts = {"Qd", "Qd_v101patch"}) {
    const std::string& tree = SharedPlaceholderTree();
    std::error_code ec;
    for (const char* part : parts) {
        const std::filesystem::path link = folder + "/" + part;
        if (!ec) std::filesystem::create_directories(link.parent_path(), ec);
        if (!ec) std::filesystem::create_directory_symlink(tree + "/" + part, link, ec);
    }
    return !tree.empty() && !ec;
}

// The number of the track the platform plays, -1 when none plays.
inline int PlayingTrack() {
    const std::string path = plat::test::CurrentMusic().path;
    for (int i = 0; i < MUSIC_TRACK_COUNT; i++)
        if (path == std::string(MUSIC_FOLDER) + MusicTracks()[i].file) return i;
    return -1;
}

class PlaceholderTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_FALSE(SharedPlaceholderTree().empty()); }
    void SetUp() override {
        folder_ = MakeTempFolder("placeholder_run");
        ASSERT_FALSE(folder_.empty());
        ASSERT_TRUE(LinkPlaceholderTree(folder_));
        oldCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        plat::test::UseHeadless();
        ASSERT_EQ(InitKit(), 0);
        SetLoadColorKey(0, 0, 0);
    }
    void TearDown() override {
        ShutdownKit();
        plat::test::Reset();
        std::filesystem::current_path(oldCwd_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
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
    static const std::string& TreeRoot() { return SharedPlaceholderTree(); }
    // The loop started fresh and run through the start-up loading scene.
    static void StartLoopLoaded() {
        StartLoopFresh();
        for (int i = 0; i < 2000 && gameWorld.scene == StartupLoadingScene; i++) ASSERT_TRUE(RunMainLoopFrame());
        ASSERT_NE(gameWorld.scene, StartupLoadingScene);
    }

private:
    std::string folder_;
    std::filesystem::path oldCwd_;
};

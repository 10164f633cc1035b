// Pipes in place of a common image, a sound effect and the title music: the
// real loop goes through the start-up loading to the title at once, each one
// refused as unreadable, instead of waiting on a pipe nobody writes to.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include "core/common_assets.h"
#include "core/world.h"
#include "frontend/title_menu.h"
#include "placeholder_tree.h"
#include "platform/audio.h"
#include "platform/pipe_release.h"

namespace {

namespace fs = std::filesystem;

// `to` stands for `from`: linked whole where none of the pipes (paths below
// `to`) lies under it, else a folder of its own with the pipes made in it.
void LinkWithPipes(const fs::path& from, const fs::path& to, const std::set<fs::path>& pipes,
                   const fs::path& below = {}) {
    bool holdsPipe = false;
    for (const fs::path& pipe : pipes)
        holdsPipe = holdsPipe || below.empty() || pipe.native().rfind(below.native() + "/", 0) == 0;
    if (!holdsPipe) {
        fs::create_symlink(from, to);
        return;
    }
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path name = entry.path().filename();
        const fs::path inner = below / name;
        if (pipes.count(inner)) {
            ASSERT_EQ(mkfifo((to / name).c_str(), 0644), 0) << inner;
        } else if (entry.is_directory()) {
            LinkWithPipes(entry.path(), to / name, pipes, inner);
        } else {
            fs::create_symlink(entry.path(), to / name);
        }
    }
    for (const fs::path& pipe : pipes)
        if (pipe.parent_path() == below && !fs::exists(to / pipe.filename())) ADD_FAILURE() << pipe << " not in the tree";
}

class NotRegularAssets : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = MakeTempFolder("not_regular_assets");
        ASSERT_FALSE(folder_.empty());
        ASSERT_TRUE(LinkPlaceholderTree(folder_, {"Qd_v101patch"}));
        ASSERT_NO_FATAL_FAILURE(LinkWithPipes(TreeRoot() + "/Qd", folder_ + "/Qd", kPipes));
        oldCwd_ = fs::current_path();
        fs::current_path(folder_);
        plat::test::UseHeadless({.raster = false});
        ASSERT_EQ(InitKit(), 0);
    }
    void TearDown() override {
        StopMusicTrack();
        ShutdownKit();
        plat::test::Reset();
        ResetWorld();
        LoadStep = 0;
        fs::current_path(oldCwd_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    static const std::string& TreeRoot() { return SharedPlaceholderTree(); }
    std::vector<std::string> PipePaths() const {
        std::vector<std::string> paths;
        for (const fs::path& pipe : kPipes) paths.push_back(folder_ + "/Qd/" + pipe.string());
        return paths;
    }

    const std::set<fs::path> kPipes = {"img/item/star_M.png", "sound/cursor/coin04.wav",
                                       std::string("music/") + MusicTracks()[MUSIC_TITLE].file};
    std::string folder_;
    fs::path oldCwd_;
};

TEST_F(NotRegularAssets, TheLoopReachesTheTitleWithoutThem) {
    bool atTitle = false;
    int frames = 0;
    EXPECT_TRUE(EndsWithin(std::chrono::seconds(30), PipePaths(), [&] {
        quitRequested = 0;
        LoadStep = 0;
        SoundsLoaded = 0;
        StartMainLoop();
        // Through the loading, then far enough into the title for its music.
        while (frames < 2000 && !atTitle && RunMainLoopFrame()) {
            frames++;
            atTitle = gameWorld.scene == MenuWorldFrame && gameWorld.stageController == TitleStageController &&
                      gameWorld.stageContext.STAGE_COUNTER > 5;
        }
        // Outside the loading steps, which keep the log off, the refusal is logged.
        EXPECT_EQ(LoadImageFile("Qd/img/item/star_M.png", 0), -1);
    })) << "waited on a pipe";
    EXPECT_TRUE(atTitle) << frames << " frames";
    EXPECT_EQ(star_M[0], -1);
    EXPECT_EQ(menuSounds[0], -1);
    EXPECT_EQ(PlayingTrack(), -1);
    ShutdownKit(); // the log closed
    std::ifstream log("Log.txt");
    const std::string text{std::istreambuf_iterator<char>(log), {}};
    EXPECT_NE(text.find("画像ファイルの読み込みに失敗しました: Qd/img/item/star_M.png"), std::string::npos) << text;
}

} // namespace

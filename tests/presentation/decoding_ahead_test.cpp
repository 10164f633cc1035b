// Loading with the decoding done ahead on the loader threads: the sets still
// hand over one entry a step in list order, nothing of a set is resident
// before its step, and the game still answers a quit at once while the
// game thread waits for a slow file.
#include <gtest/gtest.h>

#include <signal.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include "core/asset_loader.h"
#include "core/headless_game.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/play_data.h"
#include "placeholder_tree.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "presentation/loading_screens.h"

namespace {

using Clock = std::chrono::steady_clock;

// The entries of a stage set in load order: the first handle each fills.
std::vector<ImageHandle*> StageSetHandles(int set) {
    const std::string enemies = "LoadStage" + std::to_string(set) + "Images";
    const std::string backgrounds =
        set == 5 ? "LoadLateBackgroundImages" : "LoadStage" + std::to_string(set) + "Backgrounds";
    std::vector<ImageHandle*> handles;
    for (const std::string& name : {enemies, backgrounds})
        for (const NamedAssetList& list : AllAssetLists()) {
            if (list.name != name) continue;
            for (const AssetEntry& e : list.entries)
                if (e.kind != AssetKind::ColorKey) handles.push_back(e.images);
        }
    return handles;
}

class DecodingAhead : public PlaceholderTreeTest {
protected:
    void TearDown() override {
        for (int (*free)() : {FreeStage1Images, FreeStage2Images, FreeStage3Images, FreeStage4Images,
                              FreeStage5Images})
            free();
        ResetWorld();
        LoadedStage = 0;
        LoadStep = 0;
        currentStage = 0;
        PlaceholderTreeTest::TearDown();
    }
};

TEST_F(DecodingAhead, EachStepHandsOverItsOwnEntryDecodedAhead) {
    plat::test::TakeDecodeCounts();
    ASSERT_NO_FATAL_FAILURE(StartLoopLoaded());
    const plat::test::DecodeCounts common = plat::test::TakeDecodeCounts();
    EXPECT_EQ(common.ahead + common.onDemand, 439);
    // Only the first entry's colour key is not known ahead (the platform's own).
    EXPECT_EQ(common.onDemand, 1);

    // Stage 5's set, the largest, through the stage loader.
    LoadedStage = 0;
    currentStage = 4;
    stageStartPoint = 0;
    gameWorld.scene = GameplayFrame;
    const std::vector<ImageHandle*> entries = StageSetHandles(5);
    const int n = static_cast<int>(entries.size());
    ASSERT_EQ(n, 110);
    for (ImageHandle* handle : entries) *handle = 0;
    BeginStageLoad();
    int frames = 0;
    while (currentStage == 4 && frames++ < 1000) {
        ASSERT_TRUE(RunMainLoopFrame());
        // Resident: exactly the entries whose steps have run.
        const int loaded = currentStage == 4 ? std::min(LoadStep, n) : n;
        for (int i = 0; i < n; i++)
            ASSERT_EQ(*entries[size_t(i)] != 0, i < loaded) << "entry " << i << " after " << frames << " frames";
    }
    EXPECT_EQ(currentStage, 5);
    EXPECT_EQ(frames, 123 + 110) << "one entry a step";
    const plat::test::DecodeCounts stage = plat::test::TakeDecodeCounts();
    EXPECT_EQ(stage.ahead, 110) << "every entry decoded ahead, from behind the closing shutter";
    EXPECT_EQ(stage.onDemand, 0);
}

// The texels a PNG decodes to, from its header.
uint64_t TexelBytes(const std::string& path) {
    unsigned char head[24] = {};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
    const auto be32 = [&](int at) {
        return uint64_t{head[at]} << 24 | uint64_t{head[at + 1]} << 16 | uint64_t{head[at + 2]} << 8 | head[at + 3];
    };
    return be32(16) * be32(20) * 4;
}

// A decode that runs out of memory on a loader thread is an entry that did
// not load, as for a damaged file: the start-up loading runs on to the title,
// and the title goes on.
TEST_F(DecodingAhead, DecodesOutOfMemoryAreRefusedAndTheGameGoesOn) {
    // Every sound (some 22 KB each in the mixer's format) and the larger pictures.
    constexpr uint64_t kLimit = 16 << 10;
    plat::test::FailDecodesOver(kLimit);
    ASSERT_NO_FATAL_FAILURE(StartLoopLoaded());
    for (int i = 0; i < 120; i++) ASSERT_TRUE(RunMainLoopFrame());
    int refused = 0, loaded = 0;
    for (const NamedAssetList& list : AllAssetLists()) {
        const std::string_view name = list.name;
        if (name != "LoadCommonImages" && name != "LoadSharedEnemyImages" && name != "LoadCommonSounds") continue;
        for (const AssetEntry& e : list.entries) {
            if (e.kind == AssetKind::ColorKey) continue;
            const bool fits = e.kind != AssetKind::Sound && TexelBytes(std::string(e.path) + ".png") <= kLimit;
            EXPECT_EQ((e.kind == AssetKind::Sound ? *e.sound : *e.images) > 0, fits) << e.path;
            (fits ? loaded : refused)++;
        }
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// A folder with a common set whose first file reads slowly; the loop waits
// for it in its first frame while `quit` comes from another thread.
class QuitWhileDecoding : public GameFolderTest {
protected:
    void SetUp() override {
        raster = false;
        GameFolderTest::SetUp();
        // About 3 s to read: eight 1 MiB pieces at 0.4 s each.
        std::filesystem::create_directories(Path("Qd/img/item"));
        std::ofstream(Path("Qd/img/item/star_M.png"), std::ios::binary) << std::string(8 << 20, 'x');
        Start();
    }
    void Start() {
        plat::test::UseHeadless({.raster = false});
        plat::test::SetSlowAssetReads(400);
        ASSERT_EQ(InitKit(), 0);
        LoadStep = 0;
        SoundsLoaded = 0;
        StartMainLoop();
    }
    void TearDown() override {
        LoadStep = 0;
        GameFolderTest::TearDown();
    }
};

TEST_F(QuitWhileDecoding, TheLoopEndsSoonAndSaves) {
    const struct {
        const char* what;
        void (*quit)();
    } cases[] = {
        {"window closed", [] { plat::test::RequestClose(); }},
        {"SIGTERM", [] { raise(SIGTERM); }},
        {"Escape", [] { plat::test::SetKey(KEY_ESCAPE, true); }},
    };
    for (int i = 0; i < 3; i++) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        if (i > 0) {
            // A fresh start of the program in the same folder.
            plat::test::Reset();
            std::filesystem::remove_all(Path("data"));
            ASSERT_NO_FATAL_FAILURE(Start());
        }
        playData.totalPlayFrames = 1000 + i; // something new to save
        Clock::time_point asked;
        std::thread quitter([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            asked = Clock::now();
            c.quit();
        });
        int frames = 0;
        while (frames < 10 && RunMainLoopFrame()) frames++;
        quitter.join();
        EXPECT_LE(frames, 1) << "the frame that waited, at most";
        FinishMainLoop();
        ShutdownKit();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count();
        // A read piece of 0.4 s still ends first: the bound leaves room for a busy machine.
        std::printf("[ latency  ] %s: %lld ms from the quit\n", c.what, static_cast<long long>(took));
        EXPECT_LT(took, 5000) << "from the quit to the kit shut down";
        EXPECT_TRUE(Exists("data/playData.dat")) << "saved as when the window closes";
    }
}

} // namespace

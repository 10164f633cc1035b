// Loading with the decoding done ahead on the loader threads: the sets still
// hand over one entry a step in list order, nothing of a set is resident
// before its step, and the game still answers a quit at once while the
// game thread waits for a slow file, or for a decode no cancel reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include "core/asset_loader.h"
#include "core/common_assets.h"
#include "core/headless_game.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/play_data.h"
#include "placeholder_tree.h"
#include "platform/audio.h"
#include "platform/loader_threads_seen.h"
#include "platform/wav_fixture.h"
#include "platform/input.h"
#include "platform/raster.h"
#include "platform/testing.h"
#include "presentation/loading_screens.h"
#include "quit_during.h"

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
    // The loop run through its start-up loading and two seconds of the title;
    // what it said on stderr meanwhile.
    static std::string RunToTheTitle() {
        ::testing::internal::CaptureStderr();
        StartLoopLoaded();
        for (int i = 0; i < 120 && !HasFatalFailure(); i++) EXPECT_TRUE(RunMainLoopFrame());
        return ::testing::internal::GetCapturedStderr();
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

// The texels a PNG decodes to, from its header, with the padding the
// rasterizer may read past them.
uint64_t TexelBytes(const std::string& path) {
    unsigned char head[24] = {};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
    const auto be32 = [&](int at) {
        return uint64_t{head[at]} << 24 | uint64_t{head[at + 1]} << 16 | uint64_t{head[at + 2]} << 8 | head[at + 3];
    };
    return (be32(16) * be32(20) + plat::raster::TexturePadding(be32(16))) * 4;
}

// How many times `part` stands in text.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) n++;
    return n;
}

// Each entry of the common sets: its file and whether it loaded.
void ForEachCommonEntry(const std::function<void(const std::string& path, bool sound, bool loaded)>& visit) {
    for (const NamedAssetList& list : AllAssetLists()) {
        const std::string_view name = list.name;
        if (name != "LoadCommonImages" && name != "LoadSharedEnemyImages" && name != "LoadCommonSounds") continue;
        for (const AssetEntry& e : list.entries) {
            if (e.kind == AssetKind::ColorKey) continue;
            const bool sound = e.kind == AssetKind::Sound;
            visit(std::string(e.path) + (sound ? "" : ".png"), sound, (sound ? *e.sound : *e.images) > 0);
        }
    }
}

// A decode that runs out of memory on a loader thread is an entry that did
// not load, as for a damaged file, said on stderr (the log is off while the
// game loads): the start-up loading runs on to the title, and the title goes
// on.
TEST_F(DecodingAhead, DecodesOutOfMemoryAreRefusedAndTheGameGoesOn) {
    // Every sound (some 22 KB each in the mixer's format) and the larger pictures.
    constexpr uint64_t kLimit = 16 << 10;
    plat::test::FailDecodesOver(kLimit);
    const std::string err = RunToTheTitle();
    ASSERT_FALSE(HasFatalFailure());
    int refused = 0, loaded = 0;
    ForEachCommonEntry([&](const std::string& path, bool sound, bool isLoaded) {
        const bool fits = !sound && TexelBytes(path) <= kLimit;
        EXPECT_EQ(isLoaded, fits) << path;
        EXPECT_EQ(Count(err, ": " + path + ": out of memory\n") > 0, !fits) << path;
        (fits ? loaded : refused)++;
    });
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(Count(err, "Image not loaded: ") + Count(err, "Sound effect not loaded: "), refused) << err;
    EXPECT_EQ(Count(err, ": out of memory\n"), Count(err, "\n")) << err;
}

// Out of memory on the game thread while it loads, as it adds an entry's
// handles: that entry is not loaded, as for a damaged file, said on stderr,
// and the start-up loading runs on to the title.
TEST_F(DecodingAhead, HandlesOutOfMemoryLeaveTheirEntriesOutAndTheGameGoesOn) {
    constexpr int kFailing = 3;
    plat::test::FailHandleAdds(kFailing);
    const std::string err = RunToTheTitle();
    ASSERT_FALSE(HasFatalFailure());
    int missing = 0;
    ForEachCommonEntry([&](const std::string& path, bool, bool loaded) {
        if (loaded) return;
        missing++;
        EXPECT_NE(err.find(path + ": out of memory\n"), std::string::npos) << path << "\n" << err;
    });
    EXPECT_EQ(missing, kFailing);
    EXPECT_EQ(Count(err, ": out of memory\n"), kFailing) << err;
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
    const Quit cases[] = {WINDOW_CLOSED, SIGNALLED, INTERRUPTED, ESCAPE};
    for (int i = 0; i < static_cast<int>(std::size(cases)); i++) {
        const Quit& c = cases[i];
        SCOPED_TRACE(c.what);
        if (i > 0) {
            // A fresh start of the program in the same folder.
            plat::test::Reset();
            std::filesystem::remove_all(Path("data"));
            ASSERT_NO_FATAL_FAILURE(Start());
        }
        playData.totalPlayFrames = 1000 + i; // something new to save
        const Clock::time_point due = Clock::now() + std::chrono::milliseconds(300);
        int frames = 0;
        const int64_t took = QuitDuring(c, [&] { return Clock::now() >= due; }, [&] {
            while (frames < 10 && RunMainLoopFrame()) frames++;
            FinishMainLoop();
            ShutdownKit();
        });
        EXPECT_LE(frames, 1) << "the frame that waited, at most";
        // A read piece of 0.4 s still ends first: the bound leaves room for a busy machine.
        EXPECT_LT(took, 5000) << "from the quit to the kit shut down";
        EXPECT_TRUE(Exists("data/playData.dat")) << "saved as when the window closes";
    }
}

// The first common sound is a long one to resample: four million frames at
// 4,000 Hz, 8-bit mono, become 46 million, seconds of SDL's processor time.
class QuitWhileResampling : public GameFolderTest {
protected:
    static constexpr uint32_t kBigSound = 4 << 20;

    void SetUp() override {
        raster = false;
        GameFolderTest::SetUp();
        const std::string sound = Path(CommonSoundList()[0].path);
        std::filesystem::create_directories(std::filesystem::path(sound).parent_path());
        ASSERT_TRUE(fixtures::WriteLongWav(sound, 4000, 1, 8, kBigSound));
    }
    // The common set's step that loads its first sound: the loop starts
    // there, so the one file it waits for is the sound's.
    static int FirstSoundStep() {
        int step = 0;
        for (AssetList list : {CommonImageList(), SharedEnemyImageList()})
            for (const AssetEntry& e : list) step += e.kind != AssetKind::ColorKey;
        return step;
    }
    // Starts the loop at that step and closes the window once the sound's
    // resampling has begun; how long ShutdownKit took and the loader threads
    // still running after it.
    void QuitOnceResampling(std::chrono::milliseconds* shutdown, std::vector<pid_t>* left) {
        using std::chrono::milliseconds;
        ASSERT_EQ(InitKit(), 0);
        LoadStep = FirstSoundStep();
        SoundsLoaded = 0;
        StartMainLoop();
        playData.totalPlayFrames = 4321;  // something to save
        plat::test::TakeResamplesBegun();
        int frames = 0;
        const int64_t took = QuitDuring(WINDOW_CLOSED, [] { return plat::test::TakeResamplesBegun() > 0; }, [&] {
            while (frames < 10 && RunMainLoopFrame()) frames++;
            FinishMainLoop();
            const Clock::time_point began = Clock::now();
            ShutdownKit();
            *shutdown = std::chrono::duration_cast<milliseconds>(Clock::now() - began);
            *left = LoaderThreadsRunning();
        });
        ASSERT_GE(took, 0) << "the loop ended before the resampling began";
        EXPECT_LE(frames, 1) << "the frame that waited, at most";
        std::printf("[ latency  ] ShutdownKit %lld ms\n", static_cast<long long>(shutdown->count()));
        EXPECT_LT(shutdown->count(), 2000) << "ShutdownKit waited for the decode";
        EXPECT_LT(took, 5000) << "from the quit to the kit shut down";
        EXPECT_TRUE(Exists("data/playData.dat")) << "saved as when the window closes";
    }
};

// The resampling goes a piece at a time: it sees the quit, and the kit's
// shutdown finds every loader thread returned.
TEST_F(QuitWhileResampling, TheDecodeSeesTheQuit) {
    std::chrono::milliseconds shutdown{};
    std::vector<pid_t> left;
    ASSERT_NO_FATAL_FAILURE(QuitOnceResampling(&shutdown, &left));
    EXPECT_EQ(left.size(), 0u) << "a decode left running";
}

// A decode where no cancel reaches (as inside one long call of SDL's): the
// loop ends, the progress is saved and ShutdownKit returns at once, the
// decode left to end on its own. A start of the kit after it in the same
// process decodes on threads of its own, while and after that decode ends.
TEST_F(QuitWhileResampling, TheKitShutsDownAtOnceAndStartsAgain) {
    using std::chrono::milliseconds;
    plat::test::StallResampling(3000);
    milliseconds shutdown{};
    std::vector<pid_t> left;
    ASSERT_NO_FATAL_FAILURE(QuitOnceResampling(&shutdown, &left));
    ASSERT_EQ(left.size(), 1u) << "the decode left running (else it had ended, and nothing was tried)";

    // A fresh start while that decode runs on.
    plat::test::UseHeadless({.raster = false});
    ASSERT_EQ(InitKit(), 0);
    for (const char* name : {"small.wav", "ahead.wav"})
        WriteFile(name, fixtures::MakeWav(22050, 2, 16, std::vector<int>(2 * 2000, 300)));
    plat::test::StallResampling(0);
    EXPECT_GT(LoadSoundEffect("small.wav", 1), 0);
    const Clock::time_point until = Clock::now() + std::chrono::seconds(120);
    while (ThreadRunning(left[0]) && Clock::now() < until) std::this_thread::sleep_for(milliseconds(20));
    EXPECT_FALSE(ThreadRunning(left[0])) << "the decode left running never ended";
    plat::test::TakeDecodeCounts();
    EXPECT_EQ(PrefetchSoundEffect("ahead.wav"), 0);
    EXPECT_GT(LoadSoundEffect("ahead.wav", 1), 0);
    const plat::test::DecodeCounts counts = plat::test::TakeDecodeCounts();
    EXPECT_EQ(counts.ahead, 1);
    EXPECT_EQ(counts.onDemand, 0);
    FreeAllSoundEffects(0);
}

} // namespace

// A quit while the game waits for an archived file that decodes to a great
// size from a small block is answered at once, before the game's first frame
// (the required image) as in the loop (a common image): the decode gives up
// within a few MiB of its output and the kit shuts down.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include "archive/archive.h"
#include "archive/stream_routing.h"
#include "archive_fixture.h"
#include "core/entry.h"
#include "core/main_loop.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "core/asset_loader.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/testing.h"
#include "quit_during.h"

namespace {

// The largest the game takes: one block of 131 KB.
constexpr uint32_t BOMB = ARCHIVE_ENTRY_SIZE_LIMIT - 1;
constexpr auto BOUND = std::chrono::seconds(5);

class QuitWhileInflating : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::UseHeadless({.raster = false});
        InstallArchiveStreamLayer();
    }
    void TearDown() override {
        ShutdownKit();
        plat::test::Reset();
        SetStreamLayerHooks({nullptr, nullptr});
        SelectStreamFunctions(&PlainStreamFunctions());
        LoadStep = 0;
    }
    // The archive `name`.zaze, the bomb under `path` inside it.
    static void WriteBomb(const char* name, const char* path) {
        PackOptions options;
        options.keyString = ConfiguredArchiveKey();
        WriteBytes(std::string(name) + ".zaze", ZeroBombArchive(path, BOMB, options));
    }
    // Runs `wait` with the quit coming once the bomb's decode has begun (its
    // buffer asked for); the milliseconds from the quit to the end of `wait`.
    static int64_t QuitDuringBomb(const Quit& quit, const std::function<void()>& wait) {
        plat::test::LargestKitAllocation();
        return QuitDuring(quit, [] { return plat::test::LargestKitAllocation() >= BOMB; }, wait);
    }

    ScratchFolder folder_{"game"};
};

// Before the first frame the program goes out as from its first frame:
// nothing reported missing, the dialog's choices saved.
TEST_F(QuitWhileInflating, TheRequiredImageIsGivenUpAndTheProgramEnds) {
    WriteBomb("Qd_v101patch", "v101.png");
    WriteBytes(REQUIRED_IMAGE_OPTION, PaddedPng(100));
    for (const Quit& quit : {WINDOW_CLOSED, SIGNALLED, INTERRUPTED}) {
        SCOPED_TRACE(quit.what);
        std::filesystem::remove_all("data");
        plat::test::UseHeadless({.raster = false});
        plat::test::SetDialogScript({{ID_FULLSCREEN}, ID_OK, false});
        ::testing::internal::CaptureStderr();
        int status = -1;
        const int64_t took = QuitDuringBomb(quit, [&] { status = WinMain(); });
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_LT(took, std::chrono::milliseconds(BOUND).count()) << "from the quit to the program's end";
        EXPECT_EQ(status, 0);
        EXPECT_EQ(err.find("Cannot start"), std::string::npos) << err;
        PlayData saved{};
        EXPECT_EQ(ReadSaveFile("data/playData.dat", &saved, sizeof saved), SavedFileRead::READ);
        EXPECT_EQ(saved.windowMode, 1);
    }
}

TEST_F(QuitWhileInflating, TheLoopEndsAndTheKitShutsDown) {
    WriteBomb("Qd", "img/item/star_M.png");
    for (const Quit& quit : {WINDOW_CLOSED, SIGNALLED, INTERRUPTED, ESCAPE}) {
        SCOPED_TRACE(quit.what);
        plat::test::Reset();
        plat::test::UseHeadless({.raster = false});
        ASSERT_EQ(InitKit(), 0);
        SetArchiveKey(ConfiguredArchiveKey());
        SetArchiveExtension("zaze");
        LoadStep = 0;
        SoundsLoaded = 0;
        StartMainLoop();
        int frames = 0;
        const int64_t took = QuitDuringBomb(quit, [&] {
            while (frames < 10 && RunMainLoopFrame()) frames++;
            FinishMainLoop();
            ShutdownKit();
        });
        EXPECT_LE(frames, 1) << "the frame that waited, at most";
        EXPECT_LT(took, std::chrono::milliseconds(BOUND).count()) << "from the quit to the kit shut down";
    }
}

} // namespace

// The whole program under the headless platform: the dialog, the start-up
// checks, the loop and the progress file written on the way out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstring>
#include "core/entry.h"
#include "headless_game.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/pipe_release.h"

namespace {

// Writes the two required images as 4x4 PNGs, and reads back the progress file. It expects exactly
// sizeof(PlayData) bytes and returns a zeroed record when the size differs.
class EntryTest : public GameFolderTest {
protected:
    void WriteRequiredImages() const {
        WritePng(REQUIRED_IMAGE_PATCH, 4, 4);
        WritePng(REQUIRED_IMAGE_OPTION, 4, 4);
    }
    PlayData SavedPlayData() const {
        const std::string bytes = ReadFile("data/playData.dat");
        PlayData saved{};
        EXPECT_EQ(bytes.size(), sizeof(PlayData));
        if (bytes.size() == sizeof(PlayData)) std::memcpy(&saved, bytes.data(), sizeof saved);
        return saved;
    }
};

// The script gives the ids to check, the button to press and whether showing fails. Cancel returns
// -1 after showing the dialog with windowed, 16-bit colour and vsync on checked, and no data
// folder is made.
TEST_F(EntryTest, CancelShowsTheDefaultsAndWritesNothing) {
    plat::test::SetDialogScript({{}, ID_CANCEL, false});
    EXPECT_EQ(WinMain(), -1);
    EXPECT_TRUE(plat::test::DialogWasShown());
    EXPECT_EQ(plat::test::LastDialogCheckedIds(),
              (std::vector<int>{ID_WINDOWED, ID_COLOR16, ID_VSYNC_ON}));
    EXPECT_FALSE(Exists("data"));
}

TEST_F(EntryTest, DialogThatCannotShowEndsTheProgram) {
    plat::test::SetDialogScript({{}, ID_OK, true});
    EXPECT_EQ(WinMain(), -1);
    EXPECT_FALSE(Exists("data"));
}

// Wide fullscreen, 32-bit colour and vsync off are saved as window mode 2, colorDepth32 1 and
// vsyncOff 1, with version 100. Exactly one frame is presented before Escape ends the loop.
TEST_F(EntryTest, EscapeOnTheFirstFrameSavesTheChoices) {
    WriteRequiredImages();
    plat::test::SetDialogScript({{ID_FULLSCREEN_WIDE, ID_COLOR32, ID_VSYNC_OFF}, ID_OK, false});
    plat::test::SetKey(KEY_ESCAPE, true);
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(plat::test::PresentCount(), 1);
    const PlayData saved = SavedPlayData();
    EXPECT_EQ(saved.windowMode, 2);
    EXPECT_EQ(saved.colorDepth32, 1);
    EXPECT_EQ(saved.vsyncOff, 1);
    EXPECT_EQ(saved.version, 100);
}

// The stored colour and vsync choices preselect their buttons. Window mode 7 checks no button, and
// it is written back unchanged.
TEST_F(EntryTest, StoredChoicesAreCheckedAndAnOddWindowModeIsKept) {
    WriteRequiredImages();
    PlayData stored{};
    stored.version = 100;
    stored.windowMode = 7;
    stored.colorDepth32 = 1;
    stored.vsyncOff = 1;
    const char* bytes = reinterpret_cast<const char*>(&stored);
    WriteFile("data/playData.dat", std::string(bytes, sizeof stored));

    plat::test::SetDialogScript({{}, ID_OK, false});
    plat::test::SetKey(KEY_ESCAPE, true);
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(plat::test::LastDialogCheckedIds(), (std::vector<int>{ID_COLOR32, ID_VSYNC_OFF}));
    const PlayData saved = SavedPlayData();
    EXPECT_EQ(saved.windowMode, 7);
    EXPECT_EQ(saved.colorDepth32, 1);
    EXPECT_EQ(saved.vsyncOff, 1);
}

// With one of the two images missing, WinMain returns neither 0 nor -1 and names the missing image
// on stderr. It presents nothing and writes no progress file.
TEST_F(EntryTest, MissingRequiredImageIsReportedAndFails) {
    WritePng(REQUIRED_IMAGE_PATCH, 4, 4);
    plat::test::SetDialogScript({{}, ID_OK, false});
    ::testing::internal::CaptureStderr();
    const int status = WinMain();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1);
    EXPECT_NE(err.find(REQUIRED_IMAGE_OPTION), std::string::npos) << err;
    EXPECT_FALSE(Exists("data/playData.dat"));
    EXPECT_EQ(plat::test::PresentCount(), 0);
}

// A pipe in the required image's place is refused as unreadable at once:
// the program stops with its message instead of waiting for a writer.
TEST_F(EntryTest, RequiredImageThatIsAPipeIsReportedAtOnce) {
    WritePng(REQUIRED_IMAGE_OPTION, 4, 4);
    std::filesystem::create_directories(std::filesystem::path(Path(REQUIRED_IMAGE_PATCH)).parent_path());
    ASSERT_EQ(mkfifo(Path(REQUIRED_IMAGE_PATCH).c_str(), 0644), 0);
    plat::test::SetDialogScript({{}, ID_OK, false});
    ::testing::internal::CaptureStderr();
    int status = 0;
    // The run must end within 30 seconds. Status 1 is expected, and the message must name the
    // pipe's path.
    EXPECT_TRUE(EndsWithin(std::chrono::seconds(30), {Path(REQUIRED_IMAGE_PATCH)}, [&] { status = WinMain(); }))
        << "waited on the pipe";
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find(REQUIRED_IMAGE_PATCH), std::string::npos) << err;
    EXPECT_FALSE(Exists("data/playData.dat"));
}

} // namespace

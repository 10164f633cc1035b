// The replay list and the replay name entry through the real frame loop:
// saving a run from the continue screen down to the bytes of the replay
// file, a save that cannot be written, and starting a playback from the
// main menu's second page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include "core/config_file.h"
#include "core/replay.h"
#include "frontend/continue_screen.h"
#include "frontend/mode_select.h"
#include "frontend/name_entry.h"
#include "frontend/replay_browser.h"
#include "menu_screen_fixture.h"
#include "run_fixture.h"

namespace {

constexpr InputBits SHOT = PAD_BUTTON1;
constexpr InputBits LOCK = PAD_BUTTON2;
constexpr size_t RECORD = sizeof(ReplayRecord);
constexpr size_t NAME_AT = 1728060, MASKS_AT = 1728232;

class ReplaySaveTest : public RunTest {
public:
    void SetUp() override {
        RunTest::SetUp();
        sounds.Load();
    }
    void TearDown() override {
        MenuSoundProbe::Unload();
        ClearReplaySlots();
        RunTest::TearDown();
    }

    // A run lost, REPLAY SAVE chosen on the continue screen: the list in its
    // save mode, its cursor free to move.
    CMover* OpenSaveList() {
        StartRun();
        CMover* screen = LoseLastLife();
        if (!screen || !RunUntil([&] { return screen->update == UpdateContinueScreen; }, 100)) return nullptr;
        Tap(PAD_DOWN);
        Tap(SHOT);
        if (screen->update != UpdateReplayList || !RunUntil([] { return menuRepeatDelay == 0; }, 100))
            return nullptr;
        MenuSoundProbe::Heard();
        return screen;
    }
    // The grid cursor onto a code, one fresh press per move.
    static void MoveTo(CMover* entry, int32_t code) {
        const int32_t row = code / NAME_GRID_COLUMNS, col = code % NAME_GRID_COLUMNS;
        while (static_cast<int32_t>(entry->vy) != row) Tap(PAD_DOWN);
        while (static_cast<int32_t>(entry->vx) != col) Tap(PAD_RIGHT);
    }
    static void TypeCode(CMover* entry, int32_t code) {
        MoveTo(entry, code);
        Tap(SHOT);
    }
    static void Type(CMover* entry, const std::string& text) {
        for (char c : text) {
            int32_t code = 0;
            while (NameEntryCharacter(code) != std::string(1, c)) code++;
            TypeCode(entry, code);
        }
    }

    MenuSoundProbe sounds;
};

TEST_F(ReplaySaveTest, NamedRunIsStoredInItsSlotOfTheReplayFile) {
    config.breakButton = 0x200; // the saved bindings go with the replay
    CMover* screen = OpenSaveList();
    ASSERT_NE(screen, nullptr);
    Down(3);
    Tap(SHOT);
    ASSERT_EQ(screen->update, UpdateReplayNameEntry);
    Type(screen, "ABCDEFGHI");
    EXPECT_STREQ(runScore.name, "ABCDEFGI"); // the ninth replaces the eighth
    MenuSoundProbe::Heard();
    TypeCode(screen, NAME_CODE_END);
    EXPECT_EQ(screen->update, UpdateReplayList);
    EXPECT_EQ(screen->vy, 3);
    EXPECT_EQ(MenuSoundProbe::Heard() & MenuSoundProbe::BELL, MenuSoundProbe::BELL);

    // "sex" is masked; BS takes the old name away first.
    Down(1);
    Tap(SHOT);
    for (int i = 0; i < 8; i++) TypeCode(screen, NAME_CODE_BS);
    Type(screen, "sex");
    TypeCode(screen, NAME_CODE_END);

    const std::string bytes = ReadFile("replay/replay.dat");
    ASSERT_EQ(bytes.size(), 34565200u);
    for (int k = 0; k < REPLAY_SLOT_COUNT; k++) EXPECT_EQ(bytes[k * RECORD], k == 3 || k == 4 ? 1 : 0) << k;
    EXPECT_STREQ(bytes.data() + 3 * RECORD + NAME_AT, "ABCDEFGI");
    EXPECT_STREQ(bytes.data() + 4 * RECORD + NAME_AT, "********");
    const int32_t masks[6] = {16, 32, 0x200, 16, 32, 2048};
    for (int i = 0; i < 6; i++) EXPECT_EQ(Int32At(bytes, 3 * RECORD + MASKS_AT + 4 * i), masks[i]) << i;

    // Back leaves the list for the continue screen's REPLAY SAVE row.
    Tap(LOCK);
    EXPECT_EQ(screen->update, UpdateContinueScreen);
    EXPECT_EQ(screen->vy, 1);
}

// A save that fails says so, and the list keeps showing what the file holds.
TEST_F(ReplaySaveTest, SaveThatCannotBeWrittenLeavesSlotAndFileAndIsRefused) {
    CMover* screen = OpenSaveList();
    ASSERT_NE(screen, nullptr);
    Tap(SHOT);
    TypeCode(screen, NAME_CODE_END);
    const std::string before = ReadFile("replay/replay.dat");
    ASSERT_EQ(before.size(), 34565200u);

    // Nothing can be written beside it.
    std::filesystem::create_directories("replay/replay.dat." + std::to_string(getpid()) + ".tmp");
    Down(1);
    Tap(SHOT);
    MoveTo(screen, NAME_CODE_END);
    MenuSoundProbe::Heard();
    Tap(SHOT);
    EXPECT_EQ(MenuSoundProbe::Heard(), MenuSoundProbe::CURSOR + MenuSoundProbe::REFUSE);
    EXPECT_EQ(screen->update, UpdateReplayList);
    EXPECT_EQ(replaySlots[1].used, 0);
    EXPECT_EQ(ReadFile("replay/replay.dat"), before);
}

class ReplayLoadTest : public MenuScreenTest {
public:
    void TearDown() override {
        ClearReplaySlots();
        MenuScreenTest::TearDown();
    }
};

TEST_F(ReplayLoadTest, EmptySlotIsRefusedAndAUsedOneStartsItsPlaybackAtOnce) {
    // Slot 2 holds a SIMPLE run of ship type 1 made with other bindings.
    const Config own = config;
    config.shotButton = config.decideButton = 0x100;
    config.lockButton = config.cancelButton = 0x200;
    config.breakButton = 0x400;
    runStageScores.mode = MODE_SIMPLE;
    runScore.shipType = 1;
    ASSERT_TRUE(SaveReplay(2));
    config = own;
    ASSERT_TRUE(SaveConfig());
    const std::string configBytes = ReadFile("data/config.dat");

    ASSERT_TRUE(ReachMainMenu());
    menu = TitleMenu();
    Right(1);
    Tap(SHOT);
    ASSERT_EQ(menu->update, UpdateReplayList);
    Frames(20);
    Heard();
    Tap(SHOT);
    EXPECT_EQ(Heard(), 2 * MenuSoundProbe::REFUSE);
    EXPECT_EQ(menu->update, UpdateReplayList);

    Down(2);
    Tap(SHOT);
    EXPECT_EQ(menu->update, ModeSelectFadeOut);
    EXPECT_EQ(replayState, REPLAY_PLAYING);
    EXPECT_EQ(gameMode, MODE_SIMPLE);
    EXPECT_EQ(gameWorld.playerShip.shipType, 1);
    EXPECT_EQ(shotMask, 0x100);
    EXPECT_EQ(lockMask, 0x200);
    EXPECT_EQ(breakMask, 0x400);
    Frame();
    EXPECT_EQ(gameWorld.scene, FadeInScene); // the fade-out ends in its first update
    EXPECT_EQ(ReadFile("data/config.dat"), configBytes);
}

} // namespace

// The ranking viewer and the stage select driven from the main menu through
// the real frame loop: their mode and ship rows as the shop opens them, the
// rankings they load, the start gauge and single-stage play.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include "core/play_data.h"
#include "core/ranking_files.h"
#include "core/score.h"
#include "frontend/ranking_view.h"
#include "frontend/shop_table.h"
#include "frontend/stage_select.h"
#include "stages/stage_sections.h"
#include "menu_screen_fixture.h"
#include "run_fixture.h"

namespace {

// Every file under data/, with its bytes.
std::map<std::string, std::string> DataFiles() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("data")) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

class RankingViewTest : public MenuScreenTest {
public:
    // A ranking file of the pair whose first entry carries the name.
    static void WriteRanking(int32_t mode, int32_t ship, const char* name) {
        gameMode = mode;
        Ship().shipType = ship;
        LoadScores(mode, ship);
        std::snprintf(rankingTable[0].name, SCORE_NAME_SIZE, "%s", name);
        SaveScores(mode);
    }
    static std::string FirstName() { return rankingTable[0].name; }
};

TEST_F(RankingViewTest, ModeAndShipRowsGoAsFarAsTheShopAndReloadTheirPair) {
    WriteRanking(MODE_UNLIMITED, 0, "UL0");
    WriteRanking(MODE_ORIGINAL, 1, "OR1");
    WriteRanking(MODE_ORIGINAL, 2, "OR2");
    WriteRanking(MODE_ORIGINAL, 0, "OR0");
    Open(MENU_RANKING);
    ASSERT_EQ(menu->update, UpdateRankingView);
    EXPECT_EQ(FirstName(), "OR0");

    struct Case {
        int up;           // rows up from the last case's row
        InputBits key;
        int shopRow;      // bought before the press, or -1
        int32_t mode, ship;
        const char* name; // of the pair then loaded
    };
    const Case cases[] = {
        {0, PAD_RIGHT, -1, MODE_ORIGINAL, 0, "OR0"}, // UNLIMITED not bought
        {0, PAD_RIGHT, SHOP_UNLIMITED_MODE, MODE_UNLIMITED, 0, "UL0"},
        {0, PAD_LEFT, -1, MODE_ORIGINAL, 0, "OR0"},
        {1, PAD_RIGHT, -1, MODE_ORIGINAL, 0, "OR0"}, // the ship row: TYPE-2 not bought
        {0, PAD_RIGHT, SHOP_SHIP_TYPE_2, MODE_ORIGINAL, 1, "OR1"},
        {0, PAD_RIGHT, -1, MODE_ORIGINAL, 1, "OR1"}, // TYPE-Z not bought
        {0, PAD_RIGHT, SHOP_SHIP_TYPE_Z, MODE_ORIGINAL, 2, "OR2"},
    };
    for (const Case& c : cases) {
        Up(c.up);
        if (c.shopRow >= 0) playData.shopFlags[c.shopRow] = 1;
        const int32_t mode = gameMode, ship = Ship().shipType;
        Step(c.key, 1);
        EXPECT_EQ(gameMode, c.mode) << c.name;
        EXPECT_EQ(Ship().shipType, c.ship) << c.name;
        EXPECT_EQ(FirstName(), c.name);
        if (gameMode == mode && Ship().shipType == ship) {
            Heard();
            Hold(c.key);
            Frame();
            Hold(0);
            EXPECT_EQ(Heard(), 0) << c.name; // no step, no sound
            Frames(10);
        }
    }
}

TEST_F(RankingViewTest, BackReturnsToTheRankingRowAndNothingIsWritten) {
    WriteRanking(MODE_ORIGINAL, 0, "OR0");
    playData.shopFlags[SHOP_UNLIMITED_MODE] = 1;
    const auto before = DataFiles();
    Open(MENU_RANKING);
    Right(1); // UNLIMITED, whose files do not exist
    Down(4);
    Hold(PAD_RIGHT); // the stage panel of rank 4
    Frames(3);
    Tap(LOCK);
    EXPECT_EQ(menu->update, UpdateMainMenu);
    EXPECT_EQ(Row(menu), MENU_RANKING);
    EXPECT_EQ(DataFiles(), before);
}

using StageSelectTest = MenuScreenTest;

// Holding LEFT on an entry steps at once, again ten frames later and then
// every frame, up to the mode's cap.
TEST_F(StageSelectTest, HeldLeftFillsTheStartGaugeToTheCapOfTheMode) {
    struct Case {
        int32_t mode, cap, frame;
    };
    for (const Case& c : {Case{MODE_ORIGINAL, 9216, 930}, Case{MODE_SIMPLE, 4608, 469}}) {
        gameMode = c.mode;
        playData.stageSelectGauge = 0;
        Open(MENU_STAGE_SELECT);
        ASSERT_EQ(menu->update, UpdateStageSelect);
        Down(2);
        Hold(PAD_LEFT);
        Frame();
        EXPECT_EQ(playData.stageSelectGauge, 10);
        Frames(c.frame - 1);
        EXPECT_LT(playData.stageSelectGauge, c.cap) << c.mode;
        Frame();
        EXPECT_EQ(playData.stageSelectGauge, c.cap) << c.mode;
        Hold(0);
        if (c.mode == MODE_ORIGINAL) {
            // Into SIMPLE: the gauge is cut on the next processed frame of the mode row.
            Up(2);
            Left(1);
            EXPECT_EQ(gameMode, MODE_SIMPLE);
            EXPECT_EQ(playData.stageSelectGauge, 4608);
        }
        Tap(LOCK);
        ASSERT_EQ(menu->update, UpdateMainMenu);
        menu->vy = 0; // Open moves down from the top row
    }
}

TEST_F(StageSelectTest, UnboughtEntryIsRefusedAndABoughtBossEntryStartsThatBoss) {
    Open(MENU_STAGE_SELECT);
    Down(3); // stage 1 from its boss
    Heard();
    Tap(SHOT);
    EXPECT_EQ(Heard(), MenuSoundProbe::REFUSE);
    EXPECT_EQ(menu->update, UpdateStageSelect);

    playData.shopFlags[StageSelectShopRow(MODE_ORIGINAL, 3)] = 1;
    Tap(SHOT);
    EXPECT_EQ(stageSelectStage, 1);
    EXPECT_EQ(stageSelectBoss, 1);
    EXPECT_EQ(lives, 9);
    EXPECT_EQ(gameWorld.scene, GameplayFrame);
    ASSERT_TRUE(RunUntil([] {
        return currentStage == 1 && gameWorld.stageController == Stage1MainController &&
               gameWorld.stageContext.STAGE_COUNTER >= 7657;
    }, 3000));
    EXPECT_EQ(lives, 9);
}

TEST_F(StageSelectTest, TheGaugeIsSavedWithTheProgressWhenTheGameEnds) {
    Open(MENU_STAGE_SELECT);
    Down(2);
    Left(3);
    Tap(LOCK);
    ASSERT_EQ(Row(menu), MENU_STAGE_SELECT);
    Frames(10);
    Down(5);
    Hold(SHOT);
    EXPECT_FALSE(Frame()); // the quit row
    FinishMainLoop();
    const std::string bytes = ReadFile("data/playData.dat");
    ASSERT_EQ(bytes.size(), 184u);
    EXPECT_EQ(Int32At(bytes, 24), 30);
}

} // namespace

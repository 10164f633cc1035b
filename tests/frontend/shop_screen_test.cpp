// The unlock shop driven from the main menu through the real frame loop:
// what each kind of row sells or refuses, and the progress file it leaves.
#include <gtest/gtest.h>

#include <functional>
#include "core/play_data.h"
#include "frontend/shop_screen.h"
#include "frontend/shop_table.h"
#include "menu_screen_fixture.h"
#include "run_fixture.h"

namespace {

class ShopTest : public MenuScreenTest {
public:
    // The cursor onto a row of the shop table: pages first, then rows.
    static void GoTo(int32_t row) {
        Right(row / SHOP_PAGE_ROWS);
        Down(row % SHOP_PAGE_ROWS);
    }
};

constexpr int PURCHASE = MenuSoundProbe::COIN + MenuSoundProbe::PATTERN;

TEST_F(ShopTest, EachKindOfRowSellsOrRefuses) {
    struct Case {
        const char* name;
        int32_t row;
        std::function<void()> setUp;
        int32_t points, pointsAfter;
        int32_t creditsAfter; // of the credit row; those held before come from setUp
        bool bought;          // the row's byte afterwards
        int heard;
    };
    const Case cases[] = {
        {"first credit", 0, [] { playData.continueCredits = 0; }, 1000, 0, 1, false, PURCHASE},
        {"second credit short", 0, [] { playData.continueCredits = 1; }, 2999, 2999, 1, false,
         MenuSoundProbe::REFUSE},
        {"second credit", 0, [] { playData.continueCredits = 1; }, 3000, 0, 2, false, PURCHASE},
        {"ninth credit held", 0, [] { playData.continueCredits = 9; }, 100000, 100000, 9, false, 0},
        {"plain row", SHOP_LOGO_SKIP, [] {}, 1500, 500, 0, true, PURCHASE},
        {"too dear", SHOP_LOGO_SKIP, [] {}, 999, 999, 0, false, MenuSoundProbe::REFUSE},
        {"bought row", SHOP_LOGO_SKIP, [] { playData.shopFlags[SHOP_LOGO_SKIP] = 1; }, 5000, 5000, 0, true,
         MenuSoundProbe::REFUSE},
        {"gated row", SHOP_SHIP_TYPE_Z, [] { playData.shopFlags[SHOP_SHIP_TYPE_2] = 1; }, 3000000, 3000000, 0,
         false, MenuSoundProbe::REFUSE},
        {"separator", 7, [] {}, 5000, 5000, 0, false, MenuSoundProbe::REFUSE},
        {"celebrated row", SHOP_SHIP_TYPE_2, [] {}, 100000, 0, 0, true, 2 * PURCHASE + MenuSoundProbe::BLAST},
    };
    for (const Case& c : cases) {
        playData = PlayData{};
        c.setUp();
        playData.itemPoints = c.points;
        Open(MENU_SHOP);
        ASSERT_EQ(menu->update, UpdateUnlockShop) << c.name;
        GoTo(c.row);
        Heard();
        Tap(SHOT);
        EXPECT_EQ(playData.itemPoints, c.pointsAfter) << c.name;
        if (c.row == SHOP_CONTINUE_CREDIT) {
            EXPECT_EQ(playData.continueCredits, c.creditsAfter) << c.name;
        }
        EXPECT_EQ(playData.shopFlags[c.row], c.bought ? 1 : 0) << c.name;
        EXPECT_EQ(Heard(), c.heard) << c.name;
        // Back to the main menu's top row for the next case.
        Frames(10);
        Tap(LOCK);
        ASSERT_EQ(menu->update, UpdateMainMenu) << c.name;
        EXPECT_EQ(Row(menu), MENU_SHOP);
        EXPECT_EQ(menu->vx, 0);
        Frames(10);
        Up(1);
    }
}

// A purchase sets the repeat delay before back is tested; a refusal does not.
TEST_F(ShopTest, BackInTheFrameOfAPurchaseIsHeldOff) {
    playData.itemPoints = 1000;
    Open(MENU_SHOP);
    GoTo(SHOP_LOGO_SKIP);
    Tap(SHOT | LOCK);
    EXPECT_EQ(playData.shopFlags[SHOP_LOGO_SKIP], 1);
    EXPECT_EQ(menu->update, UpdateUnlockShop);
    Frames(10);
    Tap(SHOT | LOCK); // bought already: refused, and back is taken
    EXPECT_EQ(menu->update, UpdateMainMenu);
}

TEST_F(ShopTest, PurchasesReachTheProgressFileWhenTheGameEnds) {
    playData.itemPoints = 3000;
    Open(MENU_SHOP);
    Tap(SHOT); // a credit for 1000
    Frames(10);
    GoTo(SHOP_TAKEOFF_SKIP);
    Tap(SHOT);
    Frames(10);
    Tap(LOCK);
    Frames(10);
    Down(6); // the quit row
    Hold(SHOT);
    EXPECT_FALSE(Frame());
    FinishMainLoop();
    const std::string bytes = ReadFile("data/playData.dat");
    ASSERT_EQ(bytes.size(), 184u);
    EXPECT_EQ(Int32At(bytes, 16), 1000);
    EXPECT_EQ(Int32At(bytes, 20), 1);
    for (int32_t row = 0; row < SHOP_ROW_COUNT; row++)
        EXPECT_EQ(bytes[44 + row], row == SHOP_TAKEOFF_SKIP ? 1 : 0) << row;
}

} // namespace

// The menu input rules, the shop table and the values the screens compute,
// checked on their own.
#include <gtest/gtest.h>

#include <cstring>
#include "core/input.h"
#include "core/mover.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "frontend/continue_screen.h"
#include "frontend/menu_widgets.h"
#include "frontend/name_entry.h"
#include "frontend/shop_table.h"
#include "frontend/stage_clear.h"

namespace {

struct CursorFixture : ::testing::Test {
    CMover screen;
    void SetUp() override {
        // Each test starts from a blank screen mover, no input and no repeat delay.
        screen = CMover{};
        menuRepeatDelay = 0;
        inputBits = prevInputBits = 0;
    }
    // Acts as one frame: the old bits become the previous ones, and the delay drops by one but
    // never below zero.
    void Step(InputBits bits) {
        prevInputBits = inputBits;
        inputBits = bits;
        menuRepeatDelay = menuRepeatDelay > 0 ? menuRepeatDelay - 1 : 0;
    }
};

// The row is held in vy with 8 rows. Up from row 0 wraps to 7 at once, then moves at frames 10 and
// 20; the delay reads 10 because the move at frame 20 just set it.
TEST_F(CursorFixture, RowWrapsAtTheTopAndRepeatsEveryTenFrames) {
    std::vector<int> rows;
    for (int f = 0; f < 21; f++) {
        Step(PAD_UP);
        MenuCursorY(&screen, 8);
        rows.push_back(static_cast<int>(screen.vy));
    }
    EXPECT_EQ(rows[0], 7);  // wrapped at once
    EXPECT_EQ(rows[9], 7);  // held: waits out the delay
    EXPECT_EQ(rows[10], 6); // then one row per 10 frames
    EXPECT_EQ(rows[20], 5);
    EXPECT_EQ(menuRepeatDelay, 10);
}

// The column is held in vx with 2 columns. Right at the last column neither moves nor starts the
// delay; with right and left held together the column goes to 0.
TEST_F(CursorFixture, ColumnStopsAtItsEndAndRightIsTestedFirst) {
    screen.vx = 1;
    Step(PAD_RIGHT);
    MenuCursorX(&screen, 2);
    EXPECT_EQ(screen.vx, 1);
    EXPECT_EQ(menuRepeatDelay, 0); // no move, no delay
    Step(PAD_RIGHT | PAD_LEFT);
    MenuCursorX(&screen, 2);
    EXPECT_EQ(screen.vx, 0);
}

// The offset is (18.75 - t / 8) squared: t 0 gives 18.75 squared = 351.5625, and the term reaches
// zero at t 150, where it stays 0.
TEST(MenuSlide, StartsFarLeftAndRestsFrom150) {
    EXPECT_DOUBLE_EQ(MenuSlideOffset(0), 351.5625);
    EXPECT_DOUBLE_EQ(MenuSlideOffset(149), (18.75 - 149 / 8.0) * (18.75 - 149 / 8.0));
    EXPECT_EQ(MenuSlideOffset(150), 0);
}

// The table has 80 rows. Rows 7, 18, 23, 34, 39, 50 and 55 are 33-character separators with price
// 0, and each row's index equals its position.
TEST(ShopTable, RowsPricesAndSeparators) {
    ASSERT_EQ(BuildShopTable(), 80);
    EXPECT_STREQ(shopTable[2].name, "UNLIMITED MODE OPEN");
    EXPECT_EQ(shopTable[5].price, 3000000);
    EXPECT_EQ(shopTable[78].price, 100);
    EXPECT_EQ(shopTable[79].price, 7777);
    EXPECT_STREQ(shopTable[45].name, "UNLIMITED STAGE SELECT 3BOSS");
    EXPECT_EQ(shopTable[45].celebrate, 1);
    for (int row : {7, 18, 23, 34, 39, 50, 55}) {
        EXPECT_EQ(std::strlen(shopTable[row].name), 33u) << row;
        EXPECT_EQ(shopTable[row].price, 0) << row;
    }
    for (int i = 0; i < 80; i++) EXPECT_EQ(shopTable[i].index, i);
}

// Row 78 is open from the start. Ship type Z stays shut at simple progress 12 and opens at
// unlimited progress 13. Buying unlimited mode opens 49 and 75.
TEST(ShopTable, GatesOpenWithPurchasesAndProgress) {
    playData = PlayData{};
    EXPECT_FALSE(IsShopRowOpen(SHOP_SHIP_TYPE_Z));
    EXPECT_FALSE(IsShopRowOpen(40));
    EXPECT_FALSE(IsShopRowOpen(77));
    EXPECT_FALSE(IsShopRowOpen(66));
    EXPECT_TRUE(IsShopRowOpen(78));
    playData.shopFlags[SHOP_SHIP_TYPE_2] = 1;
    playData.progress[PLAY_SIMPLE] = 12;
    EXPECT_FALSE(IsShopRowOpen(SHOP_SHIP_TYPE_Z)); // progress 13 needed
    EXPECT_TRUE(IsShopRowOpen(69));
    EXPECT_FALSE(IsShopRowOpen(70));
    playData.progress[PLAY_UNLIMITED] = 13;
    EXPECT_TRUE(IsShopRowOpen(SHOP_SHIP_TYPE_Z));
    EXPECT_FALSE(IsShopRowOpen(71));
    playData.shopFlags[SHOP_UNLIMITED_MODE] = 1;
    EXPECT_TRUE(IsShopRowOpen(49));
    EXPECT_TRUE(IsShopRowOpen(75));
    playData = PlayData{};
}

// The price rises with the credits held, from 1000 at none to 20000 at eight. Nine held, or a
// negative count, gives 0.
TEST(ShopTable, ContinueCreditPriceByCreditsHeld) {
    const int32_t expected[] = {1000, 3000, 5000, 7500, 10000, 12500, 15000, 17500, 20000, 0};
    for (int held = 0; held <= 9; held++) EXPECT_EQ(ContinueCreditPrice(held), expected[held]) << held;
    EXPECT_EQ(ContinueCreditPrice(-1), 0);
}

// Bonus values by line and mode (high, low).
TEST(StageClearBonus, ValuesByModeAndLine) {
    struct Case {
        BonusLine line;
        BonusInputs in;
        int32_t high, low;
    };
    const Case cases[] = {
        {BONUS_NO_MISS, {MODE_ORIGINAL, 3, 0, 0, 2, 0, true}, 30, 0},
        {BONUS_NO_MISS, {MODE_ORIGINAL, 3, 0, 0, 2, 0, false}, 0, 0},
        {BONUS_NO_MISS, {MODE_UNLIMITED, 2, 0, 0, 2, 0, true}, 100, 0},
        {BONUS_NO_MISS, {MODE_SIMPLE, 4, 0, 0, 2, 0, true}, 0, 4000000},
        {BONUS_STAGE_ITEMS, {MODE_SIMPLE, 1, 321, 0, 2, 0, true}, 0, 32100},
        {BONUS_STAGE_ITEMS, {MODE_ORIGINAL, 1, 12345, 0, 2, 0, true}, 1, 23450000},
        {BONUS_TOTAL_ITEMS, {MODE_SIMPLE, 1, 0, 1234, 2, 0, true}, 0, 61700},
        {BONUS_TOTAL_ITEMS, {MODE_SIMPLE, 1, 0, 1500000, 2, 0, true}, 1, 25000000},
        {BONUS_TOTAL_ITEMS, {MODE_UNLIMITED, 1, 0, 25000, 2, 0, true}, 2, 50000000},
        {BONUS_ALL_CLEAR_REMAIN, {MODE_SIMPLE, 5, 0, 0, 3, 1, true}, 0, 3000000},
        {BONUS_ALL_CLEAR_REMAIN, {MODE_ORIGINAL, 6, 0, 0, 2, 2, true}, 60, 0},
        {BONUS_ALL_CLEAR_REMAIN, {MODE_UNLIMITED, 6, 0, 0, 1, 1, true}, 40, 0},
        {BONUS_ALL_CLEAR_REMAIN, {MODE_UNLIMITED, 6, 0, 0, 1, 7, true}, 30, 0},
        {BONUS_ALL_CLEAR_REMAIN, {MODE_SIMPLE, 6, 0, 0, 1, 7, true}, 0, 500000},
        {BONUS_ALL_CLEAR_REMAIN, {MODE_ORIGINAL, 5, 0, 0, 0, 0, true}, 0, 0},
    };
    // Each line returns a pair, high and low, and both halves are checked for every mode.
    for (const Case& c : cases) {
        const ScoreEntry v = StageClearBonus(c.line, c.in);
        EXPECT_EQ(v.high, c.high) << c.line << " mode " << c.in.mode;
        EXPECT_EQ(v.low, c.low) << c.line << " mode " << c.in.mode;
    }
}

// The stars alternate around a centre 40 apart: four give 380, 340, 420, 300, and three give 360,
// 320, 400.
TEST(ContinueStars, SpreadFromTheCentre) {
    const int32_t four[] = {380, 340, 420, 300};
    const int32_t three[] = {360, 320, 400};
    for (int j = 0; j < 4; j++) EXPECT_EQ(ContinueStarX(j, 4), four[j]);
    for (int j = 0; j < 3; j++) EXPECT_EQ(ContinueStarX(j, 3), three[j]);
}

// Codes 0 to 25 are capitals, 26 up are lower case, and 61 is '9'. Later codes are symbols, 88 is
// a space, and the backspace, end and negative codes give empty strings.
TEST(NameEntryGrid, CodesToCharacters) {
    EXPECT_EQ(NameEntryCharacter(0), "A");
    EXPECT_EQ(NameEntryCharacter(25), "Z");
    EXPECT_EQ(NameEntryCharacter(26), "a");
    EXPECT_EQ(NameEntryCharacter(61), "9");
    EXPECT_EQ(NameEntryCharacter(64), "*");
    EXPECT_EQ(NameEntryCharacter(77), ";");
    EXPECT_EQ(NameEntryCharacter(84), "%");
    EXPECT_EQ(NameEntryCharacter(88), " ");
    EXPECT_EQ(NameEntryCharacter(NAME_CODE_BS), "");
    EXPECT_EQ(NameEntryCharacter(NAME_CODE_END), "");
    EXPECT_EQ(NameEntryCharacter(-1), "");
}

} // namespace

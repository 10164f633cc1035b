/*
 * Holds the unlock shop's fixed rows and the rules around them. BuildShopTable copies the constant
 * ROWS list into the global shopTable, so it has to run before any screen reads a name or price.
 * The bought state lives apart, in playData.shopFlags, under the same row numbers. IsShopRowOpen
 * hides some rows until other purchases or a best progress value open them, and
 * ContinueCreditPrice prices the next credit from a fixed ladder.
 */
#include "frontend/shop_table.h"

#include <cstdio>

ShopEntry shopTable[SHOP_ROW_COUNT];

namespace {
// Separator rows pad the blocks so each one starts a shop page of 8: the stage selects at 8, 24
// and 40, the sound tests at 56.
constexpr const char* SEPARATOR = "---------------------------------";

struct Row {
    const char* name;
    int32_t price;
    int32_t celebrate;
};

// A price of 0 makes separators unsellable and leaves them without an explanation picture.
constexpr Row SEP{SEPARATOR, 0, 0};

// Rows in index order.
constexpr Row ROWS[SHOP_ROW_COUNT] = {
    {"CONTINUE CREDIT", 5000, 0},
    {"MYSHIP TYPE-2 ROLL OUT", 100000, 1},
    {"UNLIMITED MODE OPEN", 300000, 1},
    {"LOGO SKIP", 1000, 0},
    {"TAKEOFF SKIP", 1000, 0},
    {"MYSHIP TYPE-Z ROLL OUT", 3000000, 1},
    {"STAFF ROLL SKIP", 50000, 0},
    SEP,
    {"ORIGINAL STAGE SELECT 1", 1000, 0},
    {"ORIGINAL STAGE SELECT 1BOSS", 10000, 0},
    {"ORIGINAL STAGE SELECT 2", 30000, 1},
    {"ORIGINAL STAGE SELECT 2BOSS", 50000, 1},
    {"ORIGINAL STAGE SELECT 3", 75000, 1},
    {"ORIGINAL STAGE SELECT 3BOSS", 100000, 1},
    {"ORIGINAL STAGE SELECT 4", 125000, 1},
    {"ORIGINAL STAGE SELECT 4BOSS", 150000, 1},
    {"ORIGINAL STAGE SELECT 5", 200000, 1},
    {"ORIGINAL STAGE SELECT 5BOSS", 250000, 1},
    SEP, SEP, SEP, SEP, SEP, SEP,
    {"SIMPLE STAGE SELECT 1", 1000, 0},
    {"SIMPLE STAGE SELECT 1BOSS", 5000, 0},
    {"SIMPLE STAGE SELECT 2", 20000, 0},
    {"SIMPLE STAGE SELECT 2BOSS", 30000, 0},
    {"SIMPLE STAGE SELECT 3", 50000, 1},
    {"SIMPLE STAGE SELECT 3BOSS", 60000, 1},
    {"SIMPLE STAGE SELECT 4", 70000, 1},
    {"SIMPLE STAGE SELECT 4BOSS", 80000, 1},
    {"SIMPLE STAGE SELECT 5", 90000, 1},
    {"SIMPLE STAGE SELECT 5BOSS", 100000, 1},
    SEP, SEP, SEP, SEP, SEP, SEP,
    {"UNLIMITED STAGE SELECT 1", 10000, 0},
    {"UNLIMITED STAGE SELECT 1BOSS", 20000, 0},
    {"UNLIMITED STAGE SELECT 2", 50000, 1},
    {"UNLIMITED STAGE SELECT 2BOSS", 75000, 1},
    {"UNLIMITED STAGE SELECT 3", 100000, 1},
    {"UNLIMITED STAGE SELECT 3BOSS", 150000, 1},
    {"UNLIMITED STAGE SELECT 4", 200000, 1},
    {"UNLIMITED STAGE SELECT 4BOSS", 250000, 1},
    {"UNLIMITED STAGE SELECT 5", 300000, 1},
    {"UNLIMITED STAGE SELECT 5BOSS", 400000, 1},
    SEP, SEP, SEP, SEP, SEP, SEP,
    {"SOUND TEST [TITLE]", 1000, 0},
    {"SOUND TEST [MODE SELECT]", 2000, 0},
    {"SOUND TEST [STAGE1]", 5000, 0},
    {"SOUND TEST [STAGE1BOSS]", 10000, 0},
    {"SOUND TEST [STAGE2]", 20000, 0},
    {"SOUND TEST [STAGE2BOSS]", 30000, 0},
    {"SOUND TEST [STAGE3]", 40000, 0},
    {"SOUND TEST [STAGE3BOSS]", 50000, 0},
    {"SOUND TEST [STAGE4]", 60000, 0},
    {"SOUND TEST [STAGE4BOSS]", 80000, 0},
    {"SOUND TEST [STAGE5A]", 100000, 0},
    {"SOUND TEST [STAGE5B]", 125000, 0},
    {"SOUND TEST [STAGE5BOSS]", 150000, 0},
    {"SOUND TEST [FINALBOSS A]", 200000, 1},
    {"SOUND TEST [FINALBOSS B]", 200000, 1},
    {"SOUND TEST [COMPLETE]", 50000, 0},
    {"SOUND TEST [ENDING]", 300000, 0},
    {"SOUND TEST [GAMEOVER]", 1000, 0},
    {"SOUND TEST [NAMEENTRY]", 1000, 0},
    {"SOUND TEST [UL_STAGE1]", 50000, 0},
    {"SOUND TEST [UL_STAGE2]", 75000, 0},
    {"SOUND TEST [UL_STAGE3]", 100000, 0},
    {"SOUND TEST [SHOP]", 100, 0},
    {"SOUND TEST [STAGE1(FC)]", 7777, 0},
};

// Indexed by credits held: with 2 credits, the next one costs 5000. The credit row's table price
// is not what the shop charges; it uses this ladder.
constexpr int32_t CREDIT_PRICES[CONTINUE_CREDITS_MAX] = {1000, 3000, 5000, 7500, 10000,
                                                         12500, 15000, 17500, 20000};
} // namespace

void ShopEntry::Set(int32_t index_, const char* name_, int32_t price_, int32_t celebrate_) {
    index = index_;
    // snprintf cuts a name longer than 63 characters and ends it with a terminator.
    std::snprintf(name, sizeof name, "%s", name_);
    price = price_;
    celebrate = celebrate_;
}

// Row i of shopTable gets index i, so a row number, a ShopRow value and a shopFlags index all name
// the same row.
int BuildShopTable() {
    for (int i = 0; i < SHOP_ROW_COUNT; i++)
        shopTable[i].Set(i, ROWS[i].name, ROWS[i].price, ROWS[i].celebrate);
    return SHOP_ROW_COUNT;
}

bool IsShopRowBought(int row) {
    // A row outside 0..SHOP_ROW_COUNT-1 reads as not bought instead of indexing past shopFlags.
    return row >= 0 && row < SHOP_ROW_COUNT && playData.shopFlags[row] == 1;
}

// Ship type Z needs ship type 2 bought and a best progress of 13. The unlimited stage selects
// (40..49) and the UL_STAGE sound tests (75..77) need unlimited mode. Sound test rows 66..72 open
// at progress 9, 11, 13 and 14. Every other row is open.
bool IsShopRowOpen(int row) {
    const int best = BestProgress();
    if (row == SHOP_SHIP_TYPE_Z) return IsShopRowBought(SHOP_SHIP_TYPE_2) && best >= 13;
    if ((row >= 40 && row <= 49) || (row >= 75 && row <= 77)) return IsShopRowBought(SHOP_UNLIMITED_MODE);
    if (row >= 66 && row <= 68) return best >= 9;
    if (row == 69) return best >= 11;
    if (row == 70) return best >= 13;
    if (row == 71 || row == 72) return best >= 14;
    return true;
}

int32_t ContinueCreditPrice(int32_t held) {
    // A negative count or a full one gives 0, which BuyShopItem refuses.
    if (held < 0 || held >= CONTINUE_CREDITS_MAX) return 0;
    return CREDIT_PRICES[held];
}

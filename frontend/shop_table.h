// The 80 rows of the unlock shop: what each sells, for how much, the gates
// that keep rows hidden until other purchases or progress open them, and the
// price of a continue credit. Bought rows are PlayData::shopFlags.
#pragma once
#include <cstdint>
#include "core/play_data.h"

constexpr int SHOP_NAME_SIZE = 64;

// Rows other screens look up.
enum ShopRow : int32_t {
    SHOP_CONTINUE_CREDIT = 0,
    SHOP_SHIP_TYPE_2 = 1,
    SHOP_UNLIMITED_MODE = 2,
    SHOP_LOGO_SKIP = 3,
    SHOP_TAKEOFF_SKIP = 4,
    SHOP_SHIP_TYPE_Z = 5,
    SHOP_STAFF_ROLL_SKIP = 6,
    SHOP_STAGE_SELECT_ORIGINAL = 8,
    SHOP_STAGE_SELECT_SIMPLE = 24,
    SHOP_STAGE_SELECT_UNLIMITED = 40,
    SHOP_SOUND_TEST = 56,
};

struct ShopEntry {
    int32_t index;
    char name[SHOP_NAME_SIZE];
    int32_t price;     // item points; 0 = not for sale
    int32_t celebrate; // 1 = the purchase is celebrated

    void Set(int32_t index_, const char* name_, int32_t price_, int32_t celebrate_);
};

extern ShopEntry shopTable[SHOP_ROW_COUNT];

// Fills shopTable; returns the row count.
int BuildShopTable();
bool IsShopRowBought(int row);
// Open rows are shown and for sale; gates only ever open.
bool IsShopRowOpen(int row);
// What the next continue credit costs with `held` credits; 0 when none is for sale.
int32_t ContinueCreditPrice(int32_t held);

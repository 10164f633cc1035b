// The unlock shop screen, a screen of the title menu object: ten pages of
// eight rows of the shop table, sold for item points. Purchases change
// PlayData at once; the file is written when the program ends.
#pragma once
#include <cstdint>

class CMover;

constexpr int32_t SHOP_PAGE_ROWS = 8;
constexpr int32_t SHOP_PAGES = 10;

// Pays the price from the item points with the purchase sound and three shock
// waves: true. A price of 0 or above the points is refused (refuse sound): false.
bool BuyShopItem(int32_t price);
void UpdateUnlockShop(CMover* screen);
void DrawUnlockShop(CMover* screen);

/*
 * Runs the unlock shop. The cursor page in vx and row in vy pick shopTable entry page *
 * SHOP_PAGE_ROWS + row, and decide buys it through BuyShopItem. Each draw works out from playData
 * whether a row is hidden, sold or too dear. The continue credit row can be bought again and again
 * until CONTINUE_CREDITS_MAX credits are held, each time at ContinueCreditPrice of the credits
 * held. menuRepeatDelay is shared with the menu cursor code: a purchase sets it, and while it is
 * nonzero neither decide nor back is taken.
 */
#include "frontend/shop_screen.h"

#include "core/field.h"
#include "core/input.h"
#include "core/play_data.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "frontend/menu_widgets.h"
#include "frontend/shop_table.h"
#include "frontend/title_menu.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/banners_flashes.h"
#include "core/common_assets.h"
#include "core/number_text.h"

namespace {
constexpr int32_t BACKDROP_ALPHA = 156;
constexpr int32_t TITLE_FRAME = 1;
constexpr int32_t ROW_X = 350;
constexpr int DARK_SHADE = 128;
constexpr int32_t LIGHTNING_FLASHES = 5;
constexpr int32_t EFFECT_LAYER = 17;
// Explanation pictures: frame n of the "shop" strip, of the "shop02" strip.
constexpr int32_t Shop(int32_t n) { return 17 + n; }
// Shop02(3), for instance, is picture 34.
constexpr int32_t Shop02(int32_t n) { return 31 + n; }

int32_t Entry(const CMover* screen) {
    // Page 2, row 5 is entry 2 * 8 + 5 = 21.
    return static_cast<int32_t>(screen->vx) * SHOP_PAGE_ROWS + static_cast<int32_t>(screen->vy);
}
int32_t Credits() { return playData.continueCredits; }
bool CreditsFull() { return Credits() >= CONTINUE_CREDITS_MAX; }

void Celebrate() {
    PlayUnlockSe();
    BurstShockWaves(320, 240);
    // Each bolt gets its own random scale and position from the platform random helpers.
    for (int32_t i = 0; i < LIGHTNING_FLASHES; i++) {
        const double scale = RandomRange(30, 10) / 10.0;
        const int32_t y = RandomUpTo(480);
        const int32_t x = RandomRange(300, 360);
        SpawnLightning(x, y, scale, EFFECT_LAYER);
    }
}

void Buy(int32_t e) {
    // A closed row is priced 0 and a bought row above the points, so BuyShopItem refuses both with
    // its sound. Only the credit row counts up, and only when the payment went through.
    if (e == SHOP_CONTINUE_CREDIT) {
        if (CreditsFull()) return; // silently: nothing is for sale
        if (BuyShopItem(ContinueCreditPrice(Credits()))) playData.continueCredits++;
    } else if (IsShopRowBought(e)) {
        BuyShopItem(playData.itemPoints + 1); // always refused
    } else if (BuyShopItem(IsShopRowOpen(e) ? shopTable[e].price : 0)) {
        // The flag is set only after the points have been paid.
        playData.shopFlags[e] = 1;
        if (shopTable[e].celebrate) Celebrate();
    }
}

// The explanation of a row for sale, or -1 for none.
int32_t ExplanationOf(int32_t e) {
    // Price-0 rows, the separators, have no picture, and closed rows show Shop(2). The range tests
    // run from the highest block down so each row lands in its own: row 45 gives Shop02(5), and
    // row 10 gives Shop02(3).
    if (shopTable[e].price == 0) return -1;
    if (!IsShopRowOpen(e)) return Shop(2);
    switch (e) {
    case SHOP_CONTINUE_CREDIT: return Shop(0);
    case SHOP_SHIP_TYPE_2: return Shop02(0);
    case SHOP_UNLIMITED_MODE: return Shop(1);
    case SHOP_LOGO_SKIP: return Shop02(1);
    case SHOP_TAKEOFF_SKIP: return Shop02(2);
    case SHOP_SHIP_TYPE_Z: return IsShopRowBought(SHOP_SHIP_TYPE_2) ? Shop02(8) : Shop(2);
    case SHOP_STAFF_ROLL_SKIP: return Shop02(9);
    default: break;
    }
    if (e >= SHOP_SOUND_TEST) return Shop02(6);
    if (e >= SHOP_STAGE_SELECT_UNLIMITED) return Shop02(5);
    if (e >= SHOP_STAGE_SELECT_SIMPLE) return Shop02(4);
    return Shop02(3);
}

void DrawPrice(int32_t price, double x, int32_t y) {
    DrawDigits(price, x + 165, y, 1.0, font_0123456789_score, 0);
}

void DrawSoldMark(const CMover* screen, double x, int32_t y) {
    SetBlendMode(BLEND_TRANSLUCENT, PulseAlpha(screen->age, 2) / 2 + 128);
    DrawImageRotated(static_cast<int>(x - 25), y, 1.0, 0.0, soldOut[0], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

// A row is dark when it is hidden, sold, or priced above the item points. The credit row counts as
// sold once credits are full, and then it shows no price. Hidden rows show question marks and no
// price, and price-0 rows show no price either.
void DrawRow(const CMover* screen, int32_t e, double x, int32_t y) {
    const bool open = IsShopRowOpen(e);
    const bool bought = e == SHOP_CONTINUE_CREDIT ? CreditsFull() : IsShopRowBought(e);
    const int32_t price = e == SHOP_CONTINUE_CREDIT ? ContinueCreditPrice(Credits()) : shopTable[e].price;
    const bool dark = !open || bought || price > playData.itemPoints;
    if (dark) SetDrawColorScale(DARK_SHADE, DARK_SHADE, DARK_SHADE);
    if (e == SHOP_CONTINUE_CREDIT) {
        DrawFontText("CONTINUE CREDIT( )", x - 215, y, 1.0, font_alphabet01, -4);
        DrawDigits(Credits(), x - 29, y, 1.0, font_0123456789_score, 0);
        if (!bought) DrawPrice(price, x, y);
    } else if (!open) {
        DrawFontText("???????????????????????", x - 215, y, 1.0, font_alphabet01, -4);
    } else {
        DrawFontText(shopTable[e].name, x - 215, y, 1.0, font_alphabet01, -4);
        if (price != 0) DrawPrice(price, x, y);
    }
    // The scale is reset, only if it was darkened, before the sold mark, so the mark is drawn at
    // full colour.
    if (dark) SetDrawColorScale(255, 255, 255);
    if (bought) DrawSoldMark(screen, x, y);
}
} // namespace

// Points are taken before the effects: with 12000 points, a price of 10000 leaves 2000, while
// 13000 is refused. The repeat delay set here blocks the next decide and back in UpdateUnlockShop.
bool BuyShopItem(int32_t price) {
    if (price == 0 || price > playData.itemPoints) {
        PlayRefuseSe();
        return false;
    }
    PlayPurchaseSe();
    playData.itemPoints -= price;
    BurstShockWaves(320, 240, 3);
    menuRepeatDelay = MENU_STEP_DELAY;
    return true;
}

void UpdateUnlockShop(CMover* screen) {
    MenuCursorY(screen, SHOP_PAGE_ROWS);
    MenuCursorX(screen, SHOP_PAGES);
    // The cursor has already moved, so Entry reads this frame's page and row.
    if (menuRepeatDelay == 0 && DecideHeld() && FreshPress()) Buy(Entry(screen));
    // A purchase in this frame has just set the repeat delay: back waits.
    if (menuRepeatDelay == 0 && BackHeld() && FreshPress()) {
        PlayCursorSe();
        ReturnToMainMenu(screen, MENU_SHOP);
        screen->vx = 0;
        menuRepeatDelay = MENU_STEP_DELAY;
        gameWorld.PlayBgm(MUSIC_TITLE);
    }
    screen->age++;
}

void DrawUnlockShop(CMover* screen) {
    const int32_t page = static_cast<int32_t>(screen->vx);
    const int32_t row = static_cast<int32_t>(screen->vy);
    // Rows slide in from ROW_X by MenuSlideOffset of the age.
    const double x = ROW_X - MenuSlideOffset(screen->age);
    DrawSubScreenBackdrop(screen, BACKDROP_ALPHA, TITLE_FRAME, 335);
    DrawImageRotated(328, 180, 1.0, 0.0, shopFrame[0], 1, 0);
    DrawImageRotated(460, 335, 1.0, 0.0, itemFrame[0], 1, 0);
    DrawMenuCursorBar(screen, row, 80, 70, 28, 0, 30);
    for (int32_t i = 0; i < SHOP_PAGE_ROWS; i++) DrawRow(screen, page * SHOP_PAGE_ROWS + i, x, 70 + 30 * i);

    DrawImageRotated(398, 332, 0.35, 0.0, star_M[screen->age % 40 / 2], 1, 0);
    DrawFontText("ITEM POINT", 415, 321, 1.0, font_alphabet01, -4);
    DrawDigits(playData.itemPoints, 515, 341, 1.0, font_0123456789_score, 0);
    // The picture is that of the entry under the cursor; -1 draws none.
    const int32_t picture = ExplanationOf(Entry(screen));
    if (picture >= 0) DrawImageRotated(320, 415, 1.0, 0.0, explanationPictures[picture], 1, 0);
    DrawBackPrompt(screen, 60, 332, false);
    const double a = ArrowBob(screen->age, 12, 50);
    // Arrows appear only where another page exists: none to the left on page 0, none to the right
    // on the last page.
    if (page > 0) DrawLeftArrow(66 + a, 170);
    if (page < SHOP_PAGES - 1) DrawRightArrow(578 - a, 170);
}

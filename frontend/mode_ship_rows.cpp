/*
 * Steps the mode or ship value that the ranking viewer and stage select show, one place per call.
 * A step is refused past either end or onto a choice the unlock shop has not yet opened.
 */
#include "frontend/mode_ship_rows.h"

#include "core/input.h"
#include "core/run_state.h"
#include "frontend/shop_table.h"

namespace {
// LEFT is checked first, so when both are held and left is allowed, the value moves left. There is
// no repeat delay here, so callers decide how often to call it.
int32_t Step(int32_t value, bool canLeft, bool canRight) {
    if ((inputBits & PAD_LEFT) && canLeft) return value - 1;
    if ((inputBits & PAD_RIGHT) && canRight) return value + 1;
    return value;
}
} // namespace

bool ModeCanGoRight(int32_t mode) {
    return mode == MODE_SIMPLE || (mode == MODE_ORIGINAL && IsShopRowBought(SHOP_UNLIMITED_MODE));
}
bool ModeCanGoLeft(int32_t mode) { return mode == MODE_ORIGINAL || mode == MODE_UNLIMITED; }

bool ShipCanGoRight(int32_t type) {
    return (type == 0 && IsShopRowBought(SHOP_SHIP_TYPE_2)) ||
           (type == 1 && IsShopRowBought(SHOP_SHIP_TYPE_Z));
}
bool ShipCanGoLeft(int32_t type) { return type == 1 || type == 2; }

int32_t StepShownMode(int32_t mode) { return Step(mode, ModeCanGoLeft(mode), ModeCanGoRight(mode)); }
int32_t StepShownShip(int32_t type) { return Step(type, ShipCanGoLeft(type), ShipCanGoRight(type)); }

// The key-code table and injected input through the pump.
#include <algorithm>
#include <cstring>
#include "graphics_headless.h"
#include "platform/input.h"

// Unmapped scancodes, 0 and out-of-range 1000, give code 0.
TEST(KeyTable, GameKeysMapFromScancodesToDirectInputCodes) {
    // SDL scancodes are USB usage numbers.
    const std::pair<int, int> cases[] = {
        {41, KEY_ESCAPE}, {20, KEY_Q},      {26, KEY_W},       {19, KEY_P},        {4, KEY_A},
        {22, KEY_S},      {7, KEY_D},       {29, KEY_Z},       {27, KEY_X},        {6, KEY_C},
        {44, KEY_SPACE},  {96, KEY_NUMPAD8}, {92, KEY_NUMPAD4}, {94, KEY_NUMPAD6}, {90, KEY_NUMPAD2},
        {82, KEY_UP},     {80, KEY_LEFT},   {79, KEY_RIGHT},   {81, KEY_DOWN},     {40, 28 /* Return */},
        {30, 2 /* 1 */},  {39, 11 /* 0 */}, {58, 59 /* F1 */}, {69, 88 /* F12 */}, {228, 157 /* RCtrl */},
        {0, 0},           {1000, 0},
    };
    // The scancode is streamed so a failure names its case.
    for (auto [scancode, code] : cases) EXPECT_EQ(plat::test::KeyCodeForScancode(scancode), code) << scancode;
}

using InputTest = HeadlessTest;

// Injected keys and pad bits are taken only at the next PumpMessages; until then every read shows
// 0.
TEST_F(InputTest, InjectedKeysAndPadBitsShowFromTheNextPump) {
    unsigned char keys[256];
    plat::test::SetKey(KEY_Z, true);
    plat::test::SetKey(KEY_UP, true);
    plat::test::SetKey(300, true);  // out of range: ignored
    plat::test::SetPadCount(1);
    plat::test::SetPadBits(PAD_LEFT | (1 << 4));
    GetKeyStateArray(keys);
    EXPECT_EQ(keys[KEY_Z], 0);
    EXPECT_EQ(GetPadBits(SOURCE_PAD1), 0);
    ASSERT_EQ(PumpMessages(), 0);
    GetKeyStateArray(keys);
    EXPECT_EQ(keys[KEY_Z], 1);
    EXPECT_EQ(keys[KEY_UP], 1);
    // Exactly two keys are set in the 256 entries, so code 300 landed nowhere.
    EXPECT_EQ(std::count(keys, keys + 256, 1), 2);
    EXPECT_EQ(GetPadCount(), 1);
    EXPECT_EQ(GetPadBits(SOURCE_PAD1), PAD_LEFT | (1 << 4));
    // Source value 2 reads 0 with one pad set.
    EXPECT_EQ(GetPadBits(2), 0);
    // The release too shows only after the next pump.
    plat::test::ReleaseAllKeys();
    ASSERT_EQ(PumpMessages(), 0);
    GetKeyStateArray(keys);
    EXPECT_EQ(keys[KEY_Z], 0);
}

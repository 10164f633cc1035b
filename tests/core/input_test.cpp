/*
 * Checks how held keys become input bits, how UpdateInput chooses between keyboard and pad under
 * the headless platform, the menu repeat countdown, and the button map's defaults, swaps and mask
 * helpers. The pure functions are driven by tables of cases. UpdateInputTest starts the kit with
 * one injected pad, and each of its frames pumps messages before reading input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "core/input.h"
#include "platform/graphics.h"
#include "platform/testing.h"

namespace {

// Each case holds one key alone in a zeroed 256-entry array. Arrow and numpad keys share the four
// pad direction bits, and letters and Space give button bits. Esc, P, key 0 and key 255 give
// nothing.
TEST(InputKeyboard, EveryKeyGivesItsBit) {
    struct Case {
        int key;
        InputBits bit;
    } cases[] = {
        {KEY_DOWN, PAD_DOWN},   {KEY_NUMPAD2, PAD_DOWN},    {KEY_LEFT, PAD_LEFT},
        {KEY_NUMPAD4, PAD_LEFT}, {KEY_RIGHT, PAD_RIGHT},    {KEY_NUMPAD6, PAD_RIGHT},
        {KEY_UP, PAD_UP},       {KEY_NUMPAD8, PAD_UP},      {KEY_Z, 0x10},
        {KEY_X, 0x20},          {KEY_C, 0x40},              {KEY_A, 0x80},
        {KEY_S, 0x100},         {KEY_D, 0x200},             {KEY_Q, 0x400},
        {KEY_W, 0x800},         {KEY_SPACE, 0x2000},        {KEY_ESCAPE, 0},
        {KEY_P, 0},             {0, 0},                     {255, 0},
    };
    for (const Case& c : cases) {
        unsigned char keys[256] = {};
        keys[c.key] = 1;
        EXPECT_EQ(KeyboardInputBits(keys), c.bit) << "key " << c.key;
    }
}

TEST(InputKeyboard, HeldTogether) {
    unsigned char keys[256] = {};
    // Two keys for the same direction OR into one bit instead of adding up.
    keys[KEY_UP] = keys[KEY_NUMPAD8] = 1;
    EXPECT_EQ(KeyboardInputBits(keys), PAD_UP);
    keys[KEY_DOWN] = keys[KEY_LEFT] = keys[KEY_NUMPAD6] = 1;
    keys[KEY_Z] = keys[KEY_SPACE] = 1;
    EXPECT_EQ(KeyboardInputBits(keys), PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT | 0x10 | 0x2000);
    unsigned char all[256];
    std::fill(std::begin(all), std::end(all), 1);
    EXPECT_EQ(KeyboardInputBits(all), 0x2FFF); // never button 9 (0x1000)
}

// UpdateInput through the headless platform's injected keys and pad.
class UpdateInputTest : public ::testing::Test {
protected:
    // The pad count is set before InitKit, so padPresent reads as true afterwards. Clearing the
    // bits and the delay keeps an earlier test's press from showing in this test's first frame.
    void SetUp() override {
        plat::test::UseHeadless({.raster = false});
        plat::test::SetPadCount(1);
        ASSERT_EQ(InitKit(), 0);
        inputBits = prevInputBits = 0;
        menuRepeatDelay = 0;
        padPresent = GetPadCount() != 0;
    }
    void TearDown() override {
        ShutdownKit();
        plat::test::Reset();
    }
    // Pumping messages first moves the injected keys into the key snapshot that UpdateInput then
    // reads.
    static InputBits Frame() {
        PumpMessages();
        UpdateInput();
        return inputBits;
    }
};

// A pad that reports no bits leaves the keyboard's bits. Once the pad reports any bit, its bits
// replace the keyboard's entirely (0x20 | PAD_LEFT becomes 0x100). Each frame moves the old bits
// into prevInputBits.
TEST_F(UpdateInputTest, IdlePadLeavesTheKeyboardAndAnyPadBitHidesIt) {
    ASSERT_TRUE(padPresent);
    plat::test::SetKey(KEY_X, true);
    plat::test::SetKey(KEY_LEFT, true);
    EXPECT_EQ(Frame(), 0x20 | PAD_LEFT);
    EXPECT_EQ(keyState[KEY_X], 1);

    plat::test::SetPadBits(0x100);
    EXPECT_EQ(Frame(), 0x100);
    EXPECT_EQ(prevInputBits, 0x20 | PAD_LEFT);
    EXPECT_EQ(keyState[KEY_X], 1); // the snapshot is still taken (Esc and P)

    plat::test::SetPadBits(PAD_UP);
    EXPECT_EQ(Frame(), PAD_UP);
    EXPECT_EQ(prevInputBits, 0x100);
}

// With padPresent cleared, the pad's 0x10 is ignored and Space alone gives 0x2000.
TEST_F(UpdateInputTest, WithoutAPadOnlyTheKeyboardCounts) {
    padPresent = 0;
    plat::test::SetPadBits(0x10);
    plat::test::SetKey(KEY_SPACE, true);
    EXPECT_EQ(Frame(), 0x2000);
    plat::test::ReleaseAllKeys();
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(prevInputBits, 0x2000);
}

// A delay of 10 reaches 1 after nine frames and 0 after the tenth, then stays at 0 instead of
// going below it.
TEST_F(UpdateInputTest, MenuRepeatDelayCountsDownToZero) {
    Frame();
    EXPECT_EQ(menuRepeatDelay, 0);
    menuRepeatDelay = 10;
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_EQ(menuRepeatDelay, 1);
    Frame();
    EXPECT_EQ(menuRepeatDelay, 0);
    Frame();
    EXPECT_EQ(menuRepeatDelay, 0);
}

// Each case starts from a scrambled map that SetDefaultButtons resets, also clearing the repeat
// delay. The defaults are shot 0x10, lock 0x20, break 0x40, pause 0x800. Giving a slot the mask
// another of those four holds swaps the two and returns 1, and so does the slot's own mask. A free
// mask is simply assigned and returns 0. Decide and cancel stay 0x10 and 0x20 in every case.
TEST(ButtonMapTest, DefaultsAndSwaps) {
    struct Case {
        const char* name;
        int32_t newMask;
        int32_t* slot;
        int result;
        ButtonMap after; // shot, lock, break, pause, decide, cancel
    } cases[] = {
        {"C into shot swaps with break", 0x40, &shotMask, 1, {0x40, 0x20, 0x10, 0x800, 0x10, 0x20}},
        {"A into break assigns", 0x80, &breakMask, 0, {0x10, 0x20, 0x80, 0x800, 0x10, 0x20}},
        {"own mask changes nothing", 0x20, &lockMask, 1, {0x10, 0x20, 0x40, 0x800, 0x10, 0x20}},
        {"W into lock swaps with pause", 0x800, &lockMask, 1, {0x10, 0x800, 0x40, 0x20, 0x10, 0x20}},
        {"Z into pause swaps with shot", 0x10, &pauseMask, 1, {0x800, 0x20, 0x40, 0x10, 0x10, 0x20}},
    };
    for (const Case& c : cases) {
        menuRepeatDelay = 5;
        buttonMap = {1, 2, 3, 4, 5, 6};
        SetDefaultButtons();
        EXPECT_EQ(menuRepeatDelay, 0);
        EXPECT_EQ(SwapButtonAssignment(c.newMask, c.slot), c.result) << c.name;
        const ButtonMap& m = buttonMap;
        EXPECT_EQ((std::array{m.shotMask, m.lockMask, m.breakMask, m.pauseMask, m.decideMask, m.cancelMask}),
                  (std::array{c.after.shotMask, c.after.lockMask, c.after.breakMask, c.after.pauseMask,
                              c.after.decideMask, c.after.cancelMask}))
            << c.name;
    }
}

// For single bits 4 to 27, the button number is the bit index minus 3 (0x800 is bit 11, button 8).
// Zero, bit 0, several bits, negatives and bit 28 all count as not single. The table pins their
// index and button number case by case.
TEST(ButtonMapTest, MaskHelpers) {
    struct Case {
        int32_t mask;
        int bitIndex;
        bool notSingle;
        int buttonNumber;
    } cases[] = {
        {0, 0, true, 0},
        {1, 0, true, 0},
        {2, 1, false, 0},
        {0x8, 3, false, 0},
        {0x10, 4, false, 1},
        {0x800, 11, false, 8},
        {0x2000, 13, false, 10},
        {1 << 27, 27, false, 24},
        {1 << 28, 0, true, -3},
        {0x30, 0, true, -3},
        {0x3, 0, true, 0},
        {-1, 0, true, 0},
        {INT32_MIN, 0, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaskToBitIndex(c.mask), c.bitIndex) << c.mask;
        EXPECT_EQ(IsNotSingleButton(c.mask), c.notSingle) << c.mask;
        EXPECT_EQ(ButtonNumberOfMask(c.mask), c.buttonNumber) << c.mask;
    }
}

} // namespace

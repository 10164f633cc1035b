/*
 * Builds each frame's input word from pad 1, falling back to the keyboard when the pad reports
 * nothing, and keeps the button bindings that key configuration edits. UpdateInput runs once per
 * frame and must come before anything reads inputBits or prevInputBits; the binding helpers only
 * test masks or move them between the four swappable slots.
 */
#include "core/input.h"

#include <bit>
#include <cstdint>

InputBits inputBits = 0;
InputBits prevInputBits = 0;
unsigned char keyState[256] = {};
uint8_t padPresent = 0;
int32_t menuRepeatDelay = 0;
// Matches what SetDefaultButtons sets, so the bindings hold usable masks before it first runs.
ButtonMap buttonMap = {0x10, 0x20, 0x40, 0x800, 0x10, 0x20};

namespace {

struct KeyBinding {
    InputBits bit;
    int key;
    int altKey; // -1: none
};

// Keyboard rows in the order their bits are added.
constexpr KeyBinding KEY_BINDINGS[] = {
    {PAD_UP, KEY_UP, KEY_NUMPAD8},     {PAD_DOWN, KEY_DOWN, KEY_NUMPAD2},
    {PAD_LEFT, KEY_LEFT, KEY_NUMPAD4}, {PAD_RIGHT, KEY_RIGHT, KEY_NUMPAD6},
    {PAD_BUTTON1, KEY_Z, -1},          {PAD_BUTTON2, KEY_X, -1},
    {PAD_BUTTON3, KEY_C, -1},          {PAD_BUTTON4, KEY_A, -1},
    {PAD_BUTTON5, KEY_S, -1},          {PAD_BUTTON6, KEY_D, -1},
    {PAD_BUTTON7, KEY_Q, -1},          {PAD_BUTTON8, KEY_W, -1},
    {PAD_BUTTON10, KEY_SPACE, -1},
};

} // namespace

InputBits KeyboardInputBits(const unsigned char keys[256]) {
    InputBits bits = 0;
    for (const KeyBinding& binding : KEY_BINDINGS) {
        // Only a key state of exactly 1 counts as down; either key of a row sets the row's bit.
        if (keys[binding.key] == 1 || (binding.altKey >= 0 && keys[binding.altKey] == 1)) {
            bits |= binding.bit;
        }
    }
    return bits;
}

void UpdateInput() {
    prevInputBits = inputBits;
    GetKeyStateArray(keyState);
    inputBits = padPresent ? GetPadBits(SOURCE_PAD1) : 0;
    // Any pad bit hides the keyboard for the frame.
    if (inputBits == 0) {
        inputBits = KeyboardInputBits(keyState);
    }
    menuRepeatDelay = menuRepeatDelay > 0 ? menuRepeatDelay - 1 : 0;
}

void SetDefaultButtons() {
    shotMask = PAD_BUTTON1;
    lockMask = PAD_BUTTON2;
    breakMask = PAD_BUTTON3;
    decideMask = shotMask;
    cancelMask = lockMask;
    pauseMask = PAD_BUTTON8;
    menuRepeatDelay = 0;
}

int SwapButtonAssignment(int32_t newMask, int32_t* slot) {
    int32_t* const bindings[] = {&shotMask, &lockMask, &breakMask, &pauseMask};
    for (int32_t* holder : bindings) {
        // Example: shot 0x10, lock 0x20; SwapButtonAssignment(0x20, &shotMask) leaves shot 0x20,
        // lock 0x10 and returns 1. decideMask and cancelMask are never searched, so they keep
        // their masks.
        if (*holder == newMask) {
            const int32_t old = *slot;
            *slot = newMask;
            *holder = old;
            return 1;
        }
    }
    *slot = newMask;
    return 0;
}

int MaskToBitIndex(int32_t mask) {
    const uint32_t bits = static_cast<uint32_t>(mask);
    // The unsigned view turns a negative single-bit mask into bit 31, which the range test below
    // rejects; mask 1 gives index 0 and so 0 as well.
    if (!std::has_single_bit(bits)) {
        return 0;
    }
    const int index = std::countr_zero(bits);
    return index >= 1 && index <= 27 ? index : 0;
}

bool IsNotSingleButton(int32_t mask) {
    return MaskToBitIndex(mask) == 0;
}

bool IsButtonMask(int32_t mask) {
    return mask >= PAD_BUTTON1 && !IsNotSingleButton(mask);
}

int ButtonNumberOfMask(int32_t mask) {
    return mask < 16 ? 0 : MaskToBitIndex(mask) - 3;
}

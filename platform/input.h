// Keyboard snapshot by DirectInput key code, and pad 1 as InputBits.
#pragma once
#include "platform/types.h"

constexpr int SOURCE_PAD1 = 1;

// Bits of a pad word.
constexpr InputBits PAD_DOWN = 0x1;
constexpr InputBits PAD_LEFT = 0x2;
constexpr InputBits PAD_RIGHT = 0x4;
constexpr InputBits PAD_UP = 0x8;

// DirectInput key codes the game reads.
enum KeyCode : int {
    KEY_ESCAPE = 1, KEY_Q = 16, KEY_W = 17, KEY_P = 25, KEY_A = 30, KEY_S = 31,
    KEY_D = 32, KEY_Z = 44, KEY_X = 45, KEY_C = 46, KEY_SPACE = 57,
    KEY_NUMPAD8 = 72, KEY_NUMPAD4 = 75, KEY_NUMPAD6 = 77, KEY_NUMPAD2 = 80,
    KEY_UP = 200, KEY_LEFT = 203, KEY_RIGHT = 205, KEY_DOWN = 208,
};

int GetKeyStateArray(unsigned char out[256]); // as of the last PumpMessages
int GetPadCount();                            // counted once at InitKit
InputBits GetPadBits(int source);             // pad 1 alone; 0 without a pad

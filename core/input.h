// The input word of each frame (pad 1, or the keyboard while the pad is idle),
// the menu repeat delay and the button bindings edited by key configuration.
#pragma once
#include <cstdint>
#include "platform/input.h" // InputBits, PAD_DOWN..PAD_UP, KeyCode

// Buttons: button n of the pad is the bit 1 << (n + 3). The keyboard never
// produces button 9 (0x1000).
constexpr InputBits PAD_BUTTON1 = 0x10;   // Z
constexpr InputBits PAD_BUTTON2 = 0x20;   // X
constexpr InputBits PAD_BUTTON3 = 0x40;   // C
constexpr InputBits PAD_BUTTON4 = 0x80;   // A
constexpr InputBits PAD_BUTTON5 = 0x100;  // S
constexpr InputBits PAD_BUTTON6 = 0x200;  // D
constexpr InputBits PAD_BUTTON7 = 0x400;  // Q
constexpr InputBits PAD_BUTTON8 = 0x800;  // W
constexpr InputBits PAD_BUTTON10 = 0x2000; // Space

extern InputBits inputBits;         // this frame's word (replay playback overwrites it per step)
extern InputBits prevInputBits;     // the word as it stood when this frame's UpdateInput began
extern unsigned char keyState[256]; // this frame's keyboard snapshot, 1 = down
extern uint8_t padPresent;          // a joypad was found at start; set by the main loop
extern int32_t menuRepeatDelay;     // frames before a menu takes the next repeated move

// The live bindings, each normally a single button bit.
struct ButtonMap {
    int32_t shotMask;   // main shot; menus decide on decideMask
    int32_t lockMask;   // lock-on; menus go back on it
    int32_t breakMask;  // break mode
    int32_t pauseMask;  // as edited by key configuration; play tests Config::pauseButton
    int32_t decideMask; // menu decide
    int32_t cancelMask; // kept and saved by key configuration only
};
extern ButtonMap buttonMap;
// The masks by their own names.
inline int32_t& shotMask = buttonMap.shotMask;
inline int32_t& lockMask = buttonMap.lockMask;
inline int32_t& breakMask = buttonMap.breakMask;
inline int32_t& pauseMask = buttonMap.pauseMask;
inline int32_t& decideMask = buttonMap.decideMask;
inline int32_t& cancelMask = buttonMap.cancelMask;

// Once per frame: prevInputBits := inputBits, snapshot the keyboard, form the
// new word, count menuRepeatDelay down to 0.
void UpdateInput();
// The keyboard's word for one snapshot (directions, then the buttons).
InputBits KeyboardInputBits(const unsigned char keys[256]);

// Shot Z, lock X, break C, pause W, decide = shot, cancel = lock; menuRepeatDelay 0.
void SetDefaultButtons();
// Puts newMask into slot (one of &shotMask, &lockMask, &breakMask, &pauseMask);
// the binding that held newMask before, if any, takes the slot's old mask.
// 1 when another binding held it (also when that was the slot itself), else 0.
int SwapButtonAssignment(int32_t newMask, int32_t* slot);
// n when mask is exactly 1 << n with n in 1..27, else 0.
int MaskToBitIndex(int32_t mask);
// False only for a mask that is exactly 1 << n with n in 1..27.
bool IsNotSingleButton(int32_t mask);
// What key configuration can bind: one button bit, never a bare direction.
bool IsButtonMask(int32_t mask);
// The button number key configuration prints: 0 below 16, else
// MaskToBitIndex(mask) - 3 (so -3 for several bits).
int ButtonNumberOfMask(int32_t mask);

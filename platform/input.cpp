// Keyboard and pad 1, sampled once per PumpMessages. SDL scancodes and
// DirectInput codes both name physical key positions.
#include <SDL.h>
#include <atomic>
#include <cstring>
#include "platform/input.h"
#include "platform/render_state.h"
#include "platform/testing.h"

namespace {

// Pairs an SDL scancode with the DirectInput key code that indexes the snapshot; the code is a
// byte, so it always fits keys[256].
struct KeyMapping {
    SDL_Scancode scancode;
    unsigned char code;
};

// Set-1 scan codes as DirectInput numbers them.
constexpr KeyMapping kKeyTable[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4}, {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6}, {SDL_SCANCODE_6, 7}, {SDL_SCANCODE_7, 8}, {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10}, {SDL_SCANCODE_0, 11}, {SDL_SCANCODE_MINUS, 12}, {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16}, {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20}, {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24}, {SDL_SCANCODE_P, 25}, {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31}, {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34}, {SDL_SCANCODE_H, 35}, {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38}, {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41}, {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_Z, 44}, {SDL_SCANCODE_X, 45}, {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48}, {SDL_SCANCODE_N, 49}, {SDL_SCANCODE_M, 50}, {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SLASH, 53}, {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56}, {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59}, {SDL_SCANCODE_F2, 60}, {SDL_SCANCODE_F3, 61}, {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63}, {SDL_SCANCODE_F6, 64}, {SDL_SCANCODE_F7, 65}, {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67}, {SDL_SCANCODE_F10, 68}, {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74}, {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77}, {SDL_SCANCODE_KP_PLUS, 78}, {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_KP_3, 81}, {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_F11, 87}, {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_RALT, 184}, {SDL_SCANCODE_HOME, 199}, {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201}, {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207}, {SDL_SCANCODE_DOWN, 208}, {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210}, {SDL_SCANCODE_DELETE, 211},
};

// Half the SDL axis range (-32768..32767), so a stick counts as a direction only past about half
// deflection: x = 20000 sets PAD_RIGHT, x = 10000 sets nothing.
constexpr int kAxisThreshold = 16384;
// Buttons take bits 4 upward, so the last of these 28 lands on bit 31 (27 + 4).
constexpr int kPadButtons = 28;

// The snapshot InputOnPump rebuilds and the getters read; keys holds 1 for down, indexed by the
// table's codes.
struct Input {
    unsigned char keys[256] = {};
    InputBits padBits = 0;
    int padCount = 0;
    SDL_Joystick* pad = nullptr;
    // When set, every sample comes from the injected state, and no joystick is opened.
    bool headless = false;
};
Input input;

constexpr int kEscapeCode = 1;

// What the tests inject, from any thread; copied into the snapshot at the
// next pump.
struct Injected {
    // Each field is atomic so a test thread can write while the game thread reads; keys are copied
    // one by one, so a pump during several SetKey calls can see some of them and not others.
    std::atomic<unsigned char> keys[256] = {};
    std::atomic<InputBits> padBits{0};
    std::atomic<int> padCount{0};
    // Read by exchange in TakeCloseRequest, so each RequestClose is taken once.
    std::atomic<bool> closeRequested{false};
};
Injected injected;

// Escape seen down since the last sample, while the game thread waited for a
// decode or in the pump's events: the next sample shows it, even when the key
// was let go meanwhile (a long frame can hold a whole short press).
bool escapeHeld = false;

// Checks the live keyboard first, then peeks (without removing) at up to 32 queued key-downs, so a
// press already released but not yet pumped still counts; the events stay queued for the pump's
// HandleEvent.
bool EscapeDownNow() {
    if (input.headless) return injected.keys[kEscapeCode] != 0;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (SDL_SCANCODE_ESCAPE < count && state[SDL_SCANCODE_ESCAPE]) return true;
    // A press already let go is still in the queue.
    SDL_Event events[32];
    // Only the first 32 queued key-downs are looked at here; one further back still reaches
    // InputOnKeyDown at the pump.
    const int n = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
    for (int i = 0; i < n; i++)
        if (events[i].key.keysym.scancode == SDL_SCANCODE_ESCAPE) return true;
    return false;
}

// Stick and first hat both OR into the direction bits, so they combine (stick left with hat up
// gives 0x2 | 0x8); button i sets bit i + 4, e.g. button 2 gives 0x40.
InputBits ReadPad(SDL_Joystick* pad) {
    InputBits bits = 0;
    const int x = SDL_JoystickGetAxis(pad, 0), y = SDL_JoystickGetAxis(pad, 1);
    if (y > kAxisThreshold) bits |= PAD_DOWN;
    if (x < -kAxisThreshold) bits |= PAD_LEFT;
    if (x > kAxisThreshold) bits |= PAD_RIGHT;
    if (y < -kAxisThreshold) bits |= PAD_UP;
    if (SDL_JoystickNumHats(pad) > 0) {
        const Uint8 hat = SDL_JoystickGetHat(pad, 0);
        if (hat & SDL_HAT_DOWN) bits |= PAD_DOWN;
        if (hat & SDL_HAT_LEFT) bits |= PAD_LEFT;
        if (hat & SDL_HAT_RIGHT) bits |= PAD_RIGHT;
        if (hat & SDL_HAT_UP) bits |= PAD_UP;
    }
    const int buttons = SDL_JoystickNumButtons(pad);
    for (int i = 0; i < buttons && i < kPadButtons; ++i) {
        if (SDL_JoystickGetButton(pad, i)) bits |= InputBits{1} << (i + 4);
    }
    return bits;
}

} // namespace

namespace plat::render {

// Headless takes the injected pad count as it stands now, and each pump refreshes it; otherwise
// only joystick 0 is opened, and a negative count from SDL is treated as none.
void InputStartup(bool headless) {
    input = Input{};
    input.headless = headless;
    if (headless) {
        input.padCount = injected.padCount;
        return;
    }
    input.padCount = SDL_NumJoysticks();
    if (input.padCount < 0) input.padCount = 0;
    if (input.padCount > 0) input.pad = SDL_JoystickOpen(0);
}

// Resetting after the close also zeroes padCount and clears headless.
void InputShutdown() {
    if (input.pad) SDL_JoystickClose(input.pad);
    input = Input{};
}

// The whole key array is rebuilt each pump, so keys absent from kKeyTable always read 0.
void InputOnPump() {
    if (input.headless) {
        for (int i = 0; i < 256; i++) input.keys[i] = injected.keys[i];
        input.padBits = injected.padBits;
        input.padCount = injected.padCount;
    } else {
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        std::memset(input.keys, 0, sizeof input.keys);
        for (const KeyMapping& k : kKeyTable) {
            if (k.scancode < count && state[k.scancode]) input.keys[k.code] = 1;
        }
        input.padBits = input.pad ? ReadPad(input.pad) : 0;
    }
    // An Escape latched since the last pump shows in this sample even if already released, then
    // the latch clears so it shows once.
    if (escapeHeld) input.keys[kEscapeCode] = 1;
    escapeHeld = false;
}

// Called for each key-down the pump handles; only Escape is latched.
void InputOnKeyDown(int scancode) {
    if (scancode == SDL_SCANCODE_ESCAPE) escapeHeld = true;
}

// exchange reads and clears in one step, so a request made between a read and a clear is not lost.
bool TakeCloseRequest() { return injected.closeRequested.exchange(false); }

// A live Escape found here is latched, so the next InputOnPump shows it too.
bool QuitKeyPressed() {
    if (input.keys[kEscapeCode]) return true;
    if (EscapeDownNow()) escapeHeld = true;
    return escapeHeld;
}

} // namespace plat::render

// A null out is skipped; the result is always 0.
int GetKeyStateArray(unsigned char out[256]) {
    if (out) std::memcpy(out, input.keys, sizeof input.keys);
    return 0;
}

int GetPadCount() { return input.padCount; }

// Any source but SOURCE_PAD1 gives 0.
InputBits GetPadBits(int source) { return source == SOURCE_PAD1 ? input.padBits : 0; }

namespace plat::test {

// Codes outside 0..255 are ignored.
void SetKey(int dikCode, bool down) {
    if (dikCode >= 0 && dikCode < 256) injected.keys[dikCode] = down ? 1 : 0;
}

void ReleaseAllKeys() {
    for (std::atomic<unsigned char>& key : injected.keys) key = 0;
}
// A negative count is stored as 0.
void SetPadCount(int count) { injected.padCount = count < 0 ? 0 : count; }
void SetPadBits(InputBits bits) { injected.padBits = bits; }
void RequestClose() { injected.closeRequested = true; }

// Linear search; 0 for scancodes outside the table, and no table entry uses 0.
int KeyCodeForScancode(int scancode) {
    for (const KeyMapping& k : kKeyTable)
        if (k.scancode == scancode) return k.code;
    return 0;
}

} // namespace plat::test

namespace plat::render {
// Clears escapeHeld too, so a latched Escape does not reach the next sample; the snapshot itself
// keeps its values until the next pump.
void ResetInjectedInput() {
    plat::test::ReleaseAllKeys();
    injected.padBits = 0;
    injected.padCount = 0;
    injected.closeRequested = false;
    escapeHeld = false;
}
} // namespace plat::render

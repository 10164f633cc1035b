// The frame, the draw state and the images shared by the kit, drawing, image,
// screenshot and test-hook code of the platform. Only platform/ includes this.
#pragma once
#include <cstdint>
#include "platform/raster.h"

namespace plat::render {

// What the draw calls act on. frame is null before InitKit, after ShutdownKit,
// in headless no-raster mode and while the SDL comparison draws (draws are
// then only checked, or handed to the comparison).
struct Backend {
    uint32_t* frame = nullptr;  // 640 x 480, see raster.h
    bool started = false;
};
Backend& Current();

// Draw state, persistent across frames until changed.
struct DrawState {
    int mode = 0;
    int parameter = 255;
    int scaleR = 255, scaleG = 255, scaleB = 255;
    int filter = 0;
    raster::Clip clip;  // already intersected with the screen
};
DrawState& State();
void ResetDrawState();

// Images (images.cpp): the texels of a live handle.
bool LookUpImage(int32_t handle, raster::Texture* out);

// Input (input.cpp).
void InputStartup(bool headless);
void InputShutdown();
void InputOnPump();
void InputOnKeyDown(int scancode);  // a press the window's pump took
void ResetInjectedInput();
bool TakeCloseRequest();     // a RequestClose not yet seen by the pump
// Escape down in this frame's sample or now (SDL's events pumped first); a
// press seen now shows in the next sample.
bool QuitKeyPressed();

// Test hooks (testing.cpp).
struct HeadlessConfig {
    bool enabled = false;
    bool raster = true;
    bool sdlComparison = false;
    int32_t startMillis = 100000;
};
const HeadlessConfig& Headless();
void CountPresent();

// Clock (clock.cpp): the fake clock starts at InitKit when headless.
void ClockStartup(bool fake, int32_t startMillis);
void ResetFakeClock();

// The benchmark's comparison (sdl_comparison.cpp): the same draws through
// SDL's software renderer into memory, drawn as that renderer draws them.
bool ComparisonStart();
void ComparisonStop();
bool ComparisonActive();
void ComparisonClear();
void ComparisonDrawImage(int32_t handle, const raster::Texture& image, const raster::Texture& part,
                         const raster::Placement& at, bool transparent);
void ComparisonDrawRect(int x1, int y1, int x2, int y2, uint32_t rgb, bool filled);
void ComparisonDrawLine(int x1, int y1, int x2, int y2, uint32_t rgb);
void ComparisonPresent();
void ComparisonForget(int32_t handle);  // the image is gone
void ComparisonForgetAll();

} // namespace plat::render

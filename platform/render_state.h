// The renderer and draw state shared by the kit, drawing, image, screenshot
// and test-hook code of the platform. Only platform/ includes this.
#pragma once
#include <SDL.h>
#include <cstdint>

namespace plat::render {

// What the draw calls act on. renderer is null before InitKit, after
// ShutdownKit and in headless no-raster mode (draws are then validated only).
struct Backend {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* backBuffer = nullptr;  // 640x480 target, always selected
    bool software = false;              // SDL truncates float positions: we floor
    bool started = false;
};
Backend& Current();

// Draw state, persistent across frames until changed.
struct DrawState {
    int mode = 0;
    int parameter = 255;
    int scaleR = 255, scaleG = 255, scaleB = 255;
    int filter = 0;
    SDL_Rect clip{0, 0, 640, 480};      // already intersected with the screen
};
DrawState& State();
void ResetDrawState();
void ApplyClip();                       // after a target switch (clip is per target)

// Images (images.cpp).
struct DrawSource {
    SDL_Texture* texture;
    int width, height;
};
// The texture that shows the image under the current blend mode with the
// given transparent flag, with blend, alpha, colour and scale mode set.
// False for invalid handles. With no renderer only the size is filled.
bool PrepareImage(int32_t image, bool transparent, DrawSource* out);
void ReleaseAllTextures();              // before the renderer goes away

// Input (input.cpp).
void InputStartup(bool headless);
void InputShutdown();
void InputOnPump();
void ResetInjectedInput();
bool TakeCloseRequest();     // a RequestClose not yet seen by the pump

// Debug text glyph cache lives with the renderer (draw.cpp).
void ReleaseDebugText();

// Test hooks (testing.cpp).
struct HeadlessConfig {
    bool enabled = false;
    bool raster = true;
    int32_t startMillis = 100000;
};
const HeadlessConfig& Headless();
void CountPresent();

// Clock (clock.cpp): the fake clock starts at InitKit when headless.
void ClockStartup(bool fake, int32_t startMillis);
void ResetFakeClock();

} // namespace plat::render

// Test hooks: headless selection and reading the picture back.
#include <SDL.h>
#include <png.h>
#include <cstdio>
#include <vector>
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/render_state.h"
#include "platform/testing.h"

namespace {

plat::render::HeadlessConfig headless;
int presents = 0;

} // namespace

namespace plat::render {
const HeadlessConfig& Headless() { return headless; }
void CountPresent() { ++presents; }
} // namespace plat::render

namespace plat::test {

void UseHeadless(const HeadlessOptions& options) {
    headless = plat::render::HeadlessConfig{true, options.raster, options.startMillis};
    plat::render::ResetFakeClock();
    plat::render::ClockStartup(true, options.startMillis);
}

bool IsHeadless() { return headless.enabled; }

void Reset() {
    headless = plat::render::HeadlessConfig{};
    presents = 0;
    plat::render::ResetInjectedInput();
    plat::render::ResetFakeClock();
    plat::detail::ResetDialogScript();
    ClearSavedFileFaults();
    ForceVideoFallback(nullptr);
}

int PresentCount() { return presents; }

bool ReadBackBuffer(std::vector<uint32_t>* argb) {
    SDL_Renderer* renderer = plat::render::Current().renderer;
    if (!renderer || !argb) return false;
    argb->assign(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, 0);
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb->data(),
                                SCREEN_WIDTH * 4) == 0;
}

uint32_t BackBufferPixel(int x, int y) {
    SDL_Renderer* renderer = plat::render::Current().renderer;
    uint32_t pixel = 0;
    if (!renderer || x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
    const SDL_Rect rect{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel;
}

bool SaveBackBufferPng(const char* path) {
    std::vector<uint32_t> argb;
    if (!path || !ReadBackBuffer(&argb)) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = SCREEN_WIDTH;
    image.height = SCREEN_HEIGHT;
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on a little-endian host
    return png_image_write_to_file(&image, path, 0, argb.data(), SCREEN_WIDTH * 4, nullptr) != 0;
}

} // namespace plat::test

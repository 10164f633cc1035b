// Test hooks: headless selection, the rasterizer's path and reading the picture back.
#include <png.h>
#include <cstdio>
#include <vector>
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/raster.h"
#include "platform/render_state.h"
#include "platform/testing.h"

namespace {

// The headless selection read by the renderer through Headless(); a value-initialised config has
// enabled false, which is what IsHeadless reports until UseHeadless runs.
plat::render::HeadlessConfig headless;
// Bumped by CountPresent, read by PresentCount and zeroed only by Reset.
int presents = 0;

} // namespace

namespace plat::render {
const HeadlessConfig& Headless() { return headless; }
void CountPresent() { ++presents; }
} // namespace plat::render

namespace plat::test {

void UseHeadless(const HeadlessOptions& options) {
    // The options become a config with enabled set to true. The fake clock is then reset and
    // started at options.startMillis.
    headless = plat::render::HeadlessConfig{true, options.raster, options.sdlComparison, options.startMillis};
    plat::render::ResetFakeClock();
    plat::render::ClockStartup(true, options.startMillis);
}

bool IsHeadless() { return headless.enabled; }

// Each hook goes back to its off value, where 0, false or nullptr means none per the header; the
// rasterizer returns to BestPath and the default band thread count.
void Reset() {
    headless = plat::render::HeadlessConfig{};
    presents = 0;
    plat::render::ResetInjectedInput();
    plat::render::ResetFakeClock();
    plat::detail::ResetDialogScript();
    ClearSavedFileFaults();
    ForceVideoFallback(nullptr);
    SetSlowAssetReads(0);
    FailDecodesOver(0);
    FailKitAllocationsFrom(0);
    StallResampling(0);
    SetDecodeAheadBudget(0);
    FailHandleAdds(0);
    FailScreenshotMemory(false);
    plat::raster::UsePath(plat::raster::BestPath());
    plat::raster::SetBandThreads(0);
}

std::vector<RasterPath> AvailableRasterPaths() {
    std::vector<RasterPath> paths;
    // Paths are probed in enum order, so the list comes out Plain first. The casts between
    // RasterPath and plat::raster::Path rely on the two enums having matching values.
    for (RasterPath p : {RasterPath::Plain, RasterPath::Sse2, RasterPath::Avx2, RasterPath::Avx512})
        if (plat::raster::PathAvailable(static_cast<plat::raster::Path>(p))) paths.push_back(p);
    return paths;
}

void UseRasterPath(RasterPath path) { plat::raster::UsePath(static_cast<plat::raster::Path>(path)); }

RasterPath ActiveRasterPath() { return static_cast<RasterPath>(plat::raster::ActivePath()); }

uint64_t DrawnPixels() { return plat::raster::DrawnPixels(); }

void UseBandThreads(int count) { plat::raster::SetBandThreads(count); }

int BandThreads() { return plat::raster::BandThreads(); }

int PresentCount() { return presents; }

bool ReadBackBuffer(std::vector<uint32_t>* argb) {
    const uint32_t* frame = plat::render::Current().frame;
    if (!frame || !argb) return false;
    // Finish runs before the copy so that pending rasterizer work has landed in frame; a null
    // frame or argb returns false without touching argb.
    plat::raster::Finish();
    argb->assign(frame, frame + size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    return true;
}

uint32_t BackBufferPixel(int x, int y) {
    const uint32_t* frame = plat::render::Current().frame;
    // Out-of-range coordinates or no frame give 0, which is also a valid transparent-black pixel.
    // The index is row-major: (1, 2) reads frame[1281].
    if (!frame || x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
    plat::raster::Finish();
    return frame[size_t(y) * SCREEN_WIDTH + x];
}

bool SaveBackBufferPng(const char* path) {
    std::vector<uint32_t> argb;
    if (!path || !ReadBackBuffer(&argb)) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = SCREEN_WIDTH;
    image.height = SCREEN_HEIGHT;
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on a little-endian host
    // The row stride is 640 * 4 = 2560 bytes; libpng returns nonzero on success.
    return png_image_write_to_file(&image, path, 0, argb.data(), SCREEN_WIDTH * 4, nullptr) != 0;
}

} // namespace plat::test

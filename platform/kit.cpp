// Start-up and shut-down, the window, the message pump and presenting: the
// rasterizer's finished frame goes to one streaming texture per frame, which
// SDL scales to the window.
#include <SDL.h>
#include <signal.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include "platform/decode_threads.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/raster.h"
#include "platform/render_state.h"
#include "platform/testing.h"

namespace {

struct Settings {
    bool wide = false;            // 720x480: the picture centred with black columns
    bool windowed = true;
    bool vsync = true;
    bool runWhenInactive = false;
    bool resizable = false;
    bool keepAspect = true;
    double scaleX = 1.0, scaleY = 1.0;
    std::string caption;
};
Settings settings;

struct Kit {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;      // only presents the frame
    SDL_Texture* frameTexture = nullptr;   // the frame, uploaded once per present
    bool sdlVideo = false;
    bool shown = false;
    bool closed = false;
    bool inactive = false;
    bool pumped = false;   // the game's frames have begun
};
Kit kit;

// Besides the video, for the window.
constexpr Uint32 kWindowSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_TIMER;

// SIGTERM, and SIGINT (Ctrl+C in a terminal), ask the game to stop: the loop
// ends as when the window closes, saving on the way out, whether or not
// there is a window. The platform's own threads block them (SDL's block them
// too), but one another library starts (a sound server's, a graphics
// driver's) or a raise() elsewhere may still run the handler while the game
// thread reads the flag.
std::atomic<bool> stopAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
constexpr int kStopSignals[] = {SIGTERM, SIGINT};
struct sigaction previousStopActions[std::size(kStopSignals)] {};
// Set before the handler goes in, read by it on whichever thread it runs.
std::atomic<bool> stopHandlerInstalled[std::size(kStopSignals)] = {};

// The first stop asks the game to quit; a second one, while it saves on the
// way out, ends it at once as the signal would have (every save is atomic,
// the ranking pair journalled), as a shell user pressing Ctrl+C twice
// expects.
void OnStopSignal(int) {
    stopAsked = true;
    struct sigaction fallBack {};
    fallBack.sa_handler = SIG_DFL;
    sigemptyset(&fallBack.sa_mask);
    for (size_t i = 0; i < std::size(kStopSignals); i++)
        if (stopHandlerInstalled[i]) sigaction(kStopSignals[i], &fallBack, nullptr);
}

// A signal ignored when the game started (a shell's background job ignores
// SIGINT) stays ignored.
void InstallStopHandler() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    stopAsked = false;
    for (size_t i = 0; i < std::size(kStopSignals); i++) {
        struct sigaction& previous = previousStopActions[i];
        stopHandlerInstalled[i] = false;
        if (sigaction(kStopSignals[i], nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
        stopHandlerInstalled[i] = true;
        if (sigaction(kStopSignals[i], &action, nullptr) != 0) stopHandlerInstalled[i] = false;
    }
}

void RemoveStopHandler() {
    for (size_t i = 0; i < std::size(kStopSignals); i++) {
        if (stopHandlerInstalled[i]) sigaction(kStopSignals[i], &previousStopActions[i], nullptr);
        stopHandlerInstalled[i] = false;
    }
}

// A quit the window's queue holds, left there for the pump.
bool CloseEventQueued() {
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
    SDL_Event events[32];
    const int n = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; i++)
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
    return false;
}

plat::render::Backend backend;
uint32_t frameStorage[SCREEN_WIDTH * SCREEN_HEIGHT];

// Video started by the start-up dialog and kept for the game window.
bool g_videoHeld = false;
// Tests: the driver SDL falls back to at the next video start.
std::string g_forcedFallback;

// The player named the driver in SDL_VIDEODRIVER (SDL takes a list).
bool AskedFor(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked || !driver) return false;
    const size_t length = SDL_strlen(driver);
    for (const char* name = asked;; ++name) {
        const char* end = SDL_strchr(name, ',');
        const size_t n = end ? size_t(end - name) : SDL_strlen(name);
        if (n == length && SDL_strncasecmp(name, driver, n) == 0) return true;
        if (!end) return false;
        name = end;
    }
}

bool CreateFrameTexture() {
    kit.frameTexture = SDL_CreateTexture(kit.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!kit.frameTexture) return false;
    SDL_SetTextureBlendMode(kit.frameTexture, SDL_BLENDMODE_NONE);
    backend.frame = frameStorage;
    return true;
}

void DestroyVideo() {
    plat::render::ComparisonStop();
    backend.frame = nullptr;
    if (kit.frameTexture) SDL_DestroyTexture(kit.frameTexture);
    kit.frameTexture = nullptr;
    if (kit.renderer) SDL_DestroyRenderer(kit.renderer);
    kit.renderer = nullptr;
    if (kit.window) SDL_DestroyWindow(kit.window);
    kit.window = nullptr;
    plat::detail::ReleaseHeldVideo();
    // A sound decode a stop left running may still read SDL's hints or its
    // audio: SDL then stays up but for what the window started, and the next
    // shutdown after that decode ends quits it.
    if (kit.sdlVideo && plat::detail::SdlHeldByDecodes())
        SDL_QuitSubSystem(SDL_INIT_VIDEO | kWindowSubsystems);
    else if (kit.sdlVideo)
        SDL_Quit();
    kit.sdlVideo = false;
}

// The same rasterizer as the window, without the upload.
bool StartHeadless() {
    const plat::render::HeadlessConfig& config = plat::render::Headless();
    if (!config.raster) return true;
    if (config.sdlComparison) return plat::render::ComparisonStart();
    backend.frame = frameStorage;
    return true;
}

int WindowWidth() { return static_cast<int>(std::lround(SCREEN_WIDTH * settings.scaleX)); }
int WindowHeight() { return static_cast<int>(std::lround(SCREEN_HEIGHT * settings.scaleY)); }

bool StartWindow() {
    if (settings.runWhenInactive) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!plat::detail::StartVideo(kWindowSubsystems)) return false;
    kit.sdlVideo = true;
    plat::detail::ReleaseHeldVideo(); // the window's own start holds it now
    Uint32 flags = SDL_WINDOW_HIDDEN;
    // Desktop full screen: no mode change, the picture is scaled to the desktop.
    if (!settings.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    kit.window = SDL_CreateWindow(settings.caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, WindowWidth(), WindowHeight(), flags);
    if (!kit.window) return false;
    // Vsync only removes tearing; the game paces itself, so a display slower
    // than 60 Hz must not hold presents back.
    SDL_DisplayMode mode{};
    const bool slowDisplay = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(kit.window), &mode) == 0 &&
                             mode.refresh_rate > 0 && mode.refresh_rate < 59;
    const Uint32 vsync = settings.vsync && !slowDisplay ? SDL_RENDERER_PRESENTVSYNC : 0;
    kit.renderer = SDL_CreateRenderer(kit.window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (kit.renderer && !CreateFrameTexture()) {
        SDL_DestroyRenderer(kit.renderer);
        kit.renderer = nullptr;
    }
    if (!kit.renderer) {
        kit.renderer = SDL_CreateRenderer(kit.window, -1, SDL_RENDERER_SOFTWARE);
        return kit.renderer && CreateFrameTexture();
    }
    return true;
}

// The picture's place in the output: the 640x480 (or 720x480 wide) frame
// fitted to the output, aspect kept unless the caller allowed stretching.
SDL_Rect PictureRect(int outW, int outH) {
    const int frameW = settings.wide && !settings.windowed ? 720 : SCREEN_WIDTH;
    const int frameH = SCREEN_HEIGHT;
    if (!settings.keepAspect) {
        const int w = outW * SCREEN_WIDTH / frameW;
        return SDL_Rect{(outW - w) / 2, 0, w, outH};
    }
    const double scale = std::min(static_cast<double>(outW) / frameW,
                                  static_cast<double>(outH) / frameH);
    const int w = static_cast<int>(std::lround(SCREEN_WIDTH * scale));
    const int h = static_cast<int>(std::lround(SCREEN_HEIGHT * scale));
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

bool BlocksWhileInactive() { return !settings.windowed || !settings.runWhenInactive; }

void HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) kit.closed = true;
    if (e.type == SDL_KEYDOWN) plat::render::InputOnKeyDown(e.key.keysym.scancode);
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE: kit.closed = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: kit.inactive = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: kit.inactive = false; break;
    default: break;
    }
}

int PumpWindow() {
    if (!kit.shown) {
        SDL_ShowWindow(kit.window);
        kit.shown = true;
    }
    SDL_Event e;
    while (!kit.closed && SDL_PollEvent(&e)) HandleEvent(e);
    while (!kit.closed && kit.inactive && BlocksWhileInactive()) {
        if (stopAsked) kit.closed = true;
        else if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
    }
    return kit.closed ? -1 : 0;
}

} // namespace

namespace plat::render {
Backend& Current() { return backend; }
} // namespace plat::render

namespace plat::detail {

bool DriverShowsNothing(const char* driver) {
    return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool StartVideo(uint32_t otherSubsystems) {
    const Uint32 flags = SDL_INIT_VIDEO | otherSubsystems;
    if (!g_forcedFallback.empty())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, g_forcedFallback.c_str(), SDL_HINT_OVERRIDE);
    const int status = SDL_InitSubSystem(flags);
    if (!g_forcedFallback.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (status != 0) {
        std::fprintf(stderr, "Cannot start the video: %s\n", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!DriverShowsNothing(driver) || AskedFor(driver)) return true;
    // Without a display SDL falls back to a driver nobody can see: the game
    // would play blind.
    std::fprintf(stderr,
                 "Cannot show a window: no display could be opened, and SDL fell back to its "
                 "\"%s\" video driver, which shows nothing. Check that the display is running "
                 "(DISPLAY, WAYLAND_DISPLAY), or name a video driver in SDL_VIDEODRIVER.\n",
                 driver);
    SDL_QuitSubSystem(flags);
    return false;
}

void HoldVideoForWindow() {
    if (g_videoHeld) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_videoHeld = true;
}

void ReleaseHeldVideo() {
    if (g_videoHeld) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_videoHeld = false;
}

bool QuitAskedWhileWaiting() {
    if (!backend.started) return false;
    if (stopAsked) {
        kit.closed = true;
    } else if (plat::render::Headless().enabled) {
        if (plat::render::TakeCloseRequest()) kit.closed = true;
    } else if (kit.window) {
        SDL_PumpEvents();
        if (CloseEventQueued()) kit.closed = true;
    }
    // Escape only once the game's frames have begun: the window shows then.
    return kit.closed || (kit.pumped && plat::render::QuitKeyPressed());
}

} // namespace plat::detail

namespace plat::test {

void ForceVideoFallback(const char* driver) { g_forcedFallback = driver ? driver : ""; }

} // namespace plat::test

int SetScreenMode(int width, int height, int, int) {
    settings.wide = width == 720 && height == SCREEN_HEIGHT;
    return 0;
}

int SetWindowedMode(int windowed) {
    settings.windowed = windowed != 0;
    return 0;
}

int SetVsyncWait(int wait) {
    settings.vsync = wait != 0;
    return 0;
}

int SetWindowCaption(const char* utf8) {
    settings.caption = utf8 ? utf8 : "";
    if (kit.window) SDL_SetWindowTitle(kit.window, settings.caption.c_str());
    return 0;
}

int SetRunWhenInactive(int run) {
    settings.runWhenInactive = run != 0;
    if (kit.sdlVideo) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, run ? "1" : "0");
    return 0;
}

int AllowWindowResize(int allow, int keepAspect) {
    settings.resizable = allow != 0;
    settings.keepAspect = keepAspect != 0;
    if (kit.window) SDL_SetWindowResizable(kit.window, allow ? SDL_TRUE : SDL_FALSE);
    return 0;
}

int SetWindowScale(double sx, double sy) {
    if (!(sx > 0.0 && sy > 0.0 && sx <= 16.0 && sy <= 16.0)) return 0;
    settings.scaleX = sx;
    settings.scaleY = sy;
    if (kit.window && settings.windowed) {
        SDL_SetWindowSize(kit.window, WindowWidth(), WindowHeight());
        SDL_SetWindowPosition(kit.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    return 0;
}

int InitKit() {
    if (backend.started) return 0;
    const bool headless = plat::render::Headless().enabled;
    kit = Kit{};
    if (!(headless ? StartHeadless() : StartWindow())) {
        DestroyVideo();
        return -1;
    }
    backend.started = true;
    plat::render::ResetDrawState();
    ClearScreen();
    plat::render::ClockStartup(headless, plat::render::Headless().startMillis);
    plat::render::InputStartup(headless);
    plat::detail::LogStartup();
    plat::detail::AudioStartup(!headless);
    plat::detail::StreamLayerStartup();
    plat::detail::DecodeThreadsStartup();
    InstallStopHandler();
    return 0;
}

void ShutdownKit() {
    if (!backend.started) return;
    plat::detail::DecodeThreadsShutdown();
    plat::detail::AudioShutdown();
    plat::detail::StreamLayerShutdown();
    plat::detail::LogShutdown();
    plat::raster::StopBandThreads();
    DeleteAllImages(0);
    plat::render::InputShutdown();
    RemoveStopHandler();
    DestroyVideo();
    plat::render::ResetDrawState();
    backend = plat::render::Backend{};
    kit = Kit{};
}

int SetDrawTarget(int target) {
    if (target != DRAW_TARGET_BACK_BUFFER) return -1;
    SetDrawClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    return 0;
}

int PumpMessages() {
    if (!backend.started) return -1;
    kit.pumped = true;
    if (stopAsked) kit.closed = true;
    int result = 0;
    if (plat::render::Headless().enabled) {
        if (plat::render::TakeCloseRequest()) kit.closed = true;
        result = kit.closed ? -1 : 0;
    } else {
        result = PumpWindow();
    }
    plat::render::InputOnPump();
    plat::detail::AudioOnPump();
    return result;
}

int WindowClosed() {
    return backend.started && (kit.closed || stopAsked) ? 1 : 0;
}

int ClearScreen() {
    if (plat::render::ComparisonActive()) plat::render::ComparisonClear();
    else if (backend.frame) plat::raster::Clear(backend.frame);
    return 0;
}

int PresentFrame() {
    if (!backend.started) return 0;
    plat::raster::Finish();
    if (kit.window && kit.renderer) {
        SDL_Renderer* r = kit.renderer;
        SDL_UpdateTexture(kit.frameTexture, nullptr, backend.frame, SCREEN_WIDTH * 4);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(r, &outW, &outH);
        const SDL_Rect dst = PictureRect(outW, outH);
        const bool unscaled = dst.w == SCREEN_WIDTH && dst.h == SCREEN_HEIGHT;
        SDL_SetTextureScaleMode(kit.frameTexture, unscaled ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(r, kit.frameTexture, nullptr, &dst);
        SDL_RenderPresent(r);
    } else if (plat::render::ComparisonActive()) {
        plat::render::ComparisonPresent();
    }
    plat::render::CountPresent();
    plat::detail::AudioOnPresent();
    return 0;
}

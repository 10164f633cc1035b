// The loader threads at their edges: the look-ahead budget weighs what a
// decode will hold, a decode that runs out of memory fails as a damaged file
// does, and exit() while they and the drawing threads run, or after a
// shutdown left a decode running, still ends the process with the status it
// asked for.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include "graphics_headless.h"
#include "loader_threads_seen.h"
#include "private_x_server.h"
#include "platform/audio.h"
#include "wav_fixture.h"

namespace {

using LoaderThreads = HeadlessTest;

constexpr uint64_t MiB = uint64_t{1} << 20;

// Small files that decode large: one colour compresses to almost nothing.
TEST_F(LoaderThreads, DecodesAheadNeverHoldMoreThanTheBudget) {
    const int w = 4096, h = 2560;  // 40 MiB of texels from a file of a few dozen KiB
    WritePng("big0.png", w, h, std::vector<uint32_t>(size_t(w) * h, 0xFF204060));
    for (const char* copy : {"big1.png", "big2.png", "sheet.png"})
        std::filesystem::copy_file("big0.png", copy);
    // 1,000 Hz, 8-bit mono: each byte a 44.1 kHz stereo frame, 176 bytes.
    WriteFile("long.wav", fixtures::MakeWav(1000, 1, 8, std::vector<int>(100000, 128)));
    ASSERT_LT(std::filesystem::file_size("big0.png"), MiB);
    const uint64_t budget = plat::test::DecodeAheadBudget();
    ASSERT_GE(budget, 3 * 40 * MiB);
    ASSERT_LT(budget, 4 * 40 * MiB);

    plat::test::TakeDecodeCounts();
    for (const char* path : {"big0.png", "big1.png", "big2.png"}) ASSERT_EQ(PrefetchImageFile(path, 0, 0, 0), 0);
    ASSERT_EQ(PrefetchImageGrid("sheet.png", 4, 2, 2, 2048, 1280, 0, 0, 0), 0);
    ASSERT_EQ(PrefetchSoundEffect("long.wav"), 0);
    plat::test::WaitForDecodesAhead();
    EXPECT_LE(plat::test::TakeDecodeCounts().peakHeld, budget) << "with the game thread not yet taking any";

    // Taken in order, each frees room for the next.
    for (const char* path : {"big0.png", "big1.png", "big2.png"}) {
        const ImageHandle image = LoadImageFile(path, 0);
        int width = 0, height = 0;
        EXPECT_EQ(GetImageSize(image, &width, &height), 0) << path;
        EXPECT_EQ(width, w);
        EXPECT_EQ(height, h);
        DeleteImage(image);
    }
    ImageHandle cells[4];
    EXPECT_EQ(LoadImageGrid("sheet.png", 4, 2, 2, 2048, 1280, cells), 0);
    EXPECT_GT(LoadSoundEffect("long.wav", 1), 0);
    const plat::test::DecodeCounts counts = plat::test::TakeDecodeCounts();
    EXPECT_EQ(counts.ahead, 5);
    EXPECT_EQ(counts.onDemand, 0);
    EXPECT_LE(counts.peakHeld, budget);
}

// A decode that runs out of memory (SDL's converted samples, the texels'
// pictures) is refused as a file that does not decode, on a loader thread
// or, without them, on the game thread; what loads next loads.
TEST_F(LoaderThreads, ADecodeOutOfMemoryFailsAsADamagedFileAndLoadingGoesOn) {
    WritePng("big.png", 1024, 1024, std::vector<uint32_t>(1024 * 1024, 0xFF102030));
    WritePng("small.png", 16, 16, std::vector<uint32_t>(256, 0xFF102030));
    WriteFile("long.wav", fixtures::MakeWav(44100, 2, 16, std::vector<int>(2 * 300000, 7)));
    WriteFile("short.wav", fixtures::MakeWav(44100, 2, 16, std::vector<int>(2 * 1000, 7)));
    plat::test::FailDecodesOver(MiB);
    for (bool loaderThreads : {true, false}) {
        SCOPED_TRACE(loaderThreads ? "on a loader thread" : "on the game thread");
        if (!loaderThreads) ShutdownKit();  // without the kit nothing runs ahead
        if (loaderThreads) {
            PrefetchImageFile("big.png", 0, 0, 0);
            PrefetchSoundEffect("long.wav");
        }
        EXPECT_EQ(LoadImageFile("big.png", 0), -1);
        EXPECT_EQ(LoadSoundEffect("long.wav", 1), -1);
        const ImageHandle small = LoadImageFile("small.png", 0);
        EXPECT_GT(small, 0);
        EXPECT_GT(LoadSoundEffect("short.wav", 1), 0);
        DeleteImage(small);
        if (loaderThreads) {
            EXPECT_EQ(ReadFile("Log.txt"), "画像ファイルの読み込みに失敗しました: big.png\n") << "as for a damaged file";
        }
    }
    FreeAllSoundEffects(0);
}

// A child that ends through exit() leaves the kit and SDL running: what
// they hold then is no leak.
bool g_child = false;

// Whether fd has something to read (or its end closed) within the bound.
bool Readable(int fd, std::chrono::seconds bound) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, static_cast<int>(std::chrono::milliseconds(bound).count())) == 1;
}

// Waits for a child to end; what waitpid reported, or -1 when it had not
// ended by the bound (it is then killed).
int StatusOf(pid_t child, std::chrono::seconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}

// In a child: the kit (a window on display, when one is named) with the
// drawing threads drawing and a loader thread reading a file, which writes
// to ready and then ends through exit(), on the game thread: its own call
// (headless), or Xlib's when the display goes away.
void RunUntilExit(int slowReadMillis, const char* display, int ready) {
    g_child = true;
    if (display) {
        plat::test::Reset();
        setenv("DISPLAY", display, 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    plat::test::UseBandThreads(4);
    if (InitKit() != 0) _exit(98);
    const ImageHandle image = LoadImageFile("small.png", 0);
    plat::test::SetSlowAssetReads(slowReadMillis);
    PrefetchImageFile("slow.png", 0, 0, 0);
    for (int frame = 0;; frame++) {
        for (int i = 0; i < 600; i++) DrawImageRotated(320, 240, 8.0, i * 0.01, image, 1, 0);
        PresentFrame();
        if (PumpMessages() != 0) _exit(97);
        if (frame == 1 && write(ready, "!", 1) != 1) _exit(96);
        if (frame == 1 && !display) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the read has begun
            std::exit(0);
        }
    }
}

TEST_F(LoaderThreads, ExitWhileThreadsRunEndsWithItsOwnStatus) {
    WritePng("small.png", 16, 16, std::vector<uint32_t>(256, 0xFF102030));
    WriteFile("slow.png", std::string(4 << 20, 'x'));  // four pieces to read
    ShutdownKit();  // each child starts its own
    const struct {
        const char* what;
        int slowReadMillis;
        bool display;
    } cases[] = {
        {"a read that sees the cancel soon", 200, false},
        {"a read stuck far longer than the bound", 600000, false},
        {"the display gone", 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateXServer x;
        std::string why;
        if (c.display && !x.Start(&why)) {
            std::cout << "No virtual X server (" << why << "): the display's going away is not tried.\n";
            continue;
        }
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        if (child == 0) RunUntilExit(c.slowReadMillis, c.display ? x.Display().c_str() : nullptr, ready[1]);
        close(ready[1]);
        const bool started = Readable(ready[0], std::chrono::seconds(60));
        close(ready[0]);
        x.Stop(SIGKILL);
        const int status = StatusOf(child, std::chrono::seconds(60));
        EXPECT_TRUE(started);
        ASSERT_NE(status, -1) << "exit() hung";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        // Xlib's handler exits with 1.
        EXPECT_EQ(WEXITSTATUS(status), c.display ? 1 : 0);
    }
}

// SDL's allocations in a child: past 1 MiB they fail, and once one has failed
// on a thread every later one there fails too, as when memory has run out.
thread_local bool t_sdlMemoryGone = false;
void* SdlMalloc(size_t n) {
    t_sdlMemoryGone = t_sdlMemoryGone || n > MiB;
    return t_sdlMemoryGone ? nullptr : std::malloc(n);
}
void* SdlCalloc(size_t n, size_t size) {
    t_sdlMemoryGone = t_sdlMemoryGone || n * size > MiB;
    return t_sdlMemoryGone ? nullptr : std::calloc(n, size);
}
void* SdlRealloc(void* p, size_t n) {
    t_sdlMemoryGone = t_sdlMemoryGone || n > MiB;
    return t_sdlMemoryGone ? nullptr : std::realloc(p, n);
}
void SdlFree(void* p) { std::free(p); }

// In a child, with its stderr on `err`: the kit, and a sound whose decode
// finds SDL out of memory on its loader thread; exits 0 once it is refused.
[[noreturn]] void LoadSoundAsSdlRunsOut(int err) {
    g_child = true;
    if (dup2(err, STDERR_FILENO) < 0) _exit(99);
    SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree);  // the same allocator underneath
    if (InitKit() != 0) _exit(98);
    _exit(LoadSoundEffect("big.wav", 1) == -1 ? 0 : 97);
}

// SDL makes a thread's error buffer at its first error; made then, with
// memory gone, its failure is an error too, and so on until the stack
// overflows. The loader threads make theirs at their start: SDL's failure is
// a sound not loaded, for lack of memory.
TEST_F(LoaderThreads, SdlOutOfMemoryOnALoaderThreadDropsTheSound) {
    WriteFile("big.wav", fixtures::MakeWav(44100, 2, 16, std::vector<int>(2 * 600000, 7)));
    ShutdownKit();  // the child starts its own
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = fork();
    if (child == 0) LoadSoundAsSdlRunsOut(err[1]);
    close(err[1]);
    const int status = StatusOf(child, std::chrono::seconds(60));
    std::string said(4096, '\0');
    said.resize(size_t(std::max<ssize_t>(read(err[0], said.data(), said.size()), 0)));
    close(err[0]);
    ASSERT_NE(status, -1) << "hung";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    EXPECT_NE(said.find("Sound effect not loaded: big.wav: out of memory\n"), std::string::npos) << said;
}

// The loader thread a child's shutdown left running: the child's last
// destructor, run once every static of the program is destroyed, waits for
// it, so its decode ends after them.
pid_t g_leftRunning = 0;
__attribute__((destructor)) void WaitForTheDecodeLeftRunning() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (g_child && g_leftRunning && ThreadRunning(g_leftRunning) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// In a child: the kit (headless, or with a window and a sound device) shut
// down while a sound decodes where no cancel reaches (as inside one long call
// of SDL's), then started and shut down again, then the program's end as
// when main returns.
[[noreturn]] void ShutDownWhileResamplingThenExit(bool window) {
    g_child = true;
    if (window) plat::test::Reset();
    if (InitKit() != 0) _exit(98);
    plat::test::StallResampling(3000);
    plat::test::TakeResamplesBegun();
    PrefetchSoundEffect("big.wav");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (plat::test::TakeResamplesBegun() == 0) {
        if (std::chrono::steady_clock::now() > until) _exit(97);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ShutdownKit();
    const std::vector<pid_t> left = LoaderThreadsRunning();
    if (left.size() != 1) _exit(96);
    g_leftRunning = left[0];
    if (InitKit() != 0) _exit(95);
    ShutdownKit();
    std::exit(0);
}

// The decode left running by the shutdown ends after the program's statics
// are destroyed, and touches none of them, nor SDL state quit under it.
TEST_F(LoaderThreads, ExitWithADecodeLeftRunningEndsWithItsOwnStatus) {
    ASSERT_TRUE(fixtures::WriteLongWav(Path("big.wav"), 4000, 1, 8, 64 << 10));
    ShutdownKit();  // the child starts its own
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "with a window and a sound device" : "headless");
        const pid_t child = fork();
        if (child == 0) ShutDownWhileResamplingThenExit(window);
        const int status = StatusOf(child, std::chrono::seconds(180));
        ASSERT_NE(status, -1) << "exit() hung";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_NE(WEXITSTATUS(status), 96) << "the shutdown left no decode running";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

} // namespace

extern "C" int __lsan_is_turned_off() { return g_child; }

// The cost of a busy frame: the game's own DrawWorld over a world whose pools
// are all full (the effect pools by a fight through the game's own spawners),
// on the common asset set of the placeholder tree, headless.
// Prints the median and 99th-percentile milliseconds per frame with the
// platform's rasterizer on 1, 2 and the default number of threads (and on one
// thread on every instruction-set path it has), the same scene through SDL's
// software renderer and the ratio of the two on one thread, the frames per
// second of world update plus drawing while the fight goes on, the cost of
// each group of pools, and the peak memory after the common asset set is
// loaded. The default thread count is the processors the process may run on
// (or SHMUP_DRAW_THREADS), so run it unpinned on a quiet machine:
//     frame_bench [frames]                 everything above
//     frame_bench FRAMES PATH [THREADS]    one path ("AVX-512", "AVX2",
//                                          "SSE2", "plain C++") on THREADS
//                                          threads (1 unless given; 0: the
//                                          default) in five runs, with the
//                                          processor time a frame, for a
//                                          shared machine
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "bench/busy_scene.h"
#include "bench/headless_bench.h"
#include "core/world.h"
#include "core/world_update.h"
#include "game/wiring.h"
#include "platform/graphics.h"
#include "platform/testing.h"

namespace {

using namespace busy_scene;

using namespace headless_bench;

// Milliseconds of each frame, sorted. With update, the fight goes on: each
// frame's kills, hits and gunfire, then the world update.
std::vector<double> Measure(int frames, bool update) {
    std::vector<double> ms;
    Sequence fight;
    for (int f = 0; f < frames; f++) {
        const auto start = std::chrono::steady_clock::now();
        DrawBusyFrame();
        if (update) {
            FightFrame(fight, f);
            UpdateWorld(&gameWorld);
        }
        PresentFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

// Processor time of every thread of the process: what a frame costs when the
// machine is shared, less the time the threads waited for a core.
double ProcessorMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string ThreadsName(int threads) { return std::to_string(threads) + (threads == 1 ? " thread" : " threads"); }

} // namespace

int main(int argc, char** argv) {
    InstallGameHooks();
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    char folder[] = "/tmp/frame_bench_XXXXXX";
    if (!mkdtemp(folder) || !WriteTree(folder) || chdir(folder) != 0) {
        std::fprintf(stderr, "could not make the placeholder tree\n");
        return 1;
    }
    if (!StartWithCommonAssets({})) {
        std::fprintf(stderr, "headless start failed\n");
        return 1;
    }
    std::printf("peak memory after loading the common asset set: %.0f MB\n", PeakMegabytes());
    FillAll();
    {
        const GameWorld& w = gameWorld;
        std::printf("effect slots in use after %d frames of fight: explosions %d/256, particles %d/128, effects %d/512,\n"
                    "  upper %d/512, top %d/512, shot sparks %d/96, flashes %d/128, laser hits %d/32, shot-hit stars %d/128\n",
                    kBattleFrames, CountActive(w.explosions), CountActive(w.particles), CountActive(w.effects),
                    CountActive(w.upperEffects), CountActive(w.topEffects), CountActive(w.shotSparks),
                    CountActive(w.flashes), CountActive(w.laserHitBursts), CountActive(w.shotHitStars));
    }
    if (argc > 2) {
        // One path alone, several runs: on a shared machine the quietest run
        // and the processor time tell more than one long run.
        plat::test::RasterPath path;
        if (!FindPath(argv[2], &path)) {
            std::fprintf(stderr, "no path named %s here\n", argv[2]);
            return 1;
        }
        plat::test::UseRasterPath(path);
        plat::test::UseBandThreads(argc > 3 ? std::max(0, std::atoi(argv[3])) : 1);
        Measure(5, false);  // warm-up
        for (int run = 0; run < 5; run++) {
            const double cpu = ProcessorMilliseconds();
            const std::vector<double> ms = Measure(frames, false);
            std::printf("%s, %s, run %d: median %.2f ms, p99 %.2f ms, fastest %.2f ms, processor time %.2f ms a frame\n",
                        argv[2], ThreadsName(plat::test::BandThreads()).c_str(), run + 1, Percentile(ms, 0.5), Percentile(ms, 0.99),
                        ms.front(), (ProcessorMilliseconds() - cpu) / frames);
        }
        ShutdownKit();
        plat::test::Reset();
        ResetWorld();
        std::filesystem::remove_all(folder);
        return 0;
    }
    const int defaultThreads = plat::test::BandThreads();
    Measure(20, false);  // warm-up
    const uint64_t before = plat::test::DrawnPixels();
    Measure(1, false);
    const double megapixels = static_cast<double>(plat::test::DrawnPixels() - before) / 1e6;
    std::printf("DrawWorld, every pool full, %d frames (%s), %.1f Mpixel drawn a frame:\n", frames,
                PathName(plat::test::ActiveRasterPath()), megapixels);
    double median = 0;  // on one thread
    std::vector<int> threadCounts{1};
    for (int threads : {2, defaultThreads})
        if (std::find(threadCounts.begin(), threadCounts.end(), threads) == threadCounts.end())
            threadCounts.push_back(threads);
    for (int threads : threadCounts) {
        plat::test::UseBandThreads(threads);
        Measure(5, false);  // the threads started and warm
        const double cpuBefore = ProcessorMilliseconds();
        const std::vector<double> ms = Measure(frames, false);
        const double cpuPerFrame = (ProcessorMilliseconds() - cpuBefore) / frames;
        const double m = Percentile(ms, 0.5);
        if (threads == 1) median = m;
        const std::string label = ThreadsName(threads) + (threads == defaultThreads ? " (the default)" : "");
        std::printf("  %-24s median %.2f ms, p99 %.2f ms, median %.0f%% of the %.1f ms budget,\n"
                    "  %-24s processor time %.2f ms a frame, %.2f ns a pixel\n",
                    label.c_str(), m, Percentile(ms, 0.99), 100.0 * m / kBudgetMs, kBudgetMs, "", cpuPerFrame,
                    m * 1e6 / (megapixels * 1e6));
    }
    std::printf("  on one thread, each instruction-set path:\n");
    plat::test::UseBandThreads(1);
    for (plat::test::RasterPath p : plat::test::AvailableRasterPaths()) {
        plat::test::UseRasterPath(p);
        const std::vector<double> ms = Measure(std::max(frames / 3, 10), false);
        std::printf("  %-10s median %.2f ms, p99 %.2f ms\n", PathName(p), Percentile(ms, 0.5), Percentile(ms, 0.99));
    }
    plat::test::UseRasterPath(plat::test::AvailableRasterPaths().back());
    plat::test::UseBandThreads(0);
    const std::vector<double> loop = Measure(frames, true);
    std::printf("world update + DrawWorld at full load, %s: median %.2f ms, %.0f frames per second\n",
                ThreadsName(defaultThreads).c_str(), Percentile(loop, 0.5), 1000.0 / Percentile(loop, 0.5));
    plat::test::UseBandThreads(1);
    std::printf("  %-42s %9s %9s\n", "median ms per group of pools, one thread", "ms", "Mpixel");
    for (int g = 0; g < kGroupCount; g++) {
        FillWorld({static_cast<Group>(g)});
        const uint64_t start = plat::test::DrawnPixels();
        Measure(1, false);
        const double groupMegapixels = static_cast<double>(plat::test::DrawnPixels() - start) / 1e6;
        std::printf("  %-42s %9.2f %9.2f\n", kGroupNames[g], Percentile(Measure(60, false), 0.5), groupMegapixels);
    }
    ShutdownKit();
    plat::test::Reset();

    plat::test::HeadlessOptions sdl;
    sdl.sdlComparison = true;
    if (!StartWithCommonAssets(sdl)) {
        std::fprintf(stderr, "SDL comparison start failed\n");
        return 1;
    }
    FillAll();
    Measure(3, false);
    const std::vector<double> theirs = Measure(std::max(frames / 5, 10), false);
    std::printf("same scene through SDL's software renderer: median %.2f ms, p99 %.2f ms\n",
                Percentile(theirs, 0.5), Percentile(theirs, 0.99));
    std::printf("ratio of the medians, ours on one thread: %.2fx\n", median / Percentile(theirs, 0.5));
    ShutdownKit();
    plat::test::Reset();
    ResetWorld();
    std::filesystem::remove_all(folder);
    return 0;
}

// The cost of real play: the whole run (the game's own wiring, the start-up
// loading, the title through the mode and ship select, stages 1 to 5, the
// final boss and the all-clear ending) through the real frame loop with
// drawing on, headless on the placeholder tree, played as the whole-run test
// plays it. Prints for every segment of the run (each stage's waves, each
// mid-boss and boss, the loading screens) the median, 99th-percentile and
// largest milliseconds a frame and the frames over 8 ms and over the 16.7 ms
// budget, once with the drawing on one band thread and once on the default
// number.
//     play_bench [PATH [THREADS]]
//                          PATH: the rasterizer's instruction set ("AVX-512",
//                          "AVX2", "SSE2", "plain C++"; "best": the best there
//                          is, as without it); THREADS: one pass on that many
//                          band threads only (0: the default)
// Each pass runs in a process of its own from a fresh working folder, as a
// fresh start of the game. Frames of play follow one another at once; the
// loading screens keep the game's pace of 60 frames a second. Run it on a
// quiet machine, on several cores (taskset -c 2-7) when the default thread
// count is to mean anything.
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include "bench/headless_bench.h"
#include "core/asset_loader.h"
#include "core/main_loop.h"
#include "core/run_state.h"
#include "core/score.h"
#include "frontend/endings.h"
#include "game/wiring.h"
#include "platform/graphics.h"
#include "platform/raster.h"
#include "platform/testing.h"
#include "presentation/loading_screens.h"
#include "tests/stages/whole_run_script.h"

namespace {

using namespace headless_bench;

// What a frame of play should stay under, with room to spare on slower machines.
constexpr double kPlayTargetMs = 8.0;
using namespace whole_run;

struct Segment {
    std::string name;
    bool loading;
    std::vector<double> ms;
};

std::vector<Segment> segments;
int32_t bossSeenInStage = 0; // the stage whose boss has come: its clear counts to the boss

Segment& SegmentNamed(const std::string& name, bool loading) {
    for (Segment& s : segments)
        if (s.name == name) return s;
    segments.push_back({name, loading, {}});
    segments.back().ms.reserve(20000);
    return segments.back();
}

bool StageLoaderRunning() {
    for (const CMover& o : gameWorld.screenObjects)
        if (o.IsActive() && o.update == StageLoadController) return true;
    return false;
}

// The segment a frame belongs to, by the world as the frame begins.
Segment& CurrentSegment() {
    const int32_t stage = currentStage;
    if (gameWorld.scene == StartupLoadingScene) return SegmentNamed("start-up loading", true);
    if (StageLoaderRunning()) {
        const int32_t next = stage + 1;
        return SegmentNamed(next == 6 ? "final boss loading" : "stage " + std::to_string(next) + " loading", true);
    }
    if (stage == 0) return SegmentNamed("title, mode and ship select", false);
    if (stage == 6) return SegmentNamed("final boss", false);
    if (stage < 1 || stage > 5) return SegmentNamed("ending", false);
    const std::string name = "stage " + std::to_string(stage);
    int32_t kind = 0;
    Body(&kind);
    // Kinds 2, 4, 6 and 8 are the mid-bosses of stages 2 to 5.
    if (kind > 0 && kind % 2 == 0) return SegmentNamed(name + " mid-boss", false);
    if (kind > 0) bossSeenInStage = stage;
    if (bossSeenInStage == stage) return SegmentNamed(name + " boss", false);
    return SegmentNamed(name + " waves", false);
}

bool TimedFrame() {
    Segment& segment = CurrentSegment();
    const auto start = std::chrono::steady_clock::now();
    const bool running = RunMainLoopFrame();
    const auto end = std::chrono::steady_clock::now();
    segment.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    // The help's record of every step is not needed here.
    trace.clear();
    // Loading screens keep the game's own pace (the headless clock does not
    // wait), so what runs beside the game thread gets the time it has in play.
    if (segment.loading)
        std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<int64_t>(kBudgetMs * 1000)));
    return running;
}

void PrintRow(const char* name, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const auto over = [&ms](double limit) {
        return static_cast<long>(std::count_if(ms.begin(), ms.end(), [limit](double t) { return t > limit; }));
    };
    std::printf("  %-30s %7zu %8.2f %8.2f %8.2f %8ld %8ld\n", name, ms.size(), Percentile(ms, 0.5),
                Percentile(ms, 0.99), ms.back(), over(kPlayTargetMs), over(kBudgetMs));
}

void PrintTable() {
    std::printf("  %-30s %7s %8s %8s %8s %8s %8s\n", "segment", "frames", "median", "p99", "max", ">8ms", ">16.7ms");
    std::vector<double> play, loading, all;
    for (const Segment& s : segments) {
        PrintRow(s.name.c_str(), s.ms);
        (s.loading ? loading : play).insert((s.loading ? loading : play).end(), s.ms.begin(), s.ms.end());
        all.insert(all.end(), s.ms.begin(), s.ms.end());
    }
    PrintRow("all play (no loading)", play);
    PrintRow("all loading screens", loading);
    PrintRow("whole run", all);
}

// The run from a fresh start to the end of the staff roll; false when it
// did not get there.
bool PlayTheRun() {
    LoadStep = 0;
    SoundsLoaded = 0;
    StartMainLoop();
    InstallHelp();
    FrontEndDriver::runFrame = TimedFrame;
    if (!FrontEndDriver::RunUntil([] { return gameWorld.scene == MenuWorldFrame; }, 2000)) return false;
    if (!StartFromTheTitle()) return false;
    int frame = 0;
    for (; frame < 200000 && !FrontEndDriver::Find(gameWorld.screenObjects, AllClearEndingWait); frame++) {
        FrontEndDriver::Hold(Hands(frame));
        if (!FrontEndDriver::Frame()) return false;
    }
    CMover* ending = FrontEndDriver::Find(gameWorld.screenObjects, AllClearEndingWait);
    if (!ending) return false;
    // The staff roll under decide held, to its fade.
    FrontEndDriver::Hold(SHOT);
    for (int wait = 0; ending->update == AllClearEndingWait && wait < 8000; wait++) FrontEndDriver::Frame();
    FrontEndDriver::Hold(0);
    return true;
}

// One pass, in this process: the game in a fresh folder linked to the tree.
int Pass(const std::string& tree, int threads, const char* pathName) {
    char folder[] = "/tmp/play_bench_run_XXXXXX";
    if (!mkdtemp(folder)) return 1;
    std::error_code ec;
    for (const char* part : {"Qd", "Qd_v101patch"})
        std::filesystem::create_directory_symlink(tree + "/" + part, std::string(folder) + "/" + part, ec);
    if (ec || chdir(folder) != 0) return 1;
    plat::test::UseHeadless();
    plat::test::SetPadCount(1);
    if (InitKit() != 0) {
        std::fprintf(stderr, "headless start failed\n");
        return 1;
    }
    if (pathName) {
        plat::test::RasterPath path;
        if (!FindPath(pathName, &path)) {
            std::fprintf(stderr, "no path named %s here\n", pathName);
            return 1;
        }
        plat::test::UseRasterPath(path);
    }
    plat::raster::SetBandThreads(threads);
    const auto start = std::chrono::steady_clock::now();
    const bool done = PlayTheRun();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s, band threads %d (%s): %s in %.0f s\n", PathName(plat::test::ActiveRasterPath()),
                plat::raster::BandThreads(), threads == 0 ? "the default" : "asked for",
                done ? "the whole run" : "THE RUN DID NOT REACH THE ENDING", seconds);
    PrintTable();
    std::fflush(stdout);
    ShutdownKit();
    std::filesystem::remove_all(folder, ec);
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    InstallGameHooks();
    const char* pathName = argc > 1 && std::string(argv[1]) != "best" ? argv[1] : nullptr;
    std::vector<int> passes = {1, 0};
    if (argc > 2) passes = {std::max(0, std::atoi(argv[2]))};
    char treeFolder[] = "/tmp/play_bench_tree_XXXXXX";
    if (!mkdtemp(treeFolder) || !WriteTree(treeFolder)) {
        std::fprintf(stderr, "could not make the placeholder tree\n");
        return 1;
    }
    int failed = 0;
    for (int threads : passes) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) _exit(Pass(treeFolder, threads, pathName));
        int status = 0;
        failed |= child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    std::error_code ec;
    std::filesystem::remove_all(treeFolder, ec);
    return failed;
}

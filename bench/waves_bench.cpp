// The logic step (section routine and world update) through the busiest
// scenes of the stage 2 and 3 waves, in the unlimited mode, with a ship that
// weaves and keeps firing and cannot be hurt: stage 2 from its start to the
// boss section (tank convoys, then the rail trains with their mine volleys),
// and stage 3's first section (walker streams, plants, flowers) with a
// warm01 chain sent in where the jittered walker streams begin. Prints, per
// scene, the median and 99th-percentile milliseconds per step over the
// whole run and over its busiest 600 steps.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>
#include "core/input.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/world.h"
#include "core/world_update.h"
#include "enemies/mine_chain.h"
#include "enemies/spawning.h"
#include "game/wiring.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "stages/stage_sections.h"

namespace {

constexpr size_t kWindow = 600;
constexpr int kCap = 40000;

struct Step {
    double ms;
    int32_t load; // enemies, parts and bullets in play
};

int32_t Load() {
    const GameWorld& w = gameWorld;
    return CountActive(w.airEnemies) + CountActive(w.groundEnemies) + CountActive(w.bosses) +
           CountActive(w.airParts) + CountActive(w.groundParts) + CountActive(w.enemyBullets) +
           CountActive(w.enemyBulletsLower);
}

// Weaving across the screen with the main shot held.
InputBits Hands(int step) {
    InputBits bits = shotMask;
    if (step % 300 < 90) bits |= PAD_LEFT;
    else if (step % 300 >= 150 && step % 300 < 240) bits |= PAD_RIGHT;
    if (step % 500 < 60) bits |= PAD_UP;
    return bits;
}

std::vector<Step> Play(int32_t stage, StageController until, bool sendChain) {
    ResetWorld();
    ResetRun();
    gameMode = MODE_UNLIMITED;
    gameWorld.playerShip.Init(0);
    SeedRandom(77777);
    StartStage(stage, 0);
    StageContext& ctx = gameWorld.stageContext;
    ctx.STAGE_COUNTER = 1;
    std::vector<Step> steps;
    bool chainSent = !sendChain;
    for (int step = 0; step < kCap && gameWorld.stageController != until; step++) {
        gameWorld.playerShip.hitRoutine = IgnoreShipHit;
        prevInputBits = inputBits;
        inputBits = Hands(step);
        if (!chainSent && ctx.scrollY > 3380) {
            SpawnWarm01(300, -100, 1.8, WARM01_CIRCLE_RIGHT, 18);
            chainSent = true;
        }
        const auto t0 = std::chrono::steady_clock::now();
        gameWorld.stageController(&ctx);
        UpdateWorld(&gameWorld);
        const auto t1 = std::chrono::steady_clock::now();
        steps.push_back({std::chrono::duration<double, std::milli>(t1 - t0).count(), Load()});
    }
    return steps;
}

void Report(const char* scene, const std::vector<Step>& steps) {
    const auto figures = [](std::vector<double> ms, double* median, double* p99) {
        std::sort(ms.begin(), ms.end());
        *median = ms[ms.size() / 2];
        *p99 = ms[ms.size() * 99 / 100];
    };
    std::vector<double> all;
    for (const Step& s : steps) all.push_back(s.ms);
    double median, p99;
    figures(all, &median, &p99);
    // The window of steps with the most in play.
    size_t best = 0;
    long sum = 0, bestSum = -1;
    for (size_t i = 0; i < steps.size(); i++) {
        sum += steps[i].load;
        if (i >= kWindow) sum -= steps[i - kWindow].load;
        if (i + 1 >= kWindow && sum > bestSum) {
            bestSum = sum;
            best = i + 1 - kWindow;
        }
    }
    std::vector<double> busy(all.begin() + best, all.begin() + best + std::min(kWindow, all.size()));
    double busyMedian, busyP99;
    figures(busy, &busyMedian, &busyP99);
    std::printf("%s: %zu steps, median %.3f ms, p99 %.3f ms\n", scene, steps.size(), median, p99);
    std::printf("  busiest %zu steps (from step %zu, %ld objects in play on average): median %.3f ms, "
                "p99 %.3f ms\n",
                busy.size(), best, bestSum / long(kWindow), busyMedian, busyP99);
}

} // namespace

int main() {
    plat::test::HeadlessOptions options;
    options.raster = false;
    plat::test::UseHeadless(options);
    if (InitKit() != 0) return 1;
    InstallGameHooks();
    SetDefaultButtons();
    Report("stage 2 to the boss section", Play(2, Stage2BossController, false));
    Report("stage 3 first section with a warm01 chain",
           Play(3, Stage3SideScrollController, true));
    ShutdownKit();
    return 0;
}

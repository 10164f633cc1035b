// Timing of the logic step (section and world update) for the fight
// benchmarks: steps until a scene is reached, then the median and the 95th
// percentile of the steps taken in it, in milliseconds.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/main_loop.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "platform/random.h"
#include "stages/stage_sections.h"
#include "core/world.h"
#include "core/world_update.h"

namespace bench {

struct Figures {
    double median, p95;
    int steps, bullets; // the most enemy bullets live at once
};

inline void Step() {
    gameWorld.playerShip.hitRoutine = IgnoreShipHit;
    gameWorld.stageController(&gameWorld.stageContext);
    UpdateWorld(&gameWorld);
}

// Steps until done() holds; false when the cap came first.
inline bool RunUntil(const std::function<bool()>& done, int cap) {
    for (int i = 0; i < cap && !done(); i++) Step();
    return done();
}

inline Figures Summary(std::vector<double>& ms, int bullets) {
    if (ms.empty()) return {0, 0, 0, 0};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], static_cast<int>(ms.size()), bullets};
}

inline int LiveBullets() {
    return CountActive(gameWorld.enemyBullets) + CountActive(gameWorld.enemyBulletsLower);
}

// Times every step while timed() holds, until steps of them are taken.
inline Figures Time(const std::function<bool()>& timed, int steps, const std::function<void()>& extra,
             int cap) {
    std::vector<double> ms;
    int bullets = 0;
    for (int i = 0; i < cap && static_cast<int>(ms.size()) < steps; i++) {
        const bool measure = timed();
        const auto start = std::chrono::steady_clock::now();
        Step();
        if (extra) extra();
        const auto end = std::chrono::steady_clock::now();
        if (!measure) continue;
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        bullets = std::max(bullets, LiveBullets());
    }
    return Summary(ms, bullets);
}

// Times every step while timed() holds, stopping at the first that it does not.
inline Figures TimeWhile(const std::function<bool()>& timed, int cap) {
    std::vector<double> ms;
    int bullets = 0;
    for (int i = 0; i < cap && timed(); i++) {
        const auto start = std::chrono::steady_clock::now();
        Step();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        bullets = std::max(bullets, LiveBullets());
    }
    return Summary(ms, bullets);
}

inline void Print(const char* scene, const Figures& f) {
    std::printf("%-46s median %.3f ms  p95 %.3f ms  (%d steps, up to %d bullets)\n", scene,
                f.median, f.p95, f.steps, f.bullets);
}

// An empty world in the mode (UNLIMITED unless given) on the stage given,
// the ship low in the middle.
inline void FreshStage(int32_t stage, int32_t mode = MODE_UNLIMITED, uint32_t seed = 77777) {
    ResetWorld();
    gameWorld.stageContext.Reset();
    SeedRandom(seed);
    gameMode = mode;
    currentStage = stage;
    CMyShip& ship = gameWorld.playerShip;
    ship.Init(0);
    ShowShipForStage(true);
    ship.x = 360;
    ship.y = 440;
    gameWorld.scene = GameplayFrame;
    gameWorld.stageController = IdleStageController;
}

} // namespace bench

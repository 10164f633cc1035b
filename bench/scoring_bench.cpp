// One logic step of the world at the full load of the scoring weapons: 32
// lock lasers steering with their 256 trail segments, 1,024 stars homing on
// the ship and the three fragment pools full of collecting fragments. The
// load is rebuilt before every step; prints the median and 99th-percentile
// milliseconds of the step.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/angles.h"
#include "core/run_state.h"
#include "core/world.h"
#include "core/world_update.h"
#include "enemies/bullet_cancel.h"
#include "game/wiring.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "player/lock_lasers.h"
#include "player/stars.h"

namespace {

constexpr int kSteps = 300;

template <size_t N>
void FillWithFragments(CMover (&pool)[N], CMover* source) {
    for (size_t i = 0; i < N; i++) {
        CMover& f = pool[i];
        f.Init(180 + (i * 7) % 360, 20 + (i * 13) % 440, 0.5, 1, nullptr);
        f.scoreValue = 10;
        f.hitMode = HIT_NONE;
        f.parent = source;
        f.brightness = 255;
        f.animFrames = f.imageCount = 11;
        f.animPeriod = 2;
        f.update = CancelFragmentCollect;
        f.timer = int32_t(i % 14) + 2; // past its award, before its star
    }
}

void BuildLoad() {
    ResetWorld();
    GameWorld& w = gameWorld;
    CMyShip& ship = w.playerShip;
    ship.x = 360;
    ship.y = 240;
    // Targets spread over the field, far enough from the ship.
    for (int i = 0; i < 32; i++) {
        CEnemy& e = w.airEnemies[i];
        e.Init(190 + 11 * i, 20 + (i % 5) * 10, 0, 0, nullptr);
        e.SetLife(1000000);
        e.update = DoNothing;
        e.lockCount = 1;
    }
    for (int i = 0; i < 32; i++) {
        const double a = DegToRad(200 + 5 * i);
        SpawnLockLaser(ship.x + 40 * Cos(a), ship.y + 40 * Sin(a), a, 16, 240,
                       &w.airEnemies[i], 0.017453293);
        w.lockLasers[i].age = 20;
    }
    ship.lasersInFlight = 32;
    // Stars homing from a ring around the ship.
    for (int i = 0; i < 1024; i++) {
        const double a = DegToRad(i % 360), r = 70 + (i % 7) * 20;
        CMover* s = SpawnStar(ship.x + r * Cos(a), ship.y + r * Sin(a), 0, 0, nullptr);
        if (s) s->update = StarHome;
    }
    CMover& source = w.largeEnemies[0];
    source.Init(360, 100, 0, 0, nullptr);
    FillWithFragments(w.topEffects, &source);
    FillWithFragments(w.effects, &source);
    FillWithFragments(w.flashes, &source);
}

} // namespace

int main() {
    InstallGameHooks();
    gameMode = MODE_ORIGINAL;
    currentStage = 1;
    gameWorld.playerShip.Init(0);
    SeedRandom(77777);
    std::vector<double> ms;
    for (int i = 0; i < kSteps; i++) {
        BuildLoad();
        const auto start = std::chrono::steady_clock::now();
        UpdateWorld(&gameWorld);
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("scoring step at full load: median %.3f ms, p99 %.3f ms (%d steps; target 1 ms)\n",
                ms[ms.size() / 2], ms[ms.size() * 99 / 100], kSteps);
    std::printf("pools: lasers %d, trails %d, stars %d, fragments %d\n",
                CountActive(gameWorld.lockLasers), CountActive(gameWorld.laserTrails),
                CountActive(gameWorld.stars),
                CountActive(gameWorld.topEffects) + CountActive(gameWorld.effects) +
                    CountActive(gameWorld.flashes));
    return 0;
}

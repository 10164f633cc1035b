// One logic step of the world at the enemy fire's full load: both bullet
// pools full (plain and behaviour bullets mixed), every laser emitter and
// beam busy, and turrets firing in the unlimited mode. The pools are filled
// up again between the timed steps. Prints the median and 99th-percentile
// milliseconds per step, wall clock and the thread's CPU time (which leaves
// out the time other programs hold the core).
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <vector>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/run_state.h"
#include "core/world.h"
#include "core/world_update.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/tanks.h"
#include "enemies/turrets.h"
#include "game/wiring.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "unlimited_scene.h"

namespace {

constexpr int kWarmup = 200;
constexpr int kSteps = 3000;

// Positions from a fixed sequence so every run measures the same steps.
struct Sequence {
    uint32_t state = 12345;
    double Next(double lo, double hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (state >> 8) / 16777216.0 * (hi - lo);
    }
};

CEnemy* Owner(CEnemy* slot, double x, double y) {
    slot->Init(x, y, 0, 0, nullptr);
    slot->SetLife(1000000);
    slot->layer = 5;
    return slot;
}

// Every free bullet slot taken again, every other bullet a behaviour one.
void FillBullets(Sequence& s) {
    GameWorld& w = gameWorld;
    int i = 0;
    while (CountActive(w.enemyBullets) + CountActive(w.enemyBulletsLower) < 768) {
        const double x = s.Next(190, 530), y = s.Next(20, 440);
        const double a = s.Next(0, 6.28);
        if (i++ % 2 == 0) {
            SpawnEnemyBulletRad(x, y, a, 0.5, bullet09_R, 6, 1, 1, false);
        } else {
            SpawnEnemyBullet(x, y, a, 0.5, bullet10_B, 4, 1, 0.8, BulletMoveAccel, 0, 0.001,
                             false);
            SpawnEnemyBullet(x, y, a, 0.5, bullet10_B, 4, 1, 0.8, BulletMoveAccel, 0, 0.001,
                             true);
        }
    }
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void Report(const char* what, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("  %s: median %.3f ms, p99 %.3f ms over %zu steps\n", what, ms[ms.size() / 2],
                ms[ms.size() * 99 / 100], ms.size());
}

void SetUpLoad(Sequence& s) {
    GameWorld& w = gameWorld;
    ResetUnlimitedScene(470);
    // Air owners carrying a laser and a flyer cannon each.
    for (int i = 0; i < 64; i++) {
        CEnemy* o = Owner(&w.airEnemies[i], 190 + 5 * i, s.Next(20, 200));
        SpawnEnemyLaser(o, 0, 10, DegToRad(60 + i), 2, 1 << 30, i % 4, 1.0);
        AttachFlyerCannon(o);
    }
    // Ground owners carrying turrets of three kinds.
    for (int i = 0; i < 60; i++) {
        CEnemy* o = Owner(&w.groundEnemies[i], s.Next(190, 510), s.Next(20, 230));
        if (i % 3 == 0) AttachZakoTank03Cannon(o);
        else if (i % 3 == 1) AttachSpiderTank02Cannon(o);
        else AttachShipCannonTwin(o);
    }
}

} // namespace

int main() {
    if (!StartHeadlessKit()) return 1;
    SeedRandom(1);
    Sequence s;
    SetUpLoad(s);

    std::vector<double> ms, cpu;
    ms.reserve(kSteps);
    cpu.reserve(kSteps);
    int bullets = 0, emitters = 0, beams = 0;
    for (int step = 0; step < kWarmup + kSteps; step++) {
        FillBullets(s);
        bullets = CountActive(gameWorld.enemyBullets) + CountActive(gameWorld.enemyBulletsLower);
        emitters = CountActive(gameWorld.enemyLaserEmitters);
        beams = CountActive(gameWorld.enemyLaserBeams);
        const double c0 = ThreadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        UpdateWorld(&gameWorld);
        const auto t1 = std::chrono::steady_clock::now();
        const double c1 = ThreadCpuMs();
        if (step < kWarmup) continue;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        cpu.push_back(c1 - c0);
    }
    std::printf("enemy fire step at full load (%d bullets, %d emitters, %d beams, %d turrets):\n",
                bullets, emitters, beams,
                CountActive(gameWorld.airParts) + CountActive(gameWorld.groundParts));
    Report("wall", ms);
    Report("cpu", cpu);
    ShutdownKit();
    return 0;
}

// One logic step of the world in the busiest scenes of the large enemies:
// the stage 1 boss in UNLIMITED through a whole attack cycle with every gun
// and both side parts firing, and the battleship with its nine parts, its
// laser turrets and then its open deck firing rings. The ship cannot be hit
// and does not fire. Prints the median and 99th-percentile milliseconds per
// step of each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include "core/field.h"
#include "core/run_state.h"
#include "core/world.h"
#include "core/world_update.h"
#include "enemies/battleship.h"
#include "game/wiring.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "stages/stage1_objects.h"
#include "unlimited_scene.h"

namespace {

void ResetScene() {
    ResetUnlimitedScene(440);
    SeedRandom(77777);
}

struct Figures {
    double median, p99;
    int steps, bullets;
};

// Times `steps` world steps after `warmup` untimed ones; the most bullets seen.
Figures Measure(int warmup, int steps) {
    std::vector<double> ms;
    ms.reserve(steps);
    int bullets = 0;
    for (int step = 0; step < warmup + steps; step++) {
        const auto t0 = std::chrono::steady_clock::now();
        UpdateWorld(&gameWorld);
        const auto t1 = std::chrono::steady_clock::now();
        if (step < warmup) continue;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        bullets = std::max(bullets, CountActive(gameWorld.enemyBullets) +
                                        CountActive(gameWorld.enemyBulletsLower));
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 99 / 100], steps, bullets};
}

void Print(const char* scene, const Figures& f) {
    std::printf("%s: median %.3f ms, p99 %.3f ms over %d steps (up to %d bullets)\n", scene,
                f.median, f.p99, f.steps, f.bullets);
}

} // namespace

int main() {
    if (!StartHeadlessKit()) return 1;

    // The boss from its rise; its guns are all awake from the body's age 800
    // on, and one cycle of 2000 steps holds every code of phase 1.
    ResetScene();
    if (!SpawnStage1Boss(362, 250)) return 1;
    Print("stage 1 boss, UNLIMITED, one attack cycle", Measure(800, 2000));

    // The battleship from its entry: armoured with nine parts, then its
    // armour knocked off (the deck tanks, the laser turrets and the rings).
    ResetScene();
    SpawnMiddleEnemy08(-86, 64, 13, 1);
    CMover* ship = &gameWorld.largeEnemies[0];
    Print("battleship, UNLIMITED, armoured", Measure(100, 400));
    ship->Damage(20000, WEAPON_MAIN, 0);
    Print("battleship, UNLIMITED, open deck", Measure(0, 1200));
    ShutdownKit();
    return 0;
}

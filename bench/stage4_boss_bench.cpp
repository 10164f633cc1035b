// The logic step (section and world update) in the stage 4 boss's busiest
// scenes, its third phase, in ORIGINAL and UNLIMITED: a cruise and attack
// with the back plates opening and firing their lasers while the side units
// throw mines, then, with the plates gone, the next cruise and attack with
// the units' rings. Prints the median and the 95th percentile in ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/main_loop.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/world.h"
#include "core/world_update.h"
#include "game/wiring.h"
#include "platform/random.h"
#include "stages/stage4_objects.h"
#include "stages/stage_sections.h"

namespace {

struct Figures {
    double median, p95;
    int steps, bullets; // the most enemy bullets live at once
};

void Step() {
    gameWorld.playerShip.hitRoutine = IgnoreShipHit;
    gameWorld.stageController(&gameWorld.stageContext);
    UpdateWorld(&gameWorld);
}

bool RunUntil(const std::function<bool()>& done, int cap) {
    for (int i = 0; i < cap && !done(); i++) Step();
    return done();
}

// Times every step while timed() holds, until it no longer does.
Figures Time(const std::function<bool()>& timed, int cap) {
    std::vector<double> ms;
    int bullets = 0;
    for (int i = 0; i < cap && timed(); i++) {
        const auto start = std::chrono::steady_clock::now();
        Step();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        bullets = std::max(bullets, CountActive(gameWorld.enemyBullets) +
                                        CountActive(gameWorld.enemyBulletsLower));
    }
    if (ms.empty()) return {0, 0, 0, 0};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], static_cast<int>(ms.size()), bullets};
}

void Print(const char* scene, const Figures& f) {
    std::printf("  %-44s median %.3f ms  p95 %.3f ms  (%d steps, up to %d bullets)\n", scene,
                f.median, f.p95, f.steps, f.bullets);
}

CMover* FreshBoss(int32_t mode) {
    ResetWorld();
    gameWorld.stageContext.Reset();
    SeedRandom(77777);
    gameMode = mode;
    currentStage = 4;
    CMyShip& ship = gameWorld.playerShip;
    ship.Init(0);
    ShowShipForStage(true);
    ship.x = 360;
    ship.y = 440;
    gameWorld.scene = GameplayFrame;
    gameWorld.stageController = Stage4BossFightController;
    SpawnStage4Boss(360, 150);
    for (CEnemy& e : gameWorld.airEnemies)
        if (e.IsActive() && e.onDestroyed == Stage4BossDeath) return &e;
    return nullptr;
}

int Scenes(int32_t mode, const char* name) {
    CMover* boss = FreshBoss(mode);
    if (!boss) return 1;
    boss->update = Stage4BossPhase1CycleA;
    Step();
    boss->life = boss->maxLife - Stage4BossPhase3Loss(); // both markers at once
    if (!RunUntil([&] { return boss->update == Stage4BossPhase3Cruise; }, 1000)) {
        std::fprintf(stderr, "%s: the third phase never came\n", name);
        return 1;
    }
    std::printf("stage 4 boss, %s, one logic step:\n", name);
    const auto phase3 = [&] {
        return boss->update == Stage4BossPhase3Cruise || boss->update == Stage4BossPhase3Attack;
    };
    const auto firstRound = [&] { return phase3() && !(boss->update == Stage4BossPhase3Cruise &&
                                                         boss->timer == 0 && boss->age > 400); };
    Print("cruise and attack: mines, plate lasers", Time(firstRound, 1400));
    for (int i = 0; i < 4; i++)
        if (CMover* plate = boss->children[i]; plate && plate->IsActive())
            plate->Damage(plate->life, WEAPON_MAIN, 0);
    Print("cruise and attack: plates gone, unit rings", Time(phase3, 1400));
    return 0;
}

} // namespace

int main() {
    InstallGameHooks();
    const int failed = Scenes(MODE_ORIGINAL, "ORIGINAL") + Scenes(MODE_UNLIMITED, "UNLIMITED");
    ResetWorld();
    return failed;
}

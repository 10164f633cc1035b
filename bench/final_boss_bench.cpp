// The logic step (section and world update) in the busiest scenes of the
// final boss, all in UNLIMITED: the Chase phase with its nine-fan volleys,
// the late Barrage (fans of up to 33 every third step and the slow fans),
// and the true form with its rotating rings at a fifth of its life. Prints
// the median and the 95th percentile in milliseconds.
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
#include "stages/final_boss.h"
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

// Times every step while timed() holds, until steps of them are taken.
Figures Time(const std::function<bool()>& timed, int steps, int cap) {
    std::vector<double> ms;
    int bullets = 0;
    for (int i = 0; i < cap && static_cast<int>(ms.size()) < steps; i++) {
        const bool measure = timed();
        const auto start = std::chrono::steady_clock::now();
        Step();
        const auto end = std::chrono::steady_clock::now();
        if (!measure) continue;
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        bullets = std::max(bullets, CountActive(gameWorld.enemyBullets) +
                                        CountActive(gameWorld.enemyBulletsLower));
    }
    if (ms.empty()) return {0, 0, 0, 0};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], static_cast<int>(ms.size()), bullets};
}

void Print(const char* scene, const Figures& f) {
    std::printf("%-40s median %.3f ms  p95 %.3f ms  (%d steps, up to %d bullets)\n", scene, f.median,
                f.p95, f.steps, f.bullets);
}

// The stage-5 boss's hand-over.
CMover* FreshFight() {
    ResetWorld();
    gameWorld.stageContext.Reset();
    SeedRandom(31337);
    gameMode = MODE_UNLIMITED;
    finalBossRoute = 2;
    continuesUsed = 0;
    stageSelectStage = 0;
    currentStage = 5;
    CMyShip& ship = gameWorld.playerShip;
    ship.Init(0);
    ShowShipForStage(true);
    ship.x = 360;
    ship.y = 440;
    gameWorld.scene = GameplayFrame;
    gameWorld.stageController = FinalBossEntryController;
    gameWorld.stageContext.scrollVY = 0.2;
    SpawnFinalBossRollingForm(360, 150);
    return FindFinalBoss();
}

int RollingScenes() {
    CMover* boss = FreshFight();
    if (!boss || !RunUntil([&] { return boss->update == FinalBossRollingChase; }, 3000)) {
        std::fprintf(stderr, "the rolling form never chased\n");
        return 1;
    }
    // The volley steps themselves, every 40 counts outside the charge.
    const auto volley = [&] {
        return boss->update == FinalBossRollingChase && boss->timer % 240 >= 100 && boss->timer % 40 == 39;
    };
    Print("rolling form, Chase volleys", Time(volley, 12, 20000));
    const auto chasing = [&] { return boss->update == FinalBossRollingChase; };
    Print("rolling form, Chase (whole phase)", Time(chasing, 600, 20000));
    const auto lateBarrage = [&] { return boss->update == FinalBossRollingBarrage && boss->timer >= 900; };
    Print("rolling form, late Barrage", Time(lateBarrage, 450, 20000));
    return 0;
}

int TrueFormScene() {
    CMover* boss = FreshFight();
    if (!boss || !RunUntil([&] { return boss->hitMode == HIT_NORMAL; }, 1000)) return 1;
    boss->Damage(boss->life, WEAPON_MAIN, 0);
    boss = FindFinalBoss();
    if (!boss || !RunUntil([&] { return boss->update == FinalBossTrueForm; }, 1000)) {
        std::fprintf(stderr, "the true form never came\n");
        return 1;
    }
    boss->life = boss->maxLife / 5 - 1; // the rings four times per 80 steps
    const auto rings = [&] { return boss->update == FinalBossTrueForm && boss->age >= 100; };
    Print("true form, rotating rings at a fifth", Time(rings, 1200, 20000));
    return 0;
}

} // namespace

int main() {
    InstallGameHooks();
    std::printf("final boss, UNLIMITED, one logic step:\n");
    const int failed = RollingScenes() + TrueFormScene();
    ResetWorld();
    return failed;
}

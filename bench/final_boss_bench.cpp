// The logic step (section and world update) in the busiest scenes of the
// final boss, all in UNLIMITED: the Chase phase with its nine-fan volleys,
// the late Barrage (fans of up to 33 every third step and the slow fans),
// and the true form with its rotating rings at a fifth of its life. Prints
// the median and the 95th percentile in milliseconds.
#include <cstdio>

#include "game/wiring.h"
#include "logic_step.h"
#include "stages/final_boss.h"

namespace {

using namespace bench;

// The stage-5 boss's hand-over.
CMover* FreshFight() {
    FreshStage(5, MODE_UNLIMITED, 31337);
    finalBossRoute = 2;
    continuesUsed = 0;
    stageSelectStage = 0;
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
    Print("rolling form, Chase volleys", Time(volley, 12, nullptr, 20000));
    const auto chasing = [&] { return boss->update == FinalBossRollingChase; };
    Print("rolling form, Chase (whole phase)", Time(chasing, 600, nullptr, 20000));
    const auto lateBarrage = [&] { return boss->update == FinalBossRollingBarrage && boss->timer >= 900; };
    Print("rolling form, late Barrage", Time(lateBarrage, 450, nullptr, 20000));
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
    Print("true form, rotating rings at a fifth", Time(rings, 1200, nullptr, 20000));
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

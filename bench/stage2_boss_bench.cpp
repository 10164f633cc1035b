// The logic step (section and world update) in the busiest scenes of the
// stage 2 fights, all in UNLIMITED: the boss with its six arms in the muzzle
// barrage, in the phase-3 roam with every joint sweeping, both at once (the
// barrage schedule fired in the roam's steps), and the mid-boss with both
// pods flying. Prints the median and the 95th percentile in milliseconds.
#include <cstdio>

#include "logic_step.h"
#include "core/main_loop.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/world.h"
#include "core/world_update.h"
#include "game/wiring.h"
#include "platform/random.h"
#include "stages/stage2_objects.h"
#include "stages/stage_sections.h"

namespace {

using bench::Print;
using bench::RunUntil;
using bench::Time;

CMover* FindBody(MoverRoutine death) {
    for (CEnemy& e : gameWorld.bosses)
        if (e.IsActive() && e.onDestroyed == death) return &e;
    return nullptr;
}

int BossScenes() {
    bench::FreshStage(2);
    SpawnStage2Boss(110, 680);
    CMover* boss = FindBody(Stage2BossDeath);
    if (!boss || !RunUntil([&] { return boss->update == Stage2BossMuzzleBarrage; }, 3000)) {
        std::fprintf(stderr, "the boss never reached its barrage\n");
        return 1;
    }
    const auto barrage = [&] { return boss->update == Stage2BossMuzzleBarrage && boss->timer >= 199; };
    Print("boss, six arms, muzzle barrage", Time(barrage, 600, nullptr, 20000));

    boss->Damage(550000, WEAPON_MAIN, 0); // on to phase 3
    if (!RunUntil([&] { return boss->update == Stage2BossRoam; }, 3000)) {
        std::fprintf(stderr, "the boss never roamed\n");
        return 1;
    }
    const auto sweep = [&] { return boss->update == Stage2BossRoam && boss->timer >= 220; };
    Print("boss, 18 joints sweeping", Time(sweep, 1000, nullptr, 20000));
    int32_t t = 0;
    const auto barrageToo = [&] { Stage2BossBarrageFire(boss, 200 + t++ % 221); };
    Print("boss, joints sweeping and the muzzle barrage", Time(sweep, 1000, barrageToo, 20000));
    return 0;
}

int MidBossScene() {
    bench::FreshStage(2);
    SpawnStage2MidBoss(360, -200);
    CMover* body = FindBody(Stage2MidBossDeath);
    if (!body) return 1;
    RunUntil([&] { return body->age >= 100; }, 200);
    for (CEnemy& e : gameWorld.bosses)
        if (e.IsActive() && e.update == Stage2MidBossCoreUpdate) e.Damage(e.life, WEAPON_MAIN, 0);
    const auto podsOut = [] {
        int pods = 0;
        for (CEnemy& e : gameWorld.bosses)
            pods += e.IsActive() && (e.update == Stage2MidBossPodFlightLeft ||
                                     e.update == Stage2MidBossPodFlightRight);
        return pods == 2;
    };
    if (!RunUntil(podsOut, 1000)) {
        std::fprintf(stderr, "the pods never flew\n");
        return 1;
    }
    Print("mid-boss, both pods out", Time(podsOut, 1200, nullptr, 5000));
    return 0;
}

} // namespace

int main() {
    InstallGameHooks();
    std::printf("stage 2 fights, UNLIMITED, one logic step:\n");
    const int failed = BossScenes() + MidBossScene();
    ResetWorld();
    return failed;
}

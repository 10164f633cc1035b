// The logic step (section and world update) in the busiest scenes of the
// stage 3 fights, in UNLIMITED: the mid-boss's main cannon spraying (the
// spray step forced on every timed step), the boss's second phase with the
// core and all twelve leaf pods, and the stage-4 heavy-ship formation with
// its six lasers. Prints the median and the 95th percentile in milliseconds.
#include <cstdio>

#include "enemies/heavy_ship_formation.h"
#include "game/wiring.h"
#include "logic_step.h"
#include "stages/stage3_objects.h"

namespace {

using bench::Print;
using bench::RunUntil;
using bench::Time;

template <size_t N>
CMover* Find(CEnemy (&pool)[N], MoverRoutine update) {
    for (CEnemy& e : pool)
        if (e.IsActive() && e.update == update) return &e;
    return nullptr;
}

int MidBossSpray() {
    bench::FreshStage(3);
    SpawnStage3MidBoss(750, 200);
    CMover* cannon = Find(gameWorld.airParts, Stage3MainCannonUpdate);
    CMover* body = cannon ? cannon->parent : nullptr;
    if (!cannon) return 1;
    RunUntil([&] { return cannon->age >= 900; }, 1000);
    // Its spray comes at age 80 of every 300: the step before it, each
    // time, with the body held standing mid-field.
    const auto spray = [&] {
        VanishPool(gameWorld.enemyBullets);
        cannon->age = 1279;
        body->age = 130;
        body->x = 360;
        body->y = 200;
        return true;
    };
    Print("mid-boss, main cannon spray step", Time(spray, 300, nullptr, 400));
    return 0;
}

int BossSecondPhase() {
    bench::FreshStage(3);
    SpawnStage3Boss(-30, -200);
    CMover* boss = nullptr;
    for (CEnemy& e : gameWorld.largeEnemies)
        if (e.IsActive() && e.onDestroyed == Stage3BossDeath) boss = &e;
    if (!boss || !RunUntil([&] { return boss->update == Stage3BossBarrageA; }, 2000)) return 1;
    boss->Damage(200000, WEAPON_MAIN, 0);
    if (!RunUntil([&] { return boss->update == Stage3BossPhase2VolleyB; }, 3000)) {
        std::fprintf(stderr, "the boss never mounted its ring\n");
        return 1;
    }
    const auto phase2 = [&] { return boss->IsActive() && boss->hitMode == HIT_NORMAL; };
    Print("boss, second phase, core and twelve pods", Time(phase2, 2620, nullptr, 3000));
    return 0;
}

int Formation() {
    bench::FreshStage(4);
    CMover* centre = SpawnMiddleEnemy11Formation();
    if (!centre) return 1;
    const auto lasers = [&] {
        for (int32_t i = 0; i < FORMATION_SHIPS; i++)
            if (!centre->children[i] || centre->children[i]->age < 231) return false;
        return true;
    };
    if (!RunUntil(lasers, 1000)) {
        std::fprintf(stderr, "the formation never fired six lasers\n");
        return 1;
    }
    Print("heavy-ship formation, six lasers", Time(lasers, 600, nullptr, 1000));
    return 0;
}

} // namespace

int main() {
    InstallGameHooks();
    std::printf("stage 3 fights and the heavy-ship formation, UNLIMITED, one logic step:\n");
    const int failed = MidBossSpray() + BossSecondPhase() + Formation();
    ResetWorld();
    return failed;
}

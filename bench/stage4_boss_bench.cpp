// The logic step (section and world update) in the stage 4 boss's busiest
// scenes, its third phase, in ORIGINAL and UNLIMITED: a cruise and attack
// with the back plates opening and firing their lasers while the side units
// throw mines, then, with the plates gone, the next cruise and attack with
// the units' rings. Prints the median and the 95th percentile in ms.
#include <cstdio>

#include "game/wiring.h"
#include "logic_step.h"
#include "stages/stage4_objects.h"

namespace {

using namespace bench;

CMover* FreshBoss(int32_t mode) {
    FreshStage(4, mode);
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
    Print("cruise and attack: mines, plate lasers", TimeWhile(firstRound, 1400));
    for (int i = 0; i < 4; i++)
        if (CMover* plate = boss->children[i]; plate && plate->IsActive())
            plate->Damage(plate->life, WEAPON_MAIN, 0);
    Print("cruise and attack: plates gone, unit rings", TimeWhile(phase3, 1400));
    return 0;
}

} // namespace

int main() {
    InstallGameHooks();
    const int failed = Scenes(MODE_ORIGINAL, "ORIGINAL") + Scenes(MODE_UNLIMITED, "UNLIMITED");
    ResetWorld();
    return failed;
}

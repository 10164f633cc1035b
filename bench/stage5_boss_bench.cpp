// The logic step (section and world update) in the busiest scenes of the
// stage 5 boss, in UNLIMITED: the arm phase with all twelve arms, chains and
// bits up and firing, and the last form's crash, whose fountain fires 320
// bullets in one step. Prints the median and the 95th percentile in
// milliseconds.
#include <cstdio>

#include "core/stage_assets.h"
#include "game/wiring.h"
#include "logic_step.h"
#include "stages/stage5_objects.h"

namespace {

using namespace bench;

CMover* FreshBoss() {
    FreshStage(5);
    SpawnStage5Boss(360, 240);
    for (CEnemy& e : gameWorld.bosses)
        if (e.IsActive() && e.onDestroyed == Stage5BossDeath) {
            e.hitMode = HIT_NORMAL;
            return &e;
        }
    return nullptr;
}

int ArmScene() {
    CMover* boss = FreshBoss();
    if (!boss) return 1;
    boss->update = Stage5BossArmPhase;
    boss->timer = 0;
    const auto allArms = [boss] {
        int arms = 0;
        for (int q = 0; q < STAGE5_BOSS_ARMS; q++) arms += boss->children[q] && boss->children[q]->IsActive();
        return arms == STAGE5_BOSS_ARMS;
    };
    Print("arm phase, twelve arms, chains and bits", Time(allArms, 2000, nullptr, 4000));
    return 0;
}

int CrashScene() {
    CMover* boss = FreshBoss();
    if (!boss) return 1;
    boss->images = main04_02;
    boss->imageIndex = 0;
    boss->imageCount = boss->animFrames = 21;
    boss->animPeriod = 3.0;
    boss->update = Stage5BossFallingForm;
    boss->timer = 0;
    boss->life = 100000;
    // A crash step is one that starts above the floor and ends on it.
    const auto crashing = [boss] { return boss->y + boss->vy + 0.4 > 380; };
    Print("last form, crash with its fountain", Time(crashing, 200, nullptr, 200000));
    return 0;
}

} // namespace

int main() {
    InstallGameHooks();
    std::printf("stage 5 boss, UNLIMITED, one logic step:\n");
    const int failed = ArmScene() + CrashScene();
    ResetWorld();
    return failed;
}

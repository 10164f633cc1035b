// The final boss fought through the real frame loop, started the way the
// stage-5 boss hands over: the entry section waiting, the scroll creeping
// down at 0.2 from 0, and in the boss's dying step stagePhase 0 and the
// rolling form spawned where the boss was. The ship cannot die (its hit
// routine is put back every step).
#pragma once
#include <functional>

#include "boss_fight.h"
#include "core/play_data.h"
#include "stages/final_boss.h"

class FinalBossFight : public BossFight {
protected:
    void SetUp() override {
        StageRun::SetUp();
        gameWorld.playerShip.Init(0); // no break state left from another test
        continuesUsed = 0;
        finalBossRoute = 0;
    }
    void TearDown() override {
        continuesUsed = 0;
        finalBossRoute = 0;
        stageSelectStage = 0;
        StageRun::TearDown();
    }

    void StartFight(int32_t mode, int32_t route) {
        gameMode = mode;
        Start(5, 0);
        finalBossRoute = route;
        gameWorld.stageController = FinalBossEntryController;
        Stage().scrollY = 0;
        Stage().scrollVY = 0.2;
        Stage().stagePhase = PHASE_BOSS;
        ASSERT_TRUE(Step());
        HandOver();
    }
    // The stage-5 boss's dying step at age 510.
    static void HandOver() {
        Stage().stagePhase = PHASE_NORMAL;
        SpawnFinalBossRollingForm(360, 150);
    }

    static CMover* Boss() { return FindFinalBoss(); }
    static bool Step(int n = 1) {
        for (int i = 0; i < n; i++) {
            gameWorld.playerShip.hitRoutine = IgnoreShipHit;
            if (!Frame()) return false;
        }
        return true;
    }
    // Steps until done() holds; the steps taken, or -1 at the cap.
    static int StepUntil(const std::function<bool()>& done, int cap) {
        for (int i = 0; i < cap; i++) {
            if (done()) return i;
            if (!Step()) return -1;
        }
        return done() ? cap : -1;
    }
    // A blow that takes the rest of its life; locks as given.
    static void Finish(CMover* boss, int32_t locks = 0) { boss->Damage(boss->life, WEAPON_MAIN, locks); }

    // Fight, kill the rolling form once it can be hit, and run the shell to
    // its route decision; the boss afterwards.
    CMover* ToDecision() {
        if (StepUntil([] { return Boss() && Boss()->hitMode == HIT_NORMAL; }, 500) < 0) return nullptr;
        Finish(Boss());
        if (StepUntil([] { return Boss() && Boss()->update != FinalBossOpening; }, 300) < 0) return nullptr;
        return Boss();
    }
    static int32_t Progress() { return playData.progress[PlayDataModeIndex(gameMode)]; }
};

// Stage 4's fights in the running world: finding the mid-boss and the boss,
// the score as one number and the stars on screen.
#pragma once
#include "boss_fight.h"
#include "core/score.h"
#include "stages/stage4_objects.h"

class Stage4Fight : public BossFight {
protected:
    template <class Pool>
    static CMover* FindIn(Pool& pool, MoverRoutine death) {
        for (CEnemy& e : pool)
            if (e.IsActive() && e.onDestroyed == death) return &e;
        return nullptr;
    }
    static CMover* MidBoss() { return FindIn(gameWorld.groundEnemies, Stage4MidBossDeath); }
    static CMover* Boss() { return FindIn(gameWorld.airEnemies, Stage4BossDeath); }
    template <class Pool>
    static int32_t Count(Pool& pool, MoverRoutine update) {
        int32_t n = 0;
        for (const CMover& o : pool) n += o.IsActive() && o.update == update;
        return n;
    }

    static int64_t Score() { return int64_t(runScore.high) * SCORE_UNIT + runScore.low; }
    static int32_t Stars() { return CountActive(gameWorld.stars); }

    // The world with no section running, the ship low in the middle.
    void FightOnly() {
        currentStage = 4;
        gameWorld.scene = GameplayFrame;
        gameWorld.stageController = IdleStageController;
        gameWorld.playerShip.x = 360;
        gameWorld.playerShip.y = 440;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; i++) {
            Invincible();
            ASSERT_TRUE(Frame());
        }
    }
};

// Stage 1 played headless from the take-off to the stage clear in every
// mode, with its whole schedule and the firing boss: a scripted ship that
// keeps firing, locks and releases, steers under the boss and then into a
// reward pickup. It cannot be hit (a test-only switch: its hit routine is
// set to the one that ignores hits before every frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/score.h"

#include "core/input.h"
#include "frontend/stage_clear.h"
#include "platform/trig.h"
#include "player/boss_rewards.h"
#include "stage_run.h"
#include "stages/stage1_objects.h"

namespace {

class Stage1ClearTest : public StageRun {
protected:
    void SetUp() override {
        StageRun::SetUp();
        SetDefaultButtons();
    }
    void TearDown() override {
        plat::test::ReleaseAllKeys();
        StageRun::TearDown();
    }

    // The keys of the input bits: arrows, Z shot, X lock.
    static void Press(InputBits bits) {
        plat::test::SetKey(KEY_LEFT, bits & PAD_LEFT);
        plat::test::SetKey(KEY_RIGHT, bits & PAD_RIGHT);
        plat::test::SetKey(KEY_UP, bits & PAD_UP);
        plat::test::SetKey(KEY_DOWN, bits & PAD_DOWN);
        plat::test::SetKey(KEY_Z, bits & PAD_BUTTON1);
        plat::test::SetKey(KEY_X, bits & PAD_BUTTON2);
    }
    static CMover* Boss() {
        for (CEnemy& e : gameWorld.groundEnemies)
            if (e.IsActive() && e.onDestroyed == Stage1BossDeath) return &e;
        return nullptr;
    }
    static CMover* Pickup() {
        for (CMover& o : gameWorld.stars)
            if (o.IsActive() && o.onDestroyed == CollectExtendItem) return &o;
        return nullptr;
    }
    static bool Cleared() { return Stage().stagePhase == PHASE_STAGE_CLEAR; }

    // The hands for this step: fire, lock for a second and release, steer.
    static InputBits Hands(int32_t step, const CMover* boss, const CMover* pickup) {
        if (pickup) return SteerTo(pickup->x, pickup->y, 4);
        InputBits bits = PAD_BUTTON1;
        if (step % 80 < 60) bits |= PAD_BUTTON2;
        if (boss && boss->update != Stage1BossDying) {
            bits |= SteerTo(boss->x, std::min(boss->y + 160, 440.0), 6);
        } else {
            const double sweepX = 360 + 150 * Sin(step / 120.0);
            bits |= SteerTo(sweepX, 390, 6);
        }
        return bits;
    }

    // Plays until the clear starts; the number of steps, or -1.
    int32_t PlayToClear(int32_t limit) {
        CMyShip& ship = gameWorld.playerShip;
        for (int32_t step = 0; step < limit; step++) {
            if (Cleared()) return step;
            ship.hitRoutine = IgnoreShipHit;
            Press(Hands(step, Boss(), Pickup()));
            if (!Frame()) return -1;
            if (Boss()) bossSeen = true;
            if (step % 2000 == 0) {
                const CMover* b = Boss();
                std::printf("step %d frame %d ship %.0f,%.0f proc %d shots %d level %d boss %d %d %d\n", step,
                            Stage().STAGE_COUNTER, ship.x, ship.y, ship.processRoutine == ShipProcess,
                            CountActive(gameWorld.playerShots), ship.shotLevel, b ? b->life : -1,
                            b ? b->hitMode : -1, b ? b->timer : -1);
            }
        }
        return -1;
    }
    bool bossSeen = false;
};

TEST_F(Stage1ClearTest, EveryModeCanBePlayedFromTheTakeOffToTheClear) {
    for (int32_t mode : {MODE_SIMPLE, MODE_ORIGINAL, MODE_UNLIMITED}) {
        ResetWorld();
        bossSeen = false;
        gameMode = mode;
        gameWorld.playerShip.Init(0);
        ASSERT_NO_FATAL_FAILURE(Start(1, 0));
        const int32_t steps = PlayToClear(40000);
        EXPECT_GT(steps, 9000) << mode;
        EXPECT_TRUE(bossSeen) << mode;
        ASSERT_TRUE(Cleared()) << "mode " << mode << " frame " << Stage().STAGE_COUNTER;
        std::printf("mode %d cleared after %d steps, score %d\n", mode, steps, runScore.low);
    }
}

} // namespace

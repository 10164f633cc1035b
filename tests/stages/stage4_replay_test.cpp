// Stage 4 from its boss recorded through the real frame loop with scripted
// hands, saved to the replay file, loaded and played back at 1, 4 and 32
// steps per frame: every step to the clear must come out the same. The
// test-only step that keeps the ship alive also wears the boss down and
// takes the ship to its pickup, alike in the recording and every viewing.
#include "player/boss_rewards.h"
#include "stage4_fight.h"
#include "stage_replay.h"

namespace {

class Stage4Hands : public Stage4Fight {
protected:
    static int32_t Body(const CMover** body) {
        *body = Boss();
        return *body ? 2 : 0;
    }

    static void WearDownAndPickUp() {
        if (CMover* b = Boss(); b && b->hitMode == HIT_NORMAL && b->life > 0) b->Damage(1500, 0, 0);
        for (const CMover& item : gameWorld.stars)
            if (item.IsActive() && item.update == RewardItemFloat) {
                gameWorld.playerShip.x = item.x;
                gameWorld.playerShip.y = item.y;
            }
    }

    // Fire all along, sway under the boss, tap the lock button now and then.
    static InputBits Hands(int step) {
        const CMover* b = Boss();
        const double tx = b ? b->x : 360;
        const double sx = gameWorld.playerShip.x;
        InputBits bits = step % 120 < 100 ? FIRE : LOCK;
        if (sx > tx + 4) bits |= PAD_LEFT;
        if (sx < tx - 4) bits |= PAD_RIGHT;
        return bits;
    }
};

class Stage4Replay : public StageReplay<Stage4Hands> {
protected:
    void SetUp() override {
        StageReplay<Stage4Hands>::SetUp();
        replayStage = 4;
        replayBody = Body;
        replayStepWork = WearDownAndPickUp;
    }
};

TEST_F(Stage4Replay, FromTheBossToTheClear) {
    stageSelectBoss = 1;
    ASSERT_NO_FATAL_FAILURE(RoundTrip(1));
    EXPECT_EQ(recorded.front().counter, 2250); // the boss start's first step
    EXPECT_TRUE(Any([](const StepState& s) { return s.body == 2; }));
    EXPECT_GT(recorded.back().scoreLow + recorded.back().scoreHigh, 0);
}

} // namespace

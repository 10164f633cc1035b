// Stage 2 recorded and played back through both fights, from the stage's
// start and from its boss. From the start, the test-only step that keeps
// the ship alive also wears both bodies down, alike in the recording and
// every viewing: the scripted ship alone takes tens of thousands of steps
// over them.
#include "stage2_fight.h"
#include "stage_replay.h"

namespace {

int32_t Stage2Body(const CMover** body) {
    for (const CEnemy& e : gameWorld.bosses) {
        if (!e.IsActive()) continue;
        *body = &e;
        if (e.onDestroyed == Stage2MidBossDeath) return 1;
        if (e.onDestroyed == Stage2BossDeath) return 2;
    }
    return 0;
}

constexpr int32_t WEAR = 200; // life taken from a body every step it can be hit

void WearDownBodies() {
    for (CEnemy& e : gameWorld.bosses)
        if (e.IsActive() && (e.onDestroyed == Stage2MidBossDeath || e.onDestroyed == Stage2BossDeath) &&
            e.hitMode == HIT_NORMAL && e.life > 0)
            e.Damage(WEAR, WEAPON_MAIN, 0);
}

class Stage2Replay : public StageReplay<Stage2Fight> {
protected:
    void SetUp() override {
        StageReplay<Stage2Fight>::SetUp();
        replayStage = 2;
        replayBody = Stage2Body;
    }
};

TEST_F(Stage2Replay, FromTheStartThroughBothFights) {
    replayStepWork = WearDownBodies;
    ASSERT_NO_FATAL_FAILURE(RoundTrip(0));
    EXPECT_EQ(recorded.front().counter, 1);
    EXPECT_TRUE(Any([](const StepState& s) { return s.body == 1; }));
    EXPECT_TRUE(Any([](const StepState& s) { return s.body == 2; }));
    EXPECT_GT(recorded.back().scoreLow + recorded.back().scoreHigh, 0);
}

TEST_F(Stage2Replay, FromTheBoss) {
    ASSERT_NO_FATAL_FAILURE(RoundTrip(1));
    EXPECT_FALSE(Any([](const StepState& s) { return s.body == 1; }));
    EXPECT_TRUE(Any([](const StepState& s) { return s.body == 2; }));
}

} // namespace

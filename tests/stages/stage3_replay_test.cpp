// Stage 3 recorded and played back through both fights to the clear, from
// the stage's start and from its boss. From the start, the test-only step
// that keeps the ship alive also wears both bodies down, alike in the
// recording and every viewing: the scripted ship alone takes tens of
// thousands of steps over them.
#include "stage3_fight.h"
#include "stage_replay.h"

namespace {

class Stage3Replay : public StageReplay<Stage3Fight> {
protected:
    void SetUp() override {
        StageReplay<Stage3Fight>::SetUp();
        replayStage = 3;
        replayBody = Body;
    }
    static int32_t Body(const CMover** body) {
        if ((*body = MidBoss())) return 1;
        if ((*body = Boss())) return 2;
        return 0;
    }

    static constexpr int32_t WEAR = 200; // life taken from a body every step it can be hit

    // Not the boss before it has come into place: no shot reaches it above the field.
    static void WearDownBodies() {
        for (CMover* b : {MidBoss(), Boss()})
            if (b && b->update != Stage3BossEnter && b->hitMode == HIT_NORMAL && b->life > 0)
                b->Damage(WEAR, WEAPON_MAIN, 0);
    }
};

TEST_F(Stage3Replay, FromTheStartThroughBothFights) {
    replayStepWork = WearDownBodies;
    ASSERT_NO_FATAL_FAILURE(RoundTrip(0));
    EXPECT_EQ(recorded.front().counter, 1);
    EXPECT_TRUE(Any([](const StepState& s) { return s.body == 1; }));
    EXPECT_TRUE(Any([](const StepState& s) { return s.body == 2; }));
}

TEST_F(Stage3Replay, FromTheBoss) {
    ASSERT_NO_FATAL_FAILURE(RoundTrip(1));
    EXPECT_FALSE(Any([](const StepState& s) { return s.body == 1; }));
    EXPECT_TRUE(Any([](const StepState& s) { return s.body == 2; }));
}

} // namespace

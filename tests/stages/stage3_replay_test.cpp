// Stage 3 recorded and played back through both fights to the clear, from
// the stage's start and from its boss.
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
};

TEST_F(Stage3Replay, FromTheStartThroughBothFights) {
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

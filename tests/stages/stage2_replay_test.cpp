// Stage 2 recorded, saved and played back: every step of both fights to the
// clear comes out the same, from the stage's start and from its boss.
#include "stage_replay.h"

namespace {

int32_t Stage2Body(const CMover* b) {
    return b->onDestroyed == Stage2MidBossDeath ? 1 : b->onDestroyed == Stage2BossDeath ? 2 : 0;
}

class Stage2Replay : public StageReplay {
protected:
    void SetUp() override {
        StageReplay::SetUp();
        replayStage = 2;
        replayBodyKind = Stage2Body;
    }
};

TEST_F(Stage2Replay, FromTheStartThroughBothFights) {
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

// Stage 5 recorded, saved and played back: every step of a stretch from the
// stage's start (its convoys and gates) and from its boss start (the entry
// and the first attacks) comes out the same.
#include "stage2_fight.h"
#include "stage_replay.h"
#include "stages/stage5_objects.h"

namespace {

int32_t Stage5Body(const CMover** body) {
    for (const CEnemy& e : gameWorld.bosses) {
        if (!e.IsActive() || e.onDestroyed != Stage5BossDeath) continue;
        *body = &e;
        return 2;
    }
    return 0;
}

class Stage5Replay : public StageReplay<Stage2Fight> {
protected:
    void SetUp() override {
        StageReplay<Stage2Fight>::SetUp();
        replayStage = 5;
        replayBody = Stage5Body;
    }
};

TEST_F(Stage5Replay, FromTheStart) {
    ASSERT_NO_FATAL_FAILURE(RoundTrip(0, 3000));
    EXPECT_EQ(recorded.front().counter, 1);
    EXPECT_GT(recorded.back().scrollY, 2000);
}

TEST_F(Stage5Replay, FromTheBoss) {
    ASSERT_NO_FATAL_FAILURE(RoundTrip(1, 3600));
    EXPECT_EQ(recorded.front().counter, STAGE5_BOSS_START_COUNTER);
    // The entry ends at age 2407 and the first attacks follow.
    EXPECT_TRUE(Any([](const StepState& s) { return s.body == 2 && s.bodyTimer > 100; }));
    EXPECT_TRUE(Any([](const StepState& s) { return s.bullets > 0; }));
}

} // namespace

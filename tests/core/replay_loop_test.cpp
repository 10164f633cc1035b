// A run recorded through the real frame loop, saved, loaded and played back
// must re-run step for step: the same ship path, score, objects and
// random-generator state.
#include <gtest/gtest.h>

#include <vector>

#include "core/field.h"
#include "core/input.h"
#include "core/replay.h"
#include "core/score.h"
#include "platform/random.h"
#include "headless_game.h"

namespace {

std::vector<int64_t> stepTrace;
constexpr size_t TRACE_WORDS = 9; // per step

// Reads this step's word after the replay has put it in place, and draws.
void ScoringObject(CMover*) {
    if (inputBits & PAD_BUTTON1) AddScore(RandomRange(50, 1) * 10);
    const CMyShip& ship = gameWorld.playerShip;
    stepTrace.insert(stepTrace.end(), {int64_t(ship.x * 1000), int64_t(ship.y * 1000), runScore.low,
                                       runScore.high, inputBits, moverSerial, RandomUpTo(1 << 30),
                                       shakeX, CountActive(gameWorld.shakes)});
}

// Stage 1's first step starts the recording; random-drawing spawns follow.
void ScriptedStage(StageContext* stage) {
    if (stage->STAGE_COUNTER == 0) {
        StartReplayRecording();
        CMover* scorer = AllocObject(gameWorld.effects);
        scorer->Init(0, 0, 0, 0, nullptr);
        scorer->update = ScoringObject;
    }
    if (stage->STAGE_COUNTER % 11 == 3) StartScreenShake(RandomRange(20, 5), RandomRange(6, 1));
}

class ReplayLoopTest : public LoopTest {
protected:
    void TearDown() override {
        ClearReplaySlots();
        replayIndex = 0;
        gameMode = MODE_SIMPLE;
        runStageScores = StageScoreRecord{};
        LoopTest::TearDown();
    }
    static void BeginStage() {
        gameWorld.scene = GameplayFrame;
        gameWorld.stageController = ScriptedStage;
        gameWorld.stageContext.Reset();
        gameWorld.AD_COUNTER = 0;
        stepTrace.clear();
    }
};

TEST_F(ReplayLoopTest, RecordedRunReplaysStepForStep) {
    constexpr int FRAMES = 400;
    gameMode = MODE_ORIGINAL;
    InitGame();
    BeginStage();
    for (int frame = 0; frame < FRAMES; frame++) {
        Press(KEY_LEFT, frame % 50 < 20);
        Press(KEY_UP, frame % 70 > 40);
        Press(KEY_RIGHT, frame % 90 > 60);
        Press(KEY_Z, frame % 7 < 3);
        ASSERT_TRUE(Frame());
    }
    plat::test::ReleaseAllKeys();
    ASSERT_EQ(replayState, REPLAY_RECORDING);
    ASSERT_EQ(replayIndex, FRAMES);
    const std::vector<int64_t> recorded = stepTrace;
    const ScoreEntry recordedScore = runScore;
    ASSERT_GT(recordedScore.low, 0);
    ASSERT_NE(recorded[0], recorded[recorded.size() - TRACE_WORDS]); // the ship flew
    // What the continue screen fills in at game over.
    runStageScores.mode = gameMode;
    runScore.shipType = gameWorld.playerShip.shipType;
    ASSERT_TRUE(SaveReplay(4));

    // A fresh program: the title loads the file, the browser starts slot 4;
    // the viewer watches at 1, 4 (lock held) and 32 (break held) steps per frame.
    const struct {
        int key, stepsPerFrame;
    } viewings[] = {{0, 1}, {KEY_X, 4}, {KEY_C, 32}};
    for (const auto& viewing : viewings) {
        ClearReplaySlots();
        replayState = REPLAY_OFF;
        gameMode = MODE_SIMPLE;
        InitGame();
        ASSERT_TRUE(LoadReplays());
        ASSERT_TRUE(StartReplayPlayback(4));
        BeginStage();
        if (viewing.key) Press(viewing.key);
        for (int frame = 0; frame * viewing.stepsPerFrame < FRAMES; frame++) ASSERT_TRUE(Frame());
        plat::test::ReleaseAllKeys();

        ASSERT_GE(stepTrace.size(), recorded.size());
        for (size_t i = 0; i < recorded.size(); i += TRACE_WORDS) {
            const auto played = stepTrace.begin() + i;
            const auto original = recorded.begin() + i;
            ASSERT_EQ(std::vector<int64_t>(played, played + TRACE_WORDS),
                      std::vector<int64_t>(original, original + TRACE_WORDS))
                << "step " << i / TRACE_WORDS << " at " << viewing.stepsPerFrame << " per frame";
        }
        EXPECT_EQ(gameMode, MODE_ORIGINAL);
        EXPECT_EQ(replayState, REPLAY_PLAYING);
    }
}

// A section that leaves the play at its call number leaveAt (0: never), as
// an all-clear playback's last step goes back to the title.
int sectionCalls = 0, leaveAt = 0;
void LeavingSection(StageContext*) {
    if (++sectionCalls == leaveAt) gameWorld.scene = MenuWorldFrame;
}

// Fast-forward runs its 32 steps in a frame, but none after a step that left
// the play: what follows is not played on.
TEST_F(ReplayLoopTest, AStepThatLeavesThePlayEndsTheFastForward) {
    InitGame();
    replaySlots[4].used = 1;
    replaySlots[4].stageScores.mode = MODE_ORIGINAL;
    for (const int at : {0, 2}) {
        ASSERT_TRUE(StartReplayPlayback(4));
        gameWorld.scene = GameplayFrame;
        gameWorld.stageController = LeavingSection;
        sectionCalls = 0;
        leaveAt = at;
        Press(KEY_C);
        ASSERT_TRUE(Frame());
        EXPECT_EQ(sectionCalls, at ? at : 32);
        EXPECT_EQ(replayIndex, at ? at : 32);
    }
}

} // namespace

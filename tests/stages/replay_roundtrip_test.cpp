// Stage 1 recorded through the real frame loop with scripted play, saved to
// the replay file, loaded and played back at 1, 4 and 32 steps per frame:
// every step must come out the same, from the take-off and from the boss.
#include <cstring>
#include <ostream>
#include <vector>

#include "core/input.h"
#include "core/replay.h"
#include "core/score.h"
#include "platform/random.h"
#include "stage_run.h"
#include "stages/stage1_objects.h"

namespace {

// What one logic step left behind.
struct StepState {
    int32_t counter;
    InputBits input;
    double shipX, shipY, gauge;
    int32_t breakState, shotLevel, lockedCount;
    int32_t scoreLow, scoreHigh, destroyed;
    int32_t bossLife, bossPhase, bossAge, bossCode; // code: the attack its guns read
    double bossX, bossY;
    int32_t serial;
    int32_t nextDraw; // a draw from the generator stands for its state
    bool operator==(const StepState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const StepState& s) {
    return os << "counter " << s.counter << " input " << s.input << " ship " << s.shipX << ","
              << s.shipY << " gauge " << s.gauge << " break " << s.breakState << " level "
              << s.shotLevel << " locked " << s.lockedCount << " score " << s.scoreHigh << ":"
              << s.scoreLow << " destroyed " << s.destroyed << " boss " << s.bossLife << " phase "
              << s.bossPhase << " age " << s.bossAge << " code " << s.bossCode << " at " << s.bossX << "," << s.bossY
              << " serial " << s.serial << " draw " << s.nextDraw;
}

std::vector<StepState> trace;

const CMover* Boss() {
    for (const CEnemy& e : gameWorld.groundEnemies)
        if (e.IsActive() && e.onDestroyed == Stage1BossDeath) return &e;
    return nullptr;
}

int32_t BossPhase(const CMover* boss) {
    if (!boss) return 0;
    if (boss->update == Stage1BossPhase1) return 1;
    if (boss->update == Stage1BossPhase2) return 2;
    if (boss->update == Stage1BossPhase3) return 3;
    if (boss->update == Stage1BossDying) return 4;
    return -1;
}

// Runs last in every logic step (the screen objects close the world update).
void TraceStep(CMover*) {
    const CMyShip& ship = gameWorld.playerShip;
    const CMover* boss = Boss();
    trace.push_back({gameWorld.stageContext.STAGE_COUNTER, inputBits, ship.x, ship.y,
                     ship.breakGauge, ship.breakState, ship.shotLevel, ship.lockedCount,
                     runScore.low, runScore.high, enemiesDestroyed, boss ? boss->life : -1,
                     BossPhase(boss), boss ? boss->age : -1, boss ? boss->timer : -1, boss ? boss->x : 0, boss ? boss->y : 0,
                     moverSerial, RandomUpTo(1 << 30)});
}

// The player's hands: weaving, shooting nearly all the time, locking in
// spells and breaking now and then.
void HoldScriptedKeys(int step) {
    plat::test::SetKey(KEY_LEFT, step % 160 < 45);
    plat::test::SetKey(KEY_RIGHT, step % 160 >= 80 && step % 160 < 130);
    plat::test::SetKey(KEY_UP, step % 230 < 40);
    plat::test::SetKey(KEY_DOWN, step % 230 >= 120 && step % 230 < 150);
    plat::test::SetKey(KEY_Z, step % 97 < 90);
    plat::test::SetKey(KEY_X, step % 300 >= 200 && step % 300 < 260);
    plat::test::SetKey(KEY_C, step % 400 >= 390);
}

constexpr int REPLAY_SLOT = 6;

class ReplayRoundTrip : public StageRun {
protected:
    void TearDown() override {
        ClearReplaySlots();
        replayIndex = 0;
        runStageScores = StageScoreRecord{};
        trace.clear();
        StageRun::TearDown();
    }

    // Stage 1 with a tracer in place; the trace starts at the stage's first step.
    void StartTracedStage(int32_t point) {
        CMover* tracer = AllocObject(gameWorld.screenObjects);
        ASSERT_NE(tracer, nullptr);
        tracer->Init(0, 0, 0, 0, nullptr);
        tracer->update = TraceStep;
        fprintf(stderr,"before start serial %d\n", moverSerial);
        ASSERT_NO_FATAL_FAILURE(Start(1, point));
        fprintf(stderr,"after start serial %d trace %zu state %d\n", moverSerial, trace.size(), replayState);
        trace.clear();
    }

    // A new run the way the mode select leaves it, recorded for `steps` steps.
    void Record(int32_t point, int steps) {
        ResetWorld();
        replayState = REPLAY_OFF;
        gameMode = MODE_ORIGINAL;
        gameWorld.playerShip.Init(1);
        ResetRun();
        ASSERT_NO_FATAL_FAILURE(StartTracedStage(point));
        for (int step = 0; step < steps; step++) {
            HoldScriptedKeys(step);
            ASSERT_TRUE(Frame());
        }
        plat::test::ReleaseAllKeys();
        ASSERT_EQ(replayState, REPLAY_RECORDING);
        ASSERT_EQ(replayIndex, steps);
        ASSERT_EQ(trace.size(), size_t(steps));
        // What the continue screen fills in before "REPLAY SAVE".
        runStageScores.mode = gameMode;
        runScore.shipType = gameWorld.playerShip.shipType;
        ASSERT_TRUE(SaveReplay(REPLAY_SLOT));
    }

    // A fresh title with other settings loads the file and plays the slot,
    // the viewer holding `key` to fast-forward; checked step for step.
    void PlayBack(int32_t point, const std::vector<StepState>& recorded, int key, int perFrame) {
        ResetWorld();
        ClearReplaySlots();
        replayState = REPLAY_OFF;
        gameMode = MODE_SIMPLE;
        gameWorld.playerShip.Init(0);
        SeedRandom(1);
        ASSERT_TRUE(LoadReplays());
        ASSERT_TRUE(StartReplayPlayback(REPLAY_SLOT));
        ASSERT_NO_FATAL_FAILURE(StartTracedStage(point));
        if (key) plat::test::SetKey(key, true);
        int frames = 0;
        while (trace.size() < recorded.size()) {
            ASSERT_TRUE(Frame());
            frames++;
        }
        plat::test::ReleaseAllKeys();
        EXPECT_EQ(frames, int(recorded.size() + perFrame - 1) / perFrame);
        EXPECT_EQ(gameMode, MODE_ORIGINAL);
        EXPECT_EQ(gameWorld.playerShip.shipType, 1);
        EXPECT_EQ(replayState, REPLAY_PLAYING);
        for (size_t i = 0; i < recorded.size(); i++)
            ASSERT_EQ(trace[i], recorded[i]) << "step " << i << " at " << perFrame << " per frame";
    }

    void RoundTrip(int32_t point, int steps) {
        ASSERT_NO_FATAL_FAILURE(Record(point, steps));
        const std::vector<StepState> recorded = trace;
        const struct {
            int key, perFrame;
        } viewings[] = {{0, 1}, {KEY_X, 4}, {KEY_C, 32}};
        for (const auto& v : viewings)
            ASSERT_NO_FATAL_FAILURE(PlayBack(point, recorded, v.key, v.perFrame));
        recordedRun = recorded;
    }

    std::vector<StepState> recordedRun;
};

TEST_F(ReplayRoundTrip, TakeOffReplaysStepForStep) {
    // Through the launch (the ship flies from frame 882) into the main section.
    ASSERT_NO_FATAL_FAILURE(RoundTrip(0, 1700));
    const StepState& first = recordedRun.front();
    const StepState& last = recordedRun.back();
    EXPECT_EQ(first.counter, 1);
    EXPECT_NE(last.shipX, recordedRun[1300].shipX); // the player steered
    EXPECT_GT(last.serial, first.serial);
}

TEST_F(ReplayRoundTrip, BossFightReplaysStepForStep) {
    ASSERT_NO_FATAL_FAILURE(RoundTrip(1, 1900));
    // The boss came up, took hits and ran its attack cycle.
    int32_t firstLife = -1, lastLife = -1;
    bool attacked = false;
    for (const StepState& s : recordedRun) {
        if (s.bossLife < 0) continue;
        if (firstLife < 0) firstLife = s.bossLife;
        lastLife = s.bossLife;
        attacked = attacked || s.bossCode == 1;
    }
    EXPECT_EQ(firstLife, 250000);
    EXPECT_LT(lastLife, firstLife);
    EXPECT_TRUE(attacked);
    EXPECT_GT(recordedRun.back().scoreLow, 0);
}

} // namespace

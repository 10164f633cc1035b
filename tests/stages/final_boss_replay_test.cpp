// The final boss recorded through the real frame loop from the stage-5
// boss's hand-over to the stage clear after the true form's death, saved,
// loaded and played back at 1, 4 and 32 steps per frame: every step must
// come out the same. The test's own blows (the rolling form at step 700,
// the true form by a full volley at its age 300) fall in every viewing.
#include <ostream>
#include <vector>

#include "core/input.h"
#include "core/replay.h"
#include "core/score.h"
#include "final_boss_fight.h"
#include "frontend/stage_clear.h"
#include "platform/input.h"
#include "platform/random.h"

namespace {

struct StepState {
    int32_t counter;
    InputBits input;
    double shipX, shipY;
    int32_t scoreLow, scoreHigh, destroyed;
    int32_t form; // 0 none, 1 rolling, 2 shell, 3 escape, 4 true form, 5 dying
    int32_t life, age, timer;
    double x, y, scrollX, scrollY;
    int32_t bullets, stars, serial;
    int32_t nextDraw; // a draw from the generator stands for its state
    bool operator==(const StepState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const StepState& s) {
    return os << "counter " << s.counter << " input " << s.input << " ship " << s.shipX << "," << s.shipY
              << " score " << s.scoreHigh << ":" << s.scoreLow << " destroyed " << s.destroyed << " form "
              << s.form << " life " << s.life << " age " << s.age << " timer " << s.timer << " at " << s.x
              << "," << s.y << " scroll " << s.scrollX << "," << s.scrollY << " bullets " << s.bullets
              << " stars " << s.stars << " serial " << s.serial << " draw " << s.nextDraw;
}

std::vector<StepState> trace;
bool playing = false;

int32_t FormOf(const CMover* b) {
    const MoverRoutine u = b->update;
    if (u == FinalBossOpening) return 2;
    if (u == FinalBossEscape) return 3;
    if (u == FinalBossTrueForm) return 4;
    if (u == FinalBossDying) return 5;
    return 1;
}

// Every logic step, behind the enemies: the record, the ship kept alive and
// the test's blows.
void TraceStep(CMover*) {
    if (replayState == REPLAY_OFF) return;
    CMyShip& ship = gameWorld.playerShip;
    ship.hitRoutine = IgnoreShipHit;
    CMover* b = FindFinalBoss();
    if (b && FormOf(b) == 1 && trace.size() == 700) b->Damage(b->life, WEAPON_MAIN, 0);
    if (b && FormOf(b) == 4 && b->age == 300) b->Damage(b->life, WEAPON_LOCK_LASER, ship.lockCapacity);
    const StageContext& stage = gameWorld.stageContext;
    StepState s{stage.STAGE_COUNTER, inputBits, ship.x, ship.y, runScore.low, runScore.high, enemiesDestroyed,
                0, -1, -1, -1, 0, 0, stage.scrollX, stage.scrollY,
                CountActive(gameWorld.enemyBullets) + CountActive(gameWorld.enemyBulletsLower),
                CountActive(gameWorld.stars), moverSerial, RandomUpTo(1 << 30)};
    if (b) {
        s.form = FormOf(b);
        s.life = b->life;
        s.age = b->age;
        s.timer = b->timer;
        s.x = b->x;
        s.y = b->y;
    }
    trace.push_back(s);
}

// The stage-5 boss's dying step, from inside a world update, with the
// recording (or the playback) starting there.
void HandOverRecorded(CMover* starter) {
    starter->Init(0, 0, 0, 0, nullptr);
    starter->update = TraceStep;
    if (playing) replayState = REPLAY_PLAYING;
    ResetRun();
    StartStage(5, 0);
    finalBossRoute = 1; // a normal run without a continue: the true form all the same
    StageContext& stage = gameWorld.stageContext;
    gameWorld.stageController = FinalBossEntryController;
    stage.scrollY = 0;
    stage.scrollVY = 0.2;
    stage.stagePhase = PHASE_NORMAL;
    StartReplayRecording();
    SpawnFinalBossRollingForm(360, 150);
    trace.clear();
}

constexpr int REPLAY_SLOT = 6;

class FinalBossReplay : public FinalBossFight {
protected:
    void TearDown() override {
        ClearReplaySlots();
        replayIndex = 0;
        replayState = REPLAY_OFF;
        runStageScores = StageScoreRecord{};
        SetDefaultButtons();
        CancelPendingStageClear();
        trace.clear();
        playing = false;
        FinalBossFight::TearDown();
    }

    static void Begin() {
        CMover* starter = AllocObject(gameWorld.screenObjects);
        ASSERT_NE(starter, nullptr);
        starter->Init(0, 0, 0, 0, nullptr);
        starter->update = HandOverRecorded;
        gameWorld.scene = GameplayFrame;
        gameWorld.stageController = IdleStageController;
        ASSERT_TRUE(Frame());
        ASSERT_NE(FindFinalBoss(), nullptr);
    }

    // Under the boss, firing, a lock volley now and then.
    static void Hands(int step) {
        const CMyShip& ship = gameWorld.playerShip;
        const CMover* b = FindFinalBoss();
        const double tx = b ? b->x : 360;
        Press(KEY_LEFT, ship.x > tx + 4);
        Press(KEY_RIGHT, ship.x < tx - 4);
        Press(KEY_UP, ship.y > 400);
        Press(KEY_DOWN, ship.y < 380);
        Press(KEY_Z, step % 120 < 100);
        Press(KEY_X, step % 120 >= 100);
    }

    void Record() {
        ResetWorld();
        softSlow = 0;
        replayState = REPLAY_OFF;
        gameMode = MODE_ORIGINAL;
        gameWorld.playerShip.Init(0);
        ASSERT_NO_FATAL_FAILURE(Begin());
        ASSERT_EQ(replayState, REPLAY_RECORDING);
        recordFrames = 0;
        for (; Stage().stagePhase != PHASE_STAGE_CLEAR; recordFrames++) {
            ASSERT_LT(recordFrames, 20000) << "no clear";
            Hands(recordFrames);
            ASSERT_TRUE(Frame());
        }
        plat::test::ReleaseAllKeys();
        ASSERT_EQ(trace.size(), size_t(replayIndex));
        runStageScores.mode = gameMode;
        runScore.shipType = gameWorld.playerShip.shipType;
        ASSERT_TRUE(SaveReplay(REPLAY_SLOT));
        recorded = trace;
    }

    // A viewer with another mode, ship, seed and bindings.
    void PlayBack(int key, int perFrame) {
        ResetWorld();
        softSlow = 0;
        CancelPendingStageClear();
        ClearReplaySlots();
        replayState = REPLAY_OFF;
        gameMode = MODE_SIMPLE;
        gameWorld.playerShip.Init(2);
        SeedRandom(1);
        shotMask = PAD_BUTTON2;
        lockMask = PAD_BUTTON1;
        ASSERT_TRUE(LoadReplays());
        ASSERT_TRUE(StartReplayPlayback(REPLAY_SLOT));
        replayState = REPLAY_OFF;
        playing = true;
        trace.clear();
        ASSERT_NO_FATAL_FAILURE(Begin());
        playing = false;
        ASSERT_EQ(replayState, REPLAY_PLAYING);
        if (key) plat::test::SetKey(key, true);
        int frames = 0;
        while (trace.size() < recorded.size()) {
            ASSERT_LT(frames, 25000) << "the replay stalled";
            ASSERT_TRUE(Frame());
            frames++;
        }
        plat::test::ReleaseAllKeys();
        EXPECT_LE(frames, recordFrames / perFrame + 2);
        for (size_t i = 0; i < recorded.size(); i++)
            ASSERT_EQ(trace[i], recorded[i]) << "step " << i << " at " << perFrame << " per frame";
    }

    std::vector<StepState> recorded;
    int recordFrames = 0;
};

} // namespace

TEST_F(FinalBossReplay, FromTheHandOverToTheClearAfterTheTrueForm) {
    ASSERT_NO_FATAL_FAILURE(Record());
    bool sawForm[6] = {};
    for (const StepState& s : recorded) sawForm[s.form] = true;
    for (int form : {1, 2, 4, 5}) EXPECT_TRUE(sawForm[form]) << form;
    EXPECT_EQ(finalBossRoute, 2);
    EXPECT_EQ(Progress(), 14);
    const struct {
        int key, perFrame;
    } viewings[] = {{0, 1}, {KEY_X, 4}, {KEY_C, 32}};
    for (const auto& v : viewings) ASSERT_NO_FATAL_FAILURE(PlayBack(v.key, v.perFrame));
}

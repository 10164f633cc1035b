// Stage 1 recorded through the real frame loop with scripted play, saved to
// the replay file, loaded and played back at 1, 4 and 32 steps per frame:
// every step must come out the same, from the take-off and from the boss,
// and with enemies of every firing kind spawned by type number.
#include <algorithm>
#include <vector>

#include "core/angles.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/replay.h"
#include "core/score.h"
#include "enemies/attached_parts.h"
#include "enemies/enemy_lasers.h"
#include "enemies/small_enemies.h"
#include "enemies/spawning.h"
#include "frontend/mode_select.h"
#include "frontend/shop_table.h"
#include "platform/random.h"
#include "stage_replay.h"
#include "stages/stage1_objects.h"

namespace {

// Gauges set at a step of the stage, the same in recording and playback,
// so that a short run reaches the break states.
struct GaugeAt {
    int32_t step;
    double gauge;
};
std::vector<GaugeAt> gaugeScript;

const CMover* Boss() {
    for (const CEnemy& e : gameWorld.groundEnemies)
        if (e.IsActive() && e.onDestroyed == Stage1BossDeath) return &e;
    return nullptr;
}

int32_t BossPhase(const CMover* boss) {
    if (boss->update == Stage1BossPhase1) return 1;
    if (boss->update == Stage1BossPhase2) return 2;
    if (boss->update == Stage1BossPhase3) return 3;
    if (boss->update == Stage1BossDying) return 4;
    return -1;
}

// Runs after the stage loader in every logic step. The replay counts steps
// from the stage's first one, which uses word 0. The ship flies untouchable
// through the firing enemies and boss guns, in recording and playback alike,
// so that every run lasts. The trace names the boss's phase as its body.
void TraceStage1Step(CMover*) {
    if (replayState == REPLAY_OFF) return;
    if (replayIndex == 1) trace.clear(); // loader steps before the stage do not count
    CMyShip& ship = gameWorld.playerShip;
    if (ship.hitRoutine == ShipDie) ship.hitRoutine = IgnoreShipHit;
    for (const GaugeAt& g : gaugeScript)
        if (g.step == replayIndex) ship.breakGauge = g.gauge;
    const CMover* boss = Boss();
    trace.push_back(CaptureStep(boss ? BossPhase(boss) : 0, boss));
}

// Enemies of every firing kind, spawned by type number on fixed steps of
// the run, in recording and playback alike.
void SpawnFiringKinds(CMover*) {
    const int32_t step = gameWorld.stageContext.STAGE_COUNTER;
    if (replayState == REPLAY_OFF || currentStage != 1 ||
        gameWorld.stageController == IdleStageController)
        return; // the loader's steps before the stage
    struct Entry {
        int32_t step, type;
        double x, y, a, b;
    };
    const double down = PI_F / 2;
    const Entry entries[] = {
        {100, 0, 300, -40, 0, 4},      {100, 0, 400, -40, 0.5, 4},  {120, 1, 250, -40, 3, 0},
        {150, 5, 200, -40, down, 1},   {150, 6, 450, -40, down, 1}, {150, 7, 330, -40, down, 1},
        {200, 10, 500, 60, PI_F, 1},   {200, 11, 520, 120, PI_F, 1}, {200, 12, 520, 180, PI_F, 1},
        {250, 31, 300, 20, 0, 0},      {260, 47, 380, -30, 0, 0},
    };
    for (const Entry& e : entries)
        if (e.step == step) FindEnemyType(e.type)->spawn(e.x, e.y, e.a, e.b, DoNothing);
    if (step == 300) SpawnStandaloneEnemyLaser(260, 60, down, 6, 120, 1, 1.0);
    if (step == 320) {
        SpawnZakoFly03(300, -40, 0.5, 6);
        SpawnZako05(200, -40, 2);
        SpawnMineMissile(350, 0, down, 2, nullptr);
    }
}

// The player's hands: weaving, shooting nearly all the time, locking in
// spells and pressing break now and then.
void HoldScriptedKeys(int step) {
    plat::test::SetKey(KEY_LEFT, step % 160 < 45);
    plat::test::SetKey(KEY_RIGHT, step % 160 >= 80 && step % 160 < 130);
    plat::test::SetKey(KEY_UP, step % 230 < 40);
    plat::test::SetKey(KEY_DOWN, step % 230 >= 120 && step % 230 < 150);
    plat::test::SetKey(KEY_Z, step % 97 < 90);
    plat::test::SetKey(KEY_X, step % 300 >= 200 && step % 300 < 260);
    plat::test::SetKey(KEY_C, step % 400 >= 390);
}

// The shot button alone until the take-off skip has been asked for, then
// the same hands.
void HoldShotThenScriptedKeys(int step) {
    if (step >= 20) {
        HoldScriptedKeys(step);
        return;
    }
    plat::test::ReleaseAllKeys();
    plat::test::SetKey(KEY_Z, true);
}

// The scoring weapons: locks and volleys under the boss, a break, a double
// break started in it, and a half-gauge burst after them.
void HoldScoringKeys(int step) {
    auto in = [step](int from, int to) { return step >= from && step < to; };
    plat::test::SetKey(KEY_LEFT, step % 200 < 40);
    plat::test::SetKey(KEY_RIGHT, step % 200 >= 100 && step % 200 < 140);
    plat::test::SetKey(KEY_Z, step % 50 < 44);
    plat::test::SetKey(KEY_X, in(500, 580) || in(760, 840) || in(1500, 1580) || in(2100, 2160));
    plat::test::SetKey(KEY_C, in(600, 606) || in(1000, 1006) || in(2300, 2306));
}

class ReplayRoundTrip : public StageRun {
protected:
    void TearDown() override {
        withFiringKinds = false;
        ClearReplaySlots();
        replayIndex = 0;
        runStageScores = StageScoreRecord{};
        SetDefaultButtons();
        trace.clear();
        gaugeScript.clear();
        StageRun::TearDown();
    }

    // What the mode select's fade-out does, then a tracer behind the loader
    // (and the spawner of firing kinds when asked).
    static inline bool withFiringKinds = false;
    static void BeginRun(int32_t point) {
        stageStartPoint = point;
        CMover* screen = AllocObject(gameWorld.screenObjects);
        ASSERT_NE(screen, nullptr);
        screen->Init(0, 0, 0, 0, nullptr);
        screen->fade = 255;
        ModeSelectFadeOut(screen);
        ASSERT_EQ(gameWorld.scene, FadeInScene);
        CMover* tracer = AllocObject(gameWorld.screenObjects);
        ASSERT_NE(tracer, nullptr);
        tracer->Init(0, 0, 0, 0, nullptr);
        tracer->update = TraceStage1Step;
        if (withFiringKinds) {
            CMover* spawner = AllocObject(gameWorld.screenObjects);
            ASSERT_NE(spawner, nullptr);
            spawner->Init(0, 0, 0, 0, nullptr);
            spawner->update = SpawnFiringKinds;
        }
        trace.clear();
    }
    static bool StageRunning() { return currentStage == 1 && Section() != IdleStageController; }

    // A new run in the original mode, recorded for `steps` steps (soft slow
    // may leave a frame without one).
    void Record(int32_t point, int steps, void (*hands)(int) = HoldScriptedKeys) {
        replayState = REPLAY_OFF;
        replayIndex = 0;
        gameMode = MODE_ORIGINAL;
        gameWorld.playerShip.Init(shipType);
        ASSERT_NO_FATAL_FAILURE(BeginRun(point));
        for (int frame = 0; !StageRunning(); frame++) {
            ASSERT_LT(frame, 2000) << "the stage never started";
            ASSERT_TRUE(Frame());
        }
        recordFrames = 0;
        for (; replayIndex < steps; recordFrames++) {
            ASSERT_LT(recordFrames, 2 * steps);
            hands(replayIndex);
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
        if (BitsLogPath()) LogBits(TraceText(trace));
    }

    // A viewer with another mode, ship, seed and shot/lock bindings loads the
    // file and plays the slot, holding `key` to fast-forward.
    void PlayBack(int32_t point, const std::vector<StepState>& recorded, int key, int perFrame) {
        ResetWorld();
        ClearReplaySlots();
        replayState = REPLAY_OFF;
        gameMode = MODE_SIMPLE;
        gameWorld.playerShip.Init((shipType + 1) % 3);
        SeedRandom(1);
        shotMask = PAD_BUTTON2;
        lockMask = PAD_BUTTON1;
        ASSERT_TRUE(LoadReplays());
        ASSERT_TRUE(StartReplayPlayback(REPLAY_SLOT));
        // Play never records a boss start: the test puts it back.
        ASSERT_NO_FATAL_FAILURE(BeginRun(point));
        if (key) plat::test::SetKey(key, true);
        int stageFrames = 0;
        for (int frame = 0; !StageRunning() || trace.size() < recorded.size(); frame++) {
            ASSERT_LT(frame, 20000) << "the replay stalled";
            if (StageRunning()) stageFrames++;
            ASSERT_TRUE(Frame());
        }
        plat::test::ReleaseAllKeys();
        // Soft slow skips the same steps as in the recording.
        EXPECT_LE(stageFrames, recordFrames / perFrame + 1);
        EXPECT_EQ(gameMode, MODE_ORIGINAL);
        EXPECT_EQ(gameWorld.playerShip.shipType, shipType);
        EXPECT_EQ(replayState, REPLAY_PLAYING);
        for (size_t i = 0; i < recorded.size(); i++)
            ASSERT_EQ(trace[i], recorded[i]) << "step " << i << " at " << perFrame << " per frame";
    }

    void RoundTrip(int32_t point, int steps, void (*hands)(int) = HoldScriptedKeys) {
        ASSERT_NO_FATAL_FAILURE(Record(point, steps, hands));
        recordedRun = trace;
        ASSERT_NO_FATAL_FAILURE(PlayBackAtEverySpeed(point));
    }
    void PlayBackAtEverySpeed(int32_t point) {
        const struct {
            int key, perFrame;
        } viewings[] = {{0, 1}, {KEY_X, 4}, {KEY_C, 32}};
        for (const auto& v : viewings)
            ASSERT_NO_FATAL_FAILURE(PlayBack(point, recordedRun, v.key, v.perFrame));
    }

    bool AnyStep(bool (*test)(const StepState&)) const {
        return std::any_of(recordedRun.begin(), recordedRun.end(), test);
    }

    std::vector<StepState> recordedRun;
    int32_t shipType = 1;
    int recordFrames = 0;
};

TEST_F(ReplayRoundTrip, TakeOffReplaysStepForStep) {
    // Through the launch (the ship flies from frame 882) into the main
    // section's schedule: its early waves, window R1, the first middle
    // enemy and tank groups, and window R2 (main frames up to 1500).
    ASSERT_NO_FATAL_FAILURE(RoundTrip(0, 2700));
    EXPECT_EQ(recordedRun.front().counter, 1);
    EXPECT_NE(recordedRun.back().shipX, recordedRun[1300].shipX); // the player steered
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.airEnemies + s.groundEnemies >= 5; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.largeEnemies + s.bosses >= 2; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.bullets > 0; }));
    EXPECT_GT(recordedRun.back().destroyed, 0);
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.lockMode == 1; }));
    // The splashes of the launch and the ship's shadow were in play.
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.explosions > 0; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.shadows > 0; }));
}

TEST_F(ReplayRoundTrip, TakeOffSkipReplaysStepForStep) {
    playData.shopFlags[SHOP_TAKEOFF_SKIP] = 1;
    ASSERT_NO_FATAL_FAILURE(Record(0, 1200, HoldShotThenScriptedKeys));
    recordedRun = trace;
    EXPECT_EQ(replaySlots[REPLAY_SLOT].takeoffSkipped, 1);
    const auto jump = std::adjacent_find(recordedRun.begin(), recordedRun.end(),
                                         [](const StepState& a, const StepState& b) { return b.counter != a.counter + 1; });
    ASSERT_NE(jump, recordedRun.end());
    EXPECT_LT(jump->counter, 100);
    EXPECT_EQ((jump + 1)->counter, 884);
    // The replay's own byte offers the skip, bought or not.
    playData.shopFlags[SHOP_TAKEOFF_SKIP] = 0;
    ASSERT_NO_FATAL_FAILURE(PlayBackAtEverySpeed(0));
}

TEST_F(ReplayRoundTrip, BossFightReplaysStepForStep) {
    // Long enough for the hits to fill half the gauge and a break to spend it.
    ASSERT_NO_FATAL_FAILURE(RoundTrip(1, 5000));
    const auto boss = std::find_if(recordedRun.begin(), recordedRun.end(),
                                   [](const StepState& s) { return s.bodyLife >= 0; });
    ASSERT_NE(boss, recordedRun.end());
    EXPECT_EQ(boss->bodyLife, 250000);
    EXPECT_LT(recordedRun.back().bodyLife, 250000);
    EXPECT_GT(recordedRun.back().scoreLow, 0);
    for (int32_t code : {1, 2, 3, 98})
        EXPECT_TRUE(std::any_of(boss, recordedRun.end(), [code](const StepState& s) {
            return s.bodyTimer == code;
        })) << code;
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.burstActive == 1; }));
    // Its three cannons (parts) and two side parts (enemies, with its three
    // hit parts) fired bullets and lasers.
    EXPECT_TRUE(std::any_of(boss, recordedRun.end(),
                            [](const StepState& s) { return s.parts >= 3 && s.airEnemies + s.groundEnemies >= 5; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.bullets > 20; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.lasers > 0; }));
    // The hits threw sparks; the boss cast its shadow.
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.effects > 0; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.shadows > 0; }));
}

TEST_F(ReplayRoundTrip, EnemyFireReplaysStepForStep) {
    withFiringKinds = true;
    ASSERT_NO_FATAL_FAILURE(RoundTrip(0, 900));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.bullets > 10; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.lasers == 2; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.airEnemies + s.groundEnemies >= 10; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.parts >= 6; }));
}

TEST_F(ReplayRoundTrip, ScoringWeaponsReplayStepForStep) {
    shipType = 0;
    // Full gauges for the break and, in break mode, the double break; half
    // a gauge for the burst.
    gaugeScript = {{590, GAUGE_FULL}, {990, GAUGE_FULL}, {2290, GAUGE_HALF}};
    ASSERT_NO_FATAL_FAILURE(RoundTrip(1, 2600, HoldScoringKeys));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.lockedCount > 0; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.lasersInFlight > 0; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.breakState == BREAK_MODE; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.breakState == DOUBLE_BREAK_MODE; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.burstActive == 1; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.cancelLevel > 0; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.stars + s.hitStars > 0; }));
    EXPECT_TRUE(AnyStep([](const StepState& s) { return s.multiplier > 2; }));
    // Every laser of the volleys ended: nothing is left counted in flight.
    EXPECT_EQ(recordedRun.back().lasersInFlight, 0);
}

} // namespace

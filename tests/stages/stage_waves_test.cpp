// Stages 2 and 3 played from their start through the real frame loop by a
// ship that keeps firing and cannot be hurt: every section hands over, the
// stage reaches its boss section, and the player meets its waves. Then a
// replay of stage 3 with its full wave list, recorded with scripted input,
// saved, loaded and played back at 1, 4 and 32 steps a frame (stage 2's
// replay test plays its whole stage, waves and fights, the same way).
#include <algorithm>
#include <set>
#include <vector>

#include "enemies/flower_turrets.h"
#include "enemies/laser_cannons.h"
#include "enemies/mine_chain.h"
#include "enemies/rail_cars.h"
#include "enemies/ships_map_cannons.h"
#include "enemies/small_enemies.h"
#include "enemies/tanks.h"
#include "enemies/utubokazura.h"
#include "stage2_fight.h"
#include "stage_replay.h"

namespace {

std::set<MoverRoutine> kindsSeen;

template <class T, size_t N>
void NoteKinds(T (&pool)[N]) {
    for (T& o : pool)
        if (o.IsActive()) kindsSeen.insert(o.update);
}

// Behind the sections, once a step: the ship cannot be hurt, and every kind
// in the enemy pools is noted.
void WatchStep(CMover*) {
    gameWorld.playerShip.hitRoutine = IgnoreShipHit;
    NoteKinds(gameWorld.airEnemies);
    NoteKinds(gameWorld.groundEnemies);
    NoteKinds(gameWorld.bosses);
}

// Weaving across the screen, the main shot held nearly all the time.
void WeaveAndFire(int step) {
    plat::test::SetKey(KEY_LEFT, step % 300 < 90);
    plat::test::SetKey(KEY_RIGHT, step % 300 >= 150 && step % 300 < 240);
    plat::test::SetKey(KEY_UP, step % 500 < 60);
    plat::test::SetKey(KEY_DOWN, step % 500 >= 250 && step % 500 < 300);
    plat::test::SetKey(KEY_Z, step % 97 < 90);
    plat::test::SetKey(KEY_X, step % 400 >= 300 && step % 400 < 340);
}

// Stage 2's fight hands, which go for the mid-boss, or plain weaving.
class WavesRun : public Stage2Fight {
protected:
    void TearDown() override {
        plat::test::ReleaseAllKeys();
        kindsSeen.clear();
        StageRun::TearDown();
    }
    void PlayToTheBoss(int32_t stage, StageController boss, int cap, bool fightHands) {
        Start(stage, 0);
        if (fightHands) PowerUpShip(2);
        CMover* watch = AllocObject(gameWorld.screenObjects);
        ASSERT_NE(watch, nullptr);
        watch->Init(0, 0, 0, 0, nullptr);
        watch->update = WatchStep;
        StageController last = Section();
        for (int step = 0; step < cap && Section() != boss; step++) {
            if (fightHands) PressHands(Hands(step));
            else WeaveAndFire(step);
            ASSERT_TRUE(Frame());
            if (Section() != last) sections.push_back(last = Section());
        }
        ASSERT_EQ(Section(), boss);
    }
    static bool Met(MoverRoutine kind) { return kindsSeen.count(kind) > 0; }
    std::vector<StageController> sections;
};

TEST_F(WavesRun, Stage2PlaysItsWavesToTheBoss) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheBoss(2, Stage2BossController, 20000, true));
    EXPECT_EQ(sections, (std::vector<StageController>{Stage2MidBossController,
                                                      Stage2SecondHalfController,
                                                      Stage2BossController}));
    const struct {
        const char* name;
        MoverRoutine kind;
    } kinds[] = {
        {"V formations", ZakoFly01Approach},     {"flyer streams", ZakoFly02Home},
        {"ground cannon", MapCannon03Update},    {"hovering cannon", MapCannon02Update},
        {"laser cannon", UpdateLaserCannon},     {"boat", ZakoShip01Update},
        {"gunboat", ZakoShip02Update},           {"tank01", Tank01Update},
        {"tank02", Tank02Update},                {"map tank", MapObjectTankUpdate},
        {"heavy car", HeavyCarRunUp},            {"heavy car", HeavyCarRunRightLayer5},
        {"light car", LightCarRunDown},          {"light car", LightCarRunLeftA},
        {"light-car tank", LightCarTankUpdate},  {"homing mine", HomingMineUpdate},
    };
    for (const auto& k : kinds) EXPECT_TRUE(Met(k.kind)) << k.name;
    EXPECT_GT(enemiesDestroyed, 100);
}

TEST_F(WavesRun, Stage3PlaysItsWavesToTheBoss) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheBoss(3, Stage3BossController, 30000, false));
    EXPECT_EQ(sections, (std::vector<StageController>{Stage3SideScrollController,
                                                      Stage3LatterHalfController,
                                                      Stage3BossController}));
    const struct {
        const char* name;
        MoverRoutine kind;
    } kinds[] = {
        {"walker", SpiderTank01Update},         {"big walker", SpiderTank02Update},
        {"plant", UtubokazuraClosed},           {"small flower", FlowerTurretSUpdate},
        {"medium flower", FlowerTurretMUpdate}, {"large flower", FlowerTurretLUpdate},
        // The chasing head's row lies behind the scroll when the latter half begins.
        {"warm01 circling", Warm01CircleRight}, {"warm01 circling", Warm01CircleLeft},
        {"warm01 segment", Warm01SegmentFollow},
        {"flyer", ZakoFly03Update},
    };
    for (const auto& k : kinds) EXPECT_TRUE(Met(k.kind)) << k.name;
    EXPECT_GT(enemiesDestroyed, 100);
}

// Runs behind the sections in every step of the replay: keeps the ship from
// harm and records the step.
void TraceWavesStep(CMover*) {
    gameWorld.playerShip.hitRoutine = IgnoreShipHit;
    trace.push_back(CaptureStep(0, nullptr));
}

class WavesReplay : public StageRun {
protected:
    void TearDown() override {
        plat::test::ReleaseAllKeys();
        ClearReplaySlots();
        replayIndex = 0;
        runStageScores = StageScoreRecord{};
        SetDefaultButtons();
        trace.clear();
        StageRun::TearDown();
    }

    // The stage from its start with the run's seed, and a tracer behind it
    // (which also keeps the ship from harm).
    void BeginStage(int32_t stage) {
        SeedRandom(77777);
        ASSERT_NO_FATAL_FAILURE(Start(stage, 0));
        CMover* tracer = AllocObject(gameWorld.screenObjects);
        ASSERT_NE(tracer, nullptr);
        tracer->Init(0, 0, 0, 0, nullptr);
        tracer->update = TraceWavesStep;
        trace.clear();
    }

    // Original mode, ship type 1, until the boss section.
    void Record(int32_t stage, StageController boss) {
        replayState = REPLAY_OFF;
        gameMode = MODE_ORIGINAL;
        gameWorld.playerShip.Init(1);
        ResetRun();
        StartReplayRecording();
        ASSERT_NO_FATAL_FAILURE(BeginStage(stage));
        for (recordFrames = 0; Section() != boss; recordFrames++) {
            ASSERT_LT(recordFrames, 30000) << "the boss section never came";
            WeaveAndFire(recordFrames);
            ASSERT_TRUE(Frame());
        }
        plat::test::ReleaseAllKeys();
        ASSERT_EQ(replayState, REPLAY_RECORDING);
        runStageScores.mode = gameMode;
        runScore.shipType = gameWorld.playerShip.shipType;
        ASSERT_TRUE(SaveReplay(REPLAY_SLOT));
        recorded = trace;
    }

    // A viewer with another mode, ship, seed and bindings loads the file and
    // plays the slot, holding `key` to fast-forward.
    void PlayBack(int32_t stage, int key, int perFrame) {
        ResetWorld();
        ClearReplaySlots();
        replayState = REPLAY_OFF;
        gameMode = MODE_SIMPLE;
        gameWorld.playerShip.Init(0);
        SeedRandom(1);
        shotMask = PAD_BUTTON2;
        lockMask = PAD_BUTTON1;
        ASSERT_TRUE(LoadReplays());
        ASSERT_TRUE(StartReplayPlayback(REPLAY_SLOT));
        ASSERT_NO_FATAL_FAILURE(BeginStage(stage));
        if (key) plat::test::SetKey(key, true);
        int frames = 0;
        while (trace.size() < recorded.size()) {
            ASSERT_LT(frames, 40000) << "the replay stalled";
            ASSERT_TRUE(Frame());
            frames++;
        }
        plat::test::ReleaseAllKeys();
        // Soft slow skips the same steps as in the recording.
        EXPECT_LE(frames, recordFrames / perFrame + 2);
        for (size_t i = 0; i < recorded.size(); i++)
            ASSERT_EQ(trace[i], recorded[i]) << "step " << i << " at " << perFrame << " per frame";
    }

    void RoundTrip(int32_t stage, StageController boss) {
        ASSERT_NO_FATAL_FAILURE(Record(stage, boss));
        const struct {
            int key, perFrame;
        } viewings[] = {{0, 1}, {KEY_X, 4}, {KEY_C, 32}};
        for (const auto& v : viewings)
            ASSERT_NO_FATAL_FAILURE(PlayBack(stage, v.key, v.perFrame));
    }

    std::vector<StepState> recorded;
    int recordFrames = 0;
};

TEST_F(WavesReplay, Stage3ReplaysStepForStep) {
    ASSERT_NO_FATAL_FAILURE(RoundTrip(3, Stage3BossController));
    EXPECT_GT(recorded.back().destroyed, 50);
    EXPECT_TRUE(std::any_of(recorded.begin(), recorded.end(),
                            [](const StepState& s) { return s.bosses > 0; })); // warm01 heads
}

} // namespace

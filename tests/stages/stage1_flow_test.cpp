// Stage 1 from the take-off to the boss section, and from the boss start.
#include <map>
#include <vector>

#include "core/play_data.h"
#include "core/replay.h"
#include "enemies/parachute_tank.h"
#include "platform/audio.h"
#include "platform/random.h"
#include "player/options.h"
#include "stage_run.h"
#include "stages/stage1_objects.h"

namespace {

CMover* Boss() {
    for (CEnemy& e : gameWorld.groundEnemies)
        if (e.IsActive() && e.onDestroyed == Stage1BossDeath) return &e;
    return nullptr;
}

// What a section saw on its call, keyed by the step it ran in.
struct Call {
    StageController section;
    int32_t frame;
};

class Stage1Run : public StageRun {
protected:
    // Runs frames until the boss section has run once, noting each step's
    // section and frame, the track playing and the warning count as they change.
    // The ship flies untouchable through the schedule's fire.
    void PlayToBossSection() {
        for (int step = 0; step < 12000 && Section() != Stage1BossController; step++) {
            gameWorld.playerShip.hitRoutine = IgnoreShipHit;
            const StageController section = Section();
            const int32_t frame = Stage().STAGE_COUNTER;
            ASSERT_TRUE(Frame());
            calls.push_back({section, frame});
            if (PlayingTrack() != lastTrack) {
                lastTrack = PlayingTrack();
                tracks.push_back({section, frame, lastTrack});
            }
            if (!bossFrame && Boss()) bossFrame = frame;
            if (NewWarningBanner()) {
                warnings++;
                if (!warningFrame) warningFrame = frame;
            }
        }
        ASSERT_EQ(Section(), Stage1BossController);
    }
    int32_t FirstFrameOf(StageController section) const {
        for (const Call& c : calls)
            if (c.section == section) return c.frame;
        return -1;
    }
    int32_t LastFrameOf(StageController section) const {
        int32_t last = -1;
        for (const Call& c : calls)
            if (c.section == section) last = c.frame;
        return last;
    }

    struct Cue {
        StageController section;
        int32_t frame;
        int32_t track;
    };
    std::vector<Call> calls;
    std::vector<Cue> tracks;
    int32_t lastTrack = -1;
    int32_t bossFrame = 0, warningFrame = 0, warnings = 0;
};

TEST_F(Stage1Run, TakeOffHandsOverToTheMainSectionAndTheBossOnTheirFrames) {
    Start(1, 0);
    ASSERT_NO_FATAL_FAILURE(PlayToBossSection());

    EXPECT_EQ(FirstFrameOf(Stage1IntroController), 1);
    EXPECT_EQ(LastFrameOf(Stage1IntroController), 1201);
    EXPECT_EQ(FirstFrameOf(Stage1MainController), 1);
    EXPECT_EQ(LastFrameOf(Stage1MainController), 8301);
    EXPECT_EQ(Stage().STAGE_COUNTER, 8302); // the boss section's first frame is next
    EXPECT_EQ(Stage().stagePhase, PHASE_BOSS);

    // The stage track loops at the level of 60; the fade from frame 7051
    // silences it on its 492nd step, before the boss track starts at 90.
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0].section, Stage1IntroController);
    EXPECT_EQ(tracks[0].frame, 1);
    EXPECT_EQ(tracks[0].track, MUSIC_STAGE1);
    EXPECT_EQ(tracks[1].section, Stage1MainController);
    EXPECT_EQ(tracks[1].frame, 7051 + 491);
    EXPECT_EQ(tracks[1].track, -1);
    EXPECT_EQ(tracks[2].section, Stage1MainController);
    EXPECT_EQ(tracks[2].frame, 7880);
    EXPECT_EQ(tracks[2].track, MUSIC_STAGE1_BOSS);
    EXPECT_EQ(plat::test::CurrentMusic().playType, PLAY_LOOP);
    EXPECT_EQ(plat::test::CurrentMusic().volume, 90);
    EXPECT_EQ(warningFrame, 7450);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(bossFrame, 7880);
    EXPECT_EQ(replayState, REPLAY_RECORDING);
}

TEST_F(Stage1Run, TakeOffLaunchesTheShipOffTheCarrier) {
    Start(1, 0);
    ASSERT_TRUE(Frame()); // frame 1
    CMyShip& ship = gameWorld.playerShip;
    EXPECT_EQ(ship.drawRoutine, DrawNoShip);
    EXPECT_EQ(ship.options[0].optionProcess, OptionIdle);
    while (Stage().STAGE_COUNTER <= 5) ASSERT_TRUE(Frame());
    CMover& carrier = gameWorld.scenery[0];
    ASSERT_TRUE(carrier.IsActive());
    EXPECT_EQ(carrier.update, TakeoffSubmarineUpdate);

    // The real ship enters at frame 882, about when the picture is launched
    // off the extended catapult (timer 188); the carrier then drops away at
    // scroll speed 20.
    int32_t launchFrame = 0;
    while (Stage().STAGE_COUNTER <= 900) {
        const int32_t frame = Stage().STAGE_COUNTER;
        ASSERT_TRUE(Frame());
        if (!launchFrame && carrier.timer >= 188) launchFrame = frame;
        if (frame == 882) {
            EXPECT_EQ(ship.drawRoutine, DrawShip);
            EXPECT_EQ(ship.processRoutine, ShipProcess);
            EXPECT_EQ(ship.altitude, 30);
        }
    }
    EXPECT_EQ(carrier.factorY, 150);
    EXPECT_GE(launchFrame, 880);
    EXPECT_LE(launchFrame, 886);
    EXPECT_EQ(Stage().scrollVY, 20);
    EXPECT_EQ(ship.altitude, 30 + 18); // one up on each frame 883..900

    while (Stage().STAGE_COUNTER <= 1100) ASSERT_TRUE(Frame());
    EXPECT_EQ(ship.optionCount, 2);
    EXPECT_EQ(ship.options[0].altitude, ship.altitude - 10);
    EXPECT_GE(Stage().scrollVY, 4); // the decay stops at 4
    EXPECT_LE(ship.y, 455);
    EXPECT_GE(ship.x, 174);
    EXPECT_LE(ship.x, 546);
}

TEST_F(Stage1Run, BossStartShowsTheShipAndJumpsToTheBossApproach) {
    CMyShip& ship = gameWorld.playerShip;
    ship.optionCount = 2;
    Start(1, 1);
    ASSERT_TRUE(Frame()); // the intro's one call
    EXPECT_EQ(Section(), Stage1MainController);
    EXPECT_EQ(ship.drawRoutine, DrawShip);
    EXPECT_EQ(ship.altitude, 40);
    EXPECT_EQ(ship.options[1].altitude, 40);
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE1);
    EXPECT_EQ(stageStartPoint, 1);

    ASSERT_TRUE(Frame()); // the jump
    EXPECT_EQ(stageStartPoint, 0);
    EXPECT_EQ(Stage().STAGE_COUNTER, 7658);
    EXPECT_DOUBLE_EQ(Stage().scrollY, 9876 + 0.6);
    EXPECT_EQ(Stage().stagePhase, 4);

    int steps = 0;
    while (!Boss()) {
        ASSERT_TRUE(Frame());
        ASSERT_LT(++steps, 400);
    }
    EXPECT_EQ(steps, 223);
    EXPECT_EQ(Stage().STAGE_COUNTER, 7881);
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE1_BOSS);
    EXPECT_EQ(Stage().stagePhase, PHASE_BOSS);
}

TEST_F(Stage1Run, BossSpawnWaitsForAFreeGroundSlot) {
    Start(1, 1);
    while (Stage().STAGE_COUNTER < 7870) ASSERT_TRUE(Frame());
    for (CEnemy& e : gameWorld.groundEnemies) {
        AllocObject(gameWorld.groundEnemies)->Init(0, 0, 0, 0, nullptr);
        e.update = DoNothing;
    }
    while (Stage().STAGE_COUNTER <= 7900) ASSERT_TRUE(Frame());
    EXPECT_EQ(Boss(), nullptr);
    EXPECT_TRUE(IsBossSpawnDue());

    gameWorld.groundEnemies[40].Vanish();
    ASSERT_TRUE(Frame());
    ASSERT_NE(Boss(), nullptr);
    EXPECT_EQ(Boss(), &gameWorld.groundEnemies[40]);
    EXPECT_FALSE(IsBossSpawnDue());
    for (int i = 0; i < 5; i++) ASSERT_TRUE(Frame());
    EXPECT_EQ(CountActive(gameWorld.groundEnemies), 88); // one boss only
}

TEST_F(Stage1Run, TakeOffSkipIsOfferedWhenBought) {
    for (uint8_t bought : {0, 1}) {
        ResetWorld();
        playData.shopFlags[4] = bought;
        takeoffSkipped = 7;
        Start(1, 0);
        while (Stage().STAGE_COUNTER <= 10) ASSERT_TRUE(Frame());
        EXPECT_EQ(takeoffSkipped, bought);
    }
}

// Only a normal run that is not a replay starts recording.
TEST_F(Stage1Run, RecordingStartsOnlyForANormalRun) {
    struct Case {
        int32_t before, selectStage, after;
    };
    const Case cases[] = {{REPLAY_OFF, 0, REPLAY_RECORDING},
                          {REPLAY_OFF, 1, REPLAY_OFF},
                          {REPLAY_PLAYING, 0, REPLAY_PLAYING}};
    for (const Case& c : cases) {
        ResetWorld();
        replayState = c.before;
        stageSelectStage = c.selectStage;
        Start(1, 0);
        ASSERT_TRUE(Frame());
        EXPECT_EQ(replayState, c.after) << c.before << " " << c.selectStage;
    }
    replayState = REPLAY_OFF;
    stageSelectStage = 0;
}

// The take-off draws from the generator seeded at its first frame, so two
// runs with the same input reach the main section in the same state.
TEST_F(Stage1Run, TakeOffReRunsExactly) {
    struct State {
        double shipX, shipY, scrollVY, carrierY;
        int32_t nextDraw;
    } runs[2];
    for (State& run : runs) {
        ResetWorld();
        replayState = REPLAY_OFF;
        Start(1, 0);
        while (Section() != Stage1MainController) ASSERT_TRUE(Frame());
        const CMyShip& ship = gameWorld.playerShip;
        run = {ship.x, ship.y, Stage().scrollVY, gameWorld.scenery[0].y, RandomUpTo(1 << 30)};
    }
    EXPECT_EQ(runs[0].shipX, runs[1].shipX);
    EXPECT_EQ(runs[0].shipY, runs[1].shipY);
    EXPECT_EQ(runs[0].scrollVY, runs[1].scrollVY);
    EXPECT_EQ(runs[0].carrierY, runs[1].carrierY);
    EXPECT_EQ(runs[0].nextDraw, runs[1].nextDraw);
}

TEST_F(Stage1Run, FallbackSectionForAStageOutsideOneToFive) {
    Start(6, 0);
    EXPECT_EQ(Section(), FallbackStageController);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Stage().scrollVY, 1);
    EXPECT_EQ(gameWorld.playerShip.optionCount, 2);
    while (Stage().STAGE_COUNTER <= 100) ASSERT_TRUE(Frame());
    EXPECT_EQ(Stage().scrollVY, static_cast<double>(0.4f));
    EXPECT_EQ(currentStage, 5);
    int tanks = 0; // one parachute tank every 100 frames
    for (const CEnemy& e : gameWorld.airEnemies) tanks += e.IsActive() && e.update == TankCarrierUpdate;
    EXPECT_EQ(tanks, 1);
}

} // namespace

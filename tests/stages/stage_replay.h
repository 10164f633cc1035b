// A stage recorded through the real frame loop with its fight's scripted
// ship, saved to the replay file, loaded and played back at 1, 4 and 32
// steps per frame: every step of both fights to the clear must come out the
// same. The recording starts the way stage 1's first step starts it (fixed
// seed, fresh run state). A test sets replayStage and replayBody first.
#pragma once
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/replay.h"
#include "core/run_state.h"
#include "core/score.h"
#include "frontend/stage_clear.h"
#include "platform/bits_log.h"
#include "platform/random.h"
#include "stage_run.h"
#include "step_trace.h"

// The steps as text, every double to the bit.
inline std::string TraceText(const std::vector<StepState>& steps) {
    std::ostringstream os;
    os.precision(17);
    for (const StepState& s : steps) os << s << '\n';
    return os.str();
}

// The fight's body on the field: 1 its mid-boss, 2 its boss (or the form
// its test numbers), 0 none.
inline int32_t (*replayBody)(const CMover** body) = nullptr;
inline int32_t replayStage = 0;
// The test's own work in every traced step before its record, the same in
// every viewing; none when null.
inline void (*replayStepWork)() = nullptr;

// Runs in every logic step of the stage, behind the enemies; it also keeps
// the ship from dying, the same in every viewing.
inline void TraceStep(CMover*) {
    if (replayState == REPLAY_OFF) return;
    gameWorld.playerShip.hitRoutine = IgnoreShipHit;
    if (replayStepWork) replayStepWork();
    const CMover* b = nullptr;
    const int32_t which = replayBody(&b);
    trace.push_back(CaptureStep(which, b));
}

inline int32_t replayStartPoint = 0;
inline bool playing = false; // a playback waits for the stage to start

// The stage at its point with the recording starting, and a ship of two
// power levels.
inline void StartStageAt(int32_t point) {
    StartStage(replayStage, point);
    StartReplayRecording();
    gameWorld.playerShip.PowerUp();
    gameWorld.playerShip.PowerUp();
}
// How the test starts its stretch; the stage at its point unless it says.
inline void (*replayStart)(int32_t point) = StartStageAt;

// The stage starts from inside a world update, as the loader starts it, and
// the recording (or the playback and its seed) with it.
inline void StartStageRecorded(CMover* starter) {
    starter->Init(0, 0, 0, 0, nullptr);
    starter->update = TraceStep;
    if (playing) replayState = REPLAY_PLAYING;
    ResetRun();
    replayStart(replayStartPoint);
    trace.clear();
}

constexpr int REPLAY_SLOT = 4;

// What a recorded run leaves behind: the slots, the replay state, the
// run's stage scores, the buttons, a pending clear and the trace.
inline void ForgetRecordedRun() {
    ClearReplaySlots();
    replayIndex = 0;
    replayState = REPLAY_OFF;
    runStageScores = StageScoreRecord{};
    SetDefaultButtons();
    CancelPendingStageClear();
    trace.clear();
}

template <class Fight>
class StageReplay : public Fight {
protected:
    void TearDown() override {
        ForgetRecordedRun();
        playing = false;
        replayStepWork = nullptr;
        replayStart = StartStageAt;
        Fight::TearDown();
    }

    static void Begin(int32_t point) {
        replayStartPoint = point;
        CMover* starter = AllocObject(gameWorld.screenObjects);
        ASSERT_NE(starter, nullptr);
        starter->Init(0, 0, 0, 0, nullptr);
        starter->update = StartStageRecorded;
        gameWorld.scene = GameplayFrame;
        gameWorld.stageController = IdleStageController;
        ASSERT_TRUE(Fight::Frame());
        ASSERT_EQ(currentStage, replayStage);
    }

    // The original mode with ship type 0, played to the clear, or for a
    // fixed number of steps when steps is above 0.
    void Record(int32_t point, int steps = 0) {
        ResetWorld();
        softSlow = 0;
        replayState = REPLAY_OFF;
        gameMode = MODE_ORIGINAL;
        gameWorld.playerShip.Init(0);
        ASSERT_NO_FATAL_FAILURE(Begin(point));
        ASSERT_EQ(replayState, REPLAY_RECORDING);
        recordFrames = 0;
        for (; steps > 0 ? recordFrames < steps : !Fight::Cleared(); recordFrames++) {
            ASSERT_LT(recordFrames, 90000) << "no clear";
            Fight::PressHands(Fight::Hands(recordFrames));
            ASSERT_TRUE(Fight::Frame());
        }
        plat::test::ReleaseAllKeys();
        ASSERT_EQ(trace.size(), size_t(replayIndex));
        runStageScores.mode = gameMode;
        runScore.shipType = gameWorld.playerShip.shipType;
        ASSERT_TRUE(SaveReplay(REPLAY_SLOT));
        recorded = trace;
    }

    // A viewer with another mode, ship, seed and bindings loads the file and
    // plays the slot, holding key to fast-forward.
    void PlayBack(int32_t point, int key, int perFrame) {
        ResetWorld();
        softSlow = 0; // the recording's last load does not carry over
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
        // Played from the step at which it was recorded: the frame that
        // starts the stage takes no word of it.
        replayState = REPLAY_OFF;
        playing = true;
        trace.clear();
        ASSERT_NO_FATAL_FAILURE(Begin(point));
        playing = false;
        ASSERT_EQ(replayState, REPLAY_PLAYING);
        if (key) plat::test::SetKey(key, true);
        int frames = 0;
        while (trace.size() < recorded.size()) {
            ASSERT_LT(frames, 100000) << "the replay stalled";
            ASSERT_TRUE(Fight::Frame());
            frames++;
        }
        plat::test::ReleaseAllKeys();
        // Soft slow skips the same steps as in the recording.
        EXPECT_LE(frames, recordFrames / perFrame + 2);
        EXPECT_EQ(gameMode, MODE_ORIGINAL);
        EXPECT_EQ(gameWorld.playerShip.shipType, 0);
        for (size_t i = 0; i < recorded.size(); i++)
            ASSERT_EQ(trace[i], recorded[i]) << "step " << i << " at " << perFrame << " per frame";
    }

    // Plain, fast-forwarded with X and with C.
    void PlayBackAll(int32_t point) {
        const struct {
            int key, perFrame;
        } viewings[] = {{0, 1}, {KEY_X, 4}, {KEY_C, 32}};
        for (const auto& v : viewings) ASSERT_NO_FATAL_FAILURE(PlayBack(point, v.key, v.perFrame));
    }

    void RoundTrip(int32_t point, int steps = 0) {
        ASSERT_NO_FATAL_FAILURE(Record(point, steps));
        ASSERT_NO_FATAL_FAILURE(PlayBackAll(point));
    }

    bool Any(bool (*test)(const StepState&)) const {
        return std::any_of(recorded.begin(), recorded.end(), test);
    }

    std::vector<StepState> recorded;
    int recordFrames = 0;
};

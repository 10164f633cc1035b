// The real frame loop stepped frame by frame under the headless platform:
// pacing on the fake clock, screenshots, the quit key, and the scenes.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include "core/field.h"
#include "core/input.h"
#include "frontend/title_menu.h"
#include "platform/random.h"
#include "presentation/loading_screens.h"
#include "headless_game.h"

namespace {

int controllerCalls = 0;
std::vector<uint8_t> mutedSeen;
void CountingController(StageContext*) {
    controllerCalls++;
    mutedSeen.push_back(gameWorld.seMuted);
}

class SceneTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        controllerCalls = 0;
        mutedSeen.clear();
        gameWorld.stageController = CountingController;
    }
};

TEST_F(LoopTest, StartsInTheLoadingSceneThenTheTitle) {
    EXPECT_EQ(gameWorld.scene, StartupLoadingScene);
    // One frame per common entry (439, missing files included), one to finish.
    for (int frame = 1; frame < 440; frame++) {
        ASSERT_TRUE(Frame());
        ASSERT_EQ(gameWorld.scene, StartupLoadingScene) << frame;
    }
    EXPECT_TRUE(Frame());
    EXPECT_EQ(gameWorld.scene, MenuWorldFrame);
    EXPECT_EQ(gameWorld.stageController, TitleStageController);
    EXPECT_EQ(plat::test::PresentCount(), 440);
}

TEST_F(LoopTest, EscapeEndsTheLoopFromAnyScene) {
    for (SceneRoutine scene : {MenuWorldFrame, GameplayFrame}) {
        quitRequested = 0;
        gameWorld.scene = scene;
        Press(KEY_ESCAPE);
        EXPECT_FALSE(Frame());
        EXPECT_EQ(quitRequested, 1);
        Press(KEY_ESCAPE, false);
    }
    paused = 1; // also from the pause menu
    quitRequested = 0;
    Press(KEY_ESCAPE);
    EXPECT_FALSE(Frame());
}

TEST_F(LoopTest, ClosedWindowEndsTheLoopAndStillSaves) {
    plat::test::RequestClose();
    EXPECT_FALSE(Frame());
    FinishMainLoop();
    EXPECT_EQ(ReadFile("data/playData.dat").size(), 184u);
}

TEST_F(LoopTest, HeldPKeyWritesAScreenshotEveryFrame) {
    plat::test::SetLocalDateTime({2026, 3, 7, 5, 4, 9});
    Press(KEY_P);
    EXPECT_TRUE(Frame());
    const std::string name = "20260307549.bmp"; // hour, minute, second not padded
    const std::string bmp = ReadFile(name);
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    int32_t width = 0, height = 0;
    int16_t bits = 0;
    std::memcpy(&width, bmp.data() + 18, 4);
    std::memcpy(&height, bmp.data() + 22, 4);
    std::memcpy(&bits, bmp.data() + 28, 2);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(std::abs(height), 480);
    EXPECT_EQ(bits, 24);

    std::filesystem::remove(Path(name));
    EXPECT_TRUE(Frame()); // same second, same name, written again
    EXPECT_TRUE(Exists(name));
    Press(KEY_P, false);
    std::filesystem::remove(Path(name));
    EXPECT_TRUE(Frame());
    EXPECT_FALSE(Exists(name));
}

// A screenshot that cannot be saved (no memory for its picture, its name
// taken by a folder) is skipped and said once, however long P is held; the
// game goes on, the next one that can be saved is, and the quit still saves.
TEST_F(LoopTest, AScreenshotThatCannotBeSavedIsSkippedAndSaidOnce) {
    plat::test::SetLocalDateTime({2026, 3, 7, 5, 4, 9});
    const std::string name = "20260307549.bmp";
    Press(KEY_P);
    plat::test::FailScreenshotMemory(true);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Frame());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Screenshot not saved: " + name + ": out of memory\n");
    EXPECT_FALSE(Exists(name));

    plat::test::FailScreenshotMemory(false);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(ReadFile(name).size(), 54u + 640 * 480 * 3);

    std::filesystem::remove(Path(name));
    std::filesystem::create_directory(Path(name));
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Frame());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Screenshot not saved: " + name + ": " + std::strerror(EISDIR) + "\n");

    Press(KEY_P, false);
    Press(KEY_ESCAPE);
    EXPECT_FALSE(Frame());
    FinishMainLoop();
    EXPECT_EQ(ReadFile("data/playData.dat").size(), 184u);
}

TEST_F(LoopTest, WaitFrameKeepsAnAbsoluteScheduleWithinEachSecond) {
    plat::test::ClearSleepLog();
    const int32_t start = 100000;
    plat::test::SetMillis(start);
    WaitFrame(); // the very first frame does not wait
    EXPECT_TRUE(plat::test::SleepLog().empty());
    EXPECT_EQ(frameCycleStart, start);
    EXPECT_EQ(frameTimes[0], 17);

    // Each frame took 5 ms of work: the sleep fills the rest up to i x 1000 / 60.
    std::vector<int> expected;
    for (int i = 1; i < 60; i++) {
        plat::test::AdvanceMillis(5);
        const int32_t now = start + (i == 1 ? 0 : static_cast<int32_t>((i - 1) * (1000.0 / 60))) + 5;
        expected.push_back(static_cast<int32_t>(start + i * (1000.0 / 60)) - now);
        WaitFrame();
        if (i < 59) { EXPECT_EQ(averageFrameTime, 0.0); }
    }
    EXPECT_EQ(plat::test::SleepLog(), expected);
    EXPECT_NE(averageFrameTime, 0.0); // the rate shows from the 60th frame on

    // Frame 60 waits for the end of the second, then a new schedule starts.
    plat::test::ClearSleepLog();
    plat::test::AdvanceMillis(5);
    WaitFrame();
    EXPECT_EQ(plat::test::SleepLog(), (std::vector<int>{start + 1000 - (start + 983 + 5)}));
    EXPECT_EQ(frameCycleStart, start + 1000);

    // A late frame does not sleep and skips nothing.
    plat::test::ClearSleepLog();
    plat::test::AdvanceMillis(40);
    WaitFrame();
    EXPECT_TRUE(plat::test::SleepLog().empty());
    EXPECT_EQ(frameCycleIndex, 2);
}

TEST_F(LoopTest, WaitFrameNeverSleepsLongerThanASecond) {
    plat::test::SetMillis(2000000000);
    WaitFrame();
    WaitFrame();
    plat::test::ClearSleepLog();
    plat::test::SetMillis(10); // the clock went backwards
    WaitFrame();
    ASSERT_EQ(plat::test::SleepLog().size(), 1u);
    EXPECT_EQ(plat::test::SleepLog()[0], 1000);
}

TEST_F(SceneTest, MenuSceneRunsTheControllerOncePerFrame) {
    gameWorld.scene = MenuWorldFrame;
    gameWorld.inputLockFrames = 2;
    gameWorld.AD_COUNTER = 0;
    gameWorld.stageContext.STAGE_COUNTER = 0;
    for (int i = 0; i < 3; i++) EXPECT_TRUE(Frame());
    EXPECT_EQ(controllerCalls, 3);
    EXPECT_EQ(gameWorld.stageContext.STAGE_COUNTER, 3);
    EXPECT_EQ(gameWorld.AD_COUNTER, 3);
    EXPECT_EQ(gameWorld.inputLockFrames, 0);

    paused = 1;
    EXPECT_TRUE(Frame());
    EXPECT_EQ(controllerCalls, 3);
    EXPECT_EQ(gameWorld.AD_COUNTER, 4); // ticks in both branches
}

TEST_F(SceneTest, GameplayReadsInputOncePerFrame) {
    gameWorld.scene = GameplayFrame;
    Press(KEY_Z);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(prevInputBits, 0);
    EXPECT_EQ(inputBits, PAD_BUTTON1);
    EXPECT_EQ(controllerCalls, 1);
    EXPECT_EQ(playData.totalPlayFrames, 1);
}

TEST_F(SceneTest, SoftSlowSkipsEveryFifthStep) {
    gameWorld.scene = GameplayFrame;
    for (int i = 0; i < 191; i++) {
        CMover* star = AllocObject(gameWorld.stars);
        star->Init(200, 100, 0, 0, nullptr);
    }
    gameWorld.AD_COUNTER = 1;
    for (int i = 0; i < 10; i++) Frame(); // steps 1..10; 5 and 10 only count
    EXPECT_EQ(controllerCalls, 8);
    EXPECT_EQ(gameWorld.AD_COUNTER, 11);
    EXPECT_EQ(softSlow, 1);
}

TEST_F(SceneTest, ReplayViewerFastForwards) {
    gameWorld.scene = GameplayFrame;
    replayState = REPLAY_PLAYING;
    Press(KEY_X); // lock: 4 steps
    Frame();
    EXPECT_EQ(controllerCalls, 4);
    Press(KEY_C); // lock wins over break
    Frame();
    EXPECT_EQ(controllerCalls, 8);
    Press(KEY_X, false); // break alone: 32 steps, sound muted for the frame
    mutedSeen.clear();
    Frame();
    EXPECT_EQ(controllerCalls, 40);
    EXPECT_EQ(mutedSeen, std::vector<uint8_t>(32, 1));
    EXPECT_EQ(gameWorld.seMuted, 0);
    EXPECT_EQ(playData.totalPlayFrames, 0); // playback is not play time

    replayState = REPLAY_RECORDING; // plain buttons while recording
    Frame();
    EXPECT_EQ(controllerCalls, 41);
    EXPECT_EQ(playData.totalPlayFrames, 1);
}

TEST_F(SceneTest, PauseButtonWaitsForTheInputLock) {
    gameWorld.scene = GameplayFrame;
    gameWorld.inputLockFrames = 2;
    Press(KEY_W); // the saved pause button
    Frame();
    Frame();
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(gameWorld.inputLockFrames, 0);
    Frame(); // opens the pause menu; this frame's step still runs
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(controllerCalls, 3);
    Frame();
    EXPECT_EQ(controllerCalls, 3);
    EXPECT_EQ(playData.totalPlayFrames, 3);
}

TEST_F(SceneTest, FadeInHandsOverAfterSixtyFourFrames) {
    gameWorld.scene = FadeInScene;
    gameWorld.stageContext.STAGE_COUNTER = 0;
    gameWorld.musicVolume = 0;
    for (int i = 0; i < 64; i++) {
        Frame();
        ASSERT_EQ(gameWorld.scene, FadeInScene) << i;
    }
    EXPECT_EQ(gameWorld.stageContext.STAGE_COUNTER, 64);
    Frame();
    EXPECT_EQ(gameWorld.scene, GameplayFrame);
    EXPECT_EQ(gameWorld.stageContext.STAGE_COUNTER, 0);
    EXPECT_EQ(gameWorld.musicVolume, 255.0);
    EXPECT_EQ(controllerCalls, 0); // no stage ran during the fade
}

TEST_F(SceneTest, GameOverRunsThePlayUnderItsFadeThenLeaves) {
    gameWorld.scene = GameOverScene;
    gameWorld.sceneCounter = 0;
    Press(KEY_Z);
    Frame();
    // Input is read twice in these frames: no fresh press can be seen.
    EXPECT_EQ(prevInputBits, inputBits);
    for (int i = 1; i < 529; i++) Frame();
    EXPECT_EQ(controllerCalls, 255);
    EXPECT_EQ(gameWorld.scene, GameOverScene);
    EXPECT_EQ(gameWorld.sceneCounter, 529);
    Frame();
    EXPECT_EQ(gameWorld.scene, MenuWorldFrame);
    EXPECT_EQ(gameWorld.sceneCounter, 0);
}

TEST_F(SceneTest, GameOverOfAReplayReturnsToTheTitle) {
    gameWorld.scene = GameOverScene;
    gameWorld.sceneCounter = 529;
    replayState = REPLAY_PLAYING;
    Frame();
    EXPECT_EQ(replayState, REPLAY_OFF);
}

void ShakingController(StageContext* stage) {
    if (stage->STAGE_COUNTER % 7 == 0) StartScreenShake(RandomRange(20, 5), RandomRange(6, 1));
}

// The same input on the same seed gives the same world, frame by frame.
TEST_F(LoopTest, ScriptedPlayRunsTheSameTwice) {
    auto run = [] {
        InitGame();
        SeedRandom(77777);
        gameWorld.scene = GameplayFrame;
        gameWorld.stageController = ShakingController;
        std::vector<int32_t> trace;
        for (int frame = 0; frame < 120; frame++) {
            plat::test::SetKey(KEY_X, frame % 40 > 30);
            plat::test::SetKey(KEY_LEFT, frame % 3 == 0);
            Frame();
            trace.insert(trace.end(), {shakeX, shakeY, moverSerial, inputBits,
                                       CountActive(gameWorld.shakes), gameWorld.AD_COUNTER});
        }
        return trace;
    };
    const std::vector<int32_t> first = run();
    const std::vector<int32_t> second = run();
    EXPECT_EQ(first, second);
    EXPECT_GT(moverSerial, 10);
}

} // namespace

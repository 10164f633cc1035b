// The whole game in one run, by pad input through the real frame loop: the
// title, mode and ship select, stages 1 to 5, the final boss to its true
// form's death, the all-clear ending with its staff roll and prompt, the
// after-ending continue screen with the replay saved there, and the name
// entry; then the saved replay, read back from its file by the title,
// played from the replay list at 1, 4 and 32 steps per frame, and the
// progress and ranking files after quitting.
//
// The run, with its help, is whole_run_script.h's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/play_data.h"
#include "core/ranking_files.h"
#include "core/replay.h"
#include "core/run_state.h"
#include "core/score.h"
#include "frontend/continue_screen.h"
#include "frontend/endings.h"
#include "frontend/mode_select.h"
#include "frontend/name_entry.h"
#include "frontend/replay_browser.h"
#include "frontend/run_fixture.h"
#include "frontend/stage_clear.h"
#include "stage_replay.h"
#include "stages/final_boss.h"
#include "whole_run_script.h"

namespace {

using namespace whole_run;

constexpr int SAVE_SLOT = 5;

class WholeRun : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        InstallHelp();
    }
    void TearDown() override {
        RemoveHelp();
        plat::test::ReleaseAllKeys();
        ForgetRecordedRun();
        continuesUsed = 0;
        finalBossRoute = 0;
        for (int (*free)() : {FreeStage1Images, FreeStage2Images, FreeStage3Images, FreeStage4Images,
                              FreeStage5Images})
            free();
        RunTest::TearDown();
    }

    // The grid cursor onto a code, one fresh press per move, and typed.
    static void TypeCode(CMover* entry, int32_t code) {
        const int32_t row = code / NAME_GRID_COLUMNS, col = code % NAME_GRID_COLUMNS;
        while (static_cast<int32_t>(entry->vy) != row) Tap(PAD_DOWN);
        while (static_cast<int32_t>(entry->vx) != col) Tap(PAD_RIGHT);
        Tap(SHOT);
    }

    // From the title's replay list, the saved run played to its end with key
    // held; the frames it took, or -1 when it never came back to the title.
    int PlayBack(int key) {
        trace.clear();
        if (!ReachMainMenu()) return -1;
        CMover* menu = TitleMenu();
        Right(1);
        Tap(SHOT);
        if (menu->update != UpdateReplayList) return -1;
        Frames(20);
        Down(SAVE_SLOT);
        Tap(SHOT);
        if (replayState != REPLAY_PLAYING) return -1;
        EXPECT_EQ(gameMode, MODE_ORIGINAL);
        if (key) plat::test::SetKey(key, true);
        int frames = 0;
        for (; frames < 200000; frames++) {
            if (!Frame()) return -1;
            EXPECT_NE(gameWorld.stageController, EndingController) << "a playback shows no ending";
            if (replayState == REPLAY_OFF && TitleMenu()) break;
        }
        plat::test::ReleaseAllKeys();
        return ReachMainMenu() ? frames : -1;
    }

    std::vector<StepState> recorded;
};

} // namespace

TEST_F(WholeRun, FromTheTitleToTheAllClearEndingAndItsReplay) {
    ASSERT_TRUE(StartFromTheTitle());
    EXPECT_EQ(gameMode, MODE_ORIGINAL);
    EXPECT_EQ(ship.shipType, 0);
    ASSERT_TRUE(RunUntil([] { return replayState == REPLAY_RECORDING; }, 100));
    // No input through the take-off.
    ASSERT_TRUE(RunUntil([&] { return ship.processRoutine == ShipProcess; }, 1500));

    // Stages 1 to 5 and the final boss, to the ending.
    std::vector<int32_t> stages = {currentStage};
    uint32_t bodiesSeen = 0;
    int deaths = 0, frame = 0;
    bool trueForm = false;
    for (; frame < 200000 && !Find(gameWorld.screenObjects, AllClearEndingWait); frame++) {
        Hold(Hands(frame));
        ASSERT_TRUE(Frame());
        if (currentStage != stages.back()) {
            printf("stage %d at frame %d\n", currentStage, frame);
            stages.push_back(currentStage);
        }
        ForEachEnemy([&](CEnemy& e, bool) {
            if (const int32_t k = BodyKind(e)) bodiesSeen |= 1u << (k - 1);
            trueForm |= e.IsActive() && e.update == FinalBossTrueForm;
        });
        deaths += ship.processRoutine == ShipRespawnWait;
    }
    Hold(0);
    printf("the ending at frame %d, %zu ship steps, %d replay words\n", frame, trace.size(), replayIndex);
    CMover* ending = Find(gameWorld.screenObjects, AllClearEndingWait);
    ASSERT_NE(ending, nullptr) << "stage " << currentStage << " after " << frame << " frames";
    EXPECT_EQ(stages, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, STAGE_ALL_CLEAR}));
    EXPECT_EQ(bodiesSeen, (1u << BODY_KINDS) - 1);
    EXPECT_TRUE(trueForm);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(continuesUsed, 0);
    EXPECT_EQ(finalBossRoute, 2);
    EXPECT_EQ(playData.progress[PLAY_ORIGINAL], 14);
    EXPECT_EQ(gameWorld.scene, MenuWorldFrame);
    EXPECT_EQ(gameWorld.stageController, EndingController);
    EXPECT_EQ(replayState, REPLAY_RECORDING);
    recorded = trace;
    const int recordFrames = frame;

    // The staff roll under decide held: the picture comes, and "PRESS SHOT
    // RETURN" only once the wait is over; then the fade.
    Hold(SHOT);
    bool picture = false;
    int wait = 0;
    for (; ending->update == AllClearEndingWait && wait < 8000; wait++) {
        Frame();
        for (const CEnemy& e : gameWorld.groundEnemies) picture |= e.IsActive() && e.update == EndingPictureUpdate;
    }
    EXPECT_TRUE(picture);
    EXPECT_GE(wait, ALL_CLEAR_WAIT_FRAMES);
    EXPECT_LE(wait, ALL_CLEAR_WAIT_FRAMES + 1);
    EXPECT_EQ(ending->update, AllClearEndingFadeOut);
    Hold(0);
    CMover* screen = &gameWorld.overlayScreen[0];
    ASSERT_TRUE(RunUntil([&] { return screen->IsActive(); }, 200));
    EXPECT_EQ(screen->altitude, AFTER_ENDING_MARK);
    EXPECT_EQ(newRankEntry.stage, STAGE_ALL_CLEAR);

    // The after-ending continue screen: REPLAY SAVE into the slot, unnamed.
    WaitForInput(screen, UpdateContinueScreen);
    EXPECT_EQ(screen->vy, 1);
    Tap(SHOT);
    ASSERT_EQ(screen->update, UpdateReplayList);
    ASSERT_TRUE(RunUntil([] { return menuRepeatDelay == 0; }, 100));
    Down(SAVE_SLOT);
    Tap(SHOT);
    ASSERT_EQ(screen->update, UpdateReplayNameEntry);
    TypeCode(screen, NAME_CODE_END);
    ASSERT_EQ(screen->update, UpdateReplayList);
    const std::string replays = ReadFile("replay/replay.dat");
    ASSERT_EQ(replays.size(), sizeof(ReplayRecord) * REPLAY_SLOT_COUNT);
    const size_t at = SAVE_SLOT * sizeof(ReplayRecord);
    EXPECT_EQ(replays[at], 1);
    ASSERT_GT(replayIndex, 0);
    EXPECT_EQ(std::memcmp(replays.data() + at + offsetof(ReplayRecord, inputs), recordingBuffer.inputs,
                          sizeof(InputBits) * replayIndex),
              0);
    Tap(LOCK);
    ASSERT_EQ(screen->update, UpdateContinueScreen);

    // RETURN TITLE by way of the name entry: "A", then END.
    Tap(PAD_DOWN);
    Tap(SHOT);
    CMover* entry = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (entry = Find(gameWorld.screenObjects, UpdateNameEntry)) != nullptr; }, 400));
    const int32_t rankSlot = EditedRankingSlot();
    ASSERT_GE(rankSlot, 0);
    EXPECT_EQ(newRankEntry.stage, STAGE_ALL_CLEAR);
    TypeCode(entry, 0);
    TypeCode(entry, NAME_CODE_END);
    ASSERT_TRUE(RunUntil([] { return gameWorld.stageController == TitleStageController; }, 300));
    const std::string ranking = ReadFile("data/score_ORIGINAL_ms01.dat");
    ASSERT_EQ(ranking.size(), 1200u);
    EXPECT_EQ(Int32At(ranking, 120 * rankSlot + 20), STAGE_ALL_CLEAR);
    EXPECT_EQ(ranking.substr(120 * rankSlot + 56, 2), std::string("A\0", 2));

    // The replay, read back by the title, viewed three ways: every ship step
    // the same, and each viewing ends at the title.
    const struct {
        int key, perFrame;
    } viewings[] = {{0, 1}, {KEY_X, 4}, {KEY_C, 32}};
    for (const auto& v : viewings) {
        SCOPED_TRACE(v.perFrame);
        const int frames = PlayBack(v.key);
        ASSERT_GT(frames, 0) << "the playback never came back to the title";
        if (v.perFrame > 1) {
            EXPECT_LT(frames, recordFrames / v.perFrame + 3000);
        }
        ASSERT_EQ(trace.size(), recorded.size());
        for (size_t i = 0; i < recorded.size(); i++)
            ASSERT_EQ(trace[i], recorded[i]) << "ship step " << i;
    }

    // Quit: the progress file holds the record as it stands, byte by byte,
    // with the ORIGINAL progress at 14.
    plat::test::SetKey(KEY_ESCAPE, true);
    EXPECT_FALSE(Frame());
    FinishMainLoop();
    const std::string progress = ReadFile("data/playData.dat");
    ASSERT_EQ(progress.size(), sizeof(PlayData));
    EXPECT_EQ(std::memcmp(progress.data(), &playData, sizeof(PlayData)), 0);
    EXPECT_EQ(Int32At(progress, 4), 1);   // one ORIGINAL run; the viewings count none
    EXPECT_EQ(Int32At(progress, 28), PLAY_DATA_VERSION);
    EXPECT_EQ(Int32At(progress, 32), 14); // ORIGINAL
    EXPECT_EQ(Int32At(progress, 36), 0);  // SIMPLE
    EXPECT_EQ(Int32At(progress, 40), 0);  // UNLIMITED
    EXPECT_GT(Int32At(progress, 0), recordFrames);
}

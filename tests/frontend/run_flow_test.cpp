// Screens around a run, driven through the real frame loop: the continue
// screen, the game over, the name entry (its tanks too) and the ranking files
// it writes, the stage-clear tally and the move to the next stage, and the
// pause menu.
#include <gtest/gtest.h>
#include "core/stage_assets.h"
#include "frontend/endings.h"

#include <cmath>
#include <cstring>
#include <vector>
#include "core/common_assets.h"
#include "core/config_file.h"
#include "core/my_ship.h"
#include "core/ranking_files.h"
#include "core/score.h"
#include "enemies/bullet_cancel.h"
#include "enemies/tanks.h"
#include "frontend/continue_screen.h"
#include "frontend/mode_select.h"
#include "frontend/name_entry.h"
#include "frontend/pause_menu.h"
#include "frontend/stage_clear.h"
#include "player/break_modes.h"
#include "player/lock_lasers.h"
#include "player/rewards.h"
#include "presentation/loading_screens.h"
#include "stages/stage_sections.h"
#include "run_fixture.h"

namespace {

constexpr InputBits SHOT = PAD_BUTTON1;
constexpr InputBits PAUSE = PAD_BUTTON8;

// A two-part score as one number (the low part may hold a whole unit).
int64_t Total(int32_t high, int32_t low) { return int64_t{high} * SCORE_UNIT + low; }

TEST_F(RunTest, ContinueSpendsACreditAndRestartsTheScoreAtTheContinues) {
    StartRun();
    runScore.Set(3, 250);
    bestMultiplier = 42;
    plat::test::SetLocalDateTime({2026, 12, 14, 7, 5, 9});
    CMover* screen = LoseLastLife();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(replayState, REPLAY_OFF);
    // The record for the ranking is taken now.
    EXPECT_EQ(newRankEntry.high, 3);
    EXPECT_EQ(newRankEntry.low, 250);
    EXPECT_EQ(newRankEntry.stage, 1);
    EXPECT_EQ(newRankEntry.bestMultiplier, 42);
    EXPECT_EQ(newRankEntry.dateTime[0], 2026);
    EXPECT_EQ(runStageScores.mode, MODE_ORIGINAL);

    // No input for its first 42 updates.
    Hold(SHOT);
    Frames(30);
    EXPECT_EQ(screen->update, ContinueInputWait);
    Hold(0);
    WaitForInput(screen, UpdateContinueScreen);

    // No credit: refused, nothing changes.
    playData.continueCredits = 0;
    Tap(SHOT);
    EXPECT_EQ(screen->update, UpdateContinueScreen);
    EXPECT_EQ(continuesUsed, 0);

    playData.continueCredits = 1;
    Tap(SHOT);
    EXPECT_EQ(screen->update, ContinueGame);
    EXPECT_EQ(playData.continueCredits, 0);
    Frame();
    EXPECT_FALSE(screen->IsActive());
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(continuesUsed, 1);
    EXPECT_EQ(runScore.high, 0);
    EXPECT_EQ(runScore.low, 1);
    EXPECT_EQ(gameWorld.inputLockFrames, 120); // no count-down in the paused frame
    // The ship's own respawn brings it back, invincible.
    Frame();
    EXPECT_EQ(gameWorld.playerShip.processRoutine, ShipInvinciblePhase);
    EXPECT_EQ(gameWorld.playerShip.drawRoutine, DrawShipAura);

    // A second game over keeps the first record, and REPLAY SAVE is refused.
    runScore.Set(9, 0);
    screen = LoseLastLife();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(newRankEntry.high, 3);
    WaitForInput(screen, UpdateContinueScreen);
    Tap(PAD_DOWN);
    Tap(SHOT);
    EXPECT_EQ(screen->update, UpdateContinueScreen);
    EXPECT_EQ(screen->vy, 1);
}

TEST_F(RunTest, EscapeOnTheContinueScreenStillSavesProgress) {
    StartRun();
    CMover* screen = LoseLastLife();
    ASSERT_NE(screen, nullptr);
    WaitForInput(screen, UpdateContinueScreen);
    playData.continueCredits = 4;
    Tap(SHOT);
    plat::test::SetKey(KEY_ESCAPE, true);
    EXPECT_FALSE(Frame());
    FinishMainLoop();
    const std::string bytes = ReadFile("data/playData.dat");
    ASSERT_EQ(bytes.size(), 184u);
    EXPECT_EQ(Int32At(bytes, 20), 3); // the credit spent is gone
}

// Title, game over, name entry with BS and END, the ranking files, the title.
TEST_F(RunTest, GameOverLeadsToNameEntryWhichWritesTheRanking) {
    StartRun();
    runScore.Set(2, 0); // beats every default entry
    starTotal = 40;
    playData.itemPoints = 100;
    CMover* screen = LoseLastLife();
    ASSERT_NE(screen, nullptr);
    WaitForInput(screen, UpdateContinueScreen);
    Tap(PAD_DOWN);
    Tap(PAD_DOWN);
    EXPECT_EQ(screen->vy, 2);
    Tap(SHOT); // RETURN TITLE
    Frame();
    EXPECT_EQ(gameWorld.scene, GameOverScene);
    ASSERT_TRUE(RunUntil([] { return Find(gameWorld.screenObjects, UpdateNameEntry) != nullptr; }, 800));
    EXPECT_EQ(gameWorld.scene, MenuWorldFrame);
    EXPECT_EQ(playData.itemPoints, 140); // the run's stars
    EXPECT_EQ(newRankEntry.rank, 1);
    const int32_t slot = EditedRankingSlot();
    ASSERT_EQ(slot, 9); // the former rank 10 makes room

    Tap(SHOT);          // A
    Tap(PAD_RIGHT);
    Tap(SHOT);          // B
    Tap(PAD_UP);        // row 6
    Tap(PAD_LEFT);      // column 0
    Tap(PAD_LEFT);      // column 12: END
    Tap(PAD_LEFT);      // column 11: BS
    Tap(SHOT);
    EXPECT_STREQ(rankingTable[slot].name, "A");
    Tap(PAD_RIGHT);
    Tap(SHOT);          // END
    ASSERT_TRUE(RunUntil([] { return gameWorld.stageController == TitleStageController; }, 300));

    const std::string ranking = ReadFile("data/score_ORIGINAL_ms01.dat");
    ASSERT_EQ(ranking.size(), 1200u);
    const size_t at = 120 * 9;
    EXPECT_EQ(Int32At(ranking, at + 0), 9);  // slot
    EXPECT_EQ(Int32At(ranking, at + 4), 1);  // rank
    EXPECT_EQ(Int32At(ranking, at + 8), 0);  // low
    EXPECT_EQ(Int32At(ranking, at + 12), 2); // high
    EXPECT_EQ(Int32At(ranking, at + 20), 1); // stage reached
    EXPECT_EQ(ranking.substr(at + 56, 2), std::string("A\0", 2));
    for (int i = 0; i < 9; i++) EXPECT_EQ(Int32At(ranking, 120 * i + 4), i + 2) << i;
    const std::string stages = ReadFile("data/score_ORIGINAL_ms01_stage.dat");
    ASSERT_EQ(stages.size(), 720u);
    EXPECT_EQ(Int32At(stages, 72 * 9 + 4), MODE_ORIGINAL);
    EXPECT_EQ(Int32At(stages, 72 * 9 + 40 + 4), 2); // stage-1 high part
}

TEST_F(RunTest, OutOfRankLeavesOnAnyKeyAndStillWritesTheFiles) {
    StartRun();
    runScore.Set(0, 10000000); // equals rank 10: not better
    CMover* screen = LoseLastLife();
    ASSERT_NE(screen, nullptr);
    WaitForInput(screen, UpdateContinueScreen);
    Tap(PAD_DOWN);
    Tap(PAD_DOWN);
    Tap(SHOT);
    ASSERT_TRUE(RunUntil([] { return Find(gameWorld.screenObjects, UpdateNameEntry) != nullptr; }, 800));
    EXPECT_EQ(newRankEntry.rank, RANK_NONE);
    EXPECT_EQ(EditedRankingSlot(), -1);
    Tap(PAD_LEFT);
    EXPECT_NE(Find(gameWorld.screenObjects, NameEntryFinish), nullptr);
    ASSERT_TRUE(RunUntil([] { return gameWorld.stageController == TitleStageController; }, 300));
    const std::string ranking = ReadFile("data/score_ORIGINAL_ms01.dat");
    ASSERT_EQ(ranking.size(), 1200u);
    for (int i = 0; i < 10; i++) EXPECT_EQ(Int32At(ranking, 120 * i + 4), i + 1);
}

TEST_F(RunTest, NamesKeepEightCharactersAndAreMaskedWhenRefused) {
    CMover* entry = OpenNameEntryFor(5);
    ASSERT_NE(entry, nullptr);
    const int32_t slot = EditedRankingSlot();
    ASSERT_GE(slot, 0);
    for (int i = 0; i < 9; i++) Tap(SHOT); // nine A: the ninth replaces the eighth
    EXPECT_STREQ(rankingTable[slot].name, "AAAAAAAA");
    std::strcpy(rankingTable[slot].name, "SEX");
    entry->vx = 12;
    entry->vy = 6;
    Tap(SHOT); // END
    EXPECT_STREQ(rankingTable[slot].name, "********");
    EXPECT_EQ(entry->update, NameEntryFinish);
    EXPECT_EQ(entry->boxLeft + entry->boxRight, 640); // the whole screen
}

// Light and heavy tanks cross the name entry: the game's own tanks with
// their guns, driving along their headings; a letter typed over one blows
// it up for its item points.
TEST_F(RunTest, NameEntryTanksAreRealTanksThatDrive) {
    CMover* entry = OpenNameEntryFor(5);
    ASSERT_NE(entry, nullptr);
    auto body = [](MoverRoutine update) -> CMover* {
        for (CEnemy& e : gameWorld.groundEnemies)
            if (e.IsActive() && e.update == update) return &e;
        return nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return body(Tank01Update) && body(Tank02Update); }, 300));
    struct Seen {
        CMover* tank;
        ImageHandle* images;
        int32_t serial = 0;
        double x = 0, y = 0;
    };
    std::vector<Seen> tanks = {{body(Tank01Update), tank01_base}, {body(Tank02Update), tank02_base}};
    for (Seen& s : tanks) {
        s.serial = s.tank->serial;
        s.x = s.tank->x;
        s.y = s.tank->y;
        EXPECT_EQ(s.tank->images, s.images);
        EXPECT_EQ(s.tank->layer, 3);
        bool gun = false;
        for (const CMover& p : gameWorld.groundParts) gun |= p.IsActive() && p.parent == s.tank;
        EXPECT_TRUE(gun);
        EXPECT_GE(std::hypot(s.tank->vx, s.tank->vy), 0.4);
    }
    Frames(20);
    for (const Seen& s : tanks) {
        ASSERT_TRUE(s.tank->IsActive() && s.tank->serial == s.serial);
        EXPECT_NEAR(s.tank->x, s.x + 20 * s.tank->vx, 1e-6);
        EXPECT_NEAR(s.tank->y, s.y + 20 * s.tank->vy, 1.5); // and with the ground's slow scroll
    }

    CMover* light = tanks[0].tank;
    const int32_t points = playData.itemPoints;
    Hold(0);
    Frame();
    light->x = entry->x;
    light->y = entry->y;
    light->vx = light->vy = 0;
    Hold(SHOT);
    Frame();
    Hold(0);
    EXPECT_FALSE(light->IsActive() && light->serial == tanks[0].serial);
    EXPECT_EQ(playData.itemPoints, points + 10);
}

TEST_F(RunTest, EscapeDuringTheNameEntryKeepsTheStarsPaid) {
    playData.itemPoints = 999999990;
    CMover* entry = OpenNameEntryFor(5, 25); // paid, capped at 999,999,999
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(playData.itemPoints, 999999999);
    plat::test::SetKey(KEY_ESCAPE, true);
    EXPECT_FALSE(Frame());
    FinishMainLoop();
    const std::string bytes = ReadFile("data/playData.dat");
    ASSERT_EQ(bytes.size(), 184u);
    EXPECT_EQ(Int32At(bytes, 16), 999999999);
}

// A ranking whose ranks do not hold the new one gets no name written anywhere.
TEST_F(RunTest, NoRowWithTheNewRankMeansNothingIsTyped) {
    CMover* entry = OpenNameEntryFor(5);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(newRankEntry.rank, 1);
    ScoreEntry before[10];
    for (int i = 0; i < 10; i++) {
        if (rankingTable[i].rank == 1) rankingTable[i].rank = 12;
        before[i] = rankingTable[i];
    }
    EXPECT_EQ(EditedRankingSlot(), -1);
    Tap(SHOT);
    Tap(PAD_BUTTON2); // back
    for (int i = 0; i < 10; i++) EXPECT_STREQ(rankingTable[i].name, before[i].name) << i;
    entry->vx = 12;
    entry->vy = 6;
    Tap(SHOT); // END still leaves
    EXPECT_EQ(entry->update, NameEntryFinish);
}

TEST_F(RunTest, StageClearPaysItsBonusThenLoadsTheNextStage) {
    StartRun();
    ship.hitRoutine = IgnoreShipHit;
    runScore.Set(0, 0);
    noMissFlag = 1;
    BLUE_STAR = 5;
    RED_STAR = 0;
    starTotal = 12345;
    lives = 2;
    StartStageClear();
    CMover* clear = Find(gameWorld.screenObjects, StageClearWait);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(gameWorld.stageContext.stagePhase, PHASE_STAGE_CLEAR);
    EXPECT_EQ(playData.progress[PLAY_ORIGINAL], 2);
    ASSERT_TRUE(RunUntil([&] { return clear->update == StageClearTally && clear->age > 281; }, 400));
    Hold(SHOT); // every remaining value at once
    ASSERT_TRUE(RunUntil([&] { return clear->update == StageClearFinish; }, 100));
    Hold(0);
    EXPECT_EQ(clear->maxLife, 11);        // NO MISS 10 units + TOTAL ITEM 1 unit
    EXPECT_EQ(clear->life, 23500000);     // 50,000 + 23,450,000
    EXPECT_EQ(ship.multiplier, 1);
    ASSERT_TRUE(RunUntil([&] { return clear->update == ToBeContinuedWait; }, 400));
    EXPECT_EQ(Total(runScore.high, runScore.low), Total(11, 23500000));
    EXPECT_EQ(Total(runStageScores.high[1], runStageScores.low[1]), Total(11, 23500000));
    Frames(151);
    Hold(SHOT);
    Frame();
    Hold(0);
    EXPECT_EQ(clear->update, NextStageFade);
    ASSERT_TRUE(RunUntil([] { return currentStage == 2; }, 3000));
}

// The move to the next stage empties the world: nothing may point into it or
// count what was in it, though the run goes on. Loaded with a lock kill's
// rate display, a running cancel, a break and a lock laser in flight the
// step before the next stage's load begins.
TEST_F(RunTest, TheNextStagesLoadClearsWhatPointedIntoTheWorld) {
    StartRun();
    ship.hitRoutine = IgnoreShipHit;
    StartStageClear();
    CMover* clear = Find(gameWorld.screenObjects, StageClearWait);
    ASSERT_NE(clear, nullptr);
    Hold(SHOT); // through the tally and the prompt
    ASSERT_TRUE(RunUntil([&] { return clear->update == NextStageFade; }, 2000));
    Hold(0);
    ASSERT_TRUE(RunUntil([&] { return clear->age == 149; }, 200));

    CEnemy& killed = gameWorld.airEnemies[0];
    killed.Init(300, 200, 0, 0, nullptr);
    killed.scoreValue = 1000;
    killed.lastHitKind = WEAPON_LOCK_LASER;
    killed.lastHitLocks = 16;
    AwardDestruction(&killed);
    CancelBullets(&ship, 60, 0, 2);
    ship.breakState = BREAK_STARTING;
    StartBreakMode(BREAK_DURATION);
    CEnemy& locked = gameWorld.airEnemies[1];
    locked.Init(300, 100, 0, 0, nullptr);
    locked.SetLife(100000);
    locked.update = DoNothing;
    locked.lockCount = 1;
    ship.lockList.push_back(&locked);
    ship.lockedCount = 1;
    ReleaseLockVolley();
    ASSERT_NE(rateDisplay, nullptr);
    ASSERT_NE(cancelController, nullptr);
    ASSERT_EQ(CancelLevel, 2);
    ASSERT_NE(burstController, nullptr);
    ASSERT_EQ(ship.lasersInFlight, 1);

    Frame();
    ASSERT_NE(Find(gameWorld.screenObjects, StageLoadController), nullptr);
    EXPECT_EQ(rateDisplay, nullptr);
    EXPECT_EQ(cancelController, nullptr);
    EXPECT_EQ(CancelLevel, 0);
    EXPECT_EQ(burstController, nullptr);
    EXPECT_EQ(ship.lasersInFlight, 0);
    ASSERT_TRUE(RunUntil([] { return currentStage == 2 && gameWorld.stageController != IdleStageController; },
                         3000));
    EXPECT_EQ(rateDisplay, nullptr);
    EXPECT_EQ(CancelLevel, 0);
    EXPECT_EQ(ship.lasersInFlight, 0);
}

// Paid in chunks of 5,000,000, a bonus crossing two extend marks gives two lives.
TEST_F(RunTest, ABonusCrossingTwoExtendsGivesTwoLives) {
    StartRun(MODE_SIMPLE);
    ship.hitRoutine = IgnoreShipHit;
    noMissFlag = 1;
    BLUE_STAR = RED_STAR = 0;
    starTotal = 200000; // 10,000,000 in SIMPLE, plus 1,000,000 for no miss
    ASSERT_EQ(lives, 2);
    StartStageClear();
    CMover* clear = Find(gameWorld.screenObjects, StageClearWait);
    ASSERT_NE(clear, nullptr);
    ASSERT_TRUE(RunUntil([&] { return clear->update == ToBeContinuedWait; }, 1200));
    EXPECT_EQ(Total(runScore.high, runScore.low), 11000000);
    EXPECT_EQ(lives, 4);
}

TEST_F(RunTest, LastStageClearFadesIntoTheEndingOfItsRoute) {
    StartRun();
    ship.hitRoutine = IgnoreShipHit;
    currentStage = 5;
    finalBossRoute = 0;
    runScore.Set(0, 0);
    noMissFlag = 0;
    BLUE_STAR = RED_STAR = starTotal = 0;
    lives = 2;
    StartStageClear();
    CMover* clear = Find(gameWorld.screenObjects, StageClearWait);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(playData.progress[PLAY_ORIGINAL], 10);
    ASSERT_TRUE(RunUntil([&] { return clear->update == StageClearTally; }, 400));
    EXPECT_EQ(clear->age, 1); // after the 360-frame wait of the late stages
    ASSERT_TRUE(RunUntil([&] { return clear->update == StageClearFinish; }, 3000)); // counted, not skipped
    // Only ALL CLEAR REMAIN: 2 lives x 10 units (the low part may hold one unit).
    EXPECT_EQ(Total(clear->maxLife, clear->life), Total(20, 0));
    ASSERT_TRUE(RunUntil([] { return gameWorld.overlayScreen[0].update == PartialEndingUpdate; }, 600));
    EXPECT_EQ(gameWorld.overlayScreen[0].images, notAllScreen02);
    ASSERT_TRUE(RunUntil([] { return Find(gameWorld.screenObjects, NameEntryFadeIn) != nullptr; }, 900));
    EXPECT_EQ(Total(runScore.high, runScore.low), Total(20, 0));
    EXPECT_EQ(Total(runStageScores.high[5], runStageScores.low[5]), Total(20, 0));
    EXPECT_EQ(newRankEntry.stage, 5);
}

TEST_F(RunTest, StageClearWaitsForAFreeSlot) {
    StartRun();
    for (CMover& o : gameWorld.screenObjects)
        if (!o.IsActive()) o.InitScaled(0, 0, 0, 0, 1.0, nullptr);
    StartStageClear();
    EXPECT_TRUE(StageClearPending());
    Frames(5);
    EXPECT_TRUE(StageClearPending());
    EXPECT_NE(gameWorld.stageContext.stagePhase, PHASE_STAGE_CLEAR);
    gameWorld.screenObjects[15].Vanish();
    Frame();
    EXPECT_FALSE(StageClearPending());
    EXPECT_EQ(gameWorld.stageContext.stagePhase, PHASE_STAGE_CLEAR);
    EXPECT_EQ(gameWorld.screenObjects[15].update, StageClearWait);
}

TEST_F(RunTest, HeldPauseOpensThenClosesAndLocksItselfOut) {
    StartRun();
    Hold(PAUSE);
    Frame();
    EXPECT_EQ(paused, 1);
    CMover* menu = &gameWorld.pauseMenu[0];
    ASSERT_TRUE(menu->IsActive());
    EXPECT_TRUE(RunUntil([] { return paused == 0; }, 40));
    EXPECT_FALSE(menu->IsActive());
    EXPECT_EQ(gameWorld.inputLockFrames, 120);
    Frames(100); // still held: no reopening while locked out
    EXPECT_EQ(paused, 0);
}

TEST_F(RunTest, PauseGivesBackItsSerial) {
    StartRun();
    Hold(0);
    Frame();
    const int32_t before = moverSerial;
    OpenPauseMenu();
    EXPECT_EQ(moverSerial, before); // the menu's serial is handed back
    EXPECT_EQ(paused, 1);
}

TEST_F(RunTest, RetryCountsAPlayEvenWhenAnsweredNo) {
    StartRun();
    Tap(PAUSE);
    CMover* menu = &gameWorld.pauseMenu[0];
    ASSERT_TRUE(RunUntil([&] { return menu->update == UpdatePauseMenu; }, 40));
    const int32_t plays = playData.playCount[PLAY_ORIGINAL];
    Tap(PAD_DOWN);
    Tap(PAD_DOWN);
    Tap(PAD_DOWN); // no further than the last row
    EXPECT_EQ(menu->vy, 2);
    Tap(PAD_UP);
    Tap(SHOT); // RETRY
    EXPECT_EQ(menu->draw, DrawPauseConfirm);
    EXPECT_EQ(playData.playCount[PLAY_ORIGINAL], plays + 1);
    Tap(PAD_DOWN);
    Tap(SHOT); // within the 10-frame delay: ignored
    EXPECT_EQ(menu->draw, DrawPauseConfirm);
    Frames(10);
    Tap(SHOT); // NO
    EXPECT_EQ(menu->draw, DrawPauseMenu);
    EXPECT_EQ(menu->vy, 0);
    EXPECT_EQ(playData.playCount[PLAY_ORIGINAL], plays + 1);

    Frames(10);
    Tap(PAD_DOWN);
    Tap(SHOT);
    Frames(10);
    Tap(SHOT); // YES
    EXPECT_EQ(menu->update, RetryFromPause);
    ASSERT_TRUE(RunUntil([] { return paused == 0; }, 40));
    EXPECT_EQ(currentStage, 0); // the loader restarts stage 1
    ASSERT_TRUE(RunUntil([] { return currentStage == 1; }, 3000));
}

TEST_F(RunTest, ReturnTitleFromPauseEndsTheRun) {
    StartRun();
    Tap(PAUSE);
    CMover* menu = &gameWorld.pauseMenu[0];
    ASSERT_TRUE(RunUntil([&] { return menu->update == UpdatePauseMenu; }, 40));
    Tap(PAD_DOWN);
    Tap(PAD_DOWN);
    Tap(SHOT);
    Frames(10);
    Tap(SHOT);
    EXPECT_EQ(menu->update, QuitFromPause);
    ASSERT_TRUE(RunUntil([] { return gameWorld.scene == MenuWorldFrame; }, 100));
    EXPECT_EQ(gameWorld.stageController, TitleStageController);
    EXPECT_EQ(paused, 0);
    ASSERT_TRUE(ReachMainMenu());
}

} // namespace

namespace {

// The whole way a new player goes: title, mode and ship, stage 1, a death,
// a continue, a second death, the game over, the name entry, the title.
TEST_F(RunTest, FromTheTitleThroughAContinueToTheRanking) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(ChooseOriginalAndFirstShip());
    ASSERT_TRUE(RunUntil([] { return currentStage == 1 && gameWorld.scene == GameplayFrame; }, 3000));
    EXPECT_EQ(playData.playCount[PLAY_ORIGINAL], 1);

    runScore.Set(1, 5);
    playData.continueCredits = 1;
    CMover* screen = LoseLastLife();
    ASSERT_NE(screen, nullptr);
    WaitForInput(screen, UpdateContinueScreen);
    Tap(SHOT);
    Frame();
    EXPECT_EQ(continuesUsed, 1);
    EXPECT_EQ(paused, 0);

    screen = LoseLastLife();
    ASSERT_NE(screen, nullptr);
    WaitForInput(screen, UpdateContinueScreen);
    Tap(PAD_DOWN);
    Tap(PAD_DOWN);
    Tap(SHOT);
    CMover* entry = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (entry = Find(gameWorld.screenObjects, UpdateNameEntry)) != nullptr; }, 800));
    EXPECT_EQ(newRankEntry.high, 1); // the score at the first game over
    EXPECT_EQ(newRankEntry.rank, 1);
    Tap(PAD_DOWN); // row 1: N
    Tap(SHOT);
    entry->vx = 12;
    entry->vy = 6;
    Tap(SHOT); // END
    ASSERT_TRUE(RunUntil([] { return gameWorld.stageController == TitleStageController; }, 300));
    const std::string ranking = ReadFile("data/score_ORIGINAL_ms01.dat");
    ASSERT_EQ(ranking.size(), 1200u);
    EXPECT_EQ(Int32At(ranking, 120 * 9 + 4), 1);
    EXPECT_EQ(Int32At(ranking, 120 * 9 + 8), 5);
    EXPECT_EQ(ranking.substr(120 * 9 + 56, 2), std::string("N\0", 2));
    ASSERT_TRUE(ReachMainMenu());
}

TEST_F(RunTest, SingleStagePlaySkipsTheContinueScreen) {
    StartRun();
    stageSelectStage = 1;
    lives = 0;
    ShipDie(&ship);
    // Opened and left within the same step.
    ASSERT_TRUE(RunUntil([] { return gameWorld.scene == GameOverScene; }, 200));
    EXPECT_FALSE(gameWorld.overlayScreen[0].IsActive());
    EXPECT_EQ(paused, 0);
    ASSERT_TRUE(RunUntil([] { return gameWorld.stageController == TitleStageController; }, 800));
    EXPECT_FALSE(Exists("data/score_ORIGINAL_ms01.dat")); // no name entry
}

TEST_F(RunTest, AfterEndingFormOffersOnlyReplaySaveAndTheTitle) {
    StartRun();
    runScore.Set(4, 0);
    gameWorld.scene = MenuWorldFrame;
    ResetWorld();
    currentStage = STAGE_ALL_CLEAR;
    OpenContinueScreen(1);
    CMover* screen = &gameWorld.overlayScreen[0];
    ASSERT_TRUE(screen->IsActive());
    EXPECT_EQ(screen->vy, 1);
    EXPECT_EQ(newRankEntry.stage, STAGE_ALL_CLEAR);
    WaitForInput(screen, UpdateContinueScreen);
    Tap(PAD_UP);
    EXPECT_EQ(screen->vy, 1);
    Tap(PAD_DOWN);
    Tap(SHOT);
    EXPECT_EQ(screen->update, LeaveContinueScreen);
    ASSERT_TRUE(RunUntil([] { return Find(gameWorld.screenObjects, NameEntryFadeIn) != nullptr; }, 200));
    EXPECT_EQ(newRankEntry.rank, 1);
}

TEST_F(RunTest, SingleStageClearEndsInTheGameOverScene) {
    StartRun();
    ship.hitRoutine = IgnoreShipHit;
    stageSelectStage = 1;
    StartStageClear();
    EXPECT_EQ(playData.progress[PLAY_ORIGINAL], 0); // no progress in single-stage play
    ASSERT_TRUE(RunUntil([] { return gameWorld.scene == GameOverScene; }, 2000));
    ASSERT_TRUE(RunUntil([] { return gameWorld.stageController == TitleStageController; }, 800));
}

} // namespace

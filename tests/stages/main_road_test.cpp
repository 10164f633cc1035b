// The main road of a run, driven by pad input through the real frame loop
// from the title: mode and ship select, the stage 1 take-off and its
// sections, the boss shot down by the ship, the stage clear tally, and
// stage 2 loaded and running.
#include <gtest/gtest.h>

#include <vector>
#include "core/play_data.h"
#include "core/replay.h"
#include "core/score.h"
#include "frontend/front_end_fixture.h"
#include "frontend/mode_select.h"
#include "frontend/stage_clear.h"
#include "player/boss_rewards.h"
#include "presentation/loading_screens.h"
#include "stages/stage1_objects.h"
#include "stages/stage_sections.h"

namespace {

constexpr InputBits SHOT = PAD_BUTTON1;

class MainRoadTest : public FrontEndTest {
protected:
    static CMover* Boss() {
        for (CEnemy& e : gameWorld.groundEnemies)
            if (e.IsActive() && e.onDestroyed == Stage1BossDeath) return &e;
        return nullptr;
    }
    static StageController Section() { return gameWorld.stageController; }
    static int32_t Counter() { return gameWorld.stageContext.STAGE_COUNTER; }

    // The player's hands in the fight: stay under the boss and keep firing.
    static void SteerUnder(const CMover& boss) {
        const CMyShip& ship = gameWorld.playerShip;
        const double targetY = boss.y + 160 < 440 ? boss.y + 160 : 440;
        InputBits bits = SHOT;
        if (ship.x < boss.x - 4) bits |= PAD_RIGHT;
        if (ship.x > boss.x + 4) bits |= PAD_LEFT;
        if (ship.y < targetY - 8) bits |= PAD_DOWN;
        if (ship.y > targetY + 8) bits |= PAD_UP;
        Hold(bits);
    }

    static void SteerTo(const CMover& target) {
        const CMyShip& ship = gameWorld.playerShip;
        InputBits bits = 0;
        if (ship.x < target.x - 4) bits |= PAD_RIGHT;
        if (ship.x > target.x + 4) bits |= PAD_LEFT;
        if (ship.y < target.y - 4) bits |= PAD_DOWN;
        if (ship.y > target.y + 4) bits |= PAD_UP;
        Hold(bits);
    }

    // The boss reward pickup collected by this routine, while it is there.
    static CMover* Pickup(MoverRoutine collect) {
        for (CMover& o : gameWorld.stars)
            if (o.IsActive() && o.onDestroyed == collect) return &o;
        return nullptr;
    }

    // Every section that ran, in order, each once.
    void NoteSection() {
        if (sections.empty() || sections.back() != Section()) sections.push_back(Section());
    }
    std::vector<StageController> sections;
};

TEST_F(MainRoadTest, FromTheTitleThroughTheStage1BossIntoStage2) {
    CMyShip& ship = gameWorld.playerShip;

    // Title, mode select (ORIGINAL), ship select (type 0).
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(ChooseOriginalAndFirstShip());
    ASSERT_TRUE(RunUntil([] { return currentStage == 1 && Section() == Stage1IntroController; }, 3000));
    ASSERT_TRUE(Frame()); // the take-off's first step
    EXPECT_EQ(gameMode, MODE_ORIGINAL);
    EXPECT_EQ(replayState, REPLAY_RECORDING);
    EXPECT_EQ(ship.shipType, 0);

    // The take-off: no ship until it is launched off the carrier.
    EXPECT_EQ(ship.drawRoutine, DrawNoShip);
    ASSERT_TRUE(RunUntil([&] { return ship.processRoutine == ShipProcess; }, 1000));
    EXPECT_EQ(Section(), Stage1IntroController);

    // The sections up to the boss's, the boss out on its frame; the ship
    // flies untouchable through the schedule's fire and the boss guns.
    int32_t bossFrame = 0;
    for (int i = 0; i < 12000 && Section() != Stage1BossController; i++) {
        ship.hitRoutine = IgnoreShipHit;
        NoteSection();
        const int32_t frame = Counter();
        ASSERT_TRUE(Frame());
        if (!bossFrame && Boss()) bossFrame = frame;
    }
    NoteSection();
    EXPECT_EQ(sections, (std::vector<StageController>{Stage1IntroController, Stage1MainController,
                                                       Stage1BossController}));
    EXPECT_EQ(bossFrame, 7880);
    CMover* boss = Boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->life, 250000);

    // The fight: nothing but the ship's shots brings the life down.
    int32_t lowestLife = boss->life;
    int fightFrames = 0;
    for (; fightFrames < 40000 && boss->IsActive() && boss->update != Stage1BossDying; fightFrames++) {
        ship.hitRoutine = IgnoreShipHit;
        SteerUnder(*boss);
        ASSERT_TRUE(Frame());
        if (boss->life < lowestLife) lowestLife = boss->life;
    }
    ASSERT_EQ(boss->update, Stage1BossDying) << "life left " << boss->life << " after "
                                              << fightFrames << " frames";
    EXPECT_LT(lowestLife, 1);
    EXPECT_EQ(boss->hitMode, HIT_NONE);
    Hold(0);

    // The dying sequence ends in the two pickups: the stage waits for the
    // ship, which flies into the extra life.
    CMover* extend = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (extend = Pickup(CollectExtendItem)) != nullptr; }, 400));
    EXPECT_FALSE(boss->IsActive());
    ASSERT_NE(Pickup(CollectGaugeItem), nullptr);
    Frames(200);
    EXPECT_EQ(gameWorld.stageContext.stagePhase, PHASE_BOSS);
    CMover* clear = nullptr;
    for (int i = 0; i < 600 && !(clear = Find(gameWorld.screenObjects, StageClearWait)); i++) {
        SteerTo(*extend);
        ASSERT_TRUE(Frame());
    }
    Hold(0);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(Pickup(CollectExtendItem), nullptr);
    EXPECT_EQ(Pickup(CollectGaugeItem), nullptr); // the other one went with it
    EXPECT_EQ(gameWorld.stageContext.stagePhase, PHASE_STAGE_CLEAR);
    EXPECT_EQ(playData.progress[PLAY_ORIGINAL], 2);

    // The tally counts to its end on its own and goes into the score: no
    // miss, the stage's stars and the run's stars.
    ASSERT_TRUE(RunUntil([&] { return clear->update == StageClearTally; }, 400));
    EXPECT_EQ(CountActive(gameWorld.stars), 0);
    const int64_t before = int64_t{runScore.high} * SCORE_UNIT + runScore.low;
    ASSERT_GT(starTotal, 0);
    const int64_t bonus = 10 * int64_t{SCORE_UNIT} + 10000 * int64_t{BLUE_STAR + RED_STAR} +
                          10000 * int64_t{starTotal};
    ASSERT_TRUE(RunUntil([&] { return clear->update == StageClearFinish; }, 3000));
    EXPECT_EQ(noMissFlag, 1);
    // The total's low part may end at exactly one unit (9, 100,000,000).
    EXPECT_EQ(int64_t{clear->maxLife} * SCORE_UNIT + clear->life, bonus);
    ASSERT_TRUE(RunUntil([&] { return clear->update == ToBeContinuedWait; }, 400));
    EXPECT_EQ(int64_t{runScore.high} * SCORE_UNIT + runScore.low, before + bonus);

    // "PRESS SHOT BUTTON GO TO NEXT STAGE", then the loader brings stage 2.
    Frames(151);
    Tap(SHOT);
    EXPECT_EQ(clear->update, NextStageFade);
    ASSERT_TRUE(RunUntil([] { return Find(gameWorld.screenObjects, StageLoadController) != nullptr; }, 300));
    ASSERT_TRUE(RunUntil([] { return currentStage == 2 && Section() == Stage2StartController; }, 3000));
    ASSERT_TRUE(RunUntil([] { return Counter() >= 100; }, 200));
    EXPECT_EQ(Section(), Stage2StartController);
    EXPECT_EQ(ship.processRoutine, ShipProcess);
    EXPECT_EQ(replayState, REPLAY_RECORDING);
}

} // namespace

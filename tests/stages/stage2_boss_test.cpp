// The stage 2 boss spawned into the running world: its entry and phase-1
// timings per mode, its six arms, the phase starts and what they pay, its
// death into the wreck and the reward, a full air-enemy pool while its arms
// grow, and its one-phase revival in stage 5.
#include <cstdint>
#include <functional>

#include "core/play_data.h"
#include "core/score.h"
#include "core/stage_assets.h"
#include "core/world_update.h"
#include "frontend/stage_clear.h"
#include "player/boss_rewards.h"
#include "stage2_fight.h"

namespace {

int64_t Score() { return int64_t{runScore.high} * SCORE_UNIT + runScore.low; }

struct ArmParts {
    int roots = 0, joints = 0, tips = 0;
};

// Arm parts still on the body (not broken off).
ArmParts CountArmParts() {
    ArmParts n;
    for (CEnemy& e : gameWorld.airEnemies) {
        if (!e.IsActive()) continue;
        n.roots += e.update == Stage2BossArmRootEntry || e.update == Stage2BossArmRootFollow;
        n.joints += e.onDestroyed == Stage2BossJointDestroyed && e.update != Stage2BossJointDebris;
        n.tips += e.onDestroyed == Stage2BossTipDestroyed && e.update != Stage2BossTipDebris;
    }
    return n;
}

class Stage2Boss : public Stage2Fight {
protected:
    void SetUp() override {
        Stage2Fight::SetUp();
        currentStage = 2;
        gameWorld.scene = GameplayFrame;
        gameWorld.stageController = IdleStageController;
        gameWorld.playerShip.x = 360;
        gameWorld.playerShip.y = 450;
    }
    void TearDown() override {
        CancelPendingStageClear();
        Stage2Fight::TearDown();
    }

    void SpawnBoss() {
        SpawnStage2Boss(110, 680);
        boss = Boss();
        ASSERT_NE(boss, nullptr);
    }
    // Steps until done() holds; how many steps the boss made meanwhile.
    int32_t StepUntil(const std::function<bool()>& done, int cap) {
        const int32_t age = boss->age;
        for (int i = 0; !done(); i++) {
            if (i >= cap) {
                ADD_FAILURE() << "not reached in " << cap << " steps";
                return -1;
            }
            Invincible();
            if (!Frame()) return -1;
        }
        return boss->age - age;
    }
    // The ship flies onto one of the boss's reward pickups.
    static void TakeAPickup() {
        CMover* pickup = nullptr;
        for (CMover& o : gameWorld.stars)
            if (o.IsActive() && o.update == RewardItemFloat) pickup = &o;
        ASSERT_NE(pickup, nullptr);
        // A frame under soft slow may run no step.
        for (int i = 0; i < 5 && pickup->IsActive(); i++) {
            gameWorld.playerShip.x = pickup->x;
            gameWorld.playerShip.y = pickup->y;
            ASSERT_TRUE(Frame());
        }
        EXPECT_FALSE(pickup->IsActive());
    }
    int32_t StepUntilState(MoverRoutine state, int cap) {
        return StepUntil([&] { return boss->update == state; }, cap);
    }

    CMover* boss = nullptr;
};

class Stage2BossModes : public Stage2Boss, public ::testing::WithParamInterface<int32_t> {};

TEST_P(Stage2BossModes, EntryArmsAndPhase1Timings) {
    gameMode = GetParam();
    ASSERT_NO_FATAL_FAILURE(SpawnBoss());
    static constexpr int32_t kLife[3] = {640000, 730000, 800000};
    EXPECT_EQ(boss->life, kLife[gameMode]);
    EXPECT_EQ(CountArmParts().roots, 6);
    EXPECT_GE(StepUntilState(Stage2BossSettle, 1000), 0);
    EXPECT_EQ(boss->layer, 17);
    // Untouchable until settle step 49, when the arms have grown.
    EXPECT_GE(StepUntil([&] { return boss->timer == 49; }, 100), 0);
    EXPECT_EQ(boss->hitMode, HIT_NONE);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(boss->hitMode, HIT_NORMAL);
    EXPECT_EQ(boss->draw, DrawStage2Boss);

    // The settle ends once the backward scroll is back at -1; the last arm
    // grew at its step 60.
    EXPECT_GE(StepUntilState(Stage2BossHover, 700), 0);
    EXPECT_LE(Stage().scrollVY, -1);
    const ArmParts arms = CountArmParts();
    EXPECT_EQ(arms.roots, 6);
    EXPECT_EQ(arms.joints, 18);
    EXPECT_EQ(arms.tips, 6);
    static constexpr int32_t kHover[3] = {40, 400, 400};
    EXPECT_EQ(StepUntilState(Stage2BossMuzzleBarrage, 500), kHover[gameMode]);
    EXPECT_EQ(StepUntilState(Stage2BossHover, 500), 420);
    EXPECT_EQ(boss->timer, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, Stage2BossModes,
                         ::testing::Values(MODE_SIMPLE, MODE_ORIGINAL, MODE_UNLIMITED));

TEST_F(Stage2Boss, PhaseStartsPayThePhaseJustEnded) {
    struct Case {
        int32_t damage1, damage2; // ORIGINAL: thresholds at 240000 and 530000 taken
        int64_t paid1, paid2;
        MoverRoutine state1;
    };
    const Case cases[] = {
        {240000, 290000, 30000, 45000, Stage2BossPhase2Damaged},
        {530000, 0, 30000, 0, Stage2BossPhase3Damaged}, // the first marker passed over
    };
    for (const Case& c : cases) {
        ResetWorld();
        ASSERT_NO_FATAL_FAILURE(SpawnBoss());
        ASSERT_GE(StepUntilState(Stage2BossHover, 1500), 0);
        const int32_t m = gameWorld.playerShip.multiplier;
        int64_t before = Score();
        boss->Damage(c.damage1, WEAPON_MAIN, 0);
        ASSERT_TRUE(Frame()); // the markers see it
        ASSERT_TRUE(Frame()); // the phase starts
        EXPECT_EQ(boss->update, c.state1);
        EXPECT_EQ(Score() - before, c.paid1 * m);
        EXPECT_EQ(Stage().scrollVY, -2);
        if (!c.damage2) {
            EXPECT_EQ(boss->scoreValue, 60000);
            EXPECT_EQ(boss->hitMode, HIT_NORMAL);
            continue;
        }
        EXPECT_EQ(boss->scoreValue, 45000);
        before = Score();
        boss->Damage(c.damage2, WEAPON_MAIN, 0);
        ASSERT_TRUE(Frame());
        ASSERT_TRUE(Frame());
        EXPECT_EQ(boss->update, Stage2BossPhase3Damaged);
        EXPECT_EQ(Score() - before, c.paid2 * m);
        EXPECT_EQ(boss->scoreValue, 60000);
    }
}

TEST_F(Stage2Boss, AKillThatAlsoPassesAThresholdStaysAKill) {
    ASSERT_NO_FATAL_FAILURE(SpawnBoss());
    ASSERT_GE(StepUntilState(Stage2BossHover, 1500), 0);
    const int64_t before = Score();
    const int32_t m = gameWorld.playerShip.multiplier;
    boss->Damage(boss->life + 5, WEAPON_MAIN, 0); // both thresholds and the death at once
    EXPECT_EQ(Score() - before, 30000 * m);
    for (int i = 0; i < 5; i++) {
        ASSERT_TRUE(Frame());
        EXPECT_EQ(boss->update, Stage2BossWreck);
    }
}

TEST_F(Stage2Boss, TheWreckBurnsThenDropsTheReward) {
    ASSERT_NO_FATAL_FAILURE(SpawnBoss());
    ASSERT_GE(StepUntilState(Stage2BossHover, 1500), 0);
    boss->Damage(boss->life, WEAPON_MAIN, 0);
    EXPECT_EQ(boss->update, Stage2BossWreck);
    EXPECT_EQ(boss->hitMode, HIT_NONE);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(softSlow, 1); // for as long as it burns
    const ArmParts left = CountArmParts();
    EXPECT_EQ(left.roots + left.joints + left.tips, 0); // all broke off
    int steps = 0;
    while (boss->IsActive()) {
        EXPECT_NE(Stage().stagePhase, PHASE_STAGE_CLEAR);
        ASSERT_TRUE(Frame());
        ASSERT_LT(++steps, 1000);
    }
    EXPECT_EQ(boss->age, 410);
    EXPECT_LT(Stage().scrollVY, -0.5); // sped up backwards while it burned
    EXPECT_NE(Stage().stagePhase, PHASE_STAGE_CLEAR);
    ASSERT_NO_FATAL_FAILURE(TakeAPickup()); // the reward starts the clear
    EXPECT_EQ(Stage().stagePhase, PHASE_STAGE_CLEAR);
}

TEST_F(Stage2Boss, AFullAirPoolLeavesArmsOutAndTheFightStillEnds) {
    ASSERT_NO_FATAL_FAILURE(SpawnBoss());
    // Room for one arm only (the right lower one, grown first): the upper
    // tips that end the drop and the left lower tip never come.
    int32_t free = 128 - CountActive(gameWorld.airEnemies);
    for (CEnemy& e : gameWorld.airEnemies) {
        if (free == 5) break;
        if (e.IsActive()) continue;
        e.Init(0, -900, 0, 0, nullptr);
        e.hitMode = HIT_NONE;
        e.update = DoNothing;
        free--;
    }
    ASSERT_GE(StepUntilState(Stage2BossHover, 1500), 0);
    const ArmParts arms = CountArmParts();
    EXPECT_EQ(arms.tips, 1);
    EXPECT_EQ(arms.joints, 3);
    EXPECT_EQ(CountActive(gameWorld.airEnemies), 127); // no half-made arm
    for (CEnemy& e : gameWorld.airEnemies) {
        if (e.IsActive() && e.onDestroyed == Stage2BossJointDestroyed) {
            ASSERT_NE(e.parent, nullptr);
            ASSERT_NE(e.target, nullptr);
        }
    }

    boss->Damage(240000, WEAPON_MAIN, 0);
    // Through the whole phase-2 cycle: the drop lands, the three slams end.
    int n = 0;
    for (MoverRoutine state : {Stage2BossLiftOff, Stage2BossDrop, Stage2BossLanded,
                               Stage2BossRightSlam, Stage2BossLeftSlam, Stage2BossDoubleSlam,
                               Stage2BossFanVolley}) {
        ASSERT_GE(StepUntilState(state, 2000), 0) << "state " << n << " never came";
        n++;
        if (state == Stage2BossLeftSlam || state == Stage2BossDoubleSlam) {
            ASSERT_GE(StepUntilState(Stage2BossArmCycle, 600), 0);
            EXPECT_EQ(boss->timer, state == Stage2BossLeftSlam ? 301 : 451);
        }
    }
    EXPECT_TRUE(boss->IsActive());
    boss->Damage(boss->life, WEAPON_MAIN, 0);
    ASSERT_GE(StepUntil([] { return !Boss(); }, 1000), 0);
    ASSERT_NO_FATAL_FAILURE(TakeAPickup());
    EXPECT_TRUE(Cleared());
}

TEST_F(Stage2Boss, Stage5RevivalIsOnePhaseWithoutReward) {
    struct Case {
        int32_t mode, life;
    };
    for (const Case c : {Case{MODE_SIMPLE, 50000}, Case{MODE_UNLIMITED, 165000}}) {
        ResetWorld();
        currentStage = 5;
        gameMode = c.mode;
        Stage().scrollY = 1000; // far enough in to be hit
        Stage().scrollVY = 0.5;
        SpawnStage2Boss(360, 400);
        boss = Boss();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->life, c.life);
        EXPECT_EQ(boss->scoreValue, 60000);
        EXPECT_EQ(boss->update, Stage2BossSettle);
        EXPECT_EQ(boss->brightness, 220);
        EXPECT_EQ(CountActive(gameWorld.screenObjects), 0); // no gauge, no markers
        EXPECT_EQ(playData.progress[gameMode == MODE_SIMPLE ? PLAY_SIMPLE : PLAY_UNLIMITED], 3);

        ASSERT_GE(StepUntilState(Stage2BossHover, 200), 0);
        EXPECT_EQ(boss->timer, 0);
        EXPECT_EQ(CountArmParts().tips, 6);
        boss->Damage(boss->life, WEAPON_MAIN, 0);
        ASSERT_GE(StepUntilState(StageBossBlowUp, 20), 0);
        EXPECT_EQ(boss->age, 6); // handed over at wreck age 5, whose step still ran
        ASSERT_GE(StepUntil([&] { return !boss->IsActive(); }, 400), 0);
        EXPECT_EQ(boss->age, 240);
        EXPECT_EQ(Stage().scrollVY, 0.4000000059604645);
        for (int i = 0; i < 20; i++) ASSERT_TRUE(Frame());
        EXPECT_NE(Stage().stagePhase, PHASE_STAGE_CLEAR);
        EXPECT_FALSE(StageClearPending());
        currentStage = 2;
    }
}

TEST_F(Stage2Boss, TheHatchCannonImageGoesStraightToTheBlowUp) {
    CEnemy& hatch = gameWorld.bosses[0];
    hatch.Init(300, 200, 0, 0, mapCannonEX_base);
    hatch.SetLife(1000);
    hatch.onDestroyed = Stage2BossDeath;
    hatch.age = 77;
    hatch.Damage(1000, WEAPON_MAIN, 0);
    EXPECT_EQ(hatch.update, StageBossBlowUp);
    EXPECT_EQ(hatch.age, 0);
    EXPECT_EQ(hatch.hitMode, HIT_NONE);
}

} // namespace

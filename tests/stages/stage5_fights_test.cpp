// Stage 5's mid-boss and boss through the real frame loop: lives and
// thresholds by mode, the silent rise, the crushing, the phase flow with
// its payments, the route and the end of the fight, and the retried spawns
// of both when their pools are full.
#include "core/angles.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "core/score.h"
#include "enemies/tanks.h"
#include "frontend/stage_clear.h"
#include "stage_run.h"
#include "stages/final_boss.h"
#include "stages/stage5_objects.h"

namespace {

// The fixture runs the gameplay frame with an idle controller, so only the spawned bodies act.
// TearDown resets the stage select, continues and final-boss route that the tests change, and
// cancels any pending clear.
class Stage5Fight : public StageRun {
protected:
    void SetUp() override {
        StageRun::SetUp();
        gameWorld.scene = GameplayFrame;
        gameWorld.stageController = IdleStageController;
        gameWorld.playerShip.x = 360;
        gameWorld.playerShip.y = 420;
    }
    void TearDown() override {
        CancelPendingStageClear();
        stageSelectStage = 0;
        continuesUsed = 0;
        finalBossRoute = 0;
        StageRun::TearDown();
    }
    static void Invincible() { gameWorld.playerShip.hitRoutine = IgnoreShipHit; }
    // Invincible is reapplied before each frame, so whatever changed the hit routine in the last
    // step cannot end the run. The loop stops at the first failing Frame.
    bool Frames(int n) {
        for (int i = 0; i < n; i++) {
            Invincible();
            if (!Frame()) return false;
        }
        return true;
    }
    template <size_t N>
    static CMover* Find(CEnemy (&pool)[N], MoverRoutine death) {
        for (CEnemy& e : pool)
            if (e.IsActive() && e.onDestroyed == death) return &e;
        return nullptr;
    }
    static CMover* MidBoss() { return Find(gameWorld.groundEnemies, Stage5MidBossDeath); }
    static CMover* Boss() { return Find(gameWorld.bosses, Stage5BossDeath); }
    // The score is split into a high part in units of 100000000 and a low part below that. For
    // example, high 1 and low 5 give 100000005.
    static int64_t Score() { return int64_t(runScore.high) * 100000000 + runScore.low; }
    static int32_t LiveBullets() {
        return CountActive(gameWorld.enemyBullets) + CountActive(gameWorld.enemyBulletsLower) +
               CountActive(gameWorld.enemyLaserEmitters);
    }
    // Damage through the markers: the loss lands, the marker fires in the
    // next step and the phase start runs in the one after.
    bool Lose(CMover* body, int32_t total) {
        // Only the part of `total` not yet lost is applied, so the body ends exactly `total` below
        // its max. For example, with max 300000, life 250000 and total 150000, it takes 100000 and
        // ends at 150000.
        body->Damage(total - (body->maxLife - body->life), WEAPON_MAIN, 0);
        return Frames(2);
    }
};

TEST_F(Stage5Fight, MidBossLifeAndThresholdByMode) {
    struct Case {
        int32_t mode, life, threshold;
    };
    // One point short of the threshold keeps the first attack running, and reaching it starts
    // phase 2. SIMPLE and ORIGINAL share 300000/150000; UNLIMITED raises both.
    for (const Case c : {Case{MODE_SIMPLE, 300000, 150000}, Case{MODE_ORIGINAL, 300000, 150000},
                         Case{MODE_UNLIMITED, 350000, 180000}}) {
        ResetWorld();
        gameMode = c.mode;
        SpawnStage5MidBoss(360, 980, 0, -13);
        CMover* b = MidBoss();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->maxLife, c.life);
        EXPECT_EQ(Stage().stagePhase, PHASE_MIDBOSS);
        ASSERT_TRUE(Lose(b, c.threshold - 1));
        EXPECT_EQ(b->update, Stage5MidBossAttack) << c.mode;
        ASSERT_TRUE(Lose(b, c.threshold));
        EXPECT_EQ(b->update, Stage5MidBossPhase2Intro) << c.mode;
    }
}

TEST_F(Stage5Fight, MidBossRisesSilentlyCrushingTanksButNotItsCannons) {
    SpawnStage5MidBoss(360, 980, 0, -13);
    CMover* b = MidBoss();
    ASSERT_NE(b, nullptr);
    CMover* right = b->children[1];
    ASSERT_NE(right, nullptr);
    CMover* tank = SpawnTank01(360, 700, DegToRad(90), 0, DoNothing, 3, nullptr);
    ASSERT_NE(tank, nullptr);
    const int64_t score = Score();
    // Bullets are checked on every one of the 199 steps, so any shot during the rise fails at its
    // step.
    for (int i = 0; i < 199; i++) {
        ASSERT_TRUE(Frames(1));
        ASSERT_EQ(LiveBullets(), 0) << "step " << i;
    }
    // The slot may be reused after the crush, so the check is that this slot no longer holds a
    // tank with its destruction routine.
    EXPECT_FALSE(tank->IsActive() && tank->onDestroyed == Tank01Destroyed);
    EXPECT_EQ(Score(), score); // crushed unpaid
    EXPECT_TRUE(right->IsActive());
    EXPECT_LT(b->y, 200);
}

TEST_F(Stage5Fight, MidBossPaysItsPhaseChangeAndDeathAndClearsThePhase) {
    SpawnStage5MidBoss(360, 240, 0, 0);
    CMover* b = MidBoss();
    ASSERT_NE(b, nullptr);
    int64_t score = Score();
    // The phase change pays 50000 straight to the score. It leaves scoreValue at 60000, which the
    // kill below pays.
    ASSERT_TRUE(Lose(b, 150000));
    EXPECT_EQ(Score() - score, 50000);
    EXPECT_EQ(b->scoreValue, 60000);
    score = Score();
    b->Damage(b->life, WEAPON_MAIN, 0);
    EXPECT_EQ(b->update, Stage5MidBossDying);
    // The phase returns to normal at the kill itself, not at the end of the dying.
    EXPECT_EQ(Stage().stagePhase, PHASE_NORMAL);
    EXPECT_EQ(Score() - score, 60000);
    ASSERT_TRUE(Frames(320));
    EXPECT_FALSE(b->IsActive());
    EXPECT_FALSE(b->children[1]->IsActive()); // the cannons went with it, unpaid
}

TEST_F(Stage5Fight, FullGroundPoolKeepsTheMidBossDueUntilASlotFrees) {
    gameWorld.stageController = Stage5MidController;
    Stage().scrollY = 7400;
    Stage().scrollVY = 9.995;
    Stage().scrollX = -1500;
    // AllocObject is called until it returns null, which fills every ground slot with a held slot
    // that cannot be hit.
    while (CEnemy* g = AllocObject(gameWorld.groundEnemies)) {
        g->Init(0, 0, 0, 0, nullptr);
        g->hitMode = HIT_NONE;
    }
    ASSERT_TRUE(Frames(1));
    // This one frame hands over to the pre-final section and enters the mid-boss phase, even
    // though no slot is free for the body.
    EXPECT_EQ(Section(), Stage5PreFinalController);
    EXPECT_EQ(Stage().stagePhase, PHASE_MIDBOSS);
    ASSERT_TRUE(Frames(5));
    EXPECT_EQ(MidBoss(), nullptr);
    // Freeing a single slot is enough: the due spawn takes it on the next step.
    gameWorld.groundEnemies[40].Vanish();
    ASSERT_TRUE(Frames(1));
    CMover* b = MidBoss();
    ASSERT_NE(b, nullptr);
    b->Damage(b->life, WEAPON_MAIN, 0);
    EXPECT_EQ(Stage().stagePhase, PHASE_NORMAL); // the pre-final section goes on
}

TEST_F(Stage5Fight, BossIsUntouchableUntilAge2407) {
    SpawnStage5Boss(360, 490);
    CMover* b = Boss();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Stage().stagePhase, PHASE_BOSS);
    // The extra boss update stays off while the entry runs and is cleared when the first attack
    // starts, as checked below.
    EXPECT_EQ(gameWorld.bossExtraUpdateOff, 1);
    // The entry reads the age before its move: the step that starts at age
    // 2407 is the first that can be hit.
    while (b->age < 2407) {
        ASSERT_EQ(b->hitMode, HIT_NONE) << "age " << b->age;
        ASSERT_TRUE(Frames(1));
    }
    EXPECT_EQ(b->update, Stage5BossEnter);
    EXPECT_EQ(b->brightness, 253);
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(b->update, Stage5BossPhase1AttackA);
    EXPECT_EQ(b->hitMode, HIT_NORMAL);
    EXPECT_EQ(gameWorld.bossExtraUpdateOff, 0);
}

TEST_F(Stage5Fight, RouteIsFixedAtTheSpawn) {
    struct Case {
        int32_t stageSelect, progress, continues, route;
    };
    // With stage select 5, stored progress picks the route: 10 gives 0, 11 and 12 give 1, and 13
    // gives 2. In a normal run, route 1 needs no continues, and one continue gives 0.
    const Case cases[] = {{5, 10, 0, 0}, {5, 11, 0, 1}, {5, 12, 0, 1}, {5, 13, 0, 2},
                          {0, 0, 0, 1},  {0, 0, 1, 0}};
    for (const Case& c : cases) {
        ResetWorld();
        finalBossRoute = 0;
        stageSelectStage = c.stageSelect;
        continuesUsed = c.continues;
        playData.progress[PlayDataModeIndex(gameMode)] = c.progress;
        SpawnStage5Boss(360, 490);
        EXPECT_EQ(finalBossRoute, c.route) << c.stageSelect << " " << c.progress << " " << c.continues;
    }
    // The stored progress is put back to zero so that later tests see a fresh record.
    playData.progress[PlayDataModeIndex(gameMode)] = 0;
}

// The whole fight on each route: the markers pay the phase just ended, the
// death pays 90000, and age 510 of the dying ends the stage.
TEST_F(Stage5Fight, PhasesPayAndTheDyingEndsTheStageOnEveryRoute) {
    for (const int32_t route : {0, 1}) {
        ResetWorld();
        CancelPendingStageClear();
        continuesUsed = route == 0 ? 1 : 0; // a normal run: route 1 without a continue
        finalBossRoute = 0;
        currentStage = 5;
        SpawnStage5Boss(360, 300);
        CMover* b = Boss();
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(finalBossRoute, route);
        // Jumping the age near the end of the entry, with brightness at 253, makes the body
        // hittable within two frames without playing the full entry.
        b->age = 2399;
        b->brightness = 253;
        ASSERT_TRUE(Frames(2));
        ASSERT_EQ(b->hitMode, HIT_NORMAL);
        // The losses add up, since Lose takes the total lost so far. Each row pays the phase that
        // ended: 45000, 60000, then 75000.
        const struct {
            int32_t loss, paid;
            MoverRoutine next;
        } kPhases[] = {{200000, 45000, Stage5BossBreakBackground},
                       {600000, 60000, Stage5BossBurning},
                       {945000, 75000, Stage5BossTransform}};
        for (const auto& p : kPhases) {
            const int64_t score = Score();
            ASSERT_TRUE(Lose(b, p.loss));
            EXPECT_EQ(b->update, p.next);
            EXPECT_EQ(Score() - score, p.paid);
        }
        const int64_t score = Score();
        b->Damage(b->life, WEAPON_MAIN, 0);
        EXPECT_EQ(Score() - score, 90000);
        ASSERT_EQ(b->update, Stage5BossDying);
        // After 509 frames of dying the body is still on the field and the stage is not cleared.
        // The 510th frame ends both.
        ASSERT_TRUE(Frames(509));
        EXPECT_TRUE(b->IsActive());
        EXPECT_NE(Stage().stagePhase, PHASE_STAGE_CLEAR);
        ASSERT_TRUE(Frames(1));
        EXPECT_FALSE(b->IsActive());
        // Route 0 clears the stage; route 1 clears the phase and hands over
        // to the final boss's rolling form.
        if (route == 0) {
            EXPECT_EQ(Stage().stagePhase, PHASE_STAGE_CLEAR);
        } else {
            EXPECT_EQ(Stage().stagePhase, PHASE_NORMAL);
            const CMover* rolling = FindFinalBoss();
            ASSERT_NE(rolling, nullptr);
            EXPECT_EQ(rolling->update, FinalBossRollingIntro);
            EXPECT_EQ(currentStage, 6);
        }
    }
}

TEST_F(Stage5Fight, LostBitsCostTheBody200AndTheirSocketsFire) {
    SpawnStage5Boss(360, 240);
    CMover* b = Boss();
    ASSERT_NE(b, nullptr);
    // Forcing the arm phase with timer 19 lets one frame bring every arm out.
    b->hitMode = HIT_NORMAL;
    b->update = Stage5BossArmPhase;
    b->timer = 19;
    ASSERT_TRUE(Frames(1));
    int arms = 0;
    for (int q = 0; q < STAGE5_BOSS_ARMS; q++) arms += b->children[q] && b->children[q]->IsActive();
    EXPECT_EQ(arms, STAGE5_BOSS_ARMS);
    CMover* arm = b->children[3];
    CMover* bit = arm->children[0];
    const int32_t life = b->life;
    // The bit takes 999 damage, but the body loses a fixed 200. The bit's arm goes inactive, which
    // leaves its socket empty.
    bit->Damage(999, WEAPON_MAIN, 0);
    EXPECT_EQ(b->life, life - 200);
    EXPECT_FALSE(arm->IsActive());
    // The empty socket fires at t mod 30 = 6 (ORIGINAL).
    const int32_t before = CountActive(gameWorld.enemyBulletsLower);
    while (b->timer % 30 != 6) ASSERT_TRUE(Frames(1));
    EXPECT_GT(CountActive(gameWorld.enemyBulletsLower), before);
}

TEST_F(Stage5Fight, FullBossesPoolKeepsTheBossDueUntilASlotFrees) {
    gameWorld.stageController = Stage5FinalController;
    // The scroll is placed so that the final section reaches its boss spawn within the two frames
    // below. The filled pool then keeps the spawn due.
    Stage().scrollY = 4199.8;
    Stage().scrollVY = 0.4;
    while (CEnemy* e = AllocObject(gameWorld.bosses)) {
        e->Init(0, 0, 0, 0, nullptr);
        e->hitMode = HIT_NONE;
    }
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(Stage().stagePhase, PHASE_BOSS);
    EXPECT_EQ(Boss(), nullptr);
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE5_BOSS);
    // Freeing one slot is enough for the due boss to appear on the next frame.
    gameWorld.bosses[5].Vanish();
    ASSERT_TRUE(Frames(1));
    EXPECT_NE(Boss(), nullptr);
}

} // namespace

/*
 * Drives the final boss through the frame loop or calls its routines directly, checking the entry
 * section's wait, the scroll sway, lives per mode, the rolling form's untouchable intro and
 * barrier, its phase ring, the shell's route decision, the escape and true-form endings, the star
 * shower and spawns into a full pool. The anonymous helpers count objects by pointer and routine
 * in gameWorld's pools, and FillLargeEnemies stands in for a crowded screen. Tests that loop over
 * cases call ResetWorld at the end of each case, because StartFight does not reset the world
 * first.
 */
#include <gtest/gtest.h>

#include "core/my_ship.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "final_boss_fight.h"
#include "frontend/stage_clear.h"
#include "platform/testing.h"
#include "player/stars.h"

namespace {

// Takes a plain array and its length rather than a pool, so it can count the background layers,
// whose count the entry section changes.
int CountActiveIn(const CMover* pool, size_t n) {
    int c = 0;
    for (size_t i = 0; i < n; i++) c += pool[i].IsActive();
    return c;
}

// Lock points riding on the boss.
int LockPointsOn(const CMover* boss) {
    int c = 0;
    // Goes by the parent pointer alone, so a shell reusing the rolling form's slot counts whatever
    // still points at that slot.
    for (const CEnemy& e : gameWorld.airEnemies) c += e.IsActive() && e.parent == boss;
    return c;
}

// Fills the free slots of largeEnemies with inert objects; their slots.
std::vector<CEnemy*> FillLargeEnemies() {
    std::vector<CEnemy*> filler;
    // Runs until AllocObject returns null, so every free slot is taken; the fillers sit off-screen
    // at -500 with HIT_NONE, out of the fight.
    while (CEnemy* e = AllocObject(gameWorld.largeEnemies)) {
        e->Init(-500, -500, 0, 0, nullptr);
        e->hitMode = HIT_NONE;
        filler.push_back(e);
    }
    return filler;
}

CMover* FirstStageClear() {
    // The first active screen object in StageClearWait, which is where a stage clear shows itself
    // here.
    for (CMover& o : gameWorld.screenObjects)
        if (o.IsActive() && o.update == StageClearWait) return &o;
    return nullptr;
}

// A substring test on the current music's path, so a bare name such as "boss-LastA" matches.
bool MusicIs(const char* file) { return plat::test::CurrentMusic().path.find(file) != std::string::npos; }

} // namespace

TEST_F(FinalBossFight, TheEntryWaitsForTheHandOverThenSetsTheArena) {
    gameMode = MODE_ORIGINAL;
    Start(5, 0);
    gameWorld.stageController = FinalBossEntryController;
    Stage().stagePhase = PHASE_BOSS;
    // The start count and layer count are taken before stepping, so the checks at 214 and 215 show
    // that nothing changed while the section waited.
    const int starts = plat::test::CurrentMusic().starts;
    const int layers = CountActiveIn(gameWorld.backgroundLayers, std::size(gameWorld.backgroundLayers));
    ASSERT_TRUE(Step(20));
    EXPECT_EQ(Section(), FinalBossEntryController);
    EXPECT_EQ(plat::test::CurrentMusic().starts, starts);
    EXPECT_EQ(CountActiveIn(gameWorld.backgroundLayers, std::size(gameWorld.backgroundLayers)), layers);

    // A value far from 1, so the check at 222 shows the fight section reset the counter rather
    // than finding it there.
    Stage().STAGE_COUNTER = 500;
    HandOver();
    ASSERT_TRUE(Step());
    EXPECT_EQ(Section(), FinalBossFightController);
    EXPECT_TRUE(MusicIs("boss-LastA"));
    EXPECT_EQ(Stage().STAGE_COUNTER, 1); // F starts again
    ASSERT_TRUE(Step());
    EXPECT_EQ(Stage().stagePhase, PHASE_BOSS);
    EXPECT_EQ(CountActiveIn(gameWorld.backgroundLayers, std::size(gameWorld.backgroundLayers)), 1);
    EXPECT_EQ(currentStage, 6);
}

TEST(FinalBossSections, TheScrollSways) {
    struct Case {
        StageController section;
        double v, position, expected;
    };
    const Case cases[] = {
        {FinalBossFightController, 0.05, 300, 0.05 * 1.005},  // speeding up
        {FinalBossFightController, 0.1, 300, 0.1},            // cruising
        {FinalBossFightController, 0.2, 300, 0.2},            // faster stays
        {FinalBossFightController, 0.2, 451, 0.2 * 0.995},    // braking past the bound
        {FinalBossFightController, 0.02, 451, -0.02},         // turning back
        {FinalBossFightController, -0.02, 99, 0.02},
        {FinalBossFightController, -0.05, 300, -0.05 * 1.005},
        {FinalBossFightController, 0, 300, 0},                // 0 stays 0 ...
        {FinalBossFightController, 0, 500, 0},
        {FinalBossFightController, 0, 99, 0.02},              // ... below the lower bound
        {FinalBossTrueFormController, 0.2, 300, 0.2 * 1.01},
        {FinalBossTrueFormController, 0.3, 300, 0.3},
        {FinalBossTrueFormController, 0.2, 451, 0.2 * 0.99},
    };
    // Each case runs the section once on a fresh StageContext; for example, 0.2 at 451 in the
    // fight section becomes 0.2 × 0.995 = 0.199, while 0 at 99 is kicked up to 0.02.
    for (const Case& c : cases) {
        StageContext s;
        s.STAGE_COUNTER = 1;
        s.scrollVY = c.v;
        s.scrollY = c.position;
        s.scrollX = 300;
        c.section(&s);
        EXPECT_DOUBLE_EQ(s.scrollVY, c.expected) << c.v << " at " << c.position;
        EXPECT_DOUBLE_EQ(s.scrollVX, 0) << "a still sideways scroll stays still";
    }
    // The sideways bound: 0.2 at x 601 brakes to 0.199, and a default context comes out in
    // PHASE_BOSS.
    StageContext s;
    s.scrollVX = 0.2;
    s.scrollX = 601;
    s.scrollY = 300;
    FinalBossFightController(&s);
    EXPECT_DOUBLE_EQ(s.scrollVX, 0.2 * 0.995);
    EXPECT_EQ(s.stagePhase, PHASE_BOSS);
}

TEST_F(FinalBossFight, LivesByMode) {
    struct Case {
        int32_t mode, rolling, trueForm;
    };
    // FinalBoss*Life reads gameMode at call time, so switching the mode between calls is enough.
    for (const Case& c : {Case{MODE_SIMPLE, 360000, 170000}, Case{MODE_ORIGINAL, 450000, 340000},
                          Case{MODE_UNLIMITED, 475000, 500000}}) {
        gameMode = c.mode;
        EXPECT_EQ(FinalBossRollingLife(), c.rolling);
        EXPECT_EQ(FinalBossTrueFormLife(), c.trueForm);
    }
}

TEST_F(FinalBossFight, TheRollingFormIsUntouchableUntilLitAndOpensAt608) {
    StartFight(MODE_ORIGINAL, 2);
    CMover* boss = Boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(Progress(), 11);
    EXPECT_EQ(LockPointsOn(boss), 2);
    // An invincible ship with timer 0 would raise the barrier once the form is lit, yet hitMode
    // must stay HIT_NONE until age 412.
    gameWorld.playerShip.processRoutine = ShipInvinciblePhase; // even so: no barrier yet
    gameWorld.playerShip.timer = 0;
    const int lit = StepUntil([&] { return boss->hitMode != HIT_NONE; }, 600);
    EXPECT_EQ(boss->age, 413); // the step that read age 412
    EXPECT_EQ(gameWorld.airEnemies[0].hitMode, boss->hitMode);
    EXPECT_GT(lit, 0);
    EXPECT_EQ(boss->brightness, 255);
    // Put back so the barrier does not come up while waiting for the opening at 608.
    gameWorld.playerShip.processRoutine = ShipProcess;
    ASSERT_GT(StepUntil([&] { return boss->update != FinalBossRollingIntro; }, 400), 0);
    EXPECT_EQ(boss->update, FinalBossRollingScatter);
    EXPECT_EQ(boss->age, 608);
}

TEST_F(FinalBossFight, TheBarrierStandsWhileTheShipIsNewlyInvincible) {
    struct Case {
        int32_t mode, timer;
        bool barrier;
    };
    // The barrier stands while timer is below 105, 135 or 165 for SIMPLE, ORIGINAL or UNLIMITED;
    // SIMPLE at 120 has none, ORIGINAL at 120 does.
    const Case cases[] = {
        {MODE_SIMPLE, 0, true},      {MODE_SIMPLE, 104, true},      {MODE_SIMPLE, 105, false},
        {MODE_SIMPLE, 120, false}, // a half-gauge burst raises none
        {MODE_ORIGINAL, 134, true},  {MODE_ORIGINAL, 135, false},   {MODE_ORIGINAL, 120, true},
        {MODE_UNLIMITED, 164, true}, {MODE_UNLIMITED, 165, false},
    };
    CEnemy boss;
    CMyShip& ship = gameWorld.playerShip;
    for (const Case& c : cases) {
        gameMode = c.mode;
        ship.processRoutine = ShipInvinciblePhase;
        ship.timer = c.timer;
        // Called on a bare CEnemy, so only the ship's state and gameMode decide the result.
        FinalBossBarrierState(&boss);
        EXPECT_EQ(boss.hitMode, c.barrier ? HIT_ARMOURED : HIT_NORMAL) << c.mode << " " << c.timer;
        EXPECT_EQ(boss.boxLeft, c.barrier ? 70 : 20);
        EXPECT_EQ(boss.drawAsPart, c.barrier ? DrawFinalBossBarrier : DoNothing);
    }
    // Outside ShipInvinciblePhase there is no barrier even at timer 0.
    ship.processRoutine = ShipProcess;
    ship.timer = 0;
    FinalBossBarrierState(&boss);
    EXPECT_EQ(boss.hitMode, HIT_NORMAL);
}

// Scatter, Chase, Barrage and Dash in turn, each ending only on a rolling
// frame 0 within 8 steps of its timer test; UNLIMITED fires the most.
TEST_F(FinalBossFight, ThePhasesRingInTurn) {
    StartFight(MODE_UNLIMITED, 2);
    CMover* boss = Boss();
    ASSERT_NE(boss, nullptr);
    ASSERT_GT(StepUntil([&] { return boss->update == FinalBossRollingScatter; }, 700), 0);
    struct Phase {
        MoverRoutine next;
        int lo, hi;
    };
    const Phase ring[] = {{FinalBossRollingChase, 801, 808},
                          {FinalBossRollingBarrage, 701, 719},
                          {FinalBossRollingDash, 1401, 1408},
                          {FinalBossRollingScatter, 901, 908}};
    int bullets = 0;
    for (const Phase& p : ring) {
        const MoverRoutine current = boss->update;
        // Boss steps, not frames: soft slow skips some frames' logic.
        const int start = boss->age;
        // The 3000-frame cap stops a stuck phase from hanging the test; the next EXPECT then
        // reports the wrong routine.
        for (int frames = 0; boss->update == current && frames < 3000; frames++) {
            ASSERT_TRUE(Step());
            bullets = std::max(bullets, CountActive(gameWorld.enemyBullets) + CountActive(gameWorld.enemyBulletsLower));
        }
        const int steps = boss->age - start;
        EXPECT_EQ(boss->update, p.next);
        EXPECT_GE(steps, p.lo);
        EXPECT_LE(steps, p.hi);
        ASSERT_TRUE(boss->IsActive());
    }
    EXPECT_GT(bullets, 200);
}

TEST_F(FinalBossFight, TheShellOpensThenTakesItsRoute) {
    struct Case {
        int32_t selectStage, continues, route;
        bool trueForm;
    };
    const Case cases[] = {
        {0, 0, 1, true},   // a normal run without a continue always meets the true form
        {0, 1, 1, false},  // a continue during the rolling form: the escape
        {5, 0, 1, false},  // single-stage play keeps its route
        {5, 0, 2, true},
    };
    for (const Case& c : cases) {
        // One number per case, e.g. {5, 0, 2} traces as 502.
        SCOPED_TRACE(c.selectStage * 100 + c.continues * 10 + c.route);
        StartFight(MODE_ORIGINAL, c.route);
        stageSelectStage = c.selectStage;
        continuesUsed = c.continues;
        ASSERT_GT(StepUntil([] { return Boss() && Boss()->hitMode == HIT_NORMAL; }, 500), 0);
        CMover* rolling = Boss();
        Finish(rolling);
        // With the rolling form gone, Boss() finds the shell in another slot.
        CMover* shell = Boss();
        ASSERT_NE(shell, nullptr);
        ASSERT_NE(shell, rolling);
        EXPECT_FALSE(rolling->IsActive());
        EXPECT_EQ(shell->update, FinalBossOpening);
        // Untouchable throughout: rumbling to 199, bursting at 200, open to 240.
        for (int t = 1; t <= 240; t++) {
            ASSERT_TRUE(Step());
            ASSERT_EQ(shell->update, FinalBossOpening) << t;
            ASSERT_EQ(shell->hitMode, HIT_NONE);
            if (t == 199) {
                EXPECT_EQ(shell->images, closeRoll);
            }
            if (t == 200) {
                EXPECT_EQ(shell->images, finalH_open);
            }
        }
        ASSERT_TRUE(Step());
        EXPECT_EQ(shell->hitMode, HIT_NORMAL);
        EXPECT_EQ(shell->update, c.trueForm ? FinalBossTrueForm : FinalBossEscape);
        EXPECT_EQ(finalBossRoute, c.trueForm ? 2 : c.route);
        EXPECT_EQ(Section(), c.trueForm ? FinalBossTrueFormController : FinalBossFightController);
        if (c.trueForm) EXPECT_TRUE(MusicIs("boss-LastB"));
        else EXPECT_EQ(shell->life, FINAL_BOSS_ESCAPE_LIFE);
        // stageSelectStage is cleared by hand because StartFight does not set it.
        ResetWorld();
        stageSelectStage = 0;
    }
}

TEST_F(FinalBossFight, TheEscapeClearsTheStageAboveTheScreen) {
    StartFight(MODE_ORIGINAL, 1);
    continuesUsed = 1;
    CMover* boss = ToDecision();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->update, FinalBossEscape);
    // 100000 damage leaves the escape running, so it ends only by flying off the top.
    boss->Damage(100000, WEAPON_MAIN, 0); // shot at, it flies on
    EXPECT_EQ(boss->update, FinalBossEscape);
    ASSERT_GT(StepUntil([&] { return !boss->IsActive(); }, 600), 0);
    EXPECT_LT(boss->y, -200);
    EXPECT_NE(FirstStageClear(), nullptr);
    EXPECT_EQ(Progress(), 12);
    ASSERT_TRUE(Step());
    EXPECT_EQ(Stage().stagePhase, PHASE_BOSS); // the fight section holds it through the clear
}

TEST_F(FinalBossFight, TheTrueFormDiesIn860StepsThenTheClearStarts) {
    StartFight(MODE_ORIGINAL, 2);
    CMover* boss = ToDecision();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->update, FinalBossTrueForm);
    EXPECT_EQ(Progress(), 13);
    // After 100 steps factorX has grown past 5.
    ASSERT_TRUE(Step(100));
    EXPECT_GT(boss->factorX, 5.0); // the veil deepens
    Finish(boss);
    EXPECT_EQ(boss->update, FinalBossDying);
    EXPECT_EQ(boss->hitMode, HIT_NONE);
    int steps = 0;
    // Stops at 1000 steps, and the stage clear must stay absent while the boss is active, so the
    // clear starts on its death step.
    while (boss->IsActive() && steps < 1000) {
        ASSERT_TRUE(Step());
        steps++;
        if (boss->IsActive()) {
            EXPECT_EQ(FirstStageClear(), nullptr);
        }
    }
    EXPECT_EQ(steps, FINAL_BOSS_DYING_STEPS);
    EXPECT_NE(FirstStageClear(), nullptr);
    EXPECT_EQ(Progress(), 14);
}

// Both kills pay their reward at once; only a full-capacity volley makes
// the explosions of the dying sequence throw stars after it.
TEST_F(FinalBossFight, AFullVolleyKillShowersStars) {
    // thrown[0] is the capacity - 1 kill, thrown[1] the full-capacity kill.
    int thrown[2] = {};
    for (int full = 0; full < 2; full++) {
        StartFight(MODE_SIMPLE, 2);
        CMover* boss = ToDecision();
        ASSERT_NE(boss, nullptr);
        const int32_t capacity = gameWorld.playerShip.lockCapacity;
        ASSERT_GT(capacity, 1);
        // Cancelled bullets turn into stars too: none here.
        VanishPool(gameWorld.enemyBullets);
        VanishPool(gameWorld.enemyBulletsLower);
        Finish(boss, full ? capacity : capacity - 1);
        for (int i = 0; i < 150; i++) {
            ASSERT_TRUE(Step());
            // The first three steps are skipped so the kill reward's own stars are left out.
            if (i < 3) continue; // the kill reward's own
            for (const CMover& star : gameWorld.stars)
                thrown[full] += star.IsActive() && star.age == 1 && star.extraUpdate == StarBounce;
        }
        ResetWorld();
    }
    EXPECT_EQ(thrown[0], 0);
    // Over 147 counted steps, two stars every third step gives about 98, well above 60.
    EXPECT_GT(thrown[1], 60); // two per third step
}

// A spawn into a full pool stays due and comes on the first free step.
TEST_F(FinalBossFight, TheRollingFormComesOnceASlotIsFree) {
    gameMode = MODE_ORIGINAL;
    Start(5, 0);
    finalBossRoute = 2;
    gameWorld.stageController = FinalBossEntryController;
    std::vector<CEnemy*> filler = FillLargeEnemies();
    // The spawn finds no slot, so no boss appears, and the stage and progress stay at 5 and 0.
    HandOver();
    EXPECT_EQ(Boss(), nullptr);
    EXPECT_EQ(currentStage, 5);
    EXPECT_EQ(Progress(), 0);
    ASSERT_TRUE(Step(30));
    EXPECT_EQ(Boss(), nullptr);
    // Freeing one known slot shows the due spawn takes exactly that slot on the next step.
    filler[7]->Vanish();
    ASSERT_TRUE(Step());
    ASSERT_NE(Boss(), nullptr);
    EXPECT_EQ(Boss(), filler[7]);
    EXPECT_NEAR(Boss()->x, 360, 1);
    EXPECT_EQ(currentStage, 6);
    EXPECT_EQ(Progress(), 11);
    ASSERT_TRUE(Step(30));
    // A second spawn would have to take another slot, so a steady count after 30 more steps shows
    // the spawn happened only once.
    EXPECT_EQ(CountActive(gameWorld.largeEnemies), 16); // spawned once
}

// With no other slot the shell takes the rolling form's, and the rolling
// form's lock points and gauge leave with it.
TEST_F(FinalBossFight, TheShellComesWhenThePoolIsFull) {
    StartFight(MODE_ORIGINAL, 2);
    ASSERT_GT(StepUntil([] { return Boss() && Boss()->hitMode == HIT_NORMAL; }, 500), 0);
    CMover* rolling = Boss();
    // Filled only after the rolling form can be hit, so the shell has no slot but the rolling
    // form's own.
    FillLargeEnemies();
    Finish(rolling);
    CMover* shell = Boss();
    ASSERT_EQ(shell, rolling);
    EXPECT_EQ(shell->update, FinalBossOpening);
    ASSERT_TRUE(Step(2));
    // These two lock points ride on the reused slot, while no screen object, such as a gauge,
    // keeps it as its parent.
    EXPECT_EQ(LockPointsOn(shell), 2);
    int gauges = 0;
    for (const CMover& o : gameWorld.screenObjects) gauges += o.IsActive() && o.parent == shell;
    EXPECT_EQ(gauges, 0);
    ASSERT_GT(StepUntil([&] { return shell->update != FinalBossOpening; }, 300), 0);
    EXPECT_EQ(shell->update, FinalBossTrueForm);
}

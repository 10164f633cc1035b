// The stage 4 boss spawned into the running world: life and markers by
// mode, the entry, the markers over the first phase, what lost parts cost,
// the second-phase fire interval, the destruction and its reward, and a
// bosses pool too full for all its parts.
#include <vector>

#include "core/hooks.h"
#include "enemies/boss_phase_markers.h"
#include "enemies/launched_mine.h"
#include "frontend/stage_clear.h"
#include "player/boss_rewards.h"
#include "stage4_fight.h"

namespace {

struct ModeCase {
    int32_t mode, life, loss2, loss3;
};

class Stage4Boss : public Stage4Fight {
protected:
    void SetUp() override {
        Stage4Fight::SetUp();
        gameWorld.playerShip.Init(0);
        FightOnly();
    }
    void TearDown() override {
        CancelPendingStageClear();
        Stage4Fight::TearDown();
    }
    void SpawnBoss(double x = -30, double y = -200) {
        SpawnStage4Boss(x, y);
        boss = Boss();
        ASSERT_NE(boss, nullptr);
    }
    // The first marker's damage; the phase starts run in the next step.
    void ReachPhase2() {
        boss->life = boss->maxLife - Stage4BossPhase2Loss();
        ASSERT_NO_FATAL_FAILURE(Steps(2));
        ASSERT_EQ(boss->update, Stage4BossPhase2Breakup);
    }
    void StepUntil(MoverRoutine update, int cap) {
        for (int i = 0; i < cap && boss->update != update; i++) ASSERT_NO_FATAL_FAILURE(Steps(1));
        ASSERT_EQ(boss->update, update);
    }
    static CMover* Part(ImageHandle* images) {
        auto find = [images](auto& pool) -> CMover* {
            for (CEnemy& e : pool)
                if (e.IsActive() && e.images == images) return &e;
            return nullptr;
        };
        if (CMover* p = find(gameWorld.bosses)) return p;
        if (CMover* p = find(gameWorld.largeEnemies)) return p;
        return find(gameWorld.airEnemies);
    }
    // Frames until the body's age (soft slow skips some steps).
    void StepToAge(int32_t age) {
        for (int i = 0; i < 2000 && boss->age < age; i++) ASSERT_NO_FATAL_FAILURE(Steps(1));
        ASSERT_EQ(boss->age, age);
    }
    CMover* boss = nullptr;
};

class Stage4BossModes : public Stage4Boss, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(Stage4BossModes, TakesItsModesLifeAndTwoMarkers) {
    const ModeCase& c = GetParam();
    gameMode = c.mode;
    ASSERT_NO_FATAL_FAILURE(SpawnBoss());
    EXPECT_EQ(boss->life, c.life);
    std::vector<double> notches;
    for (const CMover& o : gameWorld.screenObjects)
        if (o.IsActive() && o.update == UpdateBossPhaseMarker) notches.push_back(o.x);
    ASSERT_EQ(notches.size(), 2u);
    EXPECT_EQ(notches[0], BossPhaseMarkerX(c.life, c.loss2));
    EXPECT_EQ(notches[1], BossPhaseMarkerX(c.life, c.loss3));
    // Seven parts in bosses: two side units, the face and four plates.
    EXPECT_EQ(CountActive(gameWorld.bosses), 7);
    for (int i = 0; i < 4; i++) ASSERT_NE(boss->children[i], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, Stage4BossModes,
                         ::testing::Values(ModeCase{MODE_SIMPLE, 510000, 180000, 360000},
                                           ModeCase{MODE_ORIGINAL, 760000, 250000, 540000},
                                           ModeCase{MODE_UNLIMITED, 800000, 250000, 540000}),
                         [](const auto& info) { return std::to_string(info.param.mode); });

TEST_F(Stage4Boss, EntryHandsOverAfter168StepsNear396_226) {
    gameMode = MODE_ORIGINAL;
    ASSERT_NO_FATAL_FAILURE(SpawnBoss());
    int steps = 0;
    while (boss->update == Stage4BossEnter && steps < 400) {
        ASSERT_NO_FATAL_FAILURE(Steps(1));
        steps++;
    }
    EXPECT_EQ(steps, 168);
    EXPECT_EQ(boss->update, Stage4BossPhase1CycleA);
    EXPECT_NEAR(boss->x, 396, 2);
    EXPECT_NEAR(boss->y, 226, 2);
}

TEST_F(Stage4Boss, AMarkerReplacesWhateverFirstPhaseRoutineRuns) {
    gameMode = MODE_ORIGINAL;
    for (MoverRoutine r : {Stage4BossEnter, Stage4BossPhase1CycleA, Stage4BossPhase1CycleB,
                           Stage4BossPhase1CycleC}) {
        ResetWorld();
        ASSERT_NO_FATAL_FAILURE(SpawnBoss(360, 150));
        boss->update = r;
        boss->timer = 123;
        boss->life = boss->maxLife - Stage4BossPhase2Loss();
        ASSERT_NO_FATAL_FAILURE(Steps(1));
        EXPECT_EQ(boss->update, Stage4BossPhase2Start);
        ASSERT_NO_FATAL_FAILURE(Steps(1));
        EXPECT_EQ(boss->update, Stage4BossPhase2Breakup);
        EXPECT_EQ(boss->scoreValue, 65000);
    }
}

TEST_F(Stage4Boss, ALostWingCostsAFifthOfAQuarterOfTheLifeAndTenSteps) {
    gameMode = MODE_ORIGINAL;
    ASSERT_NO_FATAL_FAILURE(SpawnBoss(360, 150));
    ASSERT_NO_FATAL_FAILURE(Steps(3));
    CMover* wing = Part(wingL);
    ASSERT_NE(wing, nullptr);
    boss->life -= 12345; // any current life
    const int32_t life = boss->life;
    const double factor = boss->factorX;
    wing->Damage(wing->life, 0, 0);
    EXPECT_EQ(boss->life, life - life / 20);
    EXPECT_EQ(boss->factorX, factor + 10);
    EXPECT_EQ(wing->update, Stage4BossPartWreck);
    // It burns for 111 steps, then leaves three fin legs on the body.
    ASSERT_NO_FATAL_FAILURE(Steps(112));
    EXPECT_FALSE(wing->IsActive() && wing->images == wingL);
    EXPECT_EQ(Count(gameWorld.largeEnemies, FinLegUpdate), 3);
}

// Wings and bays go when the second phase begins (10 + 10 + 4 + 4 on the
// 1 of the spawn), and each side unit the player destroyed adds 4.
TEST_F(Stage4Boss, SecondPhaseFiresEvery91Or87Or83Steps) {
    gameMode = MODE_ORIGINAL;
    for (int unitsLost = 0; unitsLost <= 2; unitsLost++) {
        ResetWorld();
        ASSERT_NO_FATAL_FAILURE(SpawnBoss(360, 150));
        boss->update = Stage4BossPhase1CycleA;
        ASSERT_NO_FATAL_FAILURE(Steps(2));
        int lost = 0;
        for (CEnemy& e : gameWorld.bosses)
            if (lost < unitsLost && e.IsActive() && e.update == SideUnitUpdate) {
                e.Damage(e.life, 0, 0);
                lost++;
            }
        ASSERT_NO_FATAL_FAILURE(ReachPhase2());
        ASSERT_NO_FATAL_FAILURE(StepUntil(Stage4BossPhase2Attack, 600));
        const int32_t k = 120 - static_cast<int32_t>(boss->factorX);
        EXPECT_EQ(k, 91 - 4 * unitsLost);
        // The first volley of bullets into the lower pool comes at the
        // first multiple of k past 100.
        int32_t firedAt = 0;
        for (int i = 0; i < 400 && !firedAt; i++) {
            const int32_t before = CountActive(gameWorld.enemyBulletsLower);
            ASSERT_NO_FATAL_FAILURE(Steps(1));
            if (CountActive(gameWorld.enemyBulletsLower) > before) firedAt = boss->timer;
        }
        EXPECT_EQ(firedAt, 2 * k) << unitsLost;
    }
}

TEST_F(Stage4Boss, DestructionTakes410StepsAndDropsTheRewardWhereItEnds) {
    gameMode = MODE_ORIGINAL;
    ASSERT_NO_FATAL_FAILURE(SpawnBoss(360, 150));
    ASSERT_NO_FATAL_FAILURE(ReachPhase2());
    boss->life = boss->maxLife - Stage4BossPhase3Loss();
    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage4BossPhase3Attack, 1000));
    ASSERT_NO_FATAL_FAILURE(Steps(400)); // the plates open
    boss->Damage(boss->life, 0, 0);
    EXPECT_EQ(boss->update, Stage4BossDying);
    EXPECT_EQ(PlayingTrack(), -1);
    ASSERT_NO_FATAL_FAILURE(StepToAge(409));
    ASSERT_TRUE(boss->IsActive());
    EXPECT_EQ(CountActive(gameWorld.bosses), 0) << "the parts end with the first dying step";
    const double x = boss->x, y = boss->y, vx = boss->vx, vy = boss->vy;
    const int32_t before = CountActive(gameWorld.stars);
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_FALSE(boss->IsActive());
    int32_t pickups = 0;
    for (const CMover& s : gameWorld.stars)
        if (s.IsActive() && s.update == RewardItemFloat) {
            pickups++;
            EXPECT_NEAR(s.y, y + vy, 30) << "dropped where the body ended";
            EXPECT_NEAR(s.x, x + vx, 30);
        }
    EXPECT_EQ(pickups, 2);
    EXPECT_GE(CountActive(gameWorld.stars), before + 2);
}

// With the bosses pool nearly full the plates, face and reload cannons are
// missing; nothing breaks and the side units still open and throw mines.
TEST_F(Stage4Boss, NearlyFullBossesPoolLeavesPartsOutButTheFightGoesOn) {
    gameMode = MODE_ORIGINAL;
    for (int i = 0; i < 6; i++) {
        gameWorld.bosses[i].Init(0, -500, 0, 0, nullptr);
        gameWorld.bosses[i].hitMode = HIT_NONE;
    }
    ASSERT_NO_FATAL_FAILURE(SpawnBoss(360, 150));
    for (int i = 0; i < 4; i++) EXPECT_EQ(boss->children[i], nullptr);
    EXPECT_EQ(Count(gameWorld.bosses, SideUnitUpdate), 2);
    ASSERT_NO_FATAL_FAILURE(ReachPhase2());
    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage4BossPhase2Attack, 600));
    for (const CEnemy& e : gameWorld.bosses)
        if (e.IsActive() && e.update == SideUnitUpdate) {
            EXPECT_TRUE(IsSideUnitOpen(&e));
        }
    ASSERT_NO_FATAL_FAILURE(Steps(300)); // carriers come and go without cannons
    boss->life = boss->maxLife - Stage4BossPhase3Loss();
    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage4BossPhase3Cruise, 600));
    int32_t mines = 0;
    for (int i = 0; i < 120; i++) {
        ASSERT_NO_FATAL_FAILURE(Steps(1));
        mines = std::max(mines, Count(gameWorld.airEnemies, LaunchedMineUpdate));
    }
    EXPECT_GT(mines, 0);
    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage4BossPhase3Attack, 600));
    ASSERT_NO_FATAL_FAILURE(Steps(400)); // rings with no plates to wait for
    ASSERT_EQ(boss->update, Stage4BossPhase3Attack);
    boss->Damage(boss->life, 0, 0);
    ASSERT_NO_FATAL_FAILURE(StepToAge(409));
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_FALSE(Boss());
}

} // namespace

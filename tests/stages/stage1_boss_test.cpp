// The stage 1 boss body: rise, attack cycle codes by phase, side parts lost,
// death and the dying sequence, stepped through its own update.
#include <vector>

#include "core/run_state.h"
#include "core/world_draw.h"
#include "enemies/boss_parts.h"
#include "player/lock_on.h"
#include "stage_run.h"
#include "stages/stage1_objects.h"

namespace {

class Stage1BossTest : public StageRun {
protected:
    void SetUp() override {
        StageRun::SetUp();
        body = SpawnStage1Boss(362, 250);
        ASSERT_NE(body, nullptr);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; i++) body->update(body);
    }
    // The code the body publishes in the step it runs at this age.
    int32_t CodeAtAge(int32_t age) {
        body->age = age;
        Step();
        return body->timer;
    }
    CMover* body = nullptr;
};

TEST_F(Stage1BossTest, SpawnsUnhittableAndRisesIntoTheFight) {
    EXPECT_EQ(body->maxLife, 250000);
    EXPECT_EQ(body->maxLocks, 0);
    EXPECT_EQ(body->hitMode, HIT_NONE);
    EXPECT_EQ(Stage().stagePhase, PHASE_BOSS);
    Step(399);
    EXPECT_EQ(body->hitMode, HIT_NONE);
    EXPECT_EQ(body->draw, DrawObjectDamagedBright); // shown from age 115
    Step();
    EXPECT_EQ(body->age, 400);
    Step();
    EXPECT_EQ(body->hitMode, HIT_NORMAL);
    EXPECT_EQ(body->draw, DrawObjectDamaged);
}

TEST_F(Stage1BossTest, LifeByMode) {
    const int32_t lives[] = {200000, 250000, 320000};
    for (int32_t mode : {MODE_SIMPLE, MODE_ORIGINAL, MODE_UNLIMITED}) {
        gameMode = mode;
        CMover* b = SpawnStage1Boss(300, 250);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->life, lives[mode]);
    }
}

TEST_F(Stage1BossTest, AttackCodesFollowTheCycleOfEachPhase) {
    struct Case {
        int32_t age, phase1, phase2, phase3;
    };
    const Case cases[] = {
        {2000 + 0, 99, 99, 99},   {2000 + 79, 99, 99, 99},  {2000 + 80, 1, 11, 21},
        {2000 + 699, 1, 11, 21},  {2000 + 700, 98, 98, 98}, {2000 + 759, 98, 98, 98},
        {2000 + 760, 98, 12, 22}, {2000 + 819, 98, 12, 22}, {2000 + 820, 2, 12, 22},
        {2000 + 1400, 99, 99, 99}, {2000 + 1419, 99, 99, 99}, {2000 + 1420, 99, 13, 23},
        {2000 + 1450, 3, 13, 23}, {2000 + 1979, 3, 13, 23}, {2000 + 1980, 99, 99, 99},
    };
    for (const Case& c : cases) {
        body->update = Stage1BossPhase1;
        EXPECT_EQ(CodeAtAge(c.age), c.phase1) << c.age;
        body->update = Stage1BossPhase2;
        EXPECT_EQ(CodeAtAge(c.age), c.phase2) << c.age;
        body->update = Stage1BossPhase3;
        EXPECT_EQ(CodeAtAge(c.age), c.phase3) << c.age;
    }
}

TEST_F(Stage1BossTest, LosingSidePartsAdvancesPhasesAndTakesAFifthOfTheLife) {
    CMover part;
    part.x = body->x - 90; // the left part
    part.y = body->y;
    body->age = 1000; // code 2
    body->vx = body->vy = 0;
    Stage1BossLosePart(body, &part);
    EXPECT_EQ(body->update, Stage1BossPhase2);
    EXPECT_EQ(body->age, 1400);
    EXPECT_EQ(body->life, 250000 - 50000);
    EXPECT_NEAR(body->vx, 1, 1e-9); // pushed away from the part
    EXPECT_NEAR(body->vy, 0, 1e-9);
    // 99 for 20 steps, then the third attack of phase 2.
    for (int i = 0; i < 20; i++) {
        Step();
        EXPECT_EQ(body->timer, 99);
    }
    Step();
    EXPECT_EQ(body->timer, 13);

    Stage1BossLosePart(body, &part);
    EXPECT_EQ(body->update, Stage1BossPhase3);
    EXPECT_EQ(body->age, 2000);
    EXPECT_EQ(body->life, 200000 - 40000);
}

TEST_F(Stage1BossTest, DeathRunsTheDyingSequenceAndVanishesAfter350Steps) {
    const int32_t destroyed = enemiesDestroyed;
    body->age = 500;
    body->Damage(body->life, WEAPON_MAIN, 0);
    EXPECT_EQ(body->update, Stage1BossDying);
    EXPECT_EQ(body->hitMode, HIT_NONE);
    EXPECT_EQ(body->age, 0);
    EXPECT_EQ(body->vy, 0.2);
    EXPECT_EQ(enemiesDestroyed, destroyed + 1);
    EXPECT_TRUE(body->IsActive());
    Step(STAGE1_BOSS_DYING_STEPS - 1);
    EXPECT_TRUE(body->IsActive());
    Step();
    EXPECT_FALSE(body->IsActive());
}

// A side part blown up in the same pass as the body must leave the wreck
// alone: its phase change would otherwise restart the fight and no reward
// would ever drop.
TEST_F(Stage1BossTest, PartLostWhileDyingLeavesTheBodyAlone) {
    body->Damage(body->life, WEAPON_MAIN, 0);
    Step(10);
    const int32_t age = body->age, life = body->life;
    CMover part;
    part.x = body->x + 95;
    part.y = body->y - 50;
    Stage1BossLosePart(body, &part);
    EXPECT_EQ(body->update, Stage1BossDying);
    EXPECT_EQ(body->age, age);
    EXPECT_EQ(body->life, life);
    EXPECT_EQ(body->vx, 0);
    Step(STAGE1_BOSS_DYING_STEPS - 10);
    EXPECT_FALSE(body->IsActive());
}

// Three lock points ride on the body (two guns' of 2 locks, the main gun's of
// 64), lockable once the body is; a life gauge comes with it.
TEST_F(Stage1BossTest, LockPointsAndLifeGauge) {
    std::vector<CMover*> parts;
    for (CEnemy& e : gameWorld.groundEnemies)
        if (e.IsActive() && e.images == hitPartImages) parts.push_back(&e);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]->maxLocks, 2);
    EXPECT_EQ(parts[1]->maxLocks, 2);
    EXPECT_EQ(parts[2]->maxLocks, 64);
    int gauges = 0;
    for (const CMover& o : gameWorld.screenObjects) gauges += o.IsActive() && o.update == BossHpGaugeUpdate;
    EXPECT_EQ(gauges, 1);

    CMyShip& ship = gameWorld.playerShip;
    ship.lockCapacity = 200;
    auto locksOn = [&](CMover* part) {
        int n = 0;
        for (; n < 300; n++) {
            ship.lockSightRadius = 300;
            if (!ship.TryLock(part)) break;
        }
        return n;
    };
    Step(400);
    for (CMover* p : parts) p->update(p);
    EXPECT_EQ(locksOn(parts[0]), 0); // the body is still untouchable
    Step(1);
    for (CMover* p : parts) p->update(p);
    EXPECT_EQ(locksOn(parts[0]), 2);
    // The main gun's point takes locks while they stay below the body's life.
    EXPECT_EQ(locksOn(parts[2]), 64);
    body->life = 240 * 10;
    parts[2]->lockCount = 0;
    EXPECT_EQ(locksOn(parts[2]), 10);

    // Hits on a point are the body's.
    const int32_t life = body->life;
    parts[1]->Damage(300, WEAPON_MAIN, 0);
    parts[1]->update(parts[1]);
    EXPECT_EQ(body->life, life - 300);
    EXPECT_EQ(parts[1]->life, 99999999);
}

TEST_F(Stage1BossTest, CycleSkipGoesToTheNextBoundary) {
    const int32_t cases[][2] = {{0, 700}, {699, 700}, {700, 1400}, {1399, 1400},
                                {1400, 2000}, {1999, 2000}, {2100, 700}};
    for (const auto& c : cases) {
        body->age = c[0];
        SkipStage1BossCycle(body);
        EXPECT_EQ(body->age, c[1]) << c[0];
    }
}

} // namespace

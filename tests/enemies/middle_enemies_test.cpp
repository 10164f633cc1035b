// The middle enemies 01 to 06: the rolling entry and opening, the volleys
// by mode and age, the pod's fold, the hatch ship's counted frames, and
// bodies whose turrets found no free slot.
#include <vector>

#include "core/common_assets.h"
#include "core/world_draw.h"
#include "enemies/middle_enemy01.h"
#include "enemies/middle_enemy02_03.h"
#include "enemies/middle_enemy04_06.h"
#include "enemy_fixture.h"

namespace {

// Fixture helpers that step the whole world through UpdateWorld, so that the pools a body spawns
// into move along with it.
class MiddleEnemyTest : public EnemyTest {
protected:
    static void WorldStep(int32_t times = 1) {
        for (int32_t i = 0; i < times; i++) UpdateWorld(&gameWorld);
    }
    // Counts only active bullets in enemyBulletsLower drawn with bullet09_R, so that other bullets
    // in that pool are not taken for MiddleEnemy02's volleys.
    static int32_t LowerVolleyBullets() {
        int32_t n = 0;
        for (const CEnemyBullet& b : gameWorld.enemyBulletsLower)
            n += b.IsActive() && b.images == bullet09_R;
        return n;
    }
    // Steps until the update routine changes; the step it changed in.
    static int32_t StepsUntilLeaving(CMover* m, MoverRoutine from, int32_t limit = 1000) {
        for (int32_t step = 1; step <= limit; step++) {
            WorldStep();
            if (m->update != from) return step;
        }
        // The routine was still 'from' after limit steps; tests that assert a positive result fail
        // here.
        return -1;
    }
};

// Each case spawns a rolling body and counts the world steps until it leaves MiddleEnemy01Roll. A
// period of 3 opens at step 60 and a period of 1 at step 119. While rolling it holds 999990 life
// and no score. The opening sets the life from stage and mode: 1250 at stage 1, 2500 at stage 4 in
// ORIGINAL, 2000 at stage 4 in UNLIMITED. It also sets a score of 7600 and 15 item drops.
TEST_F(MiddleEnemyTest, RollingMiddleEnemy01OpensAfterItsTurnsWithTheLifeOfStageAndMode) {
    struct Case {
        int32_t period, stage, mode, openStep, life;
    };
    const Case cases[] = {
        {3, 1, MODE_ORIGINAL, 60, 1250},  {1, 1, MODE_ORIGINAL, 119, 1250},
        {1, 4, MODE_ORIGINAL, 119, 2500}, {1, 4, MODE_UNLIMITED, 119, 2000},
    };
    for (const Case& c : cases) {
        ResetAll();
        currentStage = c.stage;
        gameMode = c.mode;
        CMover* m = SpawnRollingMiddleEnemy01(300, -200, 0, 6, c.period);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->life, 999990);
        EXPECT_EQ(m->scoreValue, 0);
        // On failure the message shows which period gave the wrong step.
        EXPECT_EQ(StepsUntilLeaving(m, MiddleEnemy01Roll), c.openStep) << c.period;
        EXPECT_EQ(m->life, c.life) << c.stage << " " << c.mode;
        EXPECT_EQ(m->scoreValue, 7600);
        EXPECT_EQ(m->itemDrops, 15);
    }
}

TEST_F(MiddleEnemyTest, MiddleEnemy01AtTheCentreLineIsNudgedLeft) {
    CMover* m = SpawnRollingMiddleEnemy01(360, 100, 0, 0.5, 3);
    m->vy = 0.5; // braking ends at once; x stays on 360
    StepsUntilLeaving(m, MiddleEnemy01Roll);
    // A body exactly on x 360 leaves the roll with a vx of -0.05.
    EXPECT_DOUBLE_EQ(m->vx, -0.05);
}

TEST_F(MiddleEnemyTest, MiddleEnemy01FiresByModeAndStage) {
    // Eight straight-down bullets on ages of 50 in ORIGINAL stages 1 to 3;
    // lasers at age 150 from stage 4; nothing in SIMPLE.
    gameMode = MODE_ORIGINAL;
    CMover* m = SpawnMiddleEnemy01(300, 100, 0, 0);
    // Ages 1 to 49 give nothing, and the 50th step adds all eight bullets at once.
    WorldStep(49);
    EXPECT_EQ(Bullets(), 0);
    WorldStep();
    EXPECT_EQ(Bullets(), 8);

    ResetAll();
    currentStage = 4;
    m = SpawnMiddleEnemy01(300, 100, 0, 0);
    // From stage 4, step 150 brings two active laser emitters and no bullets.
    WorldStep(150);
    EXPECT_EQ(Bullets(), 0);
    EXPECT_EQ(CountActive(gameWorld.enemyLaserEmitters), 2);

    ResetAll();
    gameMode = MODE_SIMPLE;
    m = SpawnMiddleEnemy01(300, 100, 0, 0);
    WorldStep(200);
    EXPECT_EQ(Bullets(), 0);
    // Damage equal to its whole life kills it in a single call.
    m->Damage(m->life, WEAPON_MAIN, 0);
    EXPECT_EQ(CountActive(gameWorld.bursts), 0); // no bullet cancel in SIMPLE
}

TEST_F(MiddleEnemyTest, MiddleEnemy03VolleysComeAtAges100To120) {
    CMover* m = SpawnMiddleEnemy03(360, 50, 0, 0);
    ASSERT_NE(m, nullptr);
    std::vector<int32_t> volleys;
    // Calls the body's update directly instead of stepping the world, so bullets are not moved or
    // removed between counts. Each age whose call added exactly six bullets is recorded.
    for (int32_t age = 1; age <= 140; age++) {
        const int32_t before = Bullets();
        m->update(m);
        if (Bullets() - before == 6) volleys.push_back(age);
    }
    EXPECT_EQ(volleys, (std::vector<int32_t>{100, 110, 120}));
}

TEST_F(MiddleEnemyTest, MiddleEnemy02LifeIsFixedAtItsSpawn) {
    struct Case {
        int32_t shotLevel, stage, life;
    };
    // The life is read at spawn: 4000 by default, 6000 with shot level 1, 9000 at stage 5.
    for (const Case& c : {Case{0, 1, 4000}, Case{1, 1, 6000}, Case{0, 5, 9000}}) {
        ResetAll();
        Ship().shotLevel = c.shotLevel;
        currentStage = c.stage;
        SpawnMiddleEnemy02(300, 100, 0, 0, 1);
        // The body sits in largeEnemies[0]; the spawn's return value is not the body.
        EXPECT_EQ(gameWorld.largeEnemies[0].life, c.life);
    }
}

TEST_F(MiddleEnemyTest, MiddleEnemy02FoldsAndUnfoldsAndFiresOnlyAfterAPowerUp) {
    for (const int32_t level : {0, 1}) {
        ResetAll();
        Ship().shotLevel = level;
        SpawnMiddleEnemy02(360, 100, 0, 0, 1);
        CMover* m = &gameWorld.largeEnemies[0];
        // Arrive, then Unfold, then Attack. Each assert needs the routine to change within 1000
        // world steps.
        ASSERT_GT(StepsUntilLeaving(m, MiddleEnemy02Arrive), 0);
        EXPECT_EQ(CountActive(gameWorld.airEnemies), 8); // a lock point per gun
        ASSERT_GT(StepsUntilLeaving(m, MiddleEnemy02Unfold), 0);
        EXPECT_EQ(m->imageIndex, 31);
        // Its own steps only, so that no bullet leaves the field meanwhile.
        int32_t steps = 0;
        // The loop is capped at 200 so that a body stuck in Attack cannot hang the test.
        while (m->update == MiddleEnemy02Attack && steps < 200) {
            m->update(m);
            steps++;
        }
        EXPECT_EQ(steps, 81); // folds from age 50, then unfolds
        // Four volleys of eight, 32 bullets, only at shot level 1; none at level 0.
        EXPECT_EQ(LowerVolleyBullets(), level > 0 ? 4 * 8 : 0) << level;
    }
}

TEST_F(MiddleEnemyTest, MiddleEnemy02SinksForSixtyFourStepsAfterItsDeath) {
    // The spawn returns a turret, not the body.
    CMover* turret = SpawnMiddleEnemy02(360, 100, 0, 0, 1);
    ASSERT_NE(turret, nullptr);
    CMover* m = &gameWorld.largeEnemies[0];
    m->Damage(m->life, WEAPON_MAIN, 0);
    EXPECT_EQ(m->update, MiddleEnemy02Sinking);
    EXPECT_EQ(CountActive(gameWorld.bursts), 1); // its bullet cancel
    // One world step later the turret is gone with the body.
    WorldStep();
    EXPECT_FALSE(turret->IsActive()); // died with it
    // The body survives 63 world steps in all and vanishes on the 64th.
    WorldStep(62);
    EXPECT_TRUE(m->IsActive());
    WorldStep();
    EXPECT_FALSE(m->IsActive());
}

TEST_F(MiddleEnemyTest, MiddleEnemy04OpensOnlyAboveTheFiringLine) {
    // Spawned at y 300 it never leaves Enter in 200 steps, and its vy keeps growing past four
    // times the starting 0.5.
    CMover* low = SpawnMiddleEnemy04(300, 300, 0, 0.5);
    WorldStep(200);
    EXPECT_EQ(low->update, MiddleEnemy04Enter);
    EXPECT_GT(low->vy, 0.5 * 4); // sinks ever faster

    CMover* b = SpawnMiddleEnemy04(300, 100, 0, 0);
    // At y 100 it opens on the 101st step.
    EXPECT_EQ(StepsUntilLeaving(b, MiddleEnemy04Enter), 101);
    EXPECT_EQ(b->maxLife, 5000); // halved as the hatch opens
}

TEST_F(MiddleEnemyTest, MiddleEnemy04CountsOpenFramesByMode) {
    struct Case {
        int32_t mode, lastCount;
        bool closes;
    };
    // SIMPLE stops its count at 50 and stays in Attack. ORIGINAL and UNLIMITED count to 100 and
    // then switch to MiddleEnemy04Close.
    for (const Case& c : {Case{MODE_SIMPLE, 50, false}, Case{MODE_ORIGINAL, 100, true},
                          Case{MODE_UNLIMITED, 100, true}}) {
        ResetAll();
        gameMode = c.mode;
        CMover* b = SpawnMiddleEnemy04(300, 100, 0, 0);
        StepsUntilLeaving(b, MiddleEnemy04Enter);
        // The 400-step limit covers the longest count.
        StepsUntilLeaving(b, MiddleEnemy04Attack, 400);
        EXPECT_EQ(b->update == MiddleEnemy04Close, c.closes) << c.mode;
        EXPECT_EQ(b->timer, c.lastCount) << c.mode;
    }
}

TEST_F(MiddleEnemyTest, MiddleEnemy04HeadPaysOnlyBeforeTheFirstOpening) {
    CMover* b = SpawnMiddleEnemy04(300, 100, 0, 0);
    // The head is read from slot 4 of airParts.
    CMover* head = &gameWorld.airParts[4];
    ASSERT_EQ(head->update, MiddleEnemy04HeadUpdate);
    const int32_t destroyed = enemiesDestroyed;
    // Before any opening, killing the body counts six destroyed: the body, four cannons and the
    // head.
    b->Damage(b->life, WEAPON_MAIN, 0);
    WorldStep();
    EXPECT_FALSE(head->IsActive());
    EXPECT_EQ(enemiesDestroyed, destroyed + 6); // body, four cannons at score 0, head

    ResetAll();
    b = SpawnMiddleEnemy04(300, 100, 0, 0);
    StepsUntilLeaving(b, MiddleEnemy04Enter);
    const int32_t before = enemiesDestroyed;
    b->Damage(b->life, WEAPON_MAIN, 0);
    WorldStep();
    EXPECT_FALSE(gameWorld.airParts[4].IsActive());
    // After opening, only the body counts.
    EXPECT_EQ(enemiesDestroyed, before + 1); // its parts just vanished
}

TEST_F(MiddleEnemyTest, MiddleEnemy06CannonCountsOnlyAboveTheLine) {
    CMover* b = SpawnMiddleEnemy06(300, 100, 0, 0);
    ASSERT_NE(b, nullptr);
    CMover* c = b->children[0];
    ASSERT_NE(c, nullptr);
    // At y 100 the cannon's timer counts each of the 10 steps. Moved to y 400 and stopped, it
    // counts none of the next 10.
    WorldStep(10);
    EXPECT_EQ(c->timer, 10);
    b->y = 400;
    b->vy = 0;
    WorldStep(10);
    EXPECT_EQ(c->timer, 10);
}

// Middle enemies whose turrets found airParts full fly, fight and are drawn
// without them.
TEST_F(MiddleEnemyTest, BodiesWithoutTheirTurretsAreDrawnWithWhatTheyHave) {
    // With airParts full, every turret spawn fails. Each mode then runs 300 steps of update and
    // draw, and only the MiddleEnemy06 body is checked for non-null.
    for (int32_t mode : {MODE_SIMPLE, MODE_ORIGINAL, MODE_UNLIMITED}) {
        ResetAll();
        gameMode = mode;
        Fill(gameWorld.airParts);
        SpawnMiddleEnemy03(200, 100, 0, 0);
        SpawnMiddleEnemy02(300, 100, 0, 0, 1);
        SpawnMiddleEnemy04(400, 100, 0, 0);
        ASSERT_NE(SpawnMiddleEnemy06(500, 100, 0, 0), nullptr);
        for (int32_t i = 0; i < 300; i++) {
            WorldStep();
            DrawWorld(&gameWorld);
        }
    }
}

} // namespace

// The stage 2 mid-boss spawned into the running world: crushing large
// enemies on its way in, the life its core and pods cost, the cycle jump of
// a lost pod, and the one blow-up that ends the fight.
#include <vector>

#include "core/score.h"
#include "stage2_fight.h"

namespace {

int crushed = 0;
void RecordCrush(CMover* large) {
    crushed++;
    large->Vanish();
}

class Stage2MidBoss : public Stage2Fight {
protected:
    void SetUp() override {
        Stage2Fight::SetUp();
        crushed = 0;
        currentStage = 2;
        gameWorld.scene = GameplayFrame;
        gameWorld.stageController = IdleStageController;
        gameWorld.playerShip.x = 360;
        gameWorld.playerShip.y = 440;
        SpawnStage2MidBoss(360, -200);
        body = MidBoss();
        ASSERT_NE(body, nullptr);
    }

    // The core and the two arms, in the order the spawner made them.
    std::vector<CMover*> Parts() const {
        std::vector<CMover*> parts;
        for (CEnemy& e : gameWorld.bosses)
            if (e.IsActive() && e.parent == body) parts.push_back(&e);
        return parts;
    }
    void StepTo(int32_t age) {
        while (body->age < age) {
            Invincible();
            ASSERT_TRUE(Frame());
        }
    }

    CMover* body = nullptr;
};

TEST_F(Stage2MidBoss, SpawnsItsGroupAndTakesTheFight) {
    EXPECT_EQ(Stage().stagePhase, PHASE_MIDBOSS);
    EXPECT_EQ(body->life, STAGE2_MIDBOSS_LIFE);
    EXPECT_EQ(body->maxLocks, 0);
    ASSERT_EQ(Parts().size(), 3u);
    EXPECT_EQ(Parts()[0]->update, Stage2MidBossCoreUpdate);
    EXPECT_EQ(Parts()[1]->hitMode, HIT_NONE); // the arms cannot be hit while attached
    EXPECT_EQ(Parts()[2]->hitMode, HIT_NONE);
    EXPECT_EQ(body->children[0]->update, Stage2MainCannonUpdate);
}

TEST_F(Stage2MidBoss, CrushesLargeEnemiesOnlyFromAge45To199) {
    struct Case {
        int32_t age; // the body's age as its step begins
        bool crushed;
    };
    for (const Case c : {Case{44, false}, Case{45, true}, Case{199, true}, Case{200, false}}) {
        ASSERT_NO_FATAL_FAILURE(StepTo(c.age));
        CEnemy& large = gameWorld.largeEnemies[0];
        large.Init(body->x, body->y, 0, 0, nullptr);
        large.SetLife(5000);
        large.scoreValue = 3000;
        large.itemDrops = 4;
        large.boxLeft = large.boxRight = large.boxTop = large.boxBottom = 30;
        large.onDestroyed = RecordCrush;
        crushed = 0;
        ASSERT_TRUE(Frame());
        EXPECT_EQ(crushed, c.crushed ? 1 : 0) << c.age;
        if (c.crushed) {
            EXPECT_EQ(large.scoreValue, 0);
            EXPECT_EQ(large.itemDrops, 0);
        }
        large.Vanish();
    }
}

// Ages 400 to 599 of the first cycle: only the gun ports' rings fire (the
// core charges, the cannon and the arms wait), by mode.
TEST_F(Stage2MidBoss, RingVolleysByModeAndNoneInUnlimited) {
    struct Case {
        int32_t mode;
        std::vector<int32_t> rings; // bullets a port fires in each volley
    };
    const Case cases[] = {
        {MODE_ORIGINAL, {20, 10, 15, 20, 10, 15}}, // every 30 steps
        {MODE_SIMPLE, {6, 7, 5, 6, 7}},            // every 40 steps
        {MODE_UNLIMITED, {}},
    };
    for (const Case& c : cases) {
        ResetWorld();
        gameMode = c.mode;
        SpawnStage2MidBoss(360, -200);
        body = MidBoss();
        ASSERT_NO_FATAL_FAILURE(StepTo(399));
        std::vector<int32_t> volleys;
        while (body->age < 599) {
            Invincible();
            ASSERT_TRUE(Frame());
            int32_t fresh = 0;
            for (const CEnemyBullet& b : gameWorld.enemyBullets) fresh += b.IsActive() && b.age == 1;
            for (const CEnemyBullet& b : gameWorld.enemyBulletsLower) fresh += b.IsActive() && b.age == 1;
            if (fresh) volleys.push_back(fresh);
        }
        EXPECT_EQ(body->timer, MIDBOSS_CODE_CORE_CHARGE);
        // A port beside the field fires bullets that leave at once.
        ASSERT_EQ(volleys.size(), c.rings.size()) << c.mode;
        for (size_t i = 0; i < volleys.size(); i++)
            EXPECT_TRUE(volleys[i] == c.rings[i] || volleys[i] == 2 * c.rings[i]) << c.mode << " " << i;
    }
}

TEST_F(Stage2MidBoss, CoreAndPodsCostTheBodyLife) {
    struct Case {
        bool core;
        int32_t lifeBefore, lifeAfter;
    };
    const Case cases[] = {{true, 1000, 750}, {false, 1000, 600}, {false, 99, 99}, {true, 3, 3}};
    for (const Case& c : cases) {
        ResetWorld();
        SpawnStage2MidBoss(360, 100);
        body = MidBoss();
        const std::vector<CMover*> parts = Parts();
        body->life = c.lifeBefore;
        if (c.core) Stage2MidBossCoreDestroyed(parts[0]);
        else Stage2MidBossArmLost(parts[1]);
        EXPECT_EQ(body->life, c.lifeAfter) << c.core << " " << c.lifeBefore;
    }
    // Losing the core sends the living body into its pause while the core burns.
    EXPECT_EQ(body->update, Stage2MidBossCoreLost);
}

TEST_F(Stage2MidBoss, LosingPodsJumpsTheCycleThenStartsPhase4) {
    struct Case {
        MoverRoutine phase;
        int32_t age;
        MoverRoutine next;
        int32_t nextAge;
    };
    const Case cases[] = {
        {Stage2MidBossPhase2, 350, Stage2MidBossPhase3, 500},   // code 98 at once
        {Stage2MidBossPhase2, 700, Stage2MidBossPhase3, 1200},  // code 99, then 21 at 1350
        {Stage2MidBossPhase2, 1550, Stage2MidBossPhase3, 500},  // absolute, not within the cycle
        {Stage2MidBossPhase3, 900, Stage2MidBossPhase4, 0},
    };
    for (const Case& c : cases) {
        body->update = c.phase;
        body->age = c.age;
        Stage2MidBossArmLost(Parts()[1]);
        EXPECT_EQ(body->update, c.next) << c.age;
        EXPECT_EQ(body->age, c.nextAge) << c.age;
    }
}

TEST_F(Stage2MidBoss, BlowsUpOnceAndOnlyThenEndsTheFight) {
    ASSERT_NO_FATAL_FAILURE(StepTo(100));
    CMover* core = Parts()[0];
    const int64_t scoreBefore = int64_t{runScore.high} * SCORE_UNIT + runScore.low;
    body->Damage(body->life, WEAPON_MAIN, 0);
    EXPECT_EQ(body->update, Stage2MidBossDying);
    EXPECT_EQ(body->hitMode, HIT_NONE);
    const int64_t killPaid = int64_t{runScore.high} * SCORE_UNIT + runScore.low - scoreBefore;
    EXPECT_EQ(killPaid, 40000 * gameWorld.playerShip.multiplier);

    int steps = 0;
    while (body->IsActive()) {
        EXPECT_EQ(Stage().stagePhase, PHASE_MIDBOSS) << body->age;
        Invincible();
        ASSERT_TRUE(Frame());
        ASSERT_LT(++steps, 400);
    }
    EXPECT_EQ(body->age, 201);
    EXPECT_EQ(Stage().stagePhase, PHASE_NORMAL);
    // The arms broke off as falling wrecks; the core took the wreck's routine.
    for (CEnemy& e : gameWorld.bosses) {
        if (e.IsActive() && e.parent == body && &e != core) {
            EXPECT_EQ(e.update, Stage2MidBossPartFalling);
        }
    }
    EXPECT_EQ(core->update, Stage2MidBossCoreWreck);
}

TEST_F(Stage2MidBoss, ABurningCoreCanBeDestroyedAfterTheBody) {
    ASSERT_NO_FATAL_FAILURE(StepTo(100));
    CMover* core = Parts()[0];
    body->Damage(body->life, WEAPON_MAIN, 0);
    ASSERT_TRUE(Frame());
    ASSERT_EQ(core->update, Stage2MidBossCoreWreck);
    EXPECT_EQ(core->hitMode, HIT_NORMAL);
    const int64_t before = int64_t{runScore.high} * SCORE_UNIT + runScore.low;
    const int32_t m = gameWorld.playerShip.multiplier; // the kill's own award may raise it
    core->Damage(core->life, WEAPON_MAIN, 0);
    EXPECT_EQ(int64_t{runScore.high} * SCORE_UNIT + runScore.low - before, 25000 * m);
    EXPECT_EQ(core->hitMode, HIT_NONE);
    EXPECT_EQ(core->boxLeft, 70); // doubled
}

} // namespace

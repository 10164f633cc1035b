// The stage 3 mid-boss spawned into the running world: its course and its
// draws, crushing ground enemies on its way in, the phase change and the
// death with their rewards, the cannons of each phase, the walk off when
// unbeaten, and a kill that also passes its notch.
#include <cstdint>
#include <functional>
#include <set>

#include "core/common_assets.h"
#include "core/score.h"
#include "enemies/boss_phase_markers.h"
#include "platform/random.h"
#include "stage3_fight.h"

namespace {

int64_t Score() { return int64_t{runScore.high} * SCORE_UNIT + runScore.low; }

// The draws f makes from the generator, found by where the sequence resumes.
int DrawsMade(const std::function<void()>& f) {
    SeedRandom(1234);
    f();
    const int32_t next = RandomUpTo(1 << 30);
    SeedRandom(1234);
    for (int k = 0; k < 4000; k++)
        if (RandomUpTo(1 << 30) == next) return k;
    return -1;
}

int crushed = 0;
int32_t crushedScore = -1;
void RecordCrush(CMover* e) {
    crushed++;
    crushedScore = e->scoreValue;
    e->Vanish();
}

class Stage3MidBoss : public Stage3Fight {
protected:
    void SetUp() override {
        Stage3Fight::SetUp();
        crushed = 0;
        currentStage = 3;
        gameWorld.scene = GameplayFrame;
        gameWorld.stageController = IdleStageController;
        gameWorld.playerShip.x = 360;
        gameWorld.playerShip.y = 440;
        SpawnStage3MidBoss(750, 200);
        body = MidBoss();
        ASSERT_NE(body, nullptr);
    }

    static CMover* Find(CEnemy* pool, size_t n, MoverRoutine update) {
        for (size_t i = 0; i < n; i++)
            if (pool[i].IsActive() && pool[i].update == update) return &pool[i];
        return nullptr;
    }
    static CMover* MainCannon() { return Find(gameWorld.airParts, 128, Stage3MainCannonUpdate); }
    static CMover* CannonBase() { return Find(gameWorld.groundParts, 88, Stage3CannonBaseUpdate); }
    static int32_t Bullets() { return CountActive(gameWorld.enemyBullets); }

    void Steps(int n) {
        for (int i = 0; i < n; i++) {
            Invincible();
            ASSERT_TRUE(Frame());
        }
    }
    void StepTo(int32_t age) {
        while (body->age < age) ASSERT_NO_FATAL_FAILURE(Steps(1));
    }

    CMover* body = nullptr;
};

TEST_F(Stage3MidBoss, SpawnsItsGroupAndTakesTheFight) {
    EXPECT_EQ(Stage().stagePhase, PHASE_MIDBOSS);
    EXPECT_EQ(body->life, 300000);
    EXPECT_EQ(body->maxLocks, 0); // its lock point takes the locks
    EXPECT_EQ(body->scoreValue, 25000);
    EXPECT_EQ(body->layer, 3);
    ASSERT_NE(MainCannon(), nullptr);
    EXPECT_EQ(MainCannon()->life, 175000);
    ASSERT_NE(CannonBase(), nullptr);
    EXPECT_EQ(CannonBase()->hitMode, HIT_NONE);
    int markers = 0;
    for (const CMover& o : gameWorld.screenObjects) {
        if (!o.IsActive() || o.update != UpdateBossPhaseMarker) continue;
        markers++;
        EXPECT_EQ(o.x, 330);
    }
    EXPECT_EQ(markers, 1);
}

// The course by age mod 840: the walks draw ry, then rx (only ry toward x
// 335), on every walking step, also once the point is reached.
TEST_F(Stage3MidBoss, CourseSegmentsAndTheirDraws) {
    struct Case {
        int32_t age;
        double x, y;
        int draws;
        bool walks;
    };
    const Case cases[] = {
        {150 - 100, 240, 80, 2, true},  // standing on its target: still two draws
        {130, 300, 150, 0, false},      {190, 300, 150, 2, true},  {300, 400, 150, 1, true},
        {300, 300, 150, 0, false}, // already left of 335: it waits
        {450, 300, 150, 2, true},       {600, 300, 150, 0, false}, {660, 300, 150, 2, true},
        {750, 300, 150, 0, false},      {840 + 50, 300, 150, 2, true},
        {5001, 300, 150, 0, false}, // it stands for good
    };
    for (const Case& c : cases) {
        body->age = c.age;
        body->x = c.x;
        body->y = c.y;
        body->vx = body->vy = 5;
        EXPECT_EQ(DrawsMade([&] { Stage3MidBossMove(body); }), c.draws) << c.age;
        EXPECT_EQ(body->vx != 0 || body->vy != 0, c.walks) << c.age;
        EXPECT_EQ(body->animFrames, c.walks ? 8 : 1) << c.age;
    }
    body->age = 190;
    Stage3MidBossMove(body);
    EXPECT_EQ(body->animPeriod, -4); // it walks right with the gait reversed
}

TEST_F(Stage3MidBoss, CrushesGroundEnemiesInItsFirst250Steps) {
    struct Case {
        int32_t age; // the body's age as its step begins
        int32_t hitMode;
        bool crushed;
    };
    const Case cases[] = {{10, HIT_NORMAL, true}, {20, HIT_NONE, false}, {249, HIT_NORMAL, true},
                          {250, HIT_NORMAL, false}};
    const int64_t before = Score();
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(StepTo(c.age));
        CEnemy& e = gameWorld.groundEnemies[0];
        e.Init(body->x, body->y + 20, 0, 0, nullptr);
        e.SetLife(500);
        e.scoreValue = 3000;
        e.hitMode = c.hitMode;
        e.boxLeft = e.boxRight = e.boxTop = e.boxBottom = 20;
        e.onDestroyed = RecordCrush;
        crushed = 0;
        ASSERT_TRUE(Frame());
        EXPECT_EQ(crushed, c.crushed ? 1 : 0) << c.age;
        if (c.crushed) {
            EXPECT_EQ(crushedScore, 0);
        }
        e.Vanish();
    }
    EXPECT_EQ(Score(), before);
}

TEST_F(Stage3MidBoss, PhaseChangeThenDeathPayAndTheCannonsTakeTurns) {
    ASSERT_NO_FATAL_FAILURE(StepTo(150));
    const int32_t m = gameWorld.playerShip.multiplier;
    const int64_t before = Score();
    body->Damage(175000, WEAPON_MAIN, 0);
    ASSERT_NO_FATAL_FAILURE(Steps(1)); // the marker fires; the main cannon breaks
    EXPECT_EQ(body->update, Stage3MidBossPhaseChange);
    EXPECT_EQ(MainCannon(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_EQ(body->update, Stage3MidBossRecover);
    EXPECT_EQ(Score() - before, 50000 * m); // paid on the new value

    // The base stays shut through the recovery, opens on timer 1000 and
    // fires its 14 ports from its age 50, every 10 steps in ORIGINAL.
    CMover* base = CannonBase();
    ASSERT_NE(base, nullptr);
    ASSERT_NO_FATAL_FAILURE(Steps(199));
    EXPECT_EQ(base->imageIndex, 0);
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_EQ(body->update, Stage3MidBossEnter);
    EXPECT_EQ(body->timer, STAGE3_MIDBOSS_RECOVERED);
    while (base->imageIndex != 8) ASSERT_NO_FATAL_FAILURE(Steps(1));
    while (base->age % 10 != 9 || base->age < 50) ASSERT_NO_FATAL_FAILURE(Steps(1));
    const int32_t bullets = Bullets();
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_GE(Bullets() - bullets, 14 - 2); // a few may leave the field meanwhile

    const int64_t beforeDeath = Score();
    body->Damage(body->life, WEAPON_MAIN, 0);
    EXPECT_EQ(body->update, Stage3MidBossDying);
    EXPECT_EQ(body->hitMode, HIT_NONE);
    EXPECT_EQ(Score() - beforeDeath, 50000 * m);
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_FALSE(base->IsActive());
    while (body->IsActive()) {
        EXPECT_EQ(Stage().stagePhase, PHASE_MIDBOSS);
        ASSERT_NO_FATAL_FAILURE(Steps(1));
    }
    EXPECT_EQ(body->age, 201);
    EXPECT_EQ(Stage().stagePhase, PHASE_NORMAL);
}

TEST_F(Stage3MidBoss, AKillThatAlsoPassesTheNotchStaysAKill) {
    ASSERT_NO_FATAL_FAILURE(StepTo(150));
    const int64_t before = Score();
    body->Damage(body->life + 1000, WEAPON_MAIN, 0);
    for (int i = 0; i < 5; i++) {
        ASSERT_NO_FATAL_FAILURE(Steps(1));
        EXPECT_EQ(body->update, Stage3MidBossDying);
        EXPECT_EQ(body->hitMode, HIT_NONE);
    }
    EXPECT_EQ(Score() - before, 25000 * gameWorld.playerShip.multiplier);
    ASSERT_NO_FATAL_FAILURE(Steps(200));
    EXPECT_FALSE(body->IsActive());
    EXPECT_EQ(Stage().stagePhase, PHASE_NORMAL);
}

// While it burns, every tenth step glows with the large light (frame 5) at
// its last blast, on layer 17.
TEST_F(Stage3MidBoss, DyingHullGlowsWithTheLargeLight) {
    ASSERT_NO_FATAL_FAILURE(StepTo(150));
    body->Damage(body->life, WEAPON_MAIN, 0);
    ASSERT_EQ(body->update, Stage3MidBossDying);
    int glows = 0;
    std::set<int32_t> frames;
    while (body->age < 160) {
        const bool glowStep = (body->age + 1) % 10 == 0;
        if (glowStep) VanishPool(gameWorld.explosions);
        ASSERT_NO_FATAL_FAILURE(Steps(1));
        if (!glowStep) continue;
        for (const CMover& e : gameWorld.explosions) {
            if (!e.IsActive() || e.images != redRing || e.layer != 17) continue;
            glows++;
            frames.insert(e.imageIndex);
        }
    }
    EXPECT_EQ(glows, 16); // ages 10 to 160
    EXPECT_EQ(frames, std::set<int32_t>{5});
}

TEST_F(Stage3MidBoss, UnbeatenItStandsAndThenLeavesWithoutReward) {
    ASSERT_NO_FATAL_FAILURE(StepTo(120));
    body->age = 5001;
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_EQ(body->vx, 0);
    EXPECT_EQ(body->vy, 0);
    const int64_t before = Score();
    body->age = 6549;
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_TRUE(body->IsActive());
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_FALSE(body->IsActive());
    EXPECT_EQ(body->age, 6551);
    EXPECT_EQ(Stage().stagePhase, PHASE_NORMAL);
    EXPECT_EQ(Score(), before);
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_EQ(MainCannon(), nullptr);
    EXPECT_EQ(CannonBase(), nullptr);
}

// The main cannon's spray step (age mod 300 = 80 from 901): three draws per
// bullet, lasers only in SIMPLE.
TEST_F(Stage3MidBoss, MainCannonSprayByMode) {
    struct Case {
        int32_t mode;
        int draws, bullets;
    };
    for (const Case c : {Case{MODE_SIMPLE, 0, 0}, Case{MODE_ORIGINAL, 576, 192},
                         Case{MODE_UNLIMITED, 1536, 512}}) {
        gameMode = c.mode;
        VanishPool(gameWorld.enemyBullets);
        VanishPool(gameWorld.enemyBulletsLower);
        CMover* cannon = MainCannon();
        ASSERT_NE(cannon, nullptr);
        cannon->age = 1279; // 1280 after its move
        EXPECT_EQ(DrawsMade([&] { cannon->update(cannon); }), c.draws) << c.mode;
        EXPECT_EQ(Bullets(), c.bullets) << c.mode;
    }
}

} // namespace

// The stage 3 boss spawned into the running world: its entry, the phase
// rewards, the opening band, the second-phase volley intervals by pods
// destroyed, the descent's scroll ramp, the dying sequence and its reward,
// and a kill that also passes a notch; then the stage-5 hatch cannon that
// mounts the same ring.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/common_assets.h"
#include "core/score.h"
#include "core/stage_assets.h"
#include "enemies/boss_phase_markers.h"
#include "stage3_fight.h"
#include "stages/hatch_cannon.h"
#include "stages/stage2_objects.h"

namespace {

int64_t Score() { return int64_t{runScore.high} * SCORE_UNIT + runScore.low; }

class Stage3BossTest : public Stage3Fight {
protected:
    void SetUp() override {
        Stage3Fight::SetUp();
        currentStage = 3;
        gameWorld.scene = GameplayFrame;
        gameWorld.stageController = IdleStageController;
        gameWorld.playerShip.x = 360;
        gameWorld.playerShip.y = 440;
        Stage().scrollVY = 0.6;
        SpawnStage3Boss(-30, -200);
        body = Boss();
        ASSERT_NE(body, nullptr);
    }

    void Steps(int n) {
        for (int i = 0; i < n; i++) {
            Invincible();
            ASSERT_TRUE(Frame());
        }
    }
    void StepUntil(MoverRoutine state, int cap = 5000) {
        for (int i = 0; i < cap && body->update != state; i++) ASSERT_NO_FATAL_FAILURE(Steps(1));
        ASSERT_EQ(body->update, state);
    }
    static int Pods() {
        int n = 0;
        for (const CEnemy& e : gameWorld.airEnemies)
            n += e.IsActive() && e.update == Stage3BossLeafFollow;
        return n;
    }
    // Steps on which the body's own fans leave (their images are its own).
    static int NewBodyBullets(int before) {
        int n = 0;
        for (const CEnemyBullet& b : gameWorld.enemyBulletsLower)
            n += b.IsActive() && b.images == bullet33;
        return n - before;
    }
    static int BodyBullets() { return NewBodyBullets(0); }

    CMover* body = nullptr;
};

TEST_F(Stage3BossTest, WaitsBrighteningAboveTheFieldThenSwingsIntoItsFirstBarrage) {
    EXPECT_EQ(body->life, 610000);
    EXPECT_EQ(body->scoreValue, 40000);
    ASSERT_NO_FATAL_FAILURE(Steps(150));
    EXPECT_EQ(body->x, -30);
    EXPECT_EQ(body->y, -200);
    EXPECT_EQ(body->brightness, 150);
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_NE(body->x, -30); // the first move
    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage3BossBarrageA));
    EXPECT_LT(body->vy, 0.1);
    EXPECT_EQ(body->timer, 0);
}

TEST_F(Stage3BossTest, EachPhaseStartPaysThePhaseJustEndedAndTheDeathPaysTheLast) {
    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage3BossBarrageA));
    const int32_t m = gameWorld.playerShip.multiplier;
    int64_t before = Score();
    body->Damage(200000, WEAPON_MAIN, 0);
    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage3BossOpen, 3));
    EXPECT_EQ(Score() - before, 40000 * m);
    EXPECT_EQ(body->scoreValue, 55000);
    EXPECT_EQ(body->maxLocks, 0); // the lock point at (0, -95) takes them now

    // It opens only inside the band 260..460, once its timer is past 300.
    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage3BossSpawnCore));
    EXPECT_GT(body->x, 260);
    EXPECT_LT(body->x, 460);
    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage3BossPhase2VolleyB));
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_EQ(Pods(), 12);

    before = Score();
    body->Damage(body->life - (610000 - 500000), WEAPON_MAIN, 0);
    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage3BossLoopBackground, 3));
    EXPECT_EQ(Score() - before, 55000 * m);
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_EQ(Pods(), 0); // burst without reward
    EXPECT_EQ(Score() - before, 55000 * m);

    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage3BossFinalDrift));
    before = Score();
    body->Damage(body->life, WEAPON_MAIN, 0);
    EXPECT_EQ(body->update, Stage3BossDying);
    EXPECT_EQ(Score() - before, 70000 * m);
}

// The descent multiplies the scroll the section left by 1.02 per step up to
// 10; the first final-drift step drops it to 6.
TEST_F(Stage3BossTest, TheDescentRampsTheScrollAndTheFinalDriftHoldsItAt6) {
    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage3BossBarrageA));
    body->Damage(500000, WEAPON_MAIN, 0);
    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage3BossLoopBackground, 3));
    EXPECT_EQ(Pods(), 0); // the second notch before the mounting: no ring at all
    Stage().scrollVY = 0.6;
    double expected = 0.6;
    for (int step = 1; step <= 279; step++) {
        ASSERT_NO_FATAL_FAILURE(Steps(1));
        expected = std::min(expected * 1.02, 10.0);
        ASSERT_DOUBLE_EQ(Stage().scrollVY, expected) << step;
        if (step == 142) {
            EXPECT_LT(Stage().scrollVY, 10);
        }
        if (step == 143) {
            EXPECT_EQ(Stage().scrollVY, 10);
        }
        ASSERT_EQ(body->hitMode, HIT_NONE) << step;
    }
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_EQ(body->update, Stage3BossFinalDrift);
    EXPECT_EQ(body->hitMode, HIT_NORMAL);
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_EQ(Stage().scrollVY, 6);
}

// Fewer steps between the body's volleys for every pod destroyed (ORIGINAL:
// VolleyB every 100 - f, VolleyA every 75 - f, f = 1 + 4 per pod).
TEST_F(Stage3BossTest, SecondPhaseVolleyIntervalsShrinkWithThePodsDestroyed) {
    struct Case {
        int pods;
        int volleyB, volleyA;
    };
    const Case cases[] = {{0, 99, 74}, {1, 95, 70}, {6, 75, 50}, {12, 51, 26}};
    for (const Case& c : cases) {
        for (MoverRoutine state : {Stage3BossPhase2VolleyB, Stage3BossPhase2VolleyA}) {
            body->update = state;
            body->factorX = 1 + 4 * c.pods;
            body->timer = 200;
            body->x = 360;
            body->y = 200;
            std::vector<int> shotAt;
            for (int t = 0; t < 260; t++) {
                const int before = BodyBullets();
                body->update(body);
                if (NewBodyBullets(before) > 0) shotAt.push_back(body->timer);
            }
            ASSERT_GE(shotAt.size(), 2u) << c.pods;
            const int expected = state == Stage3BossPhase2VolleyB ? c.volleyB : c.volleyA;
            EXPECT_EQ(shotAt[1] - shotAt[0], expected) << c.pods;
            VanishPool(gameWorld.enemyBulletsLower);
        }
    }
}

// A full-capacity lock kill throws stars from the dying body; 410 steps
// later it vanishes and leaves the reward that starts the clear.
TEST_F(Stage3BossTest, DyingSequenceEndsWithTheRewardAndStarsOnlyAfterAFullLockKill) {
    for (bool fullLock : {false, true}) {
        if (fullLock) {
            ResetWorld();
            SpawnStage3Boss(360, 200);
            body = Boss();
            ASSERT_NE(body, nullptr);
        }
        ASSERT_NO_FATAL_FAILURE(StepUntil(Stage3BossBarrageA));
        const int32_t cap = gameWorld.playerShip.lockCapacity;
        body->Damage(body->life, fullLock ? WEAPON_LOCK_LASER : WEAPON_MAIN, fullLock ? cap : 0);
        ASSERT_EQ(body->update, Stage3BossDying);
        EXPECT_EQ(body->hitMode, HIT_NONE);
        int stars = 0;
        while (body->IsActive()) {
            const int before = CountActive(gameWorld.stars);
            ASSERT_NO_FATAL_FAILURE(Steps(1));
            if (body->IsActive()) stars += std::max(0, CountActive(gameWorld.stars) - before);
        }
        EXPECT_EQ(body->age, 410);
        EXPECT_NE(Pickup(), nullptr) << fullLock; // the boss reward
        EXPECT_EQ(stars > 0, fullLock) << stars;
    }
}

// A kill in the step that also passes a notch stays a kill: the marker
// bursts with its owner and no phase start runs on the dying body.
TEST_F(Stage3BossTest, AKillThatAlsoPassesTheNotchStaysAKill) {
    ASSERT_NO_FATAL_FAILURE(StepUntil(Stage3BossBarrageA));
    const int64_t before = Score();
    body->Damage(body->life + 1000, WEAPON_MAIN, 0);
    for (int i = 0; i < 5; i++) {
        ASSERT_NO_FATAL_FAILURE(Steps(1));
        EXPECT_EQ(body->update, Stage3BossDying);
        EXPECT_EQ(body->hitMode, HIT_NONE);
    }
    EXPECT_EQ(Score() - before, 40000 * gameWorld.playerShip.multiplier);
    for (const CMover& o : gameWorld.screenObjects)
        EXPECT_FALSE(o.IsActive() && o.update == UpdateBossPhaseMarker);
}

// --- The hatch cannon of stage 5.

class HatchCannonTest : public Stage3Fight {
protected:
    void SetUp() override {
        Stage3Fight::SetUp();
        currentStage = 5;
        gameWorld.scene = GameplayFrame;
        gameWorld.stageController = IdleStageController;
        Stage().scrollVY = 0;
    }
    static CMover* Cannon() {
        for (CEnemy& e : gameWorld.groundEnemies)
            if (e.IsActive() && e.onDestroyed == Stage2BossDeath) return &e;
        return nullptr;
    }
    void Steps(int n) {
        for (int i = 0; i < n; i++) {
            Invincible();
            ASSERT_TRUE(Frame());
        }
    }
};

TEST_F(HatchCannonTest, OpensWithAFiftiethOfItsShutLifeAndMountsTheRing) {
    struct Case {
        int32_t damage;
        int32_t life;
    };
    for (const Case c : {Case{0, 35000}, Case{500000, 25000}}) {
        ResetWorld();
        SpawnHatchCannon(360, 150, 35000);
        CMover* cannon = Cannon();
        ASSERT_NE(cannon, nullptr);
        EXPECT_EQ(cannon->life, 50 * 35000);
        cannon->Damage(c.damage, WEAPON_MAIN, 0);
        ASSERT_NO_FATAL_FAILURE(Steps(179));
        EXPECT_EQ(cannon->update, HatchCannonWait);
        ASSERT_NO_FATAL_FAILURE(Steps(1));
        EXPECT_EQ(cannon->update, HatchCannonOpening);
        EXPECT_EQ(cannon->life, c.life);
        EXPECT_EQ(cannon->boxTop, 112);
        EXPECT_EQ(cannon->boxBottom, -10); // a shot at its position misses
        int steps = 0;
        while (cannon->update == HatchCannonOpening && steps < 100) {
            ASSERT_NO_FATAL_FAILURE(Steps(1));
            steps++;
        }
        EXPECT_EQ(steps, 39);
        EXPECT_EQ(cannon->update, Stage3BossPhase2Drift);
        EXPECT_EQ(cannon->images, mapCannonEX_base);
        int pods = 0;
        for (const CEnemy& e : gameWorld.airEnemies)
            if (e.IsActive() && e.update == Stage3BossLeafFollow) {
                pods++;
                EXPECT_TRUE(e.life == 4000 || e.life == 3000); // the stage-5 lives
            }
        EXPECT_EQ(pods, 12);
    }
}

TEST_F(HatchCannonTest, BelowTheFiringLineItStaysShut) {
    for (int32_t mode : {MODE_SIMPLE, MODE_ORIGINAL}) {
        ResetWorld();
        gameMode = mode;
        SpawnHatchCannon(360, 250, 20000);
        CMover* cannon = Cannon();
        ASSERT_NE(cannon, nullptr);
        ASSERT_NO_FATAL_FAILURE(Steps(181));
        EXPECT_EQ(cannon->update == HatchCannonWait, mode == MODE_SIMPLE) << mode;
    }
}

} // namespace

// The stage 4 mid-boss spawned into the running world: its life and phase
// threshold by mode, the core's loss and the rewards of the phase change
// and the death, the destruction's length, and its rings.
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "core/common_assets.h"
#include "core/hooks.h"
#include "enemies/boss_phase_markers.h"
#include "stage4_fight.h"

namespace {

// The rewarded kills of the mid-boss's body, seen through the reward hook.
struct Reward {
    int32_t score, items;
};
std::vector<Reward> rewards;
const CMover* rewarded = nullptr;
MoverRoutine realDrop = nullptr;
void RecordDrop(CMover* e) {
    if (e == rewarded) rewards.push_back({e->scoreValue, e->itemDrops});
    realDrop(e);
}

struct ModeCase {
    int32_t mode, life, threshold;
};

class Stage4MidBoss : public Stage4Fight, public ::testing::WithParamInterface<ModeCase> {
protected:
    void SetUp() override {
        Stage4Fight::SetUp();
        gameMode = GetParam().mode;
        gameWorld.playerShip.Init(0);
        FightOnly();
        SpawnStage4MidBoss(360, 200, 0, 0);
        body = MidBoss();
        ASSERT_NE(body, nullptr);
        rewarded = body;
        realDrop = gameHooks.dropDestructionItems;
        gameHooks.dropDestructionItems = RecordDrop;
    }
    void TearDown() override {
        if (realDrop) gameHooks.dropDestructionItems = realDrop;
        Stage4Fight::TearDown();
    }
    static const CMover* Marker() {
        for (const CMover& o : gameWorld.screenObjects)
            if (o.IsActive() && o.update == UpdateBossPhaseMarker) return &o;
        return nullptr;
    }
    // Everything else of the fight off the field: the body's own fire alone.
    void OnlyTheBody() {
        for (CEnemy& e : gameWorld.airParts)
            if (e.IsActive()) e.Vanish();
        for (CEnemy& e : gameWorld.airEnemies)
            if (e.IsActive()) e.Vanish();
        for (CEnemy& e : gameWorld.groundEnemies)
            if (e.IsActive() && &e != body) e.Vanish();
    }
    CMover* body = nullptr;
};

TEST_P(Stage4MidBoss, TakesItsModesLifeThresholdAndParts) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(body->life, c.life);
    EXPECT_EQ(Stage4MidBossThreshold(), c.threshold);
    ASSERT_NE(Marker(), nullptr);
    EXPECT_EQ(Marker()->x, BossPhaseMarkerX(c.life, c.threshold));
    EXPECT_EQ(body->maxLocks, 0);
    EXPECT_EQ(Stage().stagePhase, PHASE_MIDBOSS);
    ASSERT_NE(body->children[0], nullptr);
    EXPECT_EQ(body->children[0]->imageIndex, STAGE4_MIDBOSS_CORE_FRAME);
    EXPECT_EQ(body->children[0]->life, c.threshold);
    for (int i = 1; i <= 14; i++) ASSERT_NE(body->children[i], nullptr) << i;
    EXPECT_EQ(body->children[13]->life, 9810); // the laser cannons live on their own
    EXPECT_EQ(body->children[13]->update, MidBossLaserCannonUpdate);
}

TEST_P(Stage4MidBoss, PhaseChangeAndDeathEachPay60000And50Stars) {
    const ModeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Steps(5));
    CMover* laser = body->children[13];
    body->life = body->maxLife - c.threshold; // the first phase's damage done
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    // The core blew off: the nose alone can be hit, after the core's last blast.
    EXPECT_EQ(body->imageIndex, 0);
    EXPECT_EQ(body->hitMode, HIT_NONE);
    EXPECT_EQ(body->boxTop, 288);
    EXPECT_EQ(body->boxBottom, -231);
    EXPECT_EQ(body->update, Stage4MidBossPhaseChange);
    for (int i = 1; i <= 12; i++) EXPECT_FALSE(body->children[i]->IsActive() &&
                                               body->children[i]->update == MidBossTwinCannonUpdate);
    EXPECT_TRUE(laser->IsActive());

    rewards.clear();
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_EQ(body->update, Stage4MidBossPhase2Intro);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].score, 60000);
    EXPECT_EQ(rewards[0].items, 50);
    ASSERT_NO_FATAL_FAILURE(Steps(109));
    EXPECT_EQ(body->hitMode, HIT_NONE);
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_EQ(body->hitMode, HIT_NORMAL);
    ASSERT_NO_FATAL_FAILURE(Steps(100));
    EXPECT_EQ(body->update, Stage4MidBossAttack);

    rewards.clear();
    body->Damage(body->life, 0, 0);
    EXPECT_EQ(body->update, Stage4MidBossDying);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].score, 60000);
    EXPECT_EQ(rewards[0].items, 50);
    ASSERT_NO_FATAL_FAILURE(Steps(409));
    EXPECT_TRUE(body->IsActive());
    EXPECT_EQ(Stage().stagePhase, PHASE_MIDBOSS);
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_FALSE(MidBoss());
    EXPECT_EQ(Stage().stagePhase, PHASE_NORMAL);
    EXPECT_FALSE(laser->IsActive() && laser->update == MidBossLaserCannonUpdate);
}

TEST_P(Stage4MidBoss, FiresNoRingsBeforeAge1251ThenTwoAPeriod) {
    // Keep the hull still over the field and the fight to the body alone.
    std::set<int32_t> heights; // of new bullets, from the body
    std::set<int32_t> seen;
    int32_t firstRingAge = 0;
    auto newBullets = [&](auto& pool, std::vector<const CMover*>& out) {
        for (const CMover& b : pool)
            if (b.IsActive() && !seen.count(b.serial)) out.push_back(&b);
    };
    while (body->age < 1600) {
        OnlyTheBody();
        body->x = 360;
        body->y = 250;
        body->vx = body->vy = 0;
        ASSERT_NO_FATAL_FAILURE(Steps(1));
        std::vector<const CMover*> fresh;
        newBullets(gameWorld.enemyBullets, fresh);
        newBullets(gameWorld.enemyBulletsLower, fresh);
        if (!fresh.empty() && !firstRingAge) firstRingAge = body->age;
        for (const CMover* b : fresh) {
            seen.insert(b->serial);
            const double h = b->y - body->y; // a step of flight from its muzzle
            heights.insert(std::fabs(h + 95) < 5 ? -95 : std::fabs(h + 37) < 5 ? -37 : int32_t(h));
        }
    }
    EXPECT_EQ(firstRingAge, 1260); // the first multiple of the 180-step period
    // Rings leave from the nose and, but in UNLIMITED, from 58 pixels lower.
    const std::set<int32_t> expected =
        gameMode == MODE_UNLIMITED ? std::set<int32_t>{-95} : std::set<int32_t>{-95, -37};
    EXPECT_EQ(heights, expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, Stage4MidBoss,
                         ::testing::Values(ModeCase{MODE_SIMPLE, 120000, 60000},
                                           ModeCase{MODE_ORIGINAL, 175000, 125000},
                                           ModeCase{MODE_UNLIMITED, 200000, 125000}),
                         [](const auto& info) { return std::to_string(info.param.mode); });

} // namespace

namespace {

// A spawn that finds groundEnemies full stays due: the mid-boss comes on
// the first step with a free slot, and its end still lets the stage go on.
TEST_F(Stage4Fight, MidBossWaitsForAFreeGroundSlot) {
    gameMode = MODE_ORIGINAL;
    Start(4, 0);
    currentStage = 4;
    for (CEnemy& e : gameWorld.groundEnemies) {
        e.Init(0, 0, 0, 0, nullptr); // held slots that do nothing
        e.hitMode = HIT_NONE;
    }
    gameWorld.stageController = Stage4MidBossEntryController;
    ASSERT_NO_FATAL_FAILURE(Steps(30));
    EXPECT_EQ(Section(), Stage4MidBossWaitController);
    EXPECT_EQ(Stage().stagePhase, PHASE_MIDBOSS);
    EXPECT_EQ(MidBoss(), nullptr);
    EXPECT_TRUE(IsBossSpawnDue());
    gameWorld.groundEnemies[40].Vanish();
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    CMover* body = MidBoss();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(IsBossSpawnDue());
    body->Damage(body->life, 0, 0);
    ASSERT_NO_FATAL_FAILURE(Steps(412));
    EXPECT_EQ(Section(), Stage4LatterHalfController);
}


// The last blast of the destruction: eight clusters over the hull, each
// with its own rings and bright bursts.
TEST_F(Stage4Fight, MidBossLastBlastSpreadsItsRingsOverEightPoints) {
    gameMode = MODE_ORIGINAL;
    gameWorld.playerShip.Init(0);
    FightOnly();
    SpawnStage4MidBoss(360, 200, 0, 0);
    CMover* body = MidBoss();
    ASSERT_NE(body, nullptr);
    ASSERT_NO_FATAL_FAILURE(Steps(5));
    body->Damage(body->life, 0, 0);
    ASSERT_EQ(body->update, Stage4MidBossDying);
    ASSERT_NO_FATAL_FAILURE(Steps(409));
    ASSERT_TRUE(body->IsActive());
    VanishPool(gameWorld.explosions); // room for the whole blast
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    ASSERT_FALSE(body->IsActive());
    std::map<std::pair<int32_t, int32_t>, int> bright, rings;
    for (const CMover& e : gameWorld.explosions) {
        if (!e.IsActive() || e.images != redRing || e.layer != 17) continue;
        const std::pair<int32_t, int32_t> at{int32_t(std::lround(e.x)), int32_t(std::lround(e.y))};
        if (e.imageIndex == 4) bright[at]++;
        if (e.imageIndex == 5) rings[at]++;
    }
    EXPECT_EQ(bright.size(), 8u);
    EXPECT_EQ(rings.size(), 8u);
    for (const auto& [at, n] : bright) EXPECT_EQ(n, 4) << at.first << "," << at.second;
    for (const auto& [at, n] : rings) EXPECT_EQ(n, 2) << at.first << "," << at.second;
}

} // namespace

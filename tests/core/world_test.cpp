// The world record: slot allocation, the enemy draw-order lists, the world
// reset and the stage context.
#include <gtest/gtest.h>

#include <algorithm>
#include "core/run_state.h"
#include "core/world.h"

namespace {

class WorldTest : public ::testing::Test {
protected:
    // gameWorld is global, so it is reset on both sides of each test to keep pools and enemy lists
    // from leaking between tests.
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }
};

TEST_F(WorldTest, PoolsHaveTheirFixedSizes) {
    const GameWorld& w = gameWorld;
    EXPECT_EQ(std::size(w.airEnemies), 128u);
    EXPECT_EQ(std::size(w.groundEnemies), 88u);
    EXPECT_EQ(std::size(w.largeEnemies), 16u);
    EXPECT_EQ(std::size(w.bosses), 8u);
    EXPECT_EQ(std::size(w.enemyBullets), 512u);
    EXPECT_EQ(std::size(w.enemyBulletsLower), 256u);
    EXPECT_EQ(std::size(w.playerShots), 64u);
    EXPECT_EQ(std::size(w.lockLasers), 32u);
    EXPECT_EQ(std::size(w.stars), 1024u);
    EXPECT_EQ(std::size(w.overlayScreen), 1u);
}

TEST_F(WorldTest, AllocTakesTheLowestFreeSlotAndNoneWhenFull) {
    CMover* pool = gameWorld.bursts;
    // bursts has 8 slots. With slots 1..7 taken, the lowest free slot is 0, and once 0 is taken
    // too no slot is left and nullptr comes back.
    for (int i = 1; i < 8; i++) pool[i].Init(0, 0, 0, 0, nullptr);
    EXPECT_EQ(AllocObject(gameWorld.bursts), &pool[0]);
    pool[0].Init(0, 0, 0, 0, nullptr);
    EXPECT_EQ(AllocObject(gameWorld.bursts), nullptr);
    pool[5].Vanish();
    EXPECT_EQ(AllocObject(gameWorld.bursts), &pool[5]);
    // Allocation alone does not activate a slot, so slot 5 is still free here. Being the only free
    // slot, it is also the one AllocObjectFromEnd picks.
    EXPECT_EQ(AllocObjectFromEnd(gameWorld.bursts), &pool[5]);
    pool[5].Init(0, 0, 0, 0, nullptr);
    EXPECT_EQ(AllocObjectFromEnd(gameWorld.bursts), nullptr);
    // Only active == 1 counts as taken.
    pool[2].active = 2;
    EXPECT_EQ(AllocObject(gameWorld.bursts), &pool[2]);
    // Slot 2, with active set to 2, counts neither as taken nor as active, leaving 7 of the 8
    // slots counted.
    EXPECT_EQ(CountActive(gameWorld.bursts), 7);

    for (CMyShot& shot : gameWorld.lockLasers) shot.Init(0, 0, 0, 0, nullptr);
    // All 32 lock-laser slots are taken until the last one is vanished.
    EXPECT_EQ(AllocShotObject(gameWorld.lockLasers), nullptr);
    gameWorld.lockLasers[31].Vanish();
    EXPECT_EQ(AllocShotObject(gameWorld.lockLasers), &gameWorld.lockLasers[31]);
}

TEST_F(WorldTest, EnemySlotsJoinTheirListFrontOrBack) {
    CEnemy* a = AllocObject(gameWorld.airEnemies);
    a->Init(0, 0, 0, 0, nullptr);
    CEnemy* b = AllocObject(gameWorld.airEnemies, true);
    b->Init(0, 0, 0, 0, nullptr);
    CEnemy* c = AllocObject(gameWorld.airEnemies);
    // a joined at the back, b at the front, and c at the back again, giving b, a, c. Each linked
    // enemy records the list it belongs to.
    EXPECT_EQ(gameWorld.airEnemyList, (EnemyList{b, a, c}));
    EXPECT_EQ(a->ownerList, &gameWorld.airEnemyList);
    // Allocated twice before initialisation: the same slot, linked twice.
    EXPECT_EQ(AllocObject(gameWorld.airEnemies), c);
    EXPECT_EQ(std::count(gameWorld.airEnemyList.begin(), gameWorld.airEnemyList.end(), c), 2);
    c->Init(0, 0, 0, 0, nullptr);
    c->Vanish(); // removes every copy
    EXPECT_EQ(gameWorld.airEnemyList, (EnemyList{b, a}));

    CEnemy* g = AllocObject(gameWorld.groundEnemies);
    // Ground enemies have their own list, separate from the air-enemy list.
    EXPECT_EQ(gameWorld.groundEnemyList, (EnemyList{g}));
    // No other pool is linked.
    CEnemy* large = AllocObject(gameWorld.largeEnemies);
    EXPECT_EQ(large->ownerList, nullptr);
}

TEST_F(WorldTest, ResetEmptiesEverything) {
    GameWorld& w = gameWorld;
    AllocObject(w.airEnemies)->Init(0, 0, 0, 0, nullptr);
    AllocObject(w.groundEnemies)->Init(0, 0, 0, 0, nullptr);
    w.stars[1023].Init(0, 0, 0, 0, nullptr);
    w.playerShots[3].Init(0, 0, 0, 0, nullptr);
    w.lockLasers[0].Init(0, 0, 0, 0, nullptr);
    w.spareObjects[7].Init(0, 0, 0, 0, nullptr);
    w.overlayScreen[0].Init(0, 0, 0, 0, nullptr);
    w.AD_COUNTER = 77;
    w.sceneCounter = w.breakStartTicks = w.inputLockFrames = 5;
    w.musicVolume = 3;
    w.bossExtraUpdateOff = w.seMuted = 1;
    w.stageContext.STAGE_COUNTER = 12;

    ResetWorld();
    EXPECT_TRUE(w.airEnemyList.empty());
    EXPECT_TRUE(w.groundEnemyList.empty());
    EXPECT_EQ(CountActive(w.stars) + CountActive(w.playerShots) + CountActive(w.lockLasers) +
                  CountActive(w.spareObjects) + CountActive(w.overlayScreen) +
                  CountActive(w.airEnemies) + CountActive(w.groundEnemies),
              0);
    EXPECT_EQ(w.AD_COUNTER, 0);
    // A reset sets musicVolume back to 255 rather than to zero.
    EXPECT_EQ(w.musicVolume, 255.0);
    EXPECT_EQ(w.sceneCounter + w.breakStartTicks + w.inputLockFrames, 0);
    EXPECT_EQ(w.bossExtraUpdateOff + w.seMuted, 0);
    EXPECT_EQ(w.stageContext.STAGE_COUNTER, 12); // the stage context is not the world's to reset
}

TEST(StageContextTest, ResetAndAdvance) {
    StageContext s;
    s.STAGE_COUNTER = s.sectionCounter = s.stagePhase = 3;
    s.scrollX = s.scrollY = s.scrollVX = s.scrollVX_ms = s.scrollVY = 1.5;
    s.followShip = 0;
    // Reset zeroes the counters and scroll values but sets followShip to 1.
    s.Reset();
    EXPECT_EQ(s.STAGE_COUNTER + s.sectionCounter + s.stagePhase, 0);
    EXPECT_EQ(s.scrollX + s.scrollY + s.scrollVX + s.scrollVX_ms + s.scrollVY, 0.0);
    EXPECT_EQ(s.followShip, 1);

    // Two separate additions, not one of the summed speeds.
    s.scrollX = 1.0;
    s.scrollVX = 1e-16;
    s.scrollVX_ms = 1e-16;
    s.scrollVY = -2;
    s.Advance();
    EXPECT_EQ(s.scrollX, 1.0);
    EXPECT_EQ(s.scrollY, -2.0);
    EXPECT_EQ(s.STAGE_COUNTER, 1);
}

TEST_F(WorldTest, TickCountsSteps) {
    // Each tick adds 1 to AD_COUNTER.
    TickWorldFrame();
    TickWorldFrame();
    EXPECT_EQ(gameWorld.AD_COUNTER, 2);
}

} // namespace

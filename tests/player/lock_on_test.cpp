// The lock-on: the rule of life against lock points, the waves of the
// sight, one lock or one drop per step, the lock area and the markers.
#include <gtest/gtest.h>

#include <vector>

#include "core/world_update.h"
#include "player/lock_on.h"
#include "ship_fixture.h"

namespace {

class LockTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        Step(0); // the idle sight of 40
    }
    static CEnemy& Enemy(int i) { return gameWorld.airEnemies[i]; }
    static CEnemy& Place(int i, double x, double y, int32_t life) {
        CEnemy& e = Enemy(i);
        e.Init(x, y, 0, 0, nullptr);
        e.SetLife(life);
        e.update = DoNothing;
        return e;
    }
    // Locks the target while it takes them, the sight kept wide.
    static int LocksTaken(CMover* target) {
        int n = 0;
        for (;; n++) {
            ship().lockSightRadius = 300;
            if (!ship().TryLock(target)) return n;
        }
    }
    static int Markers() { return CountActive(gameWorld.lockLinkBeams); }
};

TEST_F(LockTest, AnEnemyTakesAsManyLocksAsItsLifeNeeds) {
    struct Row {
        const char* what;
        int32_t life, state, phase, maxLocks, locks;
    } rows[] = {
        {"480: 0 and 240 below it", 480, BREAK_OFF, PHASE_NORMAL, 64, 2},
        {"481", 481, BREAK_OFF, PHASE_NORMAL, 64, 3},
        {"break start still 240", 481, BREAK_STARTING, PHASE_NORMAL, 64, 3},
        {"break mode 312", 625, BREAK_MODE, PHASE_NORMAL, 64, 3},
        {"break mode mid-boss 288", 577, BREAK_MODE, PHASE_MIDBOSS, 64, 3},
        {"break mode boss 264", 529, DOUBLE_BREAK_MODE, PHASE_BOSS, 64, 3},
        {"its lock limit", 100000, BREAK_OFF, PHASE_NORMAL, 2, 2},
    };
    for (const Row& r : rows) {
        Start(MODE_ORIGINAL, 0);
        ship().lockCapacity = 64;
        ship().breakState = r.state;
        stage().stagePhase = r.phase;
        CEnemy& e = Place(0, 360, 380, r.life);
        e.maxLocks = r.maxLocks;
        EXPECT_EQ(LocksTaken(&e), r.locks) << r.what;
        EXPECT_EQ(ship().lockedCount, r.locks) << r.what;
        EXPECT_EQ(int32_t(ship().lockList.size()), r.locks) << r.what;
    }
}

TEST_F(LockTest, AHitPartWeighsItsLocksAgainstItsOwnersLife) {
    CEnemy& owner = Place(1, 300, 300, 500);
    CEnemy& part = Place(0, 360, 380, 99999999);
    part.images = hitPartImages;
    part.parent = &owner;
    EXPECT_EQ(LocksTaken(&part), 3);
}

TEST_F(LockTest, TheSightLocksInWavesOfAQuarterOfTheCapacity) {
    for (int i = 0; i < 8; i++) Place(i, 360 + (i % 2 ? 30 : -30), 400, 1); // one lock each
    std::vector<int32_t> locked;
    for (int step = 0; step < 7; step++) {
        Step(lockMask);
        locked.push_back(ship().lockedCount);
    }
    // 56, 70, 84, 98 (the 4th lock collapses it), 16, 32 (too small, then a lock), ...
    EXPECT_EQ(locked, (std::vector<int32_t>{1, 2, 3, 4, 4, 5, 6}));
    // In break states every half of the capacity.
    Start(MODE_ORIGINAL, 0);
    ship().breakState = BREAK_MODE;
    ship().lockCapacity = 4;
    for (int i = 0; i < 4; i++) Place(i, 330, 400, 1);
    Step(0);
    Step(lockMask);
    Step(lockMask);
    EXPECT_EQ(ship().lockSightRadius, 0);
}

TEST_F(LockTest, TheLockAreaIsTheFieldWidenedByTwenty) {
    ship().lockSightRadius = 300;
    EXPECT_TRUE(ship().TryLock(&Place(0, 150, 400, 1000)));
    ship().lockSightRadius = 300;
    EXPECT_FALSE(ship().TryLock(&Place(1, 149.9, 400, 1000)));
    ship().lockSightRadius = 300;
    EXPECT_TRUE(ship().TryLock(&Place(2, 360, 500, 1000)));
    ship().lockSightRadius = 300;
    EXPECT_FALSE(ship().TryLock(&Place(3, 360, 500.1, 1000)));
    for (int32_t mode : {HIT_NONE, HIT_ARMOURED_NO_LOCK, HIT_NO_LOCK}) {
        ship().lockSightRadius = 300;
        CEnemy& e = Place(4, 360, 400, 1000);
        e.hitMode = mode;
        EXPECT_FALSE(ship().TryLock(&e)) << mode;
    }
    ship().lockSightRadius = 300;
    CEnemy& armoured = Place(5, 360, 400, 1000);
    armoured.hitMode = HIT_ARMOURED;
    EXPECT_TRUE(ship().TryLock(&armoured));
}

// A locked enemy stays locked while its box reaches into the area; a step
// that drops a target makes no lock.
TEST_F(LockTest, OneTargetDroppedPerStepAndNoLockInThatStep) {
    CEnemy& a = Place(0, 360, 380, 1000);
    Step(lockMask);
    Step(lockMask);
    Step(lockMask);
    ASSERT_EQ(a.lockCount, 3);
    ASSERT_EQ(Markers(), 3);
    a.boxTop = 10;
    a.y = 509; // centre out, box still in
    Step(lockMask);
    EXPECT_EQ(ship().lockedCount, 3);
    a.y = 511;
    Place(1, 350, 390, 1000);
    Step(lockMask);
    EXPECT_EQ(ship().lockedCount, 0);
    EXPECT_EQ(a.lockCount, 0);
    EXPECT_EQ(Enemy(1).lockCount, 0);
    Step(lockMask);
    EXPECT_EQ(Enemy(1).lockCount, 1);
}

TEST_F(LockTest, LocksStandWithoutMarkers) {
    for (CMover& m : gameWorld.lockLinkBeams) m.Init(0, 0, 0, 0, nullptr);
    CEnemy& a = Place(0, 360, 380, 1000);
    Step(lockMask);
    EXPECT_EQ(a.lockCount, 1);
    EXPECT_EQ(ship().lockedCount, 1);
}

TEST_F(LockTest, MarkersOfFurtherLocksFadeAndAllGoWithTheLastLock) {
    CEnemy& a = Place(0, 360, 380, 1000);
    Step(lockMask);
    Step(lockMask);
    ASSERT_EQ(Markers(), 2);
    CMover& first = gameWorld.lockLinkBeams[0];
    CMover& second = gameWorld.lockLinkBeams[1];
    EXPECT_EQ(second.timer, 2);
    for (int i = 0; i < 30; i++) UpdatePool(gameWorld.lockLinkBeams);
    EXPECT_TRUE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(first.x, a.x);
    // Without locks or lasers the marker goes and takes the locks with it.
    ship().lockList.clear();
    ship().lockedCount = 0;
    UpdatePool(gameWorld.lockLinkBeams);
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(a.lockCount, 0);
}

} // namespace

// Boss support: hit parts that relay every hit to their owner and end with
// it, the timed variant, and the boss life gauge's timeline.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/boss_parts.h"
#include "player/lock_on.h"
#include "player/ship_fixture.h"

namespace {

class BossPartTest : public ShipTest {
protected:
    static CEnemy& Owner(int32_t life = 400000) {
        CEnemy& b = gameWorld.bosses[0];
        b.Init(360, 150, 0, 0, nullptr);
        b.SetLife(life);
        b.layer = 17;
        b.update = DoNothing;
        return b;
    }
    static CEnemy& Part(int i = 0) { return gameWorld.airEnemies[i]; }
    static int Listed(const CMover* o) {
        return int(std::count(gameWorld.airEnemyList.begin(), gameWorld.airEnemyList.end(), o));
    }
};

TEST_F(BossPartTest, AHitPartRidesOnItsOwnerAndPassesEveryHitOn) {
    CEnemy& owner = Owner();
    EXPECT_EQ(AttachHitPart(&owner, 88, 70, 2, 1, 0), &owner);
    CEnemy& part = Part();
    ASSERT_TRUE(part.IsActive());
    EXPECT_EQ(part.images, hitPartImages);
    EXPECT_EQ(part.maxLocks, 2);
    EXPECT_EQ(part.boxLeft, 24);
    owner.x += 10;
    owner.hitMode = HIT_NONE;
    part.Damage(5000, WEAPON_LOCK_LASER, 12);
    part.update(&part);
    // The part takes its owner's current position plus its offset on each update, so moving the
    // owner by 10 before the update gives 360 + 10 + 88.
    EXPECT_EQ(part.x, 360 + 10 + 88);
    EXPECT_EQ(part.y, 150 + 70);
    // The part's own life stays at its large fixed value while the full 5000 is taken off the
    // owner, along with the weapon kind and lock count. The owner's hitMode and layer are copied
    // onto the part.
    EXPECT_EQ(part.life, 99999999);
    EXPECT_EQ(owner.life, 400000 - 5000);
    EXPECT_EQ(owner.lastHitKind, WEAPON_LOCK_LASER);
    EXPECT_EQ(owner.lastHitLocks, 12);
    EXPECT_EQ(part.hitMode, HIT_NONE);
    EXPECT_EQ(part.layer, 17);
    // It ends when its owner's life is gone.
    owner.life = 0;
    part.update(&part);
    EXPECT_FALSE(part.IsActive());
    // An owner with zero life ends the part on its next update, and the part's life is left at -1.
    EXPECT_EQ(part.life, -1);
}

// Ended by its owner's freed slot, a part leaves the draw-order list, so
// the next object in its slot is listed once.
TEST_F(BossPartTest, APartEndedWithItsOwnersSlotLeavesTheDrawOrderList) {
    CEnemy& owner = Owner();
    AttachHitPart(&owner, 0, 0, 2, 1, 0);
    CEnemy& part = Part();
    // This damage is taken before the owner vanishes, and the owner's life check below shows none
    // of it reaches the owner.
    part.Damage(1000, WEAPON_MAIN, 0);
    owner.Vanish();
    part.update(&part);
    EXPECT_FALSE(part.IsActive());
    EXPECT_EQ(Listed(&part), 0);
    EXPECT_EQ(owner.life, 400000); // nothing passed to an owner that is gone
    CEnemy* next = AllocObject(gameWorld.airEnemies);
    ASSERT_EQ(next, &part);
    next->Init(0, 0, 0, 0, nullptr);
    // The freed slot comes back from AllocObject and is listed exactly once after Init. That holds
    // only because the ended part's entry was taken out of airEnemyList.
    EXPECT_EQ(Listed(next), 1);
}

TEST_F(BossPartTest, ATimedPartLeavesOnceOldAndTheOwnerWornDown) {
    struct Row {
        int32_t lostEarly, lostLate, endsAt;
    } rows[] = {{150000, 150000, 601}, {90000, 100000, 702}};
    for (const Row& r : rows) {
        Start(MODE_ORIGINAL, 0);
        CEnemy& owner = Owner();
        AttachTimedHitPart(&owner, 0, 0, 2, 1, 0, 600, 100000);
        CEnemy& part = Part();
        int32_t steps = 0;
        // The 2000-step cap keeps the loop finite if the part never ends.
        while (part.IsActive() && steps < 2000) {
            owner.life = 400000 - (steps < 300 ? 0 : steps < 701 ? r.lostEarly : r.lostLate);
            part.update(&part);
            steps++;
        }
        EXPECT_EQ(steps, r.endsAt) << r.lostEarly;
    }
}

TEST_F(BossPartTest, AFullPoolGivesTheOwnerBack) {
    // With every groundEnemies slot taken, AttachHitPart still hands back its owner, and the timed
    // variant returns without a slot.
    for (CEnemy& e : gameWorld.groundEnemies) e.Init(0, 0, 0, 0, nullptr);
    CEnemy& owner = Owner();
    EXPECT_EQ(AttachHitPart(&owner, 0, 0, 2, 0, 1), &owner);
    AttachTimedHitPart(&owner, 0, 0, 2, 0, 1, 10, 10);
}

TEST_F(BossPartTest, TheLifeGaugeSlidesInOpensAndBurstsWithItsBoss) {
    CEnemy& boss = Owner();
    SpawnBossHpGauge(&boss);
    CMover& g = gameWorld.screenObjects[0];
    ASSERT_TRUE(g.IsActive());
    // The gauge starts above the screen at y -30 and comes down 2 a step. After 34 updates it is
    // at 38, and the 35th update brings it to 40, where it stays.
    EXPECT_EQ(g.y, -30);
    for (int i = 0; i < 34; i++) g.update(&g);
    EXPECT_EQ(g.y, 38);
    g.update(&g);
    EXPECT_EQ(g.y, 40); // on its 35th frame
    for (int i = 0; i < 100; i++) g.update(&g);
    EXPECT_EQ(g.y, 40);
    EXPECT_TRUE(g.IsActive());
    // The gauge ends on the first update after its boss is gone.
    boss.Vanish();
    g.update(&g);
    EXPECT_FALSE(g.IsActive());
}

} // namespace

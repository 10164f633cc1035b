// The homing mine and the warm01 chain: flight, bursts, the chain's links,
// its rim fire and the countdown that blows it up piece by piece.
#include <cmath>
#include <vector>
#include "core/angles.h"
#include "core/stage_assets.h"
#include "enemies/mine_chain.h"
#include "enemy_fixture.h"
#include "platform/trig.h"

namespace {

// No extra helpers; mines are stepped one at a time with Step.
class HomingMineTest : public EnemyTest {};

TEST_F(HomingMineTest, FallsEverFasterSlowsSidewaysThenEdgesTowardTheShip) {
    CMover* launcher = GroundOwner(300, 100);
    // Launched at 250 degrees and speed 6 from a ground owner at the same spot, the mine goes into
    // airEnemies[0].
    SpawnHomingMine(300, 100, DegToRad(250), 6, launcher);
    CMover* m = &gameWorld.airEnemies[0];
    ASSERT_TRUE(m->IsActive());
    EXPECT_EQ(m->life, 30);
    EXPECT_EQ(m->layer, 19);
    const double vx0 = m->vx, vy0 = m->vy;
    // Each step adds 0.15 to vy and multiplies vx by 0.98.
    Step(m);
    EXPECT_DOUBLE_EQ(m->vy, vy0 + 0.15);
    EXPECT_DOUBLE_EQ(m->vx, vx0 * 0.98);
    // Through age 99 the animation period stays 1.
    Step(m, 98);
    EXPECT_EQ(m->animPeriod, 1);
    const double vx = m->vx, vy = m->vy;
    Step(m); // age 100: half the animation rate, drawn toward the ship
    EXPECT_EQ(m->animPeriod, 2);
    // At age 100 the pull toward the ship moves vx by at most 0.02.
    EXPECT_NEAR(m->vx, vx, 0.02 + 1e-12);
    EXPECT_GT(m->vy, vy); // the pull never outweighs its fall
}

TEST_F(HomingMineTest, GoesSilentlyWhenItsLauncherIsGone) {
    CMover* launcher = GroundOwner(300, 100);
    SpawnHomingMine(300, 100, DegToRad(250), 6, launcher);
    CMover* m = &gameWorld.airEnemies[0];
    // Removing the launcher makes the mine vanish on its next step: no kill counted, no bullets,
    // only explosions.
    launcher->Vanish();
    Step(m);
    EXPECT_FALSE(m->IsActive());
    EXPECT_EQ(enemiesDestroyed, 0);
    EXPECT_EQ(Bullets(), 0);
    EXPECT_GT(CountActive(gameWorld.explosions), 0);
}

TEST_F(HomingMineTest, ShotDownItBurstsUnlessNearTheShipOrLow) {
    const struct {
        int32_t mode;
        double x, y;
        int32_t bullets;
    } cases[] = {
        {MODE_ORIGINAL, 300, 100, 12}, {MODE_SIMPLE, 300, 100, 12},
        {MODE_UNLIMITED, 300, 100, 60}, {MODE_ORIGINAL, 370, 360, 0}, // within 125 of the ship
        {MODE_ORIGINAL, 200, 291, 0},  {MODE_SIMPLE, 200, 241, 0},    // low on the screen
        {MODE_UNLIMITED, 200, 280, 60},
    };
    for (const auto& c : cases) {
        ResetAll();
        gameMode = c.mode;
        SpawnHomingMine(c.x, c.y, 0, 0, GroundOwner(300, 100));
        CMover* m = &gameWorld.airEnemies[0];
        // 30 damage equals the mine's life.
        m->Damage(30, WEAPON_MAIN, 0);
        EXPECT_FALSE(m->IsActive());
        EXPECT_EQ(enemiesDestroyed, 1);
        EXPECT_EQ(Bullets(), c.bullets) << c.mode << " at " << c.x << "," << c.y;
    }
}

// The head sits in bosses[0], and each piece links to the one behind it through target.
class ChainTest : public EnemyTest {
protected:
    static CMover* Head() { return &gameWorld.bosses[0]; }
    // Pieces behind the head, front to back.
    static std::vector<CMover*> Pieces() {
        std::vector<CMover*> pieces;
        // The walk stops at a null link or an inactive piece.
        for (CMover* p = Head()->target; p && p->IsActive(); p = p->target) pieces.push_back(p);
        return pieces;
    }
    // Steps bosses before airEnemies, so the head moves before its pieces.
    static void WorldStep(int32_t times = 1) {
        for (int32_t i = 0; i < times; i++) {
            UpdatePool(gameWorld.bosses);
            UpdatePool(gameWorld.airEnemies);
        }
    }
    // Leaves only n free slots of airEnemies.
    static void LeaveAirSlots(int32_t n) {
        // Fill takes every slot; freeing the first n leaves exactly n for the chain.
        Fill(gameWorld.airEnemies);
        for (int32_t i = 0; i < n; i++) gameWorld.airEnemies[i].active = 0;
    }
    static int32_t ChainAlive() {
        int32_t n = 0;
        for (const CEnemy& e : gameWorld.airEnemies)
            n += e.IsActive() && e.update == Warm01SegmentFollow;
        return n;
    }
};

TEST_F(ChainTest, HeadSegmentsAndTailSpawnInALine) {
    // 18 segments plus a tail make 19 pieces, each 20 above its leader. Piece 0 is at y 80 with
    // timer 18; the tail, piece 18, is at y -280 with timer 0.
    SpawnWarm01(300, 100, 2, WARM01_CHASE_SHIP, 18);
    ASSERT_TRUE(Head()->IsActive());
    const std::vector<CMover*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 19u);
    const CMover* leader = Head();
    for (size_t k = 0; k < pieces.size(); k++) {
        const CMover* p = pieces[k];
        EXPECT_EQ(p->parent, leader);
        EXPECT_EQ(p->y, 100 - 20.0 * (k + 1));
        EXPECT_EQ(p->timer, 18 - int32_t(k));
        EXPECT_EQ(p->imageIndex, 16);
        EXPECT_EQ(p->speed, 2);
        leader = p;
    }
    const CMover* tail = pieces.back();
    EXPECT_EQ(tail->images, ::tail);
    EXPECT_EQ(tail->scale, 1.25);
    EXPECT_EQ(tail->life, 6000);
    EXPECT_EQ(tail->scoreValue, 10000);
    EXPECT_EQ(tail->layer, 19);
    EXPECT_EQ(tail->target, nullptr);
    EXPECT_EQ(pieces[0]->life, 480);
    EXPECT_EQ(pieces[0]->layer, 18);
    // Each new piece goes to the front of airEnemyList, so the tail, spawned last, is first.
    EXPECT_EQ(gameWorld.airEnemyList.front(), tail); // each linked in front
}

// The countdown runs from the head down the chain; a wreck pays its score a
// second time, an intact piece nothing.
TEST_F(ChainTest, HeadsDeathBlowsUpTheChainInOrderAndWrecksPayAgain) {
    SpawnWarm01(300, 100, 2, WARM01_CHASE_SHIP, 18);
    WorldStep(20);
    std::vector<CMover*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 19u);
    // 480 damage kills the first segment's equal, piece 3. It stays as a wreck: no hits, the
    // parts_born images, and its life left at 480.
    pieces[3]->Damage(480, WEAPON_MAIN, 0);
    EXPECT_EQ(enemiesDestroyed, 1);
    EXPECT_EQ(pieces[3]->hitMode, HIT_NONE);
    EXPECT_EQ(pieces[3]->images, parts_born);
    EXPECT_EQ(pieces[3]->life, 480);
    WorldStep();
    Head()->Damage(7000, WEAPON_MAIN, 0);
    EXPECT_FALSE(Head()->IsActive());
    EXPECT_EQ(enemiesDestroyed, 2);
    std::vector<int32_t> goneAt(pieces.size(), -1);
    // Records the first step on which each piece is inactive, over 120 steps.
    for (int32_t step = 1; step <= 120; step++) {
        WorldStep();
        for (size_t k = 0; k < pieces.size(); k++)
            if (goneAt[k] < 0 && !pieces[k]->IsActive()) goneAt[k] = step;
    }
    for (size_t k = 0; k < pieces.size(); k++) {
        ASSERT_GT(goneAt[k], 0) << k;
        if (k) {
            EXPECT_GT(goneAt[k], goneAt[k - 1]) << k;
        }
    }
    // Piece 0 goes at step 10, each later piece after the one before, and the tail between steps
    // 80 and 100.
    EXPECT_EQ(goneAt[0], 10);
    EXPECT_GE(goneAt.back(), 80);
    EXPECT_LE(goneAt.back(), 100);
    // The countdown through 19 pieces adds a single kill to the count.
    EXPECT_EQ(enemiesDestroyed, 3);
}

TEST_F(ChainTest, FullAirPoolCutsTheChainShortAndTheCountdownStopsAtItsEnd) {
    LeaveAirSlots(5);
    SpawnWarm01(300, 100, 2, WARM01_CHASE_SHIP, 18);
    std::vector<CMover*> pieces = Pieces();
    // Five free slots hold five segments, timers 18 to 14, and no tail.
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces.back()->timer, 14); // a body segment without a follower
    EXPECT_EQ(pieces.back()->images, warm01_parts);
    Head()->Damage(7000, WEAPON_MAIN, 0);
    // Within 60 steps of the head's death no segment is left.
    WorldStep(60);
    EXPECT_EQ(ChainAlive(), 0);
    // No room at all: a head alone, whose death starts nothing.
    ResetAll();
    LeaveAirSlots(0);
    SpawnWarm01(300, 100, 2, WARM01_CHASE_SHIP, 18);
    // With no free slot the head has no follower.
    EXPECT_EQ(Head()->target, nullptr);
    Head()->Damage(7000, WEAPON_MAIN, 0);
    WorldStep(5);
    EXPECT_EQ(enemiesDestroyed, 1);
}

// A piece that left the field may hand its slot to another enemy; the
// countdown must not reach into that one.
TEST_F(ChainTest, CountdownSkipsAFollowerWhoseSlotWasReused) {
    SpawnWarm01(300, 100, 2, WARM01_CHASE_SHIP, 2);
    CMover* first = Head()->target;
    // The vanished first segment frees a slot, and AirOwner takes that same slot.
    first->Vanish();
    CMover* newcomer = AirOwner(200, 200);
    ASSERT_EQ(newcomer, first);
    Head()->Damage(7000, WEAPON_MAIN, 0);
    // The head's death leaves the newcomer's timer at 0.
    EXPECT_EQ(newcomer->timer, 0);
}

TEST_F(ChainTest, HeadFiresFromTheMuzzlesOfItsRim) {
    const struct {
        int32_t image;
        int32_t x0, y0;  // muzzle 0 offset
        double angle0;   // muzzle 0 direction, degrees
    } cases[] = {{16, -61, 20, 150}, {17, 64, 9, 78.75 - 60}};
    for (const auto& c : cases) {
        ResetAll();
        SpawnWarm01(300, 100, 1, WARM01_HOVER, 0);
        CMover* h = Head();
        // Steered by hand along the direction of its image.
        h->update = Warm01HeadStep;
        h->imageIndex = c.image;
        const double heading = Dir32ToRad(c.image);
        h->vx = 0.5 * Cos(heading);
        h->vy = 0.5 * Sin(heading);
        // Ages 1 to 39 fire nothing; age 40 fires 10 bullets.
        Step(h, 39);
        EXPECT_EQ(Bullets(), 0);
        Step(h);
        ASSERT_EQ(h->imageIndex, c.image);
        ASSERT_EQ(Bullets(), 10) << c.image;
        const CMover& b = gameWorld.enemyBullets[0];
        EXPECT_DOUBLE_EQ(b.x, h->x + c.x0) << c.image;
        EXPECT_DOUBLE_EQ(b.y, h->y + c.y0) << c.image;
        // Converts the bullet's heading to degrees in 0 to 360.
        double a = std::atan2(b.vy, b.vx) * 180 / M_PI;
        if (a < 0) a += 360;
        EXPECT_NEAR(a, c.angle0, 1e-6) << c.image;
    }
    // SIMPLE never fires; ORIGINAL not below y 290; UNLIMITED anywhere, three a muzzle.
    const struct {
        int32_t mode;
        double y;
        int32_t bullets;
    } modes[] = {{MODE_SIMPLE, 100, 0}, {MODE_ORIGINAL, 300, 0}, {MODE_UNLIMITED, 300, 30}};
    for (const auto& c : modes) {
        ResetAll();
        gameMode = c.mode;
        SpawnWarm01(300, c.y, 1, WARM01_HOVER, 0);
        Head()->update = Warm01HeadStep;
        Step(Head(), 40);
        EXPECT_EQ(Bullets(), c.bullets) << c.mode;
    }
}

TEST_F(ChainTest, HoveringHeadStaysAtItsHeightAndTurnsToFaceRight) {
    SpawnWarm01(300, 150, 1.6, WARM01_HOVER, 18);
    // Hovering, the head turns one image a step from 16 to 24, then holds image 24 at height 150.
    for (int32_t step = 1; step <= 8; step++) {
        WorldStep();
        EXPECT_EQ(Head()->imageIndex, 16 + step);
    }
    WorldStep(20);
    EXPECT_EQ(Head()->imageIndex, 24);
    EXPECT_EQ(Head()->y, 150);
}

} // namespace

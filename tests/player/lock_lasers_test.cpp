// The release volley (splits, angles, targets, the count of lasers in
// flight) and the lock lasers' steering, tangibility, ends and trails.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/common_assets.h"
#include "platform/random.h"
#include "player/lock_lasers.h"
#include "player/lock_on.h"
#include "ship_fixture.h"

namespace {

// A laser's angle field is its heading plus this constant; Heading takes it off again.
constexpr double HEADING_OFFSET = 1.5707963705062866;
// Degrees divides by this. It is also passed as a laser's turn rate, and one update turns a laser
// by exactly this much.
constexpr double DEGREE = 0.017453293;

class LockLaserTest : public ShipTest {
protected:
    static CEnemy& Enemy(int i) { return gameWorld.airEnemies[i]; }
    // n enemies above the ship, each locked once, in slot order.
    static void LockEnemies(int n) {
        // Enemies at x 200, 240, ... and y 100. Life 100000 keeps them alive under fire, and
        // DoNothing keeps them still. lockCount 1, the lockList entry and lockedCount together
        // stand as n real locks.
        for (int i = 0; i < n; i++) {
            CEnemy& e = Enemy(i);
            e.Init(200 + 40 * i, 100, 0, 0, nullptr);
            e.SetLife(100000);
            e.update = DoNothing;
            e.lockCount = 1;
            ship().lockList.push_back(&e);
        }
        ship().lockedCount = n;
    }
    static CMyShot& Laser(int i) { return gameWorld.lockLasers[i]; }
    static double Heading(const CMyShot& l) { return l.angle - HEADING_OFFSET; }
    // A slot index found by pointer difference from Enemy(0), which holds while every target is in
    // airEnemies.
    static int TargetIndex(const CMyShot& l) { return int(static_cast<CEnemy*>(l.target) - &Enemy(0)); }
    static double Degrees(double radians) { return radians / DEGREE; }
};

TEST_F(LockLaserTest, AVolleyOfEightFansOutFifteenDegreesApart) {
    LockEnemies(8);
    // Seeding 21 twice lets the test read the same first draw that ReleaseLockVolley then makes
    // for its spread.
    SeedRandom(21);
    const int32_t spread = RandomRange(175, 185); // n >= 6: 176..184
    SeedRandom(21);
    ReleaseLockVolley();
    // b is the base heading: the direction to the first enemy turned by the spread. Left lasers
    // 0-3 sit 15, 30, 45 and 60 degrees past b and take entries 0, 2, 4, 6. Right lasers 4-7 sit
    // the same amounts the other way and take 1, 3, 5, 7.
    const double b = AngleFromToObject(&ship(), &Enemy(0)) + DegToRad(spread);
    EXPECT_GE(spread, 176);
    EXPECT_LE(spread, 185);
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(Degrees(Heading(Laser(i)) - b), 15 * (i + 1), 1e-5) << i;
        EXPECT_EQ(TargetIndex(Laser(i)), 2 * i);
        EXPECT_NEAR(Degrees(Heading(Laser(4 + i)) - b), -15 * (i + 1), 1e-5) << i;
        EXPECT_EQ(TargetIndex(Laser(4 + i)), 2 * i + 1);
    }
    // A release empties the lock list and counts 8 in flight. It also spawns 8 trail segments per
    // laser, 64 in all.
    EXPECT_EQ(ship().lasersInFlight, 8);
    EXPECT_EQ(ship().lockedCount, 0);
    EXPECT_TRUE(ship().lockList.empty());
    EXPECT_EQ(ship().releaseLockCount, 8);
    EXPECT_EQ(CountActive(gameWorld.laserTrails), 8 * 8);
    // Left lasers leave left of the ship, right ones right of it.
    EXPECT_LT(Laser(0).x, ship().x);
    EXPECT_GT(Laser(4).x, ship().x);
}

// With 5 locks the left half has 2 + RandomUpTo(1) lasers, 2 or 3 by seed. Entries alternate
// between the halves. With left = 2 the right half gets 1, 3 and 4, so it ends on the last entry.
TEST_F(LockLaserTest, AnOddVolleySplitsAtRandomAndTheLongerRightHalfEndsOnTheLastEntry) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        Start(MODE_ORIGINAL, 0);
        LockEnemies(5);
        SeedRandom(seed);
        const int32_t left = 2 + RandomUpTo(1);
        SeedRandom(seed);
        ReleaseLockVolley();
        const std::vector<int> expected =
            left == 2 ? std::vector<int>{0, 2, 1, 3, 4} : std::vector<int>{0, 2, 4, 1, 3};
        std::vector<int> targets;
        for (int i = 0; i < 5; i++) targets.push_back(TargetIndex(Laser(i)));
        EXPECT_EQ(targets, expected) << seed;
        // No half shift for odd volleys: both first lasers on their base.
        const double firstLeft = Degrees(Heading(Laser(0)) - AngleFromToObject(&ship(), &Enemy(0)));
        EXPECT_GE(firstLeft, 185 - 1e-6);
        EXPECT_LE(firstLeft, 225 + 1e-6);
        const double firstRight =
            Degrees(Heading(Laser(left)) - AngleFromToObject(&ship(), &Enemy(1)));
        EXPECT_GE(firstRight, 135 - 1e-6);
        EXPECT_LE(firstRight, 175 + 1e-6);
    }
}

// More locks than free laser slots: only the lasers that flew are counted,
// so the count returns to 0 once they end, and a target whose laser found
// no slot gives its lock back at once.
TEST_F(LockLaserTest, OnlyLasersThatFoundASlotAreInFlight) {
    // Occupies laser slots 2 to 31, so only slots 0 and 1 are free.
    for (int i = 2; i < 32; i++) Laser(i).Init(0, 0, 0, 0, nullptr);
    LockEnemies(8);
    ReleaseLockVolley();
    EXPECT_EQ(ship().lasersInFlight, 2);
    // The two lasers went to the first two left-half entries, 0 and 2.
    for (int i = 0; i < 8; i++) EXPECT_EQ(Enemy(i).lockCount, i == 0 || i == 2 ? 1 : 0) << i;
    // A laser ends in LaserMove after Vanish. Each ending takes one off lasersInFlight, so after
    // both the count is back to 0.
    Laser(0).Vanish();
    Laser(0).LaserMove();
    Laser(1).Vanish();
    Laser(1).LaserMove();
    EXPECT_EQ(ship().lasersInFlight, 0);
}

// Enemy 0 at (200, 100) is up and to the left of the spawn at (360, 400). The first update turns
// the heading by exactly -DEGREE and sets no lock. hitMode stays HIT_NONE through 27 updates and
// becomes HIT_NORMAL on the 28th, at age 28.
TEST_F(LockLaserTest, TurnsAtMostItsTurnRateAndBecomesTangibleOnItsTwentyEighthStep) {
    LockEnemies(1);
    CMyShot* l = SpawnLockLaser(360, 400, 0, 10, 240, &Enemy(0), DEGREE); // heading right
    ASSERT_NE(l, nullptr);
    const double before = Heading(*l);
    LockLaserUpdate(l);
    EXPECT_NEAR(Heading(*l), before - DEGREE, 1e-6); // up-left target: turning the short way
    EXPECT_EQ(l->lockCount, 0);
    for (int i = 1; i < 27; i++) LockLaserUpdate(l);
    EXPECT_EQ(l->hitMode, HIT_NONE);
    LockLaserUpdate(l);
    EXPECT_EQ(l->hitMode, HIT_NORMAL);
    EXPECT_EQ(l->age, 28);
}

// Starting half a degree off, within one turn, SteerToward lands exactly on the target's direction
// and marks the lock. The fmod brings the heading into AngleFromTo's range before comparing.
TEST_F(LockLaserTest, SnapsOntoTheTargetsDirection) {
    LockEnemies(1);
    CMyShot* l = SpawnLockLaser(360, 400, AngleFromToObject(&ship(), &Enemy(0)) + 0.5 * DEGREE, 10,
                                240, &Enemy(0), DEGREE);
    l->SteerToward(Enemy(0).x, Enemy(0).y);
    EXPECT_EQ(l->lockCount, 1);
    EXPECT_NEAR(std::fmod(Heading(*l) + 2 * PI_F, TWO_PI_F),
                AngleFromTo(360, 400, Enemy(0).x, Enemy(0).y), 1e-6);
}

// For each row, the laser either ends or keeps flying. An ended laser gives back both its
// in-flight count and its target's lock. A laser that flies on still holds them.
TEST_F(LockLaserTest, EndsAndWhatTheyGiveBack) {
    struct Row {
        const char* what;
        bool type2;
        int32_t age;
        bool targetGone, killedByLock, reused;
        bool active, steered;
    } rows[] = {
        {"expires after 100", false, 101, false, false, false, false, true},
        {"the second kind does not", true, 101, false, false, false, true, true},
        {"dives into a lock kill", false, 5, true, true, false, false, false},
        {"flies on past another kill", false, 5, true, false, false, true, false},
        {"a reused slot is not followed", false, 5, false, false, true, true, false},
    };
    for (const Row& r : rows) {
        Start(MODE_ORIGINAL, 0);
        LockEnemies(1);
        // Spawned directly, outside a volley, so the in-flight count that an ending must give back
        // is set by hand.
        ship().lasersInFlight = 1;
        CMyShot* l = r.type2 ? SpawnLockLaserType2(360, 400, 0, 10, 240, &Enemy(0))
                             : SpawnLockLaser(360, 400, 0, 10, 240, &Enemy(0), DEGREE);
        l->age = r.age;
        if (r.targetGone) {
            Enemy(0).Vanish();
            Enemy(0).life = 0;
            Enemy(0).lastHitKind = r.killedByLock ? WEAPON_LOCK_LASER : WEAPON_MAIN;
        }
        // A changed serial makes the slot look taken by another enemy, so the laser flies on
        // without steering at it.
        if (r.reused) Enemy(0).serial++;
        const double heading = Heading(*l);
        l->shotUpdate(l);
        EXPECT_EQ(l->IsActive(), r.active) << r.what;
        // Steering is judged by whether one shotUpdate changed the heading.
        EXPECT_EQ(Heading(*l) != heading, r.steered) << r.what;
        EXPECT_EQ(ship().lasersInFlight, r.active ? 1 : 0) << r.what;
        EXPECT_EQ(Enemy(0).lockCount, r.active ? 1 : 0) << r.what;
    }
}

// Damage, box and trail count change with break state, phase and laser kind. From the 240 passed
// in, 312 is 1.3 times it, 288 is 1.2 times and 264 is 1.1 times. The second kind spawns no trail.
TEST_F(LockLaserTest, LooksAndDamageByBreakState) {
    struct Row {
        int32_t state, phase;
        bool type2;
        ImageHandle* images;
        int32_t damage, box, trail;
    } rows[] = {
        {BREAK_OFF, PHASE_NORMAL, false, blaster_release_type01, 240, 12, 8},
        {BREAK_MODE, PHASE_NORMAL, false, blaster_release_type01BreakMode, 312, 20, 7},
        {DOUBLE_BREAK_MODE, PHASE_BOSS, false, blaster_release_type01DoubleBreakMode, 264, 20, 7},
        {BREAK_MODE, PHASE_MIDBOSS, true, blaster_release_type02BreakMode, 288, 20, 0},
        {BREAK_OFF, PHASE_NORMAL, true, blaster_release_type02, 240, 16, 0},
    };
    for (const Row& r : rows) {
        Start(MODE_ORIGINAL, 0);
        LockEnemies(1);
        ship().breakState = r.state;
        stage().stagePhase = r.phase;
        CMyShot* l = r.type2 ? SpawnLockLaserType2(360, 400, 0, 10, 240, &Enemy(0))
                             : SpawnLockLaser(360, 400, 0, 10, 240, &Enemy(0), DEGREE);
        EXPECT_EQ(l->images, r.images);
        EXPECT_EQ(l->damage, r.damage);
        EXPECT_EQ(l->boxLeft, r.box);
        EXPECT_EQ(l->weaponKind, WEAPON_LOCK_LASER);
        EXPECT_EQ(CountActive(gameWorld.laserTrails), r.trail);
    }
}

// After each laser update followed by a trail update, the first segment sits where the laser was
// and the second where the first was.
TEST_F(LockLaserTest, TrailSegmentsFollowOneUpdateBehind) {
    LockEnemies(1);
    CMyShot* l = SpawnLockLaser(360, 400, 0, 10, 240, &Enemy(0), DEGREE);
    CMover& first = gameWorld.laserTrails[0];
    CMover& second = gameWorld.laserTrails[1];
    for (int i = 0; i < 3; i++) {
        const double lx = l->x, ly = l->y, fx = first.x, fy = first.y;
        LockLaserUpdate(l);
        for (CMover& s : gameWorld.laserTrails)
            if (s.IsActive()) s.update(&s);
        EXPECT_EQ(first.x, lx);
        EXPECT_EQ(first.y, ly);
        EXPECT_EQ(second.x, fx);
        EXPECT_EQ(second.y, fy);
    }
    // Once the laser is gone, the first segment's next update takes it out of the pool.
    l->Vanish();
    first.update(&first);
    EXPECT_FALSE(first.IsActive());
}

} // namespace

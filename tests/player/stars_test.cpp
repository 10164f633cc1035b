// Star items: values and sizes, the scatter, fall, drift and homing phases,
// the one bounce, and collection through the world's item pass.
#include <gtest/gtest.h>

#include "core/world_update.h"
#include "player/stars.h"
#include "ship_fixture.h"

namespace {

class StarTest : public ShipTest {
protected:
    // Builds a bare mover holding only the last-hit weapon kind and lock count, which the star
    // spawners read to choose a star's value, as the rows below show.
    static CMover KillBy(int32_t kind, int32_t locks) {
        CMover source;
        source.lastHitKind = kind;
        source.lastHitLocks = locks;
        return source;
    }
    // Stops as soon as the star is inactive, so an update routine is never called again on a star
    // that has left or been collected.
    static void Steps(CMover* star, int n) {
        for (int i = 0; i < n && star->IsActive(); i++) star->update(star);
    }
};

// At multiplier 10 a plain star is worth 1000. An 8-lock lock-laser kill gives 1600 (1000 × 1.6)
// and a 5-lock one keeps 1000. A main-shot kill with 8 locks also stays at 1000, so the raise
// needs the lock laser and not just the lock count.
TEST_F(StarTest, ValuesBySourceAndMode) {
    ship().multiplier = 10;
    CMover lock8 = KillBy(WEAPON_LOCK_LASER, 8), lock5 = KillBy(WEAPON_LOCK_LASER, 5);
    CMover main8 = KillBy(WEAPON_MAIN, 8), lock16 = KillBy(WEAPON_LOCK_LASER, 16);
    struct Row {
        const char* what;
        CMover* star;
        int32_t value;
    } rows[] = {
        {"plain", SpawnStar(300, 200, 0, 0, nullptr), 1000},
        {"lock rate 1.6", SpawnStar(300, 200, 0, 0, &lock8), 1600},
        {"lock rate 1.0", SpawnStar(300, 200, 0, 0, &lock5), 1000},
        {"main shot", SpawnStarSpread(300, 200, &main8), 1000},
        {"spread lock", SpawnStarSpread(300, 200, &lock8), 1600},
        {"bonus", SpawnBonusStar(300, 200, 0, 0, 0, 0.15, &lock8), 200},
        {"bonus of 16 locks", SpawnBonusStar(300, 200, 0, 0, 0, 0.15, &lock16), 320},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.star, nullptr) << r.what;
        EXPECT_EQ(r.star->scoreValue, r.value) << r.what;
    }
    // Shot-hit stars go to their own pool, so the one just spawned is read from slot 0 of
    // gameWorld.shotHitStars.
    SpawnShotHitStar(300, 200);
    EXPECT_EQ(gameWorld.shotHitStars[0].scoreValue, 100);
    EXPECT_EQ(gameWorld.shotHitStars[0].boxTop, 40);

    // After Start moves to MODE_SIMPLE, the same 8-lock kill gives 200 from both spawners and the
    // scale is 0.8 + 1/5000.
    Start(MODE_SIMPLE, 0);
    CMover* simple = SpawnStar(300, 200, 0, 0, &lock8);
    EXPECT_EQ(simple->scoreValue, 200);
    EXPECT_DOUBLE_EQ(simple->scale, 0.8 + 1 / 5000.0);
    EXPECT_EQ(SpawnStarSpread(300, 200, &lock8)->scoreValue, 200);
}

// The scale rises from 0.65 at multiplier 1000 to 0.9 at 10000, and the collision box grows with
// it, from 31 to 43.
TEST_F(StarTest, SizesGrowWithTheMultiplierAndTheSmallStarKeepsItsFirstBox) {
    ship().multiplier = 1000;
    CMover* star = SpawnStar(300, 200, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(star->scale, 0.45 + 0.2);
    EXPECT_EQ(star->boxLeft, 31);
    ship().multiplier = 10000;
    star = SpawnStar(300, 200, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(star->scale, 0.9);
    EXPECT_EQ(star->boxLeft, 43);
    SpawnSmallStar(300, 200, 0, 0);
    // SpawnSmallStar returns nothing, so the star is read from pool slot 2, after the two stars
    // spawned above.
    const CMover& small = gameWorld.stars[2];
    EXPECT_EQ(small.scoreValue, 50);
    EXPECT_EQ(small.scale, 0.4);
    EXPECT_EQ(small.boxTop, 43); // from the 0.9 it had first
}

TEST_F(StarTest, LockHeldKeepsStarsScatteringUntilTheyFallOut) {
    CMover* star = SpawnStar(360, 300, 1, -5, nullptr);
    ship().lockMode = 1;
    Steps(star, 400);
    EXPECT_FALSE(star->IsActive()); // out at the bottom, never pulled in
    EXPECT_EQ(star->update, StarScatter);
}

// Each row restarts the game and puts the ship at (360, 60), with a falling star of age 75 dy
// straight below it. It then runs one StarFall step. The reach is 260 with break off, 330 in break
// mode and 380 in double break. A lock sight of 300 reaches 290.
TEST_F(StarTest, FallingStarsArePulledInOnlyLateAndLowEnough) {
    struct Row {
        const char* what;
        int32_t breakState, sight;
        double dy;      // below the ship when the test starts
        bool homes;
    } rows[] = {
        {"within 260", BREAK_OFF, 40, 250, true},
        {"beyond 260", BREAK_OFF, 40, 270, false},
        {"the lock sight", BREAK_OFF, 300, 290, true},
        {"break mode 330", BREAK_MODE, 40, 320, true},
        {"double break 380", DOUBLE_BREAK_MODE, 40, 370, true},
    };
    for (const Row& r : rows) {
        Start(MODE_ORIGINAL, 0);
        ship().x = 360;
        ship().y = 60;
        ship().breakState = r.breakState;
        ship().lockSightRadius = r.sight;
        CMover* star = SpawnStar(360, 60 + r.dy, 0, 0, nullptr);
        star->update = StarFall;
        star->age = 75;
        star->vy = -0.15; // hangs still for the test
        star->update(star);
        EXPECT_EQ(star->update == StarHome, r.homes) << r.what;
    }
    // Younger than 75 steps, or above y 150: not yet.
    CMover* young = SpawnStar(360, 200, 0, 0, nullptr);
    young->update = StarFall;
    young->vy = -0.15;
    young->age = 70;
    young->update(young);
    EXPECT_EQ(young->update, StarFall);
}

// A star at x 179 moving left at 3 is turned back at 2.4 (3 × 0.8) on its first step, and
// extraUpdate becomes DoNothing. When it is put back at 178 moving left, it keeps going left.
TEST_F(StarTest, BouncesOnceOffTheSideBand) {
    CMover* star = SpawnStar(179, 300, -3, 0, nullptr);
    ship().lockMode = 1;
    Steps(star, 1);
    ASSERT_EQ(star->extraUpdate, DoNothing);
    EXPECT_DOUBLE_EQ(star->vx, 2.4);
    star->x = 178;
    star->vx = -2;
    Steps(star, 1);
    EXPECT_LT(star->vx, 0); // no second bounce
}

// The star switches to StarDrift on its first update and falls 8 a step: from 100 to 108, then 23
// steps to 292, still 108 above the ship at 400. One more step reaches 300, 100 away, and it
// homes.
TEST_F(StarTest, DriftingStarsFallStraightAndHomeWithin100) {
    CMover source = KillBy(WEAPON_MAIN, 0);
    CMover* star = SpawnStarSpread(360, 100, &source);
    ship().x = 360;
    ship().y = 400;
    star->update(star);
    EXPECT_EQ(star->y, 108);
    EXPECT_EQ(star->update, StarDrift);
    Steps(star, 23); // y 292: 108 from the ship
    EXPECT_EQ(star->update, StarDrift);
    Steps(star, 1);
    EXPECT_EQ(star->update, StarHome);
}

// A plain star is worth 100 per multiplier point (1000 at 10 above), so collecting one at
// multiplier 3 scores 300, and starTotal counts the one star.
TEST_F(StarTest, CollectedWhenTheShipTouchesIt) {
    ship().multiplier = 3;
    CMover* star = SpawnStar(ship().x, ship().y, 0, 0, nullptr);
    UpdateItemPool(gameWorld.stars);
    EXPECT_FALSE(star->IsActive());
    EXPECT_EQ(Score(), 300);
    EXPECT_EQ(starTotal, 1);
    // Not while the ship waits to come back.
    ship().processRoutine = ShipRespawnWait;
    star = SpawnStar(ship().x, ship().y, 0, 0, nullptr);
    UpdateItemPool(gameWorld.stars);
    EXPECT_TRUE(star->IsActive());
}

} // namespace

// The path routines of stages 2 and 3, run at chosen ages on a bare enemy:
// their turn windows (both end ages), untouchable windows, stops and
// removals.
#include <gtest/gtest.h>

#include <cmath>
#include "core/angles.h"
#include "core/movement.h"
#include "core/world.h"
#include "platform/random.h"
#include "stages/stage2_paths.h"
#include "stages/stage3_paths.h"

namespace {

// hitMode is set to this before every path call, so a path that does not touch hitMode gives it
// back unchanged.
constexpr int32_t LEFT_ALONE = HIT_ARMOURED; // a mode no path sets

// Every test starts and ends with a reset world, because the walker is taken from the shared
// ground enemy pool.
class PathTest : public ::testing::Test {
protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }

    // A walker heading down at speed 1, at the age given.
    static CMover& At(int32_t age) {
        // Every call reinitialises this same slot, so a reference kept from an earlier call sees
        // the new walker.
        CMover& o = gameWorld.groundEnemies[0];
        o.Init(300, 200, 0, 1, nullptr);
        o.speed = 1;
        o.angle = DegToRad(90);
        o.age = age;
        o.hitMode = LEFT_ALONE;
        return o;
    }
    // Degrees the path turns the heading by at this age (clockwise positive).
    static double TurnAt(MoverRoutine path, int32_t age) {
        CMover& o = At(age);
        const double before = o.angle;
        path(&o);
        // Radians to degrees. Taking before minus after makes a turn that lowers the angle
        // positive: an angle drop of DegToRad(4) gives 4.
        return (before - o.angle) * 180 / 3.1415927;
    }
    static int32_t HitModeAt(MoverRoutine path, int32_t age) {
        CMover& o = At(age);
        path(&o);
        return o.hitMode;
    }
};

// Pairs of neighbouring ages pin both edges of a window (2-13 turns at 43 and 45 but not at 42 or
// 46), so a window that is off by one at either end fails.
TEST_F(PathTest, TurnWindowsIncludeBothEndAges) {
    const struct {
        const char* name;
        MoverRoutine path;
        int32_t age;
        double degrees;
    } cases[] = {
        {"2-13", Stage2EnemyPath13, 42, 0},   {"2-13", Stage2EnemyPath13, 43, 4},
        {"2-13", Stage2EnemyPath13, 45, 4},   {"2-13", Stage2EnemyPath13, 46, 0},
        {"2-14", Stage2EnemyPath14, 90, -4},  {"2-14", Stage2EnemyPath14, 91, -4},
        {"2-14", Stage2EnemyPath14, 92, 0},   {"2-15", Stage2EnemyPath15, 160, -5}, // two windows
        {"2-15", Stage2EnemyPath15, 250, -1}, {"2-15", Stage2EnemyPath15, 251, 0},
        {"2-19", Stage2EnemyPath19, 441, 1},  {"2-21", Stage2EnemyPath21, 441, 1},
        {"2-07", Stage2EnemyPath07, 40, -0.5}, {"2-07", Stage2EnemyPath07, 120, -0.5},
        {"2-07", Stage2EnemyPath07, 39, 0},   {"2-12", Stage2EnemyPath12, 320, 0}, // +0.1 - 0.1
        {"2-12", Stage2EnemyPath12, 321, -0.1}, {"2-16", Stage2EnemyPath16, 480, 0.2},
        {"3-12", Stage3PathTurns12, 210, -3}, {"3-12", Stage3PathTurns12, 231, 0},
        {"3-02", Stage3PathTurns02, 215, 0.2}, {"3-02", Stage3PathTurns02, 370, 1},
        {"3-07", Stage3PathTurns07, 150, 0.1}, {"3-13", Stage3PathTurns13, 30, -1},
        {"E-02", Stage3PathEmerge02, 160, -0.5}, {"E-03", Stage3PathEmerge03, 200, 0.5},
        {"E-05", Stage3PathEmerge05, 180, 0},  {"E-04", Stage3PathEmerge04, 201, 0},
    };
    // Every case builds a fresh walker at its age and runs the path once.
    for (const auto& c : cases)
        EXPECT_NEAR(TurnAt(c.path, c.age), c.degrees, 1e-6) << c.name << " at " << c.age;
}

// The mode after one call at each age; the LEFT_ALONE rows are ages where the path does not write
// hitMode (2-04 at 415, while at 900 it is HIT_NONE).
TEST_F(PathTest, UntouchableWindows) {
    const struct {
        const char* name;
        MoverRoutine path;
        int32_t age, mode;
    } cases[] = {
        {"2-20", Stage2EnemyPath20, 69, HIT_NONE},   {"2-20", Stage2EnemyPath20, 70, HIT_NORMAL},
        {"2-18", Stage2EnemyPath18, 199, HIT_NONE},  {"2-18", Stage2EnemyPath18, 200, HIT_NORMAL},
        {"2-04", Stage2EnemyPath04, 415, LEFT_ALONE}, {"2-04", Stage2EnemyPath04, 900, HIT_NONE},
        {"2-07", Stage2EnemyPath07, 630, LEFT_ALONE}, {"2-07", Stage2EnemyPath07, 631, HIT_NONE},
        {"2-08", Stage2EnemyPath08, 219, HIT_NONE},  {"2-08", Stage2EnemyPath08, 220, HIT_NORMAL},
        {"2-08", Stage2EnemyPath08, 410, HIT_NORMAL}, {"2-08", Stage2EnemyPath08, 411, HIT_NONE},
        {"2-08", Stage2EnemyPath08, 600, HIT_NORMAL}, {"2-09", Stage2EnemyPath09, 555, HIT_NORMAL},
        {"2-10", Stage2EnemyPath10, 124, HIT_NORMAL}, {"2-10", Stage2EnemyPath10, 125, HIT_NONE},
        {"2-10", Stage2EnemyPath10, 330, HIT_NORMAL}, {"2-19", Stage2EnemyPath19, 5, LEFT_ALONE},
        {"2-21", Stage2EnemyPath21, 5, HIT_NORMAL},   {"2-16", Stage2EnemyPath16, 5, LEFT_ALONE},
        {"3-02", Stage3PathTurns02, 128, HIT_NORMAL}, {"3-02", Stage3PathTurns02, 129, HIT_NONE},
        {"3-02", Stage3PathTurns02, 169, HIT_NONE},   {"3-02", Stage3PathTurns02, 170, HIT_NORMAL},
        {"3-06", Stage3PathTurns06, 99, HIT_NONE},    {"3-06", Stage3PathTurns06, 100, HIT_NORMAL},
        {"3-06", Stage3PathTurns06, 304, HIT_NONE},   {"3-06", Stage3PathTurns06, 305, HIT_NORMAL},
        {"3-11", Stage3PathTurns11, 428, LEFT_ALONE}, {"3-11", Stage3PathTurns11, 429, HIT_NONE},
        {"3-01", Stage3PathTurns01, 300, LEFT_ALONE}, {"E-01", Stage3PathEmerge01, 99, HIT_NONE},
        {"E-01", Stage3PathEmerge01, 100, HIT_NORMAL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitModeAt(c.path, c.age), c.mode) << c.name << " at " << c.age;
}

// A gunboat slows; once all but stopped it hands its path to the plain bob
// and keeps its box and mode from then on.
TEST_F(PathTest, GunboatSettlesIntoBobbing) {
    // At age 10 with vx -1, the hit box is 48 to 64 by 24 to 40 and the gunboat is untouchable. At
    // age 60 it becomes hittable, vx is -0.99 and pathRoutine is DoNothing. One call with vx at
    // -0.0101 switches pathRoutine to BobSine.
    CMover& o = At(10);
    o.vx = -1;
    Stage2EnemyPath03(&o);
    EXPECT_EQ(o.hitMode, HIT_NONE);
    EXPECT_EQ(o.boxLeft, 48);
    EXPECT_EQ(o.boxRight, 64);
    EXPECT_EQ(o.boxTop, 24);
    EXPECT_EQ(o.boxBottom, 40);
    o.age = 60;
    Stage2EnemyPath03(&o);
    EXPECT_EQ(o.hitMode, HIT_NORMAL);
    EXPECT_DOUBLE_EQ(o.vx, -0.99);
    EXPECT_EQ(o.pathRoutine, DoNothing);
    o.vx = -0.0101;
    Stage2EnemyPath03(&o);
    EXPECT_EQ(o.pathRoutine, BobSine);
}

// Path 01 takes vy from 1 to 0.99 at age 200 and to 0.99 * 0.99 = 0.9801 at age 390. Path 02
// leaves vx at 2 at age 100, and at age 101 gives vx 1.96 and vy 0.98.
TEST_F(PathTest, BigTankAndDrivingTanksBrake) {
    CMover& o = At(200);
    Stage2EnemyPath01(&o);
    EXPECT_DOUBLE_EQ(o.vy, 1 - 0.01);
    o.age = 390;
    Stage2EnemyPath01(&o);
    EXPECT_DOUBLE_EQ(o.vy, 0.99 * 0.99);
    // This is the same slot as o, reinitialised here, so o is not read after this line.
    CMover& t = At(100);
    t.vx = 2;
    Stage2EnemyPath02(&t);
    EXPECT_EQ(t.vx, 2);
    t.age = 101;
    Stage2EnemyPath02(&t);
    EXPECT_DOUBLE_EQ(t.vx, 1.96);
    EXPECT_DOUBLE_EQ(t.vy, 0.98);
}

// At one age before its stop age, each stop path leaves vy at 1. At the stop age it sets vy to 0
// and animPeriod to 99999.
TEST_F(PathTest, WalkersStopWithAFrozenWalk) {
    const std::pair<MoverRoutine, int32_t> stops[] = {
        {Stage3PathStopAt50, 50}, {Stage3PathStopAt100, 100}, {Stage3PathStopAt190, 190}};
    for (auto [path, age] : stops) {
        CMover& o = At(age - 1);
        path(&o);
        EXPECT_EQ(o.vy, 1) << age;
        o.age = age;
        path(&o);
        EXPECT_EQ(o.vy, 0) << age;
        EXPECT_EQ(o.animPeriod, 99999) << age;
    }
    // Before its stop, StopAt190 puts the walker on layer 7 with animPeriod 5.
    CMover& o = At(10);
    Stage3PathStopAt190(&o);
    EXPECT_EQ(o.layer, 7);
    EXPECT_EQ(o.animPeriod, 5);
}

TEST_F(PathTest, TurnProgramsSetUpOnTheFirstStepAndLeaveOnTime) {
    CMover& o = At(1);
    // Altitude is set to a nonzero value so that the path's reset to 0 can be seen.
    o.altitude = 9;
    Stage3PathTurns04(&o);
    EXPECT_EQ(o.layer, 5);
    EXPECT_EQ(o.altitude, 0);
    EXPECT_EQ(CountActive(gameWorld.shadows), 1);
    const struct {
        MoverRoutine path;
        int32_t lastAge;
    } leaving[] = {{Stage3PathTurns09, 450}, {Stage3PathTurns11, 460}, {Stage3PathTurns12, 320},
                   {Stage3PathTurns13, 290}, {Stage3PathEmerge01, 349}, {Stage3PathEmerge02, 799}};
    // Each path keeps the walker at its last age and removes it at the next one; Emerge05 is still
    // active at age 5000.
    for (const auto& l : leaving) {
        CMover& w = At(l.lastAge);
        l.path(&w);
        EXPECT_TRUE(w.IsActive()) << l.lastAge;
        w.age = l.lastAge + 1;
        l.path(&w);
        EXPECT_FALSE(w.IsActive()) << l.lastAge;
    }
    CMover& e = At(5000);
    Stage3PathEmerge05(&e);
    EXPECT_TRUE(e.IsActive());
}

// The side drift draws one number on every step of the walker's life; only
// those at ages 160 and 161 turn it.
TEST_F(PathTest, SideDriftDrawsEveryStep) {
    // With seed 42, the number drawn second after one draw is recorded. The path's step must use
    // exactly one draw, so that the next draw matches it, at ages 5, 160 and 349 alike; at age 350
    // the walker is removed.
    for (int32_t age : {5, 160, 349}) {
        SeedRandom(42);
        RandomUpTo(1);
        const uint32_t second = RandomUpTo(1 << 30);
        SeedRandom(42);
        CMover& o = At(age);
        Stage3PathSideDrift(&o);
        EXPECT_EQ(RandomUpTo(1 << 30), second) << age;
    }
    CMover& o = At(350);
    Stage3PathSideDrift(&o);
    EXPECT_FALSE(o.IsActive());
}

} // namespace

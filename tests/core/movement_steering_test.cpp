// Aiming, turning, steering, bobbing and the damage relays between an
// object and its parts, on free objects and the world's pools.
#include <gtest/gtest.h>

#include <cmath>
#include "core/angles.h"
#include "core/movement.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/common_assets.h"

namespace {

// Counts onDestroyed callbacks, so a test sees whether damage destroyed an object and how many
// times.
int destroyedCalls = 0;
void CountDestroyed(CMover*) { destroyedCalls++; }
// A ship routine other than ShipRespawnWait, used to show that only that one routine stops aiming.
void RespawnWait(CMyShip*) {}

// Each test starts with the ship at (360, 400) and no routine, in MODE_ORIGINAL. TearDown empties
// the world pools and restores MODE_SIMPLE, so later tests see the defaults.
class MovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        destroyedCalls = 0;
        gameMode = MODE_ORIGINAL;
        gameWorld.playerShip.x = 360;
        gameWorld.playerShip.y = 400;
        gameWorld.playerShip.processRoutine = nullptr;
    }
    void TearDown() override {
        ResetWorld();
        gameMode = MODE_SIMPLE;
    }
    // Builds an object outside any pool, at rest with no images.
    static CMover At(double x, double y) {
        CMover m;
        m.Init(x, y, 0, 0, nullptr);
        return m;
    }
    // Every object made here reports destruction through CountDestroyed.
    static CMover WithLife(int32_t life, int32_t maxLife) {
        CMover m = At(0, 0);
        m.maxLife = maxLife;
        m.life = life;
        m.onDestroyed = CountDestroyed;
        return m;
    }
};

// The proxy's loss below its maximum of 100 is subtracted from the owner, along with the flash and
// the last hit's kind and locks. Then the proxy is refilled. For example, proxy 50 and owner 40 is
// a loss of 50, which leaves the owner at -10 and fires onDestroyed once. A dead owner (life 0)
// takes nothing, and the proxy keeps its 70.
TEST_F(MovementTest, ForwardDamagePassesTheLossAndRestoresTheProxy) {
    struct Case {
        int32_t proxyLife, ownerLife;
        uint8_t flash;
        int32_t ownerAfter, proxyAfter;
        uint8_t ownerFlash;
        int destroyed;
    };
    const Case cases[] = {
        {70, 100, 1, 70, 100, 1, 0},  // loses 30, takes the flash
        {100, 100, 1, 100, 100, 1, 0}, // full proxy: only the flash
        {70, 0, 1, 0, 70, 0, 0},      // dead owner: nothing, not even the flash
        {50, 40, 0, -10, 100, 0, 1},  // brought below 0: destroyed once
    };
    for (const Case& c : cases) {
        destroyedCalls = 0;
        CMover proxy = WithLife(c.proxyLife, 100);
        CMover owner = WithLife(c.ownerLife, 100);
        proxy.hitFlash = c.flash;
        proxy.lastHitKind = WEAPON_LOCK_LASER;
        proxy.lastHitLocks = 5;
        ForwardDamage(&proxy, &owner);
        EXPECT_EQ(owner.life, c.ownerAfter) << c.proxyLife << "/" << c.ownerLife;
        EXPECT_EQ(proxy.life, c.proxyAfter);
        EXPECT_EQ(owner.hitFlash, c.ownerFlash);
        EXPECT_EQ(destroyedCalls, c.destroyed);
        // Kind and locks pass only when the proxy had lost life and the owner was still alive.
        const bool passed = c.proxyLife < 100 && c.ownerLife > 0;
        EXPECT_EQ(owner.lastHitKind, passed ? WEAPON_LOCK_LASER : 0);
        EXPECT_EQ(owner.lastHitLocks, passed ? 5 : 0);
    }
}

// The target's life becomes its own maximum minus the source's loss, ignoring its current 10. A
// loss of 20 from 100 gives 50 - 20 = 30. A later loss of 60 gives -10, which destroys the target.
TEST_F(MovementTest, CopyDamageSetsLifeFromTheTargetsOwnMaximum) {
    CMover source = WithLife(80, 100);
    source.hitFlash = 1;
    source.lastHitLocks = 3;
    CMover target = WithLife(10, 50); // a direct hit on the target is lost
    CopyDamage(&source, &target);
    EXPECT_EQ(target.life, 30);
    EXPECT_EQ(target.hitFlash, 1);
    EXPECT_EQ(target.lastHitLocks, 3);
    EXPECT_EQ(destroyedCalls, 0);

    source.life = 40;
    CopyDamage(&source, &target);
    EXPECT_EQ(target.life, -10);
    EXPECT_EQ(destroyedCalls, 1);
}

// The velocity is the given speed along the line to the target. The angle equals atan2(dy, -dx): a
// target to the right gives pi, to the left 0, below pi/2. Down-right gives atan2(1, -1) = 3 pi /
// 4.
TEST_F(MovementTest, AimKeepsVelocityAndMirroredHeading) {
    struct Case {
        double tx, ty, vx, vy, angle;
    };
    const Case cases[] = {
        {110, 100, 4, 0, M_PI},       // right: heading pi
        {100, 110, 0, 4, M_PI / 2},   // down
        {90, 100, -4, 0, 0},          // left
        {100, 90, 0, -4, -M_PI / 2},  // up
        {110, 110, 4 * M_SQRT1_2, 4 * M_SQRT1_2, M_PI * 3 / 4},
    };
    for (const Case& c : cases) {
        CMover m = At(100, 100);
        const CMover target = At(c.tx, c.ty);
        AimAt(&m, &target, 4);
        EXPECT_NEAR(m.vx, c.vx, 1e-12) << c.tx << "," << c.ty;
        EXPECT_NEAR(m.vy, c.vy, 1e-12);
        EXPECT_DOUBLE_EQ(m.angle, c.angle);
    }
}

// The object is 100 straight above the ship, so aiming gives vy = 2. Only ShipRespawnWait leaves
// the zeroed velocity alone.
TEST_F(MovementTest, AimAtShipHoldsWhileTheShipWaitsToRespawn) {
    CMover m = At(360, 300);
    AimAtShip(&m, 2);
    EXPECT_NEAR(m.vy, 2, 1e-12);
    m.vx = m.vy = m.angle = 0;
    gameWorld.playerShip.processRoutine = ShipRespawnWait;
    AimAtShip(&m, 2);
    EXPECT_EQ(m.vy, 0);
    gameWorld.playerShip.processRoutine = RespawnWait; // any other state aims
    AimAtShip(&m, 2);
    EXPECT_NEAR(m.vy, 2, 1e-12);
}

// Each case starts 0.5 or 0.05 from the target direction. The 0.1 step is taken toward it unless
// it would pass the target. In that case the angle keeps its value, possibly shifted by a whole
// turn.
TEST_F(MovementTest, TurnTowardStepsTheShorterWayWithoutOvershoot) {
    struct Case {
        double tx, ty, angle, expected;
    };
    // Object at (0, 0), angular speed 0.1; the result stays 2 pi above.
    const Case cases[] = {
        {10, 0, M_PI - 0.5, M_PI - 0.5 + TWO_PI_F + 0.1},   // up to the target
        {10, 0, M_PI - 0.05, M_PI - 0.05 + TWO_PI_F},       // would pass it: undone
        {10, 0, M_PI + 0.5, M_PI + 0.4},                    // down, wrapped below 3 pi
        {10, 0, M_PI + 0.05, M_PI + 0.05},                  // would pass it: undone
        {10, -10, 2.0, 2.0 + TWO_PI_F + 0.1},               // target behind: d < 0, up
        {-10, -10, 0.0, TWO_PI_F - 0.1},                    // d < 0, more than pi: down
    };
    for (const Case& c : cases) {
        CMover m = At(0, 0);
        m.angularSpeed = 0.1;
        m.angle = c.angle;
        const CMover target = At(c.tx, c.ty);
        TurnToward(&m, &target);
        EXPECT_NEAR(m.angle, c.expected, 1e-12) << c.tx << "," << c.ty << " from " << c.angle;
    }
}

// A tie at exactly half a turn steps upward: -pi becomes -pi + 0.25, which comes back lifted by 2
// pi as pi + 0.25.
TEST_F(MovementTest, TurnTowardAddsTheStepAtExactlyHalfATurn) {
    // Target to the left: mirrored direction 0, so t is exactly 2 pi.
    CMover m = At(0, 0);
    m.angularSpeed = 0.25;
    m.angle = -PI_F; // c = pi, d = pi exactly
    const CMover target = At(-10, 0);
    TurnToward(&m, &target);
    EXPECT_DOUBLE_EQ(m.angle, PI_F + 0.25);
}

// The angle drops by the amount while the velocity turns the other way: heading pi/2 - 0.5,
// velocity at pi/2 + 0.5 with speed 2. This matches the mirrored heading that AimAt uses.
TEST_F(MovementTest, TurnHeadingTurnsVelocityWithTheHeadingInItsWindow) {
    CMover m = At(0, 0);
    m.speed = 2;
    m.angle = M_PI / 2; // moving down
    TurnHeading(&m, 0.5); // 180 degrees from the nine-decimal table
    EXPECT_NEAR(m.angle, M_PI / 2 - 0.5, 1e-9);
    EXPECT_NEAR(m.vx, 2 * std::cos(M_PI / 2 + 0.5), 1e-9);
    EXPECT_NEAR(m.vy, 2 * std::sin(M_PI / 2 + 0.5), 1e-9);

    // Over ages 0 to 9, the window given as 3 and 5 lets exactly three frames turn the heading.
    int turns = 0;
    for (int32_t age = 0; age < 10; age++) {
        m.age = age;
        const double before = m.angle;
        TurnHeadingDuring(&m, 0.1, 3, 5);
        turns += m.angle != before;
    }
    EXPECT_EQ(turns, 3);
}

// The image index's low five bits are one of 32 directions, and higher bits are kept. Angles pi/2,
// -pi/2 and 0 target images 16, 0 and 8. Each call steps one image the shorter way, upward when
// exactly 16 away, wrapping 31 to 0. From 30 toward 8, going up is 10 steps against 22 going down.
TEST_F(MovementTest, DirectionImageStepsTowardTheHeading) {
    struct Case {
        double angle;
        int32_t from, to;
    };
    const Case cases[] = {
        {M_PI / 2, 10, 11},     // target image 16 (down)
        {M_PI / 2, 20, 19},
        {M_PI / 2, 0, 1},       // exactly 16 away: up
        {M_PI / 2, 31, 30},
        {M_PI / 2, 16, 16},
        {M_PI / 2, 64 + 10, 64 + 11}, // the block part is kept
        {-M_PI / 2, 31, 0},     // target 0: wraps up to 0
        {-M_PI / 2, 1, 0},
        {-M_PI / 2, 16, 17},
        {0, 30, 31},            // target 8 (left): up through 0, the short way
        {0, 2, 3},
    };
    for (const Case& c : cases) {
        CMover m = At(0, 0);
        m.angle = c.angle;
        m.imageIndex = c.from;
        TurnFrameTowardAngle(&m);
        EXPECT_EQ(m.imageIndex, c.to) << c.angle << " from " << c.from;
    }
}

// The velocity points at the target with the given speed. The exception is when ending beyond the
// target would be no closer than now; then the velocity is the remaining offset. For example, 3
// away at speed 6 would end 3 beyond, so vx is 3. At distance 5 and speed 10, it is (3, 4).
TEST_F(MovementTest, MoveTowardLandsOnTheTarget) {
    struct Case {
        double tx, ty, speed, vx, vy;
    };
    const Case cases[] = {
        {103, 100, 5, 5, 0},   // 3 away at speed 5 ends 2 beyond: closer, kept
        {103, 100, 6, 3, 0},   // 3 beyond would be no closer: the distance
        {103, 104, 10, 3, 4},
        {130, 140, 5, 3, 4},   // far: full speed along the line
        {100, 100, 5, 0, 0},   // standing on it
        {100, 50, 5, 0, -5},
    };
    for (const Case& c : cases) {
        CMover m = At(100, 100);
        MoveToward(&m, c.tx, c.ty, c.speed);
        EXPECT_NEAR(m.vx, c.vx, 1e-12) << c.tx << "," << c.ty;
        EXPECT_NEAR(m.vy, c.vy, 1e-12);
    }
    // The remaining offset is used as it is, not rescaled, so the equality is exact.
    CMover m = At(100, 100);
    MoveToward(&m, 103, 104, 10);
    EXPECT_EQ(m.vx, 3);
    EXPECT_EQ(m.vy, 4);
}

// Each component moves toward the target velocity (5 along the line to the target) by at most 2
// per call, and stops on it: 0, 2, 4, 5, 5. The speed field follows the resulting magnitude.
TEST_F(MovementTest, AccelerateTowardNeverCrossesTheTargetVelocity) {
    CMover m = At(0, 0);
    std::vector<double> seen;
    for (int i = 0; i < 4; i++) {
        AccelerateToward(&m, 100, 0, 5, 2);
        seen.push_back(m.vx);
        EXPECT_EQ(m.vy, 0);
    }
    EXPECT_EQ(seen, (std::vector<double>{2, 4, 5, 5}));
    EXPECT_EQ(m.speed, 5);

    // vx 10 steps 2 toward 5. vy -1 needs only 1 to reach its target of 0, so the step is cut
    // short. The speed is |(8, 0)| = 8.
    m.vx = 10;
    m.vy = -1;
    AccelerateToward(&m, 100, 0, 5, 2);
    EXPECT_EQ(m.vx, 8);
    EXPECT_EQ(m.vy, 0); // shrinks toward 0 but not past it
    EXPECT_EQ(m.speed, 8);
}

// Age 3 moves x by -2 and y by -1. Age 4 moves x back by +2.
TEST_F(MovementTest, WobbleAndBob) {
    CMover m = At(50, 50);
    m.age = 3;
    WobbleX(&m, 2);
    WobbleY(&m, 1);
    EXPECT_EQ(m.x, 48);
    EXPECT_EQ(m.y, 49);
    m.age = 4;
    WobbleX(&m, 2);
    EXPECT_EQ(m.x, 50);

    m.y = 0;
    for (int32_t age = 0; age <= 20; age++) {
        m.age = age;
        BobInWindow(&m, 2, 15); // +1 at 6 and 12, -1 at 3, 9 and 15
    }
    EXPECT_EQ(m.y, -1);

    // BobSine adds an offset taken from the age: age 90 gives (255 / 128 - 1) / 16, age 270 gives
    // -1/16.
    m.y = 0;
    m.age = 90; // the top of the pulse
    BobSine(&m);
    EXPECT_DOUBLE_EQ(m.y, (255 / 128.0 - 1) / 16);
    m.y = 0;
    m.age = 270;
    BobSine(&m);
    EXPECT_DOUBLE_EQ(m.y, -1.0 / 16);
}

// The ship is at (360, 400), so y 300 is exactly 100 away. Horizontal limits count only with
// checkX: 521 and 179 count, 520 does not. The last two cases differ only in the hit mode passed
// against the object's HIT_NONE.
TEST_F(MovementTest, NearOrOutsideTestsInOrder) {
    struct Case {
        double x, y;
        bool nearShip, checkX, checkY;
        int32_t hitModeValue;
        int32_t mode;
        bool expected;
    };
    const Case cases[] = {
        {360, 300, true, false, false, 0, MODE_ORIGINAL, true},   // 100 from the ship
        {360, 300, false, false, false, 0, MODE_ORIGINAL, false},
        {360, 260, false, false, true, 0, MODE_SIMPLE, true},     // below 240 in SIMPLE
        {360, 260, false, false, true, 0, MODE_ORIGINAL, false},  // 290 in the others
        {360, 291, false, false, true, 0, MODE_UNLIMITED, true},
        {521, 100, false, true, false, 0, MODE_ORIGINAL, true},
        {520, 100, false, true, false, 0, MODE_ORIGINAL, false},
        {179, 100, false, true, false, 0, MODE_ORIGINAL, true},
        {179, 100, false, false, false, 0, MODE_ORIGINAL, false},
        {300, 100, false, false, false, HIT_NONE, MODE_ORIGINAL, true},
        {300, 100, false, false, false, HIT_ARMOURED, MODE_ORIGINAL, false},
    };
    for (const Case& c : cases) {
        CMover m = At(c.x, c.y);
        m.boxLeft = m.boxRight = m.boxTop = m.boxBottom = 8;
        m.hitMode = HIT_NONE;
        gameMode = c.mode;
        EXPECT_EQ(CheckNearOrOutside(&m, c.nearShip, c.checkX, c.checkY, c.hitModeValue),
                  c.expected)
            << c.x << "," << c.y << " mode " << c.mode;
    }
}

// Direction d becomes 32 - d modulo 32, so 0 and 16 map to themselves and 1 maps to 31. With 16
// directions, 3 becomes 13.
TEST_F(MovementTest, MirrorDirectionKeepsZero) {
    EXPECT_EQ(MirrorDirection32(0), 0);
    EXPECT_EQ(MirrorDirection32(1), 31);
    EXPECT_EQ(MirrorDirection32(16), 16);
    EXPECT_EQ(MirrorDirection(3, 16), 13);
}

// All three start in the ground pool with boxes of 10. A call at odd age 1 shrinks the car's boxes
// to 7 and tests nothing. At even ages, 20 apart is beyond 7 + 10, while 17 apart destroys both.
// The picture, 10 from the car, stays active.
TEST_F(MovementTest, ParadeVehiclesBlowUpTogetherOnEvenAges) {
    auto spawn = [](double x, ImageHandle* images) {
        CEnemy* e = AllocObject(gameWorld.groundEnemies);
        e->Init(x, 100, 0, 0, images);
        e->boxLeft = e->boxRight = e->boxTop = e->boxBottom = 10;
        return e;
    };
    CEnemy* picture = spawn(100, endingScreen); // never collides
    CEnemy* car = spawn(110, tank01_base);
    CEnemy* other = spawn(125, nullptr);

    car->age = 1;
    ExplodeOnGroundCollision(car);
    EXPECT_EQ(car->boxLeft, 7);
    EXPECT_EQ(car->boxBottom, 7);
    EXPECT_TRUE(car->IsActive()); // odd age: boxes only

    car->age = 2;
    other->x = 130; // 20 apart: 7 + 10 do not reach
    ExplodeOnGroundCollision(car);
    EXPECT_TRUE(car->IsActive());

    other->x = 127;
    ExplodeOnGroundCollision(car);
    EXPECT_FALSE(car->IsActive());
    EXPECT_FALSE(other->IsActive());
    EXPECT_TRUE(picture->IsActive());
}

} // namespace

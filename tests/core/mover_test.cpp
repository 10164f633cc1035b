// The object record: initialisation, movement and animation, damage, turning
// and the part-following routine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "core/angles.h"
#include "core/field.h"
#include "core/mover.h"
#include "core/run_state.h"
#include "core/world.h"

namespace {

// Each test starts and ends with a reset world and stage context, so scroll speeds or objects set
// by one test never reach the next; field state is reset only before.
class MoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        gameWorld.stageContext.Reset();
        ResetFieldState();
    }
    void TearDown() override {
        ResetWorld();
        gameWorld.stageContext.Reset();
    }
};

// Shared by tests: the damage test zeroes it before counting, while the init test only compares
// the function pointer.
int destroyedCalls = 0;
void CountDestroyed(CMover*) { destroyedCalls++; }

TEST_F(MoverTest, InitSetsTheSpawnDefaultsButKeepsListAndHook) {
    CMover m;
    EnemyList list;
    m.ownerList = &list;
    m.extraUpdate = CountDestroyed;
    m.timer = 9;
    m.hitMode = HIT_NONE;
    // Init adds one to the global serial and gives the result to the mover, so 41 becomes 42 in
    // both.
    moverSerial = 41;
    m.Init(200, 100, 1.5, -2, nullptr);
    EXPECT_EQ(m.active, 1);
    EXPECT_EQ(m.serial, 42);
    EXPECT_EQ(moverSerial, 42);
    EXPECT_EQ(m.timer, 0);
    EXPECT_EQ(m.hitMode, HIT_NORMAL);
    EXPECT_EQ(m.angle, DegToRad(90));
    EXPECT_EQ(m.angularSpeed, DegToRad(2));
    EXPECT_EQ(m.scale, 1.0);
    EXPECT_EQ(m.scoreValue, 77777);
    EXPECT_EQ(m.scoreValue2, 99999);
    EXPECT_EQ(m.maxLocks, 64);
    EXPECT_EQ(m.lockSightRule, 1);
    EXPECT_EQ(m.speed, 1.0);
    EXPECT_EQ(m.factorX, 1.0);
    EXPECT_EQ(m.animPeriod, 1.0);
    EXPECT_EQ(m.update, DoNothing);
    // No images: a 10 by 10 box.
    EXPECT_EQ(m.boxLeft, 5);
    EXPECT_EQ(m.boxBottom, 5);
    EXPECT_EQ(m.ownerList, &list);
    EXPECT_EQ(m.extraUpdate, CountDestroyed);

    // The scale multiplies the default half-box of 5, here to 12.5.
    m.InitScaled(0, 0, 0, 0, 2.5, nullptr);
    EXPECT_EQ(m.boxLeft, 13); // 12.5 rounds up
}

// Only the positive vx of 300 is cut to 256; -300 and -400 pass whole. The x scroll is the sum of
// both scroll fields, 0.5 plus 0.25, and re-initialising restarts the age.
TEST_F(MoverTest, MoveCapsOnlyUpwardSpeedsAndAddsScroll) {
    gameWorld.stageContext.scrollVX = 0.5;
    gameWorld.stageContext.scrollVX_ms = 0.25;
    gameWorld.stageContext.scrollVY = 3;
    CMover m;
    m.Init(300, 200, 300, 0, nullptr);
    m.Move(65536, 65536, 65536, false, false);
    EXPECT_EQ(m.x, 300 + 256 + 0.75);
    EXPECT_EQ(m.vx, 256);
    m.Init(300, 200, -300, -400, nullptr);
    m.Move(65536, 65536, 65536, true, false);
    EXPECT_EQ(m.x, 0.75);
    EXPECT_EQ(m.y, 200 - 400 + 3);
    EXPECT_EQ(m.age, 1);
}

// The 96 images form 3 frame blocks of 32, so each frame step adds 32: 5, 37, 69, then back to 5,
// with period 2 changing it on every second Move, while directionIndex stays 5.
TEST_F(MoverTest, AnimationBlocksAndDirection) {
    CMover m;
    m.Init(300, 200, 0, 0, nullptr);
    m.imageCount = 96;
    m.animFrames = 3;
    m.animPeriod = 2;
    m.imageIndex = 5;
    const int expected[] = {5, 37, 37, 69, 69, 5};
    for (int want : expected) {
        m.Move(0, 0, 0, false, true);
        EXPECT_EQ(m.imageIndex, want);
        EXPECT_EQ(m.directionIndex, 5);
    }
}

// With period 1 the frame steps on every Move: two Moves reach the last frame 2, where
// AnimationWrapped already reports true, and a third returns to 0.
TEST_F(MoverTest, AnimationFramesForwardAndBackward) {
    CMover m;
    m.Init(300, 200, 0, 0, nullptr);
    m.imageCount = m.animFrames = 3;
    m.animPeriod = 1;
    m.Move(0, 0, 0, false, true);
    m.Move(0, 0, 0, false, true);
    EXPECT_EQ(m.imageIndex, 2);
    EXPECT_TRUE(m.IsAnimationAt(2));
    EXPECT_TRUE(m.AnimationWrapped());
    m.Move(0, 0, 0, false, true);
    EXPECT_EQ(m.imageIndex, 0);

    // A negative period counts the tick down; clearing it makes the backward step come at -2.
    m.animPeriod = -2;
    m.animTick = 0;
    m.Move(0, 0, 0, false, true); // tick -1
    EXPECT_EQ(m.imageIndex, 0);
    EXPECT_TRUE(m.AnimationWrapped());
    m.Move(0, 0, 0, false, true); // tick -2: step back and wrap
    EXPECT_EQ(m.imageIndex, 2);
    EXPECT_EQ(m.directionIndex, 2);
}

// Each bound stays and a tenth past it leaves: x from 160 to 560, y from -10 to 490.
TEST_F(MoverTest, UpdateLeavesOnlyBeyondTwiceTheBox) {
    struct Case { double x, y; bool stays; };
    // Box 5 on each side at scale 1: margins of 10 (right uses the left one).
    const Case cases[] = {
        {160, 240, true}, {159.9, 240, false}, {560, 240, true}, {560.1, 240, false},
        {300, -10, true}, {300, -10.1, false}, {300, 490, true}, {300, 490.1, false},
    };
    for (const Case& c : cases) {
        CEnemy m;
        m.Init(c.x, c.y, 0, 0, nullptr);
        // Were it used, the right margin would be 200 and 560.1 would stay.
        m.boxRight = 100; // not used for the right-hand margin
        m.Update();
        EXPECT_EQ(m.IsActive(), c.stays) << c.x << "," << c.y;
    }
    CMover m;
    // IsOutsideByBox applies the same left bound without removing anything: 159 is past 160, 161
    // is not.
    m.Init(159, 240, 0, 0, nullptr);
    EXPECT_TRUE(m.IsOutsideByBox());
    m.x = 161;
    EXPECT_FALSE(m.IsOutsideByBox());
}

// Life goes 10, 1, 0, -1: the hit to 0 and the hit below it each call onDestroyed, so the count is
// 2, not 1; SetLife also sets maxLife, which damage leaves alone.
TEST_F(MoverTest, DamageCallsDestroyedBelowOneOnEveryHit) {
    CMover m;
    m.Init(0, 0, 0, 0, nullptr);
    m.onDestroyed = CountDestroyed;
    m.SetLife(10);
    destroyedCalls = 0;
    m.Damage(9, WEAPON_SUB, 3);
    EXPECT_EQ(m.life, 1);
    EXPECT_EQ(destroyedCalls, 0);
    // Damage raises hitFlash and records the weapon and lock count; the next Move clears the
    // flash.
    EXPECT_EQ(m.hitFlash, 1);
    EXPECT_EQ(m.lastHitKind, WEAPON_SUB);
    EXPECT_EQ(m.lastHitLocks, 3);
    m.Damage(1, WEAPON_MAIN, 0);
    m.Damage(1, WEAPON_MAIN, 0);
    EXPECT_EQ(destroyedCalls, 2);
    EXPECT_EQ(m.maxLife, 10);
    m.Move(65536, 65536, 65536, false, false);
    EXPECT_EQ(m.hitFlash, 0);
}

// Wrapping subtracts or adds 6.2831854820251465, the single-precision 2 pi rather than the double
// one, so 7 becomes exactly 7 minus that.
TEST_F(MoverTest, TurnWrapsWithSinglePrecisionTwoPi) {
    CMover m;
    m.angle = 0;
    m.Turn(7);
    EXPECT_EQ(m.angle, 7 - 6.2831854820251465);
    m.angle = 0;
    m.Turn(-0.5);
    EXPECT_EQ(m.angle, 5.7831854820251465);
    m.angle = 0;
    m.Turn(6.2831854820251465);
    EXPECT_EQ(m.angle, 6.2831854820251465); // only above 2 pi wraps
    m.angularSpeed = 1;
    m.Rotate();
    EXPECT_EQ(m.angle, 1.0);
}

// Deltas too large for stepwise subtraction still end inside 0 to TWO_PI_F, and infinities or NaN
// reset the angle to 0 rather than leave it non-finite.
TEST_F(MoverTest, TurnSurvivesRunawayAngles) {
    CMover m;
    const double cases[] = {1e300, -1e300, 1e18, std::numeric_limits<double>::max()};
    for (double delta : cases) {
        m.angle = 0;
        m.Turn(delta);
        EXPECT_GE(m.angle, 0.0) << delta;
        EXPECT_LE(m.angle, TWO_PI_F) << delta;
    }
    for (double delta : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        m.angle = 1;
        m.Turn(delta);
        EXPECT_EQ(m.angle, 0.0);
    }
    // Ordinary values keep the step-by-step result.
    m.angle = 0;
    m.Turn(100.0);
    // The expected value repeats the subtraction loop so its rounding matches the turn bit for
    // bit.
    double expected = 100.0;
    while (expected > TWO_PI_F) expected -= TWO_PI_F;
    EXPECT_EQ(m.angle, expected);
}

// Fade is held within 0 to 255 and brightness at no less than 0; AddAnimationPeriod adds the same
// amount to period and running tick, 2 plus 3 and 1 plus 3.
TEST_F(MoverTest, FadeAndBrightnessClamp) {
    CMover m;
    m.fade = 250;
    m.ChangeFade(10);
    EXPECT_EQ(m.fade, 255);
    m.ChangeFade(-300);
    EXPECT_EQ(m.fade, 0);
    m.ChangeBrightness(-1);
    EXPECT_EQ(m.brightness, 0);
    m.animPeriod = 2;
    m.animTick = 1;
    m.AddAnimationPeriod(3);
    EXPECT_EQ(m.animPeriod, 5);
    EXPECT_EQ(m.animTick, 4);
}

// The part sits at the parent's position plus factorX and factorY: 5000 plus 20, 100 minus 5.
TEST_F(MoverTest, PartFollowsItsParentUntilItDies) {
    CEnemy* parent = AllocObject(gameWorld.largeEnemies);
    parent->Init(300, 100, 0, 0, nullptr);
    parent->SetLife(100);
    CEnemy* part = AllocObject(gameWorld.airParts);
    part->Init(0, 0, 0, 0, nullptr);
    part->parent = parent;
    part->factorX = 20;
    part->factorY = -5;
    part->update = FollowParentUntilDead;

    parent->x = 5000; // far off the field: the part keeps its offset
    part->update(part);
    EXPECT_TRUE(part->IsActive());
    EXPECT_EQ(part->x, 5020);
    EXPECT_EQ(part->y, 95);

    parent->life = 0; // killed: the part goes in the same step
    part->update(part);
    EXPECT_FALSE(part->IsActive());

    part->Init(0, 0, 0, 0, nullptr);
    part->parent = parent;
    part->update = FollowParentUntilDead;
    // With life left, Vanish alone is enough for the part to go.
    parent->life = 50;
    parent->Vanish();
    part->update(part);
    EXPECT_FALSE(part->IsActive());
}

} // namespace

// Degree table, angle routines and the four hit tests.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>
#include "core/angles.h"
#include "core/mover.h"
#include "platform/trig.h"
#include "platform/trig_reference.h"

namespace {

// Builds a mover at (x, y) whose box reaches left, right, top and bottom from that point, as the
// hit tests below read it: At(100, 100, 10, 20, 5, 15) spans x 90..120 and y 95..115.
CMover At(double x, double y, int left, int right, int top, int bottom, int hitMode = HIT_NORMAL) {
    CMover m;
    m.x = x;
    m.y = y;
    m.boxLeft = left;
    m.boxRight = right;
    m.boxTop = top;
    m.boxBottom = bottom;
    m.hitMode = hitMode;
    return m;
}

// The table holds fixed nine-decimal values, so exact equality is expected rather than a
// tolerance; cos of 90 is exactly 0.0, with no tiny residue.
TEST(DegreeTable, HoldsValuesRoundedToNineDecimals) {
    EXPECT_EQ(DegreeTable[1].rad, 0.017453293);
    EXPECT_EQ(DegreeTable[1].cos, 0.999847695);
    EXPECT_EQ(DegreeTable[1].sin, 0.017452406);
    EXPECT_EQ(DegreeTable[90].rad, 1.570796327);
    EXPECT_EQ(DegreeTable[90].cos, 0.0);
    EXPECT_EQ(DegreeTable[90].sin, 1.0);
    EXPECT_EQ(DegreeTable[359].rad, 6.265732015);
}

// The platform Sin and Cos are checked against long double std::sin and std::cos, and must stay
// under one unit in the last place for each collected angle.
TEST(DegreeTable, SineAndCosineOfEveryTableAngleAreWithinAnUlp) {
    // The radians the game turns by most: the table's, the single-precision
    // degrees' and the 32 image directions'.
    std::vector<double> angles;
    for (const DegreeEntry& e : DegreeTable.entries) angles.push_back(e.rad);
    // Covers every whole degree from -360 to 360 inclusive, 721 values.
    for (int32_t k = -360; k <= 360; k++) angles.push_back(DegToRadF(k));
    for (int32_t d = 0; d < 32; d++) angles.push_back(Dir32ToRad(d));
    for (double a : angles) {
        EXPECT_LT(UlpError(Sin(a), std::sin(static_cast<long double>(a))), 1.0) << a;
        EXPECT_LT(UlpError(Cos(a), std::cos(static_cast<long double>(a))), 1.0) << a;
    }
}

// Indexing maps any int onto 0..359 by a non-negative remainder, and the address checks prove the
// same stored entry comes back.
TEST(DegreeTable, ReducesEveryIndexIntoTheTable) {
    // RandomUpTo(360) can give 360; negative and extreme indices stay inside too.
    EXPECT_EQ(&DegreeTable[360], &DegreeTable[0]);
    EXPECT_EQ(&DegreeTable[725], &DegreeTable[5]);
    EXPECT_EQ(&DegreeTable[-1], &DegreeTable[359]);
    // INT_MIN % 360 is negative in C++, so adding 360 and reducing again gives the in-range index
    // the table must choose.
    EXPECT_EQ(&DegreeTable[INT_MIN], &DegreeTable[((INT_MIN % 360) + 360) % 360]);
    EXPECT_EQ(&DegreeTable[INT_MAX], &DegreeTable[INT_MAX % 360]);
}

// DegToRad reduces the magnitude modulo 360, reads the table's radians and negates them for
// negative input: -390 becomes -(390 % 360) = -30 degrees, so -0.523598776.
TEST(DegToRad, ReducesAndNegates) {
    struct Case { int32_t degrees; double expected; };
    const Case cases[] = {
        {0, 0.0}, {360, 0.0}, {725, 0.087266463}, {90, 1.570796327},
        {-90, -1.570796327}, {-30, -0.523598776}, {-390, -0.523598776},
        {INT_MAX, DegreeTable[INT_MAX % 360].rad},
        // |INT_MIN| = 2147483648 = 360 * 5965232 + 128.
        {INT_MIN, -DegreeTable[128].rad},
    };
    for (const Case& c : cases) EXPECT_EQ(DegToRad(c.degrees), c.expected) << c.degrees;
}

// Scales by pi rounded to float, not the double pi, so 180 degrees gives exactly
// 3.1415927410125732.
TEST(DegToRadF, UsesSinglePrecisionPi) {
    EXPECT_EQ(DegToRadF(180), 3.1415927410125732);
    EXPECT_EQ(DegToRadF(90), 3.1415927410125732 * 90 / 180);
}

// Direction 0 is -pi/2, and every 8 steps subtract another pi/2. Direction 24 lands on -0.0, which
// equals 0.0 but keeps its sign bit. Indices wrap modulo 32, so -8 matches 24 and 40 matches 8.
TEST(Dir32ToRad, MapsImageDirections) {
    EXPECT_EQ(Dir32ToRad(0), -1.570796327);
    EXPECT_EQ(Dir32ToRad(8), -3.141592654);
    EXPECT_EQ(Dir32ToRad(16), -4.71238898);
    EXPECT_EQ(Dir32ToRad(23), -6.086835766);
    const double right = Dir32ToRad(24);
    EXPECT_EQ(right, 0.0);
    EXPECT_TRUE(std::signbit(right)); // negated zero
    EXPECT_EQ(Dir32ToRad(-8), right);
    EXPECT_EQ(Dir32ToRad(40), Dir32ToRad(8));
    EXPECT_EQ(Dir32ToRad(INT_MIN), Dir32ToRad(0)); // INT_MIN is a multiple of 32
}

// A point to itself gives 0. A target with negative dy gets atan2's negative result plus the float
// 2 pi, keeping the angle non-negative. The mirrored form is the float pi minus atan2 of the
// offset.
TEST(Angles, FromToAndMirrored) {
    EXPECT_EQ(AngleFromTo(5, 5, 5, 5), 0.0);
    EXPECT_EQ(AngleFromTo(0, 0, 0, 10), Atan2(10.0, 0.0));
    // Negative atan2 results wrap by the single-precision 2 pi.
    EXPECT_EQ(AngleFromTo(0, 0, 0, -10), Atan2(-10.0, 0.0) + TWO_PI_F);
    EXPECT_EQ(MirroredAngleFromTo(0, 0, 10, 0), PI_F);
    EXPECT_EQ(MirroredAngleFromTo(0, 0, -10, 0), PI_F - Atan2(0.0, -10.0));
    EXPECT_EQ(MirroredAngleFromTo(0, 0, 10, 10), PI_F - Atan2(10.0, 10.0));
    EXPECT_EQ(MirroredAngleFromTo(0, 0, 10, -10), PI_F - Atan2(-10.0, 10.0));
    const CMover a = At(0, 0, 0, 0, 0, 0), b = At(10, 0, 0, 0, 0, 0);
    // b lies 10 to the right of a, yet the result equals atan2 with the x offset flipped to -10.
    EXPECT_EQ(MirroredAngleTo(&a, &b), Atan2(0.0, -10.0));
}

// Across the wrap, the second angle is shifted by the float 2 pi toward the first before
// averaging: 6.0 and 0.5 average 6.0 with 0.5 + 2 pi, landing near the wrap instead of opposite
// it.
TEST(Angles, MidAngleAcrossTheWrap) {
    EXPECT_EQ(MidAngle(1.0, 2.0), 1.5);
    EXPECT_EQ(MidAngle(6.0, 0.5), ((0.5 + TWO_PI_F) + 6.0) / 2);
    EXPECT_EQ(MidAngle(0.5, 6.0), ((6.0 - TWO_PI_F) + 0.5) / 2);
}

// PointInBox counts points exactly on an edge as inside, while a thousandth past any edge is
// outside.
TEST(HitTests, EdgesTouchAndHitModes) {
    const CMover box = At(100, 100, 10, 20, 5, 15);
    struct Case { double x, y; bool inside; };
    const Case points[] = {
        {90, 100, true}, {120, 100, true}, {100, 95, true}, {100, 115, true},
        {89.999, 100, false}, {120.001, 100, false}, {100, 94.9, false}, {100, 115.1, false},
    };
    for (const Case& c : points) {
        const CMover p = At(c.x, c.y, 0, 0, 0, 0, HIT_NONE); // PointInBox ignores hitMode
        EXPECT_EQ(PointInBox(&p, &box), c.inside) << c.x << "," << c.y;
    }

    // Boxes sharing only an edge line hit.
    const CMover right = At(125, 100, 5, 5, 5, 5);
    // The box's right edge is 120 and right's left edge is 125 - 5 = 120, so touching counts;
    // shifting by 0.5 separates them.
    EXPECT_TRUE(HitBoxes(&box, &right));
    const CMover apart = At(125.5, 100, 5, 5, 5, 5);
    EXPECT_FALSE(HitBoxes(&box, &apart));
    // below spans y 115..125 and only touches the box's bottom edge at 115.
    const CMover below = At(100, 120, 5, 5, 5, 5);
    EXPECT_TRUE(HitBoxes(&box, &below));

    // A HIT_NONE mover never hits, in either argument position, even when its box covers the other
    // one entirely.
    const CMover ghost = At(100, 100, 50, 50, 50, 50, HIT_NONE);
    EXPECT_FALSE(HitBoxes(&box, &ghost));
    EXPECT_FALSE(HitBoxes(&ghost, &box));
    // The armoured and no-lock modes still take part in box hits.
    for (int mode : {HIT_ARMOURED, HIT_ARMOURED_NO_LOCK, HIT_NO_LOCK}) {
        const CMover armoured = At(100, 100, 1, 1, 1, 1, mode);
        EXPECT_TRUE(HitBoxes(&box, &armoured)) << mode;
    }
}

TEST(HitTests, RotatedBoxFollowsTheBeam) {
    // A long beam pointing down the screen tests like an upright box.
    CMover beam = At(300, 100, 4, 4, 0, 200);
    // At pi/2 the beam's 200-long bottom extent runs down the screen, so a point 150 below is on
    // it and one 30 to the side is not.
    beam.angle = 1.570796327;
    const CMover onBeam = At(300, 250, 3, 3, 3, 3);
    const CMover beside = At(330, 250, 3, 3, 3, 3);
    EXPECT_TRUE(RotatedBoxHit(&beam, &onBeam));
    EXPECT_FALSE(RotatedBoxHit(&beam, &beside));

    // Turned to point right (angle 0 in the beam's frame), the same beam now
    // reaches the point to its right, not the one below.
    beam.angle = 0;
    const CMover toRight = At(450, 100, 3, 3, 3, 3);
    EXPECT_TRUE(RotatedBoxHit(&beam, &toRight));
    EXPECT_FALSE(RotatedBoxHit(&beam, &onBeam));

    // A HIT_NONE target is never hit, even in the spot where an active one just was.
    const CMover ghost = At(450, 100, 3, 3, 3, 3, HIT_NONE);
    EXPECT_FALSE(RotatedBoxHit(&beam, &ghost));
}

// The distance from (0,0) to (3,4) is 5, and the hit is inclusive: radius 5 hits and 4 misses.
// Radius 0 hits only a coincident point.
TEST(HitTests, Circle) {
    const CMover a = At(0, 0, 0, 0, 0, 0), b = At(3, 4, 0, 0, 0, 0);
    EXPECT_TRUE(CircleHit(&a, &b, 5));
    EXPECT_FALSE(CircleHit(&a, &b, 4));
    EXPECT_TRUE(CircleHit(&a, &a, 0));
    EXPECT_FALSE(CircleHit(&a, &b, 0));
}

} // namespace

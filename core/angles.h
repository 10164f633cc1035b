// Angles in radians (screen y points down, so atan2 turns clockwise), the
// whole-degree table and the four hit tests. Constants and table values are
// fixed to the digit: replays depend on bit-identical arithmetic.
#pragma once
#include <cstdint>

class CMover;

// pi and 2 pi as the single-precision values the angle routines use.
constexpr double PI_F = 3.1415927410125732;
constexpr double TWO_PI_F = 6.2831854820251465;

struct DegreeEntry {
    double rad;
    double cos;
    double sin;
};

// One entry per whole degree, values rounded to nine decimal places. Any
// index is reduced into 0..359 (callers pass RandomUpTo(360), which can be 360).
struct DegreeTableType {
    DegreeEntry entries[360];
    const DegreeEntry& operator[](int32_t degrees) const;
};
extern const DegreeTableType DegreeTable;

// Radians of whole degrees; a negative argument gives its absolute value's
// entry negated (-30 gives -0.523598776, not the entry of 330).
double DegToRad(int32_t degrees);
double DegToRadF(double degrees);
// Heading of direction image d: 0 up, 8 left, 16 down, 24 right.
double Dir32ToRad(int32_t direction);

double AngleFromTo(double x1, double y1, double x2, double y2);
double AngleFromToObject(const CMover* a, const CMover* b);
double MirroredAngleFromTo(double x1, double y1, double x2, double y2);
double MirroredAngleTo(const CMover* a, const CMover* b);
double AngleToShip(double x, double y);
double MidAngle(double a, double b);

// a's position inside b's box, edges included; hitMode is not looked at.
bool PointInBox(const CMover* a, const CMover* b);
// The two boxes overlap or touch, whatever their hit modes.
bool BoxesOverlap(const CMover* a, const CMover* b);
// The two boxes overlap or touch; never with a HIT_NONE object.
bool HitBoxes(const CMover* a, const CMover* b);
// The box test in the frame of a long object a turned by its angle.
bool RotatedBoxHit(const CMover* a, const CMover* b);
bool CircleHit(const CMover* a, const CMover* b, int32_t r);

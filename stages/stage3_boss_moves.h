// How the stage 3 boss body moves in its states, and its flames, shared by
// the files of its phases.
#pragma once
#include <cstdint>
#include "core/mover.h"

// The margin with which the body never leaves the field.
constexpr int32_t FAR_MARGIN = 67108864;

// CMover::Move with far margins, no scroll, direction tracked.
void MoveFar(CMover* body);

// Drift targets by age mod 800: below 270 the first, below 540 the second,
// otherwise the third; reached by AccelerateToward with top speed and step.
struct DriftPoint {
    double x, y;
};
struct DriftPoints {
    DriftPoint first, second, third;
};
void Stage3BossDrift(CMover* body, const DriftPoints& points, double top, double accel);

// The five thruster flames at the object, by its age.
void DrawStage3BossFlames(const CMover* object);

// A spin schedule of the core and the pods: by the age modulo the last
// window's end, the first window the age is below turns the spin by its step,
// stopping at its limit (from above for a negative step).
struct SpinWindow {
    int32_t below;
    double step, limit;
};
void Spin(CMover* object, const SpinWindow (&windows)[4]);

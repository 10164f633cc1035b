/*
 * Small helpers for path routines: per-step heading turns over age windows, and the hit-mode
 * switch.
 */
#include "stages/path_steps.h"

#include <cmath>
#include "core/angles.h"
#include "core/movement.h"

double PathDegrees(double degrees) {
    const double whole = std::trunc(degrees);
    // 3.0 uses DegToRad(3), while 2.5 goes through DegToRadF.
    return whole == degrees ? DegToRad(static_cast<int32_t>(whole)) : DegToRadF(degrees);
}

void TurnDuring(CMover* e, std::initializer_list<TurnWindow> windows) {
    for (const TurnWindow& w : windows) TurnHeadingDuring(e, PathDegrees(w.degrees), w.from, w.to);
}

void Untouchable(CMover* e, bool untouchable) { e->hitMode = untouchable ? HIT_NONE : HIT_NORMAL; }

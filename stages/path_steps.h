// Building blocks of the stage path routines: heading turns over age
// windows and the touchable switch.
#pragma once
#include <cstdint>
#include <initializer_list>
#include "core/mover.h"

// degrees per step while from <= age <= to; positive turns clockwise.
struct TurnWindow {
    double degrees;
    int32_t from, to;
};

// Whole degrees go through the degree table, fractions are converted.
double PathDegrees(double degrees);
void TurnDuring(CMover* enemy, std::initializer_list<TurnWindow> windows);
// HIT_NONE while untouchable, HIT_NORMAL otherwise.
void Untouchable(CMover* enemy, bool untouchable);

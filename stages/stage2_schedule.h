// Stage 2's spawn lists, run by its first-half and second-half sections on
// every step: V formations and flyer streams, ground cannons, tank convoys
// and parked tanks, big tanks, boats and gunboats, middle enemies, rail
// trains and the tunnel and fence pieces of the map.
#pragma once
#include "core/world.h"

// Groups F1 to F14, in order.
void Stage2FirstHalfSchedule(StageContext* stage);
// F15, the bonus wave a screen shake opens.
void Stage2BonusWave();
// Groups S1 to S9, in order.
void Stage2SecondHalfSchedule(StageContext* stage);

// The row spawn lists of the scroll-keyed stages. Every entry is one call of
// SpawnEnemyAtRow, made on every step of its section; it fires on the one
// step the scroll passes 8494 - row - margin. Entries are tried plainly, as
// a chain (in order, stopping at the first that fires in the step) or as a
// convoy (one entry repeated with a margin that shrinks per member, so that
// the members arrive one by one at the same map point).
#pragma once
#include <cstdint>
#include <span>
#include "core/mover.h"

// Type numbers of the enemy type table that the lists name.
enum EnemyTypeNumber : int32_t {
    TANK01 = 5,
    TANK02 = 6,
    SPIDER01 = 10,
    SPIDER01V = 11,
    SPIDER02 = 12,
    MIDDLE03 = 18,
    MIDDLE04 = 19,
    CRUISER = 20,
    MAP_CANNON02 = 32,
    MAP_CANNON03 = 33,
    LASER_CANNON = 34,
    BIG_TANK_90 = 40,
    BIG_TANK_225 = 43,
    BIG_TANK_315 = 44,
    BOAT = 45,
    GUNBOAT = 46,
    MAP_TANK = 47,
    HEAVY_CAR = 49,
    LIGHT_CAR = 50,
    FLOWER_S = 51,
    FLOWER_M = 52,
    FLOWER_L = 53,
    PLANT = 54,
    WARM01 = 55,
};

struct RowEntry {
    int32_t type, x, row, margin;
    double a, b; // a in whole degrees where angleInDegrees is set
    bool angleInDegrees;
    uint8_t addScrollX;
    MoverRoutine path;
};

// A heading in whole degrees and a speed, with the scroll flag and a path.
constexpr RowEntry Heading(int32_t type, int32_t x, int32_t row, int32_t margin, int32_t degrees,
                           double speed, MoverRoutine path) {
    return {type, x, row, margin, static_cast<double>(degrees), speed, true, 1, path};
}
// Two plain values (a velocity, a speed and a variant, or nothing).
constexpr RowEntry Values(int32_t type, int32_t x, int32_t row, int32_t margin, double a = 0,
                          double b = 0, uint8_t addScrollX = 1) {
    return {type, x, row, margin, a, b, false, addScrollX, nullptr};
}

// The entry with its margin moved by marginShift and, when given, another type.
bool SpawnRowEntry(const RowEntry& e, int32_t marginShift = 0, int32_t type = -1);
void SpawnRowEntries(std::span<const RowEntry> entries);
void SpawnRowChain(std::span<const RowEntry> chain);

// Member i at margin first.margin + marginStep * i. Stage 2's convoys stop
// at the first member that fires; stage 3's streams try every member.
struct RowConvoy {
    RowEntry first;
    int32_t marginStep, members;
    bool stopAtFirst;
    bool tankMix; // type 6 for every fourth member from the first, type 5 between
};
void SpawnRowConvoy(const RowConvoy& convoy);

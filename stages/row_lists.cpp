/*
 * Turns RowEntry values into SpawnEnemyAtRow calls, one by one, as chains or as convoys.
 */
#include "stages/row_lists.h"

#include "core/angles.h"
#include "enemies/spawning.h"

bool SpawnRowEntry(const RowEntry& e, int32_t marginShift, int32_t type) {
    // a holds whole degrees only when angleInDegrees is set; otherwise it is passed on as it is.
    const double a = e.angleInDegrees ? DegToRad(static_cast<int32_t>(e.a)) : e.a;
    return SpawnEnemyAtRow(type < 0 ? e.type : type, e.x, e.row, e.margin + marginShift, a, e.b,
                           e.addScrollX, e.path);
}

void SpawnRowEntries(std::span<const RowEntry> entries) {
    for (const RowEntry& e : entries) SpawnRowEntry(e);
}

void SpawnRowChain(std::span<const RowEntry> chain) {
    for (const RowEntry& e : chain)
        if (SpawnRowEntry(e)) return;
}

void SpawnRowConvoy(const RowConvoy& c) {
    for (int32_t i = 0; i < c.members; i++) {
        // With tankMix, members 0, 4, 8 get TANK02 and the rest get TANK01; -1 keeps the entry's
        // own type.
        const int32_t type = c.tankMix ? (i % 4 == 0 ? TANK02 : TANK01) : -1;
        if (SpawnRowEntry(c.first, c.marginStep * i, type) && c.stopAtFirst) return;
    }
}

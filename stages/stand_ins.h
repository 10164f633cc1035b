// Routines of the stages whose real versions are still being built. Each
// has the smallest body that lets the loop run; the real one replaces it
// here (list kept in the README's developer notes).
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/world.h"

// The section after the stage-5 boss: it only keeps a boss spawn that is
// still due trying. The final boss's rolling form: the stage clear starts
// at once, so a run on route 1 or 2 still ends.
void FinalBossEntryController(StageContext* stage);
void SpawnFinalBossRollingForm(double x, double y);


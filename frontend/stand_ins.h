// Screens whose real versions are still being built. Each has the smallest
// body that lets the loop run; the real one replaces it here (list kept in
// the README's developer notes).
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/world.h"

// The endings: on to the name entry.
void StartPartialEnding(int32_t route);
void StartAllClearEnding();
void EndingController(StageContext* stage);

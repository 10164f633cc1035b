// Routines of the presentation whose real versions are still being built.
// Each has the smallest body that lets the loop run; the real one replaces
// it here (list kept in the README's developer notes).
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/my_ship.h"
#include "core/world.h"
#include "platform/types.h"

// Drawing.
void DrawGameHud();
void DrawLockSight(CMyShip* ship);

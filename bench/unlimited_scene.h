// The scene the firing benchmarks start from: an empty stage-1 world in
// UNLIMITED with the ship standing still at (360, shipY), untouchable and
// not firing.
#pragma once
#include "core/field.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/world.h"

inline void ResetUnlimitedScene(double shipY) {
    GameWorld& w = gameWorld;
    ResetWorld();
    w.stageContext.Reset();
    ResetFieldState();
    gameMode = MODE_UNLIMITED;
    currentStage = 1;
    CMyShip& ship = w.playerShip;
    ship.Init(0);
    ship.processRoutine = FreezeShip;
    ship.hitRoutine = IgnoreShipHit;
    ship.x = 360;
    ship.y = shipY;
}

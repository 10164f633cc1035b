// What the firing benchmarks start from: the kit headless without the
// rasterizer, wired as the game is, and an empty stage-1 world in UNLIMITED
// with the ship standing still at (360, shipY), untouchable and not firing.
#pragma once
#include "core/field.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/world.h"
#include "game/wiring.h"
#include "platform/graphics.h"
#include "platform/testing.h"

inline bool StartHeadlessKit() {
    plat::test::HeadlessOptions options;
    options.raster = false;
    plat::test::UseHeadless(options);
    if (InitKit() != 0) return false;
    InstallGameHooks();
    return true;
}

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

#include "core/hooks.h"

constinit GameHooks gameHooks;

// The world holds the ship, so the ship's virtual table lives here; its
// update step is the player library's.
void CMyShip::Update() { gameHooks.updateShip(this); }

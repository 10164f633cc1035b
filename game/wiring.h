// The start-up wiring: fills gameHooks, so that the loop and the lower
// libraries reach the screens, stages, enemies, ship and presentation above
// them. Called once before anything runs.
#pragma once

void InstallGameHooks();

/*
 * Each ending entry point takes the shortest path on: the partial ending goes straight to the name
 * entry, the all-clear ending opens the continue screen, and the ending controller does nothing.
 */
#include "frontend/stand_ins.h"

#include "core/main_loop.h"
#include "core/run_state.h"
#include "frontend/continue_screen.h"
#include "frontend/name_entry.h"

void StartPartialEnding(int32_t) {
    gameWorld.scene = MenuWorldFrame;
    BeginNameEntry();
}
void StartAllClearEnding() {
    ResetWorld();
    // currentStage is set to 999 before the continue screen opens.
    currentStage = 999;
    OpenContinueScreen(1);
}
void EndingController(StageContext*) {}

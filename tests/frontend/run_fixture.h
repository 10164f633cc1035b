// A run of the real game played from its stage-1 start through the frame
// loop, for the screens that open around a run: the continue screen, the
// name entry and the screens reached from them.
#pragma once
#include <cstring>
#include <string>
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/score.h"
#include "frontend/name_entry.h"
#include "presentation/loading_screens.h"
#include "stages/stage_sections.h"
#include "front_end_fixture.h"

// The little-endian word at offset of a saved file's bytes.
inline int32_t Int32At(const std::string& bytes, size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

class RunTest : public FrontEndTest {
public:
    CMyShip& ship = gameWorld.playerShip;

    // A normal run of ship type 0 started the way the mode select starts it,
    // played until stage 1 runs.
    void StartRun(int32_t mode = MODE_ORIGINAL) {
        gameMode = mode;
        ship.Init(0);
        stageSelectStage = stageSelectBoss = stageStartPoint = 0;
        currentStage = 0;
        BeginStageLoad();
        ResetRun();
        gameWorld.scene = GameplayFrame;
        ASSERT_TRUE(RunUntil([] { return currentStage == 1 && gameWorld.stageController != IdleStageController; },
                             3000));
        // Loading locks the pause button out for a few frames.
        ASSERT_TRUE(RunUntil([] { return gameWorld.inputLockFrames == 0; }, 100));
    }
    // The last life lost: the continue screen follows 100 steps later.
    CMover* LoseLastLife() {
        lives = 0;
        ShipDie(&ship);
        if (!RunUntil([] { return gameWorld.overlayScreen[0].IsActive(); }, 200)) return nullptr;
        return &gameWorld.overlayScreen[0];
    }
    // A run whose score has the given high part, straight into the name entry.
    CMover* OpenNameEntryFor(int32_t high, int32_t stars = 0) {
        StartRun();
        runScore.Set(high, 0);
        starTotal = stars;
        gameWorld.scene = MenuWorldFrame;
        BeginNameEntry();
        CMover* entry = Find(gameWorld.screenObjects, NameEntryFadeIn);
        if (!entry || !RunUntil([&] { return entry->update == UpdateNameEntry; }, 100)) return nullptr;
        return entry;
    }
    static void WaitForInput(CMover* screen, MoverRoutine update) {
        ASSERT_TRUE(RunUntil([&] { return screen->update == update; }, 200));
    }
};

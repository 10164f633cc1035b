// Globals of a run shared across the game: mode, stage, counters and the
// replay state. Their resets live with the run-state routines.
#pragma once
#include <cstdint>
#include "platform/types.h"

class CMover;

enum GameMode : int32_t {
    MODE_SIMPLE = 0,
    MODE_ORIGINAL = 1,
    MODE_UNLIMITED = 2,
};

enum ReplayState : int32_t {
    REPLAY_OFF = 0,
    REPLAY_RECORDING = 1,
    REPLAY_PLAYING = 2,
};

extern int32_t gameMode;
extern int32_t currentStage;      // 1..5, 6 for the final boss; 0 while a run is set up
extern int32_t lives;
extern int32_t continuesUsed;
extern int32_t BLUE_STAR;         // stars of the current stage
extern int32_t RED_STAR;
extern int32_t starTotal;         // stars of the run
extern int32_t enemiesDestroyed;
extern int32_t moverSerial;       // serial of the last object initialised
extern int32_t lockScoreBase;
extern int32_t stageSelectStage;  // 0 for a normal run
extern int32_t stageSelectBoss;
extern int32_t stageStartPoint;   // 1 starts the next stage at its boss
extern int32_t finalBossRoute;
extern int32_t replayState;
extern uint8_t noMissFlag;        // cleared by a death; the no-miss bonus needs it
extern int32_t noMissCounter;     // counted by the stages while noMissFlag holds; never read
extern int32_t bestMultiplier;
// The lock-rate display and the running break controller, or none.
extern CMover* rateDisplay;
extern CMover* burstController;
// The score display's shutters for the run's game mode.
extern ImageHandle* hudShutterLeftImages;
extern ImageHandle* hudShutterRightImages;
extern ImageHandle* hudMainShutterImages;

// The running bullet cancel.
extern int32_t CancelLevel;
extern CMover* cancelController;

// A normal run: lives 2, every counter and the score back to the start, the
// mode's shutters and extra-life thresholds.
void ResetRun();
// Single-stage play: gameMode, the ship type, stageSelectStage (1..5) and
// stageSelectBoss set first. 9 lives, the stars already earned before that
// start, the saved start gauge, and past stage 1's start two options and two
// power-ups.
void ResetRunForStageSelect();
// At the start of every stage.
void ResetStageCounters();
void AddNoMissCounter(int32_t n);

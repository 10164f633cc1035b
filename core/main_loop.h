// The frame loop: a paced 60 frames per second, screenshots, the quit key,
// and the scenes that decide what is drawn and which logic steps run.
#pragma once
#include <cstdint>
#include "core/world.h"

extern uint8_t quitRequested; // ends the loop after this frame
extern uint8_t paused;        // the pause menu is open

// Frame pacing: a schedule of 60 frames restarted every second.
extern int32_t frameCycleIndex;
extern int32_t frameCycleStart;
extern int32_t lastFrameTime;     // 0 before the first frame
extern int32_t frameTimes[60];
extern double averageFrameTime;   // 0 until the first schedule is complete

void InitGame();
// The whole game from the first frame to the last; saves PlayData on the way out.
void RunMainLoop();
// RunMainLoop in three pieces, so tests can drive the real loop frame by frame:
// the set-up, one frame (false once the loop has ended) and the final save.
void StartMainLoop();
bool RunMainLoopFrame();
// The progress, and the ranking saves still waiting for another game's lock
// on "data\", within half a second's wait for it.
void FinishMainLoop();
// Back to the state before the first frame (a fresh program start).
void ResetFramePacing();

void WaitFrame();
void GameplayFrame(GameWorld* world);
void MenuWorldFrame(GameWorld* world);
void GameOverScene(GameWorld* world);
void FadeInScene(GameWorld* world);

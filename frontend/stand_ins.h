// Screens whose real versions are still being built. Each has the smallest
// body that lets the loop run; the real one replaces it here (list kept in
// the README's developer notes).
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/world.h"

// Screens opened from the main menu, and the endings: each hands back at once
// (a sub-screen to its main-menu row, the replay list of the continue screen
// to its REPLAY SAVE row; the endings go on to the name entry).
void UpdateUnlockShop(CMover* screen);
void DrawUnlockShop(CMover* screen);
void WaitStageSelectLoad(CMover* screen);
void UpdateOptionMenu(CMover* screen);
void DrawOptionMenu(CMover* screen);
void UpdateKeyConfig(CMover* screen);
void DrawKeyConfig(CMover* screen);
void UpdateRankingView(CMover* screen);
void DrawRankingView(CMover* screen);
void UpdateSoundTest(CMover* screen);
void DrawSoundTest(CMover* screen);
void UpdateReplayList(CMover* screen);
void DrawReplayList(CMover* screen);
void StartPartialEnding(int32_t route);
void StartAllClearEnding();
void EndingController(StageContext* stage);

// The take-off skip prompt of stage 1.
void SpawnIntroSkipPrompt();

// The endings after the last stage of a normal run: a partial ending
// (routes 0 and 1) shows its picture and opens the name entry; the
// all-clear ending (route 2) runs the staff roll under the menu scene and
// waits for the player before the after-ending continue screen.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/world.h"

constexpr int32_t PARTIAL_ENDING_FRAMES = 820;
constexpr int32_t ALL_CLEAR_WAIT_FRAMES = 7300;
constexpr int32_t ALL_CLEAR_SKIP_WAIT_FRAMES = 400; // STAFF ROLL SKIP bought

void StartPartialEnding(int32_t route);
void PartialEndingUpdate(CMover* screen);
void DrawEndingPicture(CMover* screen);

void StartAllClearEnding();
void AllClearEndingWait(CMover* screen);
void AllClearEndingFadeOut(CMover* screen);
void DrawAllClearEnding(CMover* screen);

// The staff roll: the stage section of the menu scene during the ending.
void EndingController(StageContext* stage);
void SpawnEndingPicture(double x, double y, double vx, double vy);
void EndingPictureUpdate(CMover* picture);

// The parade's path routines, called by each tank after its move.
void ParadeTankMove(CMover* tank);
void ParadeMove1020(CMover* tank);
void ParadeMove1500(CMover* tank);
void ParadeMove2020(CMover* tank);
void ParadeMove2620(CMover* tank);
void ParadeMove3170(CMover* tank);
void ParadeCrashFromLeft(CMover* tank);
void ParadeCrashFromRight(CMover* tank);

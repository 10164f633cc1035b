// The screen after the last life is lost (or, in its after-ending form, after
// the all-clear ending): spend a continue credit, save the run's replay, or
// go on to the game over and the name entry. Opening it takes the run's
// record for the ranking while no continue has been used.
#pragma once
#include <cstdint>

class CMover;

constexpr double AFTER_ENDING_MARK = 100.0; // altitude of the after-ending form

// afterEnding 0: the normal form; 1: the after-ending form.
void OpenContinueScreen(uint8_t afterEnding);
void ContinueInputWait(CMover* screen);
void UpdateContinueScreen(CMover* screen);
void ContinueGame(CMover* screen);
void LeaveContinueScreen(CMover* screen);
void DrawContinueScreen(CMover* screen);
// The ship's options out of the picture while the run ends.
void MoveOptionsOutOfSight();
// x of the star of credit j (0-based) among `credits` stars.
int32_t ContinueStarX(int32_t j, int32_t credits);

// The screen between the game start and stage 1, in two halves: the game
// mode, then the ship type; locked choices follow the unlock shop. Its last
// routine, ModeSelectFadeOut, also starts a replay's playback.
#pragma once
#include <cstdint>

class CMover;

void OpenModeSelect();
// An item of the select (types 0..7), or nullptr when upperEffects is full.
CMover* SpawnModeSelectItem(int32_t type);
void ModeSelectFadeIn(CMover* screen);
void UpdateModeSelect(CMover* screen);
void ShipSelectIntro(CMover* screen);
void UpdateShipSelect(CMover* screen);
// Fades the screen to white, then starts the run from stage 1.
void ModeSelectFadeOut(CMover* screen);
void DrawModeSelect(CMover* screen);
void ModeSelectItemSlide(CMover* item);

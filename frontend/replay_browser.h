// The replay browser and the replay name entry. The list of the 20 replay
// slots runs on the object of the screen that opened it: on the title menu
// object (load mode) decide on a used slot starts its playback; on the
// continue screen (save mode, factorY 2) decide opens the name entry, whose
// END stores the run's replay in that slot and writes the file.
#pragma once
#include <cstdint>

class CMover;

constexpr double REPLAY_LIST_SAVE_MODE = 2; // factorY of the list opened from the continue screen

void UpdateReplayList(CMover* screen);
void DrawReplayList(CMover* screen);
void UpdateReplayNameEntry(CMover* screen);
void DrawReplayNameEntry(CMover* screen);

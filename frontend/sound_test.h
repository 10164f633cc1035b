// The sound test, a screen of the title menu object: the first 24 music
// tracks in two columns of 12, each playable once its unlock-shop row is
// bought. Leaving it starts the title music again.
#pragma once
#include <cstdint>

class CMover;

constexpr int32_t SOUND_TEST_ROWS = 12;
constexpr int32_t SOUND_TEST_TRACKS = 24;

void UpdateSoundTest(CMover* screen);
void DrawSoundTest(CMover* screen);
// The track under a row and column.
int32_t SoundTestTrack(int32_t row, int32_t column);
bool IsSoundTestTrackOpen(int32_t track);

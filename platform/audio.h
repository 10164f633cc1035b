// Sound effects (WAV, n voices each) and one streamed Ogg Vorbis music track.
// Volumes 0..255 (clamped): gain 10*log10(v/255) dB, v = 0 silent.
#pragma once
#include "platform/types.h"

constexpr int PLAY_ONCE = 0;
constexpr int PLAY_LOOP = 1;

SoundHandle LoadSoundEffect(const char* path, int voices);
// Decoding ahead, as PrefetchImageFile does for images.
int PrefetchSoundEffect(const char* path);
int SetSoundEffectVolume(int volume, SoundHandle sound);
int PlaySoundEffect(SoundHandle sound, int playType, int restart);
int FreeSoundEffect(SoundHandle sound);
int FreeAllSoundEffects(int unused);

int PlayMusicFile(const char* path, int playType);
int StopMusicTrack();
int SetMusicTrackVolume(int volume);

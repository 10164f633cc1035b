// The one way the game plays a sound effect, the shortcuts for sounds that
// many places play, and the volumes of the menu and shop sounds.
#pragma once
#include "platform/types.h"

// Silent while a replay is fast-forwarded at 32 steps per frame.
void PlaySe(SoundHandle sound);
// The base volume (0..255) scaled by the sound-effect level, plus one.
void SetSeVolume(int base, SoundHandle sound);
// The menu and shop sounds at their base volumes for the current level.
void ApplySeVolumes();

void PlayDecideSe();
void PlayCursorSe();
void PlayRefuseSe();
void PlayPowerSe();
void PlayPurchaseSe();
void PlayUnlockSe();
// The big-blast chord of large enemies and bosses.
void PlayBigBlastSe();

/*
 * Gives the game one muted-aware way to play a sound effect, with shortcuts for the menu, shop and
 * blast sounds drawn from the shared sound tables. Every shortcut goes through PlaySe, so the
 * replay mute check covers them all. ApplySeVolumes turns the sound-effect level in the config
 * into volumes for the menu and shop handles.
 */
#include "core/sound_shortcuts.h"

#include "core/common_assets.h"
#include "core/config_file.h"
#include "core/field.h"
#include "core/run_state.h"
#include "core/world.h"
#include "platform/audio.h"

namespace {

// Each shortcut names a fixed slot of the common sound tables, so reordering those tables changes
// which sound each one plays.
SoundHandle& DecideSound() { return menuSounds[0]; }
SoundHandle& PowerSound() { return menuSounds[1]; }
SoundHandle& CursorSound() { return menuSounds[2]; }
SoundHandle& RefuseSound() { return menuSounds[3]; }
SoundHandle& ShopCoinSound() { return purchaseSounds[0]; }
SoundHandle& ShopPatternSound() { return purchaseSounds[1]; }
SoundHandle& ShopExplosionSound() { return purchaseSounds[2]; }

// Enemy blast sounds of the chord, by their place in blastSounds:
// zakoTank02/bom19_a, zakoTank01/bom17_a, middleEnemy01/don10_b,
// middleEnemy01/bom33, bigTank01/don06, bigTank01/don08, then
// bigTank01/bom02 twice.
constexpr int kBigBlastChord[] = {5, 6, 7, 8, 9, 10, 17, 17};

} // namespace

void PlaySe(SoundHandle sound) {
    // Sound is dropped only when a replay is playing and the world's seMuted flag is set together;
    // normal play never mutes here.
    if (replayState == REPLAY_PLAYING && gameWorld.seMuted) return;
    PlaySoundEffect(sound, PLAY_ONCE, 1);
}

// Not clamped: the platform plays 256 and above at full volume.
void SetSeVolume(int base, SoundHandle sound) {
    // Level 4 with base 50 gives 50*5/10.0 = 25, then 26; level 9 with base 255 gives 255, then
    // 256.
    SetSoundEffectVolume(RoundToInt(base * (config.seVolumeLevel + 1) / 10.0) + 1, sound);
}

void ApplySeVolumes() {
    SetSeVolume(50, DecideSound());
    SetSeVolume(200, PowerSound());
    SetSeVolume(50, CursorSound());
    SetSeVolume(255, RefuseSound());
    SetSeVolume(128, ShopCoinSound());
    SetSeVolume(128, ShopPatternSound());
    SetSeVolume(128, ShopCoinSound());
    SetSeVolume(128, ShopPatternSound());
    SetSeVolume(200, ShopExplosionSound());
}

void PlayDecideSe() { PlaySe(DecideSound()); }
void PlayCursorSe() { PlaySe(CursorSound()); }
void PlayRefuseSe() { PlaySe(RefuseSound()); }
void PlayPowerSe() { PlaySe(PowerSound()); }

// The coin and pattern sounds start together as one purchase sound.
void PlayPurchaseSe() {
    PlaySe(ShopCoinSound());
    PlaySe(ShopPatternSound());
}

void PlayUnlockSe() {
    PlayPurchaseSe();
    PlaySe(ShopExplosionSound());
}

void PlayBigBlastSe() {
    // Plays the eight entries in order, so handle 17 is started twice.
    for (int i : kBigBlastChord) PlaySe(blastSounds[i]);
}

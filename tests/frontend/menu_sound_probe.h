// The menu sounds as WAVs of their own constant sample value each, loaded
// into the sound handles the game plays and heard on the headless mixer:
// Heard() is the sum of the sounds started since it was last called.
#pragma once
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "core/common_assets.h"
#include "platform/audio.h"
#include "platform/audio_fixtures.h"
#include "platform/testing.h"

class MenuSoundProbe {
public:
    static constexpr int DECIDE = 64, POWER = 128, CURSOR = 256, REFUSE = 512, COIN = 1024,
                         PATTERN = 2048, BLAST = 4096, BELL = 8192;

    // Into the current folder; every other sound handle stays empty.
    void Load() {
        const int menu[4] = {DECIDE, POWER, CURSOR, REFUSE};
        for (int i = 0; i < 4; i++) menuSounds[i] = Make("menu" + std::to_string(i) + ".wav", menu[i]);
        const int purchase[3] = {COIN, PATTERN, BLAST};
        for (int i = 0; i < 3; i++) purchaseSounds[i] = Make("shop" + std::to_string(i) + ".wav", purchase[i]);
        directSounds[3] = Make("bell03.wav", BELL);
        FullVolume();
    }
    // The screens set the menu volumes by the effect level: back to full.
    void FullVolume() const {
        for (SoundHandle s : menuSounds) SetSoundEffectVolume(255, s);
        for (SoundHandle s : purchaseSounds) SetSoundEffectVolume(255, s);
        SetSoundEffectVolume(255, directSounds[3]);
    }
    static int Heard() {
        std::vector<int16_t> out(2 * SAMPLES * 2);
        plat::test::MixAudio(out.data(), SAMPLES * 2);
        return out[0];
    }
    static void Unload() {
        FreeAllSoundEffects(0);
        std::fill(std::begin(menuSounds), std::end(menuSounds), -1);
        std::fill(std::begin(purchaseSounds), std::end(purchaseSounds), -1);
        directSounds[3] = -1;
    }

private:
    static constexpr int SAMPLES = 64;
    static SoundHandle Make(const std::string& name, int value) {
        const std::vector<uint8_t> wav = fixtures::MakeWav(plat::test::MIX_RATE, 1, 16, std::vector<int>(SAMPLES, value));
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                    static_cast<std::streamsize>(wav.size()));
        return LoadSoundEffect(name.c_str(), 3);
    }
};

// Sound fixtures made by the tests themselves: PCM WAV files and Ogg Vorbis
// files encoded with libvorbisenc, and a plain decode of an Ogg file to
// compare the mixer's music against.
#pragma once
#include <SDL2/SDL.h>
#include <vorbis/vorbisfile.h>
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "files_temp_folder.h"
#include "platform/internal.h"
#include "platform/ogg_encoder.h"
#include "platform/testing.h"
#include "wav_fixture.h"

namespace fixtures {

// frames of a tone (a different one per channel) encoded as Ogg Vorbis.
inline std::vector<uint8_t> MakeOgg(int rate, int channels, int frames) {
    return EncodeOggVorbis(rate, channels, frames, 0.4f, [rate](int c, int i) {
        return 0.5f * std::sin(2.0f * 3.14159265f * (220.0f * (c + 1)) * i / rate);
    });
}

// The whole file decoded as interleaved int16.
inline std::vector<int16_t> DecodeOgg(const char* path) {
    std::vector<int16_t> pcm;
    OggVorbis_File vf;
    if (ov_fopen(path, &vf) != 0) return pcm;
    char buffer[4096];
    int section = 0;
    long n;
    while ((n = ov_read(&vf, buffer, sizeof(buffer), 0, 2, 1, &section)) != 0) {
        if (n < 0) continue;
        size_t at = pcm.size();
        pcm.resize(at + static_cast<size_t>(n) / 2);
        std::memcpy(pcm.data() + at, buffer, static_cast<size_t>(n));
    }
    ov_clear(&vf);
    return pcm;
}

// SDL's audio started with the resampler SDL_AUDIO_RESAMPLING_MODE names
// (nullptr: unset; fast, medium and best are libsamplerate's), which SDL
// reads only as its audio starts; quit at the end.
class SdlAudioUnderResampler {
public:
    explicit SdlAudioUnderResampler(const char* mode) {
        if (mode) SDL_SetHintWithPriority(SDL_HINT_AUDIO_RESAMPLING_MODE, mode, SDL_HINT_OVERRIDE);
        else SDL_ResetHint(SDL_HINT_AUDIO_RESAMPLING_MODE);
        started_ = SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    ~SdlAudioUnderResampler() {
        if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_ResetHint(SDL_HINT_AUDIO_RESAMPLING_MODE);
    }
    SdlAudioUnderResampler(const SdlAudioUnderResampler&) = delete;
    SdlAudioUnderResampler& operator=(const SdlAudioUnderResampler&) = delete;
    // False when SDL's audio was already up, under whatever it was started with.
    bool Started() const { return started_; }

private:
    bool started_ = false;
};

// The mixer without a device, pulled by the test, in a fresh working folder.
class AudioTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        plat::detail::AudioStartup(false);
    }
    void TearDown() override {
        plat::detail::AudioShutdown();
        TempFolderTest::TearDown();
    }
    static std::vector<int16_t> Mix(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        plat::test::MixAudio(out.data(), frames);
        return out;
    }
    static bool Silent(const std::vector<int16_t>& pcm) {
        for (int16_t s : pcm)
            if (s != 0) return false;
        return true;
    }
};

} // namespace fixtures

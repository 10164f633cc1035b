// Sound fixtures made by the tests themselves: PCM WAV files and Ogg Vorbis
// files encoded with libvorbisenc, and a plain decode of an Ogg file to
// compare the mixer's music against.
#pragma once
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

namespace fixtures {

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// samples: interleaved, 8-bit unsigned or 16-bit signed.
inline std::vector<uint8_t> MakeWav(int rate, int channels, int bits, const std::vector<int>& samples) {
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * (bits / 8));
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    PutLe(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(rate), 4);
    PutLe(out, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    PutLe(out, static_cast<uint32_t>(channels * bits / 8), 2);
    PutLe(out, static_cast<uint32_t>(bits), 2);
    for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
    PutLe(out, dataBytes, 4);
    for (int s : samples) PutLe(out, static_cast<uint32_t>(s), bits / 8);
    return out;
}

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

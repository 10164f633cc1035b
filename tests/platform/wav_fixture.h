// PCM WAV files made by the tests themselves (the audio tests' fixtures and
// the sound fuzz target's seeds).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

} // namespace fixtures

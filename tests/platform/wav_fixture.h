// PCM WAV files made by the tests themselves (the audio tests' fixtures and
// the sound fuzz target's seeds).
#pragma once
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace fixtures {

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The head of a PCM WAV file, its dataBytes of samples to follow it.
inline std::vector<uint8_t> WavHead(int rate, int channels, int bits, uint32_t dataBytes) {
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
    return out;
}

// samples: interleaved, 8-bit unsigned or 16-bit signed.
inline std::vector<uint8_t> MakeWav(int rate, int channels, int bits, const std::vector<int>& samples) {
    std::vector<uint8_t> out = WavHead(rate, channels, bits, static_cast<uint32_t>(samples.size() * (bits / 8)));
    for (int s : samples) PutLe(out, static_cast<uint32_t>(s), bits / 8);
    return out;
}

// A long sound of dataBytes (a sawtooth of bytes), written a piece at a
// time; false when it could not be written.
inline bool WriteLongWav(const std::string& path, int rate, int channels, int bits, uint32_t dataBytes) {
    std::ofstream file(path, std::ios::binary);
    const std::vector<uint8_t> head = WavHead(rate, channels, bits, dataBytes);
    file.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    std::vector<char> piece(1 << 20);
    for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>(28 + i % 200);
    for (uint32_t left = dataBytes; left > 0 && file;) {
        const uint32_t n = std::min<uint32_t>(left, static_cast<uint32_t>(piece.size()));
        file.write(piece.data(), n);
        left -= n;
    }
    return static_cast<bool>(file.flush());
}

} // namespace fixtures

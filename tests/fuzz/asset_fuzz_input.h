// One fuzz input run through an asset decoder as the game reaches it: written
// as a file in the working folder, loaded by name through the stream table,
// used (an image also cut into grid frames, a sound effect played, a music
// track played looping and then once, each mixed for a while) and freed.
// The seeds are small files of each format the game reads. Shared by the
// fuzz targets, the seed writer and the corpus test.
#pragma once
#include <png.h>
#include <zlib.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include "fuzz/fuzz_folder.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/ogg_encoder.h"
#include "platform/testing.h"
#include "platform/wav_fixture.h"

namespace asset_fuzz {

using fuzz_folder::Bytes;

enum class Kind { PNG, OGG, WAV };

constexpr int MIX_FRAMES = 4096;

inline void Mix(int blocks) {
    std::vector<int16_t> out(size_t{MIX_FRAMES} * 2);
    for (int i = 0; i < blocks; i++) plat::test::MixAudio(out.data(), MIX_FRAMES);
}

inline uint32_t ReadBe32(const uint8_t* p) { return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Checksums would stop almost every mutation at the first check, inside
// libraries the fuzzer cannot see into: they are set right, so the decoders
// meet what a mutation changed. PNG: a CRC-32 after each chunk.
inline void SetPngChecksums(Bytes* file) {
    for (size_t at = 8; at + 12 <= file->size();) {
        const uint32_t length = ReadBe32(&(*file)[at]);
        if (length > file->size() - at - 12) break;
        const uint32_t crc = uint32_t(crc32(0, &(*file)[at + 4], length + 4));
        for (int i = 0; i < 4; i++) (*file)[at + 8 + length + i] = uint8_t(crc >> (24 - 8 * i));
        at += size_t{12} + length;
    }
}

// Ogg: each page's own CRC (polynomial 0x04C11DB7, not reflected) over the
// page with the field zeroed.
inline void SetOggChecksums(Bytes* file) {
    for (size_t at = 0; at + 27 <= file->size() && std::memcmp(&(*file)[at], "OggS", 4) == 0;) {
        const size_t segments = (*file)[at + 26];
        if (at + 27 + segments > file->size()) break;
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments; i++) length += (*file)[at + 27 + i];
        if (length > file->size() - at) break;
        std::fill_n(file->begin() + long(at + 22), 4, 0);
        uint32_t crc = 0;
        for (size_t i = 0; i < length; i++) {
            crc ^= uint32_t{(*file)[at + i]} << 24;
            for (int bit = 0; bit < 8; bit++) crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
        }
        for (int i = 0; i < 4; i++) (*file)[at + 22 + i] = uint8_t(crc >> (8 * i));
        at += length;
    }
}

inline void SetChecksums(Kind kind, Bytes* file) {
    if (kind == Kind::PNG) SetPngChecksums(file);
    if (kind == Kind::OGG) SetOggChecksums(file);
}

// True when the decoder took the file.
inline bool RunInput(Kind kind, const uint8_t* data, size_t size) {
    const char* path = kind == Kind::PNG ? "asset.png" : kind == Kind::OGG ? "asset.ogg" : "asset.wav";
    Bytes file(data, data + size);
    SetChecksums(kind, &file);
    if (!fuzz_folder::WriteFile(path, file)) return false;
    bool taken = false;
    switch (kind) {
    case Kind::PNG: {
        const ImageHandle image = LoadImageFile(path, 0);
        taken = image != -1;
        if (taken) DeleteImage(image);
        ImageHandle cells[7];
        if (LoadImageGrid(path, 7, 3, 2, 8, 8, cells) == 0)
            for (ImageHandle cell : cells) DeleteImage(cell);
        break;
    }
    case Kind::OGG:
        for (int playType : {PLAY_LOOP, PLAY_ONCE}) {
            if (PlayMusicFile(path, playType) == 0) {
                taken = true;
                plat::detail::AudioOnPresent();
                Mix(3);
                plat::detail::AudioOnPump();
            }
            StopMusicTrack();
        }
        break;
    case Kind::WAV: {
        const SoundHandle sound = LoadSoundEffect(path, 2);
        taken = sound != -1;
        if (taken) {
            PlaySoundEffect(sound, PLAY_ONCE, 1);
            Mix(2);
            FreeSoundEffect(sound);
        }
        break;
    }
    }
    std::remove(path);
    return taken;
}

// A w x h picture in format (a PNG_FORMAT_ value; colour-mapped ones take
// a four-entry palette), its texels a gradient with a clear corner.
inline Bytes MakePng(int w, int h, png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = format;
    const bool mapped = (format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    if (mapped) image.colormap_entries = 4;
    const size_t component = (format & PNG_FORMAT_FLAG_LINEAR) ? 2 : 1;
    const size_t pixel = mapped ? 1 : PNG_IMAGE_PIXEL_CHANNELS(format) * component;
    std::vector<uint8_t> pixels(pixel * size_t(w) * size_t(h));
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = uint8_t(mapped ? i % 4 : i * 37 % 256);
    if (!mapped && (format & PNG_FORMAT_FLAG_ALPHA)) std::fill(pixels.begin(), pixels.begin() + long(pixel), 0);
    const uint8_t palette[4 * 3] = {0, 0, 0, 0, 255, 0, 200, 40, 40, 10, 20, 250};
    png_alloc_size_t bytes = 0;
    const void* map = mapped ? palette : nullptr;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, pixels.data(), 0, map)) return {};
    Bytes out(bytes);
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, pixels.data(), 0, map)) return {};
    out.resize(bytes);
    return out;
}

inline std::vector<int> Tone(int samples, int bits) {
    std::vector<int> out;
    for (int i = 0; i < samples; i++) {
        const double level = std::sin(i * 0.05) * 0.6;
        out.push_back(bits == 8 ? int(128 + level * 127) : int(level * 32767));
    }
    return out;
}

inline std::vector<Bytes> MakeSeeds(Kind kind) {
    std::vector<Bytes> seeds;
    switch (kind) {
    case Kind::PNG:
        seeds = {MakePng(8, 8, PNG_FORMAT_RGBA), MakePng(24, 16, PNG_FORMAT_RGB), MakePng(5, 3, PNG_FORMAT_GRAY),
                 MakePng(4, 4, PNG_FORMAT_GA), MakePng(16, 16, PNG_FORMAT_RGB_COLORMAP),
                 MakePng(3, 3, PNG_FORMAT_LINEAR_RGB_ALPHA)};
        break;
    case Kind::OGG:
        struct Layout {
            int rate, channels, frames;
        };
        for (const Layout& l : {Layout{22050, 1, 3000}, Layout{44100, 2, 6000}, Layout{8000, 1, 1500}}) {
            const int rate = l.rate;
            seeds.push_back(EncodeOggVorbis(rate, l.channels, l.frames, 0.1f, [rate](int c, int i) {
                return 0.5f * std::sin(6.2831853f * 330.0f * float(c + 1) * float(i) / float(rate));
            }));
        }
        break;
    case Kind::WAV:
        seeds = {fixtures::MakeWav(44100, 2, 16, Tone(400, 16)), fixtures::MakeWav(22050, 1, 8, Tone(300, 8)),
                 fixtures::MakeWav(11025, 2, 8, Tone(200, 8)), fixtures::MakeWav(48000, 1, 16, Tone(250, 16))};
        break;
    }
    return seeds;
}

} // namespace asset_fuzz

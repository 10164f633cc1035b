// Scrambling of archive bytes and the working key. These constants are the
// format: the packing tool and the reader must use the same ones.
#include <cstring>
#include "archive/archive.h"
#include "archive/archive_format.h"

namespace {

// Fill of a working key made without a key string.
constexpr uint8_t NO_KEY_FILL = 0x9E;

constexpr uint8_t FALLBACK_KEY[ARCHIVE_KEY_SIZE] = {
    0x3F, 0x81, 0x5C, 0xE2, 0x07, 0x9B, 0x4D, 0xA6, 0x12, 0xF0, 0x6B, 0xC8};

constexpr uint8_t Rotate(uint8_t b, int n) { return uint8_t((b << n) | (b >> (8 - n))); }

// The fixed operation of each key position.
uint8_t TransformKeyByte(size_t position, uint8_t b) {
    switch (position) {
    case 0: return uint8_t(~b);
    case 1: return Rotate(b, 3);
    case 2: return b ^ 0x5A;
    case 3: return Rotate(b, 4);
    case 4: return uint8_t(~b) ^ 0x3C;
    case 5: return Rotate(b, 1);
    case 6: return b ^ 0xA7;
    case 7: return uint8_t(~Rotate(b, 5));
    case 8: return Rotate(b, 2);
    case 9: return Rotate(b ^ 0xC3, 6);
    case 10: return uint8_t(~b);
    default: return Rotate(b, 7) ^ 0x19;
    }
}

}  // namespace

int ArchiveCharKind(unsigned version, uint32_t codePage) {
    if (version < 4) return 0;
    switch (codePage) {
    case 932: return 1;
    case 949: return 2;
    case 950: return 3;
    case 936: return 4;
    default: return 0;
    }
}

void DeriveArchiveKey(const char* keyString, uint8_t key[ARCHIVE_KEY_SIZE]) {
    // An empty string has nothing to repeat: it counts as no key string.
    size_t length = keyString ? strnlen(keyString, ARCHIVE_KEY_SIZE) : 0;
    for (size_t i = 0; i < ARCHIVE_KEY_SIZE; ++i) {
        uint8_t b = length ? uint8_t(keyString[i % length]) : NO_KEY_FILL;
        key[i] = TransformKeyByte(i, b);
    }
}

const uint8_t* FallbackArchiveKey() { return FALLBACK_KEY; }

void DescrambleArchiveBytes(size_t count, uint8_t* bytes, uint64_t offset,
                            const uint8_t key[ARCHIVE_KEY_SIZE]) {
    size_t i = 0;
    size_t phase = size_t(offset % ARCHIVE_KEY_SIZE);
    // Byte by byte up to a key boundary, then 24 bytes (two keys) per step.
    while (i < count && phase != 0) {
        bytes[i++] ^= key[phase];
        phase = (phase + 1) % ARCHIVE_KEY_SIZE;
    }
    uint64_t words[3];
    uint8_t doubled[2 * ARCHIVE_KEY_SIZE];
    memcpy(doubled, key, ARCHIVE_KEY_SIZE);
    memcpy(doubled + ARCHIVE_KEY_SIZE, key, ARCHIVE_KEY_SIZE);
    memcpy(words, doubled, sizeof words);
    for (; i + sizeof words <= count; i += sizeof words) {
        uint64_t v[3];
        memcpy(v, bytes + i, sizeof v);
        v[0] ^= words[0];
        v[1] ^= words[1];
        v[2] ^= words[2];
        memcpy(bytes + i, v, sizeof v);
    }
    for (; i < count; ++i) {
        bytes[i] ^= key[phase];
        phase = (phase + 1) % ARCHIVE_KEY_SIZE;
    }
}

const char* ConfiguredArchiveKey() { return GAME_ARCHIVE_KEY_TEXT; }

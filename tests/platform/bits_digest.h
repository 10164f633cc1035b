// A digest of results that must be the same to the bit on every machine;
// no test framework, so benchmarks that replay a run can take it too.
#pragma once
#include <bit>
#include <cstdint>
#include <string_view>

// FNV-1a over bytes; a double goes in as one word, eight times quicker for
// the replays, which digest every moving thing every step.
struct BitsDigest {
    uint64_t value = 0xCBF29CE484222325u;
    void Add(std::string_view bytes) {
        for (unsigned char c : bytes) value = (value ^ c) * 0x100000001B3u;
    }
    void Add(double x) { value = (value ^ std::bit_cast<uint64_t>(x)) * 0x100000001B3u; }
};

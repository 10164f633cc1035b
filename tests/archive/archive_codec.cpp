#include <gtest/gtest.h>
#include <cstring>
#include "archive/archive_format.h"
#include "archive/archive_writer.h"
#include "archive_fixture.h"

namespace {

// The block's codes fed a byte at a time, as by a reader whose pieces may
// end anywhere: the bytes of a cut-off element wait for the next piece.
// 0, or -1 for a damaged block.
int64_t DecodeByteByByte(const std::vector<uint8_t>& block, std::vector<uint8_t>* out) {
    ArchiveBlockDecoder decoder;
    if (block.size() < COMPRESSED_HEAD_SIZE || !decoder.Start(block.data(), block.size(), out->data(), out->size()))
        return -1;
    std::vector<uint8_t> waiting;
    for (size_t next = COMPRESSED_HEAD_SIZE;;) {
        if (next < block.size()) waiting.push_back(block[next++]);
        const bool last = next == block.size();
        const int64_t used = decoder.Feed(waiting.data(), waiting.size(), last);
        if (used < 0) return -1;
        EXPECT_LT(waiting.size() - size_t(used), COMPRESSED_MAX_ELEMENT);
        waiting.erase(waiting.begin(), waiting.begin() + used);
        if (last) return 0;
    }
}

// The block's codes all there, but decoded in the smallest output steps, as
// a reader that looks for a cancel between steps: each call stops after one
// element and is given the rest again. 0, or -1 for a damaged block.
int64_t DecodeStepByStep(const std::vector<uint8_t>& block, std::vector<uint8_t>* out) {
    ArchiveBlockDecoder decoder;
    if (block.size() < COMPRESSED_HEAD_SIZE || !decoder.Start(block.data(), block.size(), out->data(), out->size()))
        return -1;
    size_t at = COMPRESSED_HEAD_SIZE;
    do {  // once at least, for an empty block too
        const int64_t used = decoder.Feed(block.data() + at, block.size() - at, true, 1);
        if (used < 0) return -1;
        EXPECT_LE(size_t(used), COMPRESSED_MAX_ELEMENT) << "one element a step";
        if (used == 0 && at < block.size()) return -1;  // it would never end
        at += size_t(used);
    } while (at < block.size());
    return 0;
}

// Decoded whole, and again a byte at a time and a step at a time to the same bytes.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& block, size_t outputSize) {
    std::vector<uint8_t> out(outputSize), pieces(outputSize), steps(outputSize);
    EXPECT_EQ(DecompressArchiveData(block.data(), block.size(), out.data(), out.size()),
              int64_t(outputSize));
    EXPECT_EQ(DecodeByteByByte(block, &pieces), 0);
    EXPECT_EQ(pieces, out);
    EXPECT_EQ(DecodeStepByStep(block, &steps), 0);
    EXPECT_EQ(steps, out);
    return out;
}

TEST(ArchiveCodec, WorkedExamplesDecode) {
    EXPECT_EQ(Decode({0x09, 0, 0, 0, 0x0F, 0, 0, 0, 0xF5, 0x61, 0x62, 0x63, 0xF5, 0x10, 0x02}, 9),
              Bytes("abcabcabc"));
    std::vector<uint8_t> second(6, 0x78);
    second.push_back(0x08);
    EXPECT_EQ(Decode({0x07, 0, 0, 0, 0x0F, 0, 0, 0, 0x08, 0x78, 0x08, 0x09, 0x00, 0x08, 0x08}, 7),
              second);
    std::vector<uint8_t> third;
    for (int i = 0; i < 51; ++i) third.insert(third.end(), {0x61, 0x62});
    EXPECT_EQ(Decode({0x66, 0, 0, 0, 0x0F, 0, 0, 0, 0xFF, 0x61, 0x62, 0xFF, 0x04, 0x03, 0x01}, 102),
              third);
    // An empty code stream: the head's size comes back as it stands.
    std::vector<uint8_t> empty = {0, 0, 0, 0, 0x09, 0, 0, 0, 0x33};
    EXPECT_EQ(DecompressArchiveData(empty.data(), empty.size(), nullptr, 0), 0);
    // The size alone, read from the head only.
    std::vector<uint8_t> head = {0x66, 0, 0, 0, 0x0F, 0, 0, 0, 0xFF};
    EXPECT_EQ(CompressedBlockSize(head.data(), head.size()), 0x66);
    EXPECT_EQ(CompressedBlockSize(head.data(), 8), -1);
}

TEST(ArchiveCodec, MalformedBlocksFailWithoutStrayAccess) {
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        size_t outputSize;
    };
    const Case cases[] = {
        {"escape cut off at the end", {3, 0, 0, 0, 11, 0, 0, 0, 0xF5, 0x61, 0xF5}, 1},
        {"distance field cut off", {9, 0, 0, 0, 13, 0, 0, 0, 0xF5, 0x61, 0xF5, 0x12, 0x00}, 9},
        {"extra length byte cut off", {9, 0, 0, 0, 12, 0, 0, 0, 0xF5, 0x61, 0xF5, 0x04}, 9},
        {"distance selector 3", {9, 0, 0, 0, 14, 0, 0, 0, 0xF5, 0x61, 0xF5, 0x03, 0, 0}, 9},
        {"back-reference before the start", {9, 0, 0, 0, 13, 0, 0, 0, 0xF5, 0x61, 0xF5, 0x10, 0x01}, 9},
        {"back-reference past the output", {5, 0, 0, 0, 13, 0, 0, 0, 0xF5, 0x61, 0xF5, 0x10, 0x00}, 5},
        {"literals past the output", {1, 0, 0, 0, 11, 0, 0, 0, 0xF5, 0x61, 0x62}, 1},
        {"output left short", {3, 0, 0, 0, 10, 0, 0, 0, 0xF5, 0x61}, 3},
        {"head size differs from the block", {1, 0, 0, 0, 99, 0, 0, 0, 0xF5, 0x61}, 1},
        {"head size differs from the entry", {1, 0, 0, 0, 10, 0, 0, 0, 0xF5, 0x61}, 2},
        {"head shorter than 9 bytes", {1, 0, 0, 0, 8, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        // Exact-size heap buffers, so ASan sees any access outside them.
        std::vector<uint8_t> out(c.outputSize);
        EXPECT_EQ(DecompressArchiveData(c.block.data(), c.block.size(), out.data(), out.size()), -1)
            << c.what;
        EXPECT_EQ(DecodeByteByByte(c.block, &out), -1) << c.what << ", a byte at a time";
        EXPECT_EQ(DecodeStepByStep(c.block, &out), -1) << c.what << ", a step at a time";
    }
}

TEST(ArchiveCodec, CompressorRoundTrips) {
    std::vector<std::vector<uint8_t>> inputs = {
        {},
        Bytes("a"),
        std::vector<uint8_t>(20000, 0x41),          // runs longer than one reference
        MixedBytes(300000, 7),                      // distances of every width
        std::vector<uint8_t>(256 * 4, 0),
    };
    for (size_t i = 0; i < 256 * 4; ++i) inputs.back()[i] = uint8_t(i);  // every byte, escape too
    for (const auto& input : inputs) {
        std::vector<uint8_t> block = CompressArchiveData(input.data(), input.size());
        EXPECT_EQ(Decode(block, input.size()), input);
    }
    std::vector<uint8_t> run(20000, 0x41);
    EXPECT_LT(CompressArchiveData(run.data(), run.size()).size(), 100u);
}

TEST(ArchiveKey, FillRepeatsShortKeysAndEmptyMeansNone) {
    uint8_t a[ARCHIVE_KEY_SIZE], b[ARCHIVE_KEY_SIZE];
    DeriveArchiveKey("abcde", a);
    DeriveArchiveKey("abcdeabcdeab", b);
    EXPECT_EQ(memcmp(a, b, sizeof a), 0);
    DeriveArchiveKey("abcdeabcdeabZ", a);  // only 12 characters count
    EXPECT_EQ(memcmp(a, b, sizeof a), 0);
    DeriveArchiveKey("", a);
    DeriveArchiveKey(nullptr, b);
    EXPECT_EQ(memcmp(a, b, sizeof a), 0);
    DeriveArchiveKey("abcdeabcdeaX", a);
    DeriveArchiveKey("abcdeabcdeab", b);
    EXPECT_NE(memcmp(a, b, sizeof a), 0);
}

TEST(ArchiveKey, DescrambleIsPositionalAndSelfInverse) {
    uint8_t key[ARCHIVE_KEY_SIZE];
    DeriveArchiveKey("ShmupAssets1", key);
    std::vector<uint8_t> data = MixedBytes(1000, 3);
    for (uint64_t offset : {0ull, 5ull, 12ull, 4099ull}) {
        std::vector<uint8_t> scrambled = data;
        DescrambleArchiveBytes(scrambled.size(), scrambled.data(), offset, key);
        for (size_t i = 0; i < data.size(); ++i)
            ASSERT_EQ(scrambled[i], data[i] ^ key[(offset + i) % 12]) << offset << " " << i;
        DescrambleArchiveBytes(scrambled.size(), scrambled.data(), offset, key);
        EXPECT_EQ(scrambled, data);
    }
}

}  // namespace

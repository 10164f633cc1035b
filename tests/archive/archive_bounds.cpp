// Sizes an archive claims meet the entry-size limit and the file before
// anything is allocated: a decompression bomb and a false claim are refused,
// entries up to the limit still read.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "archive/archive_reader.h"
#include "archive_fixture.h"
#include "platform/testing.h"

namespace {

constexpr uint32_t LIMIT = 64u << 10;

class ArchiveBounds : public ::testing::Test {
protected:
    void SetUp() override { gameLimit_ = SetArchiveEntrySizeLimit(LIMIT); }
    void TearDown() override { SetArchiveEntrySizeLimit(gameLimit_); }

    // The entry's contents through the open routine of an image and of a file.
    static std::vector<std::vector<uint8_t>> ReadBothWays(const std::vector<uint8_t>& archive,
                                                          const char* path) {
        std::vector<std::vector<uint8_t>> results;
        std::vector<uint8_t> image = archive;
        ArchiveState memory;
        if (OpenArchiveFromMemory(&memory, image.data(), image.size(), nullptr) == 0) {
            results.push_back(ReadEntry(&memory, path));
            CloseArchive(&memory);
        } else {
            results.push_back(Bytes("no archive"));
        }
        WriteBytes("bounds.zaze", archive);
        ArchiveState file;
        if (OpenArchiveStreaming(&file, "bounds.zaze", nullptr) == 0) {
            results.push_back(ReadEntry(&file, path));
            CloseArchive(&file);
        } else {
            results.push_back(Bytes("no archive"));
        }
        return results;
    }
    static std::vector<uint8_t> ReadEntry(ArchiveState* s, const char* path) {
        ArchiveStream stream;
        if (OpenFileInArchive(&stream, s, path, 0) != 0) return Bytes("refused");
        std::vector<uint8_t> out;
        uint8_t buffer[4096];
        int64_t n;
        while ((n = ReadArchiveStream(&stream, buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + n);
        CloseArchiveStream(&stream);
        return out;
    }

    uint32_t gameLimit_ = 0;
    ScratchFolder folder_;
};

TEST_F(ArchiveBounds, ClaimedSizesMeetTheLimitBeforeAnythingIsAllocated) {
    EXPECT_EQ(gameLimit_, 256u << 20) << "far above any real asset";
    const std::vector<uint8_t> atLimit(LIMIT, 0);
    const std::vector<uint8_t> pastLimit(LIMIT + 1, 0);
    const std::vector<uint8_t> small = MixedBytes(40000, 3);
    struct Case {
        const char* what;
        const std::vector<uint8_t>* data;
        bool compress;
        uint32_t claim; // 0: the real size
        bool reads;
    } cases[] = {
        {"stored, at the limit", &atLimit, false, 0, true},
        {"compressed, at the limit", &atLimit, true, 0, true},
        {"stored, past the limit", &pastLimit, false, 0, false},
        {"bomb: a valid block decoding past the limit", &pastLimit, true, 0, false},
        {"false claim past the limit, block big enough for it", &small, true, LIMIT + 1, false},
        {"false claim of 4 GiB", &small, true, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackOptions options;
        options.compress = c.compress;
        std::vector<uint8_t> archive = Pack({{"img/title.png", *c.data}}, options);
        if (c.claim) ClaimSize(&archive, c.claim);
        plat::test::LargestKitAllocation();
        for (const std::vector<uint8_t>& read : ReadBothWays(archive, "img/title.png")) {
            EXPECT_TRUE(read == (c.reads ? *c.data : Bytes("refused"))) << read.size() << " bytes read";
        }
        EXPECT_LE(plat::test::LargestKitAllocation(), LIMIT);
    }
}

TEST_F(ArchiveBounds, HeaderBlockBeyondTheLimitIsRefused) {
    std::vector<PackFile> files;
    for (int i = 0; i < 1600; ++i) files.push_back({"file_with_a_long_name_" + std::to_string(i), Bytes("x")});
    const std::vector<uint8_t> archive = Pack(files, PackOptions{});
    plat::test::LargestKitAllocation();
    for (const std::vector<uint8_t>& read : ReadBothWays(archive, "file_with_a_long_name_7"))
        EXPECT_EQ(read, Bytes("no archive"));
    EXPECT_LE(plat::test::LargestKitAllocation(), LIMIT);

    SetArchiveEntrySizeLimit(gameLimit_);
    for (const std::vector<uint8_t>& read : ReadBothWays(archive, "file_with_a_long_name_7"))
        EXPECT_EQ(read, Bytes("x"));
}

} // namespace

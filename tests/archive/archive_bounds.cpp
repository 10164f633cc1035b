// Sizes an archive claims meet the entry-size limit and the file before
// anything is allocated: a decompression bomb and a false claim are refused,
// entries up to the limit still read, and one near the limit takes no more
// memory than its own size.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "archive_fixture.h"
#include "platform/graphics.h"
#include "platform/testing.h"

namespace {

// 64 KiB, or 65,536 bytes, so entries at and past the limit stay cheap to pack.
constexpr uint32_t LIMIT = 64u << 10;

class ArchiveBounds : public ::testing::Test {
protected:
    // SetArchiveEntrySizeLimit returns the limit it replaces; that value is kept so TearDown puts
    // it back for the tests that follow.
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
            // An archive that does not open reads as "no archive", which is kept apart from
            // "refused" for an entry that does not open, so a case can tell which step failed.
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
        // Reads in 4 KiB pieces until a read returns 0 or less; a negative count ends the loop the
        // same way the end does.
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
    // 65,536 and 65,537 zero bytes: exactly at the limit and one byte past it.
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
        // The value is dropped here, so the call after the reads measures only what this case
        // allocates.
        plat::test::LargestKitAllocation();
        for (const std::vector<uint8_t>& read : ReadBothWays(archive, "img/title.png")) {
            // Both opens must give the entry's bytes when it reads and the bytes of "refused" when
            // it does not.
            EXPECT_TRUE(read == (c.reads ? *c.data : Bytes("refused"))) << read.size() << " bytes read";
        }
        // No single allocation may pass 64 KiB, even for the 4 GiB claim, so a claimed size must
        // be refused before any buffer for it is made.
        EXPECT_LE(plat::test::LargestKitAllocation(), LIMIT);
    }
}

TEST_F(ArchiveBounds, HeaderBlockBeyondTheLimitIsRefused) {
    std::vector<PackFile> files;
    // Names of 23 to 26 bytes and one-byte files, so the size of the header block is what the
    // limit is tried on.
    for (int i = 0; i < 1600; ++i) files.push_back({"file_with_a_long_name_" + std::to_string(i), Bytes("x")});
    const std::vector<uint8_t> archive = Pack(files, PackOptions{});
    plat::test::LargestKitAllocation();
    // The archive is refused as a whole at open, so both ways give "no archive" and not "refused".
    for (const std::vector<uint8_t>& read : ReadBothWays(archive, "file_with_a_long_name_7"))
        EXPECT_EQ(read, Bytes("no archive"));
    EXPECT_LE(plat::test::LargestKitAllocation(), LIMIT);

    // Back at the default, the same image opens and reads "x", so the limit alone refused it;
    // TearDown sets the same limit again.
    SetArchiveEntrySizeLimit(gameLimit_);
    for (const std::vector<uint8_t>& read : ReadBothWays(archive, "file_with_a_long_name_7"))
        EXPECT_EQ(read, Bytes("x"));
}

// Resident kilobytes of this process: the peak since the last reset, or now.
int64_t ResidentKb(const char* field) {
    // Lines look like "VmHWM:   1234 kB"; std::stoll skips the spaces and stops at " kB". An
    // unreadable file or a missing field gives -1.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size()));
    return -1;
}

// Has no fixture: it sets its own 64 MiB limit, which hides the file's 64 KiB one, and restores
// the replaced limit itself.
TEST(ArchiveNearTheLimit, AnEntryIsDecodedIntoTheBufferThatIsKept) {
    constexpr uint32_t LIMIT = 64u << 20;
    const uint32_t gameLimit = SetArchiveEntrySizeLimit(LIMIT);
    ScratchFolder folder("game");
    {
        PackOptions options;
        options.keyString = ConfiguredArchiveKey();
        options.compress = true;
        // Built from PaddedPng(LIMIT - 1), one under the 64 MiB limit, so the entry must read and
        // a second copy would show in the peak.
        WriteBytes("Qd.zaze", Pack({{"img/big.png", PaddedPng(LIMIT - 1)}}, options));
    }
    plat::test::UseHeadless({.raster = false});
    InstallArchiveStreamLayer();
    ASSERT_EQ(InitKit(), 0);
    SetArchiveKey(ConfiguredArchiveKey());
    SetArchiveExtension("zaze");

    // The peak from here on: the archive's decode and the image's.
    if (!(std::ofstream("/proc/self/clear_refs") << "5")) GTEST_SKIP() << "no peak memory reset here";
    // The peak was reset just above, so VmHWM read later is the highest resident size from here
    // on, and VmRSS now is its base.
    const int64_t base = ResidentKb("VmRSS:");
    const ImageHandle image = LoadImageFile("Qd/img/big.png", 0);
    const int64_t grown = (ResidentKb("VmHWM:") - base) * 1024;
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(image, &w, &h), 0);
    // One pixel, so the growth is the entry's decode and not pixels; the bound is 64 MiB × 7 / 5,
    // about 89.6 MiB, against 72 MiB for one copy with an eighth more and 128 MiB for two.
    EXPECT_EQ(w * h, 1);
    // Its own size, with the sanitizer's eighth: a second copy would double it.
    EXPECT_LT(grown, int64_t{LIMIT} * 7 / 5) << grown / (1 << 20) << " MiB above what was resident";

    DeleteAllImages(0);
    ShutdownKit();
    plat::test::Reset();
    SetArchiveEntrySizeLimit(gameLimit);
}

} // namespace

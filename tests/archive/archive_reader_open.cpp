/*
 * Round-trips a small sample tree through Pack and the archive reader, opening each image both
 * from memory and by streaming it from a file in the scratch folder. ReadAll and ExpectTreeReads
 * drive OpenFileInArchive, ReadArchiveStream and CloseArchiveStream to compare each entry with its
 * packed bytes, including lookups that differ in case and separator. The other tests cover key
 * matching and the fallback key, header fields patched out of range, truncated and bit-flipped
 * images, entry heads read through LocateArchiveAsset, a file shrunk under an open stream, and a
 * pipe where the archive file should be.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include "archive/archive_format.h"
#include "archive/archive_reader.h"
#include "archive_fixture.h"
#include "platform/pipe_release.h"

namespace {

// Twelve characters long; used both to pack and to open unless a test picks another key.
constexpr const char* KEY = "TestKeyTwelv";

// The tree holds a mixed-case path with a timestamp, a nested name with two dots, a four-byte
// file, an empty file, and a 70000-byte file that needs 70 of ReadAll's 1000-byte reads. It is
// rebuilt on each call, so every test compares against the same contents.
std::vector<PackFile> SampleTree() {
    return {
        {"IMG/Title.PNG", Bytes("title picture"), 133000000000000000ull},
        {"IMG/sub/a.b.png", MixedBytes(5000, 1)},
        {"four", Bytes("1234")},
        {"abc", {}},
        {"sound/se.wav", MixedBytes(70000, 2)},
    };
}

// Returns the whole entry, or the single byte '?' when it cannot be opened, so a missing entry
// never equals an empty one such as "abc". Reading stops at 0 or at a negative result, and on an
// error it returns whatever bytes came before it.
std::vector<uint8_t> ReadAll(ArchiveState* s, const char* path) {
    ArchiveStream stream;
    std::vector<uint8_t> out;
    if (OpenFileInArchive(&stream, s, path, 0) != 0) return {'?'};
    uint8_t buffer[1000];
    int64_t n;
    while ((n = ReadArchiveStream(&stream, buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + n);
    CloseArchiveStream(&stream);
    return out;
}

void ExpectTreeReads(ArchiveState* s, const char* what) {
    // Each entry is first looked up by its own path, then by two spellings that differ in case,
    // separator and leading slash.
    for (const PackFile& f : SampleTree()) EXPECT_EQ(ReadAll(s, f.path.c_str()), f.data) << what << " " << f.path;
    // Names are matched without regard to case, either separator.
    EXPECT_EQ(ReadAll(s, "img\\title.png"), Bytes("title picture")) << what;
    EXPECT_EQ(ReadAll(s, "/Img/Sub/A.B.PNG"), MixedBytes(5000, 1)) << what;
}

// Each test gets its own ScratchFolder, so relative names such as "a.zaze" written by WriteBytes
// cannot clash with another test's files.
class ArchiveFile : public ::testing::Test {
protected:
    ScratchFolder folder_;
};

TEST_F(ArchiveFile, EveryVersionRoundTripsStoredAndCompressed) {
    // Versions 0 through 4, each stored and compressed: ten packs, each opened from memory and
    // then by streaming.
    for (unsigned version = 0; version <= 4; ++version) {
        for (bool compress : {false, true}) {
            std::string what = "v" + std::to_string(version) + (compress ? " compressed" : " stored");
            PackOptions options;
            options.version = version;
            options.compress = compress;
            options.keyString = KEY;
            std::vector<uint8_t> bytes = Pack(SampleTree(), options);
            // bytes stays untouched as the reference, and image is the copy handed to the reader.
            std::vector<uint8_t> image = bytes;
            ArchiveState s;
            ASSERT_EQ(OpenArchiveFromMemory(&s, image.data(), image.size(), KEY), 0) << what;
            EXPECT_EQ(s.header.version, version);
            ExpectTreeReads(&s, what.c_str());
            EXPECT_EQ(CloseArchive(&s), 0);
            // After CloseArchive the caller's buffer must hold the packed bytes again, even if the
            // reader changed them in place while the archive was open.
            EXPECT_EQ(image, bytes) << what << ": the image is handed back scrambled";

            WriteBytes("a.zaze", bytes);
            ASSERT_EQ(OpenArchiveStreaming(&s, "a.zaze", KEY), 0) << what;
            // A second streaming open on a state that is already open returns -1 and leaves the
            // first open usable, as the reads that follow show.
            EXPECT_EQ(OpenArchiveStreaming(&s, "a.zaze", KEY), -1) << "already open";
            ExpectTreeReads(&s, what.c_str());
            CloseArchive(&s);
            // CloseArchive clears isOpen, so the same state is reused by the next loop pass.
            EXPECT_FALSE(s.isOpen);
        }
    }
}

// Packs three archives: one under "OtherKey", one under the fallback key with no key string, and
// one with neither.
TEST_F(ArchiveFile, KeyMustMatchUnlessTheFallbackKeyWasUsed) {
    PackOptions options;
    options.keyString = "OtherKey";
    WriteBytes("other.zaze", Pack(SampleTree(), options));
    options.keyString = nullptr;
    options.fallbackKey = true;
    WriteBytes("fallback.zaze", Pack(SampleTree(), options));
    options.fallbackKey = false;
    WriteBytes("none.zaze", Pack(SampleTree(), options));

    struct Case {
        const char* file;
        const char* key;
        int result;
    };
    // other.zaze opens only under its own key. fallback.zaze opens under KEY, a null key or an
    // empty key. none.zaze opens under a null or empty key but not under KEY. A missing file
    // always fails.
    const Case cases[] = {
        {"other.zaze", "OtherKey", 0},   {"other.zaze", KEY, -1},      {"other.zaze", nullptr, -1},
        {"fallback.zaze", KEY, 0},       {"fallback.zaze", nullptr, 0}, {"fallback.zaze", "", 0},
        {"none.zaze", nullptr, 0},       {"none.zaze", "", 0},          {"none.zaze", KEY, -1},
        {"missing.zaze", KEY, -1},
    };
    for (const Case& c : cases) {
        ArchiveState s;
        EXPECT_EQ(OpenArchiveStreaming(&s, c.file, c.key), c.result) << c.file << " " << (c.key ? c.key : "none");
        // Reads are checked only after a successful open. CloseArchive runs in every case, so it
        // must accept a state whose open failed.
        if (c.result == 0) {
            EXPECT_EQ(ReadAll(&s, "four"), Bytes("1234"));
        }
        CloseArchive(&s);
    }
}

// Rewrites a header field under the archive's key.
void PatchHeader(std::vector<uint8_t>* bytes, size_t offset, uint32_t value, size_t width) {
    // The same derived key is applied twice from offset 0. The first pass exposes the header in
    // plain form for the memcpy, and the second scrambles it back, which relies on the operation
    // undoing itself.
    uint8_t key[ARCHIVE_KEY_SIZE];
    DeriveArchiveKey(KEY, key);
    DescrambleArchiveBytes(bytes->size(), bytes->data(), 0, key);
    // Copies the low width bytes of value in host byte order; with width 2 on a little-endian
    // host, that is the low 16 bits.
    memcpy(bytes->data() + offset, &value, width);
    DescrambleArchiveBytes(bytes->size(), bytes->data(), 0, key);
}

// A valid version 4 image gets one header field replaced per case, and each damaged image must be
// refused both from memory and by streaming.
TEST_F(ArchiveFile, HeaderFieldsOutsideTheFileRejectTheArchive) {
    PackOptions options;
    options.version = 4;
    options.keyString = KEY;
    const std::vector<uint8_t> good = Pack(SampleTree(), options);
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        size_t width;
    };
    // The fields are a 16-bit version at offset 2 and 32-bit fields at 4 through 20. For "header
    // block past the end", offset 12 is set to the size minus 8, which leaves only 8 bytes from
    // there to the end of the file.
    const Case cases[] = {
        {"version 5", 2, 5, 2},
        {"header block larger than the file", 4, 0x7FFFFFFF, 4},
        {"data area past the end", 8, uint32_t(good.size() + 1), 4},
        {"header block past the end", 12, uint32_t(good.size() - 8), 4},
        {"file table past the block", 16, 0xFFFFFFF0, 4},
        {"directory table past the block", 20, 0xFFFFFFF0, 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        PatchHeader(&bad, c.offset, c.value, c.width);
        ArchiveState s;
        EXPECT_EQ(OpenArchiveFromMemory(&s, bad.data(), bad.size(), KEY), -1) << c.what;
        WriteBytes("bad.zaze", bad);
        EXPECT_EQ(OpenArchiveStreaming(&s, "bad.zaze", KEY), -1) << c.what;
    }
}

TEST_F(ArchiveFile, DamagedArchivesFailOrReadWithinBounds) {
    PackOptions options;
    options.version = 2;
    options.compress = true;
    options.keyString = KEY;
    const std::vector<uint8_t> good = Pack(SampleTree(), options);
    // The header block lies at the end: any truncation loses part of it.
    for (size_t cut = 0; cut < good.size(); cut += 97) {
        // Cuts go 0, 97, 194 and so on, up to just below the full size, and each of them, the
        // empty image included, must fail to open.
        std::vector<uint8_t> image(good.begin(), good.begin() + ptrdiff_t(cut));
        ArchiveState s;
        EXPECT_EQ(OpenArchiveFromMemory(&s, image.data(), image.size(), KEY), -1) << cut;
        WriteBytes("cut.zaze", image);
        EXPECT_EQ(OpenArchiveStreaming(&s, "cut.zaze", KEY), -1) << cut;
    }
    // Shifted by one byte: the magic no longer shows under either key.
    std::vector<uint8_t> shifted = good;
    shifted.insert(shifted.begin(), 0);
    ArchiveState s;
    EXPECT_EQ(OpenArchiveFromMemory(&s, shifted.data(), shifted.size(), KEY), -1);
    // Single bit flips in the header and the header block: whatever they hit,
    // nothing is read outside the image (ASan watches).
    size_t blockStart = good.size() - 200;
    // Visits bytes 0 through 27, then jumps to blockStart (the size minus 200) and visits every
    // byte to the end, skipping the data area in between.
    for (size_t i = 0; i < good.size(); i = i < 28 ? i + 1 : (i < blockStart ? blockStart : i + 1)) {
        // Flips the lowest and then the highest bit, one at a time, on a fresh copy each time.
        for (int bit : {0, 7}) {
            std::vector<uint8_t> flipped = good;
            flipped[i] ^= uint8_t(1 << bit);
            // A refused open is acceptable. An open that succeeds must let every entry be read,
            // with the results unchecked, and then be closed. s is closed only on success and is
            // then reused.
            if (OpenArchiveFromMemory(&s, flipped.data(), flipped.size(), KEY) != 0) continue;
            for (const PackFile& f : SampleTree()) ReadAll(&s, f.path.c_str());
            CloseArchive(&s);
        }
    }
}

// The loader weighs a decode by its file's head, read without the rest: the
// whole entry's first bytes, stored or compressed, up to its end.
TEST_F(ArchiveFile, EntryHeadsReadAloneAreTheEntriesFirstBytes) {
    std::vector<PackFile> files = SampleTree();
    // Adds a 50000-byte entry next to the sample tree.
    files.push_back({"repeats", std::vector<uint8_t>(50000, 'r')});  // one long back-reference after another
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "stored");
        PackOptions options;
        options.compress = compress;
        options.keyString = KEY;
        WriteBytes("a.zaze", Pack(files, options));
        ArchiveState s;
        ASSERT_EQ(OpenArchiveStreaming(&s, "a.zaze", KEY), 0);
        for (const PackFile& f : files) {
            // Lengths run from zero to more than any entry holds, so the expected count is min(n,
            // size); for example, n = 100000 on the 5000-byte entry expects 5000 bytes.
            for (size_t n : {0, 5, 24, 4096, 100000}) {
                // A fresh source for each length, so every ReadHead starts at the start of the
                // entry.
                std::unique_ptr<AssetSource> source = LocateArchiveAsset(&s, "a.zaze", f.path.c_str());
                ASSERT_TRUE(source) << f.path;
                // Prefilled with '?' so that a byte ReadHead leaves unwritten shows up as a
                // mismatch.
                std::vector<uint8_t> head(n, '?');
                const size_t expected = std::min(n, f.data.size());
                // ReadHead returns the count it wrote, and the resize drops the unwritten tail
                // before the comparison.
                ASSERT_EQ(source->ReadHead(head.data(), n), int64_t(expected)) << f.path << " " << n;
                head.resize(expected);
                EXPECT_EQ(head, std::vector<uint8_t>(f.data.begin(), f.data.begin() + ptrdiff_t(expected)))
                    << f.path << " " << n;
            }
        }
        CloseArchive(&s);
    }
}

// A stream is opened on the 70000-byte entry, then the file is cut to 100 bytes under it. The next
// read must return -1, not a short count.
TEST_F(ArchiveFile, ShortReadOfAShrunkenFileFails) {
    PackOptions options;
    options.keyString = KEY;
    std::vector<uint8_t> bytes = Pack(SampleTree(), options);
    WriteBytes("a.zaze", bytes);
    ArchiveState s;
    ASSERT_EQ(OpenArchiveStreaming(&s, "a.zaze", KEY), 0);
    ArchiveStream stream;
    ASSERT_EQ(OpenFileInArchive(&stream, &s, "sound/se.wav", 0), 0);
    std::filesystem::resize_file("a.zaze", 100);
    uint8_t buffer[100000];
    EXPECT_EQ(ReadArchiveStream(&stream, buffer, sizeof buffer), -1);
    CloseArchiveStream(&stream);
    CloseArchive(&s);
}

// A pipe where the archive file stands, whether found there when the archive
// opens or put there after it opened, is refused at once.
TEST_F(ArchiveFile, APipeInPlaceOfTheArchiveIsRefusedAtOnce) {
    // Opening a FIFO that has no writer can block, so each call that meets the pipe runs inside
    // EndsWithin with a 10-second bound.
    ASSERT_EQ(mkfifo("pipe.zaze", 0644), 0);
    ArchiveState s;
    int opened = 0;
    EXPECT_TRUE(EndsWithin(std::chrono::seconds(10), {"pipe.zaze"},
                           [&] { opened = OpenArchiveStreaming(&s, "pipe.zaze", KEY); }));
    EXPECT_EQ(opened, -1);

    PackOptions options;
    options.keyString = KEY;
    WriteBytes("a.zaze", Pack(SampleTree(), options));
    ASSERT_EQ(OpenArchiveStreaming(&s, "a.zaze", KEY), 0);
    // Renaming replaces the opened archive's file with the pipe while s stays open.
    // LocateArchiveAsset is given that path again and must return null within the bound.
    ASSERT_EQ(std::rename("pipe.zaze", "a.zaze"), 0);
    std::unique_ptr<AssetSource> source;
    EXPECT_TRUE(EndsWithin(std::chrono::seconds(10), {"a.zaze"},
                           [&] { source = LocateArchiveAsset(&s, "a.zaze", "sound/se.wav"); }));
    EXPECT_EQ(source, nullptr);
    CloseArchive(&s);
}

}  // namespace

/*
 * Checks archive lookups on archives packed in memory: paths resolving to files, search names,
 * wildcard listings, stream reads and seeks, and table or head fields that point outside the
 * block, the file or their own size. ImageArchive packs a set of files, lets a test change the
 * plain bytes, then opens the image under no key string and closes it in its destructor. The tests
 * patch before they open. Each damage case gets a fresh archive, so one patch never carries into
 * the next.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "archive/archive_format.h"
#include "archive/archive_reader.h"
#include "archive_fixture.h"

namespace {

// An archive held as a memory image, opened under no key string.
class ImageArchive {
public:
    // Packs as version 2, uncompressed, unless told otherwise; nothing is opened until Open.
    explicit ImageArchive(const std::vector<PackFile>& files, unsigned version = 2, bool compress = false) {
        PackOptions options;
        options.version = version;
        options.compress = compress;
        image_ = Pack(files, options);
    }
    // Applies a change to the plain bytes, as if the tool had written them.
    void Patch(const std::function<void(uint8_t* plain, const ArchiveHeader& h)>& change) {
        uint8_t key[ARCHIVE_KEY_SIZE];
        DeriveArchiveKey(nullptr, key);
        // The descramble is a positional XOR from offset 0 that undoes itself, so this call gives
        // the plain bytes and the same call after the change scrambles them again.
        DescrambleArchiveBytes(image_.size(), image_.data(), 0, key);
        ArchiveHeader h;
        // The header is copied before the change, so the change finds the table offsets as packed.
        memcpy(&h, image_.data(), sizeof h);
        change(image_.data(), h);
        DescrambleArchiveBytes(image_.size(), image_.data(), 0, key);
    }
    // Opens under no key string, the same key Patch derives.
    ArchiveState* Open() {
        EXPECT_EQ(OpenArchiveFromMemory(&state_, image_.data(), image_.size(), nullptr), 0);
        return &state_;
    }
    ~ImageArchive() { CloseArchive(&state_); }

private:
    std::vector<uint8_t> image_;
    ArchiveState state_;
};

// In the root, IMG holds Title.PNG and the folder sub with x.png, and four and abc are files
// beside it; the third field of Title.PNG is read back as its write time in the search test.
std::vector<PackFile> Tree() {
    return {
        {"IMG/Title.PNG", Bytes("title"), 133000000000000000ull},
        {"IMG/sub/x.png", Bytes("x")},
        {"four", Bytes("1234")},
        {"abc", Bytes("abc")},
    };
}

// Sets one field of the index-th entry of the file table (versions 2 and up).
std::function<void(uint8_t*, const ArchiveHeader&)> SetEntryField(int index, size_t field, uint32_t value) {
    return [=](uint8_t* plain, const ArchiveHeader& h) {
        // Example: index 1 with the offset of size writes the second entry's size, at
        // fileTableOffset + 1 × sizeof(ArchiveFileEntry) past the header block's start.
        memcpy(plain + h.headerBlockStart + h.fileTableOffset + index * sizeof(ArchiveFileEntry) + field,
               &value, sizeof value);
    };
}

bool Finds(ArchiveState* s, const char* path) {
    ArchiveFileEntry e;
    return FindArchiveFileEntry(path, s, &e) == 0;
}

TEST(ArchiveLookup, PathsResolveOnlyToFilesOfExistingFolders) {
    ImageArchive archive(Tree());
    ArchiveState* s = archive.Open();
    struct Case {
        const char* path;
        bool found;
    };
    const Case cases[] = {
        {"img\\title.png", true},   {"IMG/Title.PNG", true},  {"\\IMG\\TITLE.PNG", true},
        {"img/sub/X.PNG", true},    {"four", true},           {"FOUR", true},
        {"img", false},             // a directory is not a file
        {"img/", false},            {"four/", false},          // trailing separator
        {"nothere/four", false},    {"sub/x.png", false},      // folder missing at that level
        {"img/four", false},        {"", false},               {"fou", false},
    };
    // Either separator, any case and a leading separator resolve; a folder, a trailing separator,
    // a skipped level and a prefix of a name do not.
    for (const Case& c : cases) EXPECT_EQ(Finds(s, c.path), c.found) << c.path;
    EXPECT_EQ(s->currentDir, 0u) << "lookups leave the root current";

    // Folder changes go from the current folder: root to img/sub, .. back to img, sub/none fails
    // from there, and / returns to the root.
    EXPECT_EQ(ChangeArchiveDir(s, "..", true), -1) << ".. at the root";
    EXPECT_EQ(ChangeArchiveDir(s, "img/sub", true), 0);
    EXPECT_EQ(ChangeArchiveDir(s, "..", true), 0);
    EXPECT_EQ(ChangeArchiveDir(s, "sub/none", true), -1);
    EXPECT_EQ(ChangeArchiveDir(s, "/", true), 0);
    EXPECT_EQ(s->currentDir, 0u);
}

TEST(ArchiveLookup, SearchNamesPadToWholeUnits) {
    ImageArchive archive(Tree());
    ArchiveState* s = archive.Open();
    ArchiveSearchName name;
    size_t length;
    // Only the path's first element is taken: "four/x" gives FOUR, 4 bytes, uppercased.
    ASSERT_EQ(MakeArchiveSearchName(&name, s, "four/x", &length), 0);
    EXPECT_EQ(length, 4u);
    // Names are zero-padded to whole 4-byte units with room for a zero, so FOUR takes 2 units and
    // ABC 1; the parity is the sum of the uppercased bytes.
    EXPECT_EQ(name.units, 2);
    EXPECT_EQ(memcmp(name.name, "FOUR\0\0\0\0", 8), 0);
    EXPECT_EQ(name.parity, 'F' + 'O' + 'U' + 'R');
    ASSERT_EQ(MakeArchiveSearchName(&name, s, "abc", &length), 0);
    EXPECT_EQ(name.units, 1);
    // The 1,024-byte field holds 1,023 bytes and the zero; longer fails.
    std::string longest(1023, 'n');
    EXPECT_EQ(MakeArchiveSearchName(&name, s, longest.c_str(), &length), 0);
    EXPECT_EQ(name.units, 256);
    longest += 'n';
    EXPECT_EQ(MakeArchiveSearchName(&name, s, longest.c_str(), &length), -1);
    EXPECT_FALSE(Finds(s, longest.c_str()));
    // A Shift-JIS character whose second byte is '\\' stays one name.
    ASSERT_EQ(MakeArchiveSearchName(&name, s, "\x95\x5c" "a", &length), 0);
    // The 0x5C trail byte is kept and not split on, and only the plain 'a' is uppercased.
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(memcmp(name.name, "\x95\x5c" "A", 4), 0);
}

TEST(ArchiveLookup, SearchListsDotsAndCasePreservedNames) {
    ImageArchive archive(Tree());
    ArchiveState* s = archive.Open();
    // Collects names from the first find to the last, with a trailing / on a directory; a search
    // that finds nothing gives an empty list.
    auto list = [&](const char* pattern) {
        std::vector<std::string> names;
        FindResult r;
        ArchiveFindRecord* find = ArchiveFindFirst(s, pattern, &r);
        if (!find) return names;
        do names.push_back(std::string(r.name) + (r.isDirectory ? "/" : ""));
        while (ArchiveFindNext(find, &r) == 0);
        DeleteArchiveFind(find);
        return names;
    };
    // Names come in stored order and keep their stored case, while patterns match without case;
    // the root lists . but no .., and a subfolder lists both.
    EXPECT_EQ(list("*"), (std::vector<std::string>{"./", "IMG/", "four", "abc"}));
    EXPECT_EQ(list("img/*"), (std::vector<std::string>{"./", "../", "Title.PNG", "sub/"}));
    EXPECT_EQ(list("img\\t*.png"), (std::vector<std::string>{"Title.PNG"}));
    EXPECT_EQ(list("img/sub/?.PNG"), (std::vector<std::string>{"x.png"}));
    EXPECT_TRUE(list("none/*").empty());
    EXPECT_TRUE(list("*.wav").empty());
    EXPECT_TRUE(list((std::string(260, '*')).c_str()).empty()) << "pattern longer than its field";
    EXPECT_EQ(list((std::string(259, '*')).c_str()).size(), 4u);

    FindResult r;
    ArchiveFindRecord* find = ArchiveFindFirst(s, "img/title.png", &r);
    // A pattern with no wildcard finds the one file, with size 5 in the low word and 0 in the
    // high, and then no next entry.
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(r.sizeLow, 5u);
    EXPECT_EQ(r.sizeHigh, 0u);
    EXPECT_EQ(r.lastWrite.year, 2022);  // 133000000000000000 is 2022-06-20 UTC
    EXPECT_EQ(ArchiveFindNext(find, &r), -1);
    DeleteArchiveFind(find);
}

TEST(ArchiveLookup, NameLongerThanTheSearchResultEndsTheSearch) {
    std::string longName(300, 'L');
    ImageArchive archive({{"a", Bytes("a")}, {longName, Bytes("long")}, {"z", Bytes("z")}});
    ArchiveState* s = archive.Open();
    EXPECT_TRUE(Finds(s, longName.c_str())) << "lookups take names up to 1,023 bytes";
    FindResult r;
    ArchiveFindRecord* find = ArchiveFindFirst(s, "*", &r);
    ASSERT_NE(find, nullptr);
    EXPECT_STREQ(r.name, ".");
    // The search gives ., then a, then ends at the 300-byte name, so z after it is never listed.
    EXPECT_EQ(ArchiveFindNext(find, &r), 0);
    EXPECT_STREQ(r.name, "a");
    EXPECT_EQ(ArchiveFindNext(find, &r), -1) << "never a cut-off name";
    DeleteArchiveFind(find);
}

TEST(ArchiveLookup, WildcardBacktracksAndKeepsTwoByteCharacters) {
    struct Case {
        const char* name;
        const char* pattern;
        int kind;
        bool match;
    };
    // The results need '*' to try longer spans: *.PNG matches A.B.PNG only once '*' has taken A.B.
    // An empty name matches only an empty pattern or '*'.
    const Case cases[] = {
        {"A.B.PNG", "*.PNG", 0, true},  {"A.B.PNG", "*.B.PNG", 0, true}, {"A.PNG", "*.WAV", 0, false},
        {"A", "A*", 0, true},           {"", "*", 0, true},              {"", "", 0, true},
        {"A", "", 0, false},            {"", "?", 0, false},             {"AB", "?", 0, false},
        {"ABC", "A?C", 0, true},        {"AXXBXXC", "A*B*C", 0, true},  {"AXXBXX", "A*B*C", 0, false},
        {"..", "*", 0, true},
        // One two-byte character takes one '?'; its trail byte is no separate character.
        {"\x83\x41", "?", 1, true},     {"\x83\x41", "??", 1, false},   {"\x83\x41" "B", "*B", 1, true},
        // Under the high-bit rule 0xA0 leads, so "\xA0" "A" is one character there only.
        {"\xA0" "A", "?", 2, true},     {"\xA0" "A", "?", 0, false},    {"\x83\x41", "*A", 1, false},
    };
    // A match gives 0 and no match -1; kind picks how two-byte characters are read, as the cases'
    // comments show.
    for (const Case& c : cases)
        EXPECT_EQ(MatchArchiveWildcard(c.name, c.pattern, c.kind), c.match ? 0 : -1)
            << "'" << c.name << "' '" << c.pattern << "' kind " << c.kind;
}

TEST(ArchiveLookup, EntryReadsClampAndReportTheEnd) {
    ImageArchive archive(Tree());
    ArchiveState* s = archive.Open();
    ArchiveStream stream;
    ASSERT_EQ(OpenFileInArchive(&stream, s, "four", 0), 0);
    char buffer[10] = {};
    EXPECT_EQ(ReadArchiveStream(&stream, buffer, 10), 4);
    EXPECT_EQ(std::string(buffer, 4), "1234");
    // The end is reported only after a read that found nothing, and a seek clears it again.
    EXPECT_EQ(ArchiveStreamEof(&stream), 0);
    EXPECT_EQ(ReadArchiveStream(&stream, buffer, 10), 0);
    EXPECT_EQ(ArchiveStreamEof(&stream), -1);
    // Seeks clamp to 0..size instead of failing: -5 from the start gives 0, +100 from 0 gives 4,
    // INT64_MIN from the end gives 0 with no overflow, and -1 from the end gives 3, where '4' is
    // read.
    EXPECT_EQ(SeekArchiveStream(&stream, -5, SEEK_ORIGIN_START), 0);
    EXPECT_EQ(ArchiveStreamEof(&stream), 0);
    EXPECT_EQ(TellArchiveStream(&stream), 0);
    EXPECT_EQ(SeekArchiveStream(&stream, 100, SEEK_ORIGIN_CURRENT), 0);
    EXPECT_EQ(TellArchiveStream(&stream), 4);
    EXPECT_EQ(SeekArchiveStream(&stream, INT64_MIN, SEEK_ORIGIN_END), 0);
    EXPECT_EQ(TellArchiveStream(&stream), 0);
    EXPECT_EQ(SeekArchiveStream(&stream, -1, SEEK_ORIGIN_END), 0);
    EXPECT_EQ(ReadArchiveStream(&stream, buffer, 10), 1);
    EXPECT_EQ(buffer[0], '4');
    EXPECT_EQ(SeekArchiveStream(&stream, 0, 7), -1);
    EXPECT_EQ(ArchiveStreamIdle(&stream), 1);
    EXPECT_EQ(CloseArchiveStream(&stream), 0);
}

TEST(ArchiveLookup, TableReferencesOutsideTheBlockOrFileRejectTheEntry) {
    // Root entries in stored order: IMG, four, abc.
    auto setField = SetEntryField;
    struct Case {
        const char* what;
        std::function<void(uint8_t*, const ArchiveHeader&)> change;
        const char* lost;  // no longer found
        const char* kept;  // still found
    };
    // Entry 1 is four and entry 0 is IMG; the last two cases write into the root's directory
    // record, 8 and 12 bytes past dirTableOffset.
    const Case cases[] = {
        {"data offset past the file", setField(1, offsetof(ArchiveFileEntry, dataOffset), 0xFFFFFF00), "four", "abc"},
        {"size past the file", setField(1, offsetof(ArchiveFileEntry, size), 0x7FFFFFFF), "four", "abc"},
        {"name record past the block", setField(1, offsetof(ArchiveFileEntry, nameOffset), 0xFFFFFFF0), "four", "abc"},
        {"directory record past the table", setField(0, offsetof(ArchiveFileEntry, dataOffset), 0xFFFFFFF0), "img/title.png", "abc"},
        {"entry count past the table",
         [](uint8_t* plain, const ArchiveHeader& h) {
             uint32_t count = 0xFFFFFFFF;
             memcpy(plain + h.headerBlockStart + h.dirTableOffset + 8, &count, 4);
         },
         "none", "abc"},
        {"first entry past the table",
         [](uint8_t* plain, const ArchiveHeader& h) {
             uint32_t first = 0xFFFFFF00;
             memcpy(plain + h.headerBlockStart + h.dirTableOffset + 12, &first, 4);
         },
         "abc", nullptr},
    };
    // The archive still opens in every case: only what is reached through the bad field is lost,
    // while a sibling stays findable.
    for (const Case& c : cases) {
        ImageArchive archive(Tree());
        archive.Patch(c.change);
        ArchiveState* s = archive.Open();
        EXPECT_FALSE(Finds(s, c.lost)) << c.what;
        if (c.kept) {
            EXPECT_TRUE(Finds(s, c.kept)) << c.what;
        }
        ArchiveStream stream;
        // Open refuses the lost path too, so the bad field is never followed to read data.
        EXPECT_EQ(OpenFileInArchive(&stream, s, c.lost, 0), -1) << c.what;
    }
}

// A compressed archive of version 3; each case damages entry 1, b with 20 bytes, while a stays as
// packed, so refusal is per entry and not per archive.
TEST(ArchiveLookup, CompressedBlockMustAgreeWithItsEntry) {
    std::vector<PackFile> files = {{"a", MixedBytes(3000, 9)}, {"b", Bytes("bbbbbbbbbbbbbbbbbbbb")}};
    auto setEntry = SetEntryField;
    struct Case {
        const char* what;
        std::function<void(uint8_t*, const ArchiveHeader&)> change;
    };
    // b holds 20 bytes, so 21 disagrees with its head, and 8 is shorter than the 9-byte head.
    const Case cases[] = {
        {"entry size differs from the head", setEntry(1, offsetof(ArchiveFileEntry, size), 21)},
        {"block size differs from the head", setEntry(1, offsetof(ArchiveFileEntry, compressedSize), 10)},
        {"block shorter than its head", setEntry(1, offsetof(ArchiveFileEntry, compressedSize), 8)},
        {"size beyond what the block can hold", setEntry(1, offsetof(ArchiveFileEntry, size), 0xFFFFFFF0)},
    };
    for (const Case& c : cases) {
        ImageArchive archive(files, 3, true);
        archive.Patch(c.change);
        ArchiveState* s = archive.Open();
        ArchiveStream stream;
        EXPECT_EQ(OpenFileInArchive(&stream, s, "b", 0), -1) << c.what;
        ASSERT_EQ(OpenFileInArchive(&stream, s, "a", 0), 0) << c.what;
        CloseArchiveStream(&stream);
    }
}

}  // namespace

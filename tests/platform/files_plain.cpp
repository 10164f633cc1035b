/*
 * Tests the plain file layer that takes Windows-style paths. ResolvePath maps backslashes and any
 * letter case onto the names on disk, and the PlainFile functions open, read, seek and close files
 * through numeric handles. PlainFind functions list folder entries matching wildcards, and
 * PlainGetDir and PlainChangeDir act on the working folder. Each test runs inside a fresh
 * TempFolderTest folder that is also the working folder, so relative paths land there.
 */
#include <cstring>
#include <set>
#include "files_temp_folder.h"
#include "platform/files.h"

using PlainFiles = TempFolderTest;

TEST_F(PlainFiles, WindowsPathsFindFilesWhateverTheirCase) {
    WriteFile("Qd/Img/Title.PNG", "png!");
    struct Case {
        const char* given;
        const char* resolved;
    };
    // Each component is matched against the disk case-insensitively, "." and ".." are kept, and a
    // doubled slash collapses. From the first component with no match on, the rest stays as given,
    // with only the separators turned forward.
    const Case cases[] = {
        {"Qd/Img/Title.PNG", "Qd/Img/Title.PNG"},
        {"qd\\img\\title.png", "Qd/Img/Title.PNG"},
        {"QD/IMG\\TITLE.png", "Qd/Img/Title.PNG"},
        {"./qd//img/./title.png", "./Qd/Img/./Title.PNG"},
        {"qd/img/../IMG/title.png", "Qd/Img/../Img/Title.PNG"},
        // Nothing matches from "none" on: the rest stays as given.
        {"qd\\none\\x.png", "Qd/none/x.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolvePath(c.given), c.resolved) << c.given;
        // Given absolutely, the root_ prefix comes back unchanged and only the part under it is
        // resolved.
        std::string absolute = root_ + "/" + c.given;
        EXPECT_EQ(ResolvePath(absolute.c_str()), root_ + "/" + c.resolved) << c.given;
    }

    StreamHandle h = PlainFileOpen("qd\\IMG\\title.png", 0, 0, 0);
    ASSERT_NE(h, 0u);
    char buf[8] = {};
    // Read returns whole elements: 8 one-byte elements asked for and 4 bytes present gives 4.
    EXPECT_EQ(PlainFileRead(buf, 1, sizeof(buf), h), 4);
    EXPECT_STREQ(buf, "png!");
    EXPECT_EQ(PlainFileClose(h), 0);
    EXPECT_EQ(PlainFileOpen("qd/none/x.png", 0, 0, 0), 0u);
    // A folder's path yields handle 0, the same as a missing file.
    EXPECT_EQ(PlainFileOpen("Qd/Img", 0, 0, 0), 0u) << "a folder is not a file";
}

TEST_F(PlainFiles, ReadsCountWholeElementsAndEofFollowsThePosition) {
    WriteFile("ten.bin", "0123456789");
    StreamHandle h = PlainFileOpen("ten.bin", 0, 0, 0);
    ASSERT_NE(h, 0u);
    char buf[16] = {};
    EXPECT_EQ(PlainFileEof(h), 0);
    // Three 4-byte elements asked of 10 bytes gives 2: the partial third is not counted, yet Tell
    // shows the 2 leftover bytes were still consumed.
    EXPECT_EQ(PlainFileRead(buf, 4, 3, h), 2);
    EXPECT_EQ(std::string(buf, 8), "01234567");
    EXPECT_EQ(PlainFileTell(h), 10);
    // Eof gives 0 before the end and -1 at it.
    EXPECT_EQ(PlainFileEof(h), -1);
    EXPECT_EQ(PlainFileRead(buf, 4, 3, h), 0);
    // A zero element size reads nothing and returns 0.
    EXPECT_EQ(PlainFileRead(buf, 0, 3, h), 0);

    // -3 from the end of 10 bytes is 7; -2 from there is 5, so the next byte read is '5'.
    EXPECT_EQ(PlainFileSeek(h, -3, SEEK_ORIGIN_END), 0);
    EXPECT_EQ(PlainFileTell(h), 7);
    EXPECT_EQ(PlainFileSeek(h, -2, SEEK_ORIGIN_CURRENT), 0);
    EXPECT_EQ(PlainFileRead(buf, 1, 1, h), 1);
    EXPECT_EQ(buf[0], '5');
    EXPECT_EQ(PlainFileSeek(h, 1, SEEK_ORIGIN_START), 0);
    EXPECT_EQ(PlainFileTell(h), 1);
    // A negative absolute position and an unknown origin (7) are both refused with -1.
    EXPECT_EQ(PlainFileSeek(h, -5, SEEK_ORIGIN_START), -1);
    EXPECT_EQ(PlainFileSeek(h, 0, 7), -1);
    EXPECT_EQ(PlainFileIdle(h), 1);
    EXPECT_EQ(PlainFileClose(h), 0);
}

TEST_F(PlainFiles, BadAndClosedHandlesDoNothing) {
    WriteFile("a.bin", "abc");
    StreamHandle first = PlainFileOpen("a.bin", 0, 0, 0);
    ASSERT_NE(first, 0u);
    ASSERT_EQ(PlainFileClose(first), 0);
    StreamHandle second = PlainFileOpen("a.bin", 0, 0, 0);
    // Handle numbers are not reused, so a stale handle cannot reach a file opened later.
    EXPECT_NE(second, first) << "a released handle is never handed out again";
    char buf[4];
    // Zero, an already closed handle, a never-issued number and all ones: every function answers
    // -1.
    for (StreamHandle bad : {StreamHandle{0}, first, StreamHandle{12345}, ~StreamHandle{0}}) {
        EXPECT_EQ(PlainFileClose(bad), -1);
        EXPECT_EQ(PlainFileTell(bad), -1);
        EXPECT_EQ(PlainFileSeek(bad, 0, 0), -1);
        EXPECT_EQ(PlainFileRead(buf, 1, 1, bad), -1);
        EXPECT_EQ(PlainFileEof(bad), -1);
        EXPECT_EQ(PlainFileIdle(bad), -1);
    }
    EXPECT_EQ(PlainFileClose(second), 0);
}

TEST_F(PlainFiles, FindListsMatchesCaseInsensitivelyWithDotEntries) {
    WriteFile("Pics/a.png", "1");
    WriteFile("Pics/B.PNG", "22");
    WriteFile("Pics/x.b.png", "333");
    WriteFile("Pics/c.txt", "4444");
    std::filesystem::create_directory(Path("Pics/Sub"));

    auto list = [](const char* pattern) {
        std::vector<std::string> names;
        FindResult r;
        FindHandle f = PlainFindFirst(pattern, &r);
        // -1 means no entry matched, which the lambda turns into an empty list.
        if (f == -1) return names;
        do names.push_back(r.name);
        while (PlainFindNext(f, &r) == 0);
        // Once the listing is exhausted, another Next still returns -1.
        EXPECT_EQ(PlainFindNext(f, &r), -1);
        EXPECT_EQ(PlainFindClose(f), 0);
        return names;
    };
    using V = std::vector<std::string>;
    // Matching ignores case but names come back in their disk case, in byte order ("B.PNG" before
    // "a.png"), and "*" spans the inner dot of "x.b.png".
    EXPECT_EQ(list("pics\\*.PNG"), (V{"B.PNG", "a.png", "x.b.png"}));
    EXPECT_EQ(list("PICS/?.txt"), (V{"c.txt"}));
    // A bare "*" also lists ".", ".." and subfolders.
    EXPECT_EQ(list("pics/*"), (V{".", "..", "B.PNG", "Sub", "a.png", "c.txt", "x.b.png"}));
    EXPECT_EQ(list("pics/*.gif"), V{});
    EXPECT_EQ(list("nowhere/*"), V{});

    FindResult r;
    FindHandle f = PlainFindFirst((root_ + "/Pics/c*").c_str(), &r);
    ASSERT_NE(f, -1);
    EXPECT_EQ(r.isDirectory, 0);
    // The size is split into 32-bit halves: 4 bytes gives low 4 and high 0.
    EXPECT_EQ(r.sizeLow, 4u);
    EXPECT_EQ(r.sizeHigh, 0u);
    EXPECT_GE(r.lastWrite.year, 2000);
    PlainFindClose(f);
    // A pattern without wildcards finds the entry itself, reported with its disk case.
    f = PlainFindFirst("pics/sub", &r);
    ASSERT_NE(f, -1);
    EXPECT_STREQ(r.name, "Sub");
    EXPECT_EQ(r.isDirectory, 1);
    PlainFindClose(f);
    // A closed find handle answers -1.
    EXPECT_EQ(PlainFindNext(f, &r), -1);
}

TEST_F(PlainFiles, WorkingFolderRoundTripAndSmallBuffer) {
    std::filesystem::create_directory(Path("Game"));
    char buf[256];
    ASSERT_EQ(PlainGetDir(buf, sizeof(buf)), 0);
    EXPECT_EQ(std::string(buf), std::filesystem::current_path().string());
    char tiny[4];
    // A buffer too small for the path fails with -1.
    EXPECT_EQ(PlainGetDir(tiny, sizeof(tiny)), -1);
    // The folder name is resolved case-insensitively, as file paths are.
    EXPECT_EQ(PlainChangeDir("GAME"), 0);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(root_) / "Game");
    EXPECT_EQ(PlainChangeDir("missing"), -1);
    // buf still holds root_, which SetUp made the working folder, so this restores it.
    EXPECT_EQ(PlainChangeDir(buf), 0);
}

/*
 * Exercises the stream layer. Memory streams are read, sought and probed both through their
 * operations table and directly. Reads count whole elements, seeks clamp to the data and clear end
 * of file, and handle 0 fails with -1. File opens go through whichever StreamFunctions table is
 * active, and the file operations are then used on the handle it returns. Startup and shutdown run
 * the hooks that were set, and shutdown restores the working folder.
 */
#include <cstring>
#include "files_temp_folder.h"
#include "platform/internal.h"
#include "platform/streams.h"

namespace {

// With this deleter, a stream is closed on every exit path, including a failed ASSERT.
struct MemoryStreamCloser {
    void operator()(MemoryStream* m) const { CloseMemoryStream(m); }
};
using MemoryStreamPtr = std::unique_ptr<MemoryStream, MemoryStreamCloser>;

} // namespace

TEST(MemoryStreams, ReadsCountWholeElementsOnly) {
    const char data[] = "0123456789";
    MemoryStreamPtr m(OpenMemoryStream(data, 10));
    ASSERT_TRUE(m);
    // The stream's handle is its pointer, passed as an integer.
    uintptr_t s = reinterpret_cast<uintptr_t>(m.get());
    const StreamOps& ops = GetMemoryStreamOps();
    char buf[16] = {};

    // Ten bytes hold two whole 4-byte elements, so 8 bytes are copied and 2 is returned.
    EXPECT_EQ(ops.read(buf, 4, 3, s), 2);
    EXPECT_EQ(std::string(buf, 8), "01234567");
    EXPECT_EQ(ops.tell(s), 8);
    // The trailing partial element is delivered and consumed but not counted.
    std::memset(buf, 0, sizeof(buf));
    EXPECT_EQ(ops.read(buf, 4, 3, s), 0);
    EXPECT_EQ(std::string(buf), "89");
    EXPECT_EQ(ops.tell(s), 10);
    // Reaching the end does not set end of file. Only a read at the end does, as the next two
    // lines show.
    EXPECT_EQ(ops.eof(s), 0);
    EXPECT_EQ(ops.read(buf, 4, 3, s), 0);
    EXPECT_EQ(ops.eof(s), 1);
    EXPECT_EQ(ops.idle(s), 1);
}

TEST(MemoryStreams, SeekClampsAndClearsEof) {
    const char data[] = "0123456789";
    MemoryStreamPtr m(OpenMemoryStream(data, 10));
    uintptr_t s = reinterpret_cast<uintptr_t>(m.get());
    char buf[16] = {};
    struct Case {
        int64_t offset;
        int origin;
        int64_t position;
    };
    // Each seek starts at position 10. From there, -3 from the current position gives 7, and -2
    // from the end gives 8. The rest clamp to 0 or 10, including INT64_MIN and INT64_MAX, which
    // must not overflow.
    const Case cases[] = {
        {3, SEEK_ORIGIN_START, 3},   {-3, SEEK_ORIGIN_CURRENT, 7},   {-2, SEEK_ORIGIN_END, 8},
        {-100, SEEK_ORIGIN_CURRENT, 0}, {100, SEEK_ORIGIN_START, 10}, {INT64_MIN, SEEK_ORIGIN_END, 0},
        {INT64_MAX, SEEK_ORIGIN_CURRENT, 10},
    };
    for (const Case& c : cases) {
        // The first read reaches the end, and the second sets end of file.
        MemoryStreamRead(buf, 1, 16, s); // leaves the stream at its end
        MemoryStreamRead(buf, 1, 16, s);
        ASSERT_EQ(MemoryStreamEof(s), 1);
        EXPECT_EQ(MemoryStreamSeek(s, c.offset, c.origin), 0);
        EXPECT_EQ(MemoryStreamTell(s), c.position) << c.offset << " from " << c.origin;
        EXPECT_EQ(MemoryStreamEof(s), 0);
    }
    MemoryStreamSeek(s, 7, SEEK_ORIGIN_START);
    EXPECT_EQ(MemoryStreamRead(buf, 1, 0, s), 0) << "a count of 0 reads nothing";
    EXPECT_EQ(MemoryStreamRead(buf, 0, 5, s), 0);
    EXPECT_EQ(MemoryStreamTell(s), 7);
    // From 7 there are 3 bytes, one whole 2-byte element. Unlike the read of 2 bytes into 4-byte
    // elements, the spare byte stays unread.
    EXPECT_EQ(MemoryStreamRead(buf, 2, 5, s), 1);
    EXPECT_EQ(MemoryStreamTell(s), 9) << "only the whole element is copied while one remains";
    EXPECT_EQ(MemoryStreamRead(buf, 1, 1, s), 1);
    EXPECT_EQ(MemoryStreamTell(s), 10);

    // Handle 0 fails with -1 for tell, read and seek alike. Opening null data gives no stream.
    EXPECT_EQ(MemoryStreamTell(0), -1);
    EXPECT_EQ(MemoryStreamRead(buf, 1, 1, 0), -1);
    EXPECT_EQ(MemoryStreamSeek(0, 0, 0), -1);
    EXPECT_EQ(OpenMemoryStream(nullptr, 4), nullptr);
}

using StreamTable = TempFolderTest;

TEST_F(StreamTable, DispatchesThroughTheActiveTable) {
    WriteFile("Snd/Shot.wav", "RIFFdata");
    ASSERT_EQ(ActiveStreamFunctions.open, PlainStreamFunctions().open);

    AssetBytes bytes;
    // The file was written as Snd/Shot.wav, yet backslashes and different case still find it.
    ASSERT_TRUE(ReadWholeStream("snd\\shot.WAV", &bytes));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "RIFFdata");
    EXPECT_FALSE(ReadWholeStream("snd\\missing.wav", &bytes));

    // A replaced table sees every call.
    static int opens;
    opens = 0;
    StreamFunctions counting = PlainStreamFunctions();
    counting.open = [](const char* path, int c, int u, int a) {
        ++opens;
        return PlainFileOpen(path, c, u, a);
    };
    const StreamFunctions saved = ActiveStreamFunctions;
    // The counting table is active only for this one open, and the saved table is restored right
    // after.
    ActiveStreamFunctions = counting;
    StreamHandle h = StreamOpen("Snd/Shot.wav", 0, 0, 0);
    ActiveStreamFunctions = saved;
    EXPECT_EQ(opens, 1);
    ASSERT_NE(h, 0u);

    const StreamOps& ops = GetFileStreamOps();
    char buf[8] = {};
    EXPECT_EQ(ops.seek(h, 4, SEEK_ORIGIN_START), 0);
    // From 4, two whole 2-byte elements remain, so "data" is read and tell reports 8.
    EXPECT_EQ(ops.read(buf, 2, 3, h), 2);
    EXPECT_EQ(std::string(buf), "data");
    EXPECT_EQ(ops.tell(h), 8);
    EXPECT_EQ(ops.eof(h), -1);
    EXPECT_EQ(ops.idle(h), 1);
    EXPECT_EQ(ops.close(h), 0);
    // A second close of the same handle fails.
    EXPECT_EQ(ops.close(h), -1);
}

TEST_F(StreamTable, StartupRunsHooksAndShutdownRestoresTheWorkingFolder) {
    std::filesystem::create_directory(Path("elsewhere"));
    static std::vector<std::string> calls;
    calls.clear();
    SetStreamLayerHooks({[] { calls.push_back("startup"); }, [] { calls.push_back("shutdown"); }});
    plat::detail::StreamLayerStartup();
    std::filesystem::current_path(Path("elsewhere"));
    plat::detail::StreamLayerShutdown();
    // Clears the hooks so later tests run none.
    SetStreamLayerHooks({nullptr, nullptr});
    EXPECT_EQ(calls, (std::vector<std::string>{"startup", "shutdown"}));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(root_));
}

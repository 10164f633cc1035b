/*
 * Tests the routed stream functions, which serve a path under a folder from an archive with that
 * folder's name and the configured extension. The Routing fixture works in the scratch "game"
 * folder with the extension and key set. On teardown it checks that no handle is left open,
 * flushes the archive cache and restores the plain functions. The tests cover which archive serves
 * a path, version round trips, no probing above the working folder, rejected archives, extension
 * and key limits, handle values and the open-file limit, element-counted reads, caching, searches,
 * full-path building and installation through the startup hook.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include "archive/archive.h"
#include "archive/stream_routing.h"
#include "archive_fixture.h"
#include "platform/internal.h"
#include "platform/streams.h"

namespace {

// Twelve characters long.
constexpr const char* KEY = "RoutingKey12";

// Works in <scratch>/game with the routed set installed.
class Routing : public ::testing::Test {
protected:
    Routing() : folder_("game") {
        SetArchiveExtension("zaze");
        SetArchiveKey(KEY);
        SelectStreamFunctions(nullptr);
    }
    ~Routing() override {
        // Checked before the flush, because an open handle keeps its archive cached, as
        // ArchivesStayCachedUntilFlushedUnused shows.
        EXPECT_EQ(OpenFileCount(), 0) << "a test left a file open";
        FlushArchiveCache();
        SelectStreamFunctions(&PlainStreamFunctions());
        SetArchiveKey(nullptr);
        SetArchiveExtension(nullptr);
    }
    static void MakeArchive(const std::string& path, const std::vector<PackFile>& files,
                            const char* key = KEY) {
        PackOptions options;
        options.keyString = key;
        options.compress = true;
        WriteBytes(path, Pack(files, options));
    }
    static std::string Read(const char* path) {
        AssetBytes bytes;
        // "<missing>" is text no test file holds, so a failed read is told apart from an empty
        // file.
        if (!ReadWholeStream(path, &bytes)) return "<missing>";
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    ScratchFolder folder_;
};

TEST_F(Routing, ArchiveBesideAFolderIsTheOnlyPlaceLookedAt) {
    // The archive name differs in case from the folder and still serves it.
    MakeArchive("QD.ZAZE", {{"img/title.png", Bytes("from archive")}});
    WriteBytes("Qd/img/title.png", Bytes("loose"));
    WriteBytes("Qd/img/loose_only.png", Bytes("loose"));
    WriteBytes("other/file.txt", Bytes("plain"));
    EXPECT_EQ(Read("Qd/img/title.png"), "from archive");
    EXPECT_EQ(Read("qd\\IMG\\Title.png"), "from archive");
    EXPECT_EQ(Read("./Qd/sub/../img/title.png"), "from archive");
    // Once an archive stands for Qd, loose files under Qd are never read, while paths outside Qd
    // still come from disk.
    EXPECT_EQ(Read("Qd/img/loose_only.png"), "<missing>") << "the disk is not tried";
    EXPECT_EQ(Read("other/file.txt"), "plain");
    // Three routed reads share one cached archive.
    EXPECT_EQ(CachedArchiveCount(), 1);
}

TEST_F(Routing, PackedFolderReadsBackInEveryVersion) {
    // What the packing tool does: a folder on disk into an archive beside a copy.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"img/Title.png", MixedBytes(40000, 5)}, {"img/sub/a.b.png", Bytes("x")},
        {"sound/empty.wav", {}}, {"top.txt", MixedBytes(700, 6)}};
    // The empty file must be collected too, so the count matches all four.
    for (const auto& [path, bytes] : files) WriteBytes("src/Qd/" + path, bytes);
    std::vector<PackFile> collected;
    std::string error;
    ASSERT_TRUE(CollectFolder("src/Qd", &collected, &error)) << error;
    ASSERT_EQ(collected.size(), files.size());
    for (unsigned version = 0; version <= 4; ++version) {
        for (bool compress : {false, true}) {
            PackOptions options;
            options.version = version;
            options.compress = compress;
            options.keyString = KEY;
            // Each pack goes into its own folder, v0s, v0c through v4c, so ten archives all named
            // Qd.zaze sit side by side.
            std::string folder = "v" + std::to_string(version) + (compress ? "c" : "s");
            WriteBytes(folder + "/Qd.zaze", Pack(collected, options));
            for (const auto& [path, bytes] : files) {
                std::string routed = folder + "/Qd/" + path;
                EXPECT_EQ(Read(routed.c_str()), std::string(bytes.begin(), bytes.end())) << routed;
            }
        }
    }
}

TEST_F(Routing, ArchiveOfASubfolderAndTheOutermostArchiveFirst) {
    // Qd/img.zaze serves only Qd/img, and Qd/sound still reads from disk.
    MakeArchive("Qd/img.zaze", {{"a.png", Bytes("inner")}});
    WriteBytes("Qd/sound/a.wav", Bytes("loose sound"));
    EXPECT_EQ(Read("Qd/img/a.png"), "inner");
    EXPECT_EQ(Read("Qd/sound/a.wav"), "loose sound");
    // Once Qd.zaze exists it serves both paths ahead of the subfolder archive, which is still
    // there.
    MakeArchive("Qd.zaze", {{"img/a.png", Bytes("outer")}, {"sound/a.wav", Bytes("outer sound")}});
    EXPECT_EQ(Read("Qd/sound/a.wav"), "outer sound");
    EXPECT_EQ(Read("Qd/img/a.png"), "outer");
}

TEST_F(Routing, ArchivesAboveTheWorkingFolderAreNeverProbed) {
    // <scratch>/game.zaze stands for the working folder itself.
    MakeArchive(folder_.Root() + "/game.zaze", {{"Qd/img/a.png", Bytes("decoy")}});
    MakeArchive(folder_.Root() + "/outside.zaze", {{"a.png", Bytes("decoy")}});
    WriteBytes("Qd/img/a.png", Bytes("loose"));
    WriteBytes(folder_.Root() + "/outside/a.png", Bytes("outside loose"));
    // Relative, climbing and absolute paths all read from disk, and nothing is cached.
    EXPECT_EQ(Read("Qd/img/a.png"), "loose");
    EXPECT_EQ(Read("../outside/a.png"), "outside loose");
    EXPECT_EQ(Read((folder_.Root() + "/outside/a.png").c_str()), "outside loose");
    EXPECT_EQ(CachedArchiveCount(), 0);
}

TEST_F(Routing, ArchivesFailingTheirCheckArePassedOver) {
    // This Qd.zaze fails its check, so Qd/img.zaze and loose files serve instead.
    WriteBytes("Qd.zaze", Bytes("not an archive at all"));
    MakeArchive("Qd/img.zaze", {{"a.png", Bytes("inner")}});
    WriteBytes("Qd/sound/a.wav", Bytes("loose"));
    EXPECT_EQ(Read("Qd/img/a.png"), "inner");
    EXPECT_EQ(Read("Qd/sound/a.wav"), "loose");
    // An archive under another key is passed over as well, and the loose file still serves.
    MakeArchive("Qd/sound.zaze", {{"a.wav", Bytes("other key")}}, "AnotherKey!!");
    EXPECT_EQ(Read("Qd/sound/a.wav"), "loose");
}

TEST_F(Routing, ExtensionAndKeySettings) {
    MakeArchive("Qd.ARC", {{"a.png", Bytes("arc")}});
    MakeArchive("Qd.zaze", {{"a.png", Bytes("zaze")}});
    // Sixty-four characters are refused and clear the setting, and Qd.ARC then serves instead of
    // Qd.zaze.
    SetArchiveExtension(std::string(64, 'x').c_str());  // too long: cleared
    EXPECT_EQ(Read("Qd/a.png"), "arc");
    // Drops the archive cached under the previous setting.
    FlushArchiveCache();
    // Sixty-three characters are accepted.
    SetArchiveExtension(std::string(63, 'x').c_str());
    MakeArchive("Sd." + std::string(63, 'x'), {{"a.png", Bytes("long")}});
    EXPECT_EQ(Read("Sd/a.png"), "long");

    // Thirteen characters are stored as their first twelve.
    SetArchiveExtension("zaze");
    // Packed under a twelve-character key and opened with a thirteen-character setting, which
    // works because only the first twelve characters are kept.
    MakeArchive("Kd.zaze", {{"a.png", Bytes("keyed")}}, "ABCDEFGHIJKL");
    SetArchiveKey("ABCDEFGHIJKLM");
    EXPECT_EQ(Read("Kd/a.png"), "keyed");
}

TEST_F(Routing, HandlesAreSlotsWithTheTopBitsSet) {
    MakeArchive("Qd.zaze", {{"a.png", Bytes("0123456789")}});
    std::vector<StreamHandle> handles;
    // LogStartup and LogShutdown bracket the opens so that Log.txt holds the limit message before
    // it is read.
    plat::detail::LogStartup();  // Log.txt in the scratch folder
    for (int i = 0; i < OPEN_FILE_LIMIT; ++i) {
        handles.push_back(StreamOpen("Qd/a.png", 0, 0, 0));
        // A handle is its slot index OR 0xF0000000, starting from slot 0.
        ASSERT_EQ(handles.back(), StreamHandle(i) | 0xF0000000) << i;
    }
    // One open past OPEN_FILE_LIMIT returns 0 and writes exactly one line to the log.
    EXPECT_EQ(StreamOpen("Qd/a.png", 0, 0, 0), 0u);
    plat::detail::LogShutdown();
    std::ifstream log("Log.txt");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str(), "同時に開けるファイルの数が限界を超えました\n");
    EXPECT_EQ(StreamClose(handles[7]), 0);
    // A second close of the same handle fails, and the next open reuses the freed slot 7.
    EXPECT_EQ(StreamClose(handles[7]), -1);
    handles[7] = StreamOpen("Qd/a.png", 0, 0, 0);
    EXPECT_EQ(handles[7], 0xF0000007u);
    for (StreamHandle h : handles) EXPECT_EQ(StreamClose(h), 0);

    // Zero, a value without the top bits, slot 600 past the table, other top bits, and slot 3
    // after the loop above closed it are all refused by every call.
    for (StreamHandle bad : {StreamHandle(0), StreamHandle(0x12345), StreamHandle(0xF0000000 + 600),
                             StreamHandle(0xE0000001), StreamHandle(0xF0000003)}) {
        EXPECT_EQ(StreamClose(bad), -1);
        EXPECT_EQ(StreamTell(bad), -1);
        EXPECT_EQ(StreamSeek(bad, 0, 0), -1);
        EXPECT_EQ(StreamEof(bad), -1);
        EXPECT_EQ(StreamIdle(bad), -1);
        char c;
        EXPECT_EQ(StreamRead(&c, 1, 1, bad), -1);
    }
}

TEST_F(Routing, ReadsCountWholeElements) {
    MakeArchive("Qd.zaze", {{"a.bin", Bytes("0123456789")}});
    WriteBytes("Pd/a.bin", Bytes("0123456789"));
    // The same checks run on an archived file and a loose file, so routed reads must behave as
    // plain ones.
    for (const char* path : {"Qd/a.bin", "Pd/a.bin"}) {
        StreamHandle h = StreamOpen(path, 0, 0, 0);
        ASSERT_NE(h, 0u) << path;
        char buffer[40];
        EXPECT_EQ(StreamSeek(h, 4, SEEK_ORIGIN_START), 0);
        EXPECT_EQ(StreamRead(buffer, 0, 10, h), 0) << path;
        // Six bytes remain after the seek to 4. One 4-byte element fits and the count is 1, yet
        // the position moves to 10, so the partial element's bytes are consumed too.
        EXPECT_EQ(StreamRead(buffer, 4, 10, h), 1) << path << ": 6 bytes left";
        EXPECT_EQ(StreamTell(h), 10) << path;
        EXPECT_EQ(StreamRead(buffer, 4, 10, h), 0) << path;
        EXPECT_EQ(StreamEof(h), -1) << path;
        EXPECT_EQ(StreamSeek(h, 0, SEEK_ORIGIN_END), 0);
        // A zero-count read at the end returns 0 and does not leave the end state.
        EXPECT_EQ(StreamRead(buffer, 4, 0, h), 0) << path;
        EXPECT_EQ(StreamEof(h), -1) << path << ": no elements asked for, still at the end";
        EXPECT_EQ(StreamIdle(h), 1) << path;
        EXPECT_EQ(StreamClose(h), 0);
    }
}

TEST_F(Routing, ArchivesStayCachedUntilFlushedUnused) {
    MakeArchive("Qd.zaze", {{"a.png", Bytes("a")}});
    StreamHandle h = StreamOpen("Qd/a.png", 0, 0, 0);
    ASSERT_NE(h, 0u);
    // The flush keeps an archive that still has an open handle, and an open that fails inside it
    // does not drop it either.
    FlushArchiveCache();
    EXPECT_EQ(CachedArchiveCount(), 1) << "in use";
    EXPECT_EQ(StreamOpen("Qd/none.png", 0, 0, 0), 0u);
    StreamClose(h);
    EXPECT_EQ(CachedArchiveCount(), 1) << "kept for the next open";
    // After the close, only a flush releases the archive.
    FlushArchiveCache();
    EXPECT_EQ(CachedArchiveCount(), 0);
    EXPECT_EQ(Read("Qd/a.png"), "a") << "reopened through the routing cache";
}

TEST_F(Routing, SearchesInsideArchivesAndOnDisk) {
    // Entries are packed in the order b, a, c.
    MakeArchive("Qd.zaze", {{"img/b.png", Bytes("b")}, {"img/a.png", Bytes("a")}, {"img/c.wav", Bytes("c")}});
    WriteBytes("Pd/x.png", Bytes("x"));
    auto list = [](const char* pattern) {
        std::vector<std::string> names;
        FindResult r;
        FindHandle find = ActiveStreamFunctions.findFirst(pattern, &r);
        // -1 means nothing matched, and findClose is called only for a search that started.
        if (find == -1) return names;
        do names.push_back(r.name);
        while (ActiveStreamFunctions.findNext(find, &r) == 0);
        EXPECT_EQ(ActiveStreamFunctions.findClose(find), 0);
        return names;
    };
    // Matches come back in archive order, not sorted, and c.wav is filtered out by the pattern.
    EXPECT_EQ(list("Qd/img/*.png"), (std::vector<std::string>{"b.png", "a.png"}));
    EXPECT_EQ(list("Qd/img/*.bmp"), std::vector<std::string>{});
    EXPECT_EQ(list("Pd/*.png"), std::vector<std::string>{"x.png"});
    // Closing an unknown search handle fails.
    EXPECT_EQ(ActiveStreamFunctions.findClose(5), -1);
    FlushArchiveCache();
    // Reaching zero shows the searches released the archive they used.
    EXPECT_EQ(CachedArchiveCount(), 0) << "searches gave their references back";
}

TEST_F(Routing, FullPathsAndPathsThatDoNotFit) {
    std::string cwd = std::filesystem::current_path().string();
    struct Case {
        const char* path;
        std::string full;
    };
    // Relative paths join the working folder. Backslashes become slashes, "." is dropped and ".."
    // removes b. Doubled and trailing slashes collapse, ".." at the root stays at the root, and an
    // empty path gives the working folder.
    const Case cases[] = {
        {"Qd/img/a.png", cwd + "/Qd/img/a.png"},
        {"a\\.\\b\\..\\c", cwd + "/a/c"},
        {"//x//y/", "/x/y"},
        {"/..", "/"},
        {"", cwd},
    };
    for (const Case& c : cases) {
        std::string full;
        ASSERT_TRUE(BuildFullPath(c.path, &full)) << c.path;
        EXPECT_EQ(full, c.full) << c.path;
    }
    std::string full;
    // ROUTE_PATH_MAX characters alone fail to build a full path.
    std::string longName(ROUTE_PATH_MAX, 'n');
    EXPECT_FALSE(BuildFullPath(longName.c_str(), &full));
    std::string fitsAlone = longName.substr(0, 240);  // fits, but not after the working folder
    // 240 characters fit on their own but not once joined to the working folder, so the open
    // returns 0 even though the file exists.
    WriteBytes(fitsAlone, Bytes("x"));
    EXPECT_EQ(StreamOpen(fitsAlone.c_str(), 0, 0, 0), 0u)
        << "too long once joined to the working folder";
    // A null path returns 0.
    EXPECT_EQ(StreamOpen(nullptr, 0, 0, 0), 0u);
}

TEST_F(Routing, InstalledByTheStartupHook) {
    // Starts from the plain set, so only StreamLayerStartup, run through the hooks
    // InstallArchiveStreamLayer registers, can select the routed open and findClose.
    SelectStreamFunctions(&PlainStreamFunctions());
    InstallArchiveStreamLayer();
    plat::detail::StreamLayerStartup();
    EXPECT_EQ(ActiveStreamFunctions.open, &OpenRoutedStream);
    EXPECT_EQ(ActiveStreamFunctions.findClose, &RoutedFindClose);
    plat::detail::StreamLayerShutdown();
    SetStreamLayerHooks({nullptr, nullptr});
}

}  // namespace

// Whatever stands in an asset file's place that is not a regular file (a
// pipe, a device, a socket, a folder) is refused at once by every way the
// game opens an asset: a pipe with no writer must never hold the opening
// thread.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <cstring>
#include <filesystem>
#include <memory>
#include "files_temp_folder.h"
#include "pipe_release.h"
#include "platform/files.h"
#include "platform/streams.h"

namespace {

class NotRegularFiles : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        WriteFile("img/real.png", "png!");
        ASSERT_EQ(mkfifo(Path("img/pipe.png").c_str(), 0644), 0);
        std::filesystem::create_symlink("pipe.png", Path("img/link_to_pipe.png"));
        std::filesystem::create_symlink("/dev/zero", Path("img/endless.png"));
        std::filesystem::create_symlink("/dev/null", Path("img/empty.png"));
        std::filesystem::create_directory(Path("img/folder.png"));
        MakeSocket(Path("img/socket.png"));
    }
    static void MakeSocket(const std::string& path) {
        const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(s, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(s); // the name stays
    }
};

TEST_F(NotRegularFiles, AreRefusedAtOnceAsAssetsAndAsArchives) {
    struct Opener {
        const char* what;
        bool (*opens)(const char* path);
    };
    const Opener openers[] = {
        // The stream table's plain set; the archive reader opens an archive file so.
        {"plain stream", [](const char* path) {
             const StreamHandle h = PlainFileOpen(path, 0, 0, 0);
             return h != 0 && PlainFileClose(h) == 0;
         }},
        // A whole asset, and an archived one's archive file, read on a loader thread.
        {"positional file", [](const char* path) { return PositionalFile::Open(path) != nullptr; }},
        {"asset source", [](const char* path) { return LocatePlainAsset(path) != nullptr; }},
    };
    const struct {
        const char* path;
        bool opens;
    } cases[] = {
        {"img/real.png", true},
        {"IMG\\REAL.PNG", true},
        {"img/pipe.png", false},
        {"img\\Pipe.png", false},
        {"img/link_to_pipe.png", false},
        {"img/endless.png", false},
        {"img/empty.png", false},
        {"img/socket.png", false},
        {"img/folder.png", false},
    };
    for (const Opener& opener : openers) {
        for (const auto& c : cases) {
            bool opened = !c.opens;
            EXPECT_TRUE(EndsWithin(std::chrono::seconds(10), {Path("img/pipe.png")},
                                   [&] { opened = opener.opens(c.path); }))
                << opener.what << " " << c.path << ": waited on the pipe";
            EXPECT_EQ(opened, c.opens) << opener.what << " " << c.path;
        }
    }
}

} // namespace

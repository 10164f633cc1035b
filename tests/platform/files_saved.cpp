// Saved files at the platform level: bounded reads of regular files only,
// copies kept aside under fresh names, atomic and revertible writes, and what
// a killed save leaves behind.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include "files_temp_folder.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/testing.h"

namespace {

// Also clears injected faults, so a FailSavedFile in one test does not reach the next.
class SavedFiles : public TempFolderTest {
protected:
    void TearDown() override {
        plat::test::ClearSavedFileFaults();
        TempFolderTest::TearDown();
    }
    bool Exists(const std::string& relative) const {
        struct stat st;
        // lstat, so a link, pipe or folder counts as present without being followed or opened.
        return lstat(Path(relative).c_str(), &st) == 0;
    }
    // This process's temporary files beside a saved file.
    static std::string Temp(const std::string& relative) {
        // The temporary name carries the pid: "save.dat" in process 4242 becomes
        // "save.dat.4242.tmp".
        return relative + "." + std::to_string(getpid()) + ".tmp";
    }
    static std::string Previous(const std::string& relative) {
        // Name under which a revertible commit keeps the previous file, e.g.
        // "pair.dat.4242.old.tmp".
        return relative + "." + std::to_string(getpid()) + ".old.tmp";
    }
};

TEST_F(SavedFiles, FoldersAndRoundTripWithWindowsPaths) {
    EXPECT_EQ(CreateFolder("data"), 0);
    // Creating an existing folder succeeds, and so does naming it in another case.
    EXPECT_EQ(CreateFolder("data"), 0) << "an existing folder is no error";
    EXPECT_EQ(CreateFolder("DATA"), 0) << "found whatever its case";
    WriteFile("plain", "x");
    // A regular file already under the name makes CreateFolder fail with -1.
    EXPECT_EQ(CreateFolder("plain"), -1);

    const std::string record(184, '\x5A');
    ASSERT_TRUE(WriteSaveFile("data\\config.dat", record.data(), record.size()));
    EXPECT_EQ(ReadFile("data/config.dat"), record);
    std::string back(184, '\0');
    ASSERT_EQ(ReadSaveFile("DATA\\CONFIG.DAT", back.data(), back.size()), SavedFileRead::READ);
    EXPECT_EQ(back, record);
    // A successful write leaves no temporary file behind.
    EXPECT_FALSE(Exists(Temp("data/config.dat")));
    EXPECT_TRUE(SavedFileExists("Data\\Config.dat"));
    EXPECT_FALSE(SavedFileExists("data\\missing.dat"));
}

// Whatever stands under a saved file's name is answered at once, and only a
// regular file of the record's size is read, straight into the record.
TEST_F(SavedFiles, ReadsTakeOnlyRegularFilesOfBoundedSize) {
    std::filesystem::create_directories(Path("data/folder.dat"));
    ASSERT_EQ(mkfifo(Path("data/pipe.dat").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", Path("data/device.dat"));
    std::filesystem::create_symlink("loop.dat", Path("data/loop.dat"));
    std::filesystem::create_symlink("nowhere.dat", Path("data/dangling.dat"));
    WriteFile("data/exact.dat", std::string(60, 'e'));
    WriteFile("data/short.dat", std::string(59, 's'));
    WriteFile("data/long.dat", std::string(61, 'l'));
    std::filesystem::create_symlink("exact.dat", Path("data/link.dat"));
    WriteFile("data/huge.dat", "");
    // 2 GiB sparse file: too long, and it must be refused from its size without being read.
    std::filesystem::resize_file(Path("data/huge.dat"), uint64_t(2) << 30); // sparse: costs nothing
    WriteFile("notfolder", "x");

    struct Case {
        const char* path;
        SavedFileRead expected;
    } cases[] = {
        {"data\\exact.dat", SavedFileRead::READ},
        {"data\\link.dat", SavedFileRead::READ},
        {"data\\short.dat", SavedFileRead::SHORT},
        {"data\\long.dat", SavedFileRead::TOO_LONG},
        {"data\\huge.dat", SavedFileRead::TOO_LONG},
        {"data\\folder.dat", SavedFileRead::NOT_A_FILE},
        {"data\\pipe.dat", SavedFileRead::NOT_A_FILE},
        {"data\\device.dat", SavedFileRead::NOT_A_FILE},
        {"data\\loop.dat", SavedFileRead::NOT_A_FILE},
        {"data\\dangling.dat", SavedFileRead::MISSING},
        {"data\\missing.dat", SavedFileRead::MISSING},
        {"notfolder\\config.dat", SavedFileRead::MISSING},
    };
    for (const Case& c : cases) {
        // Pre-filled with '?' so that any partial copy into the record would show; only READ may
        // overwrite it.
        std::string out(60, '?');
        int error = -1;
        EXPECT_EQ(ReadSaveFile(c.path, out.data(), out.size(), &error), c.expected) << c.path;
        // error starts at -1 and is set to 0 for every outcome here, including MISSING and
        // NOT_A_FILE.
        EXPECT_EQ(error, 0) << c.path;
        EXPECT_EQ(out, std::string(60, c.expected == SavedFileRead::READ ? 'e' : '?')) << c.path;
    }

    // The injected read fault matches by file name; it yields UNREADABLE with EIO and the record
    // stays untouched.
    plat::test::FailSavedFile("exact.dat", plat::test::SavedFileFault::READ);
    std::string out(60, '?');
    int error = 0;
    EXPECT_EQ(ReadSaveFile("data\\exact.dat", out.data(), out.size(), &error), SavedFileRead::UNREADABLE);
    EXPECT_EQ(error, EIO);
    EXPECT_EQ(out, std::string(60, '?'));
    // Mode none gives EACCES, but only for a non-root user.
    if (geteuid() != 0) { // permissions do not stop root
        WriteFile("data/locked.dat", std::string(60, 'k'));
        std::filesystem::permissions(Path("data/locked.dat"), std::filesystem::perms::none);
        EXPECT_EQ(ReadSaveFile("data\\locked.dat", out.data(), out.size(), &error), SavedFileRead::UNREADABLE);
        EXPECT_EQ(error, EACCES);
    }
}

TEST_F(SavedFiles, KeptAsideUnderAFreshNameWithTheOriginalInPlace) {
    WriteFile("data/config.dat", "first");
    // The returned suffix is the one used; a file is kept aside by link, so the original stays
    // under its name.
    EXPECT_EQ(KeepFilesAside({"data\\config.dat"}), ".bad");
    EXPECT_EQ(ReadFile("data/config.dat"), "first") << "still there until a save replaces it";
    EXPECT_EQ(ReadFile("data/config.dat.bad"), "first");

    std::filesystem::remove(Path("data/config.dat")); // replaced, as a save does
    WriteFile("data/config.dat", "second");
    WriteFile("data/config.dat.bad.2", "the player's own");
    // ".bad" and ".bad.2" are taken, so the next free suffix is ".bad.3"; neither taken file is
    // touched.
    EXPECT_EQ(KeepFilesAside({"data\\config.dat"}), ".bad.3");
    EXPECT_EQ(ReadFile("data/config.dat.bad"), "first");
    EXPECT_EQ(ReadFile("data/config.dat.bad.2"), "the player's own");
    EXPECT_EQ(ReadFile("data/config.dat.bad.3"), "second");

    // A pair shares one suffix, free for both; a missing member is skipped.
    WriteFile("data/score.dat", "ranking");
    WriteFile("data/score_stage.dat", "stages");
    WriteFile("data/score.dat.bad", "older ranking");
    // One suffix must be free for every member: score.dat.bad is taken, so both get ".bad.2"
    // although score_stage.dat.bad is free.
    EXPECT_EQ(KeepFilesAside({"data/score.dat", "data/score_stage.dat"}), ".bad.2");
    EXPECT_EQ(ReadFile("data/score_stage.dat.bad.2"), "stages");
    EXPECT_FALSE(Exists("data/score_stage.dat.bad"));
    // Now score.dat.bad.2 is taken too, giving ".bad.3"; the missing none.dat gets no copy.
    EXPECT_EQ(KeepFilesAside({"data/score.dat", "data/none.dat"}), ".bad.3");
    EXPECT_FALSE(Exists("data/none.dat.bad.3"));

    // A folder cannot be linked: it moves, contents and all.
    WriteFile("data/replay.dat/inside", "kept");
    // The folder is moved rather than linked, so its old name no longer exists.
    EXPECT_EQ(KeepFilesAside({"data/replay.dat"}), ".bad");
    EXPECT_FALSE(Exists("data/replay.dat"));
    EXPECT_EQ(ReadFile("data/replay.dat.bad/inside"), "kept");
}

TEST_F(SavedFiles, RevertibleCommitPutsBackExactlyWhatWasThere) {
    WriteFile("pair.dat", "old bytes");
    struct stat st;
    ASSERT_EQ(lstat(Path("pair.dat").c_str(), &st), 0);
    // The inode shows that Revert brings back the very file that was replaced.
    const ino_t inode = st.st_ino;
    {
        AtomicFileWriter writer("pair.dat");
        ASSERT_TRUE(writer.Write("new", 3));
        ASSERT_TRUE(writer.CommitRevertibly());
        EXPECT_EQ(ReadFile("pair.dat"), "new");
        ASSERT_TRUE(writer.Revert());
        // The previous file is already back, so a second Revert fails.
        EXPECT_FALSE(writer.Revert());
    }
    EXPECT_EQ(ReadFile("pair.dat"), "old bytes");
    ASSERT_EQ(lstat(Path("pair.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, inode) << "the very file, not a copy";
    EXPECT_FALSE(Exists(Temp("pair.dat")));
    EXPECT_FALSE(Exists(Previous("pair.dat")));

    {   // Kept: the previous file is dropped.
        AtomicFileWriter writer("pair.dat");
        ASSERT_TRUE(writer.Write("kept", 4));
        ASSERT_TRUE(writer.CommitRevertibly());
    }
    EXPECT_EQ(ReadFile("pair.dat"), "kept");
    // Leaving scope without Revert drops the kept previous file.
    EXPECT_FALSE(Exists(Previous("pair.dat")));

    {   // Nothing was there: reverting removes the new file.
        AtomicFileWriter writer("fresh.dat");
        ASSERT_TRUE(writer.Write("x", 1));
        ASSERT_TRUE(writer.CommitRevertibly());
        ASSERT_TRUE(writer.Revert());
    }
    // Nothing stood under the name before, so Revert removes the new file.
    EXPECT_FALSE(Exists("fresh.dat"));

    {   // A plain commit cannot be reverted.
        AtomicFileWriter writer("pair.dat");
        ASSERT_TRUE(writer.Write("plain", 5));
        ASSERT_TRUE(writer.Commit());
        // A plain Commit keeps no previous file, so there is nothing to revert.
        EXPECT_FALSE(writer.Revert());
    }
    EXPECT_EQ(ReadFile("pair.dat"), "plain");

    // The final rename fails: nothing changes and nothing is left over.
    plat::test::FailSavedFile("pair.dat", plat::test::SavedFileFault::COMMIT);
    {
        AtomicFileWriter writer("pair.dat");
        ASSERT_TRUE(writer.Write("lost", 4));
        // With the commit fault on "pair.dat", CommitRevertibly fails, the old file is unchanged
        // and neither temporary name remains.
        EXPECT_FALSE(writer.CommitRevertibly());
    }
    EXPECT_EQ(ReadFile("pair.dat"), "plain");
    EXPECT_FALSE(Exists(Temp("pair.dat")));
    EXPECT_FALSE(Exists(Previous("pair.dat")));
}

TEST_F(SavedFiles, LeftoversOfAKilledSaveAreCleared) {
    WriteFile("data/config.dat", "config");
    // These leftovers carry no pid, unlike the names this process uses.
    WriteFile("data/config.dat.tmp", "half a save");
    WriteFile("data/config.dat.old.tmp", "previous config");
    WriteFile("data/score.dat.old.tmp", "ranking moved away");
    WriteFile("data/folder.dat.tmp/inside", "not ours");
    for (const char* path : {"data\\config.dat", "data\\score.dat", "data\\folder.dat", "data\\none.dat"})
        RemoveSaveLeftovers(path);
    EXPECT_EQ(ReadFile("data/config.dat"), "config");
    EXPECT_FALSE(Exists("data/config.dat.tmp"));
    EXPECT_FALSE(Exists("data/config.dat.old.tmp"));
    // score.dat was missing, so its .old.tmp is renamed back into place.
    EXPECT_EQ(ReadFile("data/score.dat"), "ranking moved away") << "put back where it was missing";
    EXPECT_FALSE(Exists("data/score.dat.old.tmp"));
    // A folder under the temporary name is left alone, contents and all.
    EXPECT_EQ(ReadFile("data/folder.dat.tmp/inside"), "not ours");
}

// Games in one folder take turns: a second lock on the folder waits for the
// first as long as its caller allows, and gives up past the wait with the reason.
TEST_F(SavedFiles, FolderLockWaitsForAnotherGameAsLongAsAsked) {
    std::filesystem::create_directories(Path("data"));
    std::filesystem::create_directories(Path("replay"));
    // The lock is save.lock in the saved file's folder, made empty; a wait of 0 ms means one try.
    auto first = std::make_unique<SaveFolderLock>("data\\config.dat", 0);
    ASSERT_TRUE(first->Held());
    EXPECT_EQ(ReadFile("data/save.lock"), "") << "made, and empty";
    // Locks on different folders are independent.
    EXPECT_TRUE(SaveFolderLock("replay\\replay.dat", 0).Held()) << "another folder";

    for (const int wait : {0, 100}) {
        const auto start = std::chrono::steady_clock::now();
        // A different file name and case in the same folder contend for the same lock.
        const SaveFolderLock second("Data\\playData.dat", wait);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.Busy());
        EXPECT_EQ(second.Failure(), "data/save.lock was held by another game for " + std::to_string(wait) + " ms");
        EXPECT_GE(took, std::chrono::milliseconds(wait));
        // Gives up no sooner than the wait; the 2000 ms is slack for a slow machine.
        EXPECT_LT(took, std::chrono::milliseconds(wait + 2000));
    }

    // Let go within the wait: taken.
    std::thread release([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        first.reset();
    });
    const SaveFolderLock third("data\\config.dat", 60000);
    release.join();
    EXPECT_TRUE(third.Held());

    // Without the folder there is no lock, and it is not reported busy either.
    const SaveFolderLock nowhere("missing\\config.dat", 0);
    EXPECT_FALSE(nowhere.Held());
    EXPECT_FALSE(nowhere.Busy());
}

// Whatever stands where the lock file goes is neither opened nor written:
// there is no lock to be had, saves go on as if alone, said once a folder.
TEST_F(SavedFiles, FolderLockTakesOnlyARegularFile) {
    WriteFile("data/config.dat", "the player's");
    std::string said;
    // The sink captures the notice, which must appear once per case.
    SetDebugOutputSink([&said](const std::string& text) { said += text; });
    const struct {
        const char* what;
        void (*make)(const std::string& at);
    } cases[] = {
        {"folder", [](const std::string& at) { std::filesystem::create_directory(at); }},
        {"pipe", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
        {"link to a file", [](const std::string& at) { std::filesystem::create_symlink("config.dat", at); }},
        {"link to nowhere", [](const std::string& at) { std::filesystem::create_symlink("made.dat", at); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::test::ClearSavedFileFaults();
        said.clear();
        c.make(Path("data/save.lock"));
        // Taken twice, yet the expected text appears once: the notice is given only once for the
        // folder.
        for (int i = 0; i < 2; i++) {
            const SaveFolderLock lock("data\\config.dat", 0);
            // Held and not busy: the save goes on as if alone.
            EXPECT_TRUE(lock.Held());
            EXPECT_FALSE(lock.Busy());
        }
        EXPECT_EQ(said, "data/save.lock is not a regular file; saves into data go on without taking turns with "
                        "other games.\n");
        // The link to config.dat was not written through, and the link to made.dat created no
        // file.
        EXPECT_EQ(ReadFile("data/config.dat"), "the player's");
        EXPECT_FALSE(Exists("data/made.dat"));
        // Removed so the next case can put its own kind of entry there.
        std::filesystem::remove(Path("data/save.lock"));
    }
    SetDebugOutputSink({});
}

TEST_F(SavedFiles, InterruptedSavesLeaveTheOldFileIntact) {
    const std::string old = "old contents";
    const std::string bigger(256 * 1024, 'N');

    // A write error half-way: the file-size limit stops the temporary file
    // at 64 KiB, as a full disk would.
    WriteFile("save.dat", old);
    {
        struct rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // SIGXFSZ is ignored so that going past the limit makes the write fail with an error
        // instead of killing the process.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 64 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool ok = WriteSaveFile("save.dat", bigger.data(), bigger.size());
        // The limit and handler are restored before any check can end the block early.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(ReadFile("save.dat"), old);
    EXPECT_FALSE(Exists(Temp("save.dat")));

    // A pipe left under the temporary name is never opened.
    ASSERT_EQ(mkfifo(Path(Temp("save.dat")).c_str(), 0644), 0);
    // The write succeeds and the pipe under the temporary name is never opened.
    ASSERT_TRUE(WriteSaveFile("save.dat", old.data(), old.size()));
    EXPECT_EQ(ReadFile("save.dat"), old);

    // The temporary file cannot be made.
    std::filesystem::create_directory(Path(Temp("save.dat")));
    // A folder under the temporary name makes the write fail, and the old file stays.
    EXPECT_FALSE(WriteSaveFile("save.dat", bigger.data(), bigger.size()));
    EXPECT_EQ(ReadFile("save.dat"), old);
    std::filesystem::remove(Path(Temp("save.dat")));

    // The program stops before committing.
    {
        // The writer is destroyed without a commit: its temporary file is removed and the old file
        // stays.
        AtomicFileWriter writer("save.dat");
        EXPECT_TRUE(writer.Write(bigger.data(), bigger.size() / 2));
    }
    EXPECT_EQ(ReadFile("save.dat"), old);
    EXPECT_FALSE(Exists(Temp("save.dat")));

    // A folder that does not exist.
    EXPECT_FALSE(WriteSaveFile("nowhere\\save.dat", old.data(), old.size()));

    AtomicFileWriter writer("save.dat");
    EXPECT_TRUE(writer.Write("new", 3));
    EXPECT_TRUE(writer.Commit());
    // A writer commits only once; the second call fails and the content stays "new".
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(ReadFile("save.dat"), "new");
}

} // namespace

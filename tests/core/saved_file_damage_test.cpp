// Damaged, hostile and unreadable saved files, and other games saving in the
// same folder, through the real load and save routines of every saved record:
// each ends with the game going on and every byte the player had still on disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "core/config_file.h"
#include "core/input.h"
#include "core/play_data.h"
#include "core/ranking_files.h"
#include "core/replay.h"
#include "core/run_state.h"
#include "core/saved_record.h"
#include "core/score.h"
#include "core/world.h"
#include "platform/testing.h"
#include "peer_save_lock.h"
#include "saved_file_dir.h"

namespace {

namespace fs = std::filesystem;

// One saved record with its load and save routines.
struct SavedKind {
    // Names the record in SCOPED_TRACE and in failure messages.
    const char* name;
    // Relative to the working folder, under data or replay, the two folders TakeSnapshot walks.
    const char* path; // host path
    // The byte count that a successful save must leave at path.
    size_t size;
    void (*load)();
    // True when the record was written.
    bool (*save)();
};

// Loads the MODE_ORIGINAL ranking of ship 1; the ranking entry and the stage-score entry of KINDS
// both use this pair of routines, so working on either one reads or writes both files.
void LoadRankingPair() { LoadScores(MODE_ORIGINAL, 1); }
// Sets ship type 1, the ship that LoadRankingPair reads, before saving, and counts the save as
// done only when SaveScores returns exactly 1.
bool SaveRankingPair() {
    gameWorld.playerShip.shipType = 1;
    return SaveScores(MODE_ORIGINAL) == 1;
}

// Five records; the replay entry saves through slot 0, and the two ranking entries differ only in
// the file and size the tests check.
const SavedKind KINDS[] = {
    {"options", "data/config.dat", sizeof(Config), [] { LoadConfig(); }, SaveConfig},
    {"progress", "data/playData.dat", sizeof(PlayData), [] { LoadPlayData(); }, SavePlayData},
    {"ranking", "data/score_ORIGINAL_ms02.dat", 1200, LoadRankingPair, SaveRankingPair},
    {"stage scores", "data/score_ORIGINAL_ms02_stage.dat", 720, LoadRankingPair, SaveRankingPair},
    {"replays", "replay/replay.dat", sizeof replaySlots, [] { LoadReplays(); }, [] { return SaveReplay(0); }},
};

// Everything under the game's folders: file bytes, and what other things are.
using Snapshot = std::map<std::string, std::string>;

// Follows no link, so a link is described by the name of its target, and a link to /dev/zero or a
// link loop is never read; a path that does not exist reaches fs::file_size, which throws.
std::string Describe(const fs::path& path) {
    const fs::file_status status = fs::symlink_status(path);
    if (fs::is_symlink(status)) return "link to " + fs::read_symlink(path).string();
    if (fs::is_fifo(status)) return "pipe";
    if (fs::is_directory(status)) return "folder";
    if (fs::is_socket(status)) return "socket";
    const uintmax_t size = fs::file_size(path);
    // 64u << 20 is 64 MiB; a bigger file is described by its size, so the 2 GiB sparse file
    // becomes "file of 2147483648" rather than being read into memory.
    if (size > (64u << 20)) return "file of " + std::to_string(size);
    std::string bytes(size, '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), std::streamsize(size));
    return bytes;
}

// Keys every entry under data and replay, folders included, by its path as written, such as
// data/config.dat; a missing folder is skipped.
Snapshot TakeSnapshot() {
    Snapshot snapshot;
    for (const char* folder : {"data", "replay"}) {
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            snapshot[entry.path().string()] = Describe(entry.path());
    }
    return snapshot;
}

class SavedFileDamageTest : public SavedFileDirTest {
protected:
    // Reloads every record right after the base set-up, so each test starts from what the loaders
    // give for the folder as it stands.
    void SetUp() override {
        SavedFileDirTest::SetUp();
        ForgetEveryFile();
    }
    // Clears the injected failures and puts back to 0 the ship type that SaveRankingPair sets,
    // before the base tear-down, so neither reaches the next test.
    void TearDown() override {
        plat::test::ClearSavedFileFaults();
        gameWorld.playerShip.shipType = 0;
        SavedFileDirTest::TearDown();
    }
    // Empty folders, read: no verdict on earlier files remains.
    static void StartAfresh() {
        // Failures are cleared before the folders go and the loads run, so a failure injected in
        // the last case cannot fail these loads.
        plat::test::ClearSavedFileFaults();
        fs::remove_all("data");
        fs::remove_all("replay");
        ForgetEveryFile();
    }
    // Each record is emptied and then loaded, and the ranking for all 3 modes × 3 ships, 9 pairs,
    // so whatever a loader concluded about an earlier file is replaced.
    static void ForgetEveryFile() {
        config = {};
        SetDefaultButtons();
        LoadConfig();
        playData = {};
        LoadPlayData();
        LoadReplays();
        for (int32_t mode = 0; mode < 3; mode++)
            for (int32_t ship = 0; ship < 3; ship++) LoadScores(mode, ship);
        // Clears the recorded inputs, so a replay save writes no input left over from an earlier
        // case.
        std::memset(recordingBuffer.inputs, 0, sizeof recordingBuffer.inputs);
        runScore = ScoreEntry{};
        runStageScores = StageScoreRecord{};
    }
    // Every record of the game saved once, as a player's folder would hold them.
    static void SaveEveryKind() {
        // Runs in KINDS order; the two ranking entries each save the same pair, so that pair is
        // written twice.
        for (const SavedKind& kind : KINDS) ASSERT_TRUE(kind.save()) << kind.name;
    }
    // Something new in every record, so no save is skipped.
    static void ChangeEveryRecord() {
        playData.itemPoints++;
        // x % 100 + 1 keeps the volume in 1..100 and changes any value from 0 to 100: 33 becomes
        // 34, and 100 becomes 1.
        config.musicVolume = config.musicVolume % 100 + 1;
        rankingTable[0].bestMultiplier++;
        runScore.Set(0, runScore.low + 1);
    }
    // Creates the parent folders and truncates, so a second write replaces the bytes rather than
    // appending to them.
    static void WriteAt(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

// 5 kinds of damage for each of the 5 records, 25 cases, each run in emptied folders.
TEST_F(SavedFileDamageTest, WhateverStandsInAFilesPlaceIsKeptAsideUnread) {
    struct Damage {
        const char* what;
        void (*make)(const std::string& path);
    } damages[] = {
        {"folder", [](const std::string& p) { WriteAt(p + "/inside", "player's"); }},
        {"pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"link loop", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); }},
        {"2 GiB file", [](const std::string& p) {
             // An empty file is made first because resize_file needs a file that exists.
             WriteAt(p, "");
             fs::resize_file(p, uint64_t(2) << 30); // sparse: costs no disk
         }},
    };
    for (const SavedKind& kind : KINDS) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(kind.name) + ", " + damage.what);
            StartAfresh();
            // mkfifo and create_symlink make no folders, so the parent folder is made first.
            fs::create_directories(fs::path(kind.path).parent_path());
            damage.make(kind.path);
            // Taken before the load, so the check after the save compares the set-aside entry with
            // what stood there at the start.
            const std::string before = Describe(kind.path);

            kind.load(); // at once: nothing is opened that could block or never end
            // Cleared after the load, so the message found below comes from the save, which is
            // where the damaged entry is moved to .bad.
            debugOutput.clear();
            ASSERT_TRUE(kind.save());
            const std::string aside = std::string(kind.path) + ".bad";
            EXPECT_EQ(Describe(aside), before);
            // A folder goes aside whole, with the player's file still inside it.
            if (std::string(damage.what) == "folder") {
                EXPECT_EQ(Describe(aside + "/inside"), "player's");
            }
            // symlink_status is used so that a link left at the path would not pass as the file it
            // points to.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kind.path)));
            EXPECT_EQ(fs::file_size(kind.path), kind.size);
            EXPECT_NE(debugOutput.find("was not usable; kept as"), std::string::npos) << debugOutput;
        }
    }
}

// For each record, the load of its file fails once with an I/O error; saving must then keep
// failing and leave every file as it was, until the file is removed.
TEST_F(SavedFileDamageTest, AFileThatCouldNotBeReadIsNeverReplaced) {
    for (const SavedKind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        StartAfresh();
        SaveEveryKind();
        const Snapshot before = TakeSnapshot();

        // The failure is matched by file name only, such as config.dat.
        plat::test::FailSavedFile(fs::path(kind.path).filename().string(),
                                  plat::test::SavedFileFault::READ);
        kind.load();
        // Cleared before saving, so the refusal below comes from the failed read the loader
        // remembered, not from a failure still in place.
        plat::test::ClearSavedFileFaults();
        playData.itemPoints = 77; // something to save
        config.musicVolume = 33;
        debugOutput.clear();
        EXPECT_FALSE(kind.save());
        EXPECT_FALSE(kind.save()) << "nor at a later save";
        // Nothing changed under either folder: no new file, temporary or .bad copy.
        EXPECT_EQ(TakeSnapshot(), before);
        EXPECT_NE(debugOutput.find(" could not be read (Input/output error); it is left as it is.\n"),
                  std::string::npos)
            << debugOutput;
        EXPECT_NE(debugOutput.find(SAVE_FAILED_TEXT), std::string::npos);

        // Once the player has taken it away, saving works again.
        fs::remove(kind.path);
        // With the unreadable file removed, the same save writes a full-size file again.
        EXPECT_TRUE(kind.save());
        EXPECT_EQ(fs::file_size(kind.path), kind.size);
    }
}

// Each load finds a damaged config, and each save moves it aside under the next free name: .bad,
// then .bad.2, then .bad.3, none replacing an earlier copy.
TEST_F(SavedFileDamageTest, EachDamagedFileGetsANewName) {
    for (const char* damaged : {"first", "second", "third"}) {
        WriteAt("data/config.dat", damaged);
        LoadConfig();
        ASSERT_TRUE(SaveConfig());
    }
    EXPECT_EQ(Describe("data/config.dat.bad"), "first");
    EXPECT_EQ(Describe("data/config.dat.bad.2"), "second");
    EXPECT_EQ(Describe("data/config.dat.bad.3"), "third");
    EXPECT_EQ(fs::file_size("data/config.dat"), sizeof(Config));
}

// Each case writes a record holding one value the loader repairs, loads it, then saves twice: the
// first save keeps the damaged file as .bad, and the second keeps nothing more.
TEST_F(SavedFileDamageTest, RepairedFieldsKeepTheOriginalOnceBeforeTheFirstSave) {
    struct Case {
        const char* what;
        const char* path;
        void (*damage)();       // saves the damaged record itself
        void (*load)();
        bool (*changeAndSave)();
        void (*checkRepaired)();
    } cases[] = {
        {"a button mask", "data/config.dat",
         [] {
             pauseMask = 0x30; // two buttons: no mask
             SaveConfig();
             // Set after the save, so the two-button mask is only on disk.
             pauseMask = 2048;
         },
         [] { LoadConfig(); },
         [] {
             config.musicVolume = 10;
             return SaveConfig();
         },
         [] {
             std::ifstream in("data/config.dat", std::ios::binary);
             Config saved{};
             in.read(reinterpret_cast<char*>(&saved), sizeof saved);
             EXPECT_EQ(saved.pauseButton, 2048);
         }},
        {"a negative counter", "data/playData.dat",
         [] {
             // Below zero; the saved file is expected to hold 0 after the repair.
             playData.continueCredits = -4;
             SavePlayData();
         },
         [] { LoadPlayData(); },
         [] {
             playData.itemPoints = 10;
             return SavePlayData();
         },
         [] {
             std::ifstream in("data/playData.dat", std::ios::binary);
             PlayData saved{};
             in.read(reinterpret_cast<char*>(&saved), sizeof saved);
             EXPECT_EQ(saved.continueCredits, 0);
         }},
        {"a replay slot emptied", "replay/replay.dat",
         [] {
             // Slots 2 and 3 are filled alike, with six button masks and one non-zero input, so
             // the mode given to slot 3 next is their only difference.
             for (int slot : {2, 3}) {
                 ReplayRecord& record = replaySlots[slot];
                 record.used = 1;
                 record.stageScores.mode = MODE_ORIGINAL;
                 record.score.shipType = 1;
                 record.takeoffSkipped = 0;
                 const int32_t buttons[6] = {16, 32, 64, 16, 32, 2048};
                 std::memcpy(record.buttons, buttons, sizeof buttons);
                 record.inputs[9] = 0x1234;
             }
             replaySlots[3].stageScores.mode = 7; // no such mode
             // Writes the replay file holding slots 2 and 3 as set above.
             SaveReplay(4);
         },
         [] { LoadReplays(); },
         [] { return SaveReplay(5); },
         [] {
             // Emptied and loaded back, so the checks see what the file holds: slot 3 dropped,
             // slot 2 kept, and slot 5 from the save.
             ClearReplaySlots();
             ASSERT_TRUE(LoadReplays());
             EXPECT_EQ(replaySlots[2].used, 1);
             EXPECT_EQ(replaySlots[3].used, 0);
             EXPECT_EQ(replaySlots[5].used, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        c.damage();
        const std::string original = Describe(c.path);
        c.load();
        // Cleared after the load, so the message must come from the first save.
        debugOutput.clear();
        ASSERT_TRUE(c.changeAndSave());
        EXPECT_EQ(Describe(std::string(c.path) + ".bad"), original);
        EXPECT_NE(debugOutput.find("had values out of range; the original is kept as"), std::string::npos)
            << debugOutput;
        c.checkRepaired();
        // A second save after the repair must not set the file aside again.
        ASSERT_TRUE(c.changeAndSave());
        EXPECT_FALSE(fs::exists(std::string(c.path) + ".bad.2")) << "kept once only";
    }
}

// A rejected ranking makes the loader use defaults for both files, and the save moves both files
// aside under one shared number.
TEST_F(SavedFileDamageTest, RejectedRankingTakesItsStageFileAsideAsOnePair) {
    const char* ranking = "data/score_ORIGINAL_ms02.dat";
    const char* stages = "data/score_ORIGINAL_ms02_stage.dat";
    ScoreEntry table[RANKING_SIZE];
    for (int i = 0; i < RANKING_SIZE; i++) table[i].rank = 1; // ten rank-1 entries
    StageScoreRecord records[RANKING_SIZE];
    for (int i = 0; i < RANKING_SIZE; i++) records[i].low[3] = 77;
    WriteAt(ranking, std::string(reinterpret_cast<const char*>(table), sizeof table));
    WriteAt(stages, std::string(reinterpret_cast<const char*>(records), sizeof records));
    // The ranking already has a .bad, so its copy goes to .bad.2; the stage file has no .bad of
    // its own but is expected at .bad.2 as well, so the two copies pair up by number.
    WriteAt(std::string(ranking) + ".bad", "an earlier damaged ranking");
    const std::string rankingBefore = Describe(ranking);
    const std::string stagesBefore = Describe(stages);

    LoadScores(MODE_ORIGINAL, 1);
    EXPECT_EQ(rankingTable[3].low, 70000000); // the defaults
    // The stage table is rebuilt from the default ranking, so the 77 written into each record's
    // low[3] is gone.
    EXPECT_EQ(rankingStageScores[3].low[1], 70000000) << "totals of the defaults, not of the lost ranking";
    EXPECT_EQ(rankingStageScores[3].low[3], 0);
    ASSERT_TRUE(SaveRankingPair());
    EXPECT_EQ(Describe(std::string(ranking) + ".bad"), "an earlier damaged ranking");
    EXPECT_EQ(Describe(std::string(ranking) + ".bad.2"), rankingBefore);
    EXPECT_EQ(Describe(std::string(stages) + ".bad.2"), stagesBefore);
    EXPECT_FALSE(fs::exists(std::string(stages) + ".bad"));
}

// When committing the stage file fails, saving the ranking pair must leave both files exactly as
// before; the next save then writes both tables.
TEST_F(SavedFileDamageTest, FailedPairSaveRollsBackExactlyAndARetryWritesBoth) {
    ASSERT_TRUE(SaveRankingPair());
    LoadRankingPair();
    const Snapshot before = TakeSnapshot();

    rankingTable[4].Set(9, 9);
    rankingStageScores[4].low[2] = 5;
    plat::test::FailSavedFile("score_ORIGINAL_ms02_stage.dat", plat::test::SavedFileFault::COMMIT);
    debugOutput.clear();
    EXPECT_FALSE(SaveRankingPair());
    EXPECT_EQ(TakeSnapshot(), before) << "the ranking went back, and nothing was left over";
    // Exactly one line naming the stage file, in the game's backslash form, then the save-failed
    // text; the ranking file is not reported.
    EXPECT_EQ(debugOutput,
              std::string("data\\score_ORIGINAL_ms02_stage.dat could not be written (Input/output error).\n") +
                  SAVE_FAILED_TEXT);

    plat::test::ClearSavedFileFaults();
    ASSERT_TRUE(SaveRankingPair());
    // After the retry, each file holds its in-memory table byte for byte.
    EXPECT_EQ(Describe("data/score_ORIGINAL_ms02.dat"),
              std::string(reinterpret_cast<const char*>(rankingTable), sizeof rankingTable));
    EXPECT_EQ(Describe("data/score_ORIGINAL_ms02_stage.dat"),
              std::string(reinterpret_cast<const char*>(rankingStageScores), sizeof rankingStageScores));
}

// A save that would grow a file past RLIMIT_FSIZE must fail and say so, not end the process.
TEST_F(SavedFileDamageTest, SaveBeyondTheFileSizeLimitFailsInsteadOfKilling) {
    replaySlots[1].used = 1;
    ASSERT_TRUE(SaveReplay(1));
    const Snapshot before = TakeSnapshot();

    // Forked so the size limit, and any signal it brings, stay in a child whose exit the test can
    // inspect.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        PrepareSavedFiles(); // as the game does at start
        // 64 << 10 is 65536 bytes, far below the size of the replay file, with the hard limit left
        // unlimited.
        struct rlimit limit = {64 << 10, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = SaveReplay(2);
        // Exits 0 only when the save failed and SAVE_FAILED_TEXT was printed.
        _exit(saved ? 1 : debugOutput.find(SAVE_FAILED_TEXT) == std::string::npos ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Under POSIX, writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process unless it is
    // handled or ignored; WIFEXITED is false if that happened.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved, 2: not reported";
    // The child's failed save left nothing behind in either folder.
    EXPECT_EQ(TakeSnapshot(), before);
}

// At start, temporaries named for a record, and those of a process no longer running, are removed;
// any other name, and the temporary of a running process, is kept.
TEST_F(SavedFileDamageTest, TemporariesOfAKilledSaveAreRemovedAtStart) {
    SaveEveryKind();
    const Snapshot saved = TakeSnapshot();
    // The child is reaped at once, so its pid names a process that no longer runs.
    const pid_t gone = fork(); // a game that has ended
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string ofGone = "." + std::to_string(gone);
    for (const SavedKind& kind : KINDS) {
        // Three leftovers for each record: a bare .tmp, a .<pid>.tmp and a .<pid>.old.tmp, all
        // expected to be gone.
        WriteAt(std::string(kind.path) + ".tmp", "half a save of an older build");
        WriteAt(kind.path + ofGone + ".tmp", "half a save");
        WriteAt(kind.path + ofGone + ".old.tmp", "the file it replaced");
    }
    // A record not in KINDS, with no saved file beside it, is cleared as well.
    WriteAt("data/score_UNLIMITED_ms03.dat.tmp", "half a save");
    // These three are not a record's name followed by a pid or a bare .tmp, even the two that end
    // in .tmp, so they stay.
    WriteAt("data/notes.tmp", "the player's");
    WriteAt("data/config.dat.tmp.txt", "the player's");
    WriteAt("data/config.dat.mine.tmp", "the player's");
    // A game still running, saving where there are no locks.
    const std::string running = "data/config.dat." + std::to_string(getppid()) + ".tmp";
    WriteAt(running, "a save under way");

    PrepareSavedFiles();
    // The saved files plus the kept names; every removed temporary is simply absent.
    Snapshot expected = saved;
    expected["data/notes.tmp"] = "the player's";
    expected["data/config.dat.tmp.txt"] = "the player's";
    expected["data/config.dat.mine.tmp"] = "the player's";
    expected[running] = "a save under way";
    EXPECT_EQ(TakeSnapshot(), expected);
}

// Another game stuck holding the folder's lock: a record of one file waits
// for it once, briefly, then is written all the same (its own temporary and
// a rename keep it whole), which is said once until a save under the lock.
TEST_F(SavedFileDamageTest, ARecordIsSavedWithoutTheLockAnotherGameKeeps) {
    // Saved once first, so every file exists before the lock is taken.
    SaveEveryKind();
    for (const SavedKind& kind : KINDS) {
        if (kind.load == LoadRankingPair) continue; // a pair waits for the lock instead
        SCOPED_TRACE(kind.name);
        kind.load();
        // The folder's lock file, which the expected message names.
        const std::string lock = fs::path(kind.path).parent_path() / "save.lock";
        auto other = std::make_unique<PeerSaveLock>(fs::path(kind.path).parent_path());
        ASSERT_TRUE(other->Held());
        debugOutput.clear();
        double longest = 0;
        // Three saves while the lock stays held; the longest one is kept for the time check.
        for (int save = 0; save < 3; save++) {
            ChangeEveryRecord();
            const std::string before = Describe(kind.path);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_TRUE(kind.save());
            longest = std::max(longest, SecondsSince(start));
            EXPECT_NE(Describe(kind.path), before);
            EXPECT_EQ(fs::file_size(kind.path), kind.size);
        }
        std::printf("%s saved with the lock held: %.3f s at most\n", kind.name, longest);
        // Each save must end within 3 seconds despite the held lock.
        EXPECT_LT(longest, 3.0);
        std::string named = kind.path; // as the game names it
        std::replace(named.begin(), named.end(), '/', '\\');
        EXPECT_EQ(debugOutput, lock + " was held by another game for 50 ms; " + named + " was saved without it.\n")
            << "said once";

        // Said again only after a save under the lock.
        other.reset();
        ChangeEveryRecord();
        EXPECT_TRUE(kind.save());
        other = std::make_unique<PeerSaveLock>(fs::path(kind.path).parent_path());
        ChangeEveryRecord();
        EXPECT_TRUE(kind.save());
        EXPECT_EQ(Count(debugOutput, " was saved without it."), 2u) << debugOutput;
    }
}

// Anything but a lock file this user can open at "save.lock" is taken as a
// file system without locks: saves go on without taking turns, which is said
// once for each folder, and what stands there is never opened or changed.
TEST_F(SavedFileDamageTest, SavesGoOnWhateverStandsAtTheLockFile) {
    const struct {
        const char* what;
        void (*make)(const std::string& at);
        bool unreadable; // root opens it all the same
    } cases[] = {
        {"folder", [](const std::string& at) { WriteAt(at + "/inside", "someone's"); }, false},
        {"pipe", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }, false},
        {"socket",
         [](const std::string& at) {
             // Binding a Unix socket creates the socket entry at the path; the descriptor is
             // closed but the entry stays.
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address = {};
             address.sun_family = AF_UNIX;
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", at.c_str());
             ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             close(fd);
         },
         false},
        {"link to a lock file", [](const std::string& at) {
             WriteAt(at + ".target", "");
             // A relative link to save.lock.target in the same folder, so it resolves wherever the
             // folder is.
             fs::create_symlink(fs::path(at).filename().string() + ".target", at);
         }, false},
        {"another user's unreadable file", [](const std::string& at) {
             WriteAt(at, "");
             // No permission bits, so any user but root is refused when opening it.
             fs::permissions(at, fs::perms::none);
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        for (const char* folder : {"data", "replay"}) {
            fs::create_directories(folder);
            c.make(std::string(folder) + "/save.lock");
        }
        // When the file can still be read, as it can by root, the case is skipped.
        if (c.unreadable && access("data/save.lock", R_OK) == 0) continue;
        const Snapshot before = TakeSnapshot();
        // The entry's own permissions, read without following a link, to check that none were
        // changed.
        const fs::perms mode = fs::symlink_status("data/save.lock").permissions();
        debugOutput.clear();
        for (int round = 0; round < 3; round++) {
            ChangeEveryRecord();
            for (const SavedKind& kind : KINDS) EXPECT_TRUE(kind.save()) << kind.name;
            LoadRankingPair();
        }
        for (const char* lock : {"data/save.lock", "replay/save.lock"}) {
            // Once for each folder over all 15 saves of the three rounds.
            EXPECT_EQ(Count(debugOutput, lock), 1u) << debugOutput;
        }
        EXPECT_EQ(Count(debugOutput, SAVE_FAILED_TEXT), 0u) << debugOutput;
        Snapshot after = TakeSnapshot();
        // Only entries whose path contains save.lock, including save.lock.target and the folder's
        // inside file; after[name] yields an empty string for a removed entry, so a removal fails
        // the check too.
        for (const auto& [name, what] : before)
            if (name.find("save.lock") != std::string::npos) {
                EXPECT_EQ(after[name], what) << name;
            }
        EXPECT_EQ(fs::symlink_status("data/save.lock").permissions(), mode);
    }
}

// Two games in one folder save the same file over and over while a third
// starts again and again (its start clears what killed saves left): no save
// fails, and the file ends whole with nothing left beside it.
TEST_F(SavedFileDamageTest, SavesGoOnWhileOtherGamesSaveAndStart) {
    const struct {
        const SavedKind& kind;
        int saves;               // by each game
        void (*change)(int32_t); // something new to save, so no save is skipped
    } cases[] = {
        {KINDS[0], 40, [](int32_t n) { config.musicVolume = n; }},
        {KINDS[1], 40, [](int32_t n) { playData.totalPlayFrames = n; }},
        {KINDS[4], 4, [](int32_t n) { runScore.Set(0, n); }}, // 34 MB a save
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.name);
        StartAfresh();
        ASSERT_TRUE(c.kind.save());
        Snapshot names = TakeSnapshot();
        // Only the names are kept, so the final check compares which entries exist, not their
        // bytes.
        for (auto& [name, bytes] : names) bytes.clear();

        int stop[2];
        // The starter watches the read end; O_CLOEXEC acts only on exec, so each fork still
        // inherits both ends.
        ASSERT_EQ(pipe2(stop, O_CLOEXEC), 0);
        const pid_t starter = fork();
        if (starter == 0) {
            // Closes its own write end, so only the parent and the savers hold it open.
            close(stop[1]);
            pollfd closed = {stop[0], POLLIN, 0};
            // poll with a zero timeout returns 0 while the pipe has nothing to report; once every
            // write end is closed it reports a hang-up, and the loop ends.
            do PrepareSavedFiles();
            while (poll(&closed, 1, 0) == 0);
            _exit(0);
        }
        std::vector<pid_t> savers;
        // The savers inherit the write end too, and their copies close when they exit.
        for (int32_t game = 1; game <= 2; game++) {
            savers.push_back(fork());
            if (savers.back() == 0) {
                int failed = 0;
                for (int32_t save = 0; save < c.saves; save++) {
                    // game * 100 + save gives each save its own value: game 2's fourth save writes
                    // 203.
                    c.change(game * 100 + save);
                    if (!c.kind.save()) failed++;
                }
                // The exit status is the count of failed saves, at most 40.
                _exit(failed);
            }
        }
        for (const pid_t saver : savers) {
            int status = 0;
            waitpid(saver, &status, 0);
            ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
            EXPECT_EQ(WEXITSTATUS(status), 0) << "saves failed of " << c.saves;
        }
        // The savers have exited, so closing the parent's write end closes the last one and stops
        // the starter.
        close(stop[1]);
        int status = 0;
        waitpid(starter, &status, 0);
        close(stop[0]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

        Snapshot after = TakeSnapshot();
        // after[] inserts an empty entry if the file is gone, so a missing file fails this size
        // check.
        EXPECT_EQ(after[c.kind.path].size(), c.kind.size);
        for (auto& [name, bytes] : after) bytes.clear();
        // The same names as after the first save: no temporary or set-aside file remains.
        EXPECT_EQ(after, names);
    }
}

} // namespace

// A ranking pair saved by a game that is killed at any instant, or by two
// games in one folder at once: whatever the next start finds, the ranking and
// its stage file belong to the same save, and no save that had returned is lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "core/config_file.h"
#include "core/main_loop.h"
#include "core/ranking_files.h"
#include "core/run_state.h"
#include "core/saved_record.h"
#include "core/score.h"
#include "core/world.h"
#include "platform/testing.h"
#include "peer_save_lock.h"
#include "saved_file_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using plat::test::SavedFileFault;

constexpr int32_t MODE = MODE_ORIGINAL;
constexpr int32_t SHIP = 1;
const char* const RANKING = "data/score_ORIGINAL_ms02.dat";
const char* const STAGES = "data/score_ORIGINAL_ms02_stage.dat";

// Every record of both files carries the number of the save that wrote it.
void Stamp(int32_t save) {
    for (int i = 0; i < RANKING_SIZE; i++) {
        rankingTable[i].bestMultiplier = save;
        rankingStageScores[i].low[5] = save;
    }
}

// The save number each loaded file carries, -1 when its records disagree.
struct Found {
    int32_t ranking;
    int32_t stages;
};
Found Loaded() {
    Found found = {rankingTable[0].bestMultiplier, rankingStageScores[0].low[5]};
    for (int i = 1; i < RANKING_SIZE; i++) {
        if (rankingTable[i].bestMultiplier != found.ranking) found.ranking = -1;
        if (rankingStageScores[i].low[5] != found.stages) found.stages = -1;
    }
    return found;
}

// In memory where it can be: a save then takes microseconds instead of
// waiting on the disk, and a kill lands anywhere in it as often.
fs::path FastFolder() {
    const char* shm = "/dev/shm";
    return fs::is_directory(shm) && access(shm, W_OK | X_OK) == 0 ? fs::path(shm) : fs::temp_directory_path();
}

class RankingKillTest : public SavedFileDirTest {
protected:
    RankingKillTest() : SavedFileDirTest(FastFolder()) {}
    void TearDown() override {
        plat::test::ClearSavedFileFaults();
        gameWorld.playerShip.shipType = 0;
        SavedFileDirTest::TearDown();
    }
};

// What is under data/ but the lock games take turns by, which holds nothing.
std::set<std::string> Names() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator("data"))
        if (entry.path().filename() != "save.lock") names.insert(entry.path().filename());
    return names;
}

const std::set<std::string> JUST_THE_PAIR = {"score_ORIGINAL_ms02.dat", "score_ORIGINAL_ms02_stage.dat"};
const std::string JOURNAL = std::string(RANKING) + ".pair";

// Every file under data/ with its bytes, but for temporaries a start clears
// and the lock.
std::map<std::string, std::vector<uint8_t>> Files() {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::directory_iterator("data")) {
        if (entry.path().extension() == ".tmp" || entry.path().filename() == "save.lock") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

void StartGame() {
    PrepareSavedFiles();
    LoadScores(MODE, SHIP);
}

// Save 1 of the pair, as an earlier game left it.
void SaveFirst() {
    fs::remove_all("data");
    StartGame();
    gameWorld.playerShip.shipType = SHIP;
    Stamp(1);
    ASSERT_EQ(SaveScores(MODE), 1);
}

void SaveSecond() {
    Stamp(2);
    SaveScores(MODE);
}

// Where a game is killed: before the commit onto, or the removal of, a file.
struct KillPoint {
    const char* name; // nullptr: nowhere
    SavedFileFault fault;
};

// Runs `step` in a child killed at `at`; false when it never got there.
bool KilledAt(KillPoint at, void (*step)()) {
    const pid_t child = fork();
    if (child == 0) {
        plat::test::FailSavedFile(at.name, at.fault);
        step();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

constexpr KillPoint NOWHERE = {nullptr, SavedFileFault::READ};
constexpr KillPoint BEFORE_JOURNAL = {".pair", SavedFileFault::KILL_AT_COMMIT};
constexpr KillPoint BEFORE_RANKING = {"ms02.dat", SavedFileFault::KILL_AT_COMMIT};
constexpr KillPoint BEFORE_STAGES = {"ms02_stage.dat", SavedFileFault::KILL_AT_COMMIT};
constexpr KillPoint BEFORE_JOURNAL_GOES = {".pair", SavedFileFault::KILL_AT_REMOVAL};

TEST_F(RankingKillTest, EachKillPointOfASaveAndOfItsFinishingGivesOneSaveInBoth) {
    const struct {
        const char* what;
        KillPoint save, start;
        int32_t found; // the save in both files after the next start
    } cases[] = {
        {"new files synced, journal not in place", BEFORE_JOURNAL, NOWHERE, 1},
        {"journal in place, nothing replaced", BEFORE_RANKING, NOWHERE, 2},
        {"ranking replaced, stage file not", BEFORE_STAGES, NOWHERE, 2},
        {"both replaced, journal not removed", BEFORE_JOURNAL_GOES, NOWHERE, 2},
        {"finishing killed before the ranking", BEFORE_RANKING, BEFORE_RANKING, 2},
        {"finishing killed after the ranking", BEFORE_RANKING, BEFORE_STAGES, 2},
        {"finishing, the ranking new already, killed before the stage file", BEFORE_STAGES, BEFORE_STAGES, 2},
        {"finishing killed before the journal is removed", BEFORE_RANKING, BEFORE_JOURNAL_GOES, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFirst();
        ASSERT_TRUE(KilledAt(c.save, SaveSecond));
        if (c.start.name) {
            ASSERT_TRUE(KilledAt(c.start, StartGame));
        }
        StartGame();
        EXPECT_EQ(Loaded().ranking, c.found);
        EXPECT_EQ(Loaded().stages, c.found);
        EXPECT_EQ(Names(), JUST_THE_PAIR);
    }

    // A damaged ranking kept aside by the killed save stays kept.
    SaveFirst();
    const std::string damaged = "half a ranking";
    WriteBytes(RANKING, damaged.data(), damaged.size());
    LoadScores(MODE, SHIP);
    ASSERT_TRUE(KilledAt(BEFORE_RANKING, SaveSecond));
    StartGame();
    EXPECT_EQ(Loaded().ranking, 2);
    EXPECT_EQ(Loaded().stages, 2);
    const std::vector<uint8_t> aside = ReadBytes((std::string(RANKING) + ".bad").c_str());
    EXPECT_EQ(std::string(aside.begin(), aside.end()), damaged);
}

TEST_F(RankingKillTest, DamagedJournalIsKeptAsideAndThePairLeftAsItWas) {
    const struct {
        const char* what;
        const char* path; // where the damaged journal stands
        std::vector<uint8_t> (*damage)(std::vector<uint8_t> journal);
    } cases[] = {
        {"cut short", JOURNAL.c_str(), [](std::vector<uint8_t> j) {
             j.pop_back();
             return j;
         }},
        {"one byte more", JOURNAL.c_str(), [](std::vector<uint8_t> j) {
             j.push_back(0);
             return j;
         }},
        {"a byte of the files changed", JOURNAL.c_str(),
         [](std::vector<uint8_t> j) {
             j[j.size() / 2] ^= 1;
             return j;
         }},
        {"its first byte changed", JOURNAL.c_str(), [](std::vector<uint8_t> j) {
             j[0] ^= 1;
             return j;
         }},
        {"another pair's", "data/score_ORIGINAL_ms03.dat.pair", [](std::vector<uint8_t> j) { return j; }},
        {"a folder in its place", JOURNAL.c_str(), [](std::vector<uint8_t>) { return std::vector<uint8_t>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFirst();
        ASSERT_TRUE(KilledAt(BEFORE_RANKING, SaveSecond));
        const std::vector<uint8_t> damaged = c.damage(ReadBytes(JOURNAL.c_str()));
        fs::remove(JOURNAL);
        if (damaged.empty()) {
            fs::create_directories(JOURNAL + "/inside");
        } else {
            WriteBytes(c.path, damaged.data(), damaged.size());
        }
        debugOutput.clear();

        StartGame();
        EXPECT_EQ(Loaded().ranking, 1);
        EXPECT_EQ(Loaded().stages, 1);
        std::string named = c.path; // as the game names it
        std::replace(named.begin(), named.end(), '/', '\\');
        EXPECT_NE(debugOutput.find(named + " was not usable; kept as " + named + ".bad"), std::string::npos)
            << debugOutput;
        EXPECT_FALSE(fs::exists(c.path));
        if (damaged.empty()) {
            EXPECT_TRUE(fs::is_directory(JOURNAL + ".bad/inside"));
        } else {
            EXPECT_EQ(ReadBytes((std::string(c.path) + ".bad").c_str()), damaged);
        }
        EXPECT_FALSE(fs::exists("data/score_ORIGINAL_ms03.dat")) << "nothing written for the other pair";
    }
}

// A file that could not be read is never written over, the journal of a
// save cut short included, and the save waits for a reading that can finish it.
TEST_F(RankingKillTest, UnreadableFileLeavesTheSaveToALaterReading) {
    const struct {
        const char* what;
        std::string path; // the file that cannot be read
        bool byPermissions; // else an injected read error (root reads any file)
    } cases[] = {
        {"stage file", STAGES, false},
        {"journal", JOURNAL, false},
        {"journal without permissions", JOURNAL, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.byPermissions && geteuid() == 0) continue;
        SaveFirst();
        ASSERT_TRUE(KilledAt(BEFORE_STAGES, SaveSecond));
        if (c.byPermissions) {
            fs::permissions(c.path, fs::perms::none);
        } else {
            plat::test::FailSavedFile(fs::path(c.path).filename(), SavedFileFault::READ);
        }
        const auto before = Files(); // what the test can read of them
        const std::string reason = c.byPermissions ? "(Permission denied)" : "(Input/output error)";
        std::string named = c.path; // as the game names it
        std::replace(named.begin(), named.end(), '/', '\\');
        debugOutput.clear();

        StartGame();
        EXPECT_EQ(Files(), before);
        EXPECT_NE(debugOutput.find("could not be read " + reason), std::string::npos) << debugOutput;
        if (c.path == STAGES) {
            // Meanwhile the pair is read as the journal has it.
            EXPECT_EQ(Loaded().ranking, 2);
            EXPECT_EQ(Loaded().stages, 2);
        }
        debugOutput.clear();
        EXPECT_EQ(SaveScores(MODE), 0);
        EXPECT_EQ(Files(), before);
        EXPECT_NE(debugOutput.find(named + " could not be read " + reason + "; it is left as it is.\n"),
                  std::string::npos)
            << debugOutput;

        plat::test::ClearSavedFileFaults();
        if (c.byPermissions) fs::permissions(c.path, fs::perms::owner_read | fs::perms::owner_write);
        StartGame();
        EXPECT_EQ(Loaded().ranking, 2);
        EXPECT_EQ(Loaded().stages, 2);
        EXPECT_EQ(Names(), JUST_THE_PAIR);
    }
}

// Where no lock can be had at all (something else at "save.lock", a
// read-only folder that has no lock file) the pair is saved and finished
// all the same, without taking turns, which is said once; what stands at
// "save.lock" is left as it is, and a failure to write is said once too.
TEST_F(RankingKillTest, WhereNoLockCanBeHadThePairIsSavedWithoutTakingTurns) {
    const struct {
        const char* what;
        void (*make)();
        bool readOnly; // root writes anywhere
    } cases[] = {
        {"a folder in the lock file's place", [] {
             fs::remove("data/save.lock");
             fs::create_directories("data/save.lock/inside");
         },
         false},
        {"a read-only folder without a lock file", [] {
             fs::remove("data/save.lock");
             fs::permissions("data", fs::perms::owner_read | fs::perms::owner_exec);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::test::ClearSavedFileFaults(); // what was said of the folder before
        SaveFirst();
        ASSERT_TRUE(KilledAt(BEFORE_STAGES, SaveSecond));
        c.make();
        if (c.readOnly && access("data", W_OK) == 0) {
            fs::permissions("data", fs::perms::owner_all);
            continue;
        }
        const auto before = Files();
        debugOutput.clear();

        StartGame();
        EXPECT_EQ(Loaded().ranking, 2);
        EXPECT_EQ(Loaded().stages, 2);
        for (int32_t save = 3; save <= 5; save++) {
            Stamp(save);
            EXPECT_EQ(SaveScores(MODE), c.readOnly ? 0 : 1);
        }
        EXPECT_EQ(Count(debugOutput, "data/save.lock"), 1u) << debugOutput;
        if (c.readOnly) {
            EXPECT_EQ(Files(), before);
            EXPECT_NE(debugOutput.find("cut short could not be finished"), std::string::npos) << debugOutput;
            EXPECT_EQ(Count(debugOutput, SAVE_FAILED_TEXT), 1u) << debugOutput;
            fs::permissions("data", fs::perms::owner_all);
            StartGame();
            EXPECT_EQ(Loaded().ranking, 2);
        } else {
            EXPECT_EQ(Count(debugOutput, SAVE_FAILED_TEXT), 0u) << debugOutput;
            EXPECT_TRUE(fs::is_directory("data/save.lock/inside")) << "left as it is";
            StartGame();
            EXPECT_EQ(Loaded().ranking, 5);
            fs::remove_all("data/save.lock");
        }
        EXPECT_EQ(Loaded().ranking, Loaded().stages);
        EXPECT_EQ(Names(), JUST_THE_PAIR);
    }
}

// Another game stuck holding the locks of data/ and replay/: a start waits
// for them about two seconds in all, with or without a save cut short to
// finish, says once what it left, and the next start does it.
TEST_F(RankingKillTest, StartWhileAnotherGameKeepsTheLocksWaitsOnceAndLeavesTheRest) {
    for (const bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort ? "a save cut short" : "no save cut short");
        SaveFirst();
        if (cutShort) {
            ASSERT_TRUE(KilledAt(BEFORE_STAGES, SaveSecond));
        }
        const std::string leftover = std::string(RANKING) + ".tmp"; // of a game killed long ago
        WriteBytes(leftover.c_str(), "half", 4);
        const auto before = Files();
        const int32_t found = cutShort ? 2 : 1;
        {
            const PeerSaveLock data("data"), replay("replay");
            ASSERT_TRUE(data.Held() && replay.Held());
            debugOutput.clear();
            const Clock::time_point start = Clock::now();
            PrepareSavedFiles();
            const double took = SecondsSince(start);
            std::printf("start with both locks held, %s: %.2f s\n", cutShort ? "a pair to finish" : "nothing to finish",
                        took);
            EXPECT_LT(took, 6.0);
            EXPECT_EQ(Files(), before);
            EXPECT_TRUE(fs::exists(leftover));
            EXPECT_EQ(Count(debugOutput, "left for a later start"), 1u) << debugOutput;
            EXPECT_EQ(debugOutput.find("score_ORIGINAL_ms02.dat and") != std::string::npos, cutShort) << debugOutput;
            // Meanwhile the pair reads as the journal has it.
            LoadScores(MODE, SHIP);
            EXPECT_EQ(Loaded().ranking, found);
            EXPECT_EQ(Loaded().stages, found);
        }
        StartGame();
        EXPECT_EQ(Loaded().ranking, found);
        EXPECT_EQ(Loaded().stages, found);
        EXPECT_EQ(Names(), JUST_THE_PAIR);
    }
}

// A pair saved while another game holds the folder's lock waits in memory:
// the pair reads as it, and it is written at the next save point once the
// lock is free. Still held at quit, it is given up, naming the scores lost.
TEST_F(RankingKillTest, PairSavedWhileAnotherGameHoldsTheLockWaitsForIt) {
    const struct {
        const char* what;
        void (*savePoint)();
    } points[] = {
        {"an options save", [] {
             config.musicVolume = config.musicVolume % 100 + 1;
             EXPECT_TRUE(SaveConfig());
         }},
        {"a read of another pair", [] { LoadScores(MODE_SIMPLE, 0); }},
    };
    auto onDisk = [] {
        ScoreEntry table[RANKING_SIZE];
        std::ifstream(RANKING, std::ios::binary).read(reinterpret_cast<char*>(table), sizeof table);
        return table[0].bestMultiplier;
    };
    for (const auto& point : points) {
        SCOPED_TRACE(point.what);
        SaveFirst();
        const auto before = Files();
        PeerSaveLock peer("data");
        ASSERT_TRUE(peer.Held());
        Stamp(2);
        debugOutput.clear();
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(SaveScores(MODE), 2) << "kept, not failed";
        LoadScores(MODE, SHIP);
        const double took = SecondsSince(start);
        std::printf("a pair save and a read with the lock held: %.3f s\n", took);
        EXPECT_LT(took, 3.0);
        EXPECT_EQ(Loaded().ranking, 2) << "the ranking shows the save that waits";
        EXPECT_EQ(Loaded().stages, 2);
        EXPECT_EQ(Files(), before);
        EXPECT_EQ(debugOutput.find(SAVE_FAILED_TEXT), std::string::npos) << debugOutput;
        EXPECT_NE(debugOutput.find("score_ORIGINAL_ms02.dat"), std::string::npos) << debugOutput;

        peer.Release();
        point.savePoint();
        EXPECT_EQ(onDisk(), 2);
        EXPECT_FALSE(fs::exists(JOURNAL));
        LoadScores(MODE, SHIP);
        EXPECT_EQ(Loaded().ranking, 2);
        EXPECT_EQ(Loaded().stages, 2);
    }

    // Held to the quit. A newer save replaces the one waiting.
    SaveFirst();
    const auto before = Files();
    PeerSaveLock peer("data");
    ScoreEntry& entry = rankingTable[4];
    const int32_t date[6] = {2024, 5, 17, 21, 3, 9};
    std::memcpy(entry.dateTime, date, sizeof date);
    entry.Set(12, 34567);
    entry.shipType = SHIP;
    std::strcpy(entry.name, "REPLACED");
    EXPECT_EQ(SaveScores(MODE), 2);
    std::strcpy(entry.name, "LOST");
    EXPECT_EQ(SaveScores(MODE), 2);
    debugOutput.clear();
    const Clock::time_point start = Clock::now();
    FinishMainLoop();
    const double took = SecondsSince(start);
    std::printf("quit with a pair save waiting and the lock held: %.3f s\n", took);
    EXPECT_LT(took, 3.0);
    const auto after = Files();
    for (const std::string& name : JUST_THE_PAIR) EXPECT_EQ(after.at(name), before.at(name)) << name;
    EXPECT_NE(debugOutput.find("LOST 1200034567 (ORIGINAL, ship 2)"), std::string::npos) << debugOutput;
    EXPECT_EQ(debugOutput.find("REPLACED"), std::string::npos) << debugOutput;
    peer.Release();
    LoadScores(MODE, SHIP);
    EXPECT_EQ(Loaded().ranking, 1);
    EXPECT_FALSE(fs::exists(JOURNAL));
}

// What the child says on the pipe: the pair it found at start, or a save done.
struct Message {
    enum Kind : int32_t { STARTED, SAVED } kind;
    Found found; // SAVED: the save's number in both
};

[[noreturn]] void SaveInALoop(int out) {
    StartGame();
    Message message = {Message::STARTED, Loaded()};
    if (write(out, &message, sizeof message) != sizeof message) _exit(2);
    gameWorld.playerShip.shipType = SHIP;
    for (int32_t save = std::max(message.found.ranking, 0) + 1;; save++) {
        Stamp(save);
        if (SaveScores(MODE) != 1) _exit(3);
        message = {Message::SAVED, {save, save}};
        if (write(out, &message, sizeof message) != sizeof message) _exit(2);
    }
}

// Runs a child saving in a loop and kills it `delay` after it was forked
// or, with afterStart, after it said what it found at its start; the
// messages it got out before that. startTook: from the fork to that message.
std::vector<Message> RunAndKill(bool afterStart, Clock::duration delay, Clock::duration* startTook) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
    const Clock::time_point forked = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        SaveInALoop(pipeEnds[1]);
    }
    close(pipeEnds[1]);
    std::vector<Message> messages;
    Message message;
    pollfd started = {pipeEnds[0], POLLIN, 0};
    if (afterStart && poll(&started, 1, 10000) == 1 &&
        read(pipeEnds[0], &message, sizeof message) == sizeof message) {
        messages.push_back(message);
        *startTook = Clock::now() - forked;
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saving child stopped by itself, status " << status;
    while (read(pipeEnds[0], &message, sizeof message) == sizeof message) messages.push_back(message);
    close(pipeEnds[0]);
    return messages;
}

TEST_F(RankingKillTest, KilledWhileSavingTheNextStartFindsOneSaveInBoth) {
    // How long saves take here, to spread the kills over them.
    StartGame();
    gameWorld.playerShip.shipType = SHIP;
    const Clock::time_point begin = Clock::now();
    for (int32_t save = 1; save <= 3; save++) {
        Stamp(save);
        ASSERT_EQ(SaveScores(MODE), 1);
    }
    const Clock::duration threeSaves = Clock::now() - begin;
    Clock::duration startTook = threeSaves;

    std::mt19937 random(30);
    int32_t kept = 3; // the last save known to have returned, or found at a start
    // What the kills left, before the next start put it right: a save under
    // way, the ranking ahead of its stage file, and a start killed while
    // such a pair waited for it.
    int midSave = 0, outOfStep = 0, startsKilled = 0;
    bool pending = false;
    constexpr int KILLS = 300;
    for (int round = 0; round < KILLS; round++) {
        // Most kills land in saves; every fourth in a start, which may be
        // finishing a save itself.
        const bool inStart = round % 4 == 3;
        const Clock::duration span = inStart ? startTook : threeSaves;
        const auto delay = Clock::duration(std::uniform_int_distribution<Clock::rep>(0, span.count())(random));
        const std::vector<Message> messages = RunAndKill(!inStart, delay, &startTook);
        if (pending && (messages.empty() || messages[0].kind != Message::STARTED)) startsKilled++;
        for (const Message& message : messages) {
            if (message.kind == Message::STARTED) {
                ASSERT_EQ(message.found.ranking, message.found.stages) << "round " << round;
                ASSERT_TRUE(message.found.ranking == kept || message.found.ranking == kept + 1)
                    << "round " << round << ": found save " << message.found.ranking << " after save " << kept;
            }
            kept = message.found.ranking;
        }
        if (Names().size() > 2) midSave++;
        ScoreEntry table[RANKING_SIZE];
        StageScoreRecord stages[RANKING_SIZE];
        std::ifstream(RANKING, std::ios::binary).read(reinterpret_cast<char*>(table), sizeof table);
        std::ifstream(STAGES, std::ios::binary).read(reinterpret_cast<char*>(stages), sizeof stages);
        pending = table[0].bestMultiplier != stages[0].low[5];
        if (pending) outOfStep++;
    }
    std::printf("%d kills: %d mid-save, %d with the ranking ahead of its stage file, %d of those starts "
                "killed in turn\n",
                KILLS, midSave, outOfStep, startsKilled);
    EXPECT_GT(midSave, 0) << "no kill landed in a save";

    StartGame();
    const Found found = Loaded();
    EXPECT_EQ(found.ranking, found.stages);
    EXPECT_TRUE(found.ranking == kept || found.ranking == kept + 1) << found.ranking << " after " << kept;
    EXPECT_EQ(Names(), JUST_THE_PAIR);
}

// What a child of the test says when it stops: its failed saves, or for
// the starting game how often it started and how often it read the pair out
// of step.
struct Tally {
    int32_t failed = 0;
    int32_t waited = 0; // saves that waited for the other game's lock
    int32_t starts = 0;
    int32_t outOfStep = 0;
};

// Runs body in a child that writes its tally on a pipe; the pipe's read end.
// The child gets the read end of the stop pipe, and closes its own copy of
// the write end, so that it sees the pipe close.
int Spawn(Tally (*body)(int stop), const int (&stop)[2], pid_t* child) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    *child = fork();
    if (*child == 0) {
        close(stop[1]);
        const Tally tally = body(stop[0]);
        _exit(write(ends[1], &tally, sizeof tally) == sizeof tally ? 0 : 2);
    }
    close(ends[1]);
    return ends[0];
}

Tally Collect(int from, pid_t child) {
    Tally tally;
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(read(from, &tally, sizeof tally), ssize_t(sizeof tally));
    close(from);
    return tally;
}

constexpr int32_t SAVES_EACH = 40;

// Saves numbered from base up, as fast as a game would, one after another,
// then quits as a game does: a save still waiting for the lock is written
// then, or given up (failed).
template <int32_t BASE>
Tally SaveFromBase(int) {
    Tally tally;
    for (int32_t save = BASE; save < BASE + SAVES_EACH; save++) {
        Stamp(save);
        const int saved = SaveScores(MODE);
        if (saved == 0) tally.failed++;
        if (saved == 2) tally.waited++;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const SaveTurn quit(RANKING, QUIT_LOCK_WAIT_MILLIS);
    tally.failed += int32_t(SavedRecordFile::GiveUpWaitingPairs().size());
    return tally;
}

// Starts, as a game does, until the stop pipe closes; each start reads the pair.
Tally StartUntilStopped(int stop) {
    Tally tally;
    for (;;) {
        StartGame();
        tally.starts++;
        if (Loaded().ranking != Loaded().stages) tally.outOfStep++;
        pollfd closed = {stop, POLLIN, 0};
        if (poll(&closed, 1, 0) == 1) return tally;
    }
}

// Saves the pair over and over in one long turn at the folder's lock, as a
// game keeping it through its saves, until the stop pipe closes.
Tally SaveInOneLongTurn(int stop) {
    Tally tally;
    const SaveTurn turn(RANKING, 10000);
    if (!turn.Lock().Held()) tally.failed++;
    gameWorld.playerShip.shipType = SHIP;
    for (int32_t save = 100;; save++) {
        Stamp(save);
        if (SaveScores(MODE) != 1) tally.failed++;
        pollfd closed = {stop, POLLIN, 0};
        if (poll(&closed, 1, 0) == 1) return tally;
    }
}

// The save number both records of a file on disk carry, -1 when they disagree.
template <typename Record, size_t N>
int32_t OnDisk(const char* path, Record (&records)[N], int32_t (*number)(const Record&)) {
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(records), sizeof records);
    for (const Record& record : records)
        if (number(record) != number(records[0])) return -1;
    return number(records[0]);
}

// Two games in one folder save the pair over and over while a third starts
// again and again: no save fails or is lost (one that waited for the lock
// is written by a later one or at quit), every start reads one save in both,
// and the pair ends as the last save left it, with nothing beside it.
TEST_F(RankingKillTest, TwoGamesSavingThePairWhileAThirdStartsKeepItWhole) {
    constexpr int ROUNDS = 10;
    constexpr int32_t FIRST = 1000, SECOND = 2000;
    Tally total;
    for (int round = 0; round < ROUNDS; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        SaveFirst();
        int stop[2];
        ASSERT_EQ(pipe2(stop, O_CLOEXEC), 0);
        pid_t starter, first, second;
        const int fromStarter = Spawn(StartUntilStopped, stop, &starter);
        const int fromFirst = Spawn(SaveFromBase<FIRST>, stop, &first);
        const int fromSecond = Spawn(SaveFromBase<SECOND>, stop, &second);
        ASSERT_TRUE(fromStarter >= 0 && fromFirst >= 0 && fromSecond >= 0);
        for (const Tally& saver : {Collect(fromFirst, first), Collect(fromSecond, second)}) {
            total.failed += saver.failed;
            total.waited += saver.waited;
        }
        close(stop[1]);
        const Tally started = Collect(fromStarter, starter);
        close(stop[0]);
        total.starts += started.starts;
        total.outOfStep += started.outOfStep;

        ScoreEntry table[RANKING_SIZE];
        StageScoreRecord stages[RANKING_SIZE];
        const int32_t ranking = OnDisk<ScoreEntry>(RANKING, table, [](const ScoreEntry& e) { return e.bestMultiplier; });
        const int32_t stage =
            OnDisk<StageScoreRecord>(STAGES, stages, [](const StageScoreRecord& r) { return r.low[5]; });
        EXPECT_EQ(ranking, stage);
        EXPECT_TRUE(ranking == FIRST + SAVES_EACH - 1 || ranking == SECOND + SAVES_EACH - 1) << ranking;
        EXPECT_EQ(Names(), JUST_THE_PAIR);
    }
    std::printf("%d rounds: %d starts among the saves, %d saves waited for the lock\n", ROUNDS, total.starts,
                total.waited);
    EXPECT_EQ(total.failed, 0) << "of " << 2 * SAVES_EACH * ROUNDS << " saves";
    EXPECT_EQ(total.outOfStep, 0) << "of " << total.starts << " starts";
}

// Another game saves the pair again and again under its lock: each reading
// of the pair, which cannot have the lock, still gets one save in both.
TEST_F(RankingKillTest, PairReadWhileAnotherGameSavesItUnderItsLockIsOneSave) {
    SaveFirst();
    int stop[2];
    ASSERT_EQ(pipe2(stop, O_CLOEXEC), 0);
    pid_t saver;
    const int fromSaver = Spawn(SaveInOneLongTurn, stop, &saver);
    ASSERT_GE(fromSaver, 0);
    for (int wait = 0; wait < 10000 && !SaveFolderLock(RANKING, 0).Busy(); wait++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    constexpr int READS = 60;
    int outOfStep = 0;
    for (int read = 0; read < READS; read++) {
        LoadScores(MODE, SHIP);
        if (Loaded().ranking != Loaded().stages) outOfStep++;
    }
    close(stop[1]);
    const Tally saved = Collect(fromSaver, saver);
    close(stop[0]);
    EXPECT_EQ(saved.failed, 0);
    EXPECT_EQ(outOfStep, 0) << "of " << READS << " readings";
}

} // namespace

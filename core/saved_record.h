// A fixed-size record saved as its raw image in its folder ("data\",
// "replay\"): read only from a regular file holding exactly the record's
// size, written atomically, and never written over what the player had
// without a copy: a file rejected or repaired on reading is kept aside first
// ("<name>.bad", then ".bad.2", ...), and a file that could not be read at all
// is not replaced while it is there.
#pragma once
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

static_assert(std::endian::native == std::endian::little,
              "saved records are raw little-endian images");

// How long a save waits for another game's lock on its folder. During play
// a game's usual save holds it for milliseconds; a quit waits longer and is
// still answered within a second; a start-up waits this long in all.
constexpr int PLAY_LOCK_WAIT_MILLIS = 50;
constexpr int QUIT_LOCK_WAIT_MILLIS = 500;
constexpr int START_LOCK_WAIT_MILLIS = 2000;

// One wait for locks shared by several steps.
class LockDeadline {
public:
    explicit LockDeadline(int millis) : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(millis)) {}
    int MillisLeft() const;

private:
    std::chrono::steady_clock::time_point end_;
};

// One save point's turn at a folder: its lock tried once, within the wait,
// for all that is saved there while the turn lasts; when had, the pair saves
// kept waiting for it are written first. A turn taken while another of the
// same folder lasts is that one, and waits no more.
class SaveTurn {
public:
    SaveTurn(const char* path, int waitMillis); // a saved file's game path
    ~SaveTurn();
    SaveTurn(const SaveTurn&) = delete;
    SaveTurn& operator=(const SaveTurn&) = delete;
    const SaveFolderLock& Lock() const { return outer_ ? outer_->Lock() : *lock_; }

private:
    std::string folder_;
    const SaveTurn* outer_ = nullptr;
    std::optional<SaveFolderLock> lock_;
};

class SavedRecordFile {
public:
    enum class ReadResult {
        MISSING,    // nothing there
        REJECTED,   // wrong size, or no regular file: kept aside before the next write
        UNREADABLE, // could not be read: never replaced while it is there
        READ,
    };

    constexpr SavedRecordFile(const char* path, size_t size) : path_(path), size_(size) {}

    // Fills out (size bytes) on READ; a file that changed while it was read
    // may leave part of itself there (the result is then not READ). Forgets
    // what the file was known to hold, any earlier verdict on it and what was
    // said of its saves.
    ReadResult Read(void* out);
    // What was read is not usable: keep the file aside before the next write.
    void Reject() { aside_ = Aside::REJECTED; }
    // What was read was repaired in memory: keep the original aside before
    // the next write.
    void KeepOriginal() { aside_ = Aside::REPAIRED; }
    // The file is known to hold data, so writing the same bytes can be skipped.
    void MarkHeld(const void* data);
    // Writes data atomically unless the file is known to hold it already
    // (callers may save every frame), in a turn at its folder's lock. A lock
    // another game keeps past the turn's wait is done without: the file's own
    // temporary file renamed over it keeps it whole, and that is said once
    // until a save under the lock. False, with why and the save-failed
    // message on the debugger output (said again only when the reason
    // changes or a save succeeded between), when the file may not be
    // replaced, could not be kept aside or the new one not written; the old
    // file is then intact.
    bool Write(const void* data);

    enum class PairSave {
        WRITTEN,
        // Another game keeps the folder's lock, which guards the journal: the
        // new bytes wait in memory, read as the pair meanwhile, and are
        // written in the next turn that has the lock (a newer save of the
        // pair replaces them).
        WAITING,
        FAILED, // said as Write says it; both files exactly as they were
    };
    // Writes both files (in one folder), always, or neither: a failure leaves
    // both exactly as they were. Files to keep aside are kept under one
    // suffix, as a pair. Before either file is replaced a journal beside the
    // first records both new files, so a save killed half-way is finished by
    // the next reading of the pair or start; a journal there that could not
    // be read is never replaced.
    static PairSave WritePair(SavedRecordFile& first, const void* firstData, SavedRecordFile& second,
                              const void* secondData);
    // Start-up: a save of the pair cut short (killed, the power lost) once
    // its journal was in place is finished, so the pair holds both new files
    // or, with no usable journal, both old ones. A damaged journal is kept
    // aside and the pair left as it is. The lock is waited for only when a
    // journal is there. False when another game kept the lock past the wait:
    // the save is left for a later reading or start.
    static bool FinishPair(SavedRecordFile& first, SavedRecordFile& second, int waitMillis);
    struct PairRead {
        ReadResult first, second;
    };
    // Both files read as they are to be: the pair's save still waiting, or
    // a save cut short finished first (while it cannot be, as its journal has
    // it), with no save of another game coming between (without the lock,
    // read all the same).
    static PairRead ReadPair(SavedRecordFile& first, void* firstOut, SavedRecordFile& second,
                             void* secondOut);
    struct WaitingPair {
        SavedRecordFile* first;
        SavedRecordFile* second;
        std::vector<uint8_t> bytes; // both files' new bytes, the first's first
    };
    // The pair saves still waiting for their folder's lock, given up.
    static std::vector<WaitingPair> GiveUpWaitingPairs();

    const char* Path() const { return path_; }

private:
    friend class SaveTurn;
    enum class Aside : uint8_t { NONE, REJECTED, REPAIRED };

    bool MayReplace(std::string* why);
    void CreateFolder() const;
    // why and the save-failed message, unless that was said of the last
    // save: false.
    bool Failed(std::string why);
    static bool KeepAside(SavedRecordFile* const* files, size_t count, std::string* why);
    // With the lock taken, or none to be had here.
    static bool WritePairUnder(SavedRecordFile& first, const void* firstData, SavedRecordFile& second,
                               const void* secondData);
    // In a turn that has the folder's lock.
    static void WriteWaitingPairs(const std::string& folder);
    enum class Journal : uint8_t {
        NONE,     // none there, or the save in it finished
        GIVEN,    // the save in it could not be finished now: the outs hold the pair as it is to be
        UNUSABLE, // damaged or unreadable: left, or kept aside under the lock
    };
    // A save cut short finished under the lock; without it (another game
    // keeps it, or there is no folder) nothing is written. The outs are
    // untouched unless GIVEN.
    static Journal FinishPairUnder(const SaveFolderLock& lock, SavedRecordFile& first, void* firstOut,
                                   SavedRecordFile& second, void* secondOut);
    // Up to the renames: both files may be replaced, the new bytes of each
    // that does not hold them already are synced beside it, and what is to be
    // kept aside is kept.
    static bool PreparePair(SavedRecordFile* const (&files)[2], const void* const (&data)[2],
                            const bool (&holds)[2], std::optional<AtomicFileWriter> (&writers)[2],
                            std::string* why);

    const char* path_;
    size_t size_;
    Aside aside_ = Aside::NONE;
    bool savedUnlockedSaid_ = false;
    int readError_ = 0;         // the file could not be read (errno)
    uint32_t failureSaid_ = 0;  // checksum of what the last save said when it failed (never 0)
    std::vector<uint8_t> held_; // empty: unknown
};

// Start-up, before anything is read or saved: a save past the file-size limit
// fails instead of killing the game, what saves of a killed game left behind
// (temporary files) is cleared away under each folder's lock, and ranking
// saves it cut short are finished, all within one wait for the locks; what
// another game's lock kept it from doing is said once and left for later.
void PrepareSavedFiles();

// A fixed-size record saved as its raw image in its folder ("data\",
// "replay\"): read only from a regular file holding exactly the record's
// size, written atomically, and never written over what the player had
// without a copy: a file rejected or repaired on reading is kept aside first
// ("<name>.bad", then ".bad.2", ...), and a file that could not be read at all
// is not replaced while it is there.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/files.h"

static_assert(std::endian::native == std::endian::little,
              "saved records are raw little-endian images");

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
    // what the file was known to hold and any earlier verdict on it.
    ReadResult Read(void* out);
    // What was read is not usable: keep the file aside before the next write.
    void Reject() { aside_ = Aside::REJECTED; }
    // What was read was repaired in memory: keep the original aside before
    // the next write.
    void KeepOriginal() { aside_ = Aside::REPAIRED; }
    // The file is known to hold data, so writing the same bytes can be skipped.
    void MarkHeld(const void* data);
    // Writes data atomically unless the file is known to hold it already
    // (callers may save every frame), under its folder's lock. False, with
    // the save-failure message on the debugger output, when the file may not
    // be replaced, could not be kept aside, the lock not had or the new one
    // not written; the old file is then intact.
    bool Write(const void* data);
    // Writes both files (in one folder), always, or neither: a failure leaves
    // both exactly as they were. Files to keep aside are kept under one
    // suffix, as a pair. Before either file is replaced a journal beside the
    // first records both new files, so a save killed half-way is finished by
    // FinishPair; a journal there that could not be read is never replaced.
    static bool WritePair(SavedRecordFile& first, const void* firstData, SavedRecordFile& second,
                          const void* secondData);
    // Before the pair is read: a save of it cut short (killed, the power lost)
    // once its journal was in place is finished, so the pair holds both new
    // files or, with no usable journal, both old ones. A damaged journal is
    // kept aside and the pair left as it is. When the save cannot be finished
    // now (a file that could not be read is never written over; a full disk;
    // the folder's lock not to be had, as in a read-only folder): true, with
    // the pair as it is to be in the outs, and the journal left for a later
    // reading; otherwise false and the outs untouched.
    static bool FinishPair(SavedRecordFile& first, void* firstOut, SavedRecordFile& second,
                           void* secondOut);
    struct PairRead {
        ReadResult first, second;
    };
    // FinishPair, then both files read unless it gave them, with no save of
    // another game coming between (without the lock, read all the same).
    static PairRead ReadPair(SavedRecordFile& first, void* firstOut, SavedRecordFile& second,
                             void* secondOut);

    const char* Path() const { return path_; }

private:
    enum class Aside : uint8_t { NONE, REJECTED, REPAIRED };

    bool MayReplace();
    void CreateFolder() const;
    static bool KeepAside(SavedRecordFile* const* files, size_t count);
    // FinishPair with the lock taken, or not to be had: then nothing is written.
    static bool FinishPairUnder(const SaveFolderLock& lock, SavedRecordFile& first, void* firstOut,
                                SavedRecordFile& second, void* secondOut);
    // Up to the renames: both files may be replaced, the new bytes of each
    // that does not hold them already are synced beside it, and what is to be
    // kept aside is kept.
    static bool PreparePair(SavedRecordFile* const (&files)[2], const void* const (&data)[2],
                            const bool (&holds)[2], std::optional<AtomicFileWriter> (&writers)[2]);

    const char* path_;
    size_t size_;
    Aside aside_ = Aside::NONE;
    int readError_ = 0;         // the file could not be read (errno)
    std::vector<uint8_t> held_; // empty: unknown
};

// Start-up, before anything is read or saved: a save past the file-size limit
// fails instead of killing the game, what saves of a killed game left behind
// (temporary files) is cleared away under each folder's lock, and ranking
// saves it cut short are finished.
void PrepareSavedFiles();

// Plain file access for assets (the stream table's default set), saved files,
// and folders. Paths may use '\\' or '/'; a missing exact path falls back to a
// case-insensitive match of each component (Windows data keeps odd cases).
#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "platform/types.h"

using StreamHandle = uintptr_t; // 0 = failure
using FindHandle = intptr_t;    // -1 = failure

// One directory-search result.
struct FindResult {
    char name[260];
    int32_t isDirectory;
    uint32_t sizeLow;
    uint32_t sizeHigh;
    LocalDateTime created;
    LocalDateTime lastWrite;
};

// Seek origins.
constexpr int SEEK_ORIGIN_START = 0;
constexpr int SEEK_ORIGIN_CURRENT = 1;
constexpr int SEEK_ORIGIN_END = 2;

// The plain set: the same twelve operations as the stream table.
StreamHandle PlainFileOpen(const char* path, int cacheFlag, int unused, int asyncFlag);
int PlainFileClose(StreamHandle file);
int64_t PlainFileTell(StreamHandle file);
int PlainFileSeek(StreamHandle file, int64_t offset, int origin);
int64_t PlainFileRead(void* buffer, size_t elementSize, size_t count, StreamHandle file);
int PlainFileEof(StreamHandle file);   // -1 at end (position >= size), else 0
int PlainFileIdle(StreamHandle file);  // reads are synchronous: always 1
int PlainChangeDir(const char* path);
int PlainGetDir(char* buffer, size_t size); // -1 when it does not fit
FindHandle PlainFindFirst(const char* pattern, FindResult* result);
int PlainFindNext(FindHandle find, FindResult* result);
int PlainFindClose(FindHandle find);

// A regular file opened for reads at given offsets: it keeps no position, so
// it may be read from any thread, apart from the stream table. The game path
// is resolved as PlainFileOpen resolves it.
class PositionalFile {
public:
    static std::unique_ptr<PositionalFile> Open(const char* path); // null when missing or not a regular file
    ~PositionalFile();
    PositionalFile(const PositionalFile&) = delete;
    PositionalFile& operator=(const PositionalFile&) = delete;
    uint64_t Size() const { return size_; }
    // Exactly n bytes from offset; false on an error or a short read.
    bool ReadAt(uint64_t offset, void* buffer, size_t n) const;

private:
    PositionalFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
    int fd_;
    uint64_t size_;
};

// Host path of a game path: '\\' -> '/', then each missing component matched
// without regard to ASCII case. The path is returned unchanged where nothing matches.
std::string ResolvePath(const char* path);

// Saved files (settings, scores, replays) never go through the stream layer.

// What reading a saved file found.
enum class SavedFileRead {
    READ,       // a regular file of the record's size: its bytes
    MISSING,    // nothing under the name
    NOT_A_FILE, // a folder, pipe, device or link loop in its place
    TOO_LONG,   // more bytes than the record
    SHORT,      // fewer bytes than the record
    UNREADABLE, // there, but it could not be opened or read (see error)
};
// Reads a saved record of `size` bytes straight into out (the replay file is
// 34 MB: no buffer of its own). Only a regular file is read (links
// followed), opened without waiting on a pipe or device, its size checked
// before reading and never more than size + 1 bytes read. A file of another
// size leaves out untouched; one that changed while it was read may leave
// part of it there (the result is then not READ). error gets errno on
// UNREADABLE, else 0.
SavedFileRead ReadSaveFile(const char* path, void* out, size_t size, int* error = nullptr);
// Something stands under the name (a broken link too), or cannot be ruled out.
bool SavedFileExists(const char* path);
// Which file stands under a saved file's name (links followed): another one
// renamed over it, or it renamed away and back, has another stamp. All zero
// when there is none.
struct SavedFileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t changedNanos = 0; // the inode's change time
    bool operator==(const SavedFileStamp&) const = default;
};
SavedFileStamp StampOfSavedFile(const char* path);
int CreateFolder(const char* name);       // an existing folder is no error

// Keeps the files aside under the first of the suffixes ".bad", ".bad.2", ...
// free for every one of them, never replacing anything: a file stays where it
// is under a second name; what cannot be linked (a folder) is moved. Missing
// files are skipped. The suffix used, or "" when a file could not be kept
// (whatever was moved then is put back).
std::string KeepFilesAside(const std::vector<std::string>& paths);

// Removes a saved file (not a folder), the removal synced: true when nothing
// stands under the name any more.
bool RemoveSavedFile(const char* path);

// Start-up, under the folder's lock: removes the temporary files killed
// saves of path left behind, and puts back the file a killed revertible
// commit had moved away.
void RemoveSaveLeftovers(const char* path);
// A write past the file-size limit then fails, and is reported, instead of
// killing the program.
void IgnoreFileSizeSignal();

// Games sharing a folder take turns at saving into it and at clearing it at
// start-up: an advisory lock on "save.lock" in the folder of a saved file,
// waited for as long as the caller allows. The lock file is made empty and
// never written; only a regular file is taken (never a link, a pipe or a
// device). Where none can be had at all (a file system without locks,
// anything but a lock file this user can open at "save.lock", a read-only
// folder without one) saves go on without taking turns, as if alone, which is
// said once for each folder; what stands there is left as it is. Reading
// saved files needs no lock.
class SaveFolderLock {
public:
    // path: a saved file's game path. waitMillis 0: one try.
    SaveFolderLock(const char* path, int waitMillis);
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;
    // Until the lock goes, no other game saves into the folder; also true
    // where no lock can be had at all: saves then go on as if alone.
    bool Held() const { return state_ == State::HELD || state_ == State::NONE_HERE; }
    // Another game kept it past the wait.
    bool Busy() const { return state_ == State::BUSY; }
    // Neither: there is no folder. When not held, why, for the log.
    const std::string& Failure() const { return failure_; }

private:
    enum class State { HELD, NONE_HERE, BUSY, NO_FOLDER };
    int fd_ = -1;
    State state_ = State::NO_FOLDER;
    std::string failure_;
};

// A save written to "<path>.<process id>.tmp" beside the target, synced, then
// renamed over it: a crash, a full disk or a size limit leaves the old file
// intact, and another game saving the same file has a temporary of its own.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const char* path);
    // Removes the temporary file unless committed, and the previous file
    // kept by CommitRevertibly unless reverted.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    bool Write(const void* data, size_t size);
    bool Finish();             // flushed, synced and closed: all that is left is the rename
    bool Commit();             // Finish, then the rename; false on any error, the old file stays
    // Commit keeping the file it replaces as "<path>.<process id>.old.tmp", for Revert.
    bool CommitRevertibly();
    // After CommitRevertibly: exactly the file that was there before (none:
    // the new one removed).
    bool Revert();
    // After a failure: errno of the step that failed (EIO when it has none).
    int Error() const { return error_; }

private:
    enum class State { WRITING, FINISHED, COMMITTED, FAILED };
    bool Rename(bool keepPrevious);
    bool Fail(int error);
    std::string path_;
    std::string tempPath_;
    std::string previousPath_;
    int fd_ = -1;
    State state_ = State::FAILED;
    int error_ = EINVAL;
    bool tempExists_ = false;
    bool revertible_ = false;    // committed by CommitRevertibly
    bool keepsPrevious_ = false; // previousPath_ holds the replaced file
};
// Through an AtomicFileWriter; error gets its Error() on failure.
bool WriteSaveFile(const char* path, const void* data, size_t size, int* error = nullptr);

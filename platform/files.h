// Plain file access for assets (the stream table's default set), saved files,
// and folders. Paths may use '\\' or '/'; a missing exact path falls back to a
// case-insensitive match of each component (Windows data keeps odd cases).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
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

// Host path of a game path: '\\' -> '/', then each missing component matched
// without regard to ASCII case. The path is returned unchanged where nothing matches.
std::string ResolvePath(const char* path);

// Saved files never go through the stream layer.
FILE* OpenSaveFile(const char* path, const char* mode);
// Reads a whole saved file; false when it is missing or unreadable.
bool ReadSaveFile(const char* path, std::vector<uint8_t>* out);
int CreateFolder(const char* name);       // an existing folder is no error
// Renames a damaged file to path + ".bad" (replacing an older .bad).
bool KeepFileAside(const char* path);

// A save written to a temporary file beside the target, flushed, synced and
// renamed over it on Commit: a crash or a full disk leaves the old file intact.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const char* path);
    ~AtomicFileWriter();                  // discards the temporary file unless committed
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    bool Write(const void* data, size_t size);
    bool Commit();                        // false on any error; the old file stays
private:
    std::string path_;
    std::string tempPath_;
    FILE* file_ = nullptr;
    bool failed_ = false;
};
bool WriteSaveFile(const char* path, const void* data, size_t size);

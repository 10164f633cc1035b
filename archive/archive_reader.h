// One open archive: header check, name lookup, entry streams and searches.
// Every offset, size and count read from the archive is checked against the
// file or image before use; a bad one rejects the archive or the entry.
#pragma once
#include <cstddef>
#include <cstdint>
#include "archive/archive_format.h"
#include <memory>
#include "platform/files.h"
#include "platform/streams.h"

struct ArchiveState {
    ArchiveHeader header{};
    int32_t charKind = 0;             // two-byte rule of the names
    StreamHandle file = 0;            // streaming: the open archive file
    int64_t filePosition = -1;        // where the file stands, -1 unknown
    uint8_t* image = nullptr;         // memory image (caller's)
    uint64_t totalSize = 0;           // file or image size
    uint8_t* block = nullptr;         // header block (owned when streaming)
    uint32_t currentDir = 0;          // offset in the dir table
    uint8_t key[ARCHIVE_KEY_SIZE]{};
    int32_t inMemory = 0;
    bool isOpen = false;
};

// Largest entry (decoded) and header block served, far above any real asset:
// a claimed size beyond it is refused before anything is allocated.
constexpr uint32_t ARCHIVE_ENTRY_SIZE_LIMIT = 256u << 20;
// Sets the limit (fuzzing and tests lower it); returns the one it replaces.
uint32_t SetArchiveEntrySizeLimit(uint32_t bytes);

constexpr size_t ARCHIVE_SEARCH_NAME_MAX = 1024;  // padded bytes
constexpr size_t ARCHIVE_PATTERN_MAX = 260;       // with its zero byte

// The lookup form of one path component, built like a name record.
struct ArchiveSearchName {
    uint8_t name[ARCHIVE_SEARCH_NAME_MAX];
    uint16_t parity;
    uint16_t units;
};

struct ArchiveStream {
    ArchiveState* archive = nullptr;
    ArchiveFileEntry entry{};
    uint8_t* contents = nullptr;      // decoded contents of a compressed entry
    int32_t eof = 0;
    uint32_t position = 0;
    int32_t async = 0;                // kept only: reads complete at once here
};

struct ArchiveFindRecord {
    ArchiveState* archive;
    char pattern[ARCHIVE_PATTERN_MAX];  // upper-cased
    uint32_t dir;
    uint32_t next;                      // 0 ".", 1 "..", 2 + i entry i
};

void ResetArchiveState(ArchiveState* state);
int OpenArchiveStreaming(ArchiveState* state, const char* path, const char* keyString);
// Descrambles the image in place while open; CloseArchive scrambles it back.
int OpenArchiveFromMemory(ArchiveState* state, uint8_t* image, size_t imageSize,
                          const char* keyString);
int CloseArchive(ArchiveState* state);
uint8_t* GetArchiveImage(const ArchiveState* state);

// -1 when the component does not fit; length gets its bytes.
int MakeArchiveSearchName(ArchiveSearchName* out, const ArchiveState* state,
                          const char* component, size_t* length);
int ChangeArchiveDir(ArchiveState* state, const char* path, bool restore);
int FindArchiveFileEntry(const char* path, ArchiveState* state, ArchiveFileEntry* out);
int GetArchiveFileLocation(ArchiveState* state, const char* path, uint64_t* offset,
                           uint32_t* size);

int OpenFileInArchive(ArchiveStream* stream, ArchiveState* state, const char* path, int async);
// The source of a whole entry of a streaming archive, read apart from the
// open archive (archiveFile is its file, opened anew): a compressed entry is
// decoded straight into the buffer that is kept, its block read a piece at a
// time. Null when the entry is missing or refused.
std::unique_ptr<AssetSource> LocateArchiveAsset(ArchiveState* state, const char* archiveFile, const char* path);
int64_t ReadArchiveStream(ArchiveStream* stream, void* buffer, size_t count);
int SeekArchiveStream(ArchiveStream* stream, int64_t offset, int origin);
int64_t TellArchiveStream(ArchiveStream* stream);
int ArchiveStreamEof(ArchiveStream* stream);
int ArchiveStreamIdle(ArchiveStream* stream);
int CloseArchiveStream(ArchiveStream* stream);

// nullptr when nothing matches; free with DeleteArchiveFind.
ArchiveFindRecord* ArchiveFindFirst(ArchiveState* state, const char* pattern, FindResult* result);
int ArchiveFindNext(ArchiveFindRecord* find, FindResult* result);
void DeleteArchiveFind(ArchiveFindRecord* find);

// 0 when the name matches the pattern ('*' and '?'), else -1.
int MatchArchiveWildcard(const char* name, const char* pattern, int charKind);

// The stream table through which every asset is opened, the six-operation
// stream sets loaders read through, and memory streams. The archive reader
// installs its own table; until then the plain set is active.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include "platform/files.h"

// A whole asset in one buffer that is kept as it is: the read, or the
// archive's decode, writes straight into it and nothing copies it after.
class AssetBytes {
public:
    AssetBytes() = default;
    AssetBytes(AssetBytes&& other) noexcept;
    AssetBytes& operator=(AssetBytes&& other) noexcept;
    AssetBytes(const AssetBytes&) = delete;
    AssetBytes& operator=(const AssetBytes&) = delete;
    ~AssetBytes();
    // size bytes, not yet written; throws std::bad_alloc when there is no
    // memory for them.
    void Allocate(size_t size);
    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Where a whole asset's bytes are, found on the game thread through the
// stream table; Read may then run on any thread, as it opened its own file
// and shares nothing with the table. Read checks cancel between pieces and
// gives up (false) once it is set; it throws std::bad_alloc when there is no
// memory for the bytes.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual uint64_t Size() const = 0;  // of the bytes Read gives
    // Its first n bytes (fewer when it is shorter) without the rest, as the
    // loader weighs a decode before it starts: how many, -1 when unreadable.
    virtual int64_t ReadHead(uint8_t* out, size_t n) = 0;
    virtual bool Read(AssetBytes* out, const std::atomic<bool>& cancel) = 0;
};

struct StreamFunctions {
    StreamHandle (*open)(const char* path, int cacheFlag, int unused, int asyncFlag);
    int (*close)(StreamHandle h);
    int64_t (*tell)(StreamHandle h);
    int (*seek)(StreamHandle h, int64_t offset, int origin);
    int64_t (*read)(void* buffer, size_t elementSize, size_t count, StreamHandle h);
    int (*eof)(StreamHandle h);
    int (*idle)(StreamHandle h);
    int (*changeDir)(const char* path);
    int (*getDir)(char* buffer, size_t size);
    FindHandle (*findFirst)(const char* pattern, FindResult* result);
    int (*findNext)(FindHandle find, FindResult* result);
    int (*findClose)(FindHandle find);
    // The source of a whole asset; null when it is missing or unreadable.
    std::unique_ptr<AssetSource> (*locate)(const char* path);
};

extern StreamFunctions ActiveStreamFunctions;
const StreamFunctions& PlainStreamFunctions();

StreamHandle StreamOpen(const char* path, int cacheFlag, int unused, int asyncFlag);
int StreamClose(StreamHandle h);
int64_t StreamTell(StreamHandle h);
int StreamSeek(StreamHandle h, int64_t offset, int origin);
int64_t StreamRead(void* buffer, size_t elementSize, size_t count, StreamHandle h);
int StreamEof(StreamHandle h);
int StreamIdle(StreamHandle h);

// A loader pairs a set with a stream value: a StreamOpen handle with the file
// set, a MemoryStream* (as uintptr_t) with the memory set.
struct StreamOps {
    int64_t (*tell)(uintptr_t stream);
    int (*seek)(uintptr_t stream, int64_t offset, int origin);
    int64_t (*read)(void* buffer, size_t elementSize, size_t count, uintptr_t stream);
    int (*eof)(uintptr_t stream);
    int (*idle)(uintptr_t stream);
    int (*close)(uintptr_t stream);
};
const StreamOps& GetFileStreamOps();
const StreamOps& GetMemoryStreamOps();

// Reads over data it does not own.
struct MemoryStream {
    const uint8_t* data;
    uint32_t size;
    uint32_t position;
    int32_t eof;
};
MemoryStream* OpenMemoryStream(const void* data, uint32_t size); // null on failure
int CloseMemoryStream(MemoryStream* stream);                      // frees the record only
int64_t MemoryStreamTell(uintptr_t stream);
int MemoryStreamSeek(uintptr_t stream, int64_t offset, int origin);
int64_t MemoryStreamRead(void* buffer, size_t elementSize, size_t count, uintptr_t stream);
int MemoryStreamEof(uintptr_t stream);
int MemoryStreamIdle(uintptr_t stream);

// The source of a whole asset through the active table, and the plain set's
// own (a file on disk).
std::unique_ptr<AssetSource> LocateAsset(const char* path);
std::unique_ptr<AssetSource> LocatePlainAsset(const char* path);
// Reads a whole asset through the active table, here and now; false when
// missing or unreadable, std::bad_alloc when there is no memory for it.
bool ReadWholeStream(const char* path, AssetBytes* out);

// InitKit and ShutdownKit call these (the archive reader registers them), so
// the platform does not depend on the reader.
struct StreamLayerHooks {
    void (*startup)();   // flush the archive cache, install the table
    void (*shutdown)();  // flush the archive cache
};
void SetStreamLayerHooks(const StreamLayerHooks& hooks);

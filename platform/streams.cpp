// The stream table every asset is opened through, its dispatchers, the two
// six-operation sets loaders read with, and memory streams.
#include "platform/streams.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include "platform/archive_support.h"
#include "platform/decode_threads.h"
#include "platform/internal.h"

namespace {

// The default table that ActiveStreamFunctions starts as, and that PlainStreamFunctions hands
// back.
constexpr StreamFunctions PLAIN_SET = {
    PlainFileOpen, PlainFileClose, PlainFileTell, PlainFileSeek, PlainFileRead, PlainFileEof,
    PlainFileIdle, PlainChangeDir, PlainGetDir, PlainFindFirst, PlainFindNext, PlainFindClose,
    LocatePlainAsset,
};

// Pieces a whole file is read in, so a cancel is seen soon.
constexpr size_t kReadPiece = size_t{1} << 20;

class PlainAssetSource : public AssetSource {
public:
    explicit PlainAssetSource(std::unique_ptr<PositionalFile> file) : file_(std::move(file)) {}
    uint64_t Size() const override { return file_->Size(); }
    // Reads at most the file's size from offset 0 and returns that byte count, or -1 if the read
    // fails.
    int64_t ReadHead(uint8_t* out, size_t n) override {
        const size_t head = static_cast<size_t>(std::min<uint64_t>(n, file_->Size()));
        return file_->ReadAt(0, out, head) ? static_cast<int64_t>(head) : -1;
    }
    // A zero-length file allocates and returns true without reading. On cancel or a failed piece
    // it returns false, leaving out allocated but only partly filled. The cancel flag is checked
    // before each 1 MiB piece.
    bool Read(AssetBytes* out, const std::atomic<bool>& cancel) override {
        const uint64_t size = file_->Size();
        if (size > SIZE_MAX) throw std::bad_alloc();
        out->Allocate(static_cast<size_t>(size));
        for (size_t at = 0; at < out->size(); at += kReadPiece) {
            if (cancel.load(std::memory_order_relaxed)) return false;
            if (!file_->ReadAt(at, out->data() + at, std::min(kReadPiece, out->size() - at))) return false;
        }
        return true;
    }

private:
    std::unique_ptr<PositionalFile> file_;
};

StreamLayerHooks g_hooks = {nullptr, nullptr};
// Holds the working directory seen at startup. It is restored at shutdown only if getDir
// succeeded.
char g_startFolder[256];
bool g_startFolderKnown = false;

MemoryStream* AsMemory(uintptr_t stream) {
    return reinterpret_cast<MemoryStream*>(stream);
}

// Adapts the handle-typed close slot of StreamOps to CloseMemoryStream.
int CloseMemoryStreamOp(uintptr_t stream) {
    return CloseMemoryStream(AsMemory(stream));
}

// The file ops go through the dispatchers below, so they follow whichever set is active when they
// are called, not when the table was built.
constexpr StreamOps FILE_OPS = {StreamTell, StreamSeek, StreamRead, StreamEof, StreamIdle, StreamClose};
constexpr StreamOps MEMORY_OPS = {MemoryStreamTell, MemoryStreamSeek, MemoryStreamRead,
                                  MemoryStreamEof, MemoryStreamIdle, CloseMemoryStreamOp};

} // namespace

// Every Stream* dispatcher reads this table on each call, so replacing it redirects all later
// opens, reads and directory calls.
StreamFunctions ActiveStreamFunctions = PLAIN_SET;

const StreamFunctions& PlainStreamFunctions() {
    return PLAIN_SET;
}

StreamHandle StreamOpen(const char* path, int cacheFlag, int unused, int asyncFlag) {
    return ActiveStreamFunctions.open(path, cacheFlag, unused, asyncFlag);
}
int StreamClose(StreamHandle h) {
    return ActiveStreamFunctions.close(h);
}
int64_t StreamTell(StreamHandle h) {
    return ActiveStreamFunctions.tell(h);
}
int StreamSeek(StreamHandle h, int64_t offset, int origin) {
    return ActiveStreamFunctions.seek(h, offset, origin);
}
int64_t StreamRead(void* buffer, size_t elementSize, size_t count, StreamHandle h) {
    return ActiveStreamFunctions.read(buffer, elementSize, count, h);
}
int StreamEof(StreamHandle h) {
    return ActiveStreamFunctions.eof(h);
}
int StreamIdle(StreamHandle h) {
    return ActiveStreamFunctions.idle(h);
}

const StreamOps& GetFileStreamOps() {
    return FILE_OPS;
}
const StreamOps& GetMemoryStreamOps() {
    return MEMORY_OPS;
}

// A null pointer is accepted only with size 0. The stream keeps the caller's pointer, so that
// memory must outlive it. An allocation failure returns null instead of throwing.
MemoryStream* OpenMemoryStream(const void* data, uint32_t size) {
    if (!data && size) return nullptr;
    return new (std::nothrow) MemoryStream{static_cast<const uint8_t*>(data), size, 0, 0};
}

int CloseMemoryStream(MemoryStream* stream) {
    delete stream;
    return 0;
}

int64_t MemoryStreamTell(uintptr_t stream) {
    MemoryStream* m = AsMemory(stream);
    return m ? static_cast<int64_t>(m->position) : -1;
}

int MemoryStreamSeek(uintptr_t stream, int64_t offset, int origin) {
    MemoryStream* m = AsMemory(stream);
    if (!m || origin < SEEK_ORIGIN_START || origin > SEEK_ORIGIN_END) return -1;
    // Example: with size 100 and position 40, a current-relative offset of -60 clamps to 0 and one
    // of 70 clamps to 100.
    int64_t base = origin == SEEK_ORIGIN_START ? 0 : origin == SEEK_ORIGIN_CURRENT ? m->position : m->size;
    // Clamped without overflow even for offsets near the int64 limits.
    int64_t target = offset < -base ? 0 : offset > int64_t{m->size} - base ? int64_t{m->size} : base + offset;
    m->position = static_cast<uint32_t>(target);
    // Any successful seek clears the end flag, even when it lands at the end.
    m->eof = 0;
    return 0;
}

// Counts whole elements only, like the file and archive reads: the bytes of
// a trailing partial element are still delivered and consumed.
int64_t MemoryStreamRead(void* buffer, size_t elementSize, size_t count, uintptr_t stream) {
    MemoryStream* m = AsMemory(stream);
    if (!m) return -1;
    // The end flag is set only by a read that starts at or past the end, not by one that just
    // reaches it.
    if (m->position >= m->size) {
        m->eof = 1;
        return 0;
    }
    if (count == 0 || elementSize == 0) return 0;
    if (!buffer) return -1;
    size_t remaining = m->size - m->position;
    size_t elements = count;
    size_t bytes = 0;
    // Comparing against remaining / count avoids multiplying elementSize by count. For example,
    // with 10 bytes left and 3 elements of 4 asked for, 4 > 3, so 2 elements (8 bytes) are copied.
    if (elementSize > remaining / count) { // fewer bytes remain than asked for
        elements = remaining / elementSize;
        bytes = elements ? elements * elementSize : remaining;
    } else {
        bytes = elementSize * count;
    }
    std::memcpy(buffer, m->data + m->position, bytes);
    m->position += static_cast<uint32_t>(bytes);
    m->eof = 0;
    return static_cast<int64_t>(elements);
}

int MemoryStreamEof(uintptr_t stream) {
    MemoryStream* m = AsMemory(stream);
    return m ? m->eof : -1;
}

// A memory stream never waits on I/O, so any valid handle reports 1.
int MemoryStreamIdle(uintptr_t stream) {
    return AsMemory(stream) ? 1 : -1;
}

// The moved-from object is left empty, so its destructor frees nothing.
AssetBytes::AssetBytes(AssetBytes&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
}

AssetBytes& AssetBytes::operator=(AssetBytes&& other) noexcept {
    // Guards self-move, which would otherwise free the buffer it is about to keep.
    if (this != &other) {
        FreeKitMemory(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

AssetBytes::~AssetBytes() { FreeKitMemory(data_); }

void AssetBytes::Allocate(size_t size) {
    FreeKitMemory(data_);
    size_ = 0;
    plat::detail::CheckDecodeMemory(size);
    // A size of 0 still requests 1 byte, so a null result can only mean the allocation failed.
    data_ = static_cast<uint8_t*>(AllocKitMemory(size ? size : 1));
    if (!data_) throw std::bad_alloc();
    size_ = size;
}

std::unique_ptr<AssetSource> LocatePlainAsset(const char* path) {
    std::unique_ptr<PositionalFile> file = PositionalFile::Open(path);
    if (!file) return nullptr;
    return std::make_unique<PlainAssetSource>(std::move(file));
}

std::unique_ptr<AssetSource> LocateAsset(const char* path) {
    // Returns null for a null path or when the active set has no locate function.
    if (!path || !ActiveStreamFunctions.locate) return nullptr;
    return ActiveStreamFunctions.locate(path);
}

bool ReadWholeStream(const char* path, AssetBytes* out) {
    if (!out) return false;
    std::unique_ptr<AssetSource> source = LocateAsset(path);
    // The cancel flag is never set, so only a read error stops the read. Bytes land in a temporary
    // first, so out is left untouched on failure.
    const std::atomic<bool> never{false};
    AssetBytes bytes;
    if (!source || !source->Read(&bytes, never)) return false;
    *out = std::move(bytes);
    return true;
}

void SetStreamLayerHooks(const StreamLayerHooks& hooks) {
    g_hooks = hooks;
}

namespace plat::detail {

// The startup hook runs before the directory is recorded, and that directory is read through
// whatever set is active at that moment.
void StreamLayerStartup() {
    if (g_hooks.startup) g_hooks.startup();
    g_startFolderKnown = ActiveStreamFunctions.getDir(g_startFolder, sizeof(g_startFolder)) == 0;
}

// The start folder is restored before the shutdown hook runs, mirroring the order used at startup.
void StreamLayerShutdown() {
    if (g_startFolderKnown) ActiveStreamFunctions.changeDir(g_startFolder);
    g_startFolderKnown = false;
    if (g_hooks.shutdown) g_hooks.shutdown();
}

} // namespace plat::detail

// The routed stream set, the archive cache and the archive settings.
#include "archive/stream_routing.h"

#include <sys/stat.h>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "platform/log.h"

namespace {

// inArchive selects between the plain file handle and the archive stream; archiveIndex names the
// cached archive whose reference this record holds.
struct OpenFileRecord {
    int32_t inArchive = 0;
    StreamHandle file = 0;       // on disk
    int32_t archiveIndex = -1;   // in an archive
    ArchiveStream stream;
};

// references counts the streams, finds and routes holding the archive; path is the resolved file
// path and serves as the cache key.
struct CachedArchive {
    int32_t references = 0;
    ArchiveState state;
    std::string path;
};

// A find in progress, split like OpenFileRecord: archiveFind with its archive reference, or
// plainFind.
struct RoutedFindRecord {
    int32_t inArchive = 0;
    int32_t archiveIndex = -1;
    ArchiveFindRecord* archiveFind = nullptr;
    FindHandle plainFind = -1;
};

constexpr size_t EXTENSION_MAX = 63;
constexpr int ROUTE_NOT_ARCHIVED = -1;
// ROUTE_NOT_ARCHIVED equals the -1 that AcquireArchive returns, so an archive that cannot be
// opened is treated as absent.
constexpr int ROUTE_FAILED = -2;  // the path cannot be handled at all

struct ArchiveSettings {
    // Stored without a dot; a length of 0 means the default "ARC".
    char extension[EXTENSION_MAX + 1] = {};
    size_t extensionLength = 0;
    bool keyGiven = false;
    char key[ARCHIVE_KEY_SIZE + 1] = {};
    // Routing cache: the last archive found and the folder it stands for.
    int cachedIndex = -1;
    std::string cachedArchivePath;
    std::string cachedPrefix;
};

// Slots are found by linear search; g_openFileCount counts the filled ones.
std::array<std::unique_ptr<OpenFileRecord>, OPEN_FILE_LIMIT> g_openFiles;
int g_openFileCount = 0;
std::array<std::unique_ptr<CachedArchive>, ARCHIVE_CACHE_LIMIT> g_archives;
int g_archiveCount = 0;
std::array<std::unique_ptr<RoutedFindRecord>, ROUTED_FIND_LIMIT> g_finds;
ArchiveSettings g_settings;

// The set that SelectStreamFunctions installs when given nullptr.
const StreamFunctions ROUTED_SET = {
    OpenRoutedStream, RoutedStreamClose, RoutedStreamTell, RoutedStreamSeek,
    RoutedStreamRead, RoutedStreamEof,   RoutedStreamIdle, StreamChangeDir,
    StreamGetDir,     RoutedFindFirst,   RoutedFindNext,   RoutedFindClose,
    LocateRoutedAsset,
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Closes and frees each cached archive with no references; archives still in use stay.
void ReleaseUnusedArchives() {
    for (auto& slot : g_archives) {
        if (!slot || slot->references > 0) continue;
        CloseArchive(&slot->state);
        slot.reset();
        --g_archiveCount;
    }
}

// Only lowers the count; an archive is closed later, when the cache is full or flushed. Bad
// indexes and counts already at 0 are ignored.
void ReleaseArchive(int index) {
    if (index < 0 || index >= ARCHIVE_CACHE_LIMIT || !g_archives[index]) return;
    if (g_archives[index]->references > 0) --g_archives[index]->references;
}

// Returns a cache index with one more reference, or -1. It tries the hint first, then any slot
// with the same path, and only then opens the file anew, after evicting unused archives if the
// cache is full.
int AcquireArchive(int hint, const std::string& path) {
    if (hint >= 0 && hint < ARCHIVE_CACHE_LIMIT && g_archives[hint] && g_archives[hint]->path == path) {
        ++g_archives[hint]->references;
        return hint;
    }
    for (int i = 0; i < ARCHIVE_CACHE_LIMIT; ++i) {
        if (g_archives[i] && g_archives[i]->path == path) {
            ++g_archives[i]->references;
            return i;
        }
    }
    if (g_archiveCount >= ARCHIVE_CACHE_LIMIT) ReleaseUnusedArchives();
    if (g_archiveCount >= ARCHIVE_CACHE_LIMIT) return -1;
    std::unique_ptr<CachedArchive> cached(new (std::nothrow) CachedArchive);
    if (!cached) return -1;
    // A key left null opens with no key; a key that was set, even to "", is passed as given.
    // Archives already cached keep the key they were opened with.
    const char* key = g_settings.keyGiven ? g_settings.key : nullptr;
    if (OpenArchiveStreaming(&cached->state, path.c_str(), key) != 0) return -1;
    for (int i = 0; i < ARCHIVE_CACHE_LIMIT; ++i) {
        if (g_archives[i]) continue;
        cached->references = 1;
        cached->path = path;
        g_archives[i] = std::move(cached);
        ++g_archiveCount;
        return i;
    }
    // With no free slot, the new archive is closed before its state is freed.
    CloseArchive(&cached->state);
    return -1;
}

// The archive that stands for the folder `folder`, looked up without regard
// to case in its parent folder.
int ProbeArchive(const std::string& folder, std::string* archivePath) {
    const char* extension = g_settings.extensionLength ? g_settings.extension : "ARC";
    std::string candidate = folder + "." + extension;
    // A name that is too long fails the whole route; a missing or non-regular file only means the
    // folder is not archived.
    if (candidate.size() >= ROUTE_PATH_MAX) return ROUTE_FAILED;
    std::string resolved = ResolvePath(candidate.c_str());
    struct stat st;
    if (resolved.size() >= ROUTE_PATH_MAX || stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return ROUTE_NOT_ARCHIVED;
    int index = AcquireArchive(-1, resolved);
    if (index >= 0) *archivePath = resolved;
    return index;
}

OpenFileRecord* GetOpenFile(StreamHandle h) {
    // The top four bits must carry OPEN_FILE_HANDLE_BITS and the low 28 bits the slot, the form
    // that OpenRoutedStream returns.
    if ((h & ~uintptr_t(0x0FFFFFFF)) != OPEN_FILE_HANDLE_BITS) return nullptr;
    size_t index = h & 0x0FFFFFFF;
    return index < g_openFiles.size() ? g_openFiles[index].get() : nullptr;
}

// Find handles are plain slot indexes, with no tag bits.
RoutedFindRecord* GetFind(FindHandle find) {
    return find >= 0 && find < ROUTED_FIND_LIMIT ? g_finds[size_t(find)].get() : nullptr;
}

void StartupStreamLayer() {
    FlushArchiveCache();
    SelectStreamFunctions(nullptr);
}

void ShutdownStreamLayer() { FlushArchiveCache(); }

}  // namespace

// A null text, or one longer than 63 bytes, clears the extension, which brings back "ARC"; the
// result is always 0.
int SetArchiveExtension(const char* text) {
    size_t length = text ? strnlen(text, EXTENSION_MAX + 1) : 0;
    if (length > EXTENSION_MAX) length = 0;
    memcpy(g_settings.extension, text ? text : "", length);
    g_settings.extension[length] = '\0';
    g_settings.extensionLength = length;
    return 0;
}

// Truncated to ARCHIVE_KEY_SIZE bytes; nullptr clears the key.
int SetArchiveKey(const char* text) {
    g_settings.keyGiven = text != nullptr;
    size_t length = text ? strnlen(text, ARCHIVE_KEY_SIZE) : 0;
    memcpy(g_settings.key, text ? text : "", length);
    g_settings.key[length] = '\0';
    return 0;
}

void InstallArchiveStreamLayer() { SetStreamLayerHooks({StartupStreamLayer, ShutdownStreamLayer}); }

int SelectStreamFunctions(const StreamFunctions* table) {
    ActiveStreamFunctions = table ? *table : ROUTED_SET;
    return 0;
}

const StreamFunctions& RoutedStreamFunctions() { return ROUTED_SET; }

// Only unreferenced archives close; the routing cache keeps its path and prefix and reopens the
// archive by path.
int FlushArchiveCache() {
    ReleaseUnusedArchives();
    return 0;
}

int OpenFileCount() { return g_openFileCount; }
int CachedArchiveCount() { return g_archiveCount; }

namespace {

// `path` taken from the working folder `cwd` (an absolute path).
bool JoinFullPath(const char* cwd, const char* path, std::string* out) {
    std::string result;
    const char* p = path ? path : "";
    if (!IsSeparator(p[0])) {
        result = cwd;
        // A trailing '/' is dropped, so a cwd of "/" starts as "" and each component adds its own
        // '/'.
        if (!result.empty() && result.back() == '/') result.pop_back();
    }
    // Components split at '/' or '\'; empty ones and "." are dropped, and ".." removes the last
    // one without going above the root. With cwd "/game", the path "data\..\img/./a.png" gives
    // "/game/img/a.png".
    while (*p) {
        while (IsSeparator(*p)) ++p;
        const char* end = p;
        while (*end && !IsSeparator(*end)) ++end;
        size_t length = size_t(end - p);
        if (length == 2 && p[0] == '.' && p[1] == '.') {
            result.erase(result.empty() ? 0 : result.rfind('/'));
        } else if (length && !(length == 1 && p[0] == '.')) {
            result.append("/").append(p, length);
            // Only appends are checked, since ".." can only shorten the result.
            if (result.size() >= ROUTE_PATH_MAX) return false;
        }
        p = end;
    }
    // A path that reduces to nothing is the root.
    if (result.empty()) result = "/";
    *out = std::move(result);
    return true;
}

}  // namespace

bool BuildFullPath(const char* path, std::string* out) {
    char cwd[ROUTE_PATH_MAX];
    return PlainGetDir(cwd, sizeof cwd) == 0 && JoinFullPath(cwd, path, out);
}

// On success returns a cache index holding one reference, which the caller must release, and sets
// nameInArchive to the rest of the path with '/' separators; otherwise returns ROUTE_NOT_ARCHIVED
// or ROUTE_FAILED.
int RouteArchivePath(const char* path, std::string* nameInArchive) {
    char cwd[ROUTE_PATH_MAX];
    std::string full;
    if (PlainGetDir(cwd, sizeof cwd) != 0 || !JoinFullPath(cwd, path, &full)) return ROUTE_FAILED;
    // Only the game's own folders, at or below the working folder, are probed.
    std::string base = strcmp(cwd, "/") == 0 ? "" : cwd;
    // full must lie strictly below base: with cwd "/game", "/game/data/a" passes, while "/game"
    // and "/gamedata/a" do not.
    if (full.size() <= base.size() || full.compare(0, base.size(), base) != 0 ||
        full[base.size()] != '/')
        return ROUTE_NOT_ARCHIVED;

    const std::string& prefix = g_settings.cachedPrefix;
    // A path below the cached folder reuses its archive without probing. The prefix must still lie
    // below the working folder, so it is skipped after moving into that folder.
    if (!prefix.empty() && prefix.size() > base.size() && full.size() > prefix.size() &&
        full[prefix.size()] == '/' && full.compare(0, prefix.size(), prefix) == 0) {
        int index = AcquireArchive(g_settings.cachedIndex, g_settings.cachedArchivePath);
        // If the cached archive cannot be acquired, the path counts as not archived, and deeper
        // folders are not probed.
        if (index < 0) return ROUTE_NOT_ARCHIVED;
        *nameInArchive = full.substr(prefix.size() + 1);
        return index;
    }

    // Outermost folder first: an archive inside an archived folder is never used.
    for (size_t end = full.find('/', base.size() + 1); end != std::string::npos;
         end = full.find('/', end + 1)) {
        // Only folders are probed, never the final name. For "/game/data/img/a.png" it tries
        // "/game/data.ARC", then "/game/data/img.ARC"; on the first hit the name in the archive is
        // the rest, such as "img/a.png".
        std::string folder = full.substr(0, end);
        std::string archivePath;
        int index = ProbeArchive(folder, &archivePath);
        if (index == ROUTE_FAILED) return ROUTE_FAILED;
        if (index < 0) continue;
        g_settings.cachedIndex = index;
        g_settings.cachedArchivePath = archivePath;
        g_settings.cachedPrefix = folder;
        *nameInArchive = full.substr(end + 1);
        return index;
    }
    return ROUTE_NOT_ARCHIVED;
}

// Returns 0 on failure, else the slot tagged with OPEN_FILE_HANDLE_BITS.
StreamHandle OpenRoutedStream(const char* path, int cacheFlag, int unused, int asyncFlag) {
    if (g_openFileCount >= OPEN_FILE_LIMIT) {
        WriteLogLine("同時に開けるファイルの数が限界を超えました\n");
        return 0;
    }
    size_t slot = 0;
    while (slot < g_openFiles.size() && g_openFiles[slot]) ++slot;
    std::unique_ptr<OpenFileRecord> record(new (std::nothrow) OpenFileRecord);
    if (slot == g_openFiles.size() || !record) {
        WriteLogLine("ファイルの情報を格納するメモリの確保に失敗しました\n");
        return 0;
    }
    // Early returns free the record through its unique_ptr.
    if (!path) return 0;
    std::string name;
    int index = RouteArchivePath(path, &name);
    if (index == ROUTE_FAILED) return 0;
    if (index >= 0) {
        // Inside an archived folder the archive is the only place looked at.
        record->inArchive = 1;
        record->archiveIndex = index;
        if (OpenFileInArchive(&record->stream, &g_archives[index]->state, name.c_str(), asyncFlag) != 0) {
            // The route's reference is dropped when the entry cannot be opened; on success the
            // record keeps it until close.
            ReleaseArchive(index);
            return 0;
        }
    } else {
        // A plain file is opened by the path as given, not by the joined full path.
        record->file = PlainFileOpen(path, cacheFlag, unused, asyncFlag);
        if (!record->file) return 0;
    }
    g_openFiles[slot] = std::move(record);
    ++g_openFileCount;
    return StreamHandle(slot) | OPEN_FILE_HANDLE_BITS;
}

std::unique_ptr<AssetSource> LocateRoutedAsset(const char* path) {
    if (!path) return nullptr;
    std::string name;
    const int index = RouteArchivePath(path, &name);
    if (index == ROUTE_FAILED) return nullptr;
    if (index < 0) return LocatePlainAsset(path);
    // Inside an archived folder the archive is the only place looked at.
    CachedArchive& archive = *g_archives[index];
    // The reference is held only while the source is built; the source reads the archive file
    // reopened by its path, not the cached state.
    std::unique_ptr<AssetSource> source = LocateArchiveAsset(&archive.state, archive.path.c_str(), name.c_str());
    ReleaseArchive(index);
    return source;
}

int RoutedStreamClose(StreamHandle h) {
    OpenFileRecord* record = GetOpenFile(h);
    if (!record) return -1;
    if (record->inArchive) {
        // The state stays valid after the release, because archives are closed only in
        // ReleaseUnusedArchives.
        ReleaseArchive(record->archiveIndex);
        CloseArchiveStream(&record->stream);
    } else {
        PlainFileClose(record->file);
    }
    // The slot is the low 28 bits that GetOpenFile already checked.
    g_openFiles[h & 0x0FFFFFFF].reset();
    --g_openFileCount;
    return 0;
}

int64_t RoutedStreamTell(StreamHandle h) {
    OpenFileRecord* r = GetOpenFile(h);
    if (!r) return -1;
    return r->inArchive ? TellArchiveStream(&r->stream) : PlainFileTell(r->file);
}

int RoutedStreamSeek(StreamHandle h, int64_t offset, int origin) {
    OpenFileRecord* r = GetOpenFile(h);
    if (!r) return -1;
    return r->inArchive ? SeekArchiveStream(&r->stream, offset, origin)
                        : PlainFileSeek(r->file, offset, origin);
}

int64_t RoutedStreamRead(void* buffer, size_t elementSize, size_t count, StreamHandle h) {
    OpenFileRecord* r = GetOpenFile(h);
    if (!r) return -1;
    if (!r->inArchive) return PlainFileRead(buffer, elementSize, count, r->file);
    // An element size of 0 returns 0 without touching the stream.
    if (elementSize == 0) return 0;
    // A count of 0 still goes to the entry: at its end it sets the end flag.
    size_t bytes;
    // An overflowing product asks for all that the entry holds. With elementSize 4, count 3 and 10
    // bytes left, it reads 10 bytes and returns 2.
    if (__builtin_mul_overflow(elementSize, count, &bytes)) bytes = SIZE_MAX;
    int64_t read = ReadArchiveStream(&r->stream, buffer, bytes);
    // A trailing partial element is delivered and consumed but not counted.
    return read < 0 ? -1 : read / int64_t(elementSize);
}

int RoutedStreamEof(StreamHandle h) {
    OpenFileRecord* r = GetOpenFile(h);
    if (!r) return -1;
    return r->inArchive ? ArchiveStreamEof(&r->stream) : PlainFileEof(r->file);
}

int RoutedStreamIdle(StreamHandle h) {
    OpenFileRecord* r = GetOpenFile(h);
    if (!r) return -1;
    return r->inArchive ? ArchiveStreamIdle(&r->stream) : PlainFileIdle(r->file);
}

// Directory changes go only to the plain layer, but they move the base that RouteArchivePath
// compares against.
int StreamChangeDir(const char* path) { return PlainChangeDir(path); }

int StreamGetDir(char* buffer, size_t size) { return PlainGetDir(buffer, size); }

// The pattern is routed like a path, so inside an archived folder only the archive's entries are
// matched; returns the slot index or -1.
FindHandle RoutedFindFirst(const char* pattern, FindResult* result) {
    if (!pattern || !result) return -1;
    size_t slot = 0;
    while (slot < g_finds.size() && g_finds[slot]) ++slot;
    std::unique_ptr<RoutedFindRecord> record(new (std::nothrow) RoutedFindRecord);
    if (slot == g_finds.size() || !record) return -1;
    std::string name;
    int index = RouteArchivePath(pattern, &name);
    if (index == ROUTE_FAILED) return -1;
    if (index >= 0) {
        record->inArchive = 1;
        record->archiveIndex = index;
        record->archiveFind = ArchiveFindFirst(&g_archives[index]->state, name.c_str(), result);
        if (!record->archiveFind) {
            // As with streams, a failure drops the route's reference.
            ReleaseArchive(index);
            return -1;
        }
    } else {
        record->plainFind = PlainFindFirst(pattern, result);
        if (record->plainFind == -1) return -1;
    }
    g_finds[slot] = std::move(record);
    return FindHandle(slot);
}

int RoutedFindNext(FindHandle find, FindResult* result) {
    RoutedFindRecord* r = GetFind(find);
    if (!r) return -1;
    return r->inArchive ? ArchiveFindNext(r->archiveFind, result) : PlainFindNext(r->plainFind, result);
}

int RoutedFindClose(FindHandle find) {
    RoutedFindRecord* r = GetFind(find);
    if (!r) return -1;
    if (r->inArchive) {
        // Deletes the find before releasing its archive reference.
        DeleteArchiveFind(r->archiveFind);
        ReleaseArchive(r->archiveIndex);
    } else {
        PlainFindClose(r->plainFind);
    }
    g_finds[size_t(find)].reset();
    return 0;
}

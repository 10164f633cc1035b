// The plain file set: binary reads of files on disk, the working folder and
// directory searches. Game paths come from Windows data: '\\' separators and
// names whose case differs from the files on disk.
#include "platform/files.h"
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include "platform/archive_support.h"
#include "platform/decode_threads.h"
#include "platform/handle_table.h"
#include "platform/internal.h"

namespace {

using plat::detail::HandleTable;

// Owns one FILE and closes it in its destructor. It cannot be copied, so only the handle table's
// entry closes it.
struct PlainFile {
    explicit PlainFile(FILE* f) : file(f) {}
    PlainFile(const PlainFile&) = delete;
    PlainFile& operator=(const PlainFile&) = delete;
    ~PlainFile() { std::fclose(file); }
    FILE* file;
};

// All matches are gathered at the first call. next indexes the one PlainFindNext hands out.
struct FindState {
    std::vector<FindResult> results;
    size_t next = 0;
};

// Handles given out by PlainFileOpen and PlainFindFirst are keys into these tables.
HandleTable<PlainFile> g_files;
HandleTable<FindState> g_finds;

// Folds ASCII letters only, so other bytes must match exactly.
char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

bool Exists(const std::string& path) {
    struct stat st;
    // lstat counts a link that points nowhere as existing.
    return lstat(path.c_str(), &st) == 0;
}

// The entry of folder that equals name without regard to case; of several,
// the first in byte order, so the choice does not depend on directory order.
bool FindEntryIgnoringCase(const std::string& folder, const std::string& name, std::string* found) {
    // An empty folder means the working folder.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    bool any = false;
    while (dirent* e = readdir(dir)) {
        if (!EqualsIgnoringCase(name, e->d_name)) continue;
        // If "README" and "Readme" both match "readme", strcmp keeps "README" because 'E' sorts
        // before 'e'.
        if (!any || std::strcmp(e->d_name, found->c_str()) < 0) *found = e->d_name;
        any = true;
    }
    closedir(dir);
    return any;
}

// '*' any run of characters, '?' exactly one, letters without regard to case.
bool MatchWildcard(const char* pattern, const char* name) {
    // Remembers the last '*'. On a mismatch, the star absorbs one more name character and matching
    // retries from just after it.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || (*pattern && FoldCase(*pattern) == FoldCase(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

LocalDateTime ToLocal(time_t t) {
    constexpr int64_t SECONDS_1601_TO_1970 = 11644473600;
    // Turns Unix seconds into 100-ns ticks since 1601, so t = 0 gives 116444736000000000.
    return LocalDateFromFileTime(static_cast<uint64_t>(t + SECONDS_1601_TO_1970) * 10000000u);
}

bool FillFindResult(const std::string& folder, const char* name, FindResult* out) {
    size_t length = std::strlen(name);
    // A name needs room for its terminator, and the caller skips a rejected entry.
    if (length >= sizeof(out->name)) return false; // never cut a name short
    *out = {};
    std::memcpy(out->name, name, length + 1);
    struct stat st;
    std::string full = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (stat(full.c_str(), &st) != 0) return true; // a dangling link: name only
    out->isDirectory = S_ISDIR(st.st_mode) ? 1 : 0;
    // Directories report size 0.
    uint64_t size = out->isDirectory ? 0 : static_cast<uint64_t>(st.st_size);
    out->sizeLow = static_cast<uint32_t>(size);
    // The 64-bit size is split into halves, so 0x140000000 gives sizeHigh 1 and sizeLow
    // 0x40000000.
    out->sizeHigh = static_cast<uint32_t>(size >> 32);
    out->created = ToLocal(st.st_ctime); // no creation time here; status change is closest
    out->lastWrite = ToLocal(st.st_mtime);
    return true;
}

// An unknown origin gives -1, which PlainFileSeek rejects.
int ToWhence(int origin) {
    switch (origin) {
    case SEEK_ORIGIN_START: return SEEK_SET;
    case SEEK_ORIGIN_CURRENT: return SEEK_CUR;
    case SEEK_ORIGIN_END: return SEEK_END;
    default: return -1;
    }
}

PlainFile* GetFile(StreamHandle file) {
    // Add returns int32_t handles, so larger values cannot be in the table and are refused before
    // lookup.
    return file > INT32_MAX ? nullptr : g_files.Get(static_cast<int64_t>(file));
}

} // namespace

// Converts separators and returns the path at once if it exists. Otherwise it walks the
// components, keeping an exact match, then a case-blind one, and giving the rest unchanged at the
// first miss. For example, "Data\\Maps\\A.MAP" over data/maps/a.map gives "data/maps/a.map".
std::string ResolvePath(const char* path) {
    if (!path) return {};
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.empty() || Exists(p)) return p;

    // An absolute path keeps its leading slash.
    std::string out = p[0] == '/' ? "/" : "";
    size_t pos = 0;
    while (pos < p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string::npos) end = p.size();
        std::string component = p.substr(pos, end - pos);
        size_t next = end + 1;
        // Empty components from repeated or trailing slashes are skipped.
        if (component.empty()) {
            pos = next;
            continue;
        }
        // A separator is added unless out is empty or already ends in one.
        std::string prefix = out.empty() || out.back() == '/' ? out : out + "/";
        std::string match;
        // "." and ".." are kept as written and never searched for.
        if (component == "." || component == ".." || Exists(prefix + component)) {
            out = prefix + component;
        } else if (FindEntryIgnoringCase(out, component, &match)) {
            out = prefix + match;
        } else {
            return prefix + p.substr(pos); // the rest as given
        }
        pos = next;
    }
    // A trailing slash in the input is kept.
    if (p.back() == '/' && !out.empty() && out.back() != '/') out += '/';
    return out;
}

namespace plat::detail {

// stat first refuses non-regular files without opening them. O_NONBLOCK keeps a fifo swapped in
// before the open from blocking, and fstat on the descriptor confirms what was opened.
int OpenRegularFile(const char* hostPath, struct stat* st) {
    // errno kept, st cleared: nothing was refused for its kind.
    const auto fail = [st](int fd) {
        const int error = errno;
        if (fd >= 0) close(fd);
        *st = {};
        errno = error;
        return -1;
    };
    if (stat(hostPath, st) != 0) return fail(-1);
    // A refusal for kind leaves st as stat filled it and errno as it was.
    if (!S_ISREG(st->st_mode)) return -1;
    const int fd = open(hostPath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 || fstat(fd, st) != 0) return fail(fd);
    if (!S_ISREG(st->st_mode)) {
        close(fd);
        return -1;
    }
    // Reads then wait as usual, should a file system not ignore the flag for files.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(fd);
    return fd;
}

} // namespace plat::detail

// The three trailing arguments are ignored, and 0 is the failure value.
StreamHandle PlainFileOpen(const char* path, int, int, int) {
    if (!path) return 0;
    struct stat st;
    const int fd = plat::detail::OpenRegularFile(ResolvePath(path).c_str(), &st);
    if (fd < 0) return 0;
    FILE* f = fdopen(fd, "rb");
    if (!f) {
        close(fd);
        return 0;
    }
    int32_t handle = g_files.Add(std::make_unique<PlainFile>(f));
    // A negative result from Add is reported as 0.
    return handle < 0 ? 0 : static_cast<StreamHandle>(handle);
}

std::unique_ptr<PositionalFile> PositionalFile::Open(const char* path) {
    if (!path) return nullptr;
    struct stat st;
    const int fd = plat::detail::OpenRegularFile(ResolvePath(path).c_str(), &st);
    if (fd < 0) return nullptr;
    // The size is taken once at open.
    return std::unique_ptr<PositionalFile>(new PositionalFile(fd, static_cast<uint64_t>(st.st_size)));
}

PositionalFile::~PositionalFile() { close(fd_); }

bool PositionalFile::ReadAt(uint64_t offset, void* buffer, size_t n) const {
    // Every read first waits as a slow disk would.
    plat::detail::WaitAsSlowDisk();
    auto* out = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        // An offset beyond INT64_MAX cannot be passed as off_t.
        if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
        const ssize_t got = pread(fd_, out, n, static_cast<off_t>(offset));
        // A read cut short by a signal is retried.
        if (got < 0 && errno == EINTR) continue;
        // End of file before n bytes gives false, though part of the buffer may already be
        // written.
        if (got <= 0) return false;
        out += got;
        offset += static_cast<uint64_t>(got);
        n -= static_cast<size_t>(got);
    }
    return true;
}

int PlainFileClose(StreamHandle file) {
    if (file > INT32_MAX) return -1;
    // Removing the entry destroys its PlainFile, which closes the FILE.
    return g_files.Remove(static_cast<int64_t>(file)) ? 0 : -1;
}

int64_t PlainFileTell(StreamHandle file) {
    PlainFile* f = GetFile(file);
    return f ? static_cast<int64_t>(ftello(f->file)) : -1;
}

int PlainFileSeek(StreamHandle file, int64_t offset, int origin) {
    PlainFile* f = GetFile(file);
    int whence = ToWhence(origin);
    if (!f || whence < 0) return -1;
    return fseeko(f->file, static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
}

int64_t PlainFileRead(void* buffer, size_t elementSize, size_t count, StreamHandle file) {
    PlainFile* f = GetFile(file);
    // A null buffer is accepted only when nothing would be read.
    if (!f || (!buffer && elementSize && count)) return -1;
    if (elementSize == 0 || count == 0) return 0;
    // Returns the count of whole elements read, which is short at end of file.
    return static_cast<int64_t>(std::fread(buffer, elementSize, count, f->file));
}

int PlainFileEof(StreamHandle file) {
    PlainFile* f = GetFile(file);
    if (!f) return -1;
    struct stat st;
    off_t position = ftello(f->file);
    if (position < 0 || fstat(fileno(f->file), &st) != 0) return -1;
    // Gives -1 at or past the end, the same value as for a bad handle, and 0 otherwise.
    return position >= st.st_size ? -1 : 0;
}

int PlainFileIdle(StreamHandle file) {
    // Reports only whether the handle is open.
    return GetFile(file) ? 1 : -1;
}

int PlainChangeDir(const char* path) {
    if (!path) return -1;
    return chdir(ResolvePath(path).c_str()) == 0 ? 0 : -1;
}

int PlainGetDir(char* buffer, size_t size) {
    if (!buffer || size == 0) return -1;
    // getcwd fails when the buffer is too small.
    return getcwd(buffer, size) ? 0 : -1;
}

FindHandle PlainFindFirst(const char* pattern, FindResult* result) {
    if (!pattern || !result) return -1;
    std::string p = pattern;
    std::replace(p.begin(), p.end(), '\\', '/');
    size_t slash = p.rfind('/');
    std::string folder = slash == std::string::npos ? "" : p.substr(0, slash == 0 ? 1 : slash);
    std::string namePattern = slash == std::string::npos ? p : p.substr(slash + 1);
    // Only the folder is resolved for case, and MatchWildcard already ignores case in names.
    if (!folder.empty()) folder = ResolvePath(folder.c_str());

    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return -1;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        if (MatchWildcard(namePattern.c_str(), e->d_name)) names.push_back(e->d_name);
    }
    closedir(dir);
    // "." and ".." first, as the original system lists them; the rest in byte order.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        auto rank = [](const std::string& s) { return s == "." ? 0 : s == ".." ? 1 : 2; };
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });

    auto state = std::make_unique<FindState>();
    for (const std::string& name : names) {
        FindResult r;
        // Names too long for the result buffer are left out.
        if (FillFindResult(folder, name.c_str(), &r)) state->results.push_back(r);
    }
    // With no match, no handle is taken and -1 is returned.
    if (state->results.empty()) return -1;
    *result = state->results[0];
    // The first result goes back with the handle, so PlainFindNext starts at the second.
    state->next = 1;
    int32_t handle = g_finds.Add(std::move(state));
    return handle < 0 ? -1 : static_cast<FindHandle>(handle);
}

int PlainFindNext(FindHandle find, FindResult* result) {
    FindState* state = g_finds.Get(find);
    // Gives -1 once every result has been handed out.
    if (!state || !result || state->next >= state->results.size()) return -1;
    *result = state->results[state->next++];
    return 0;
}

int PlainFindClose(FindHandle find) {
    // An unknown handle is ignored, and the call always returns 0.
    g_finds.Remove(find);
    return 0;
}

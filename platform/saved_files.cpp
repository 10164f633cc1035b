// Saved files (settings, scores, replays): never the stream layer. Reads take
// only regular files of a bounded size; every write goes through a temporary
// file so an interrupted save never leaves a half-written file behind, and
// nothing the player had is ever replaced without a copy.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/log.h"
#include "platform/testing.h"

namespace {

// "<name>.<process id>" then these; older builds left them without the id.
constexpr std::string_view TEMP_SUFFIX = "tmp";
constexpr std::string_view PREVIOUS_SUFFIX = "old.tmp";
constexpr int ASIDE_NAMES = 999; // ".bad", ".bad.2" .. ".bad.999"

constexpr const char* LOCK_NAME = "save.lock";
// The lock files said to be of no use, each said once.
std::set<std::string> g_lockFilesSaid;

struct InjectedFault {
    std::string name;
    plat::test::SavedFileFault fault;
};
std::vector<InjectedFault> g_faults;

bool Injected(const std::string& host, plat::test::SavedFileFault fault) {
    for (const InjectedFault& f : g_faults) {
        if (f.fault == fault && host.size() >= f.name.size() &&
            host.compare(host.size() - f.name.size(), f.name.size(), f.name) == 0)
            return true;
    }
    return false;
}

bool Gone(int error) { return error == ENOENT || error == ENOTDIR; }

// Where a test has asked for it, the program dies here as a kill would.
void KillIfInjected(const std::string& host, plat::test::SavedFileFault fault) {
    if (Injected(host, fault)) raise(SIGKILL);
}

bool Present(const std::string& host) {
    struct stat st;
    return lstat(host.c_str(), &st) == 0 || !Gone(errno);
}

SavedFileRead Unusable(int error, int* errorOut) {
    if (Gone(error)) return SavedFileRead::MISSING;
    if (error == ELOOP) return SavedFileRead::NOT_A_FILE;
    *errorOut = error;
    return SavedFileRead::UNREADABLE;
}

SavedFileRead CheckKind(const struct stat& st, size_t limit) {
    if (!S_ISREG(st.st_mode)) return SavedFileRead::NOT_A_FILE;
    if (uint64_t(st.st_size) > limit) return SavedFileRead::TOO_LONG;
    return SavedFileRead::READ;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// So the rename itself survives a power cut.
void SyncFolderOf(const std::string& path) {
    int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A second name for what stands at from, never replacing anything: a link
// where the file system allows one, else a move (folders). False with errno
// EEXIST when the name is taken.
bool KeepUnder(const std::string& from, const std::string& to, bool* moved) {
    *moved = false;
    if (link(from.c_str(), to.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        *moved = true;
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: look first.
    if (Present(to)) {
        errno = EEXIST;
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    *moved = true;
    return true;
}

// Up to size bytes, fewer only at the end of the file: the count, or -1
// with errno.
ssize_t ReadFully(int fd, uint8_t* out, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, out + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += size_t(n);
    }
    return ssize_t(got);
}

std::string AsideSuffix(int n) { return n == 1 ? ".bad" : ".bad." + std::to_string(n); }

// This process's temporary name of host: "<host>.<process id>.<suffix>".
std::string OwnTemporary(const std::string& host, std::string_view suffix) {
    return host + "." + std::to_string(getpid()) + "." + std::string(suffix);
}

struct Leftover {
    enum Kind { NONE, TEMP, PREVIOUS } kind = NONE;
    pid_t owner = 0; // 0: an older build's, whose owner is not named
};

// Whether name is a temporary a save of the file `base` makes beside it, and
// whose.
Leftover LeftoverOf(std::string_view name, const std::string& base) {
    if (name.size() <= base.size() || name.substr(0, base.size()) != base || name[base.size()] != '.') return {};
    std::string_view rest = name.substr(base.size() + 1);
    pid_t owner = 0;
    const size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    if (digits > 0) {
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + digits, owner);
        if (error != std::errc() || owner <= 0 || digits == rest.size() || rest[digits] != '.') return {};
        rest.remove_prefix(digits + 1);
    }
    if (rest == TEMP_SUFFIX) return {Leftover::TEMP, owner};
    if (rest == PREVIOUS_SUFFIX) return {Leftover::PREVIOUS, owner};
    return {};
}

// A process of that id runs (another user's too). Under the folder's lock
// no game that takes it is half-way through a save: this spares only a game
// saving on a file system without locks.
bool Running(pid_t owner) { return owner != getpid() && (kill(owner, 0) == 0 || errno != ESRCH); }

} // namespace

SavedFileRead ReadSaveFile(const char* path, void* out, size_t size, int* error) {
    int ignored = 0;
    int& err = error ? *error : ignored;
    err = 0;
    if (!path || !out) {
        err = EINVAL;
        return SavedFileRead::UNREADABLE;
    }
    const std::string host = ResolvePath(path);
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return Unusable(errno, &err);
    if (SavedFileRead kind = CheckKind(st, size); kind != SavedFileRead::READ) return kind;
    // A pipe may have taken the file's place since the check.
    const int fd = plat::detail::OpenRegularFile(host.c_str(), &st);
    if (fd < 0) return st.st_mode != 0 ? SavedFileRead::NOT_A_FILE : Unusable(errno, &err);
    SavedFileRead result = CheckKind(st, size);
    if (result == SavedFileRead::READ && uint64_t(st.st_size) != size) result = SavedFileRead::SHORT;
    if (result == SavedFileRead::READ && Injected(host, plat::test::SavedFileFault::READ)) {
        err = EIO;
        result = SavedFileRead::UNREADABLE;
    }
    if (result == SavedFileRead::READ) {
        const ssize_t got = ReadFully(fd, static_cast<uint8_t*>(out), size);
        // One byte more tells a file that grew since the check.
        uint8_t extra = 0;
        const ssize_t more = got == ssize_t(size) ? ReadFully(fd, &extra, 1) : 0;
        if (got < 0 || more < 0) {
            err = errno;
            result = SavedFileRead::UNREADABLE;
        } else if (more > 0) {
            result = SavedFileRead::TOO_LONG;
        } else if (got != ssize_t(size)) {
            result = SavedFileRead::SHORT;
        }
    }
    close(fd);
    return result;
}

bool SavedFileExists(const char* path) { return path && Present(ResolvePath(path)); }

SavedFileStamp StampOfSavedFile(const char* path) {
    struct stat st;
    if (!path || stat(ResolvePath(path).c_str(), &st) != 0) return {};
    return {uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

int CreateFolder(const char* name) {
    if (!name) return -1;
    std::string host = ResolvePath(name);
    if (mkdir(host.c_str(), 0755) == 0) return 0;
    struct stat st;
    return errno == EEXIST && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : -1;
}

std::string KeepFilesAside(const std::vector<std::string>& paths) {
    std::vector<std::string> hosts;
    for (const std::string& path : paths) {
        std::string host = ResolvePath(path.c_str());
        if (Present(host)) hosts.push_back(std::move(host));
    }
    for (int n = 1; n <= ASIDE_NAMES; ++n) {
        const std::string suffix = AsideSuffix(n);
        bool free = true;
        for (const std::string& host : hosts) free = free && !Present(host + suffix);
        if (!free) continue;
        // Kept so far: undone if a later one fails.
        std::vector<std::pair<std::string, bool>> kept;
        bool ok = true;
        for (const std::string& host : hosts) {
            bool moved = false;
            if (!KeepUnder(host, host + suffix, &moved)) {
                ok = false;
                break;
            }
            kept.emplace_back(host, moved);
        }
        if (ok) {
            if (!hosts.empty()) SyncFolderOf(hosts.front());
            return suffix;
        }
        const bool taken = errno == EEXIST; // by someone else meanwhile: try the next name
        for (const auto& [host, moved] : kept) {
            if (moved) std::rename((host + suffix).c_str(), host.c_str());
            else unlink((host + suffix).c_str());
        }
        if (!taken) return "";
    }
    return "";
}

bool RemoveSavedFile(const char* path) {
    if (!path) return false;
    const std::string host = ResolvePath(path);
    KillIfInjected(host, plat::test::SavedFileFault::KILL_AT_REMOVAL);
    if (unlink(host.c_str()) != 0) return Gone(errno);
    SyncFolderOf(host);
    return true;
}

void RemoveSaveLeftovers(const char* path) {
    if (!path) return;
    const std::string host = ResolvePath(path);
    const std::string folder = FolderOf(host);
    const std::string base = NameOf(host);
    std::vector<std::string> temps, previous;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const Leftover found = LeftoverOf(entry->d_name, base);
        if (found.kind == Leftover::NONE || (found.owner != 0 && Running(found.owner))) continue;
        (found.kind == Leftover::TEMP ? temps : previous).push_back(folder + "/" + entry->d_name);
    }
    closedir(dir);
    struct stat st;
    // Only files: a folder of that name is not one of ours.
    for (const std::string& temp : temps)
        if (lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(temp.c_str());
    for (const std::string& kept : previous) {
        if (lstat(kept.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (Present(host)) unlink(kept.c_str());
        else std::rename(kept.c_str(), host.c_str());
    }
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

AtomicFileWriter::AtomicFileWriter(const char* path) {
    if (!path) return;
    path_ = ResolvePath(path);
    tempPath_ = OwnTemporary(path_, TEMP_SUFFIX);
    previousPath_ = OwnTemporary(path_, PREVIOUS_SUFFIX);
    // A fresh file: whatever a killed save left there (even a pipe or a link)
    // is never opened.
    unlink(tempPath_.c_str());
    fd_ = open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    tempExists_ = fd_ >= 0;
    if (tempExists_) state_ = State::WRITING;
    else Fail(errno);
}

bool AtomicFileWriter::Fail(int error) {
    error_ = error != 0 ? error : EIO;
    state_ = State::FAILED;
    return false;
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) close(fd_);
    if (tempExists_) unlink(tempPath_.c_str());
    if (keepsPrevious_) unlink(previousPath_.c_str());
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
    if (state_ != State::WRITING) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = write(fd_, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(n < 0 ? errno : ENOSPC); // a full disk or the file-size limit
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

bool AtomicFileWriter::Finish() {
    if (state_ == State::FINISHED) return true;
    if (state_ != State::WRITING) return false;
    int error = fsync(fd_) == 0 ? 0 : errno;
    if (close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error != 0) return Fail(error);
    state_ = State::FINISHED;
    return true;
}

bool AtomicFileWriter::Commit() { return Rename(false); }

bool AtomicFileWriter::CommitRevertibly() { return Rename(true); }

bool AtomicFileWriter::Rename(bool keepPrevious) {
    if (!Finish()) return false;
    bool moved = false;
    if (keepPrevious && Present(path_)) {
        unlink(previousPath_.c_str());
        if (!KeepUnder(path_, previousPath_, &moved)) return Fail(errno);
        keepsPrevious_ = true;
    }
    KillIfInjected(path_, plat::test::SavedFileFault::KILL_AT_COMMIT);
    const bool injected = Injected(path_, plat::test::SavedFileFault::COMMIT);
    if (injected || std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        const int error = injected ? EIO : errno;
        if (moved) std::rename(previousPath_.c_str(), path_.c_str());
        else if (keepsPrevious_) unlink(previousPath_.c_str());
        keepsPrevious_ = false;
        return Fail(error);
    }
    tempExists_ = false;
    revertible_ = keepPrevious;
    state_ = State::COMMITTED;
    SyncFolderOf(path_);
    return true;
}

bool AtomicFileWriter::Revert() {
    if (state_ != State::COMMITTED || !revertible_) return false;
    const bool ok = keepsPrevious_ ? std::rename(previousPath_.c_str(), path_.c_str()) == 0
                                   : unlink(path_.c_str()) == 0;
    if (!ok) return false;
    keepsPrevious_ = false;
    state_ = State::FAILED;
    SyncFolderOf(path_);
    return true;
}

SaveFolderLock::SaveFolderLock(const char* path, int waitMillis) {
    const std::string folder = FolderOf(ResolvePath(path ? path : ""));
    const std::string lockPath = folder + "/" + LOCK_NAME;
    // No lock to be had here: saves go on as if alone.
    auto noneHere = [&](const std::string& why) {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        state_ = State::NONE_HERE;
        if (g_lockFilesSaid.insert(lockPath).second) {
            WriteDebugOutput((lockPath + why + "; saves into " + folder +
                              " go on without taking turns with other games.\n").c_str());
        }
    };
    // Whatever else stands there is someone's, and is never opened.
    struct stat st;
    if (lstat(lockPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        noneHere(" is not a regular file");
        return;
    }
    constexpr int FLAGS = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | FLAGS, 0666);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
        // Another user's lock file, or a read-only folder: a lock needs no writing.
        const int error = errno;
        fd_ = open(lockPath.c_str(), O_RDONLY | FLAGS);
        if (fd_ < 0 && errno == ENOENT) errno = error;
    }
    if (fd_ < 0 && Gone(errno)) {
        failure_ = lockPath + " has no folder";
        return;
    }
    if (fd_ < 0 || fstat(fd_, &st) != 0) {
        noneHere(std::string(" could not be opened (") + std::strerror(errno) + ")");
        return;
    }
    if (!S_ISREG(st.st_mode)) { // put there since the look
        noneHere(" is not a regular file");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            noneHere(std::string(" cannot be locked here (") + std::strerror(errno) + ")");
            return;
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= std::chrono::milliseconds(waitMillis)) {
            close(fd_);
            fd_ = -1;
            state_ = State::BUSY;
            failure_ = lockPath + " was held by another game for " + std::to_string(waitMillis) + " ms";
            return;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, std::chrono::milliseconds(waitMillis) - waited));
        // Often enough to catch the lock between another game's saves within a short wait.
        pause = std::min(pause * 2, std::chrono::microseconds(1000));
    }
    state_ = State::HELD;
}

SaveFolderLock::~SaveFolderLock() {
    if (fd_ < 0) return;
    flock(fd_, LOCK_UN); // also for a child forked meanwhile, which shares it
    close(fd_);
}

bool WriteSaveFile(const char* path, const void* data, size_t size, int* error) {
    AtomicFileWriter writer(path);
    if (writer.Write(data, size) && writer.Commit()) return true;
    if (error) *error = writer.Error();
    return false;
}

namespace plat::test {

void FailSavedFile(const std::string& name, SavedFileFault fault) { g_faults.push_back({name, fault}); }

void ClearSavedFileFaults() {
    g_faults.clear();
    g_lockFilesSaid.clear();
}

} // namespace plat::test

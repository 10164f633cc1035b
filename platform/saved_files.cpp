// Saved files (settings, scores, replays): plain stdio, never the stream
// layer, and every write goes through a temporary file so an interrupted save
// never leaves a half-written file behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include "platform/files.h"

namespace {

// So the rename itself survives a power cut.
void SyncFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

} // namespace

FILE* OpenSaveFile(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    return std::fopen(ResolvePath(path).c_str(), mode);
}

bool ReadSaveFile(const char* path, std::vector<uint8_t>* out) {
    if (!out) return false;
    FILE* f = OpenSaveFile(path, "rb");
    if (!f) return false;
    std::vector<uint8_t> data;
    uint8_t chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(chunk, 1, sizeof(chunk), f);
        data.insert(data.end(), chunk, chunk + n);
        if (n < sizeof(chunk)) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    if (ok) *out = std::move(data);
    return ok;
}

int CreateFolder(const char* name) {
    if (!name) return -1;
    std::string host = ResolvePath(name);
    if (mkdir(host.c_str(), 0755) == 0) return 0;
    struct stat st;
    return errno == EEXIST && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : -1;
}

bool KeepFileAside(const char* path) {
    if (!path) return false;
    std::string host = ResolvePath(path);
    return std::rename(host.c_str(), (host + ".bad").c_str()) == 0;
}

AtomicFileWriter::AtomicFileWriter(const char* path) {
    if (!path) {
        failed_ = true;
        return;
    }
    path_ = ResolvePath(path);
    tempPath_ = path_ + ".tmp";
    file_ = std::fopen(tempPath_.c_str(), "wb");
    failed_ = file_ == nullptr;
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!file_) return;
    std::fclose(file_);
    std::remove(tempPath_.c_str());
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
    if (failed_) return false;
    if (size && std::fwrite(data, 1, size, file_) != size) failed_ = true;
    return !failed_;
}

bool AtomicFileWriter::Commit() {
    if (!file_) return false;
    bool ok = !failed_ && std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (ok) ok = std::rename(tempPath_.c_str(), path_.c_str()) == 0;
    if (!ok) {
        std::remove(tempPath_.c_str());
        failed_ = true;
        return false;
    }
    SyncFolderOf(path_);
    return true;
}

bool WriteSaveFile(const char* path, const void* data, size_t size) {
    AtomicFileWriter writer(path);
    return writer.Write(data, size) && writer.Commit();
}

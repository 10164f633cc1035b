// Another game stuck holding a folder's save lock, for as long as this lives:
// an flock on an open file of its own conflicts with the game's flock even
// within this process.
#pragma once
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

class PeerSaveLock {
public:
    explicit PeerSaveLock(const std::string& folder) {
        std::filesystem::create_directories(folder);
        fd_ = open((folder + "/save.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        held_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~PeerSaveLock() { Release(); }
    PeerSaveLock(const PeerSaveLock&) = delete;
    PeerSaveLock& operator=(const PeerSaveLock&) = delete;

    bool Held() const { return held_; }
    void Release() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        held_ = false;
    }

private:
    int fd_ = -1;
    bool held_ = false;
};

// Seconds since start, for a bound and the figure printed beside it.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

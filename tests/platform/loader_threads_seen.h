// The process's loader threads as the system lists them, by the name the
// platform gives them: a test tells by it which one a shutdown left running.
#pragma once
#include <sys/types.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

inline std::vector<pid_t> LoaderThreadsRunning() {
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::string name;
        if (std::getline(std::ifstream(task.path() / "comm"), name) && name == "loader")
            found.push_back(static_cast<pid_t>(std::stol(task.path().filename().string())));
    }
    return found;
}

inline bool ThreadRunning(pid_t tid) {
    std::error_code ec;
    return std::filesystem::exists("/proc/self/task/" + std::to_string(tid), ec);
}

// Work that might wait for ever in open(2) on a pipe with no writer, run on a
// thread of its own with a bound: past the bound each pipe is given a writer
// for a moment, which lets a waiting open go on, so the test fails instead
// of hanging.
#pragma once
#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <future>
#include <string>
#include <vector>

// True when work ended within the bound.
template <class Work>
bool EndsWithin(std::chrono::seconds bound, const std::vector<std::string>& pipes, Work work) {
    std::future<void> done = std::async(std::launch::async, work);
    const bool answered = done.wait_for(bound) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        for (const std::string& pipe : pipes) {
            // Opens only while a reader waits on the pipe.
            const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) close(writer);
        }
    }
    done.get();
    return answered;
}

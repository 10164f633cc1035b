// A quit as a player gives one (the window closed, SIGTERM, Ctrl+C, Escape)
// from another thread while the game thread waits, and how long the game
// took to answer it.
#pragma once
#include <signal.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <thread>
#include "platform/input.h"
#include "platform/testing.h"

struct Quit {
    const char* what;
    void (*quit)();
};
inline constexpr Quit WINDOW_CLOSED = {"window closed", [] { plat::test::RequestClose(); }};
inline constexpr Quit SIGNALLED = {"SIGTERM", [] { raise(SIGTERM); }};
inline constexpr Quit INTERRUPTED = {"SIGINT", [] { raise(SIGINT); }};
inline constexpr Quit ESCAPE = {"Escape", [] { plat::test::SetKey(KEY_ESCAPE, true); }};

// Runs wait while, on a thread of its own, quit comes as soon as ready()
// holds (looked at every millisecond); the milliseconds from the quit to the
// end of wait, printed, or -1 (a failure) when wait ended before ready().
inline int64_t QuitDuring(const Quit& quit, const std::function<bool()>& ready, const std::function<void()>& wait) {
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> ended{false};
    Clock::time_point asked{};
    std::thread quitter([&] {
        while (!ended && !ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (ended) return;
        asked = Clock::now();
        quit.quit();
    });
    wait();
    ended = true;
    quitter.join();
    if (asked == Clock::time_point{}) {
        ADD_FAILURE() << quit.what << ": the wait ended before the quit was due";
        return -1;
    }
    const int64_t took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count();
    std::printf("[ latency  ] %s: %lld ms from the quit\n", quit.what, static_cast<long long>(took));
    return took;
}

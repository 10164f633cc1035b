// Threads the platform starts for itself (the loader and drawing threads).
// Signals are the game thread's business: the stop signals' handler sets a
// flag the game thread reads, so it must never run on a helper thread
// instead (where it would also break into a decode or a band), and the game
// thread alone leaves the stop signals unblocked. Fault signals stay
// unblocked everywhere.
#pragma once
#include <pthread.h>
#include <signal.h>
#include <thread>
#include <utility>

namespace plat::detail {

// Signals a fault raises on the thread that faulted: a crash there must be
// reported where it happened (a sanitizer's report, a core dump), not turned
// into a silent kill because the signal was blocked.
inline constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Every signal but the faults' blocked on this thread while it lives: threads
// started meanwhile, by us or by a library, begin with the same mask. Signals
// that arrive wait until it ends.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t blocked;
        sigfillset(&blocked);
        for (int fault : kFaultSignals) sigdelset(&blocked, fault);
        pthread_sigmask(SIG_SETMASK, &blocked, &before_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t before_;
};

// A thread running body with every signal but the faults' blocked, named for debuggers and
// sanitizer reports; throws std::system_error as std::thread does.
template <class Body>
std::thread StartPlatformThread(const char* name, Body&& body) {
    SignalsBlocked blocked;
    std::thread thread(std::forward<Body>(body));
    pthread_setname_np(thread.native_handle(), name);
    return thread;
}

} // namespace plat::detail

// Signals as a shell expects: SIGTERM and SIGINT ask the game to quit, a
// second one ends it at once, one the game was started with ignored stays
// ignored, and a fault on a platform thread is delivered on that thread.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <atomic>
#include <cstring>
#include <thread>
#include <utility>
#include <gtest/gtest.h>
#include "files_temp_folder.h"
#include "platform/graphics.h"
#include "platform/testing.h"
#include "platform/threads.h"

namespace {

struct StopCase {
    const char* what;
    int first, second;
};
const StopCase kStopCases[] = {
    {"SIGTERM twice", SIGTERM, SIGTERM},
    {"Ctrl+C twice", SIGINT, SIGINT},
    {"SIGTERM then Ctrl+C", SIGTERM, SIGINT},
    {"Ctrl+C then SIGTERM", SIGINT, SIGTERM},
};

// The disposition of sig, restored as it was when the test ends.
class KeptDisposition {
public:
    explicit KeptDisposition(int sig) : sig_(sig) { sigaction(sig, nullptr, &kept_); }
    ~KeptDisposition() { sigaction(sig_, &kept_, nullptr); }
    KeptDisposition(const KeptDisposition&) = delete;
    KeptDisposition& operator=(const KeptDisposition&) = delete;

private:
    int sig_;
    struct sigaction kept_ {};
};

bool Ignored(int sig) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    return now.sa_handler == SIG_IGN;
}

class StopSignals : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        plat::test::UseHeadless({.raster = false});
    }
    void TearDown() override {
        ShutdownKit();
        plat::test::Reset();
        TempFolderTest::TearDown();
    }
};

} // namespace

// A shell starts a background job with SIGINT ignored, so that Ctrl+C at the
// prompt does not reach it; the game must not take it back.
TEST_F(StopSignals, OneIgnoredAtStartStaysIgnoredAndTheOtherStillQuits) {
    for (const auto& [ignored, other] : {std::pair{SIGINT, SIGTERM}, std::pair{SIGTERM, SIGINT}}) {
        SCOPED_TRACE(ignored == SIGINT ? "SIGINT ignored" : "SIGTERM ignored");
        const KeptDisposition keptIgnored(ignored), keptOther(other);
        signal(ignored, SIG_IGN);
        ASSERT_EQ(InitKit(), 0);
        EXPECT_TRUE(Ignored(ignored));
        raise(ignored);
        EXPECT_EQ(PumpMessages(), 0);
        EXPECT_EQ(WindowClosed(), 0);
        raise(other);
        EXPECT_EQ(PumpMessages(), -1);
        ShutdownKit();
        EXPECT_TRUE(Ignored(ignored));
    }
}

// Ctrl+C twice: the first asks the game to quit and save on its way out,
// the second ends it at once, by the signal, as the shell expects.
TEST_F(StopSignals, ASecondStopEndsTheProcessAsTheSignalWould) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const StopCase& c : kStopCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                if (InitKit() != 0) _exit(2);
                raise(c.first);
                if (PumpMessages() != -1) _exit(3);  // the first only asks
                raise(c.second);
                _exit(0);
            },
            ::testing::KilledBySignal(c.second), "");
    }
}

// The stop handler is the kit's only while it runs: afterwards both signals
// act as they did before it started.
TEST_F(StopSignals, ShutdownPutsBackWhatWasThere) {
    const KeptDisposition keptTerm(SIGTERM), keptInt(SIGINT);
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_IGN);
    ASSERT_EQ(InitKit(), 0);
    raise(SIGTERM);
    EXPECT_EQ(PumpMessages(), -1);
    ShutdownKit();
    struct sigaction term {};
    sigaction(SIGTERM, nullptr, &term);
    EXPECT_EQ(term.sa_handler, SIG_DFL);
    EXPECT_TRUE(Ignored(SIGINT));
    // A new start quits on a first signal again.
    ASSERT_EQ(InitKit(), 0);
    EXPECT_EQ(PumpMessages(), 0);
    raise(SIGTERM);
    EXPECT_EQ(PumpMessages(), -1);
}

namespace {

std::atomic<pthread_t> g_caughtOn{};

void NoteThread(int) { g_caughtOn = pthread_self(); }

} // namespace

// A fault on a loader or drawing thread must reach that thread's handler (a
// sanitizer's report, a core dump of that thread), while the stop signals
// stay the game thread's.
TEST(PlatformThreads, FaultSignalsReachTheThreadThatFaultedAndStopSignalsDoNot) {
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        SCOPED_TRACE(strsignal(fault));
        const KeptDisposition kept(fault);
        struct sigaction note {};
        note.sa_handler = NoteThread;
        sigemptyset(&note.sa_mask);
        ASSERT_EQ(sigaction(fault, &note, nullptr), 0);
        g_caughtOn = pthread_t{};
        bool caughtHere = false, stopsBlocked = false;
        std::thread thread = plat::detail::StartPlatformThread("fault", [&] {
            pthread_kill(pthread_self(), fault);  // delivered before it returns, unless blocked
            caughtHere = pthread_equal(g_caughtOn.load(), pthread_self()) != 0;
            sigset_t mask;
            pthread_sigmask(SIG_SETMASK, nullptr, &mask);
            stopsBlocked = sigismember(&mask, SIGTERM) == 1 && sigismember(&mask, SIGINT) == 1;
        });
        thread.join();
        EXPECT_TRUE(caughtHere);
        EXPECT_TRUE(stopsBlocked);
    }
}

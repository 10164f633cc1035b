// Out of memory outside loading (where an asset that does not fit is only
// left out): the game cannot go on, and ends with a message saying so and a
// failing status, from whichever thread ran out, never with an abort.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <new>
#include <string>
#include "core/headless_game.h"
#include "core/main_loop.h"
#include "core/world.h"
#include "platform/out_of_memory.h"
#include "platform/threads.h"

namespace {

// In a child, its stderr on `err`, set up as main sets the game up: the real
// loop runs a frame whose scene runs out of memory, on the game thread or on
// a thread of the platform's. Nothing above catches, as nothing above main.
[[noreturn]] void RunOutOfMemory(int err, bool gameThread) noexcept {
    if (dup2(err, STDERR_FILENO) < 0) _exit(99);
    EndOnOutOfMemory();
    if (InitKit() != 0) _exit(98);
    StartMainLoop();
    if (gameThread) {
        gameWorld.scene = [](GameWorld*) { throw std::bad_alloc(); };
    } else {
        gameWorld.scene = [](GameWorld*) {
            plat::detail::StartPlatformThread("loader", [] { throw std::bad_alloc(); }).join();
        };
    }
    for (int i = 0; i < 10; i++) RunMainLoopFrame();
    _exit(97);
}

using OutOfMemory = GameFolderTest;

TEST_F(OutOfMemory, TheGameEndsWithAMessageAndAFailingStatusFromAnyThread) {
    for (bool gameThread : {true, false}) {
        SCOPED_TRACE(gameThread ? "on the game thread" : "on another thread");
        int err[2];
        ASSERT_EQ(pipe(err), 0);
        const pid_t child = fork();
        if (child == 0) RunOutOfMemory(err[1], gameThread);
        close(err[1]);
        std::string said;
        char piece[4096];
        for (ssize_t n; (n = read(err[0], piece, sizeof piece)) > 0;) said.append(piece, size_t(n));
        close(err[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                       << "\n" << said;
        EXPECT_EQ(WEXITSTATUS(status), EXIT_FAILURE) << said;
        EXPECT_EQ(said, "Out of memory: the game cannot go on.\n");
    }
}

} // namespace

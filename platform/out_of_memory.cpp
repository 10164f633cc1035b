#include "platform/out_of_memory.h"
#include <unistd.h>
#include <cstdlib>
#include <exception>
#include <new>

namespace {

std::terminate_handler previousHandler = nullptr;

// What is left of memory may not hold a message, nor the program's own
// cleanup: written straight to stderr, and out at once.
[[noreturn]] void EndIfOutOfMemory() {
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            static const char kMessage[] = "Out of memory: the game cannot go on.\n";
            (void)!write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
            std::_Exit(EXIT_FAILURE);
        } catch (...) {
        }
    }
    if (previousHandler) previousHandler();
    std::abort();
}

} // namespace

void EndOnOutOfMemory() {
    const std::terminate_handler previous = std::set_terminate(EndIfOutOfMemory);
    if (previous != EndIfOutOfMemory) previousHandler = previous;
}

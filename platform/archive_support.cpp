// Small services of the archive reader: memory, two-byte text rules, file times.
#include "platform/archive_support.h"
#include <atomic>
#include <cstdlib>
#include <ctime>
#include "platform/testing.h"

namespace {
// Loader threads allocate too.
std::atomic<size_t> g_largestRequest{0};
std::atomic<size_t> g_failFrom{0};  // tests: 0, none fails
} // namespace

void* AllocKitMemory(size_t bytes) {
    size_t largest = g_largestRequest.load(std::memory_order_relaxed);
    while (bytes > largest && !g_largestRequest.compare_exchange_weak(largest, bytes)) {
    }
    const size_t failFrom = g_failFrom.load(std::memory_order_relaxed);
    if (failFrom != 0 && bytes >= failFrom) return nullptr;
    return std::malloc(bytes);
}

void FreeKitMemory(void* p) {
    std::free(p);
}

bool IsLeadByte(const unsigned char* p, int kind) {
    if (!p) return false;
    unsigned char c = *p;
    switch (kind) {
    case 0:
    case 1: return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 2:
    case 3:
    case 4: return c >= 0x80;
    default: return false;
    }
}

// Host paths are UTF-8, whose multi-byte characters never contain a byte
// below 0x80, so every position counts as a single byte.
int ClassifyCharPosition(const char*, size_t) {
    return 0;
}

void UpperCaseString(char* text, int kind) {
    if (!text) return;
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
        if (IsLeadByte(p, kind)) {
            if (!p[1]) break; // a lone lead byte at the end stays as it is
            ++p;
        } else if (*p >= 'a' && *p <= 'z') {
            *p = static_cast<unsigned char>(*p - 'a' + 'A');
        }
    }
}

LocalDateTime LocalDateFromFileTime(uint64_t fileTime) {
    constexpr int64_t TICKS_PER_SECOND = 10000000;
    constexpr int64_t SECONDS_1601_TO_1970 = 11644473600;
    time_t t = static_cast<time_t>(static_cast<int64_t>(fileTime / TICKS_PER_SECOND) - SECONDS_1601_TO_1970);
    struct tm tm {};
    if (!localtime_r(&t, &tm)) return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

namespace plat::test {

size_t LargestKitAllocation() {
    return g_largestRequest.exchange(0);
}

void FailKitAllocationsFrom(size_t bytes) { g_failFrom = bytes; }

} // namespace plat::test

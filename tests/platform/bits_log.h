// Results that must come out the same to the bit on every machine (pictures,
// replay traces) are noted as a digest under the running test's name in the
// file GAME_BITS_LOG names, when it names one; tests/generic_libc.cmake runs
// the tests twice, as they are and with the C library's generic code forced,
// and compares the two logs.
#pragma once
#include <gtest/gtest.h>

#include "bits_digest.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

inline const char* BitsLogPath() {
    const char* path = std::getenv("GAME_BITS_LOG");
    return path && *path ? path : nullptr;
}

inline void LogBits(std::string_view bytes) {
    const char* path = BitsLogPath();
    if (!path) return;
    BitsDigest digest;
    digest.Add(bytes);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside a test";
    FILE* log = std::fopen(path, "a");
    ASSERT_NE(log, nullptr) << path;
    std::fprintf(log, "%s %016llx %zu\n", name.c_str(), static_cast<unsigned long long>(digest.value), bytes.size());
    std::fclose(log);
}

// A picture (or any array of plain words) as its bytes.
template <class Word>
void LogWords(const std::vector<Word>& words) {
    LogBits({reinterpret_cast<const char*>(words.data()), words.size() * sizeof(Word)});
}

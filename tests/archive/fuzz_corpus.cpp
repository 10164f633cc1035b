/*
 * Each file in the archive_corpus folder under GAME_TEST_DATA goes through archive_fuzz::RunInput
 * and is then opened from memory with a null key. The corpus must yield at least 10 inputs, at
 * least 8 of which open as archives. The test is skipped when the variable is unset.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include "archive/archive_reader.h"
#include "fuzz/archive_fuzz_input.h"

namespace {

// Every seed and every input the fuzzer once failed on, through the fuzz entry.
TEST(ArchiveFuzzCorpus, EveryInputRunsClean) {
    const char* data = std::getenv("GAME_TEST_DATA");
    if (!data) GTEST_SKIP() << "GAME_TEST_DATA is not set (run under ctest)";
    std::filesystem::path folder = std::filesystem::path(data) / "archive_corpus";
    int inputs = 0, archives = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // Reads the file as raw bytes, and istreambuf_iterator keeps every byte, whitespace
        // included.
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        SCOPED_TRACE(entry.path().filename().string());
        archive_fuzz::RunInput(bytes.data(), bytes.size());
        ++inputs;
        ArchiveState s;
        if (OpenArchiveFromMemory(&s, bytes.data(), bytes.size(), nullptr) == 0) {
            ++archives;
            CloseArchive(&s);
        }
    }
    EXPECT_GE(inputs, 10);
    EXPECT_GE(archives, 8) << "the seeds open under the fallback key";
}

}  // namespace

// Runs each test in a fresh empty working folder, where the game keeps "data/",
// and captures the debugger output.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib> // mkdtemp
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/log.h"

class SavedFileDirTest : public ::testing::Test {
protected:
    // The base folder defaults to the system temporary directory, and a derived fixture can pass
    // another one; each test then gets its own folder inside it.
    explicit SavedFileDirTest(std::filesystem::path base = std::filesystem::temp_directory_path())
        : base_(std::move(base)) {}

    void SetUp() override {
        // The current directory is saved before changing it, so TearDown can return there before
        // removing the test folder.
        previous_ = std::filesystem::current_path();
        std::string pattern = (base_ / "savedfile_XXXXXX").string();
        // mkdtemp creates the folder and writes the six X's over in place, so it needs the
        // string's own writable buffer. On failure the ASSERT ends SetUp before the directory
        // changes.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
        // Every text sent to the debugger output is appended to debugOutput. The lambda holds
        // this, so TearDown must clear the sink before the fixture goes away.
        SetDebugOutputSink([this](const std::string& text) { debugOutput += text; });
    }
    void TearDown() override {
        SetDebugOutputSink({});
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    static std::vector<uint8_t> ReadBytes(const char* path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const char* path, const void* data, size_t size) {
        // Creates "data" in the current test folder, so a path under "data/" opens even in a fresh
        // folder.
        std::filesystem::create_directories("data");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static bool Exists(const char* path) { return std::filesystem::exists(path); }

    std::string debugOutput;

private:
    std::filesystem::path base_;
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

// How often part stands in text (what was said, how many times).
inline size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search resumes one character past each hit, so overlapping hits count: "aa" in "aaa"
    // gives 2.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) count++;
    return count;
}

constexpr const char* SAVE_FAILED_TEXT =
    "データファイルのオープンに失敗しました。保存を中止しました。\n";

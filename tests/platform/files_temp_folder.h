// A fresh folder per test, made the working folder while the test runs.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Each test gets a new folder under /tmp as its working folder; TearDown restores the old working
// folder and removes the new one.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/plat_files_XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so pattern then holds the folder's real name.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        oldCwd_ = std::filesystem::current_path();
        // From here on, relative paths in the test resolve under root_.
        std::filesystem::current_path(root_);
    }
    void TearDown() override {
        std::filesystem::current_path(oldCwd_);
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing during TearDown.
        std::filesystem::remove_all(root_, ec);
    }

    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

    void WriteFile(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path p = Path(relative);
        // Missing parent folders are made first, so nested paths such as "Qd/Img/Title.PNG" work.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        WriteFile(relative, std::string(bytes.begin(), bytes.end()));
    }

    std::string ReadFile(const std::string& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        // A missing file gives an empty string, the same as an empty file.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root_;
    std::filesystem::path oldCwd_;
};

// Shared helpers of the archive tests: a scratch working folder and archives
// built in memory.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "archive/archive_reader.h"
#include "archive/archive_writer.h"
#include "platform/png_fixture.h"

// A fresh folder that is the working folder while the object lives.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* subfolder = nullptr) {
        char pattern[] = "/tmp/archive_test_XXXXXX";
        root_ = mkdtemp(pattern);
        char old[PATH_MAX];
        if (getcwd(old, sizeof old)) previous_ = old;
        std::string work = root_;
        if (subfolder) {
            work += "/";
            work += subfolder;
            std::filesystem::create_directories(work);
        }
        if (chdir(work.c_str()) != 0) ADD_FAILURE() << "chdir " << work;
    }
    ~ScratchFolder() {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) ADD_FAILURE() << "chdir back";
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
    std::string previous_;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::vector<uint8_t> Pack(const std::vector<PackFile>& files, const PackOptions& options) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(BuildArchive(files, options, &out, &error)) << error;
    return out;
}

// Bytes that compress well and bytes that do not, in one file.
inline std::vector<uint8_t> MixedBytes(size_t size, uint32_t seed) {
    std::vector<uint8_t> v(size);
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        v[i] = (i / 512) % 2 ? uint8_t(seed >> 24) : uint8_t("header-block"[i % 12]);
    }
    return v;
}

// Makes every file of an archive image (of no key or the fallback key) claim
// `size` decoded bytes.
inline void ClaimSize(std::vector<uint8_t>* image, uint32_t size) {
    ArchiveState s;
    ASSERT_EQ(OpenArchiveFromMemory(&s, image->data(), image->size(), nullptr), 0);
    const size_t entrySize = ArchiveEntrySize(s.header.version);
    for (size_t at = s.header.fileTableOffset; at + entrySize <= s.header.dirTableOffset; at += entrySize) {
        ArchiveFileEntry e{};
        std::memcpy(&e, s.block + at, entrySize);
        if (e.attributes & ARCHIVE_DIR_ATTRIBUTE) continue;
        std::memcpy(s.block + at + offsetof(ArchiveFileEntry, size), &size, sizeof size);
    }
    CloseArchive(&s);  // scrambled again
}

// An archive of one compressed file whose block, of about decodedSize / 2048
// bytes, decodes to decodedSize zero bytes: back-references of the longest
// length, one after another.
inline std::vector<uint8_t> ZeroBombArchive(const std::string& path, uint32_t decodedSize, PackOptions options) {
    // Bytes that do not compress leave a block of about their size to fill.
    const size_t codes = decodedSize / (COMPRESSED_MAX_MATCH - 1) * 4 + 64;
    std::vector<uint8_t> noise(codes);
    uint32_t seed = 1;
    for (uint8_t& b : noise) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    options.compress = true;
    std::vector<uint8_t> image = Pack({{path, noise}}, options);
    ArchiveState s;
    EXPECT_EQ(OpenArchiveFromMemory(&s, image.data(), image.size(), options.keyString), 0);
    ArchiveFileEntry e{};
    EXPECT_EQ(FindArchiveFileEntry(path.c_str(), &s, &e), 0);
    if (!s.isOpen || e.compressedSize < codes) {
        ADD_FAILURE() << "no block to fill";
        return image;
    }
    uint8_t* block = s.image + s.header.dataStart + e.dataOffset;
    constexpr uint8_t ESCAPE = 0xFF;
    std::memcpy(block, &decodedSize, 4);
    block[8] = ESCAPE;
    // A zero, then elements of 4 bytes; literal zeros fill what is left.
    uint8_t* out = block + COMPRESSED_HEAD_SIZE;
    const size_t space = e.compressedSize - COMPRESSED_HEAD_SIZE;
    size_t elements = (space - 1) / 4;
    const size_t literals = 1 + (space - 1) % 4;
    size_t left = decodedSize - literals;  // bytes the elements give
    *out++ = 0;
    for (; elements > 0; --elements) {
        const size_t length = std::min<size_t>(COMPRESSED_MAX_MATCH, left - 4 * (elements - 1));
        const size_t field = length - 4;
        *out++ = ESCAPE;
        *out++ = uint8_t((field & 31) << 3 | 4);  // one length byte more, distance in one byte
        *out++ = uint8_t(field >> 5);
        *out++ = 0;  // distance 1
        left -= length;
    }
    std::memset(out, 0, literals - 1);
    EXPECT_EQ(left, 0u);
    const size_t entrySize = ArchiveEntrySize(s.header.version);
    for (size_t at = s.header.fileTableOffset; at + entrySize <= s.header.dirTableOffset; at += entrySize) {
        if (std::memcmp(s.block + at, &e, entrySize) == 0)
            std::memcpy(s.block + at + offsetof(ArchiveFileEntry, size), &decodedSize, sizeof decodedSize);
    }
    CloseArchive(&s);  // scrambled again
    return image;
}

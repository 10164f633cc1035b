// One fuzz input run through the archive reader: the decoder alone, then the
// input as a memory image and as an archive file, every entry found by search
// opened and read whole (of the file, also as the loader reads it: its head,
// then whole, then both again with no memory to be had), under a lower
// entry-size limit. Shared by the fuzz target and the corpus test.
#pragma once
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include "archive/archive.h"
#include "archive/archive_format.h"
#include "archive/archive_reader.h"
#include "platform/streams.h"
#include "platform/testing.h"

namespace archive_fuzz {

constexpr int MAX_DEPTH = 8;
constexpr int MAX_ENTRIES = 256;
// Entries up to this size are decoded, whatever they claim; larger claims
// meet the same refusal as claims beyond the game's own limit.
constexpr uint32_t FUZZ_ENTRY_SIZE_LIMIT = 1u << 20;

// The fuzzing limit while an input runs.
class FuzzEntryLimit {
public:
    FuzzEntryLimit() : previous_(SetArchiveEntrySizeLimit(FUZZ_ENTRY_SIZE_LIMIT)) {}
    ~FuzzEntryLimit() { SetArchiveEntrySizeLimit(previous_); }
    FuzzEntryLimit(const FuzzEntryLimit&) = delete;
    FuzzEntryLimit& operator=(const FuzzEntryLimit&) = delete;

private:
    uint32_t previous_;
};

// As the loader threads read an entry of an archive file.
inline void ReadAsAsset(ArchiveState* s, const char* archiveFile, const std::string& path) {
    for (const size_t failFrom : {size_t{0}, size_t{1}}) {
        plat::test::FailKitAllocationsFrom(failFrom);
        if (std::unique_ptr<AssetSource> source = LocateArchiveAsset(s, archiveFile, path.c_str())) {
            uint8_t head[64];
            const int64_t got = source->ReadHead(head, sizeof head);
            if (got != -1 && uint64_t(got) != std::min<uint64_t>(sizeof head, source->Size())) abort();
            AssetBytes bytes;
            const std::atomic<bool> never{false};
            bool read = false;
            try {
                read = source->Read(&bytes, never);
            } catch (const std::bad_alloc&) {
                if (failFrom == 0) abort();
            }
            if (read && (failFrom != 0 || bytes.size() != source->Size())) abort();
        }
    }
    plat::test::FailKitAllocationsFrom(0);
}

inline void ReadEntry(ArchiveState* s, const char* archiveFile, const std::string& path) {
    if (archiveFile) ReadAsAsset(s, archiveFile, path);
    ArchiveStream stream;
    if (OpenFileInArchive(&stream, s, path.c_str(), 0) != 0) return;
    uint8_t buffer[4096];
    while (ReadArchiveStream(&stream, buffer, sizeof buffer) > 0) {
    }
    SeekArchiveStream(&stream, -3, SEEK_ORIGIN_END);
    ReadArchiveStream(&stream, buffer, 7);
    TellArchiveStream(&stream);
    CloseArchiveStream(&stream);
}

inline void Walk(ArchiveState* s, const char* archiveFile, const std::string& folder, int depth, int* budget) {
    FindResult r;
    ArchiveFindRecord* find = ArchiveFindFirst(s, (folder + "*").c_str(), &r);
    if (!find) return;
    do {
        if (--*budget < 0) break;
        std::string name = r.name;
        if (name == "." || name == "..") continue;
        if (r.isDirectory) {
            if (depth < MAX_DEPTH) Walk(s, archiveFile, folder + name + "/", depth + 1, budget);
        } else {
            ReadEntry(s, archiveFile, folder + name);
        }
    } while (ArchiveFindNext(find, &r) == 0);
    DeleteArchiveFind(find);
}

// archiveFile: the file s was opened from, null for a memory image.
inline void Exercise(ArchiveState* s, const char* archiveFile) {
    int budget = MAX_ENTRIES;
    Walk(s, archiveFile, "", 0, &budget);
    ReadEntry(s, archiveFile, "img/title.png");
    ChangeArchiveDir(s, "..", true);
}

inline int RunInput(const uint8_t* data, size_t size) {
    const FuzzEntryLimit limit;
    plat::test::LargestKitAllocation();
    int64_t claimed = CompressedBlockSize(data, size);
    if (claimed >= 0 && claimed <= FUZZ_ENTRY_SIZE_LIMIT) {
        std::vector<uint8_t> out(static_cast<size_t>(claimed));
        DecompressArchiveData(data, size, out.data(), out.size());
    }

    std::vector<uint8_t> image(data, data + size);
    ArchiveState state;
    if (OpenArchiveFromMemory(&state, image.data(), image.size(), ConfiguredArchiveKey()) == 0) {
        Exercise(&state, nullptr);
        CloseArchive(&state);
    }
    if (size && memcmp(image.data(), data, size) != 0) abort();  // the image comes back as given

    static const std::string path = "/tmp/archive_fuzz_" + std::to_string(getpid()) + ".zaze";
    if (FILE* f = fopen(path.c_str(), "wb")) {
        bool written = size == 0 || fwrite(data, 1, size, f) == size;
        fclose(f);
        if (written && OpenArchiveStreaming(&state, path.c_str(), ConfiguredArchiveKey()) == 0) {
            Exercise(&state, path.c_str());
            CloseArchive(&state);
        }
        remove(path.c_str());
    }
    // No claim, true or false, gets past the limit.
    if (plat::test::LargestKitAllocation() > FUZZ_ENTRY_SIZE_LIMIT) abort();
    return 0;
}

}  // namespace archive_fuzz

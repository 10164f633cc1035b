// Making archives: the packing tool, tests and benchmarks build them here, with
// the same key, layout and codec the reader expects.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PackFile {
    std::string path;            // inside the archive, '/' between folders
    std::vector<uint8_t> data;
    uint64_t fileTime = 0;       // Windows file time of the last write
};

struct PackOptions {
    unsigned version = 2;          // 0..4; below 2 every entry is stored
    bool compress = false;
    const char* keyString = nullptr;  // nullptr or "" for none
    bool fallbackKey = false;      // opens under any key string
    uint32_t codePage = 932;       // version 4 only
};

// A whole scrambled archive; false with a message when something does not fit the format.
bool BuildArchive(const std::vector<PackFile>& files, const PackOptions& options,
                  std::vector<uint8_t>* out, std::string* error);
// Every regular file under the folder, in name order.
bool CollectFolder(const std::string& folder, std::vector<PackFile>* files, std::string* error);
// One compressed block (head and code stream) of the bytes.
std::vector<uint8_t> CompressArchiveData(const uint8_t* data, size_t size);

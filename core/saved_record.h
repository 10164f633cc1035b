// A fixed-size record saved as its raw image in its folder ("data\",
// "replay\"): read only when the file holds exactly the record's size,
// written atomically, and a file that was rejected on reading kept aside as
// "<name>.bad" before anything replaces it.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "saved records are raw little-endian images");

class SavedRecordFile {
public:
    enum class ReadResult { MISSING, WRONG_SIZE, READ };

    constexpr SavedRecordFile(const char* path, size_t size) : path_(path), size_(size) {}

    // Fills out (size bytes) only on READ. WRONG_SIZE marks the file rejected.
    // Forgets what the file was known to hold.
    ReadResult Read(void* out);
    // The file read is not usable: keep it aside before the next write.
    void Reject() { keepAside_ = true; }
    // The file is known to hold data, so writing the same bytes can be skipped.
    void MarkHeld(const void* data);
    // Writes data atomically unless the file is known to hold it already
    // (callers may save every frame). False, with the save-failure message on
    // the debugger output, when the old file could not be kept aside or the
    // new one not written; the old file is then intact.
    bool Write(const void* data);

    const char* Path() const { return path_; }

private:
    const char* path_;
    size_t size_;
    bool keepAside_ = false;
    std::vector<uint8_t> held_; // empty: unknown
};

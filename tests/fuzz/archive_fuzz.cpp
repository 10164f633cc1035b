// libFuzzer target over the archive reader: open, lookup, search, read and
// decompression, from a memory image and from a file.
#include <cstddef>
#include <cstdint>
#include "fuzz/archive_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return archive_fuzz::RunInput(data, size);
}

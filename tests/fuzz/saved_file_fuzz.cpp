// libFuzzer target over one saved file's load and save, in a folder of its
// own; the build makes one program per kind (SAVED_FILE_KIND).
#include <cstddef>
#include <cstdint>
#include <string>
#include "fuzz/saved_file_fuzz_input.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_folder::EnterKeepingPaths(argc, argv, "saved_file_fuzz");
    SetDebugOutputSink([](const std::string&) {}); // every refused file says so
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return saved_file_fuzz::RunInput(saved_file_fuzz::Kind::SAVED_FILE_KIND, data, size);
}

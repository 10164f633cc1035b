// libFuzzer target over one asset decoder, in a folder of its own; the build
// makes one program per kind (ASSET_KIND).
#include <cstddef>
#include <cstdint>
#include "fuzz/asset_fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_folder::EnterKeepingPaths(argc, argv, "asset_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    asset_fuzz::RunInput(asset_fuzz::Kind::ASSET_KIND, data, size);
    return 0;
}

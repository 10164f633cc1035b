// The asset fuzz targets over their seeds and every input a target once
// failed on, through the same entry.
#include <string>
#include <vector>
#include "files_temp_folder.h"
#include "fuzz/asset_fuzz_input.h"

// Under AddressSanitizer, any one allocation past 1 GB stops this test
// program, as a fuzz target's allocation limit does: inputs that once asked
// for gigabytes stay caught. (The largest picture the loader takes is 256 MB.)
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=1024"; }

namespace {

using asset_fuzz::Kind;
using Target = fuzz_folder::Target<Kind>;

class AssetFuzzCorpus : public TempFolderTest, public ::testing::WithParamInterface<Target> {};

TEST_P(AssetFuzzCorpus, EveryInputRunsClean) {
    std::vector<fuzz_folder::Bytes> inputs = asset_fuzz::MakeSeeds(GetParam().kind);
    for (size_t i = 0; i < inputs.size(); i++) {
        SCOPED_TRACE(i);
        fuzz_folder::Bytes checked = inputs[i];
        asset_fuzz::SetChecksums(GetParam().kind, &checked);
        EXPECT_EQ(checked, inputs[i]) << "a good file's checksums are left as they are";
        EXPECT_TRUE(asset_fuzz::RunInput(GetParam().kind, inputs[i].data(), inputs[i].size())) << "a seed loads";
    }
    for (const fuzz_folder::Bytes& input : fuzz_folder::CommittedInputs(GetParam().name))
        asset_fuzz::RunInput(GetParam().kind, input.data(), input.size());
}

INSTANTIATE_TEST_SUITE_P(Targets, AssetFuzzCorpus,
                         ::testing::Values(Target{Kind::PNG, "png"}, Target{Kind::OGG, "ogg"},
                                           Target{Kind::WAV, "wav"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

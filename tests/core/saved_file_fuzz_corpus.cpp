// The saved-file fuzz targets' property over their seeds (files the game's
// own saves write) and every input a target once failed on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/saved_file_fuzz_input.h"
#include "saved_file_dir.h"

namespace {

using saved_file_fuzz::Kind;
using Target = fuzz_folder::Target<Kind>;

class SavedFileFuzzCorpus : public SavedFileDirTest, public ::testing::WithParamInterface<Target> {};

TEST_P(SavedFileFuzzCorpus, EveryInputRunsClean) {
    std::vector<fuzz_folder::Bytes> inputs = saved_file_fuzz::MakeSeeds(GetParam().kind);
    ASSERT_FALSE(inputs.empty());
    for (fuzz_folder::Bytes& input : fuzz_folder::CommittedInputs(GetParam().name)) inputs.push_back(input);
    for (size_t i = 0; i < inputs.size(); i++) {
        SCOPED_TRACE(i);
        saved_file_fuzz::RunInput(GetParam().kind, inputs[i].data(), inputs[i].size()); // aborts on a fault
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, SavedFileFuzzCorpus,
                         ::testing::Values(Target{Kind::CONFIG, "config"}, Target{Kind::PLAY_DATA, "play_data"},
                                           Target{Kind::RANKING, "ranking"}, Target{Kind::REPLAY, "replay"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

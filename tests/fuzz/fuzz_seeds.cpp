// Writes the seed inputs of the saved-file and asset fuzz targets into
// <folder>/<target>/: saved files written by the game's own save routines,
// and small asset files. The archive target's seeds are in the repository.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "fuzz/asset_fuzz_input.h"
#include "fuzz/saved_file_fuzz_input.h"
#include "platform/log.h"

namespace {

bool WriteSeeds(const std::filesystem::path& folder, const std::vector<fuzz_folder::Bytes>& seeds) {
    std::filesystem::create_directories(folder);
    for (size_t i = 0; i < seeds.size(); i++) {
        if (seeds[i].empty() || !fuzz_folder::WriteFile(folder / ("seed_" + std::to_string(i)), seeds[i])) {
            std::fprintf(stderr, "fuzz_seeds: seed %zu of %s not written\n", i, folder.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    fuzz_folder::Enter("fuzz_seeds");
    SetDebugOutputSink([](const std::string&) {});
    using saved_file_fuzz::Kind;
    bool ok = WriteSeeds(out / "config_fuzz", saved_file_fuzz::MakeSeeds(Kind::CONFIG)) &&
              WriteSeeds(out / "play_data_fuzz", saved_file_fuzz::MakeSeeds(Kind::PLAY_DATA)) &&
              WriteSeeds(out / "ranking_fuzz", saved_file_fuzz::MakeSeeds(Kind::RANKING)) &&
              WriteSeeds(out / "replay_fuzz", saved_file_fuzz::MakeSeeds(Kind::REPLAY)) &&
              WriteSeeds(out / "png_fuzz", asset_fuzz::MakeSeeds(asset_fuzz::Kind::PNG)) &&
              WriteSeeds(out / "ogg_fuzz", asset_fuzz::MakeSeeds(asset_fuzz::Kind::OGG)) &&
              WriteSeeds(out / "wav_fuzz", asset_fuzz::MakeSeeds(asset_fuzz::Kind::WAV));
    return ok ? 0 : 1;
}

// Loading a large PNG/WAV asset set through the routed stream layer, from
// plain folders and from an archive standing in place of them (stored and
// compressed): prints each time and its ratio to the plain folders, for raw
// stream reads and for the platform's loaders. The target ratio is <= 1.25.
#include <png.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "archive/archive.h"
#include "archive/archive_writer.h"
#include "archive/stream_routing.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/streams.h"
#include "platform/testing.h"
#include "platform/trig.h"

namespace {

constexpr int IMAGES = 300;
constexpr int SOUNDS = 100;
constexpr int ROUNDS = 7;

namespace fs = std::filesystem;

// Fills a w by h image with a gradient: x scaled to 0..255 goes in bits 16-23, y in bits 8-15, and
// a grain of (seed >> 28) * 8, from 0 to 120, in the low byte. Alpha is always 0xFF.
void WritePng(const fs::path& path, int w, int h, uint32_t seed) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // ROUNDS is odd, so the median index runs.size() / 2 in Time picks the true middle
            // run: with 7 runs, index 3 of the sorted times.
            seed = seed * 1664525u + 1013904223u;
            uint32_t shade = uint32_t((x * 255) / w) << 16 | uint32_t((y * 255) / h) << 8;
            px[size_t(y) * w + x] = 0xFF000000u | shade | ((seed >> 28) * 8);  // some grain
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_BGRA;
    // The row stride is w * 4 bytes, one 32-bit pixel per column.
    png_image_write_to_file(&image, path.c_str(), 0, px.data(), w * 4, nullptr);
}

// Writes 16-bit stereo PCM at 22050 Hz: a sine whose amplitude falls linearly from 8000 to zero,
// with the same sample on both channels.
void WriteWav(const fs::path& path, int frames, double pitch) {
    std::vector<int16_t> samples(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i)
        samples[size_t(i) * 2] = samples[size_t(i) * 2 + 1] =
            int16_t(8000 * Sin(i * pitch) * (1.0 - double(i) / frames));
    // Two bytes per sample and two samples per frame: 4000 frames give 16000 data bytes.
    uint32_t dataSize = uint32_t(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts "WAVE" (4), the fmt chunk with its header (24) and the data header (8),
    // plus the data.
    put32(36 + dataSize);
    out.write("WAVEfmt ", 8);
    // The fmt chunk: size 16, PCM format 1, 2 channels, sample rate, byte rate (rate times a
    // 4-byte block), block align 4, 16 bits per sample.
    put32(16);
    put16(1);
    put16(2);
    put32(22050);
    put32(22050 * 4);
    put16(4);
    put16(16);
    out.write("data", 4);
    put32(dataSize);
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(dataSize));
}

struct Assets {
    std::vector<std::string> images;  // relative to the working folder
    std::vector<std::string> sounds;
};

Assets MakeTree(const fs::path& root) {
    Assets assets;
    for (int i = 0; i < IMAGES; ++i) {
        // Every path starts with "Qd/". After chdir, the same relative path reaches plain/Qd on
        // disk or, in the other folders, the archive Qd.zaze, which routing reads in its place.
        std::string rel = "Qd/img/set" + std::to_string(i % 6) + "/pic" + std::to_string(i) + ".png";
        fs::create_directories((root / rel).parent_path());
        // Widths run from 64 to 511 and heights from 64 to 479, so the images vary in size.
        WritePng(root / rel, 64 + (i * 37) % 448, 64 + (i * 53) % 416, uint32_t(i));
        assets.images.push_back(rel);
    }
    for (int i = 0; i < SOUNDS; ++i) {
        std::string rel = "Qd/sound/se" + std::to_string(i) + ".wav";
        fs::create_directories((root / rel).parent_path());
        WriteWav(root / rel, 4000 + (i * 997) % 20000, 0.01 + i * 0.003);
        assets.sounds.push_back(rel);
    }
    return assets;
}

// Packs the folder's files with the configured key into one archive. compress chooses the
// compressed or the stored form.
bool PackInto(const fs::path& folder, const fs::path& archive, bool compress) {
    std::vector<PackFile> files;
    std::vector<uint8_t> bytes;
    std::string error;
    PackOptions options;
    options.compress = compress;
    options.keyString = ConfiguredArchiveKey();
    if (!CollectFolder(folder.string(), &files, &error) || !BuildArchive(files, options, &bytes, &error)) {
        std::fprintf(stderr, "packing failed: %s\n", error.c_str());
        return false;
    }
    fs::create_directories(archive.parent_path());
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return true;
}

// Median milliseconds of ROUNDS runs per folder, each from a fresh archive
// cache; the folders take turns so that load from other work hits all alike.
bool Time(const std::vector<fs::path>& folders, const std::function<bool()>& load,
          std::vector<double>* medians) {
    std::vector<std::vector<double>> ms(folders.size());
    for (int r = 0; r < ROUNDS; ++r) {
        for (size_t f = 0; f < folders.size(); ++f) {
            // Relative asset paths resolve against this folder. The first failure returns false
            // and leaves medians unchanged.
            if (chdir(folders[f].c_str()) != 0) return false;
            // Without the flush, a later run could reuse the archive an earlier run left cached
            // and skip the cost of opening it.
            FlushArchiveCache();
            auto start = std::chrono::steady_clock::now();
            if (!load()) return false;
            ms[f].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    medians->clear();
    for (auto& runs : ms) {
        std::sort(runs.begin(), runs.end());
        medians->push_back(runs[runs.size() / 2]);
    }
    return true;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/archive_bench_XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    fs::path root = pattern;
    std::printf("generating %d PNG and %d WAV files...\n", IMAGES, SOUNDS);
    Assets assets = MakeTree(root / "plain");
    // Both archives come from the same tree, so all three folders hold the same assets.
    if (!PackInto(root / "plain/Qd", root / "stored/Qd.zaze", false) ||
        !PackInto(root / "plain/Qd", root / "compressed/Qd.zaze", true))
        return 1;

    plat::test::UseHeadless();
    InstallArchiveStreamLayer();
    if (InitKit() != 0) {
        std::fprintf(stderr, "InitKit failed\n");
        return 1;
    }
    // The extension matches the file names PackInto wrote, and the key matches the one they were
    // packed with.
    SetArchiveExtension("zaze");
    SetArchiveKey(ConfiguredArchiveKey());

    // Raw bytes only, with no decoding. One AssetBytes buffer is reused for every file.
    auto readAll = [&] {
        AssetBytes bytes;
        for (const auto* list : {&assets.images, &assets.sounds})
            for (const std::string& path : *list)
                if (!ReadWholeStream(path.c_str(), &bytes)) return false;
        return true;
    };
    auto loadAll = [&] {
        bool ok = true;
        // Once ok is false, the && skips every remaining load.
        for (const std::string& path : assets.images) ok = ok && LoadImageFile(path.c_str(), 0) > 0;
        for (const std::string& path : assets.sounds) ok = ok && LoadSoundEffect(path.c_str(), 1) > 0;
        // Everything loaded is freed, so the next round loads from the stream layer again.
        DeleteAllImages(0);
        FreeAllSoundEffects(0);
        return ok;
    };
    uintmax_t plainBytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(root / "plain"))
        if (e.is_regular_file()) plainBytes += e.file_size();
    std::printf("asset set: %.1f MB in plain folders, archive %.1f MB stored, %.1f MB compressed\n",
                plainBytes / 1e6, fs::file_size(root / "stored/Qd.zaze") / 1e6,
                fs::file_size(root / "compressed/Qd.zaze") / 1e6);

    int status = 0;
    // Both workloads run over the three folders. t[0] is the plain time, the base of both ratios.
    for (const auto& [what, load] : {std::pair<const char*, std::function<bool()>>{"stream reads", readAll},
                                     {"loaders (decode)", loadAll}}) {
        std::vector<double> t;
        if (!Time({root / "plain", root / "stored", root / "compressed"}, load, &t)) {
            std::fprintf(stderr, "%s: a load failed\n", what);
            status = 1;
            // A failed workload sets the exit status, but the other workload still runs.
            continue;
        }
        std::printf("%-17s plain %8.1f ms | archive stored %8.1f ms (ratio %.2f) | compressed %8.1f ms (ratio %.2f)\n",
                    what, t[0], t[1], t[1] / t[0], t[2], t[2] / t[0]);
    }
    ShutdownKit();
    // The error_code overload keeps a failed removal from throwing.
    std::error_code ec;
    fs::remove_all(root, ec);
    return status;
}

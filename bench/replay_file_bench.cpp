// The replay file, 20 slots of 1,728,260 bytes: the title reads it whole
// every time it opens (LoadReplays) and the continue screen's REPLAY SAVE
// writes it whole (SaveReplay). Prints the median of each in milliseconds,
// in a fresh folder under the system's temporary folder.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>
#include "core/config_file.h"
#include "core/replay.h"
#include "core/score.h"

namespace {

constexpr int ROUNDS = 15;

struct Medians {
    double wallMs, cpuMs;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Wall time, and the process's own CPU time (less moved by a busy machine).
Medians Measure(int rounds, const std::function<void(int)>& run) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < rounds; i++) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        run(i);
        cpu.push_back(1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return {Median(wall), Median(cpu)};
}

} // namespace

int main() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("replay_file_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);

    // A full file: every slot used, every word of every recording set.
    for (int32_t i = 0; i < REPLAY_STEPS; i++) recordingBuffer.inputs[i] = static_cast<InputBits>(i * 2654435761u);
    ResetConfig(); // the bindings stored with each replay
    runStageScores.mode = 1;
    for (int slot = 0; slot < REPLAY_SLOT_COUNT; slot++) {
        if (!SaveReplay(slot)) {
            std::fprintf(stderr, "cannot write the replay file in %s\n", folder.c_str());
            return 1;
        }
    }
    std::printf("replay file: %ju bytes\n", static_cast<uintmax_t>(fs::file_size("replay/replay.dat")));

    bool ok = true;
    const Medians load = Measure(ROUNDS, [&](int) { ok = LoadReplays() && ok; });
    // Each save stores a different run, so every one is written out.
    const Medians save = Measure(ROUNDS, [&](int i) {
        recordingBuffer.inputs[0] = static_cast<InputBits>(i);
        ok = SaveReplay(i % REPLAY_SLOT_COUNT) && ok;
    });
    std::printf("LoadReplays: median %.2f ms (CPU %.2f ms) over %d rounds\n", load.wallMs, load.cpuMs, ROUNDS);
    std::printf("SaveReplay:  median %.2f ms (CPU %.2f ms) over %d rounds\n", save.wallMs, save.cpuMs, ROUNDS);

    fs::current_path(folder.parent_path());
    fs::remove_all(folder);
    return ok ? 0 : 1;
}

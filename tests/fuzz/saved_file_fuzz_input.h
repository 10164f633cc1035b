// One fuzz input run through a saved file's load and then its save, as the
// game does them, in the working folder. What must hold: nothing crashes, the
// save succeeds, every original byte is still on disk afterwards (in place,
// but for what the save itself writes, or whole in one "<name>.bad" beside
// it), and what the game wrote loads and saves again unchanged. The seeds are
// files written by the game's own save routines, packed as inputs. Shared by
// the fuzz targets, the seed writer and the corpus test.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "core/config_file.h"
#include "core/input.h"
#include "core/play_data.h"
#include "core/ranking_files.h"
#include "core/replay.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/world.h"
#include "fuzz/fuzz_folder.h"
#include "platform/files.h"

namespace saved_file_fuzz {

using fuzz_folder::Bytes;

enum class Kind { CONFIG, PLAY_DATA, RANKING, REPLAY };

// Inputs by kind:
// - CONFIG, PLAY_DATA: the file's bytes.
// - RANKING: byte 0 the pair (mode * 3 + ship, modulo 9); byte 1 which files
//   are there (bit 0 the ranking file, bit 1 the stage file); bytes 2-3 the
//   ranking file's length (little-endian), its bytes, then the stage file's.
// - REPLAY: the file with its input words run-length coded (the whole file
//   is 34.5 MB): byte 0 the slot the save writes (modulo 20); bytes 1-2 how
//   many bytes the file is short of or past 20 records (int16, extra bytes
//   0); then per slot, while the input lasts, its 4 leading bytes, its 256
//   bytes from the score on, a 16-bit count of runs and each run as 32-bit
//   steps and 32-bit input word, from the first step on. Missing bytes are 0.

constexpr size_t REPLAY_FILE_SIZE = sizeof replaySlots;
constexpr size_t SLOT_HEAD = offsetof(ReplayRecord, inputs);
constexpr size_t SLOT_TAIL = sizeof(ReplayRecord) - offsetof(ReplayRecord, score);

[[noreturn]] inline void Fail(const char* path, const char* what) {
    std::fprintf(stderr, "%s: %s\n", path, what);
    std::abort();
}

// Reads little-endian values past the end as 0.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t Take(int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; i++) value |= uint32_t{Byte()} << (8 * i);
        return value;
    }
    void TakeInto(uint8_t* out, size_t count) {
        for (size_t i = 0; i < count; i++) out[i] = Byte();
    }
    Bytes Rest() { return Bytes(data_ + at_, data_ + size_); }
    bool Done() const { return at_ >= size_; }

private:
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

inline void Put(Bytes* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) out->push_back(uint8_t(value >> (8 * i)));
}

inline Bytes UnpackReplayFile(Reader* in, int sizeDelta) {
    const size_t size = size_t(std::max<int64_t>(0, int64_t(REPLAY_FILE_SIZE) + sizeDelta));
    // Room for the final size at once: growing 34.5 MB by a few bytes would
    // double it, past the target's allocation limit.
    Bytes file;
    file.reserve(std::max(size, REPLAY_FILE_SIZE));
    file.resize(REPLAY_FILE_SIZE, 0);
    for (int slot = 0; slot < REPLAY_SLOT_COUNT && !in->Done(); slot++) {
        uint8_t* record = file.data() + slot * sizeof(ReplayRecord);
        in->TakeInto(record, SLOT_HEAD);
        in->TakeInto(record + offsetof(ReplayRecord, score), SLOT_TAIL);
        auto* words = reinterpret_cast<InputBits*>(record + SLOT_HEAD);
        size_t step = 0;
        for (uint32_t runs = in->Take(2); runs > 0; runs--) {
            const size_t steps = std::min<size_t>(in->Take(4), REPLAY_STEPS - step);
            const auto word = static_cast<InputBits>(in->Take(4));
            if (word != 0) std::fill(words + step, words + step + steps, word); // already 0
            step += steps;
        }
    }
    file.resize(size, 0);
    return file;
}

// A whole file of 20 records, packed as an input whose save writes slot.
inline Bytes PackReplayFile(const Bytes& file, int slot) {
    Bytes out;
    Put(&out, uint32_t(slot), 1);
    Put(&out, 0, 2);
    for (int i = 0; i < REPLAY_SLOT_COUNT; i++) {
        const uint8_t* record = file.data() + i * sizeof(ReplayRecord);
        out.insert(out.end(), record, record + SLOT_HEAD);
        const uint8_t* tail = record + offsetof(ReplayRecord, score);
        out.insert(out.end(), tail, tail + SLOT_TAIL);
        auto word = [&](size_t step) {
            uint32_t value;
            std::memcpy(&value, record + SLOT_HEAD + step * sizeof(InputBits), sizeof value);
            return value;
        };
        Bytes runs;
        uint32_t count = 0;
        for (size_t step = 0; step < REPLAY_STEPS;) {
            size_t end = step;
            while (end < REPLAY_STEPS && word(end) == word(step)) end++;
            Put(&runs, uint32_t(end - step), 4);
            Put(&runs, word(step), 4);
            count++;
            step = end;
        }
        Put(&out, count, 2);
        out.insert(out.end(), runs.begin(), runs.end());
    }
    return out;
}

// Whether now holds the original in place: the same bytes but for what a
// save of the file taken as it stands writes anew.
using InPlace = std::function<bool(const Bytes& original, const Bytes& now)>;

inline bool Unchanged(const Bytes& original, const Bytes& now) { return now == original; }

// Equal but for [from, to).
inline bool SameOutside(const Bytes& a, const Bytes& b, size_t from, size_t to) {
    if (a.size() != b.size()) return false;
    to = std::min(to, a.size());
    from = std::min(from, to);
    return std::equal(a.begin(), a.begin() + long(from), b.begin()) &&
           std::equal(a.begin() + long(to), a.end(), b.begin() + long(to));
}

// The save writes the decide and cancel bindings as the shot and lock ones.
inline bool ConfigInPlace(const Bytes& original, const Bytes& now) {
    if (original.size() != sizeof(Config)) return Unchanged(original, now);
    Bytes expected = original;
    std::memcpy(&expected[offsetof(Config, decideButton)], &original[offsetof(Config, shotButton)], 8);
    return now == original || now == expected;
}

// One saved file of an input: its game path and its bytes (none: not there).
struct SavedFile {
    const char* path;
    std::optional<Bytes> bytes;
    InPlace inPlace = Unchanged;
};

// An input as files, with the game's load and save for them.
struct Case {
    std::vector<SavedFile> files;
    std::function<void()> load;
    std::function<bool()> save;
};

// The run the replay save stores: a few hundred steps through the game's
// own recording, and the run's score.
inline void RecordRun(int variant) {
    replayState = REPLAY_OFF;
    stageSelectStage = 0;
    StartReplayRecording();
    const int steps = 300 + 2000 * variant;
    for (int step = 0; step < steps; step++) {
        const InputBits direction = InputBits{1} << (step / (40 + variant) % 4);
        RecordReplayInput(direction | (step / 7 % 2 ? PAD_BUTTON1 : 0) | (step % 500 < 20 ? PAD_BUTTON2 : 0));
    }
    replayState = REPLAY_OFF;
    takeoffSkipped = uint8_t(variant % 2);
    runScore = ScoreEntry{};
    runScore.Set(variant, 12345600 + variant);
    runScore.shipType = variant % 3;
    runScore.stage = 2 + variant;
    const int32_t date[6] = {2024, 5, 17, 21, 3, 9 + variant};
    std::memcpy(runScore.dateTime, date, sizeof date);
    std::snprintf(runScore.name, sizeof runScore.name, "RUN%d", variant);
    runStageScores = StageScoreRecord{};
    runStageScores.mode = variant % 3;
    runStageScores.low[1] = 4560000;
    runStageScores.low[2] = 9870000 + variant;
}

inline void ResetState(Kind kind) {
    SetDefaultButtons();
    config = Config{};
    ResetConfig();
    playData = PlayData{};
    if (kind == Kind::REPLAY) {
        std::memset(static_cast<void*>(replaySlots), 0, sizeof replaySlots);
        RecordRun(0);
    }
}

inline Case ParseInput(Kind kind, const uint8_t* data, size_t size) {
    Reader in(data, size);
    switch (kind) {
    case Kind::CONFIG:
        return {{{CONFIG_FILE_PATH, Bytes(data, data + size), ConfigInPlace}},
                [] { LoadConfig(); },
                [] { return SaveConfig(); }};
    case Kind::PLAY_DATA:
        return {{{PLAY_DATA_FILE_PATH, Bytes(data, data + size)}}, [] { LoadPlayData(); },
                [] { return SavePlayData(); }};
    case Kind::RANKING: {
        const int pair = int(in.Take(1) % 9);
        const uint32_t there = in.Take(1);
        const uint32_t rankingLength = in.Take(2);
        Bytes ranking;
        for (uint32_t i = 0; i < rankingLength && !in.Done(); i++) ranking.push_back(uint8_t(in.Take(1)));
        const int mode = pair / 3, ship = pair % 3;
        Case c{{{RankingFilePath(mode, ship), std::nullopt}, {StageFilePath(mode, ship), std::nullopt}},
               [=] { LoadScores(mode, ship); },
               [=] {
                   gameWorld.playerShip.shipType = ship;
                   return SaveScores(mode) == 1;
               }};
        if (there & 1) c.files[0].bytes = ranking;
        if (there & 2) c.files[1].bytes = in.Rest();
        return c;
    }
    case Kind::REPLAY: {
        const int slot = int(in.Take(1) % REPLAY_SLOT_COUNT);
        const auto sizeDelta = static_cast<int16_t>(in.Take(2));
        // The save writes the slot it stores the run in.
        const InPlace inPlace = [slot](const Bytes& original, const Bytes& now) {
            const size_t from = slot * sizeof(ReplayRecord);
            return SameOutside(original, now, from, from + sizeof(ReplayRecord));
        };
        Case c{{}, [] { LoadReplays(); }, [=] { return SaveReplay(slot); }};
        // Moved in: a list of files in braces would copy its 34.5 MB.
        c.files.push_back({REPLAY_FILE_PATH, UnpackReplayFile(&in, sizeDelta), inPlace});
        return c;
    }
    }
    std::abort();
}

inline std::filesystem::path HostPath(const char* path) { return ResolvePath(path); }

// The files kept aside for path, in name order.
inline std::vector<std::filesystem::path> KeptAside(const char* path) {
    const std::filesystem::path host = HostPath(path);
    const std::string prefix = host.filename().string() + ".bad";
    std::vector<std::filesystem::path> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(host.parent_path(), error))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path());
    std::sort(names.begin(), names.end());
    return names;
}

inline int RunInput(Kind kind, const uint8_t* data, size_t size) {
    std::error_code error;
    std::filesystem::remove_all("data", error);
    std::filesystem::remove_all("replay", error);
    ResetState(kind);
    const Case c = ParseInput(kind, data, size);
    for (const SavedFile& file : c.files) {
        if (file.bytes && !fuzz_folder::WriteFile(HostPath(file.path), *file.bytes)) Fail(file.path, "not written");
    }
    c.load();
    if (!c.save()) Fail(c.files[0].path, "the save failed");
    // What the game wrote, and what is read back after it, in buffers kept
    // from one input to the next (see ReadFileInto).
    static std::vector<Bytes> written;
    static Bytes reading;
    written.resize(c.files.size());
    std::vector<bool> there;
    std::vector<size_t> keptCounts;
    for (size_t i = 0; i < c.files.size(); i++) {
        const SavedFile& file = c.files[i];
        there.push_back(fuzz_folder::ReadFileInto(HostPath(file.path), &written[i]));
        const std::vector<std::filesystem::path> kept = KeptAside(file.path);
        keptCounts.push_back(kept.size());
        if (!file.bytes) continue;
        if (!kept.empty()) {
            if (kept.size() != 1 || !fuzz_folder::ReadFileInto(kept[0], &reading) || reading != *file.bytes)
                Fail(file.path, "kept aside, but not as it was");
        } else if (!there[i] || !file.inPlace(*file.bytes, written[i])) {
            Fail(file.path, "the original bytes are lost");
        }
    }

    // What the game wrote is taken as it stands: a second load and save
    // change nothing and keep nothing aside.
    c.load();
    if (!c.save()) Fail(c.files[0].path, "the second save failed");
    for (size_t i = 0; i < c.files.size(); i++) {
        const bool still = fuzz_folder::ReadFileInto(HostPath(c.files[i].path), &reading);
        if (still != there[i] || (still && reading != written[i]))
            Fail(c.files[i].path, "a second load and save changed what the game wrote");
        if (KeptAside(c.files[i].path).size() != keptCounts[i])
            Fail(c.files[i].path, "what the game wrote was kept aside as unusable");
    }
    return 0;
}

inline Bytes SavedBytes(const char* path) {
    std::optional<Bytes> bytes = fuzz_folder::ReadFile(HostPath(path));
    if (!bytes) Fail(path, "the seed was not saved");
    return *bytes;
}

// Files written by the game's own save routines, as inputs.
inline std::vector<Bytes> MakeSeeds(Kind kind) {
    std::error_code error;
    std::filesystem::remove_all("data", error);
    std::filesystem::remove_all("replay", error);
    ResetState(kind);
    std::vector<Bytes> seeds;
    switch (kind) {
    case Kind::CONFIG:
        SaveConfig();
        seeds.push_back(SavedBytes(CONFIG_FILE_PATH));
        AdjustEffectLevel(-2);
        AdjustItemAlpha(-100);
        AdjustItemLayer(1);
        AdjustSeVolumeLevel(-4);
        AdjustMusicVolumeLevel(30);
        config.scoreDisplay = 1;
        shotMask = PAD_BUTTON3;
        lockMask = PAD_BUTTON1;
        breakMask = PAD_BUTTON2;
        pauseMask = PAD_BUTTON4;
        SaveConfig();
        seeds.push_back(SavedBytes(CONFIG_FILE_PATH));
        break;
    case Kind::PLAY_DATA:
        gameMode = MODE_ORIGINAL;
        CountPlay(MODE_ORIGINAL);
        RecordProgress(3);
        playData.totalPlayFrames = 36000;
        playData.itemPoints = 1500;
        playData.shopFlags[2] = 1;
        playData.colorDepth32 = 1;
        SavePlayData();
        seeds.push_back(SavedBytes(PLAY_DATA_FILE_PATH));
        for (int32_t& count : playData.playCount) count = 999;
        playData.itemPoints = ITEM_POINTS_MAX;
        playData.continueCredits = CONTINUE_CREDITS_MAX;
        playData.stageSelectGauge = STAGE_SELECT_GAUGE_MAX;
        for (int32_t& level : playData.progress) level = PROGRESS_LEVEL_MAX;
        std::memset(playData.shopFlags, 1, sizeof playData.shopFlags);
        playData.windowMode = 2;
        playData.vsyncOff = 1;
        SavePlayData();
        seeds.push_back(SavedBytes(PLAY_DATA_FILE_PATH));
        break;
    case Kind::RANKING:
        for (int pair = 0; pair < 9; pair++) {
            const int mode = pair / 3, ship = pair % 3;
            LoadScores(mode, ship);
            // A run ranked third, as name entry leaves the table.
            for (ScoreEntry& entry : rankingTable)
                if (entry.rank >= 3) entry.rank++;
            ScoreEntry& run = rankingTable[RANKING_SIZE - 1];
            run.rank = 3;
            run.shipType = ship;
            run.dateTime[0] = 2024;
            std::snprintf(run.name, sizeof run.name, "P%d", pair);
            rankingStageScores[RANKING_SIZE - 1].low[1] = 777;
            gameWorld.playerShip.shipType = ship;
            SaveScores(mode);
            const Bytes ranking = SavedBytes(RankingFilePath(mode, ship));
            const Bytes stages = SavedBytes(StageFilePath(mode, ship));
            Bytes seed;
            Put(&seed, uint32_t(pair), 1);
            Put(&seed, 3, 1);
            Put(&seed, uint32_t(ranking.size()), 2);
            seed.insert(seed.end(), ranking.begin(), ranking.end());
            seed.insert(seed.end(), stages.begin(), stages.end());
            seeds.push_back(seed);
        }
        break;
    case Kind::REPLAY:
        for (int slot : {0, 7, 19}) {
            RecordRun(slot % 3);
            SaveReplay(slot);
            seeds.push_back(PackReplayFile(SavedBytes(REPLAY_FILE_PATH), (slot + 1) % REPLAY_SLOT_COUNT));
        }
        break;
    }
    return seeds;
}

} // namespace saved_file_fuzz

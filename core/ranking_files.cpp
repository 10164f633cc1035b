/*
 * Ties each game mode and ship type to a pair of saved files, a ranking table and its entries'
 * stage totals, and moves the shared rankingTable, rankingStageScores and shownBestScore between
 * them and disk. LoadScores reads both files of a pair together, checks the ranking, builds
 * per-mode defaults for whatever cannot be taken, and sets aside any file it replaces. SaveScores
 * writes the pair as one, and that write may have to wait. At quit, FinishRankingSaves gives each
 * waiting pair time until the deadline, and GiveUpRankingSaves reports the scores held by any pair
 * that was given up.
 */
#include "core/ranking_files.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "core/saved_record.h"
#include "core/score.h"
#include "core/world.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

struct RankingPair {
    SavedRecordFile ranking;
    SavedRecordFile stages;
};

// Both record sizes are those of the global tables, so every pair reads and writes whole tables.
constexpr RankingPair Pair(const char* ranking, const char* stages) {
    return {{ranking, sizeof rankingTable}, {stages, sizeof rankingStageScores}};
}

// By GameMode, then ship type.
RankingPair rankingFiles[3][3] = {
    {Pair("data\\score_SIMPLE_ms01.dat", "data\\score_SIMPLE_ms01_stage.dat"),
     Pair("data\\score_SIMPLE_ms02.dat", "data\\score_SIMPLE_ms02_stage.dat"),
     Pair("data\\score_SIMPLE_ms03.dat", "data\\score_SIMPLE_ms03_stage.dat")},
    {Pair("data\\score_ORIGINAL_ms01.dat", "data\\score_ORIGINAL_ms01_stage.dat"),
     Pair("data\\score_ORIGINAL_ms02.dat", "data\\score_ORIGINAL_ms02_stage.dat"),
     Pair("data\\score_ORIGINAL_ms03.dat", "data\\score_ORIGINAL_ms03_stage.dat")},
    {Pair("data\\score_UNLIMITED_ms01.dat", "data\\score_UNLIMITED_ms01_stage.dat"),
     Pair("data\\score_UNLIMITED_ms02.dat", "data\\score_UNLIMITED_ms02_stage.dat"),
     Pair("data\\score_UNLIMITED_ms03.dat", "data\\score_UNLIMITED_ms03_stage.dat")},
};

// Any mode or ship type outside 0..2 gives null; the callers then return -1, null or 0.
RankingPair* FindPair(int32_t mode, int32_t shipType) {
    if (mode < 0 || mode > 2 || shipType < 0 || shipType > 2) return nullptr;
    return &rankingFiles[mode][shipType];
}

constexpr const char DEFAULT_NAME[] = "________";

// Default scores (total points) and best multipliers of entry i, per mode.
struct DefaultLine {
    int64_t topScore;
    int64_t scoreStep;
    int32_t topMultiplier;
    int32_t multiplierStep;
};
// Indexed by GameMode. For example, mode 1 entry 3 gets 100000000 - 3 x 10000000 = 70000000 points
// and a multiplier of 100 - 30 = 70. Mode 0 keeps multiplier 1 on every line.
constexpr DefaultLine DEFAULT_LINES[3] = {
    {100000, 10000, 1, 0},
    {100000000, 10000000, 100, 10},
    {1000000000, 100000000, 1000, 100},
};

void BuildDefaultRanking(int32_t mode) {
    const DefaultLine& line = DEFAULT_LINES[mode];
    for (int i = 0; i < RANKING_SIZE; i++) {
        ScoreEntry& entry = rankingTable[i];
        entry = ScoreEntry{};
        const int64_t total = line.topScore - line.scoreStep * i;
        // The total is split into the part above SCORE_UNIT and the remainder.
        entry.Set(int32_t(total / SCORE_UNIT), int32_t(total % SCORE_UNIT));
        entry.slot = i;
        entry.rank = i + 1;
        entry.bestMultiplier = line.topMultiplier - line.multiplierStep * i;
        entry.stage = 1;
        entry.bossReached = i == 0;
        std::memcpy(entry.name, DEFAULT_NAME, sizeof DEFAULT_NAME);
    }
    // Entry 0 holds rank 1, so it is the best score shown.
    shownBestScore.CopyFrom(rankingTable[0]);
}

// Stage 1 totals from the entries no run wrote; every other total 0.
void BuildDefaultStageScores(int32_t mode) {
    for (int i = 0; i < RANKING_SIZE; i++) {
        StageScoreRecord& record = rankingStageScores[i];
        record = StageScoreRecord{};
        const ScoreEntry& entry = rankingTable[i];
        // Only entries with no date keep their total, which is placed at index 1, stage 1.
        if (entry.dateTime[0] == 0) {
            record.high[1] = entry.high;
            record.low[1] = entry.low;
        }
        record.mode = mode;
        record.slot = i;
        // The slot is renumbered in the ranking too, so each entry and its stage record share
        // index i.
        rankingTable[i].slot = i;
    }
}

// Ranks, names and ship types become indices and strings on screen.
bool IsUsableRanking(const ScoreEntry (&table)[RANKING_SIZE]) {
    // Indexed by rank, 1 to RANKING_SIZE. A repeated rank fails, so the ranks must be each value
    // once.
    bool rankSeen[RANKING_SIZE + 1] = {};
    for (const ScoreEntry& entry : table) {
        if (entry.rank < 1 || entry.rank > RANKING_SIZE || rankSeen[entry.rank]) return false;
        rankSeen[entry.rank] = true;
        // A name with no terminator anywhere in its field fails.
        if (std::memchr(entry.name, 0, sizeof entry.name) == nullptr) return false;
        if (entry.shipType < 0 || entry.shipType > 2) return false;
    }
    return true;
}

enum class RankingRead { TAKEN, MISSING, UNUSABLE };

RankingRead TakeRanking(SavedRecordFile& file, SavedRecordFile::ReadResult read,
                        const ScoreEntry (&table)[RANKING_SIZE]) {
    switch (read) {
    case SavedRecordFile::ReadResult::MISSING: return RankingRead::MISSING;
    // Only a file that was read but fails the checks is rejected here. A missing file stays
    // MISSING, so the caller keeps apart an absent file and an unusable one.
    case SavedRecordFile::ReadResult::REJECTED:
    case SavedRecordFile::ReadResult::UNREADABLE: return RankingRead::UNUSABLE;
    case SavedRecordFile::ReadResult::READ: break;
    }
    if (!IsUsableRanking(table)) {
        file.Reject();
        return RankingRead::UNUSABLE;
    }
    // table is a reference to an array, so sizeof table covers the whole ranking.
    std::memcpy(rankingTable, table, sizeof table);
    // The checks guarantee exactly one entry with rank 1.
    for (const ScoreEntry& entry : rankingTable)
        if (entry.rank == 1) shownBestScore.CopyFrom(entry);
    return RankingRead::TAKEN;
}

constexpr const char* MODE_NAMES[3] = {"SIMPLE", "ORIGINAL", "UNLIMITED"};

// The entries a save given up holds that the ranking file on disk lacks,
// said with the pair; entries no run wrote (the defaults) are not scores.
void SayScoresLost(const RankingPair& pair, int32_t mode, int32_t ship, const std::vector<uint8_t>& bytes) {
    // bytes must hold at least one full ranking table.
    ScoreEntry given[RANKING_SIZE];
    std::memcpy(given, bytes.data(), sizeof given);
    ScoreEntry onDisk[RANKING_SIZE] = {};
    const bool read = ReadSaveFile(pair.ranking.Path(), onDisk, sizeof onDisk) == SavedFileRead::READ;
    // Slot and rank move as others come in: the rest is the score itself.
    constexpr size_t FROM = offsetof(ScoreEntry, low);
    // When the file on disk cannot be read, no entry counts as kept, so every entry a run wrote is
    // listed.
    auto kept = [&](const ScoreEntry& entry) {
        return read && std::any_of(std::begin(onDisk), std::end(onDisk), [&](const ScoreEntry& there) {
                   return std::memcmp(reinterpret_cast<const char*>(&there) + FROM,
                                      reinterpret_cast<const char*>(&entry) + FROM, sizeof entry - FROM) == 0;
               });
    };
    std::string lost;
    for (const ScoreEntry& entry : given) {
        if (entry.dateTime[0] == 0 || kept(entry)) continue;
        // Summed in 64 bits, since the total can pass the int32 range.
        const int64_t total = int64_t{entry.high} * SCORE_UNIT + entry.low;
        // strnlen stops at the field's end for a name that fills it.
        const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
        lost += (lost.empty() ? "" : ", ") + name + " " + std::to_string(total) + " (" + MODE_NAMES[mode] + ", ship " +
                std::to_string(ship + 1) + ")";
    }
    const std::string text = std::string("The save of ") + pair.ranking.Path() + " and " + pair.stages.Path() +
                             " was given up: another game kept their folder's lock to the quit" +
                             (lost.empty() ? "; no score is lost.\n" : "; scores lost: " + lost + ".\n");
    WriteDebugOutput(text.c_str());
}

} // namespace

const char* RankingFilePath(int32_t mode, int32_t shipType) {
    const RankingPair* pair = FindPair(mode, shipType);
    return pair ? pair->ranking.Path() : nullptr;
}

const char* StageFilePath(int32_t mode, int32_t shipType) {
    const RankingPair* pair = FindPair(mode, shipType);
    return pair ? pair->stages.Path() : nullptr;
}

int LoadScores(int32_t mode, int32_t shipType) {
    RankingPair* pair = FindPair(mode, shipType);
    if (pair == nullptr) return -1;
    ScoreEntry table[RANKING_SIZE];
    StageScoreRecord stages[RANKING_SIZE];
    // A save cut short that cannot be finished yet is read as it will be.
    const SavedRecordFile::PairRead read = SavedRecordFile::ReadPair(pair->ranking, table, pair->stages, stages);
    const RankingRead ranking = TakeRanking(pair->ranking, read.first, table);
    if (ranking != RankingRead::TAKEN) BuildDefaultRanking(mode);
    // MISSING keeps the stage file untouched; only a bad ranking takes its stage file aside with
    // it.
    if (ranking == RankingRead::UNUSABLE) {
        // Its stage totals belong to the ranking lost, not to the defaults:
        // kept aside with it, as one pair.
        pair->stages.Reject();
    }
    // Stage totals are used only when they were read and the ranking was not rejected. A missing
    // ranking therefore pairs its defaults with stage totals read from disk.
    if (read.second == SavedRecordFile::ReadResult::READ && ranking != RankingRead::UNUSABLE) {
        std::memcpy(rankingStageScores, stages, sizeof stages);
    } else {
        bool slotsInOrder = true;
        // Checked before BuildDefaultStageScores renumbers every slot to its index.
        for (int32_t i = 0; i < RANKING_SIZE; i++) slotsInOrder = slotsInOrder && rankingTable[i].slot == i;
        BuildDefaultStageScores(mode);
        // Renumbering the entries repairs the ranking: its original is kept.
        if (ranking == RankingRead::TAKEN && !slotsInOrder) pair->ranking.KeepOriginal();
    }
    // Once a pair exists, the result is 0 whatever was read, with the tables filled either way.
    return 0;
}

int SaveScores(int32_t mode) {
    // The pair follows the ship type currently in play.
    RankingPair* pair = FindPair(mode, gameWorld.playerShip.shipType);
    if (pair == nullptr) return 0;
    switch (SavedRecordFile::WritePair(pair->ranking, rankingTable, pair->stages, rankingStageScores)) {
    case SavedRecordFile::PairSave::WRITTEN: return 1;
    // 1 means written, 2 means waiting to be finished, and 0 means failed or no pair.
    case SavedRecordFile::PairSave::WAITING: return 2;
    case SavedRecordFile::PairSave::FAILED: break;
    }
    return 0;
}

std::vector<std::string> FinishRankingSaves(const LockDeadline& deadline) {
    std::vector<std::string> left;
    for (RankingPair(&pairs)[3] : rankingFiles)
        for (RankingPair& pair : pairs) {
            // MillisLeft is asked again for each pair, so later pairs get only what earlier ones
            // left.
            if (!SavedRecordFile::FinishPair(pair.ranking, pair.stages, deadline.MillisLeft()))
                left.push_back(std::string(pair.ranking.Path()) + " and " + pair.stages.Path());
        }
    return left;
}

void GiveUpRankingSaves() {
    for (const SavedRecordFile::WaitingPair& given : SavedRecordFile::GiveUpWaitingPairs()) {
        for (int32_t mode = 0; mode < 3; mode++) {
            for (int32_t ship = 0; ship < 3; ship++) {
                const RankingPair& pair = rankingFiles[mode][ship];
                // The pair is matched by the address of its ranking file, which gives the mode and
                // ship for the message.
                if (given.first == &pair.ranking) SayScoresLost(pair, mode, ship, given.bytes);
            }
        }
    }
}

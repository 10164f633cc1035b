#include "core/ranking_files.h"

#include <cstring>

#include "core/run_state.h"
#include "core/saved_record.h"
#include "core/score.h"
#include "core/world.h"

namespace {

struct RankingPair {
    SavedRecordFile ranking;
    SavedRecordFile stages;
};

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
        entry.Set(int32_t(total / SCORE_UNIT), int32_t(total % SCORE_UNIT));
        entry.slot = i;
        entry.rank = i + 1;
        entry.bestMultiplier = line.topMultiplier - line.multiplierStep * i;
        entry.stage = 1;
        entry.bossReached = i == 0;
        std::memcpy(entry.name, DEFAULT_NAME, sizeof DEFAULT_NAME);
    }
    shownBestScore.CopyFrom(rankingTable[0]);
}

// Stage 1 totals from the entries no run wrote; every other total 0.
void BuildDefaultStageScores(int32_t mode) {
    for (int i = 0; i < RANKING_SIZE; i++) {
        StageScoreRecord& record = rankingStageScores[i];
        record = StageScoreRecord{};
        const ScoreEntry& entry = rankingTable[i];
        if (entry.dateTime[0] == 0) {
            record.high[1] = entry.high;
            record.low[1] = entry.low;
        }
        record.mode = mode;
        record.slot = i;
        rankingTable[i].slot = i;
    }
}

// Ranks, names and ship types become indices and strings on screen.
bool IsUsableRanking(const ScoreEntry (&table)[RANKING_SIZE]) {
    bool rankSeen[RANKING_SIZE + 1] = {};
    for (const ScoreEntry& entry : table) {
        if (entry.rank < 1 || entry.rank > RANKING_SIZE || rankSeen[entry.rank]) return false;
        rankSeen[entry.rank] = true;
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
    case SavedRecordFile::ReadResult::REJECTED:
    case SavedRecordFile::ReadResult::UNREADABLE: return RankingRead::UNUSABLE;
    case SavedRecordFile::ReadResult::READ: break;
    }
    if (!IsUsableRanking(table)) {
        file.Reject();
        return RankingRead::UNUSABLE;
    }
    std::memcpy(rankingTable, table, sizeof table);
    for (const ScoreEntry& entry : rankingTable)
        if (entry.rank == 1) shownBestScore.CopyFrom(entry);
    return RankingRead::TAKEN;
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
    if (ranking == RankingRead::UNUSABLE) {
        // Its stage totals belong to the ranking lost, not to the defaults:
        // kept aside with it, as one pair.
        pair->stages.Reject();
    }
    if (read.second == SavedRecordFile::ReadResult::READ && ranking != RankingRead::UNUSABLE) {
        std::memcpy(rankingStageScores, stages, sizeof stages);
    } else {
        bool slotsInOrder = true;
        for (int32_t i = 0; i < RANKING_SIZE; i++) slotsInOrder = slotsInOrder && rankingTable[i].slot == i;
        BuildDefaultStageScores(mode);
        // Renumbering the entries repairs the ranking: its original is kept.
        if (ranking == RankingRead::TAKEN && !slotsInOrder) pair->ranking.KeepOriginal();
    }
    return 0;
}

int SaveScores(int32_t mode) {
    RankingPair* pair = FindPair(mode, gameWorld.playerShip.shipType);
    if (pair == nullptr) return 0;
    return SavedRecordFile::WritePair(pair->ranking, rankingTable, pair->stages, rankingStageScores) ? 1 : 0;
}

void FinishRankingSaves() {
    for (RankingPair(&pairs)[3] : rankingFiles)
        for (RankingPair& pair : pairs) {
            ScoreEntry table[RANKING_SIZE];
            StageScoreRecord stages[RANKING_SIZE];
            SavedRecordFile::FinishPair(pair.ranking, table, pair.stages, stages);
        }
}

// Two-part scores (units of 100,000,000 and the rest), the per-stage totals,
// and the routines through which the game pays points, stars and kills.
#pragma once
#include <cstddef>
#include <cstdint>

class CMover;

constexpr int32_t SCORE_UNIT = 100000000;
constexpr int32_t RANK_NONE = 99;
constexpr int32_t STAGE_ALL_CLEAR = 999;
constexpr int SCORE_NAME_SIZE = 64;
constexpr int EXTEND_COUNT = 8;

// One score: the run's, a ranking entry or a replay's. Stored as the raw
// little-endian image of this record, 120 bytes, in the ranking and replay files.
struct ScoreEntry {
    int32_t slot = 0;              //   0: position in its ranking file, 0..9
    int32_t rank = 0;              //   4: 1..10, RANK_NONE when not ranked
    int32_t low = 0;               //   8: 0..SCORE_UNIT inclusive
    int32_t high = 0;              //  12: units of SCORE_UNIT
    int32_t bestMultiplier = 0;    //  16: the ranking's RATE column
    int32_t stage = 0;             //  20: 1..5, 6 final boss, 999 all clear, 6001/6002 final route
    uint8_t bossReached = 0;       //  24: 1 = the run ended in a boss fight
    uint8_t reserved25[3] = {};    //  25: padding
    int32_t dateTime[6] = {};      //  28: year, month, day, hour, minute, second (0: no run)
    int32_t shipType = 0;          //  52: 0..2
    char name[SCORE_NAME_SIZE] = {}; // 56: zero-terminated, at most 8 characters

    constexpr ScoreEntry() = default;
    constexpr ScoreEntry(int32_t high_, int32_t low_) : low(low_), high(high_) {}

    // Slot 0, not ranked, score 0, multiplier 1, stage 1, no boss, no name,
    // ship 0; the date and time are kept.
    void Reset();
    // Everything but the slot index.
    void CopyFrom(const ScoreEntry& other);
    bool IsGreaterThan(const ScoreEntry& other) const;
    // Adds points (may be negative); a low part of exactly SCORE_UNIT stays.
    void Add(int32_t points);
    void AddHigh(int32_t units) { high += units; }
    void AddEntry(ScoreEntry other);
    void Set(int32_t high_, int32_t low_) {
        high = high_;
        low = low_;
    }
    void Draw(int32_t x, int32_t y) const;
};
static_assert(sizeof(ScoreEntry) == 120);
static_assert(offsetof(ScoreEntry, slot) == 0);
static_assert(offsetof(ScoreEntry, rank) == 4);
static_assert(offsetof(ScoreEntry, low) == 8);
static_assert(offsetof(ScoreEntry, high) == 12);
static_assert(offsetof(ScoreEntry, bestMultiplier) == 16);
static_assert(offsetof(ScoreEntry, stage) == 20);
static_assert(offsetof(ScoreEntry, bossReached) == 24);
static_assert(offsetof(ScoreEntry, dateTime) == 28);
static_assert(offsetof(ScoreEntry, shipType) == 52);
static_assert(offsetof(ScoreEntry, name) == 56);

// A run's total at the end of each stage 1..5 (indices 0, 6 and 7 unused).
// Stored as the raw little-endian image of this record, 72 bytes, in the
// stage files and the replay file.
struct StageScoreRecord {
    int32_t slot = 0;     //  0: beside its ranking entry, 0..9
    int32_t mode = 0;     //  4: GameMode of the run
    int32_t low[8] = {};  //  8
    int32_t high[8] = {}; // 40

    void CopyFrom(const StageScoreRecord& other) { *this = other; }
    // Ignored once a continue was used; stage clamped to 0..5.
    void SetStage(int32_t high_, int32_t low_, int32_t stage);
    void DrawStageTotal(int32_t x, int32_t y, int32_t stage) const;
    // The points earned in the stage (its total less the previous one).
    void DrawStageGain(int32_t x, int32_t y, int32_t stage) const;
    // The gain drawn by DrawStageGain, as (high, low).
    ScoreEntry StageGain(int32_t stage) const;
};
static_assert(sizeof(StageScoreRecord) == 72);
static_assert(offsetof(StageScoreRecord, slot) == 0);
static_assert(offsetof(StageScoreRecord, mode) == 4);
static_assert(offsetof(StageScoreRecord, low) == 8);
static_assert(offsetof(StageScoreRecord, high) == 40);

extern ScoreEntry runScore;
extern ScoreEntry newRankEntry;   // the run's entry as inserted into the ranking
extern ScoreEntry shownBestScore; // rank 1 of the loaded ranking
extern ScoreEntry rankingTable[10];
extern StageScoreRecord runStageScores;
extern StageScoreRecord rankingStageScores[10];

extern int32_t extendThresholds[EXTEND_COUNT]; // the current mode's
extern int32_t nextExtendIndex;                // extra lives awarded so far, 0..8
// Per GameMode: SIMPLE in low parts, ORIGINAL and UNLIMITED in high parts.
extern const int32_t EXTEND_THRESHOLDS[3][EXTEND_COUNT];

// Adds to the run's score and awards at most one extra life per call.
void AddScore(int32_t points);
// Counts collected stars and gives the power-ups they buy.
void AddStars(int32_t n);
// The destroyed object's score under the ship's multiplier, in chunks of at
// most 500 multiplier units.
void AwardKillScore(CMover* object);
// In the style of Config::scoreDisplay; the low part ends at x + 96.
void DrawScoreValue(int32_t high, int32_t low, int32_t x, int32_t y);

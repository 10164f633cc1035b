/*
 * Holds the run's score, the ranking tables and the extra-life thresholds as globals, and pays
 * points, stars and kills into them. AwardKillScore turns a kill into AddScore calls. Each
 * AddScore carries the low part into the high part through ScoreEntry::Add, then checks
 * extendThresholds at nextExtendIndex, so a single kill can award several lives. AddStars tests
 * the power-up marks against starTotal before adding to it. DrawScoreValue picks its layout from
 * config.scoreDisplay and the size of the high part.
 */
#include "core/score.h"

#include <algorithm>
#include <cstring>

#include "core/common_assets.h"
#include "core/config_file.h"
#include "core/hooks.h"
#include "core/mover.h"
#include "core/my_ship.h"
#include "core/number_text.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "platform/graphics.h"

ScoreEntry runScore;
ScoreEntry newRankEntry;
ScoreEntry shownBestScore;
ScoreEntry rankingTable[10];
StageScoreRecord runStageScores;
StageScoreRecord rankingStageScores[10];

int32_t extendThresholds[EXTEND_COUNT] = {};
int32_t nextExtendIndex = 0;

const int32_t EXTEND_THRESHOLDS[3][EXTEND_COUNT] = {
    {5000000, 10000000, 15000000, 20000000, 30000000, 40000000, 50000000, 70000000},
    {10, 100, 300, 500, 750, 1000, 1500, 2000},
    {100, 300, 500, 750, 1000, 1500, 2000, 2500},
};

namespace {

constexpr int MULTIPLIER_CHUNK = 500;
constexpr int LOCK_LASER_KIND = 3;
constexpr int SCORE_STYLE_WORLD = 1;
// Unit glyphs of the kanji font.
constexpr int GLYPH_HUNDRED_MILLION = 0;
constexpr int GLYPH_TEN_THOUSAND = 1;

// Sounds of an extra life: "direct/bell03" and "voice/extend".
SoundHandle ExtendBell() { return directSounds[3]; }
SoundHandle ExtendVoice() { return voiceSounds[0]; }

void DrawUnitGlyph(int glyph, int32_t x, int32_t y) {
    DrawImageRotated(x, y, 1, 0, kanji[glyph], 1, 0);
}

// In MODE_SIMPLE the threshold is compared with the low part, and only while no full unit has been
// scored. Every other mode compares the high part with it.
bool ExtendDue() {
    const int32_t threshold = extendThresholds[nextExtendIndex];
    if (gameMode == MODE_SIMPLE) return runScore.high < 1 && runScore.low >= threshold;
    return runScore.high >= threshold;
}

// The index advances even when lives is already 9, so that threshold is spent without a life.
void AwardExtend() {
    if (lives < 9) {
        lives++;
        PlaySe(ExtendBell());
        PlaySe(ExtendBell());
        PlaySe(ExtendVoice());
        PlaySe(ExtendVoice());
        const CMyShip& ship = gameWorld.playerShip;
        gameHooks.showPickupCaption(ship.x, ship.y, directFont, 1);
    }
    nextExtendIndex++;
}

// 32-bit arithmetic that wraps, as the saved scores and replays expect.
int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
// Going through uint32_t makes overflow wrap modulo 2^32 instead of being undefined.
int32_t WrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// Power-up once starTotal + n reaches mark from below it.
bool Reaches(int32_t n, int32_t mark) { return starTotal < mark && starTotal + n >= mark; }

} // namespace

void ScoreEntry::Reset() {
    slot = 0;
    rank = RANK_NONE;
    low = 0;
    high = 0;
    bestMultiplier = 1;
    stage = 1;
    bossReached = 0;
    std::memset(name, 0, sizeof name);
    shipType = 0;
}

void ScoreEntry::CopyFrom(const ScoreEntry& other) {
    // The slot is this entry's position in its ranking file, so it survives the copy.
    const int32_t ownSlot = slot;
    *this = other;
    slot = ownSlot;
}

bool ScoreEntry::IsGreaterThan(const ScoreEntry& other) const {
    if (high != other.high) return high > other.high;
    return low > other.low;
}

// The loops use strict comparisons, so a low part of exactly SCORE_UNIT is kept. Example: low
// 99,999,990 plus 20 gives 100,000,010, which becomes low 10 and high + 1. Low 5 minus 10 gives
// low 99,999,995 and high − 1.
void ScoreEntry::Add(int32_t points) {
    low = WrapAdd(low, points);
    while (low > SCORE_UNIT) {
        low -= SCORE_UNIT;
        high++;
    }
    while (low < 0) {
        low += SCORE_UNIT;
        high--;
    }
}

// The high parts are summed directly. Only the low part goes through Add, which may carry one more
// unit.
void ScoreEntry::AddEntry(ScoreEntry other) {
    high += other.high;
    Add(other.low);
}

void ScoreEntry::Draw(int32_t x, int32_t y) const { DrawScoreValue(high, low, x, y); }

void StageScoreRecord::SetStage(int32_t high_, int32_t low_, int32_t stage) {
    if (continuesUsed > 0) return;
    // The final boss (6) and all clear (999) are both stored at index 5.
    const int32_t i = std::clamp(stage, 0, 5);
    high[i] = high_;
    low[i] = low_;
}

void StageScoreRecord::DrawStageTotal(int32_t x, int32_t y, int32_t stage) const {
    DrawScoreValue(high[stage], low[stage], x, y);
}

ScoreEntry StageScoreRecord::StageGain(int32_t stage) const {
    const int32_t i = stage;
    // A stage with no recorded total gives 0 instead of a negative difference.
    if (high[i] == 0 && low[i] == 0) return ScoreEntry(0, 0);
    if (i == 1) return ScoreEntry(high[i], low[i]);
    // The parts are subtracted separately, then one unit is borrowed. Example: (1, 10) less (0,
    // 99,999,990) gives (1, −99,999,980), then (0, 20).
    ScoreEntry gain(high[i] - high[i - 1], low[i] - low[i - 1]);
    if (gain.low < 0) {
        gain.low += SCORE_UNIT;
        gain.high--;
    }
    return gain;
}

void StageScoreRecord::DrawStageGain(int32_t x, int32_t y, int32_t stage) const {
    const ScoreEntry gain = StageGain(stage);
    DrawScoreValue(gain.high, gain.low, x, y);
}

void AddScore(int32_t points) {
    runScore.Add(points);
    if (nextExtendIndex >= EXTEND_COUNT) return;
    if (ExtendDue()) AwardExtend();
}

void AddStars(int32_t n) {
    CMyShip& ship = gameWorld.playerShip;
    if (gameMode == MODE_SIMPLE) {
        // Below 1000 only the 1000 mark is tested, so one large n crossing both 1000 and 3000 buys
        // a single power-up. The other modes test both marks.
        if (starTotal < 1000) {
            if (Reaches(n, 1000)) gameHooks.powerUpShip(&ship);
        } else if (Reaches(n, 3000)) {
            gameHooks.powerUpShip(&ship);
        }
    } else {
        if (Reaches(n, 1000)) gameHooks.powerUpShip(&ship);
        if (Reaches(n, 5000)) gameHooks.powerUpShip(&ship);
    }
    BLUE_STAR += n;
    starTotal += n;
}

void AwardKillScore(CMover* object) {
    int32_t m = gameWorld.playerShip.multiplier;
    const int32_t v = object->scoreValue;
    double factor = 1.0;
    if (object->lastHitKind == LOCK_LASER_KIND) {
        const int32_t k = object->lastHitLocks * lockScoreBase;
        // A lock-laser factor only applies above 10, so it never lowers the score.
        if (k > 10) factor = k / 10.0;
    } else if (rateDisplay != nullptr) {
        factor = rateDisplay->lockCount / 10.0;
    }
    // Example: m 1200, v 100, factor 1 gives 50,000 twice and then 20,000. Each chunk is truncated
    // to a multiple of 10.
    while (m > MULTIPLIER_CHUNK) {
        AddScore(int32_t(double(WrapMul(v, MULTIPLIER_CHUNK)) * factor / 10) * 10);
        m -= MULTIPLIER_CHUNK;
    }
    AddScore(int32_t(double(WrapMul(v, m)) * factor / 10) * 10);
}

void DrawScoreValue(int32_t high, int32_t low, int32_t x, int32_t y) {
    const ImageHandle* digits = font_0123456789_score;
    const bool world = config.scoreDisplay == SCORE_STYLE_WORLD;
    // The world style always groups a nonzero high part. Other styles group it only past 9999
    // units. Below that they draw the unit glyphs instead.
    if (high > 9999 || (world && high > 0)) {
        DrawDigitsGrouped(high, x + 20, y, 1, digits, 0, false, true); // zero fill: low parts only
        DrawDigitsGrouped(low, x + 96, y, 1, digits, 0, true, false);
    } else if (world) {
        DrawDigitsGrouped(low, x + 96, y, 1, digits, 0, false, false);
    } else if (high > 0) {
        DrawDigits(high, x, y, 1, digits, 0);
        DrawUnitGlyph(GLYPH_HUNDRED_MILLION, x + 10, y);
        DrawDigitsPadded(low, x + 96, y, 1, digits, 0, true);
        DrawUnitGlyph(GLYPH_TEN_THOUSAND, x + 58, y);
    } else {
        DrawDigitsPadded(low, x + 96, y, 1, digits, 0, false);
        if (low > 9999) DrawUnitGlyph(GLYPH_TEN_THOUSAND, x + 58, y);
    }
}

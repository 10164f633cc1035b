// The ranking files: defaults per mode, the byte layout of a pair, damaged
// files, and a pair written both or neither.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "core/ranking_files.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/world.h"
#include "saved_file_dir.h"

namespace {

// Game paths use backslashes, and this turns them into host paths by swapping each one for a
// slash, so "data\\score_SIMPLE_ms01.dat" opens as "data/score_SIMPLE_ms01.dat".
std::string HostPath(const char* path) {
    std::string host = path;
    for (char& c : host)
        if (c == '\\') c = '/';
    return host;
}

// Copies four bytes with memcpy so an unaligned offset is fine, and reads them in host byte order;
// there is no bounds check, so offset + 4 must not exceed bytes.size().
int32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t word;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

// Tests set the player ship type before SaveScores, because the save picks the ship file from it;
// TearDown puts it back to 0 so a later test starts from ship 0.
class RankingTest : public SavedFileDirTest {
protected:
    void TearDown() override {
        gameWorld.playerShip.shipType = 0;
        SavedFileDirTest::TearDown();
    }
    // A pair as the game writes it: entries dated by a run, ship type 2.
    static void WriteRunPair(int32_t mode, int32_t ship, int undated = -1) {
        ScoreEntry table[RANKING_SIZE];
        StageScoreRecord stages[RANKING_SIZE];
        // Rank runs backwards: entry i gets RANKING_SIZE - i, so record 9 with score 1000 * 10 =
        // 10000 is rank 1, and record 0 with 1000 is rank 10.
        for (int i = 0; i < RANKING_SIZE; i++) {
            table[i].slot = i;
            table[i].rank = RANKING_SIZE - i;
            table[i].Set(0, 1000 * (i + 1));
            table[i].shipType = 2;
            // Every entry is dated with the words 2020 to 2025 except the one at index undated,
            // whose six words are zero; the default of -1 dates every entry.
            for (int k = 0; k < 6; k++) table[i].dateTime[k] = i == undated ? 0 : 2020 + k;
            std::snprintf(table[i].name, sizeof table[i].name, "RUN%d", i);
            stages[i].slot = i;
            stages[i].mode = mode;
            // Every stage record carries 77 in low[3] as a marker that shows the stage file was
            // read rather than defaulted.
            stages[i].low[3] = 77;
        }
        // Both arrays are written raw, so the test relies on ScoreEntry and StageScoreRecord
        // having the files' record sizes, 120 and 72 bytes.
        WriteBytes(HostPath(RankingFilePath(mode, ship)).c_str(), table, sizeof table);
        WriteBytes(HostPath(StageFilePath(mode, ship)).c_str(), stages, sizeof stages);
    }
};

// Three modes times three ships times two files gives 18 distinct names; the name carries the ship
// number plus one, so ship 2 is "ms03". Mode 3 has no path, and ship 3 makes LoadScores return -1.
TEST_F(RankingTest, EighteenFilesByModeAndShip) {
    std::set<std::string> names;
    for (int32_t mode = 0; mode < 3; mode++)
        for (int32_t ship = 0; ship < 3; ship++) {
            names.insert(RankingFilePath(mode, ship));
            names.insert(StageFilePath(mode, ship));
        }
    EXPECT_EQ(names.size(), 18u);
    EXPECT_STREQ(RankingFilePath(MODE_UNLIMITED, 2), "data\\score_UNLIMITED_ms03.dat");
    EXPECT_STREQ(StageFilePath(MODE_UNLIMITED, 2), "data\\score_UNLIMITED_ms03_stage.dat");
    EXPECT_STREQ(RankingFilePath(MODE_SIMPLE, 0), "data\\score_SIMPLE_ms01.dat");
    EXPECT_EQ(RankingFilePath(3, 0), nullptr);
    EXPECT_EQ(LoadScores(0, 3), -1);
}

// Scores are (high, low) pairs. In ORIGINAL the top default is 10^8 and entry 3 is 70000000, which
// still fits in low; in UNLIMITED every default sits in high.
TEST_F(RankingTest, DefaultsPerModeAndTheirBytes) {
    const struct {
        int32_t mode;
        int32_t top[2], entry3[2], last[2];
        int32_t multiplier3;
    } cases[] = {
        {MODE_SIMPLE, {0, 100000}, {0, 70000}, {0, 10000}, 1},
        {MODE_ORIGINAL, {1, 0}, {0, 70000000}, {0, 10000000}, 70}, // 10^8 as (1, 0)
        {MODE_UNLIMITED, {10, 0}, {7, 0}, {1, 0}, 700},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(LoadScores(c.mode, 1), 0);
        EXPECT_EQ(shownBestScore.high, c.top[0]);
        EXPECT_EQ(shownBestScore.low, c.top[1]);
        EXPECT_EQ(rankingTable[3].high, c.entry3[0]);
        EXPECT_EQ(rankingTable[3].low, c.entry3[1]);
        EXPECT_EQ(rankingTable[9].high, c.last[0]);
        EXPECT_EQ(rankingTable[9].low, c.last[1]);
        EXPECT_EQ(rankingTable[3].bestMultiplier, c.multiplier3);
        // Default stage records put the whole default score of an entry in stage 1, matching the
        // stage word 1 written for that entry.
        EXPECT_EQ(rankingStageScores[3].high[1], c.entry3[0]); // the stage view's stage 1
        EXPECT_EQ(rankingStageScores[3].low[1], c.entry3[1]);

        // With ship type 1, SaveScores writes the ship-1 pair and returns 1, so the bytes checked
        // below are the defaults just loaded.
        gameWorld.playerShip.shipType = 1;
        ASSERT_EQ(SaveScores(c.mode), 1);
        const auto ranking = ReadBytes(HostPath(RankingFilePath(c.mode, 1)).c_str());
        const auto stages = ReadBytes(HostPath(StageFilePath(c.mode, 1)).c_str());
        // The sizes are 10 entries of 120 bytes and 10 stage records of 72 bytes.
        ASSERT_EQ(ranking.size(), 1200u);
        ASSERT_EQ(stages.size(), 720u);
        // Entry 3 starts at byte 360. Its default rank is 4, and low is stored before high in the
        // entry.
        const size_t e3 = 3 * 120;
        EXPECT_EQ(WordAt(ranking, e3 + 0), 3);  // slot
        EXPECT_EQ(WordAt(ranking, e3 + 4), 4);  // rank
        EXPECT_EQ(WordAt(ranking, e3 + 8), c.entry3[1]);
        EXPECT_EQ(WordAt(ranking, e3 + 12), c.entry3[0]);
        EXPECT_EQ(WordAt(ranking, e3 + 16), c.multiplier3);
        EXPECT_EQ(WordAt(ranking, e3 + 20), 1); // stage
        EXPECT_EQ(ranking[24], 1);              // boss flag of entry 0 only
        EXPECT_EQ(ranking[e3 + 24], 0);
        // The default name is eight underscores, and its null terminator is what lets it be read
        // as a C string at byte 56.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&ranking[e3 + 56])), "________");
        // A stage record holds slot, mode, eight low words from byte 8 and eight high words from
        // byte 40: 8 + 32 + 32 = 72. So offset 12 is low[1] and offset 44 is high[1].
        const size_t s3 = 3 * 72;
        EXPECT_EQ(WordAt(stages, s3 + 0), 3);
        EXPECT_EQ(WordAt(stages, s3 + 4), c.mode);
        EXPECT_EQ(WordAt(stages, s3 + 8 + 4), c.entry3[1]);
        EXPECT_EQ(WordAt(stages, s3 + 40 + 4), c.entry3[0]);
    }
}

TEST_F(RankingTest, WrittenPairReadsBackAndDefaultsInheritNothing) {
    WriteRunPair(MODE_ORIGINAL, 0);
    ASSERT_EQ(LoadScores(MODE_ORIGINAL, 0), 0);
    // The load orders the table by rank, so record 9 with rank 1 becomes the shown best score.
    EXPECT_EQ(shownBestScore.low, 10000); // rank 1 is record 9
    EXPECT_STREQ(shownBestScore.name, "RUN9");
    EXPECT_EQ(rankingStageScores[4].low[3], 77);

    // A missing pair after it: no time, ship or stage words of the pair before.
    ASSERT_EQ(LoadScores(MODE_ORIGINAL, 2), 0);
    // Loading the missing ship-2 pair must reset every dated, ship and stage field, not only the
    // scores, or the ship-0 values would show through.
    for (int i = 0; i < RANKING_SIZE; i++) {
        EXPECT_EQ(rankingTable[i].dateTime[3], 0);
        EXPECT_EQ(rankingTable[i].shipType, 0);
        EXPECT_EQ(rankingStageScores[i].low[3], 0);
    }
    EXPECT_EQ(shownBestScore.dateTime[0], 0);
    EXPECT_EQ(shownBestScore.shipType, 0);
}

TEST_F(RankingTest, StageFileMissingGivesDatedEntriesNoStageTotal) {
    // Entry 2 is written undated and the stage file is then removed, so only the ranking file of
    // the pair exists.
    WriteRunPair(MODE_SIMPLE, 1, 2);
    std::filesystem::remove(HostPath(StageFilePath(MODE_SIMPLE, 1)));
    ASSERT_EQ(LoadScores(MODE_SIMPLE, 1), 0);
    for (int i = 0; i < RANKING_SIZE; i++) {
        // With no stage file, dated entries get no stage total, while undated entry 2 gets its own
        // score, 1000 * 3 = 3000, as stage 1. Slot and mode are still filled for every record.
        EXPECT_EQ(rankingStageScores[i].low[1], i == 2 ? 3000 : 0) << i; // only the undated entry
        EXPECT_EQ(rankingStageScores[i].low[3], 0) << i;
        EXPECT_EQ(rankingStageScores[i].slot, i);
        EXPECT_EQ(rankingStageScores[i].mode, MODE_SIMPLE);
    }
    // Index 5 still holds the 6000 written there, so the ranking itself is not replaced by
    // defaults.
    EXPECT_EQ(rankingTable[5].low, 6000); // the ranking itself as read
}

// Without its stage file the entries are renumbered by place; a ranking that
// needed it is repaired, so its original bytes are kept aside by the save.
TEST_F(RankingTest, RenumberedRankingKeepsItsOriginal) {
    // Both passes drop the stage file. The plain pass only renumbers and leaves no .bad file. The
    // shuffled pass changes entry 3's slot word to 7, so it needs repair, and its loaded bytes
    // must survive as .bad.
    for (const bool shuffled : {false, true}) {
        // The data directory is wiped at the start of each pass so no file from the previous pass
        // remains.
        std::filesystem::remove_all("data");
        WriteRunPair(MODE_ORIGINAL, 0);
        const std::string path = HostPath(RankingFilePath(MODE_ORIGINAL, 0));
        std::filesystem::remove(HostPath(StageFilePath(MODE_ORIGINAL, 0)));
        std::vector<uint8_t> original = ReadBytes(path.c_str());
        if (shuffled) {
            std::memcpy(original.data() + 3 * sizeof(ScoreEntry), "\x07\0\0\0", 4); // entry 3, slot 7
            WriteBytes(path.c_str(), original.data(), original.size());
        }
        ASSERT_EQ(LoadScores(MODE_ORIGINAL, 0), 0);
        // In both passes the load renumbers entry 3 to slot 3 by its place.
        EXPECT_EQ(rankingTable[3].slot, 3);
        ASSERT_EQ(SaveScores(MODE_ORIGINAL), 1);
        EXPECT_EQ(WordAt(ReadBytes(path.c_str()), 3 * sizeof(ScoreEntry)), 3) << shuffled;
        EXPECT_EQ(std::filesystem::exists(path + ".bad"), shuffled);
        if (shuffled) {
            EXPECT_EQ(ReadBytes((path + ".bad").c_str()), original);
        }
    }
}

// Each case damages one thing: the size by one byte either way, a duplicate rank, a rank outside 1
// to 10, a name of SCORE_NAME_SIZE bytes with no terminator, or a ship type outside 0 to 2. The
// load must fall back to the UNLIMITED defaults.
TEST_F(RankingTest, DamagedRankingGivesTheDefaultsAndIsKeptAside) {
    const struct {
        const char* what;
        void (*damage)(ScoreEntry (&)[RANKING_SIZE]);
        size_t size;
    } cases[] = {
        {"short", [](ScoreEntry (&)[RANKING_SIZE]) {}, 1199},
        {"long", [](ScoreEntry (&)[RANKING_SIZE]) {}, 1201},
        {"rank twice", [](ScoreEntry (&t)[RANKING_SIZE]) { t[4].rank = t[5].rank; }, 1200},
        {"rank 0", [](ScoreEntry (&t)[RANKING_SIZE]) { t[0].rank = 0; }, 1200},
        {"rank 11", [](ScoreEntry (&t)[RANKING_SIZE]) { t[0].rank = 11; }, 1200},
        {"name",
         [](ScoreEntry (&t)[RANKING_SIZE]) { std::memset(t[2].name, 'A', SCORE_NAME_SIZE); },
         1200},
        {"ship", [](ScoreEntry (&t)[RANKING_SIZE]) { t[7].shipType = 3; }, 1200},
        {"ship below", [](ScoreEntry (&t)[RANKING_SIZE]) { t[7].shipType = -1; }, 1200},
    };
    for (const auto& c : cases) {
        ScoreEntry table[RANKING_SIZE];
        for (int i = 0; i < RANKING_SIZE; i++) {
            table[i].slot = i;
            table[i].rank = i + 1;
            table[i].Set(0, 555);
        }
        c.damage(table);
        // For the short case the copy stops at 1199 bytes; for the long case one zero byte is left
        // at the end.
        std::vector<uint8_t> bytes(c.size);
        std::memcpy(bytes.data(), table, std::min(c.size, sizeof table));
        const std::string path = HostPath(RankingFilePath(MODE_UNLIMITED, 2));
        std::filesystem::remove_all("data");
        WriteBytes(path.c_str(), bytes.data(), bytes.size());

        ASSERT_EQ(LoadScores(MODE_UNLIMITED, 2), 0);
        // The undamaged table has high 0, so high 10 in entry 0 shows the defaults were loaded
        // instead.
        EXPECT_EQ(rankingTable[0].high, 10) << c.what;
        EXPECT_EQ(rankingTable[5].rank, 6) << c.what;
        gameWorld.playerShip.shipType = 2;
        ASSERT_EQ(SaveScores(MODE_UNLIMITED), 1);
        // The save first moves the damaged bytes aside unchanged as .bad, then writes a full
        // 1200-byte ranking.
        EXPECT_EQ(ReadBytes((path + ".bad").c_str()), bytes) << c.what;
        EXPECT_EQ(ReadBytes(path.c_str()).size(), 1200u);
    }
}

// A directory with a child sits at the stage file's name plus the process id and ".tmp". With that
// name blocked, the save must leave the ranking file untouched too.
TEST_F(RankingTest, PairIsWrittenBothOrNeither) {
    gameWorld.playerShip.shipType = 0;
    const std::string ranking = HostPath(RankingFilePath(MODE_SIMPLE, 0));
    // Nothing can be written beside the stage file.
    std::filesystem::create_directories(HostPath(StageFilePath(MODE_SIMPLE, 0)) + "." + std::to_string(getpid()) +
                                        ".tmp/blocked");

    LoadScores(MODE_SIMPLE, 0);
    // The ranking half of the pair could have been written, yet no ranking file appears, and the
    // failure text reaches debugOutput.
    EXPECT_EQ(SaveScores(MODE_SIMPLE), 0);
    EXPECT_FALSE(Exists(ranking.c_str())); // none before, none after
    EXPECT_NE(debugOutput.find(SAVE_FAILED_TEXT), std::string::npos);

    WriteRunPair(MODE_SIMPLE, 1);
    // An existing ship-1 ranking is copied in as ship 0's file, so there is a file for the failed
    // save to leave alone.
    std::filesystem::copy_file(HostPath(RankingFilePath(MODE_SIMPLE, 1)), ranking);
    const std::vector<uint8_t> before = ReadBytes(ranking.c_str());
    LoadScores(MODE_SIMPLE, 0);
    // Changing entry 0 gives the save something different to write, so identical bytes afterwards
    // show nothing was written.
    rankingTable[0].Set(9, 9);
    EXPECT_EQ(SaveScores(MODE_SIMPLE), 0);
    EXPECT_EQ(ReadBytes(ranking.c_str()), before);
}

} // namespace

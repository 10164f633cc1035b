/*
 * Builds stage 3's spawn tables at compile time and hands them to the row-list spawners from six
 * public functions, each run by its section on every step. Streams are written once through
 * Stream, which wraps a Heading with a margin step and a member count; plain lists go to
 * SpawnRowEntries, chains to SpawnRowChain, and convoys to SpawnRowConvoy. The jittered emerging
 * walkers are not stored as entries. They are rebuilt on each call from a small table, with one
 * random offset drawn per member before it is tried. Stage3OpeningLateRows is the only function
 * that writes stage state.
 */
#include "stages/stage3_schedule.h"

#include "core/field.h"
#include "stages/row_lists.h"
#include "stages/stage3_paths.h"

namespace {

// A walker stream: member i at margin m0 + d i; every member is tried.
constexpr RowConvoy Stream(int32_t type, int32_t x, int32_t row, int32_t m0, int32_t d,
                           int32_t members, int32_t degrees, double speed, MoverRoutine path) {
    // The Heading carries member 0's margin m0, and d is the per-member margin step. For example,
    // STREAMS_1A's first row (m0 -50, d -20, 20 members) gives margins -50, -70, -90 and so on.
    return {Heading(type, x, row, m0, degrees, speed, path), d, members, false, false};
}

// Fixes the type to PLANT, so the plant tables list only x, row and margin.
constexpr RowEntry Plant(int32_t x, int32_t row, int32_t margin) { return Values(PLANT, x, row, margin); }

// Section 1.

constexpr RowEntry PLANTS_1[] = {
    Plant(92, 7942, 180),  Plant(133, 7992, 180), Plant(192, 7933, 180), Plant(250, 7903, 180),
    Plant(335, 7869, 180), Plant(385, 7919, 180), Plant(469, 7819, 180), Plant(80, 7005, 180),
    Plant(135, 6985, 180), Plant(80, 5985, 180),  Plant(148, 6005, 180), Plant(180, 5975, 180),
    Plant(234, 6025, 180), Plant(280, 5995, 180), Plant(332, 6045, 180), Plant(380, 5980, 180),
    Plant(420, 5975, 180), Plant(465, 6025, 180), Plant(500, 5479, 180), Plant(470, 5458, 180),
    Plant(430, 5478, 180), Plant(394, 5422, 180), Plant(349, 5431, 180), Plant(319, 5401, 180),
    Plant(280, 5361, 180),
};

// Each Heading takes type, x, row, margin, degrees, speed and path in the same order that Stream
// forwards. These walkers stop at age 50 or 100.
constexpr RowEntry SINGLE_WALKERS[] = {
    Heading(SPIDER02, 292, 7700, 80, 90, 1.5, Stage3PathStopAt50),
    Heading(SPIDER02, 222, 7660, 80, 90, 1.4, Stage3PathStopAt50),
    Heading(SPIDER02, 352, 7640, 80, 90, 1.4, Stage3PathStopAt50),
    Heading(SPIDER02, -10, 6905, -90, 350, 1.3, Stage3PathStopAt100),
    Heading(SPIDER02, -20, 6835, -90, 350, 1.2, Stage3PathStopAt100),
    Heading(SPIDER02, 10, 5095, -90, 10, 1.5, Stage3PathStopAt100),
    Heading(SPIDER02, 0, 5158, -90, 10, 1.4, Stage3PathStopAt100),
};

// Three streams with 20, 30 and 30 members, each following its own turn path.
constexpr RowConvoy STREAMS_1A[] = {
    Stream(SPIDER01, -20, 7790, -50, -20, 20, 20, 1.4, Stage3PathTurns13),
    Stream(SPIDER01, 580, 7455, 250, -20, 30, 170, 1.5, Stage3PathTurns12),
    Stream(SPIDER01, -20, 7305, 300, -30, 30, 40, 1.4, Stage3PathTurns11),
};

// Slow walkers at speed 0.5 that stop at age 190.
constexpr RowEntry STANDING_WALKERS[] = {
    Heading(SPIDER01V, 130, 7081, 64, 80, 0.5, Stage3PathStopAt190),
    Heading(SPIDER01V, 77, 7047, 64, 80, 0.5, Stage3PathStopAt190),
    Heading(SPIDER01V, 80, 6958, 64, 80, 0.5, Stage3PathStopAt190),
};

constexpr RowConvoy STREAMS_1B[] = {
    Stream(SPIDER01, 580, 7365, 300, -40, 35, 170, 1.4, Stage3PathTurns10),
    Stream(SPIDER01, 0, 5095, 300, -25, 35, 350, 1.4, Stage3PathTurns09),
};

constexpr RowEntry MIDDLE04_ENTRY = Values(MIDDLE04, 580, 7255, -180, -8, -2, 0);
// Kept out of any list because Stage3OpeningLateRows needs this one spawn's result to set
// stagePhase.
constexpr RowEntry CRUISER_1 = Values(CRUISER, 302, 6332, 200, -4, 10);

// Walkers emerging from under the scenery, each placed a few pixels off at
// random.
struct JitteredStream {
    // Base x and row, and the margin step. Member i gets margin 50 - marginStep·i, so a step of 30
    // gives 50, 20, -10 and so on.
    int32_t x, row, marginStep;
    double speed;
    MoverRoutine path;
};
// The order of this table sets which stream takes each random draw within a member index.
constexpr JitteredStream JITTERED[] = {
    {490, 5050, 30, 1.55, Stage3PathEmerge04}, {390, 5045, 21, 1.5, Stage3PathEmerge03},
    {290, 5035, 32, 1.4, Stage3PathEmerge05},  {190, 5055, 22, 1.5, Stage3PathEmerge02},
    {90, 5070, 34, 1.45, Stage3PathEmerge01},
};
// With five streams, this makes 29 × 5 = 145 jitter draws on every call.
constexpr int32_t JITTERED_MEMBERS = 29;

constexpr RowEntry FLOWERS_S1[] = {
    Values(FLOWER_S, 113, 6226, 150), Values(FLOWER_S, 473, 6185, 150),
    Values(FLOWER_S, 240, 6285, 150), Values(FLOWER_S, 160, 6125, 150),
    Values(FLOWER_S, 450, 6095, 150),
};
constexpr RowEntry FLOWERS_M1[] = {
    Values(FLOWER_M, 307, 6153, 150), Values(FLOWER_M, 139, 5830, 150),
    Values(FLOWER_M, 434, 5845, 150), Values(FLOWER_M, 290, 5825, 150),
};
constexpr RowEntry FLOWERS_L1[] = {Values(FLOWER_L, 210, 5585, 240), Values(FLOWER_L, 390, 5227, 240)};

// Section 2.
constexpr RowConvoy SIDE_STREAM =
    Stream(SPIDER01V, 360, 5050, 50, -25, 30, 270, 1.55, Stage3PathEmerge05);

// Section 3.

constexpr RowConvoy STREAMS_3[] = {
    Stream(SPIDER01, 570, 3751, 500, -20, 50, 150, 1.5, Stage3PathTurns08),
    Stream(SPIDER02, 0, 3735, 250, -30, 35, 340, 1.4, Stage3PathTurns07),
    Stream(SPIDER01, 0, 3670, 250, -30, 35, 40, 1.5, Stage3PathTurns06),
    Stream(SPIDER01, 483, 3601, 0, -25, 60, 240, 1.5, Stage3PathTurns05),
    Stream(SPIDER01, 0, 1655, 500, -25, 40, 37, 1.5, Stage3PathTurns04),
    Stream(SPIDER02, 580, 1730, 256, -30, 30, 178, 1.5, Stage3PathTurns03),
    Stream(SPIDER01, 0, 1255, 256, -25, 30, 25, 1.5, Stage3PathTurns02),
    Stream(SPIDER01V, 580, 765, 512, -25, 50, 155, 1.5, Stage3PathTurns01),
};

constexpr RowEntry FLOWERS_S3[] = {
    Values(FLOWER_S, 0, 4185, 100),   Values(FLOWER_S, 92, 3999, 100),  Values(FLOWER_S, 143, 3951, 100),
    Values(FLOWER_S, 194, 3901, 100), Values(FLOWER_S, 430, 3840, 100), Values(FLOWER_S, 122, 3265, 100),
    Values(FLOWER_S, 498, 3073, 100), Values(FLOWER_S, 454, 3153, 100), Values(FLOWER_S, 198, 3559, 100),
    Values(FLOWER_S, 148, 3523, 100), Values(FLOWER_S, 70, 3481, 100),  Values(FLOWER_S, 346, 3175, 100),
    Values(FLOWER_S, 409, 3208, 100), Values(FLOWER_S, 469, 3237, 100), Values(FLOWER_S, 535, 1818, 100),
    Values(FLOWER_S, 62, 1521, 100),  Values(FLOWER_S, 187, 1652, 100), Values(FLOWER_S, 188, 1389, 100),
    Values(FLOWER_S, 233, 1225, 100), Values(FLOWER_S, 310, 1072, 100), Values(FLOWER_S, 388, 1643, 100),
    Values(FLOWER_S, 436, 1591, 100), Values(FLOWER_S, 514, 1533, 100),
};
constexpr RowEntry FLOWERS_M3[] = {
    Values(FLOWER_M, 235, 2054, 100), Values(FLOWER_M, 214, 1936, 100), Values(FLOWER_M, 146, 1449, 100),
    Values(FLOWER_M, 209, 1297, 100), Values(FLOWER_M, 260, 1145, 100),
};
constexpr RowEntry FLOWERS_L3[] = {Values(FLOWER_L, 287, 3096, 160), Values(FLOWER_L, 389, 1000, 160)};

// Heads of the chain enemy: speed and movement variant.
constexpr RowEntry WARM01_HEADS[] = {
    Values(WARM01, 341, 4085, 100, 1.6, 0), Values(WARM01, 0, 3315, -70, 1.7, 2),
    Values(WARM01, 580, 2985, -250, 2.0, 1), Values(WARM01, 300, 2785, 100, 1.6, 1),
    Values(WARM01, 0, 2535, -150, 2.0, 2),  Values(WARM01, 580, 2485, 0, 2.0, 1),
};

constexpr RowEntry MIDDLE04_3[] = {
    Values(MIDDLE04, 370, 2505, 100, 1, 7), Values(MIDDLE04, 210, 2405, 100, -1, 6),
    Values(MIDDLE04, 219, 1510, 100, -1, 6), Values(MIDDLE04, 334, 1335, 100, 1, 7),
};

constexpr RowEntry PLANTS_3[] = {Plant(322, 3301, 80), Plant(364, 3325, 80), Plant(408, 3329, 80),
                                 Plant(454, 3356, 80)};

constexpr RowEntry CRUISERS_3[] = {Values(CRUISER, 100, 505, 200, 4, 10),
                                   Values(CRUISER, 320, 275, 200, -4, 10)};

// Spawns the streams in span order, one convoy at a time.
void SpawnStreams(std::span<const RowConvoy> streams) {
    for (const RowConvoy& s : streams) SpawnRowConvoy(s);
}

} // namespace

// Runs the first section's lists in a fixed order and ends with the single middle enemy 04 entry.
void Stage3OpeningRows() {
    SpawnRowEntries(PLANTS_1);
    SpawnRowEntries(SINGLE_WALKERS);
    SpawnStreams(STREAMS_1A);
    SpawnRowEntries(STANDING_WALKERS);
    SpawnStreams(STREAMS_1B);
    SpawnRowEntry(MIDDLE04_ENTRY);
}

void Stage3OpeningLateRows(StageContext* stage) {
    // stagePhase becomes PHASE_NORMAL only on the step when SpawnRowEntry reports the cruiser
    // fired; on other steps it is left as it was.
    if (SpawnRowEntry(CRUISER_1)) stage->stagePhase = PHASE_NORMAL;
    // Every member of every stream draws its jitter, whether it fires or not.
    for (int32_t i = 0; i < JITTERED_MEMBERS; i++) {
        for (const JitteredStream& s : JITTERED) {
            // The draw happens before SpawnRowEntry is tried. This keeps the count of random draws
            // fixed whether or not the entry fires.
            const int32_t j = RandomRange(-3, 3);
            // For example, the Emerge04 stream (x 490, step 30) at member 2 gets margin 50 - 60 =
            // -10 and x 490 plus the drawn offset. All members head at 270 degrees.
            SpawnRowEntry(Heading(SPIDER01V, s.x + j, s.row, 50 - s.marginStep * i, 270, s.speed,
                                  s.path));
        }
    }
    // The flower chains follow the walkers, small ones first.
    SpawnRowChain(FLOWERS_S1);
    SpawnRowChain(FLOWERS_M1);
    SpawnRowChain(FLOWERS_L1);
}

// One 30-member SPIDER01V convoy on the Emerge05 path, starting at margin 50 and stepping by -25.
void Stage3SideRows() { SpawnRowConvoy(SIDE_STREAM); }

// The eight streams go first, then the flower chains, then the warm01 heads.
void Stage3LatterRows() {
    SpawnStreams(STREAMS_3);
    SpawnRowChain(FLOWERS_S3);
    SpawnRowChain(FLOWERS_M3);
    SpawnRowChain(FLOWERS_L3);
    SpawnRowChain(WARM01_HEADS);
}

void Stage3LatterLateRows() {
    SpawnRowChain(MIDDLE04_3);
    SpawnRowEntries(PLANTS_3);
}

// The two cruisers mirror each other's 4 and -4 values.
void Stage3CruiserRows() { SpawnRowEntries(CRUISERS_3); }

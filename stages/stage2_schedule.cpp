/*
 * Holds stage 2's spawn tables as constexpr arrays and walks them each time one of the three
 * exported functions runs. Each table is keyed on map x and row. Row lists go to SpawnRowEntries
 * or SpawnRowChain, convoys to SpawnRowConvoy, and V formations to SpawnVFormationAtRow. The
 * first-half and second-half functions read StageContext only to gate their random flyer streams
 * on scrollY and STAGE_COUNTER; the bonus wave reads no state. Tables named F belong to the first
 * half and those named S to the second.
 */
#include "stages/stage2_schedule.h"

#include "core/field.h"
#include "core/movement.h"
#include "core/stage_assets.h"
#include "enemies/rail_cars.h"
#include "enemies/small_enemies.h"
#include "enemies/spawning.h"
#include "stages/row_lists.h"
#include "stages/stage2_paths.h"

namespace {

// Default margin for Ground entries, the parked tanks in F8 and the gunboats in S6; Middle03
// defaults to 200 instead.
constexpr int32_t MARGIN = 100;
// Layer passed for every piece S1MapPieces spawns.
constexpr int32_t MAP_OBJECT_LAYER = 16;

// One V formation: map x, row, member count and the velocity passed on to SpawnVFormationAtRow. vx
// and vy are doubles so the lists can use values such as 0.5 or 5.5.
struct VFormation {
    int32_t x, row, count;
    double vx, vy;
};

// Gives each entry the same two trailing arguments, 30 and 10, for both F1 and S3; an empty span
// spawns nothing.
void SpawnVFormations(std::span<const VFormation> list) {
    for (const VFormation& v : list) SpawnVFormationAtRow(v.x, v.row, v.count, v.vx, v.vy, 30, 10);
}

// Plain heading entries with the scroll flag.
constexpr RowEntry Ground(int32_t type, int32_t x, int32_t row, int32_t margin = MARGIN) {
    return Values(type, x, row, margin);
}
// Middle03 entries carry only a downward speed, with zeros on either side of vy, and default to
// margin 200, twice MARGIN.
constexpr RowEntry Middle03(int32_t x, int32_t row, double vy, int32_t margin = 200) {
    return Values(MIDDLE03, x, row, margin, 0, vy, 0);
}
// Rail car entry. Unlike Ground, every argument is required, since each train gives its cars their
// own margins and each direction its own routine.
constexpr RowEntry Car(int32_t type, int32_t x, int32_t row, int32_t margin, int32_t degrees,
                       double speed, MoverRoutine route) {
    return Heading(type, x, row, margin, degrees, speed, route);
}

// The lead entry heads at degrees with margin m0, step is stored negated and members is the convoy
// size. For example, F5's first convoy stores 250, -50 and 10.
constexpr RowConvoy TankConvoy(int32_t x, int32_t row, int32_t m0, int32_t step, int32_t members,
                               int32_t degrees, double speed, MoverRoutine path) {
    return {Heading(TANK02, x, row, m0, degrees, speed, path), -step, members, true, true};
}
// Same as TankConvoy, but with BOAT as the type and the final flag false instead of true.
constexpr RowConvoy BoatConvoy(int32_t x, int32_t row, int32_t m0, int32_t step, int32_t members,
                               int32_t degrees, double speed, MoverRoutine path) {
    return {Heading(BOAT, x, row, m0, degrees, speed, path), -step, members, true, false};
}

// First half.

constexpr VFormation F1[] = {
    {410, 8240, 5, -1, 5},  {180, 8140, 5, 1, 5},   {160, 8000, 5, 1, 5},   {400, 7900, 5, 0, 5},
    {100, 7650, 7, 1, 5},   {480, 6860, 5, -1, 5},  {400, 6820, 6, -1, 5.5}, {320, 6780, 7, -1, 6},
    {150, 6750, 8, 0, 6},   {150, 5980, 5, 0, 5},   {200, 6020, 5, 0, 5},   {350, 6050, 7, 0, 5},
    {150, 5200, 5, 0.5, 6}, {350, 5200, 5, 0.5, 6}, {420, 5100, 5, 0.5, 6}, {380, 5120, 5, 0.5, 6},
    {200, 4840, 6, 0.5, 6}, {300, 4850, 6, 0.5, 6},
};

// Cannons fed to SpawnRowChain, unlike the MAP_CANNON02 rows of F4 and S4. Their rows run from
// 8390 down to 6347 and are not sorted.
constexpr RowEntry F3[] = {
    Ground(MAP_CANNON03, 515, 8176), Ground(MAP_CANNON03, 190, 8390), Ground(MAP_CANNON03, 302, 8362),
    Ground(MAP_CANNON03, 490, 8324), Ground(MAP_CANNON03, 439, 8262), Ground(MAP_CANNON03, 509, 8093),
    Ground(MAP_CANNON03, 457, 8092), Ground(MAP_CANNON03, 385, 8111), Ground(MAP_CANNON03, 330, 8057),
    Ground(MAP_CANNON03, 280, 8007), Ground(MAP_CANNON03, 100, 7840), Ground(MAP_CANNON03, 152, 7808),
    Ground(MAP_CANNON03, 370, 7673), Ground(MAP_CANNON03, 430, 7655), Ground(MAP_CANNON03, 494, 7640),
    Ground(MAP_CANNON03, 89, 7369),  Ground(MAP_CANNON03, 458, 7309), Ground(MAP_CANNON03, 472, 7269),
    Ground(MAP_CANNON03, 278, 6663), Ground(MAP_CANNON03, 130, 6614), Ground(MAP_CANNON03, 134, 6666),
    Ground(MAP_CANNON03, 47, 6396),  Ground(MAP_CANNON03, 426, 6347), Ground(MAP_CANNON03, 76, 6712),
};

// Two clusters: four cannons between rows 7675 and 7906, and thirteen between rows 5860 and 6151.
constexpr RowEntry F4[] = {
    Ground(MAP_CANNON02, 106, 7681), Ground(MAP_CANNON02, 238, 7675), Ground(MAP_CANNON02, 385, 7906),
    Ground(MAP_CANNON02, 505, 7891), Ground(MAP_CANNON02, 250, 6151), Ground(MAP_CANNON02, 380, 6140),
    Ground(MAP_CANNON02, 290, 6120), Ground(MAP_CANNON02, 310, 6100), Ground(MAP_CANNON02, 400, 6080),
    Ground(MAP_CANNON02, 360, 6062), Ground(MAP_CANNON02, 220, 6040), Ground(MAP_CANNON02, 284, 6031),
    Ground(MAP_CANNON02, 450, 6020), Ground(MAP_CANNON02, 400, 5960), Ground(MAP_CANNON02, 340, 5910),
    Ground(MAP_CANNON02, 480, 5860), Ground(MAP_CANNON02, 346, 5866),
};

// Five TANK02 convoys. Those entering at x 0 head 2 or 10 degrees, those at x 578 head 170, and
// each has its own path.
constexpr RowConvoy F5[] = {
    TankConvoy(0, 8222, 250, 50, 10, 2, 1.2, Stage2EnemyPath20),
    TankConvoy(578, 7772, 600, 52, 20, 170, 1.2, Stage2EnemyPath19),
    TankConvoy(578, 7685, 600, 50, 20, 170, 1.1, Stage2EnemyPath21),
    TankConvoy(0, 7573, 600, 42, 15, 10, 1.2, Stage2EnemyPath18),
    TankConvoy(0, 7468, 600, 45, 15, 10, 1.1, Stage2EnemyPath17),
};

// Each big tank type matches its heading (90, 225, 315). The two side entries carry negative
// margins and DoNothing as their routine.
constexpr RowEntry F6[] = {
    Heading(BIG_TANK_90, 310, 7200, 300, 90, 1, Stage2EnemyPath01),
    Heading(BIG_TANK_225, 580, 5900, -70, 225, 1.9, DoNothing),
    Heading(BIG_TANK_315, 0, 5910, -110, 315, 2, DoNothing),
};

// Longer convoys of 20 to 28 tanks, all at speed 1, each on its own path.
constexpr RowConvoy F7[] = {
    TankConvoy(578, 6971, 600, 45, 20, 190, 1, Stage2EnemyPath16),
    TankConvoy(324, 6548, 600, 42, 28, 75, 1, Stage2EnemyPath15),
    TankConvoy(177, 6534, 600, 40, 28, 160, 1, Stage2EnemyPath14),
    TankConvoy(433, 6466, 600, 40, 28, 340, 1, Stage2EnemyPath13),
};

// Parked tanks.
constexpr RowEntry F8[] = {
    Heading(TANK02, 196, 6380, MARGIN, 160, 0, DoNothing),
    Heading(TANK02, 352, 6340, MARGIN, 250, 0, DoNothing),
    Heading(TANK01, 230, 6322, MARGIN, 250, 0, DoNothing),
    Heading(TANK01, 258, 6371, MARGIN, 250, 0, DoNothing),
    Heading(TANK01, 286, 6420, MARGIN, 250, 0, DoNothing),
    Heading(TANK01, 281, 6303, MARGIN, 70, 0, DoNothing),
    Heading(TANK01, 309, 6352, MARGIN, 70, 0, DoNothing),
    Heading(TANK01, 337, 6401, MARGIN, 70, 0, DoNothing),
};

// Tanks driving in from the left.
constexpr RowEntry F9[] = {
    Heading(TANK01, 0, 6100, -50, 45, 1.2, Stage2EnemyPath02),
    Heading(TANK01, -60, 6090, -60, 45, 1.2, Stage2EnemyPath02),
    Heading(TANK01, 0, 6030, -50, 45, 1.3, Stage2EnemyPath02),
    Heading(TANK02, -60, 6020, -60, 45, 1.3, Stage2EnemyPath02),
    Heading(TANK01, 0, 5960, -50, 45, 1.1, Stage2EnemyPath02),
    Heading(TANK02, -60, 5950, -60, 45, 1.1, Stage2EnemyPath02),
    Heading(TANK01, 0, 5890, -50, 45, 1.1, Stage2EnemyPath02),
    Heading(TANK02, -60, 5880, -60, 45, 1.1, Stage2EnemyPath02),
};

// Four laser cannons in two pairs, 40 or 41 rows apart within a pair.
constexpr RowEntry F10[] = {
    Ground(LASER_CANNON, 239, 6407), Ground(LASER_CANNON, 390, 6367),
    Ground(LASER_CANNON, 174, 6291), Ground(LASER_CANNON, 324, 6250),
};

// Map tanks fed to SpawnRowChain, as are F3, F13 and F14.
constexpr RowEntry F11[] = {Ground(MAP_TANK, 526, 6358), Ground(MAP_TANK, 463, 6322)};

// The second convoy starts at x -20, left of the field, heading 10 degrees; the third has only
// four members.
constexpr RowConvoy F12[] = {
    BoatConvoy(578, 5525, 500, 70, 20, 160, 1, Stage2EnemyPath12),
    BoatConvoy(-20, 5300, 500, 65, 18, 10, 1, Stage2EnemyPath11),
    BoatConvoy(578, 4430, 500, 75, 4, 190, 1, Stage2EnemyPath10),
};

// Gunboats given a speed of only 0.01 with BobSine, the same pairing as S6's last gunboat.
constexpr RowEntry F13[] = {
    Heading(GUNBOAT, 480, 5408, 200, 135, 0.01, BobSine),
    Heading(GUNBOAT, 230, 5353, 200, 135, 0.01, BobSine),
    Heading(GUNBOAT, 332, 5450, 200, 180, 0.01, BobSine),
    Heading(GUNBOAT, 370, 5350, 200, 180, 0.01, BobSine),
};

constexpr RowEntry F14[] = {
    Middle03(308, 8051, 8),    Middle03(170, 7946, 8),    Middle03(458, 7583, 8),
    Middle03(170, 7449, 8),    Middle03(350, 6520, 8),    Middle03(180, 6500, 8),
    Middle03(170, 6238, 8),    Middle03(419, 6163, 8),    Middle03(305, 6101, 8.2),
    Middle03(170, 5744, 8.4),  Middle03(400, 5725, 8.6),  Middle03(300, 4988, 8.8),
    Middle03(448, 4900, 9),    Middle03(200, 4760, 9.6),  Middle03(300, 4730, 9.8),
    Middle03(350, 4700, 10),   Middle03(400, 4680, 10.2), Middle03(350, 4660, 9.2),
    Middle03(300, 4640, 10.2), Middle03(250, 4620, 9.2),  Middle03(200, 4600, 10.2),
    Middle03(400, 4585, 9.2),  Middle03(350, 4570, 10.2), Middle03(300, 4555, 9.2),
    Middle03(250, 4540, 10.2), Middle03(200, 4525, 9.2),  Middle03(400, 4510, 10.2),
    Middle03(350, 4495, 9.2),  Middle03(300, 4480, 10.2), Middle03(250, 4465, 9.2),
    Middle03(200, 4450, 10.2),
};

// Eight middle enemies between rows 6850 and 7080, all at vy 8, spawned only through
// Stage2BonusWave.
constexpr RowEntry F15[] = {
    Middle03(180, 7080, 8), Middle03(450, 7040, 8), Middle03(320, 7000, 8), Middle03(400, 6960, 8),
    Middle03(200, 6930, 8), Middle03(425, 6900, 8), Middle03(350, 6870, 8), Middle03(190, 6850, 8),
};

// Second half.

struct MapPiece {
    // Map x, row and margin, as in the row lists.
    int32_t x, row, margin;
    // Image set and index within it. Fence pieces use index 0, and the tunnel pieces count up from
    // 0 to 4.
    ImageHandle* images;
    int32_t index;
};

// Five formations at rows 4455 to 4515 alternate sides, with vx pointing inward from each side.
// Two clusters follow, near rows 3500 and 2520.
constexpr VFormation S3[] = {
    {135, 4515, 5, 1, 5},   {450, 4500, 5, -1, 6},  {270, 4485, 5, 0, 5},   {135, 4470, 5, 1, 7},
    {450, 4455, 5, -1, 5},  {270, 3583, 5, 1, 5},   {240, 3540, 5, 1, 6},   {300, 3500, 5, 0, 5},
    {204, 3426, 5, 0, 6},   {293, 3446, 5, 0, 6},   {140, 3488, 5, 0, 6},   {430, 3431, 5, -0.5, 6},
    {130, 2500, 6, 0.5, 6}, {450, 2510, 6, -0.5, 7}, {125, 2530, 6, 0.5, 7}, {445, 2540, 6, -0.5, 6},
};

// Cannons in two clusters: eight between rows 3756 and 4025, and seven between 2690 and 2811.
constexpr RowEntry S4[] = {
    Ground(MAP_CANNON02, 205, 4025), Ground(MAP_CANNON02, 473, 4005), Ground(MAP_CANNON02, 298, 3995),
    Ground(MAP_CANNON02, 331, 3929), Ground(MAP_CANNON02, 431, 3926), Ground(MAP_CANNON02, 469, 3831),
    Ground(MAP_CANNON02, 406, 3795), Ground(MAP_CANNON02, 517, 3756), Ground(MAP_CANNON02, 394, 2811),
    Ground(MAP_CANNON02, 485, 2800), Ground(MAP_CANNON02, 360, 2780), Ground(MAP_CANNON02, 440, 2760),
    Ground(MAP_CANNON02, 495, 2730), Ground(MAP_CANNON02, 372, 2710), Ground(MAP_CANNON02, 451, 2690),
};

// Boat convoys of 9 to 13 members, each with a step of 80. The one at x 160 starts inside the
// field, and the third begins at margin 700.
constexpr RowConvoy S5[] = {
    BoatConvoy(578, 4430, 500, 80, 9, 190, 1, Stage2EnemyPath10),
    BoatConvoy(578, 4500, 500, 80, 9, 190, 0.85, Stage2EnemyPath09),
    BoatConvoy(578, 3800, 700, 80, 11, 190, 1, Stage2EnemyPath08),
    BoatConvoy(0, 3794, 500, 80, 13, 10, 1, Stage2EnemyPath07),
    BoatConvoy(160, 3184, 500, 80, 10, 10, 1, Stage2EnemyPath05),
    BoatConvoy(580, 3180, 500, 80, 10, 190, 1, Stage2EnemyPath04),
    BoatConvoy(0, 2930, 500, 80, 10, 10, 1, Stage2EnemyPath06),
};

// The first three gunboats enter from x 578 on Stage2EnemyPath03 at heading 180; the last stays at
// speed 0.01, like those in F13.
constexpr RowEntry S6[] = {
    Heading(GUNBOAT, 578, 3665, MARGIN, 180, 1.2, Stage2EnemyPath03),
    Heading(GUNBOAT, 578, 3526, MARGIN, 180, 1, Stage2EnemyPath03),
    Heading(GUNBOAT, 578, 2976, MARGIN, 180, 1.2, Stage2EnemyPath03),
    Heading(GUNBOAT, 295, 2895, MARGIN, 180, 0.01, BobSine),
};

// Boats drifting down the river.
constexpr RowEntry S7[] = {
    Heading(BOAT, 250, 2547, 180, 114, 0.9, BobSine),
    Heading(BOAT, 320, 2580, 180, 114, 0.9, BobSine),
    Heading(BOAT, 390, 2497, 180, 114, 1, BobSine),
    Heading(GUNBOAT, 255, 2547, 100, 114, 0.6, BobSine),
    Heading(GUNBOAT, 390, 2497, 100, 114, 0.9, BobSine),
    Heading(BOAT, 285, 2420, 180, 114, 0.6, BobSine),
    Heading(BOAT, 350, 2390, 180, 114, 0.6, BobSine),
    Heading(BOAT, 425, 2430, 180, 114, 0.7, BobSine),
};

// Rail trains: the cars of one train share the map point and follow each
// other on the track by their margins, front car first.
constexpr RowEntry S8[] = {
    Car(LIGHT_CAR, 222, 4548, 220, 294, 0.5, LightCarRunUp),
    Car(HEAVY_CAR, 222, 4548, 50, 294, 0.5, HeavyCarRunUp),
    Car(LIGHT_CAR, 222, 4548, -120, 294, 0.5, LightCarRunUp),
    Car(LIGHT_CAR, 550, 4024, 900, 114, 0.7, LightCarRunDown),
    Car(LIGHT_CAR, 550, 4024, 790, 114, 0.7, LightCarRunDown),
    Car(LIGHT_CAR, 550, 4024, 680, 114, 0.7, LightCarRunDown),
    Car(LIGHT_CAR, 550, 4024, 520, 114, 0.7, LightCarRunDown),
    Car(LIGHT_CAR, 550, 4024, 410, 114, 0.7, LightCarRunDown),
    Car(LIGHT_CAR, 322, 3953, 210, 193, 0.5, LightCarRunLeftB),
    Car(HEAVY_CAR, 322, 3953, 10, 193, 0.5, HeavyCarRunLeft),
    Car(LIGHT_CAR, 322, 3953, -190, 193, 0.5, LightCarRunLeftB),
    Car(LIGHT_CAR, -20, 3920, 270, 13, 0.7, LightCarRunRightTimed),
    Car(LIGHT_CAR, -20, 3920, 120, 13, 0.7, LightCarRunRightTimed),
    Car(LIGHT_CAR, -20, 3920, -30, 13, 0.7, LightCarRunRightTimed),
    Car(LIGHT_CAR, 130, 3325, 600, 13, 0.4, LightCarRunRightA),
    Car(LIGHT_CAR, 130, 3325, 350, 13, 0.4, LightCarRunRightA),
    Car(HEAVY_CAR, 130, 3325, 100, 13, 0.4, HeavyCarRunRight),
    Car(LIGHT_CAR, 580, 3358, 270, 193, 0.6, LightCarRunLeftTimed),
    Car(HEAVY_CAR, 580, 3358, 100, 193, 0.6, HeavyCarRunLeftTimed),
    Car(LIGHT_CAR, 580, 3358, -70, 193, 0.6, LightCarRunLeftTimed),
    Car(LIGHT_CAR, 580, 2544, 280, 193, 0.6, LightCarRunLeftA),
    Car(LIGHT_CAR, 580, 2544, 100, 193, 0.6, LightCarRunLeftA),
    Car(HEAVY_CAR, 580, 2544, -80, 193, 0.6, HeavyCarRunLeftLayer7),
    Car(LIGHT_CAR, 0, 2344, 450, 13, 0.8, LightCarRunRightLayer5),
    Car(LIGHT_CAR, 0, 2344, 320, 13, 0.8, LightCarRunRightLayer5),
    Car(HEAVY_CAR, 0, 2344, 190, 13, 0.8, HeavyCarRunRightLayer5),
    Car(LIGHT_CAR, 580, 2376, 300, 193, 1, LightCarRunLeftA),
    Car(LIGHT_CAR, 580, 2376, 190, 193, 1, LightCarRunLeftA),
    Car(LIGHT_CAR, 580, 2376, 80, 193, 1, LightCarRunLeftA),
    Car(LIGHT_CAR, 580, 2376, -30, 193, 1, LightCarRunLeftA),
    Car(HEAVY_CAR, 580, 2376, -140, 193, 1, HeavyCarRunLeftLayer7),
    Car(LIGHT_CAR, 580, 2376, -250, 193, 1, LightCarRunLeftA),
    Car(LIGHT_CAR, 0, 2170, 460, 13, 1.2, LightCarRunRightLayer5),
    Car(LIGHT_CAR, 0, 2170, 370, 13, 1.2, LightCarRunRightLayer5),
    Car(LIGHT_CAR, 0, 2170, 280, 13, 1.2, LightCarRunRightLayer5),
    Car(LIGHT_CAR, 0, 2170, 190, 13, 1.2, LightCarRunRightLayer5),
    Car(HEAVY_CAR, 0, 2170, 100, 13, 1.2, HeavyCarRunRightLayer5),
    Car(LIGHT_CAR, 0, 2170, 10, 13, 1.2, LightCarRunRightLayer5),
};

// Seven middle enemies at vy 10.2, 50 or 60 rows apart between rows 4500 and 4820, then five
// between rows 2730 and 2920.
constexpr RowEntry S9[] = {
    Middle03(400, 4820, 10.2), Middle03(200, 4760, 10.2), Middle03(300, 4700, 10.2),
    Middle03(400, 4650, 10.2), Middle03(200, 4600, 10.2), Middle03(300, 4550, 10.2),
    Middle03(400, 4500, 10.2), Middle03(166, 2920, 10),   Middle03(366, 2880, 9.8),
    Middle03(260, 2820, 10),   Middle03(120, 2760, 9.7),  Middle03(380, 2730, 10),
};

// Same walk as SpawnVFormations, but each convoy is passed whole to SpawnRowConvoy.
void SpawnConvoys(std::span<const RowConvoy> convoys) {
    for (const RowConvoy& c : convoys) SpawnRowConvoy(c);
}

// A zakoFly02 at the top edge; its speed is drawn before its x.
void Flyer02(int32_t speedHi, int32_t speedLo, int32_t xHi, int32_t xLo) {
    // Speed is drawn in tenths: a draw of 65 from RandomRange(70, 60) becomes a speed of 6.5.
    const int32_t s = RandomRange(speedHi, speedLo);
    const int32_t x = RandomRange(xHi, xLo);
    // Every flyer starts at y -50, above the top edge.
    SpawnZakoFly02(x, -50, s / 10.0);
}

// The pieces are rebuilt in a local array on each call. All ten get 1 and 1 as their next two
// arguments and MAP_OBJECT_LAYER as their layer.
void S1MapPieces() {
    const MapPiece pieces[] = {
        {471, 4322, 360, fenceY, 0},
        {236, 4531, 125, stage02_3D_tonnel_L1_01, 0},
        {10, 3969, 350, fenceX, 0},
        {391, 4052, 250, stage02_3D_tonnel_L1_01, 1},
        {386, 3425, 120, fenceX, 0},
        {114, 3258, 250, stage02_3D_tonnel_L1_01, 2},
        {254, 2517, 250, fenceX, 0},
        {77, 2378, 250, stage02_3D_tonnel_L1_01, 3},
        {482, 2531, 250, stage02_3D_tonnel_L1_01, 4},
        {301, 2356, 250, fenceX, 0},
    };
    for (const MapPiece& p : pieces)
        SpawnMapObjectAtRow(p.x, p.row, p.margin, p.images, p.index, 1, 1, MAP_OBJECT_LAYER);
}

} // namespace

void Stage2FirstHalfSchedule(StageContext* stage) {
    SpawnVFormations(F1);
    const double y = stage->scrollY;
    // Flyers appear only while scrollY is strictly between 1050 and 1140, on every tenth
    // STAGE_COUNTER value. Each such step spawns two: one in the x band 170 to 260 and one in 460
    // to 550.
    if (1050 < y && y < 1140 && stage->STAGE_COUNTER % 10 == 0) {
        Flyer02(70, 60, 260, 170);
        Flyer02(70, 60, 550, 460);
    }
    // F3, F11, F13 and F14 go through SpawnRowChain; the rest go through SpawnRowEntries or
    // SpawnConvoys.
    SpawnRowChain(F3);
    SpawnRowEntries(F4);
    SpawnConvoys(F5);
    SpawnRowEntries(F6);
    SpawnConvoys(F7);
    SpawnRowEntries(F8);
    SpawnRowEntries(F9);
    SpawnRowEntries(F10);
    SpawnRowChain(F11);
    SpawnConvoys(F12);
    SpawnRowChain(F13);
    SpawnRowChain(F14);
}

// Has no gate of its own; its caller decides when F15 is spawned.
void Stage2BonusWave() { SpawnRowEntries(F15); }

void Stage2SecondHalfSchedule(StageContext* stage) {
    S1MapPieces();
    // One flyer every fifth STAGE_COUNTER value while scrollY is under 4000. Its speed is 7 to 8
    // and its x is anywhere from 170 to 550; there is no lower scroll bound.
    if (stage->scrollY < 4000 && stage->STAGE_COUNTER % 5 == 0) Flyer02(80, 70, 550, 170);
    SpawnVFormations(S3);
    SpawnRowEntries(S4);
    SpawnConvoys(S5);
    SpawnRowEntries(S6);
    SpawnRowEntries(S7);
    SpawnRowEntries(S8);
    SpawnRowEntries(S9);
}

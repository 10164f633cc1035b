// Stage 5's sections, keyed on the scroll: the building approach with its
// gates, the sideways middle with the heavy ship and the mid-boss, the run
// to the final area, and the final approach to the boss, after which the
// scroll runs backwards. STAGE_COUNTER runs on through all of them.
#include <algorithm>
#include <span>
#include "core/angles.h"
#include "core/field.h"
#include "core/run_state.h"
#include "core/stage_assets.h"
#include "enemies/big_tanks.h"
#include "enemies/carriers.h"
#include "enemies/heavy_cruiser.h"
#include "enemies/heavy_ship.h"
#include "enemies/middle_enemy01.h"
#include "enemies/parachute_tank.h"
#include "enemies/scenery.h"
#include "enemies/small_enemies.h"
#include "enemies/spawning.h"
#include "enemies/tanks.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "presentation/background_layers.h"
#include "presentation/banners_flashes.h"
#include "presentation/music.h"
#include "presentation/stage_gates.h"
#include "stages/hatch_cannon.h"
#include "stages/stage2_objects.h"
#include "stages/final_boss.h"
#include "stages/stage5_objects.h"
#include "stages/stage_sections.h"

namespace {

// Stage 5 fires a position only while the scroll moves forward over it.
bool Crossed(const StageContext* s, double k) { return k < s->scrollY && s->scrollY < k + s->scrollVY; }
// Both windows are open intervals. Crossed(k) holds while scrollY is between k and k + scrollVY,
// which is a single step when the scroll advances by scrollVY. For example, with scrollVY 4 and k
// 2350 it holds for scrollY from about 2350 to 2354. Callers that pass b + scrollVY to Within
// extend the window by one step's travel.
bool Within(const StageContext* s, double a, double b) { return a < s->scrollY && s->scrollY < b; }

ScreenColor Black() { return MakeColor(0, 0, 0); }

// A column of SpawnEnemyAtRow calls that enter one after another from the
// same map point; at most one spawns per step. Type `alt` is used where
// i mod m = r, type `base` elsewhere.
struct Column {
    // n entries use indices i from 0. Type alt goes where i % m == r, and type base elsewhere.
    // Entry i uses margin + marginStep * i, so the entries reach their point one after another.
    int32_t n, base, alt, m, r;
    // heading is in degrees and is converted to radians for SpawnEnemyAtRow.
    int32_t mapX, row, margin, marginStep, heading;
    double speed;
    MoverRoutine path;
};

void RunColumn(const Column& c) {
    for (int32_t i = 0; i < c.n; i++) {
        // EVERY4(T5) example: i = 0, 4, 8, ... get type 6 and the rest type 5. The margins in the
        // first row of kStartColumnsA run 400, 368, 336, and so on.
        const int32_t type = i % c.m == c.r ? c.alt : c.base;
        // The loop returns on the first entry whose spawn call reports true, so later entries in
        // the column wait for later steps.
        if (SpawnEnemyAtRow(type, c.mapX, c.row, c.margin + c.marginStep * i, DegToRad(c.heading),
                            c.speed, 1, c.path))
            return;
    }
}

void RunColumns(std::span<const Column> columns) {
    // Each column runs on its own, so one step can spawn one enemy from every column.
    for (const Column& c : columns) RunColumn(c);
}

// Column type rules: 6 every fourth or third, 6 on even or odd i.
constexpr int32_t T5 = 5, T6 = 6, T7 = 7;
// Each macro expands to the base, alt, m and r fields. EVEN6 gives type 6 where i is even and ODD6
// where i is odd. ONLY sets m to 1, so every index uses alt and base is never chosen.
#define EVERY4(base) base, T6, 4, 0
#define EVERY3(base) base, T6, 3, 0
#define EVEN6 T5, T6, 2, 0
#define ODD6 T5, T6, 2, 1
#define ONLY(type) type, type, 1, 0

constexpr Column kStartColumnsA[] = {
    {26, EVERY4(T5), 580, 7547, 400, -32, 157, 1.4, Stage5EnemyPath17},
    {32, EVERY4(T5), 0, 7855, 260, -25, 337, 1.7, Stage5EnemyPath16},
    {38, EVERY4(T5), 0, 6970, 850, -32, 55, 1.6, Stage5EnemyPath15},
    {38, EVERY4(T5), 580, 7685, 0, -25, 235, 1.8, Stage5EnemyPath14},
    {26, EVERY4(T5), 580, 7132, 350, -28, 157, 1.6, Stage5EnemyPath13},
    {30, EVERY4(T5), 0, 7440, 300, -22, 337, 1.8, Stage5EnemyPath12},
    {26, EVERY3(T5), 580, 6263, 350, -28, 157, 1.6, Stage5EnemyPath11},
    {30, EVERY3(T5), 0, 6571, 300, -22, 337, 1.8, Stage5EnemyPath10},
};
constexpr Column kStartColumnsB[] = {
    {30, EVERY3(T5), 578, 6220, 300, -22, 198, 1.8, Stage5EnemyPath05},
    {30, EVERY3(T5), 578, 6150, 300, -22, 198, 1.8, Stage5EnemyPath05},
    {50, EVERY3(T5), 578, 6080, 300, -22, 198, 1.8, Stage5EnemyPath04},
    {30, EVERY3(T5), 0, 5620, 300, -22, 18, 1.8, Stage5EnemyPath09},
    {4, ONLY(57), 0, 5550, 430, -130, 18, 0.8, Stage5EnemyPath07},
    {30, EVERY3(T5), 0, 5470, 300, -22, 18, 1.8, Stage5EnemyPath08},
    {80, EVERY3(T5), 590, 5220, 1400, -22, 117, 1.8, Stage5EnemyPath03},
    {50, EVERY3(T5), 0, 4935, 300, -22, 18, 1.8, Stage5EnemyPath06},
    {26, EVEN6, 577, 3465, 375, -50, 180, 1.4, Stage5EnemyPath30},
    {26, ODD6, 0, 3465, 375, -50, 0, 1.4, Stage5EnemyPath29},
};
constexpr Column kMidColumnsA[] = {
    {26, EVEN6, 577, 3448, 375, -32, 180, 1.4, Stage5EnemyPath30},
    {26, ODD6, 0, 3448, 375, -32, 0, 1.4, Stage5EnemyPath29},
};
constexpr Column kMidColumnsB[] = {
    {26, EVEN6, 577, 3258, 375, -32, 180, 1.6, Stage5EnemyPath28},
    {26, EVEN6, 0, 3078, 375, -32, 0, 1.6, Stage5EnemyPath27},
    {32, ONLY(T5), 255, 2366, 800, -26, 50, 1.6, Stage5EnemyPath26},
    {30, EVEN6, 395, 2263, 600, -26, 90, 1.6, Stage5EnemyPath25},
    {30, EVEN6, 1330, 2513, -100, -20, 222, 1.6, Stage5EnemyPath24},
};
constexpr Column kFinalColumns[] = {
    {32, EVERY4(T7), 272, 6096, 256, -14, 150, 1.6, Stage5EnemyPath23},
    {32, EVERY4(T7), 580, 6250, 128, -14, 135, 1.6, Stage5EnemyPath22},
    {40, EVERY4(T7), 0, 6079, 0, -14, 10, 1.6, Stage5EnemyPath21},
    {36, EVERY4(T7), 0, 5660, 340, -14, 315, 1.6, Stage5EnemyPath20},
    {40, EVERY4(T7), 580, 5410, 240, -14, 115, 1.6, Stage5EnemyPath19},
    {50, EVERY4(T7), 0, 5230, 360, -14, 70, 1.6, Stage5EnemyPath18},
};
#undef EVERY4
#undef EVERY3
#undef EVEN6
#undef ODD6
#undef ONLY

struct Point {
    int32_t x, row;
};
// Ground cannons of type 36 at map x and row, with margin 100 and no heading or speed.
constexpr Point kGroundCannons[] = {{355, 7053}, {93, 6597},  {292, 6515}, {487, 6433},
                                    {117, 6286}, {299, 6215}, {483, 6140}, {316, 5411},
                                    {151, 5358}, {394, 5265}, {226, 5219}, {72, 5171}};

struct Me03 {
    int32_t x, row, vy;
};
// This chain is looped with a break on the first true result, so across all ten entries at most
// one enemy spawns per step.
constexpr Me03 kMiddleEnemy03Chain[] = {{236, 6740, 9}, {360, 6690, 10}, {290, 6640, 9},
                                        {170, 6600, 10}, {320, 6580, 9}, {220, 6520, 10},
                                        {420, 6510, 9},  {420, 4610, 10}, {270, 4611, 9},
                                        {120, 4612, 11}};

struct Piece {
    int32_t dx, dy, index, layer;
};
// Map pieces: offset on their strip, picture index in screen01, and draw layer.
constexpr Piece kBuildingPieces[] = {{452, 3266, 0, 4}, {304, 2975, 1, 6}, {328, 1719, 2, 4},
                                     {117, 1326, 3, 16}, {398, 1354, 4, 6}, {532, 855, 5, 6},
                                     {290, 714, 6, 4}};
constexpr Piece kFloorStripPieces[] = {{290, 673, 7, 4}, {290, 786, 8, 6}};
constexpr Piece kFloorGridPieces[] = {
    {294, 1158, 9, 4}, {205, 1313, 10, 6}, {739, 853, 11, 6}, {914, 1326, 12, 6}, {1673, 394, 13, 6}};
constexpr Piece kFinalPieces[] = {{160, 1947, 14, 4}, {376, 1494, 15, 4}};

// Pieces ride on their strip; none when the strip found no slot.
void AttachPieces(CMover* strip, std::span<const Piece> pieces) {
    if (!strip) return;
    for (const Piece& p : pieces) AttachMapPiece(strip, p.dx, p.dy, screen01, p.index, p.layer);
}

// Gives the image table to spawn calls that take a span.
std::span<ImageHandle> Slices(std::span<ImageHandle> table) { return table; }

// Each gate pair is two shutters at one y, on layers 2 and 22. The layer-22 shutters are the ones
// the fade passes later fade and remove.
void GatePair(double y) {
    SpawnShutterV(360, y, 2);
    SpawnShutterV(360, y, 22);
}

void VanishWhenOpaque(CMover& o) {
    // Removal depends on fade landing exactly on 255.
    if (o.fade == 255) o.Vanish();
}

void FadeOpenGates(int32_t step) {
    for (CMover& o : world.backgroundLayers)
        if (o.layer == 22 && o.images == bigShutterV) {
            o.ChangeFade(step);
            VanishWhenOpaque(o);
        }
}

void FadeLayer22(CMover& o, int32_t step) {
    // Inactive objects and other layers are skipped, so this can run over the whole pool.
    if (!o.IsActive() || o.layer != 22) return;
    o.ChangeFade(step);
    VanishWhenOpaque(o);
}

// --- Start section -------------------------------------------------------

void StartSetUp(StageContext* s) {
    // Clears any boss spawn still due from before, so a stale retry cannot fire in stage 5.
    ClearDueBossSpawn();
    // Starts fast and is trimmed by 0.014 a step during the first 300 counter steps until it
    // reaches 0.7, after about 236 steps.
    s->scrollVY = 4;
    // Three gate pairs, 80 apart.
    for (const double y : {-4175.0, -4095.0, -4015.0}) GatePair(y);
    CMover* building = SpawnMapStripToBottom(70, -4128, Slices(stage05_3D_building), 2,
                                             FollowStageScroll, 1);
    SpawnFadingMapStrip(80, -5316, Slices(stage05_3D_building_entrance01), 22, 20, 0,
                        FollowStageScroll, 1);
    // Pieces are attached only if the building strip found a slot.
    AttachPieces(building, kBuildingPieces);
    SpawnMapStripToBottom(70, -8694, Slices(stage05_3D_light), 16, PulsingMapStripUpdate, 1);
    SpawnScreenFlash(Black(), 96, 0.2, 9);
    ShowShipForStage(true);
    world.PlayBgm(MUSIC_STAGE5A);
}

void BuildFinalStripAndGate(const StageContext* s) {
    SpawnFadingMapStrip(s->scrollX + 70, -4330, Slices(stage05_final), 1, 42, 0, FollowStageScroll,
                        1);
    SpawnShutterH(s->scrollX + 65, -3726, 4);
}

void JumpToBoss(StageContext* s) {
    StopMusicTrack();
    // Clears the scenery built by StartSetUp, then builds the final strip and gate.
    VanishPool(world.backgroundLayers);
    BuildFinalStripAndGate(s);
    s->STAGE_COUNTER = STAGE5_BOSS_START_COUNTER;
    s->scrollVY = 0.4;
    s->scrollY = STAGE5_BOSS_START_SCROLL;
    // Runs after the strips are built, so they too are shifted by the start scroll, the same as if
    // the scroll had passed from 0 to that point.
    for (CMover& o : world.backgroundLayers)
        if (o.IsActive()) o.y += STAGE5_BOSS_START_SCROLL;
    world.stageController = Stage5FinalController;
    // Resetting the start point keeps the jump from running again.
    stageStartPoint = 0;
}

void FloorSetPiece(const StageContext* s) {
    CMover* grid = SpawnTileGrid(s->scrollX + 70 + 32, -2440, stage05_floor02, 32, 32, 2,
                                 FollowStageScroll);
    CMover* strip = SpawnMapStripToBottom(s->scrollX + 70, -800, Slices(stage05_floor01), 2,
                                          FollowStageScroll, 1);
    AttachPieces(strip, kFloorStripPieces);
    AttachPieces(grid, kFloorGridPieces);
    SpawnScreenFlash(Black(), 0, 1.0, 7);
}

void StartSingles(const StageContext* s) {
    static constexpr struct {
        double k, x;
        int32_t heading;
        ImageHandle* hull;
    } kBigTanks[] = {{2350, 420, 117, degree158_8},
                     {2500, 490, 117, degree158_8},
                     {3185, 360, 18, degree67_8},
                     {3260, 110, 18, degree67_8}};
    for (const auto& t : kBigTanks)
        if (Crossed(s, t.k))
            SpawnBigTank02(s->scrollX + t.x, -200, DegToRad(t.heading), 0.3, DoNothing, t.hull);
    if (Crossed(s, 3750)) SpawnMiddleEnemy12(s->scrollX + 510, 480, 0, -11, 3);
    if (Crossed(s, 3880)) SpawnMiddleEnemy12(s->scrollX + 210, 480, 0, -11, 3);
    // The two window rules add craft on successive steps until two are up.
    const bool fewCraft = CountActive(world.bosses) < 2;
    if (Within(s, 3900, 4000 + s->scrollVY) && fewCraft)
        SpawnMiddleEnemy12(s->scrollX + 460, 480, 0, -11, 3);
    if (Within(s, 4000, 4050 + s->scrollVY) && CountActive(world.bosses) < 2)
        SpawnMiddleEnemy12(s->scrollX + 260, 480, 0, -11, 3);
}

// --- Mid section ---------------------------------------------------------

void TankLine(const StageContext* s) {
    static constexpr struct {
        double x, y;
    } kLine[] = {{330, -164}, {390, -164}, {180, -176}, {540, -176}};
    for (const auto& p : kLine)
        SpawnTank01(s->scrollX + p.x, p.y, DegToRad(90), 1, DoNothing, 3, nullptr);
}

void FlyerWindow(const StageContext* s, double a, double b, int32_t every, int32_t at, int32_t xa,
                 int32_t xb) {
    // One flyer per `every` counter steps at phase `at`. Two calls with every 6 and phases 0 and 3
    // alternate between sides every 3 steps.
    if (Within(s, a, b) && s->STAGE_COUNTER % every == at) SpawnZakoFly03FromTop(xa, xb);
}

void VFormations() {
    static constexpr struct {
        int32_t x, row, count;
        double vy;
    } kVs[] = {{135, 3070, 5, 7}, {180, 3050, 7, 7},  {430, 3020, 7, 7}, {380, 3000, 7, 7},
               {285, 2950, 9, 9}, {285, 2930, 11, 11}, {380, 2900, 7, 7}, {430, 2880, 7, 7},
               {180, 2860, 7, 7}, {135, 2840, 9, 7}};
    for (const auto& v : kVs) SpawnVFormationAtRow(v.x, v.row, v.count, 1, v.vy, 30, 10);
    SpawnEnemyAtRow(17, 250, 2900, 120, -1, 6, 1, nullptr);
    SpawnEnemyAtRow(17, 350, 2820, 120, 1, 6, 1, nullptr);
    SpawnEnemyAtRow(20, 600, 2400, 200, -5, 11, 1, nullptr);
}

// zakoFly01 from the top and from the right while the field is clear.
void ClearFieldFlyers(const StageContext* s) {
    // Runs only while no large or boss enemy is alive.
    if (!Within(s, 6200, 6600) || IsLargeOrBossEnemyAlive()) return;
    // Steps 0 and 5 of each 10-step cycle alternate between the two sources.
    const int32_t f = s->STAGE_COUNTER % 10;
    if (f == 0) {
        const double v = RandomRange(-40, -70) / 10.0;
        const int32_t x = 360 + RandomRange(0, 250);
        // v runs from -4 to -7. Top entrants spawn at x 360 to 610 and move left and down at equal
        // speeds.
        SpawnZakoFly01(x, -32, v, -v);
    } else if (f == 5) {
        const double v = RandomRange(-40, -70) / 10.0;
        const int32_t y = 240 - RandomRange(0, 170);
        // Right-edge entrants start at x 574, y 70 to 240, on the same diagonal.
        SpawnZakoFly01(574, y, v, -v);
    }
}

bool TrySpawnMidBoss(StageContext*) {
    // Returning false leaves the mid-boss due; true means it has been spawned.
    if (!HasFreeSlot(world.groundEnemies)) return false;
    SpawnStage5MidBoss(360, 980, 0, -13);
    return true;
}

// --- Final section -------------------------------------------------------

bool TrySpawnBoss(StageContext* s) {
    // Same contract as TrySpawnMidBoss, but for the bosses pool.
    if (!HasFreeSlot(world.bosses)) return false;
    SpawnStage5Boss(s->scrollX + 360, 490);
    return true;
}

// A bit rising from below at an x offset drawn from (-w, w).
void RisingBit(const StageContext* s, int32_t w) {
    // The bit rises at 12 to 15 a step, with up to 1.5 of sideways drift, from y 512 below the
    // field.
    const double vy = RandomRange(-120, -150) / 10.0;
    const double vx = RandomRange(-15, 15) / 10.0;
    const double x = s->scrollX + 360 + RandomRange(-w, w);
    SpawnFallingBit(x, 512, vx, vy);
}

void FinalSpawns(const StageContext* s) {
    static constexpr struct {
        int32_t x, row, heading;
    } kMiddleTanks[] = {{289, 6543, 90}, {409, 6555, 105}, {169, 6555, 75}, {529, 6600, 120},
                        {49, 6600, 60}};
    // Five tanks spread in headings from 60 to 120 degrees, all following Stage5EnemyPath02.
    for (const auto& t : kMiddleTanks)
        SpawnEnemyAtRow(57, t.x, t.row, 120, DegToRad(t.heading), 0, 1, Stage5EnemyPath02);
    RunColumns(kFinalColumns);

    static constexpr struct {
        double k, x, vy;
    } kRolling[] = {{2150, 280, 6}, {2200, 160, 7}, {2225, 220, 6}, {2660, 500, 7},
                    {2690, 380, 6}, {2720, 460, 7}, {3050, 440, 8}, {3070, 570, 8}};
    for (const auto& r : kRolling)
        if (Crossed(s, r.k)) SpawnRollingMiddleEnemy01(s->scrollX + r.x, -200, 0, r.vy, 1);
    if (Crossed(s, 3175))
        for (const auto& [x, vy] : {std::pair{225.0, 8.0}, {495.0, 7.0}, {360.0, 9.0}})
            SpawnRollingMiddleEnemy01(x, -200, 0, vy, 1);

    // Sixteen turret tanks in a ring, each facing away from its centre.
    static constexpr struct {
        int32_t x, row, heading;
    } kRing[] = {{287, 5235, 90},  {347, 5226, 80},  {227, 5226, 100}, {407, 5202, 60},
                 {167, 5202, 120}, {452, 5160, 30},  {122, 5160, 150}, {467, 5100, 0},
                 {107, 5100, 180}, {447, 5037, 330}, {127, 5037, 210}, {407, 4990, 300},
                 {167, 4990, 240}, {347, 4965, 280}, {227, 4965, 260}, {287, 4954, 270}};
    for (const auto& t : kRing)
        SpawnEnemyAtRow(7, t.x, t.row, 80, DegToRad(t.heading), 0, 1, Stage5EnemyPath01);

    static constexpr struct {
        double k, x;
        int32_t a, simpleA;
    } kHatches[] = {{2090, 492, 35000, 20000}, {2526, 200, 42500, 22500}, {3183, 359, 50000, 25000}};
    for (const auto& h : kHatches)
        if (Crossed(s, h.k))
            SpawnHatchCannon(s->scrollX + h.x, -200, gameMode == MODE_SIMPLE ? h.simpleA : h.a);
}

void BossArena(const StageContext* s) {
    // Removes every strip of the final approach, then lays the boss background tiles.
    for (CMover& o : world.backgroundLayers)
        if (o.images == stage05_final || o.images == final_3D || o.images == pit ||
            o.images == middleBossExit)
            o.Vanish();
    SpawnTileLayer(s->scrollX + 128, 30, 0, 0, 1, bg_Boss, 1, 10, 10);
}

} // namespace

void Stage5StartController(StageContext* s) {
    if (s->STAGE_COUNTER == 1) {
        StartSetUp(s);
        // The boss jump returns straight away, so no start-section spawns run on that step.
        if (stageStartPoint == 1) {
            JumpToBoss(s);
            return;
        }
    }
    if (s->STAGE_COUNTER < 300) s->scrollVY = std::max(0.7, s->scrollVY - 0.014);
    if (Within(s, 4100, 4330)) {
        // Between scroll 4100 and 4330 the speed eases off by 0.5% a step down to 0.15. Past 4270,
        // a ship in the upper half is pushed 6 down each step.
        s->scrollVY = std::max(0.15, s->scrollVY * 0.995);
        if (Ship().y < 240 && s->scrollY > 4270) Ship().y += 6;
    }
    if (s->scrollY > 4730) {
        // Past 4730 the speed eases 1% a step down to 0.6; the floor set piece appears when 4730
        // is crossed.
        s->scrollVY = std::max(0.6, s->scrollVY * 0.99);
        if (Crossed(s, 4730)) FloorSetPiece(s);
        // The entrance strip fades by 1 a step; every pass over the pool
        // fades the open layer-22 gates by 2 more.
        for (CMover& o : world.backgroundLayers) {
            FadeLayer22(o, 1);
            FadeOpenGates(2);
        }
        // Control passes to the mid section past 4930. The spawns below still run for the rest of
        // this step.
        if (s->scrollY > 4930) world.stageController = Stage5MidController;
    } else if (4285 < s->scrollY && s->scrollY <= 4460) {
        // This sets a fixed 1.2 after the easing above, so from 4285 to 4330 the fixed speed wins.
        s->scrollVY = 1.2;
    }
    if (s->scrollY < 4500) WeatherStreakAmbience(s);

    // Columns, cannons, the chain and singles all run every step; each one's own row or Crossed
    // test decides when it spawns.
    RunColumns(kStartColumnsA);
    for (const Point& c : kGroundCannons) SpawnEnemyAtRow(36, c.x, c.row, 100, 0, 0, 1, nullptr);
    for (const Me03& m : kMiddleEnemy03Chain)
        if (SpawnEnemyAtRow(18, m.x, m.row, 200, 0, m.vy, 0, nullptr)) break;
    StartSingles(s);
    RunColumns(kStartColumnsB);
}

void Stage5MidController(StageContext* s) {
    const int32_t f = s->STAGE_COUNTER;
    // The speed is held at 0.7 until 5150.
    if (s->scrollY < 5150) s->scrollVY = 0.7;
    // Sideways section: ship following is off. While scrollX is above -62 the scroll pans left at
    // 1 with no vertical movement; after that it moves diagonally.
    if (Within(s, 5915, 6015)) {
        s->followShip = 0;
        if (s->scrollX > -62) {
            s->scrollVY = 0;
            s->scrollVX = -1;
        } else {
            s->scrollVX = -0.7;
            s->scrollVY = 0.5544;
        }
    }
    if (-1557.1 < s->scrollX && s->scrollX < -1407.1) {
        // Inside this scrollX window the leftward pan eases off by 0.003 a step and stops at 0,
        // about 234 steps from -0.7.
        s->scrollVX += 0.003;
        if (s->scrollVX > 0) s->scrollVX = 0;
    }
    if (Crossed(s, 7100)) {
        for (const double y : {-320.0, -240.0, -160.0, -80.0}) GatePair(y);
        SpawnFadingMapStrip(80, -960, Slices(stage05_3D_building_entrance02), 22, 10, 0,
                            FollowStageScroll, 1);
    }
    if (Within(s, 7900, 8400 + s->scrollVY)) {
        // Unlike the start section, the gate fade here runs once per step, outside the pool loop.
        for (CMover& o : world.backgroundLayers) FadeLayer22(o, 4);
        FadeOpenGates(2);
    }
    RunColumns(kMidColumnsA);
    FlyerWindow(s, 4900, 4980, 4, 0, 200, 440);
    FlyerWindow(s, 5000, 5080, 4, 0, 520, 280);
    FlyerWindow(s, 5200, 5300, 6, 0, 235, 350);
    FlyerWindow(s, 5200, 5300, 6, 3, 485, 370);
    VFormations();
    if (Within(s, 6070, 6200) && !IsLargeOrBossEnemyAlive()) SpawnMiddleEnemy05(42, -100, 12, 10);
    ClearFieldFlyers(s);
    if (Crossed(s, 4931)) SpawnTank02Base(360, 100, RefillTankSquadB);
    if (Crossed(s, 5840)) SpawnTank02Base(460, 100, RefillTankSquadA);
    if (Crossed(s, 6130)) SpawnTank02Base(460, 100, RefillTankSquadD);
    if (Crossed(s, 6170)) SpawnTank02Base(560, 80, RefillTankSquadC);
    RunColumns(kMidColumnsB);
    if (Crossed(s, 6466)) SpawnBigTank02(680, -50, DegToRad(90), 0.2, DoNothing, degree90);
    FlyerWindow(s, 6600, 6700, 5, 0, 190, 390);
    FlyerWindow(s, 6720, 6820, 5, 0, 530, 330);
    if (Crossed(s, 6600)) SpawnBigTank02(680, -135, DegToRad(141), 0.2, DoNothing, degree43);
    if (Crossed(s, 6730)) SpawnBigTank02(680, -135, DegToRad(141), 0.2, DoNothing, degree43);
    if (Crossed(s, 6970))
        for (int32_t k = 0; k < 3; k++)
            SpawnTank02(598 + 70 * k, 115, DegToRad(180), 4.4, ParkTank, 3, nullptr);
    if (Crossed(s, 7020))
        for (int32_t k = 0; k < 3; k++)
            SpawnTank02(614 + 70 * k, 80, DegToRad(180), 5.0, ParkTank, 3, nullptr);
    if (Crossed(s, 6940)) {
        // The scroll slows to 60% as middleEnemy13 arrives and the stage enters its mid-boss
        // phase.
        s->scrollVX *= 0.6;
        s->scrollVY *= 0.6;
        SpawnMiddleEnemy13(380, -128, 0, 4);
        s->stagePhase = PHASE_MIDBOSS;
    }
    // Forward scrolling resumes at 1.2 once the pan has stopped and no large enemy is left.
    if (Within(s, 6960, 7350) && s->scrollVX == 0 && !IsLargeOrBossEnemyAlive())
        s->scrollVY = 1.2;
    if (s->scrollY > 7350) {
        // Past 7350 the speed grows by 0.01 a step, so going from 1.2 to above 10 takes about 880
        // steps.
        s->scrollVY += 0.01;
        if (s->scrollVY > 10) {
            world.stageController = Stage5PreFinalController;
            // A full ground pool keeps the mid-boss due until a slot frees.
            SetBossSpawnDue(s, TrySpawnMidBoss);
            s->stagePhase = PHASE_MIDBOSS;
        }
    }
    if (Crossed(s, 8140)) {
        SpawnScreenFlash(Black(), 0, 1.0, 3);
        // Re-centres on the ship: a ship at x 480 gives scrollX -40, and one at 360 gives 0.
        s->scrollX = (360 - Ship().x) / 3;
        s->followShip = 1;
        SpawnTileLayer(s->scrollX + 128, 30, 0, 0, 1, bg_middleBoss, 1, 10, 10);
        s->scrollVY = 8;
    }
    if (s->scrollY > 8700 && f % 8 == 0) TankLine(s);
}

void Stage5PreFinalController(StageContext* s) {
    RetryDueBossSpawn(s);
    if (s->scrollY < 12000 && s->STAGE_COUNTER % 8 == 0) TankLine(s);
    // One map object per 700 scroll units. The test holds only on the step whose advance passes a
    // multiple of 700: at speed 8, scrollY 7004 gives r 4, which spawns.
    const int32_t r = static_cast<int32_t>(s->scrollY) % 700;
    if (0 < r && r < s->scrollVY)
        SpawnMapObject(330, -60, stage05_3Dobj01, 0, 1, 1, 6, 0.3 * s->scrollVY);
    // The slowdown and the building of the final strips wait until the stage phase is back to
    // PHASE_NORMAL.
    if (s->stagePhase != PHASE_NORMAL) return;
    s->scrollVY -= 0.015;
    world.FadeMusicStep(900);
    // The speed drops 0.015 a step and the music fades until the speed falls below 3, where it is
    // held.
    if (s->scrollVY >= 3) return;
    s->scrollVY = 3;
    const int32_t q = static_cast<int32_t>(s->scrollY - 8142.61572265625) % 460;
    // Measured from the fixed offset, the strips are laid only on the step that crosses 40 units
    // into a 460-unit period, so they are built exactly once.
    if (!(40 <= q && q < 40 + s->scrollVY)) return;
    SpawnFadingMapStrip(s->scrollX + 70, -473, Slices(middleBossExit), 4, 20, 0, FollowStageScroll,
                        1);
    SpawnFadingMapStrip(s->scrollX + 70, -2048, Slices(pit), 1, 32, 0, FollowStageScroll, 1);
    CMover* final = SpawnFadingMapStrip(s->scrollX + 70, -4330, Slices(stage05_final), 1, 42, 0,
                                        FollowStageScroll, 1);
    AttachPieces(final, kFinalPieces);
    SpawnFadingMapStrip(s->scrollX + 70, -4330, Slices(final_3D), 6, 42, 0, FollowStageScroll, 1);
    SpawnShutterH(s->scrollX + 65, -3726, 4);
    // Only the first bg_middleBoss layer found is removed.
    for (CMover& o : world.backgroundLayers)
        if (o.images == bg_middleBoss) {
            o.Vanish();
            break;
        }
    world.stageController = Stage5FinalController;
    // The final section counts its positions from 0, so its keys start small again.
    s->scrollY = 0;
}

void Stage5FinalController(StageContext* s) {
    RetryDueBossSpawn(s);
    const int32_t f = s->STAGE_COUNTER;
    if (s->scrollY < 500) {
        // Below 500 the speed shrinks 0.8% a step while it is at least 0.6, then 0.4% a step with
        // a floor of 0.4.
        if (s->scrollVY >= 0.6) s->scrollVY *= 0.992;
        else s->scrollVY = std::max(0.4, s->scrollVY * 0.996);
    }
    if (s->scrollY < 470) world.FadeMusicStep(900);
    if (Crossed(s, 490)) world.PlayBgm(MUSIC_STAGE5B);
    if (Crossed(s, 510)) SpawnStage2Boss(360, 580);
    if (Within(s, 530, 630) && Ship().y > 340) Ship().y -= 2;
    // From 700 to 1400 a new stage-2 boss appears whenever no large or boss enemy is alive.
    if (Within(s, 700, 1400) && !IsLargeOrBossEnemyAlive()) SpawnStage2Boss(360, 628);
    if (Within(s, 1450, 2000) && !IsLargeOrBossEnemyAlive())
        SpawnMiddleEnemy12(360 + RandomRange(-120, 120), 560, 0, -13, 3);
    // Between 510 and 1800 a tank carrier enters every 30 counter steps at x 180 to 540.
    if (Within(s, 510, 1800) && f % 30 == 0) {
        const double vy = RandomRange(0, 20) / 10.0;
        const int32_t x = 360 + RandomRange(-180, 180);
        SpawnTankCarrier(x, -128, 0, vy);
    }
    FinalSpawns(s);
    if (Within(s, 3730, 4040) && s->scrollVY > 0) world.FadeMusicStep(500);
    if (Crossed(s, 3970)) ShowBossWarning();
    if (Crossed(s, 4200)) {
        world.PlayBgm(MUSIC_STAGE5_BOSS);
        s->stagePhase = PHASE_BOSS;
        // A full bosses pool keeps the boss due until a slot frees.
        SetBossSpawnDue(s, TrySpawnBoss);
    }
    if (Crossed(s, 4210)) BossArena(s);
    // Past 4210 the ship climbs and the scroll slows by 0.001 a step until it runs backwards at
    // -0.28.
    if (s->scrollY > 4210) {
        Ship().altitude += 1;
        if (s->scrollVY > -0.28) s->scrollVY -= 0.001;
    }
    if (s->scrollVY > 0 && s->scrollY > 4260 && f % 40 == 0)
        RisingBit(s, static_cast<int32_t>(2 * (4260 - s->scrollY)));
    // While moving backwards, the spread starts at 100 at 4290 and is capped at 170 once scrollY
    // is 4276 or lower.
    if (s->scrollVY < 0 && Within(s, 4000, 4300) && f % 40 == 0)
        RisingBit(s, std::min(170, static_cast<int32_t>((4290 - s->scrollY) * 5 + 100)));
    if (s->scrollY < 3860 && s->scrollVY < 0) {
        // Below 3860 the backward speed decays 1% a step; once it is slower than 0.01, control
        // passes to the final boss entry.
        s->scrollVY *= 0.99;
        if (s->scrollVY > -0.01) world.stageController = FinalBossEntryController;
    }
}

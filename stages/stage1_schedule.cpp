/*
 * Schedules stage 1's enemies by the step counter STAGE_COUNTER. On each step the four public wave
 * functions hand fixed tables of (frame, type, position, two parameters) to the spawning calls,
 * and SpawnNow passes the current step to make an entry come at once. Map-bound objects (pillars,
 * covers, tank groups) take their position from scrollX and scrollY on the calling step, while
 * flyers and rolling enemies use screen positions. The shared stagePhase field acts as the flag
 * for "windows": extra waves that are sent only when the field holds no large enemy (or, for R5,
 * no enemy at all), opened within a short span and closed on a fixed step. The path routines at
 * the end steer placed tanks by age, using tables of turns and bobs, and remove each tank once its
 * lifetime is passed.
 */
#include "stages/stage1_schedule.h"

#include <span>
#include "core/angles.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/common_assets.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "enemies/scenery.h"
#include "enemies/small_enemies.h"
#include "enemies/spawning.h"

namespace {

// Types of the enemy type table used here.
enum : int32_t {
    // Only these type numbers are spawned here; the gaps between them are types this file never
    // uses.
    ZAKO_FLY01 = 0,
    ZAKO_FLY02 = 1,
    TANK01 = 5,
    TANK02 = 6,
    ROLLING_FAST = 15,
    ROLLING_SLOW = 16,
    MIDDLE_ENEMY02 = 17,
    CANNON_COVER = 31,
    BIG_TANK_45 = 39,
    BIG_TANK_225 = 43,
};

// Window flags kept in stagePhase.
constexpr int32_t WINDOW_CLOSED = 0;
constexpr int32_t WINDOW_OPEN = 1;
constexpr int32_t R5_WAVE_A_OUT = 2;
constexpr int32_t R5_WAVE_B_DUE = 3;
// R6_WAVES is not a flag but the count of waves WindowR6 cycles through; there stagePhase runs 1,
// 2, 3, 4, 1, and so on.
constexpr int32_t R6_WAVES = 4;

// Flyer columns enter 30 pixels above the screen at speed 5.
constexpr double FLYER_Y = -30;
constexpr double FLYER_SPEED = 5;
// T1 to T6 drive at 1.2 in single precision, T7 and T8 in double.
constexpr double GROUP_SPEED_F = 1.2f;
// 1.2f widened to double is about 1.2000000477, so groups T1 to T6 move very slightly faster than
// T7 and T8.
constexpr double GROUP_SPEED = 1.2;

// The step the entry comes on, its type in the enemy type table, its screen position, and two
// parameters passed on unchanged.
struct FrameSpawn {
    int32_t frame, type;
    double x, y, a, b;
};

// A flyer of type 0 at x, straight down at speed 5.
constexpr FrameSpawn Fly(int32_t frame, double x) {
    // Flyers put their speed in the second parameter and 0 in the first.
    return {frame, ZAKO_FLY01, x, FLYER_Y, 0, FLYER_SPEED};
}

void SpawnAll(std::span<const FrameSpawn> list) {
    // Each entry carries its own frame, so a table can be handed over on every step of a wide
    // range; the caller's range only has to contain those frames.
    for (const FrameSpawn& s : list) SpawnEnemyAtFrame(s.frame, s.type, s.x, s.y, s.a, s.b);
}

// An enemy that comes at once (on this step).
void SpawnNow(StageContext* stage, int32_t type, double x, double y, double a, double b) {
    SpawnEnemyAtFrame(stage->STAGE_COUNTER, type, x, y, a, b);
}

// The four fast rolling enemies come from the right with -3 in the first parameter (x 450 and 600)
// and from the left with 3 (x 270 and 120).
constexpr FrameSpawn EARLY_WAVES[] = {
    Fly(2, 300),   Fly(30, 430),  Fly(70, 360),  Fly(100, 300),
    Fly(115, 350), Fly(115, 250), Fly(130, 400), Fly(130, 200),
    Fly(200, 420), Fly(215, 470), Fly(215, 370), Fly(230, 520), Fly(230, 320),
    {200, ROLLING_FAST, 450, -120, -3, 4}, {260, ROLLING_FAST, 600, -120, -3, 4},
    {400, ROLLING_FAST, 270, -120, 3, 4},  {460, ROLLING_FAST, 120, -120, 3, 4},
    Fly(800, 420), Fly(815, 470), Fly(815, 370), Fly(830, 520), Fly(830, 320),
    Fly(850, 420), Fly(860, 470), Fly(870, 370), Fly(880, 520), Fly(890, 320),
};
// Handed over only while the R1 window is open, so these three come only if the field held no
// large enemy at some step from 601 to 649.
constexpr FrameSpawn R1_WAVES[] = {
    {605, ROLLING_SLOW, 360, -120, 0, 4},
    {640, ROLLING_SLOW, 510, -120, 0, 4},
    {680, ROLLING_SLOW, 210, -120, 0, 4},
};

constexpr FrameSpawn WAVES_1000[] = {
    Fly(1250, 320), Fly(1265, 370), Fly(1265, 270), Fly(1280, 420), Fly(1280, 220),
    Fly(1400, 420), Fly(1415, 470), Fly(1415, 370), Fly(1430, 520), Fly(1430, 320),
    Fly(1450, 320), Fly(1465, 370), Fly(1465, 270), Fly(1480, 420), Fly(1480, 220),
    {1600, ROLLING_FAST, 350, -120, 0, 5}, {1650, ROLLING_FAST, 210, -120, 0, 5},
};
constexpr FrameSpawn WAVES_2000[] = {
    {2190, ROLLING_FAST, 390, -120, 0, 5},
    {2210, ROLLING_FAST, 520, -120, 0, 5},
    {2290, ROLLING_FAST, 240, -120, 0, 5},
};
constexpr FrameSpawn R4_WAVES[] = {
    {2450, ROLLING_SLOW, 220, -120, 0, 4},
    {2460, ROLLING_SLOW, 340, -120, 0, 4},
};
constexpr FrameSpawn WAVES_2900[] = {
    {2900, ROLLING_FAST, 200, -120, 0, 5},
    {2950, ROLLING_FAST, 370, -120, 0, 5},
};
constexpr FrameSpawn WAVES_3000[] = {
    Fly(3000, 420), Fly(3015, 470), Fly(3015, 370), Fly(3030, 520), Fly(3030, 320),
};
constexpr FrameSpawn WAVES_6000[] = {
    Fly(6000, 450), Fly(6010, 420), Fly(6010, 480), Fly(6020, 390), Fly(6020, 510),
    Fly(6030, 360), Fly(6030, 540),
};
constexpr FrameSpawn WAVES_6180[] = {
    Fly(6180, 270), Fly(6190, 300), Fly(6190, 240), Fly(6200, 330), Fly(6200, 210),
    Fly(6210, 360), Fly(6210, 180),
};
constexpr FrameSpawn WAVES_6500[] = {
    Fly(6500, 270), Fly(6515, 320), Fly(6515, 220), Fly(6530, 370), Fly(6530, 170),
    Fly(6540, 420), Fly(6555, 470), Fly(6555, 370), Fly(6570, 520), Fly(6570, 320),
    Fly(6700, 420), Fly(6715, 470), Fly(6715, 370), Fly(6730, 520), Fly(6730, 320),
    Fly(6740, 270), Fly(6755, 320), Fly(6755, 220), Fly(6770, 370), Fly(6770, 170),
    {6810, ROLLING_SLOW, 220, -120, 0, 4}, {6830, ROLLING_SLOW, 500, -120, 0, 4},
    {6860, MIDDLE_ENEMY02, 360, -120, 0, 6},
};

// A map position: x offset to scrollX and distance above scrollY.
struct MapPoint {
    double a, b;
};

struct Pillar {
    int32_t frame;
    MapPoint at;
};
// Entries need not be in frame order, as 2770 before 2750 shows: PlacePillars tests each entry
// against the current step on its own.
constexpr Pillar PILLARS[] = {
    {1150, {175, 1780}}, {1700, {599, 2329}}, {2000, {213, 2628}},
    {2100, {350, 2732}}, {2500, {488, 3123}}, {2700, {273, 3288}},
    {2770, {124, 3403}}, {2750, {410, 3392}}, {3160, {550, 3783}},
};
constexpr Pillar LAST_PILLARS[] = {{7000, {280, 9459}}, {7000, {439, 9459}}};

// Unlike the enemy tables, the frame test is made here and the object is placed at once. Example:
// on step 1150 the first pillar goes to (scrollX + 175, scrollY - 1780).
void PlacePillars(StageContext* stage, std::span<const Pillar> list) {
    for (const Pillar& p : list)
        if (stage->STAGE_COUNTER == p.frame)
            SpawnMapObject(stage->scrollX + p.at.a, stage->scrollY - p.at.b, pirror, 0, 1, 1, 16,
                           0);
}

// Tanks placed on the map one by one, every fifth a tank02.
struct TankGroup {
    // Both ends are included; T4 starts at 1, so its TANK02 members are 5, 10 and 15.
    int32_t first, last; // members i
    // Example: T1 member 19 comes at 300 + 60 * 19 = 1440.
    int32_t frame, spacing; // member i at frame + spacing * i
    MapPoint at;
    int32_t degrees;
    double speed;
    MoverRoutine path;
};

// Each group's frames must lie inside the range in which its PlaceTankGroup call runs: T1 ends at
// 1440 and T2 at 1700, both under the f < 1800 gate, and T4 covers 2060 to 3080, inside 2001 to
// 3099.
const TankGroup T1{0, 19, 300, 60, {70, 1700}, 38, GROUP_SPEED_F, Stage1EnemyPathB};
const TankGroup T2{0, 20, 500, 60, {70, 1830}, 321, GROUP_SPEED_F, Stage1EnemyPathG};
const TankGroup T3{0, 32, 10, 60, {650, 2200}, 130, GROUP_SPEED_F, Stage1EnemyPathF};
const TankGroup T4{1, 18, 2000, 60, {70, 3250}, 310, GROUP_SPEED_F, Stage1EnemyPathC};
const TankGroup T5{0, 44, 10, 60, {650, 3020}, 223, GROUP_SPEED_F, Stage1EnemyPathE};
const TankGroup T6{0, 49, 10, 60, {650, 3155}, 223, GROUP_SPEED_F, Stage1EnemyPathD};
const TankGroup T7{0, 19, 6200, 60, {70, 9130}, 0, GROUP_SPEED, DoNothing};
// T8 places its pairs from both sides, one type for both.
const TankGroup T8_RIGHT{0, 24, 6200, 50, {650, 9485}, 180, GROUP_SPEED, DoNothing};
// Placed with T8_RIGHT's member range, so both sides share frames 6200 to 7400 and each member's
// type.
const TankGroup T8_LEFT{0, 24, 6200, 50, {70, 9555}, 0, GROUP_SPEED, DoNothing};

// Members 0, 5, 10 and so on are TANK02; all the others are TANK01.
int32_t GroupTankType(int32_t i) { return i % 5 == 0 ? TANK02 : TANK01; }

void PlaceTank(StageContext* stage, const TankGroup& g, int32_t i) {
    // The position is worked out again from the current scroll on each call, with at.b counted
    // upward from scrollY.
    SpawnPathEnemyAtFrame(g.frame + g.spacing * i, GroupTankType(i), stage->scrollX + g.at.a,
                          stage->scrollY - g.at.b, DegToRad(g.degrees), g.speed, g.path);
}

void PlaceTankGroup(StageContext* stage, const TankGroup& g) {
    for (int32_t i = g.first; i <= g.last; i++) PlaceTank(stage, g, i);
}

void PathSpawn(int32_t frame, int32_t type, double x, double y, int32_t degrees, double speed,
               MoverRoutine path) {
    // Converts to radians here, so the call sites can stay in whole degrees.
    SpawnPathEnemyAtFrame(frame, type, x, y, DegToRad(degrees), speed, path);
}


void WindowR2(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    if (f > 1100 && f < 1400) {
        // Before step 1300, a step with no large enemy alive opens the window and sends the fast
        // pair, and the check below then sends the slow pair on that same step. From 1300 to 1399
        // only the slow pair can come, and only if the window was opened earlier.
        if (f < 1300) {
            if (NoLargeEnemyAlive()) stage->stagePhase = WINDOW_OPEN;
            if (NoLargeEnemyAlive()) {
                SpawnNow(stage, ROLLING_FAST, 380, -160, 0, 5);
                SpawnNow(stage, ROLLING_FAST, 510, -120, 0, 5);
            }
        }
        if (stage->stagePhase == WINDOW_OPEN && NoLargeEnemyAlive()) {
            SpawnNow(stage, ROLLING_SLOW, 340, -160, 0, 4);
            SpawnNow(stage, ROLLING_SLOW, 210, -120, 0, 4);
        }
    }
    // The close sits outside the range test, so the flag is reset on step 1400 even if the window
    // never opened.
    if (f == 1400) stage->stagePhase = WINDOW_CLOSED;
}

// Flyer pairs closing in from both sides, then a middle enemy.
void WindowR3(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    // Opens only on a step from 1651 to 1839 with no large enemy alive; the entries below come on
    // steps 1770 to 1870.
    if (f > 1650 && f < 1840 && NoLargeEnemyAlive()) stage->stagePhase = WINDOW_OPEN;
    if (stage->stagePhase == WINDOW_OPEN) {
        for (int32_t k = 1; k <= 11; k++) {
            // Example: k = 1 puts flyers at x 210 and 510 on step 1770, and k = 11 puts them at
            // 610 and 110 on step 1870, so the two columns cross.
            SpawnEnemyAtFrame(1760 + 10 * k, ZAKO_FLY01, 170 + 40 * k, FLYER_Y, 0, 6);
            SpawnEnemyAtFrame(1760 + 10 * k, ZAKO_FLY01, 550 - 40 * k, FLYER_Y, 0, 6);
        }
        SpawnEnemyAtFrame(1870, MIDDLE_ENEMY02, 300, -120, 1, 6);
    }
    // The close comes after the calls above on the same step, so the entries for step 1870 are
    // still handed over.
    if (f == 1870) stage->stagePhase = WINDOW_CLOSED;
}

void WindowR4(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    // The window can open on steps 2441 to 2459; the entry for 2460 still comes, because the close
    // follows the call above it.
    if (f > 2440 && f < 2460 && NoLargeEnemyAlive()) stage->stagePhase = WINDOW_OPEN;
    if (stage->stagePhase == WINDOW_OPEN) SpawnAll(R4_WAVES);
    if (f == 2460) stage->stagePhase = WINDOW_CLOSED;
}

// v is drawn before x.
void StreamFlyer(StageContext* stage) {
    const double v = RandomRange(70, 60) / 10.0;
    const int32_t x = RandomRange(550, 170);
    // v goes in the first parameter and 0 in the second, the reverse of the layout Fly uses.
    SpawnNow(stage, ZAKO_FLY02, x, -50, v, 0);
}

void WindowR6(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    // A wave is sent on every step from 4801 to 5699 that has no large enemy alive, so waves come
    // only as the field clears.
    if (f <= 4800 || f >= 5700 || !NoLargeEnemyAlive()) return;
    // stagePhase is 0 after step 4500, so the first wave is case 1; after wave 4 the formula gives
    // 4 % 4 + 1 = 1 again.
    stage->stagePhase = stage->stagePhase % R6_WAVES + 1;
    switch (stage->stagePhase) {
    case 1:
        SpawnNow(stage, ROLLING_SLOW, 410, -120, -3, 5);
        SpawnNow(stage, ROLLING_SLOW, 560, -140, -3, 4);
        break;
    case 2:
        SpawnNow(stage, ROLLING_SLOW, 310, -120, 3, 5);
        SpawnNow(stage, ROLLING_SLOW, 160, -140, 3, 4);
        break;
    case 3:
        SpawnNow(stage, ROLLING_SLOW, 360, -120, 0, 4);
        SpawnNow(stage, ROLLING_SLOW, 510, -130, 0, 4);
        SpawnNow(stage, ROLLING_SLOW, 210, -140, 0, 4);
        break;
    default:
        SpawnNow(stage, MIDDLE_ENEMY02, 500, -130, -1, 6);
        SpawnNow(stage, MIDDLE_ENEMY02, 220, -120, 1, 5);
        break;
    }
}

void PlaceCovers(StageContext* stage, int32_t frame, double a, double b) {
    // Five covers 111 apart in one row, all on the same frame; with a = 186 the x offsets are 186,
    // 297, 408, 519 and 630.
    for (int32_t k = 0; k < 5; k++)
        SpawnEnemyAtFrame(frame, CANNON_COVER, stage->scrollX + a + 111 * k, stage->scrollY - b, 0,
                          0);
}

struct PathTurn {
    int32_t degrees; // 0: a bob window
    // Most turns have a window one step wide, such as {6, 85, 86}; a degrees value of 0 cannot
    // express a turn, only a bob.
    int32_t from, to;
};

// Turns keep the speed; a bob moves the tank a pixel down and up again.
void RunPath(CMover* t, std::span<const PathTurn> steps, int32_t lifetime) {
    for (const PathTurn& s : steps) {
        // The whole table is run on every step, and each entry passes its own bounds, so the
        // called routine decides whether the tank's current state falls inside them.
        if (s.degrees == 0) BobInWindow(t, s.from, s.to);
        else TurnHeadingDuring(t, DegToRad(s.degrees), s.from, s.to);
    }
    // The lifetime check is the only exit: the tank leaves once its age passes the lifetime,
    // whether or not its steps have all run.
    if (t->age > lifetime) t->Vanish();
}

// Path C bobs over 0 to 110, then turns -2 degrees over 135 to 180.
constexpr PathTurn PATH_C[] = {{0, 0, 110}, {-2, 135, 180}};
constexpr PathTurn PATH_D[] = {{-2, 1, 42},   {-1, 42, 43},   {-4, 155, 156}, {0, 156, 270},
                               {6, 270, 271}, {-6, 355, 356}, {0, 356, 475},  {2, 475, 517}};
constexpr PathTurn PATH_E[] = {{-2, 1, 40},   {-6, 50, 51},   {0, 51, 175}, {6, 175, 176},
                               {-6, 270, 271}, {0, 271, 385}, {-2, 385, 431}};
constexpr PathTurn PATH_F[] = {
    {6, 85, 86}, {6, 470, 471}, {0, 471, 540}, {-6, 540, 541}, {-2, 541, 592}};
constexpr PathTurn PATH_G[] = {{4, 10, 11},     {0, 11, 100},     {-3, 100, 101},
                               {-5, 480, 481},  {0, 481, 580},    {-1, 580, 674},
                               {-1, 1070, 1164}, {0, 1165, 1275}, {5, 1275, 1276}};

} // namespace

void Stage1EarlyWaves(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    SpawnAll(EARLY_WAVES);
    // The R1 window: it can open on steps 601 to 649 when no large enemy is alive, and stays open
    // until step 700 resets the flag.
    if (f > 600 && f < 650 && NoLargeEnemyAlive()) stage->stagePhase = WINDOW_OPEN;
    if (stage->stagePhase == WINDOW_OPEN) SpawnAll(R1_WAVES);
    if (f == 700) stage->stagePhase = WINDOW_CLOSED;
}

void Stage1WavesTo4000(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    // BIG_TANK_225 at steps 2400 and 3085 take x from the scroll but a fixed y above the screen.
    const double sx = stage->scrollX, sy = stage->scrollY;
    PlacePillars(stage, PILLARS);
    // The gates overlap. R2, R3 and R4 share stagePhase, but their windows never overlap: 1101 to
    // 1400, 1651 to 1870, and 2441 to 2460.
    if (f < 1800) {
        PlaceTankGroup(stage, T1);
        PlaceTankGroup(stage, T2);
    }
    if (f >= 1000 && f < 2000) {
        SpawnEnemyAtFrame(1100, MIDDLE_ENEMY02, 500, -120, -1, 6);
        WindowR2(stage);
        SpawnAll(WAVES_1000);
        WindowR3(stage);
    }
    if (f < 2000) PlaceTankGroup(stage, T3);
    if (f > 2000 && f < 3100) PlaceTankGroup(stage, T4);
    if (f < 3000) {
        SpawnAll(WAVES_2000);
        WindowR4(stage);
        PathSpawn(2400, BIG_TANK_225, sx + 510, -200, 219, 0.5, DoNothing);
        PlaceTankGroup(stage, T5);
        PlaceTankGroup(stage, T6);
        // Two TANK02 with speed 0, steered by path A, which only removes them after age 1000.
        PathSpawn(2500, TANK02, sx + 435, sy - 3590, 129, 0, Stage1EnemyPathA);
        PathSpawn(2500, TANK02, sx + 510, sy - 3535, 129, 0, Stage1EnemyPathA);
        SpawnAll(WAVES_2900);
    }
    if (f > 2999 && f < 4000) {
        SpawnAll(WAVES_3000);
        PathSpawn(3085, BIG_TANK_225, sx + 550, -180, 219, 0.1, DoNothing);
        SpawnEnemyAtFrame(3200, MIDDLE_ENEMY02, 270, -120, 1, 6);
    }
}

void Stage1WindowR5(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    if (f <= 3300 || f >= 4350) return;
    // Here the test is for any enemy, not only large ones. A clear field after wave A moves on to
    // wave B; a clear field in any other state opens the window.
    if (NoEnemyAlive())
        stage->stagePhase = stage->stagePhase == R5_WAVE_A_OUT ? R5_WAVE_B_DUE : WINDOW_OPEN;
    if (stage->stagePhase == WINDOW_OPEN) {
        // Wave A sends a big tank from left of the map and two fast rolling enemies from the
        // right. The flag is then set to A_OUT, so nothing more comes until the field is empty
        // again.
        SpawnPathEnemyAtFrame(f, BIG_TANK_45, stage->scrollX - 30, stage->scrollY - 4350,
                              DegToRad(39), 5, DoNothing);
        SpawnNow(stage, ROLLING_FAST, 510, -120, -3, 5);
        SpawnNow(stage, ROLLING_FAST, 660, -140, -3, 5);
        stage->stagePhase = R5_WAVE_A_OUT;
        PlaySe(enemySounds[0]); // middleEnemy01/mecha23_a
    } else if (stage->stagePhase == R5_WAVE_B_DUE) {
        SpawnPathEnemyAtFrame(f, BIG_TANK_225, stage->scrollX + 750, stage->scrollY - 3700,
                              DegToRad(219), 5, DoNothing);
        SpawnNow(stage, ROLLING_FAST, 210, -120, 3, 5);
        SpawnNow(stage, ROLLING_FAST, 60, -140, 3, 5);
        // With the flag closed, the next clear step before 4350 opens the window again, so waves A
        // and B repeat in turn.
        stage->stagePhase = WINDOW_CLOSED;
        PlaySe(enemySounds[0]);
    }
}

void Stage1WavesTo6000(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    if (f >= 6000) return;
    // The reset clears whatever R5 left, which may still be A_OUT, so R6 starts from wave 1. The
    // middle enemy comes only if no large enemy is alive on this one step.
    if (f == 4500) {
        if (NoLargeEnemyAlive()) SpawnNow(stage, MIDDLE_ENEMY02, 360, -120, 0, 6);
        stage->stagePhase = WINDOW_CLOSED;
    }
    // From 4551 to 4799 a flyer comes every fifth step while no large enemy is alive; from 4800 to
    // 5499 one comes every fourth step regardless.
    if (f > 4550 && f < 4800 && f % 5 == 0 && NoLargeEnemyAlive()) StreamFlyer(stage);
    if (f > 4799 && f < 5500 && f % 4 == 0) StreamFlyer(stage);
    WindowR6(stage);
}

void Stage1LateWaves(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    if (f > 5500) {
        PlaceCovers(stage, 5650, 186, 8765);
        PlaceCovers(stage, 5900, 133, 8887);
        SpawnAll(WAVES_6000);
        PlaceCovers(stage, 6150, 186, 9016);
        SpawnAll(WAVES_6180);
    }
    if (f > 6199) {
        PlaceTankGroup(stage, T7);
        SpawnAll(WAVES_6500);
    }
    if (f > 6900) {
        // From 6901 to 7299, every third step with no large enemy alive brings one fly02 at a
        // random x.
        if (f < 7300 && f % 3 == 0 && NoLargeEnemyAlive())
            SpawnZakoFly02(RandomRange(550, 170), -30, 7);
        PlacePillars(stage, LAST_PILLARS);
    }
    if (f > 6199)
        for (int32_t i = T8_RIGHT.first; i <= T8_RIGHT.last; i++) {
            PlaceTank(stage, T8_RIGHT, i);
            PlaceTank(stage, T8_LEFT, i);
        }
}

// Path A has no turns: the tank keeps its heading and leaves after age 1000.
void Stage1EnemyPathA(CMover* t) { RunPath(t, {}, 1000); }
void Stage1EnemyPathB(CMover*) {}
void Stage1EnemyPathC(CMover* t) { RunPath(t, PATH_C, 300); }
// Path D bobs twice, over 156 to 270 and 356 to 475, between its turns, and the tank leaves after
// age 660.
void Stage1EnemyPathD(CMover* t) { RunPath(t, PATH_D, 660); }
void Stage1EnemyPathE(CMover* t) { RunPath(t, PATH_E, 750); }
void Stage1EnemyPathF(CMover* t) { RunPath(t, PATH_F, 1200); }
void Stage1EnemyPathG(CMover* t) { RunPath(t, PATH_G, 1300); }

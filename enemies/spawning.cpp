/*
 * Maps numeric enemy types to their spawners through EnemyTypeTable, and spawns them either when
 * the scroll reaches a map row or on a given stage frame. Small adapter templates turn the table's
 * common (x, y, a, b, path) call into each spawner's own argument order. Row spawns go through
 * RowReached, which is true on a single step per row while the scroll advances. Frame spawns
 * accept only the types in two fixed lists. StartStage and QuitToTitle reset the world state and
 * set the scene and stage controller.
 */
#include "enemies/spawning.h"

#include "core/field.h"
#include "core/hooks.h"
#include "core/main_loop.h"
#include "core/run_state.h"
#include "core/world.h"
#include "enemies/big_tanks.h"
#include "enemies/flower_turrets.h"
#include "enemies/heavy_cruiser.h"
#include "enemies/laser_cannons.h"
#include "enemies/middle_enemy01.h"
#include "enemies/middle_enemy02_03.h"
#include "enemies/middle_enemy04_06.h"
#include "enemies/middle_tank01_enemy10.h"
#include "enemies/mine_chain.h"
#include "enemies/rail_cars.h"
#include "enemies/scenery.h"
#include "enemies/ships_map_cannons.h"
#include "enemies/small_enemies.h"
#include "enemies/tanks.h"
#include "enemies/utubokazura.h"
#include "platform/audio.h"

namespace {

// Ground vehicles of the row and frame spawns draw on layer 3 with no parent.
constexpr int32_t VEHICLE_LAYER = 3;
// Segment count passed to every SpawnWarm01.
constexpr int32_t WARM_SEGMENTS = 18;

// The kinds' spawners take the slots in their own orders; each adapter
// passes them on with the table's constants for its type.
using P = MoverRoutine;
// Adapters discard the spawner's returned object, so a full pool goes unreported.
template <CMover* (*Spawn)(double, double)>
void AtPoint(double x, double y, double, double, P) {
    Spawn(x, y);
}
template <CMover* (*Spawn)(double, double, double, double)>
void WithVelocity(double x, double y, double a, double b, P) {
    Spawn(x, y, a, b);
}
template <CMover* (*Spawn)(double, double, double, double, P)>
void WithPath(double x, double y, double a, double b, P path) {
    Spawn(x, y, a, b, path);
}
template <CMover* (*Spawn)(double, double, double, double, P, int32_t, CMover*)>
void Vehicle(double x, double y, double a, double b, P path) {
    Spawn(x, y, a, b, path, VEHICLE_LAYER, nullptr);
}
// The table uses variant 0 for type 10 and 1 for type 11.
template <int32_t variant>
void SpiderTank01(double x, double y, double a, double b, P path) {
    SpawnSpiderTank01(x, y, a, b, path, variant, VEHICLE_LAYER, nullptr);
}
// The table uses period 1 for type 15 and 3 for type 16.
template <int32_t period>
void Rolling01(double x, double y, double a, double b, P) {
    SpawnRollingMiddleEnemy01(x, y, a, b, period);
}
void ZakoFly02(double x, double y, double a, double, P) { SpawnZakoFly02(x, y, a); }
void Middle02(double x, double y, double a, double b, P) { SpawnMiddleEnemy02(x, y, a, b, 1); }
void Middle10(double x, double y, double a, double b, P) { SpawnMiddleEnemy10(x, y, a, b, 16); }
// b is truncated to an int for the variant, so 1.9 becomes 1.
void Warm01(double x, double y, double a, double b, P) {
    SpawnWarm01(x, y, a, static_cast<int32_t>(b), WARM_SEGMENTS);
}

// The frame spawns accept only these types.
constexpr int32_t FRAME_TYPES[] = {0, 1, 14, 15, 16, 17, 31, 32, 33};
// Types spawned on a frame together with a path routine: tank01, tank02 and the 45 and 225 degree
// big tank hulls.
constexpr int32_t PATH_FRAME_TYPES[] = {5, 6, 39, 43};

template <size_t N>
bool Contains(const int32_t (&set)[N], int32_t type) {
    for (int32_t t : set)
        if (t == type) return true;
    return false;
}

// Unknown types and NO_KIND entries are skipped without notice.
void SpawnType(int32_t type, double x, double y, double a, double b, MoverRoutine path) {
    if (const EnemyType* entry = FindEnemyType(type)) entry->spawn(x, y, a, b, path);
}

// The step on which the scroll brings map row mapRow margin pixels above the
// top edge; gives the screen y the object starts at.
bool RowReached(int32_t mapRow, int32_t margin, double* screenY) {
    const StageContext& stage = gameWorld.stageContext;
    // The row is reached while scrollY lies in [top - margin, top - margin + scrollVY), which
    // spans one step when the scroll advances by scrollVY per step; a scrollVY of 0 or less never
    // matches. For example, with top 1000, margin 50 and scrollVY 2, it fires at scrollY 950 or
    // 951, giving screenY -50 or -49.
    const double top = static_cast<double>(MAP_TOP_ROW) - mapRow;
    if (top - margin > stage.scrollY || top - margin + stage.scrollVY <= stage.scrollY)
        return false;
    *screenY = stage.scrollY - top;
    return true;
}

// Stages 1 to 5 map to controller indices 0 to 4; any other stage gets the fallback.
StageController FirstSectionOf(int32_t stage) {
    if (stage >= 1 && stage <= 5) return gameHooks.stageStartControllers[stage - 1];
    return gameHooks.fallbackStageController;
}

}  // namespace

using enum SpawnPool;
using enum SpawnSlots;
// Value-initialized, so its kind is zero and FindEnemyType returns null for it.
constexpr EnemyType NO_KIND{}; // spawns nothing

// Indexed by type number. Some kinds repeat under different numbers, such as tank02 at 6 and 8,
// and middleEnemy01 at 14 to 16 with different adapters.
const EnemyType EnemyTypeTable[ENEMY_TYPE_COUNT] = {
    /* 0 */ {"zakoFly01", AIR_ENEMIES, VELOCITY, WithVelocity<SpawnZakoFly01>},
    /* 1 */ {"zakoFly02", AIR_ENEMIES, HOMING_SPEED, ZakoFly02},
    /* 2 */ NO_KIND,
    /* 3 */ NO_KIND,
    /* 4 */ NO_KIND,
    /* 5 */ {"tank01", GROUND_ENEMIES, ANGLE_SPEED, Vehicle<SpawnTank01>},
    /* 6 */ {"tank02", GROUND_ENEMIES, ANGLE_SPEED, Vehicle<SpawnTank02>},
    /* 7 */ {"zakoTank03", GROUND_ENEMIES, ANGLE_SPEED, Vehicle<SpawnZakoTank03>},
    /* 8 */ {"tank02", GROUND_ENEMIES, ANGLE_SPEED, Vehicle<SpawnTank02>},
    /* 9 */ NO_KIND,
    /* 10 */ {"spiderTank01", GROUND_ENEMIES, ANGLE_SPEED, SpiderTank01<0>},
    /* 11 */ {"spiderTank01V", GROUND_ENEMIES, ANGLE_SPEED, SpiderTank01<1>},
    /* 12 */ {"spiderTank02", GROUND_ENEMIES, ANGLE_SPEED, Vehicle<SpawnSpiderTank02>},
    /* 13 */ NO_KIND,
    /* 14 */ {"middleEnemy01", LARGE_ENEMIES, VELOCITY, WithVelocity<SpawnMiddleEnemy01>},
    /* 15 */ {"middleEnemy01", LARGE_ENEMIES, VELOCITY, Rolling01<1>},
    /* 16 */ {"middleEnemy01", LARGE_ENEMIES, VELOCITY, Rolling01<3>},
    /* 17 */ {"middleEnemy02", LARGE_ENEMIES, VELOCITY, Middle02},
    /* 18 */ {"middleEnemy03", LARGE_ENEMIES, VELOCITY, WithVelocity<SpawnMiddleEnemy03>},
    /* 19 */ {"middleEnemy04", LARGE_ENEMIES, VELOCITY, WithVelocity<SpawnMiddleEnemy04>},
    /* 20 */ {"middleEnemy05", BOSSES, VELOCITY, WithVelocity<SpawnMiddleEnemy05>},
    /* 21 */ NO_KIND,
    /* 22 */ NO_KIND,
    /* 23 */ NO_KIND,
    /* 24 */ NO_KIND,
    /* 25 */ {"middleEnemy10", LARGE_ENEMIES, VELOCITY, Middle10},
    /* 26 */ NO_KIND,
    /* 27 */ NO_KIND,
    /* 28 */ NO_KIND,
    /* 29 */ NO_KIND,
    /* 30 */ NO_KIND,
    /* 31 */ {"mapCannonCover", SCENERY, NONE, AtPoint<SpawnCannonCover>},
    /* 32 */ {"mapCannon02", AIR_ENEMIES, NONE, AtPoint<SpawnMapCannon02>},
    /* 33 */ {"mapCannon03", GROUND_ENEMIES, NONE, AtPoint<SpawnMapCannon03>},
    /* 34 */ {"laserCannon01", GROUND_ENEMIES, NONE, AtPoint<SpawnLaserCannon>},
    /* 35 */ {"miniCannon", GROUND_ENEMIES, NONE, AtPoint<SpawnMiniMapCannon>},
    /* 36 */ {"bigCannon", GROUND_ENEMIES, NONE, AtPoint<SpawnBigMapCannon>},
    /* 37 */ NO_KIND,
    /* 38 */ NO_KIND,
    /* 39 */ {"bigTank01", GROUND_ENEMIES, ANGLE_SPEED, WithPath<SpawnBigTank01Hull45>},
    /* 40 */ {"bigTank01", GROUND_ENEMIES, ANGLE_SPEED, WithPath<SpawnBigTank01Hull90>},
    /* 41 */ NO_KIND,
    /* 42 */ NO_KIND,
    /* 43 */ {"bigTank01", GROUND_ENEMIES, ANGLE_SPEED, WithPath<SpawnBigTank01Hull225>},
    /* 44 */ {"bigTank01", GROUND_ENEMIES, ANGLE_SPEED, WithPath<SpawnBigTank01Hull315>},
    /* 45 */ {"zakoShip01", GROUND_ENEMIES, ANGLE_SPEED, WithPath<SpawnZakoShip01>},
    /* 46 */ {"zakoShip02", GROUND_ENEMIES, ANGLE_SPEED, WithPath<SpawnZakoShip02>},
    /* 47 */ {"mapObject01", GROUND_ENEMIES, NONE, AtPoint<SpawnMapObjectTank>},
    /* 48 */ NO_KIND,
    /* 49 */ {"train01", GROUND_ENEMIES, ANGLE_SPEED, WithPath<SpawnHeavyCar>},
    /* 50 */ {"train02", GROUND_ENEMIES, ANGLE_SPEED, WithPath<SpawnLightCar>},
    /* 51 */ {"rafflesia base_S", GROUND_ENEMIES, NONE, AtPoint<SpawnFlowerTurretS>},
    /* 52 */ {"rafflesia base_M", GROUND_ENEMIES, NONE, AtPoint<SpawnFlowerTurretM>},
    /* 53 */ {"rafflesia base_L", GROUND_ENEMIES, NONE, AtPoint<SpawnFlowerTurretL>},
    /* 54 */ {"utubokazura", GROUND_ENEMIES, NONE, AtPoint<SpawnUtubokazura>},
    /* 55 */ {"warm01", BOSSES, HEAD_SPEED_VARIANT, Warm01},
    /* 56 */ NO_KIND,
    /* 57 */ {"middleTank01", GROUND_ENEMIES, ANGLE_SPEED, WithPath<SpawnMiddleTank01>},
};

const EnemyType* FindEnemyType(int32_t type) {
    // Null for out-of-range numbers as well as for empty entries.
    if (type < 0 || type >= ENEMY_TYPE_COUNT || !EnemyTypeTable[type].kind) return nullptr;
    return &EnemyTypeTable[type];
}

// Returns true on the step the row is reached even if the spawn finds no slot. addScrollX adds the
// horizontal scroll to x.
bool SpawnEnemyAtRow(int32_t type, int32_t mapX, int32_t mapRow, int32_t margin, double a,
                     double b, uint8_t addScrollX, MoverRoutine pathRoutine) {
    double y;
    if (!RowReached(mapRow, margin, &y)) return false;
    double x = MapToScreenX(mapX);
    if (addScrollX) x += gameWorld.stageContext.scrollX;
    SpawnType(type, x, y, a, b, pathRoutine);
    return true;
}

void SpawnVFormationAtRow(int32_t mapX, int32_t mapRow, int32_t count, double vx, double vy,
                          int32_t dx, int32_t dy) {
    for (int32_t i = 0; i < count; ++i) {
        // Members alternate right and left of mapX, and each sits dy rows further down the map, so
        // it arrives later. For example, with dx 20 the x offsets run 0, +20, -20, +40, -40.
        const int32_t x = i % 2 == 0 ? mapX - dx * (i / 2) : mapX + dx * ((i + 1) / 2);
        SpawnEnemyAtRow(0, x, mapRow - dy * i, 50, vx, vy, 0, nullptr);
    }
}

void SpawnEnemyAtFrame(int32_t frame, int32_t type, double x, double y, double a, double b) {
    // Both the frame and the type must match, and no path is passed.
    if (gameWorld.stageContext.STAGE_COUNTER != frame || !Contains(FRAME_TYPES, type)) return;
    SpawnType(type, x, y, a, b, nullptr);
}

void SpawnPathEnemyAtFrame(int32_t frame, int32_t type, double x, double y, double angle,
                           double speed, MoverRoutine pathRoutine) {
    if (gameWorld.stageContext.STAGE_COUNTER != frame || !Contains(PATH_FRAME_TYPES, type))
        return;
    SpawnType(type, x, y, angle, speed, pathRoutine);
}

bool SpawnMapObjectAtRow(int32_t mapX, int32_t mapRow, int32_t margin, ImageHandle* images,
                         int32_t imageIndex, int32_t animFrames, int32_t animPeriod,
                         int32_t layer) {
    double y;
    if (!RowReached(mapRow, margin, &y)) return false;
    // Unlike SpawnEnemyAtRow, the horizontal scroll is always added here.
    const double x = MapToScreenX(mapX) + gameWorld.stageContext.scrollX;
    SpawnMapObject(x, y, images, imageIndex, animFrames, animPeriod, layer, 0);
    return true;
}

bool IsGroundEnemyAlive() { return CountActive(gameWorld.groundEnemies) > 0; }

bool IsLargeOrBossEnemyAlive() {
    return CountActive(gameWorld.largeEnemies) > 0 || CountActive(gameWorld.bosses) > 0;
}

// The ship, counters and stage context are reset before the scene and first controller are set.
void StartStage(int32_t stage, int32_t startPoint) {
    GameWorld& world = gameWorld;
    world.playerShip.ResetForStage();
    ResetStageCounters();
    world.stageContext.Reset();
    world.scene = GameplayFrame;
    world.stageController = FirstSectionOf(stage);
    currentStage = stage;
    stageStartPoint = startPoint;
    world.AD_COUNTER = 0;
}

void QuitToTitle() {
    GameWorld& world = gameWorld;
    ResetWorld();
    // The ship is re-initialized with the shipType it still holds after ResetWorld.
    world.playerShip.Init(world.playerShip.shipType);
    ResetRun();
    ResetFieldState();
    StopMusicTrack();
    world.AD_COUNTER = 0;
    world.stageContext.STAGE_COUNTER = 0;
    world.scene = MenuWorldFrame;
    world.stageController = gameHooks.titleStageController;
    paused = 0;
}

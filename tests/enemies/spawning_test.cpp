// The spawning interface: the type table, the row and frame triggers, the
// V formation, the map-object row spawn and the stage flow services. Each
// kind is checked on the object it spawns (the kinds of the stage 2 and 3
// waves in wave_kinds_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "core/main_loop.h"
#include "core/run_state.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/big_tanks.h"
#include "enemies/heavy_cruiser.h"
#include "enemies/middle_enemy01.h"
#include "enemies/middle_enemy02_03.h"
#include "enemies/middle_enemy04_06.h"
#include "enemies/middle_tank01_enemy10.h"
#include "enemies/scenery.h"
#include "enemies/ships_map_cannons.h"
#include "enemies/small_enemies.h"
#include "enemies/spawning.h"
#include "enemies/tanks.h"
#include "frontend/title_menu.h"
#include "platform/trig.h"
#include "stages/stage_sections.h"

namespace {

// An empty path routine, used only as a function address that spawned objects are expected to
// carry in pathRoutine.
void Path(CMover*) {}

// The first object of a pool, or none.
template <class T, size_t N>
CMover* FirstActive(T (&pool)[N]) {
    for (T& o : pool)
        if (o.IsActive()) return &o;
    return nullptr;
}

enum Where { AIR, GROUND, SCENERY, LARGE, BOSSES };
// Maps a Where value to the first active object of its pool; the final return covers a value
// outside the enumerators.
CMover* FirstActiveIn(Where where) {
    switch (where) {
    case AIR: return FirstActive(gameWorld.airEnemies);
    case GROUND: return FirstActive(gameWorld.groundEnemies);
    case SCENERY: return FirstActive(gameWorld.scenery);
    case LARGE: return FirstActive(gameWorld.largeEnemies);
    case BOSSES: return FirstActive(gameWorld.bosses);
    }
    return nullptr;
}

class SpawningTest : public ::testing::Test {
protected:
    void SetUp() override {
        gameWorld.stageContext.Reset();
    }
    // Clears the world and the stage context, so spawned objects and scroll state do not carry
    // into the next test.
    void TearDown() override {
        ResetWorld();
        gameWorld.stageContext.Reset();
    }
    // A row spawn of `type` with A 1.5, B 2.5 and Path, on a fresh world:
    // the built kind's object, entered at (170, -50), or none.
    CMover* RowSpawned(int32_t type, Where where) {
        // Calling SetUp and ResetWorld here gives every case of a looped test a clean world and
        // stage context.
        SetUp();
        ResetWorld();
        // With scrollY placed exactly at the start of the row's window, the enemy enters at y -50,
        // exactly the margin above the top.
        PlaceRowOnScreen(1000, 50, 2);
        EXPECT_TRUE(SpawnEnemyAtRow(type, 100, 1000, 50, 1.5, 2.5, 0, Path)) << type;
        CMover* o = FirstActiveIn(where);
        if (!o) return nullptr;
        // Row spawns add 70 to the x argument: 100 becomes 170 here, just as 40 becomes 110 in the
        // scroll-x test.
        EXPECT_EQ(o->x, 170) << type;
        EXPECT_EQ(o->y, -50) << type;
        return o;
    }
    // The scroll position at which a row spawn of (mapRow, margin) fires.
    static void PlaceRowOnScreen(int32_t mapRow, int32_t margin, double scrollVY) {
        gameWorld.stageContext.scrollVY = scrollVY;
        // This is the start of the firing window; for row 1000 with margin 50 it is the 7444 used
        // by the scroll tests below.
        gameWorld.stageContext.scrollY = MAP_TOP_ROW - mapRow - margin;
    }
};

TEST_F(SpawningTest, TableNamesKindPoolAndSlots) {
    struct Case {
        int32_t type;
        const char* kind;
        SpawnPool pool;
        SpawnSlots slots;
    };
    const Case cases[] = {
        {0, "zakoFly01", SpawnPool::AIR_ENEMIES, SpawnSlots::VELOCITY},
        {1, "zakoFly02", SpawnPool::AIR_ENEMIES, SpawnSlots::HOMING_SPEED},
        {8, "tank02", SpawnPool::GROUND_ENEMIES, SpawnSlots::ANGLE_SPEED},
        {20, "middleEnemy05", SpawnPool::BOSSES, SpawnSlots::VELOCITY},
        {25, "middleEnemy10", SpawnPool::LARGE_ENEMIES, SpawnSlots::VELOCITY},
        {31, "mapCannonCover", SpawnPool::SCENERY, SpawnSlots::NONE},
        {32, "mapCannon02", SpawnPool::AIR_ENEMIES, SpawnSlots::NONE},
        {55, "warm01", SpawnPool::BOSSES, SpawnSlots::HEAD_SPEED_VARIANT},
        {57, "middleTank01", SpawnPool::GROUND_ENEMIES, SpawnSlots::ANGLE_SPEED},
    };
    for (const Case& c : cases) {
        // Each entry names its kind, the pool it spawns into, and how the A and B arguments are
        // read.
        const EnemyType* entry = FindEnemyType(c.type);
        ASSERT_NE(entry, nullptr) << c.type;
        EXPECT_STREQ(entry->kind, c.kind);
        EXPECT_EQ(entry->pool, c.pool) << c.type;
        EXPECT_EQ(entry->slots, c.slots) << c.type;
    }

    // Type numbers without an entry, including ones outside the table's range on either side,
    // return nullptr.
    const std::vector<int32_t> empty = {2,  3,  4,  9,  13, 21, 22, 23, 24, 26, 27, 28,
                                        29, 30, 37, 38, 41, 42, 48, 56, 58, 1000, -1};
    for (int32_t type : empty) EXPECT_EQ(FindEnemyType(type), nullptr) << type;
    int spawning = 0;
    for (int32_t type = 0; type < ENEMY_TYPE_COUNT; type++)
        spawning += FindEnemyType(type) != nullptr;
    // Exactly 38 of the types from 0 to ENEMY_TYPE_COUNT - 1 have an entry.
    EXPECT_EQ(spawning, 38);
}

TEST_F(SpawningTest, RowSpawnMakesEachBuiltKindWithItsValues) {
    struct Case {
        int32_t type;
        Where where;
        int32_t life, score, layer;
        int32_t box[4];
        MoverRoutine update, draw, death;
        double vx, vy;
        bool path, part;
    };
    // Tanks head along A (radians) at speed B.
    const double tvx = Cos(1.5) * 2.5, tvy = Sin(1.5) * 2.5;
    const Case cases[] = {
        {0, AIR, 25, 340, 18, {30, 30, 30, 20}, ZakoFly01Approach, DrawZakoFly01,
         ZakoFly01Death, 1.5, 2.5, false, false},
        {1, AIR, 50, 180, 18, {30, 30, 30, 30}, ZakoFly02Home, DrawObjectDamaged,
         ZakoFly02Death, 0, 2, false, false},
        {5, GROUND, 250, 110, 3, {24, 24, 24, 24}, Tank01Update, DrawObjectDamaged,
         Tank01Destroyed, tvx, tvy, true, true},
        {6, GROUND, 400, 800, 3, {32, 32, 32, 32}, Tank02Update, DrawObjectDamaged,
         Tank02Destroyed, tvx, tvy, true, true},
        {7, GROUND, 960, 1600, 3, {32, 32, 32, 32}, ZakoTank03Update, DrawObjectDamaged,
         ZakoTank03Destroyed, tvx, tvy, true, true},
        {8, GROUND, 400, 800, 3, {32, 32, 32, 32}, Tank02Update, DrawObjectDamaged,
         Tank02Destroyed, tvx, tvy, true, true},
        {10, GROUND, 390, 390, 5, {24, 24, 24, 24}, SpiderTank01Update, DrawObjectDamaged,
         SpiderTank01Destroyed, tvx, tvy, true, true},
        {11, GROUND, 390, 390, 5, {24, 24, 24, 24}, SpiderTank01Update,
         DrawObjectAndPartDamaged, SpiderTank01Destroyed, tvx, tvy, true, true},
        {12, GROUND, 1200, 1360, 5, {30, 30, 30, 30}, SpiderTank02Update, DrawObjectDamaged,
         SpiderTank02Destroyed, tvx, tvy, true, true},
        {31, SCENERY, 0, 77777, 16, {0, 0, 0, 0}, CannonCoverWait, DrawObjectShaken, DoNothing,
         0, 0, false, false},
        {47, GROUND, 20000, 20000, 3, {24, 24, 24, 24}, MapObjectTankUpdate, DrawObjectDamaged,
         MapObjectTankDeath, 0, 0, false, false},
        {25, LARGE, 4000, 24900, 18, {116, 116, 24, 24}, MiddleEnemy10Approach, DrawObjectDamaged,
         MiddleEnemy10Death, 1.5, 2.5, false, false},
        {57, GROUND, 3000, 2600, 3, {24, 24, 24, 24}, UpdateMiddleTank01, DrawObjectDamaged,
         MiddleTank01Death, tvx, tvy, true, false},
    };
    // Original mode is fixed because life can depend on mode, as Zako05 shows with 80 life in
    // simple mode.
    gameMode = MODE_ORIGINAL;
    for (const Case& c : cases) {
        CMover* o = RowSpawned(c.type, c.where);
        ASSERT_NE(o, nullptr) << c.type;
        EXPECT_EQ(o->layer, c.layer) << c.type;
        EXPECT_EQ(o->update, c.update) << c.type;
        EXPECT_EQ(o->draw, c.draw) << c.type;
        EXPECT_EQ(o->onDestroyed, c.death) << c.type;
        EXPECT_DOUBLE_EQ(o->vx, c.vx) << c.type;
        EXPECT_DOUBLE_EQ(o->vy, c.vy) << c.type;
        // Only kinds flagged path keep the passed Path routine; every other kind gets DoNothing.
        EXPECT_EQ(o->pathRoutine, c.path ? Path : DoNothing) << c.type;
        // Life, score and box are skipped for the scenery cover.
        if (c.where != SCENERY) {
            EXPECT_EQ(o->life, c.life) << c.type;
            EXPECT_EQ(o->maxLife, c.life) << c.type;
            EXPECT_EQ(o->scoreValue, c.score) << c.type;
            // The box is read as left, right, top, bottom, the order of the case's box column.
            const int32_t box[4] = {o->boxLeft, o->boxRight, o->boxTop, o->boxBottom};
            EXPECT_TRUE(std::equal(box, box + 4, c.box)) << c.type;
        }
        // RowSpawned resets the world, so any active ground part was made by this spawn and must
        // name the spawned object as its parent; type 57 makes none.
        const CMover* part = FirstActive(gameWorld.groundParts);
        EXPECT_EQ(part != nullptr, c.part) << c.type;
        if (part) {
            EXPECT_EQ(part->parent, o) << c.type;
        }
    }
}

// The large kinds of the first stages: each lands in its pool with the
// table's slots, rolling 01 with its period and big tanks with their path.
TEST_F(SpawningTest, RowSpawnMakesEachLargeKindInItsPool) {
    struct Case {
        int32_t type;
        Where where;
        MoverRoutine update;
        int32_t animPeriod; // 0: not checked
        bool heading;       // A and B are angle and speed, else velocity
    };
    // Types 15 and 16 both roll and differ only in animPeriod, 1 and 3; the big tank kinds take A
    // and B as heading and speed and keep Path, while the others take them as velocity.
    const Case cases[] = {
        {14, LARGE, MiddleEnemy01Attack, 0, false},
        {15, LARGE, MiddleEnemy01Roll, 1, false},
        {16, LARGE, MiddleEnemy01Roll, 3, false},
        {17, LARGE, MiddleEnemy02Arrive, 1, false},
        {18, LARGE, MiddleEnemy03Update, 0, false},
        {19, LARGE, MiddleEnemy04Enter, 0, false},
        {20, BOSSES, HeavyCruiserEntry, 0, false},
        {39, GROUND, BigTank01Update, 0, true},
        {40, GROUND, BigTank01Hull90Update, 0, true},
        {43, GROUND, BigTank01Update, 0, true},
        {44, GROUND, BigTank01Update, 0, true},
    };
    gameMode = MODE_ORIGINAL;
    for (const Case& c : cases) {
        CMover* o = RowSpawned(c.type, c.where);
        ASSERT_NE(o, nullptr) << c.type;
        EXPECT_EQ(o->update, c.update) << c.type;
        if (c.animPeriod) {
            EXPECT_EQ(o->animPeriod, c.animPeriod) << c.type;
        }
        if (c.heading) {
            EXPECT_DOUBLE_EQ(o->vx, Cos(1.5) * 2.5) << c.type;
            EXPECT_DOUBLE_EQ(o->vy, Sin(1.5) * 2.5) << c.type;
            EXPECT_EQ(o->pathRoutine, Path) << c.type;
        } else {
            EXPECT_EQ(o->vx, 1.5) << c.type;
            EXPECT_EQ(o->vy, 2.5) << c.type;
        }
    }
}

TEST_F(SpawningTest, UnlistedTypesStillReportTheirRow) {
    // Types 2, 56 and 58 have no table entry and -3 is out of range, yet each call returns true
    // once the row is reached, so the result reports the row, not a spawned object.
    for (int32_t type : {2, 56, 58, -3}) {
        PlaceRowOnScreen(700, 50, 1);
        EXPECT_TRUE(SpawnEnemyAtRow(type, 0, 700, 50, 0, 0, 0, nullptr)) << type;
    }
}

// The scroll runs over the row at a constant speed; the spawn fires on one
// step and the enemy enters margin to margin - scrollVY pixels above the top.
TEST_F(SpawningTest, RowSpawnFiresOnceWhileTheScrollPassesTheRow) {
    struct Case {
        double start, speed;
        int fires;
    };
    // From 7000, any positive speed reaches the window at 7444 exactly once; from 7600, standing
    // still or moving back never reaches it; standing at 7444 gives the window [7444, 7444), which
    // holds nothing.
    const Case cases[] = {
        {7000, 0.5, 1}, {7000, 1, 1}, {7000, 3.3, 1}, {7000, 7, 1},
        {7600, 0, 0}, {7600, -1, 0}, // standing or running back: never
        {7444, 0, 0},                // standing exactly on the row's position
    };
    for (const Case& c : cases) {
        StageContext& stage = gameWorld.stageContext;
        stage.scrollY = c.start;
        stage.scrollVY = c.speed;
        int fires = 0;
        ResetWorld();
        // scrollY advances after each call, as the world update does after a stage section.
        for (int step = 0; step < 2000; step++) {
            if (SpawnEnemyAtRow(0, 30, 1000, 50, 0, 1, 1, nullptr)) {
                fires++;
                const CMover* flyer = FirstActive(gameWorld.airEnemies);
                ASSERT_NE(flyer, nullptr);
                // The flyer's y is -50 plus how far scrollY had run into the window, so it lies in
                // [-50, -50 + speed).
                EXPECT_GE(flyer->y, -50) << c.speed;
                EXPECT_LT(flyer->y, -50 + c.speed) << c.speed;
            }
            stage.scrollY += stage.scrollVY;
        }
        EXPECT_EQ(fires, c.fires) << c.start << " at " << c.speed;
    }
}

TEST_F(SpawningTest, ChangingScrollSpeedCanSkipOrRepeatARowSpawn) {
    StageContext& stage = gameWorld.stageContext;
    // The window of row 1000, margin 50 is [7444, 7444 + scrollVY): still
    // ahead at 7442.5, then a jump of 2.5 past a 1-wide window.
    stage.scrollY = 7442.5;
    stage.scrollVY = 1;
    EXPECT_FALSE(SpawnEnemyAtRow(0, 0, 1000, 50, 0, 0, 0, nullptr));
    // 7445 is already past the end of the window [7444, 7445), so this row is skipped.
    stage.scrollY = 7445;
    EXPECT_FALSE(SpawnEnemyAtRow(0, 0, 1000, 50, 0, 0, 0, nullptr));
    // Widening the window between two tests fires twice.
    stage.scrollY = 7444.5;
    EXPECT_TRUE(SpawnEnemyAtRow(0, 0, 1000, 50, 0, 0, 0, nullptr));
    stage.scrollY = 7445.5;
    // Raising scrollVY to 4 widens the window to [7444, 7448), which contains 7445.5, so the row
    // fires a second time.
    stage.scrollVY = 4;
    EXPECT_TRUE(SpawnEnemyAtRow(0, 0, 1000, 50, 0, 0, 0, nullptr));
}

TEST_F(SpawningTest, ScrollXIsAddedOnlyWhenAsked) {
    StageContext& stage = gameWorld.stageContext;
    PlaceRowOnScreen(2000, 10, 1);
    stage.scrollX = -25;
    // The last argument decides whether scrollX is added to x: 40 + 70 gives 110 without it, and
    // 110 - 25 gives 85 with it.
    SpawnEnemyAtRow(0, 40, 2000, 10, 0, 0, 0, nullptr);
    SpawnEnemyAtRow(0, 40, 2000, 10, 0, 0, 1, nullptr);
    EXPECT_EQ(gameWorld.airEnemies[0].x, 110);
    EXPECT_EQ(gameWorld.airEnemies[1].x, 85);
}

TEST_F(SpawningTest, VFormationEntersMemberByMember) {
    StageContext& stage = gameWorld.stageContext;
    stage.scrollY = 7000;
    stage.scrollVY = 2;
    std::vector<std::pair<double, double>> members; // (x, scrollY at entry)
    for (int step = 0; step < 400; step++) {
        const int32_t before = CountActive(gameWorld.airEnemies);
        // The centre x of 200 becomes 270 with the row offset of 70; members are 30 apart in x and
        // 40 map rows apart, all with vx 0.5 and vy 3.
        SpawnVFormationAtRow(200, 1000, 5, 0.5, 3, 30, 40);
        const int32_t after = CountActive(gameWorld.airEnemies);
        if (after != before) {
            // Each call adds at most one member, the one whose row window holds the current
            // scrollY; scrollY runs by 2 from 7000, so it lands exactly on each window start, 7444
            // + 40 i.
            ASSERT_EQ(after, before + 1);
            const CMover& flyer = gameWorld.airEnemies[before]; // slots fill in order
            EXPECT_EQ(flyer.update, ZakoFly01Approach);
            EXPECT_EQ(flyer.vx, 0.5);
            EXPECT_EQ(flyer.vy, 3);
            members.emplace_back(flyer.x, stage.scrollY);
        }
        stage.scrollY += stage.scrollVY;
    }
    // Offsets 0, +30, -30, +60, -60; member i on map row 1000 - 40 i.
    const std::vector<std::pair<double, double>> expected = {
        {270, 7444}, {300, 7484}, {240, 7524}, {330, 7564}, {210, 7604}};
    EXPECT_EQ(members, expected);
}

TEST_F(SpawningTest, FrameSpawnsOnlyTheirTypesOnTheirFrame) {
    StageContext& stage = gameWorld.stageContext;
    // A frame spawn fires only when STAGE_COUNTER equals its frame, so 99 makes nothing for frame
    // 100.
    stage.STAGE_COUNTER = 99;
    SpawnEnemyAtFrame(100, 0, 10, 20, 1, 2);
    EXPECT_EQ(CountActive(gameWorld.airEnemies), 0);
    stage.STAGE_COUNTER = 100;
    for (int32_t type : {0, 1, 31, 14, 15, 16, 17}) SpawnEnemyAtFrame(100, type, 10.5, -20.25, 1, 2);
    // Unlike row spawns, frame spawns keep x and y exactly as given, and each type lands in its
    // own pool in slot order.
    const CMover* spawned[] = {&gameWorld.airEnemies[0],   &gameWorld.airEnemies[1],
                               &gameWorld.scenery[0],      &gameWorld.largeEnemies[0],
                               &gameWorld.largeEnemies[1], &gameWorld.largeEnemies[2],
                               &gameWorld.largeEnemies[3]};
    for (const CMover* o : spawned) {
        EXPECT_TRUE(o->IsActive());
        EXPECT_EQ(o->x, 10.5);
        EXPECT_EQ(o->y, -20.25);
    }
    for (int32_t type : {5, 6, 18, 34, 39, 55, 2})
        SpawnEnemyAtFrame(100, type, 10, 20, 1, 2); // tanks only with a path
    EXPECT_EQ(CountActive(gameWorld.groundEnemies), 0);
    // None of these types spawns through SpawnEnemyAtFrame: the ground pool stays empty and the
    // large pool keeps its four.
    EXPECT_EQ(CountActive(gameWorld.largeEnemies), 4);

    // Each tank is linked at the front of the ground list, so type 6, spawned second, is at the
    // front and type 5 at the back; A 0.25 and B 3 give vx = cos 0.25 · 3.
    for (int32_t type : {5, 6}) SpawnPathEnemyAtFrame(100, type, 1, 2, 0.25, 3, Path);
    // Tanks link at the front of the ground list, on layer 3.
    const EnemyList& ground = gameWorld.groundEnemyList;
    ASSERT_EQ(ground.size(), 2u);
    EXPECT_EQ(ground.front()->update, Tank02Update);
    EXPECT_EQ(ground.back()->update, Tank01Update);
    for (const CMover* tank : ground) {
        EXPECT_EQ(tank->pathRoutine, Path);
        EXPECT_EQ(tank->layer, 3);
        EXPECT_DOUBLE_EQ(tank->vx, Cos(0.25) * 3);
    }
    for (int32_t type : {39, 43}) SpawnPathEnemyAtFrame(100, type, 1, 2, 0.25, 3, Path);
    int32_t hulls = 0;
    for (const CMover* o : ground) {
        if (o->update != BigTank01Update) continue;
        hulls++;
        EXPECT_EQ(o->pathRoutine, Path);
        EXPECT_DOUBLE_EQ(o->vx, Cos(0.25) * 3);
    }
    EXPECT_EQ(hulls, 2);
    const size_t total = ground.size();
    for (int32_t type : {0, 7, 40, 44, 57}) SpawnPathEnemyAtFrame(100, type, 1, 2, 0, 1, Path);
    SpawnPathEnemyAtFrame(101, 5, 1, 2, 0, 1, Path);
    // None of these types adds to the ground list through a path frame spawn, and neither does any
    // call for frame 101 while the counter is 100.
    EXPECT_EQ(ground.size(), total);

    // The two map cannons, the hovering one among the flyers.
    SpawnEnemyAtFrame(100, 32, 10.5, -20.25, 0, 0);
    SpawnEnemyAtFrame(100, 33, 10.5, -20.25, 0, 0);
    EXPECT_EQ(gameWorld.airEnemies[2].update, MapCannon02Update);
    // Type 33 goes to the back of the ground list, unlike the path tanks, and keeps its y.
    EXPECT_EQ(ground.back()->update, MapCannon03Update);
    EXPECT_EQ(ground.back()->y, -20.25);
}

TEST_F(SpawningTest, MapObjectRowAlwaysFollowsScrollX) {
    ImageHandle images[4] = {-1, -1, -1, -1};
    StageContext& stage = gameWorld.stageContext;
    PlaceRowOnScreen(3000, 100, 1.5);
    stage.scrollX = 12;
    EXPECT_TRUE(SpawnMapObjectAtRow(50, 3000, 100, images, 2, 4, 3, 9));
    const CMover& o = gameWorld.backgroundLayers[0];
    ASSERT_TRUE(o.IsActive());
    // Map-object rows add scrollX without being asked, so 50 + 70 + 12 gives 132; y is the margin
    // above the top, and vy stays 0.
    EXPECT_EQ(o.x, 132);
    EXPECT_EQ(o.y, -100);
    EXPECT_EQ(o.vy, 0);
    EXPECT_EQ(o.images, images);
    EXPECT_EQ(o.imageIndex, 2);
    EXPECT_EQ(o.animFrames, 4);
    EXPECT_EQ(o.animPeriod, 3);
    EXPECT_EQ(o.layer, 9);
    // One scroll step later the window has passed, so the row does not spawn a second object.
    stage.scrollY += stage.scrollVY;
    EXPECT_FALSE(SpawnMapObjectAtRow(50, 3000, 100, images, 2, 4, 3, 9));
    EXPECT_EQ(CountActive(gameWorld.backgroundLayers), 1);
}

TEST_F(SpawningTest, RowSpawnStillFiresWithEveryPoolFull) {
    for (CEnemy& e : gameWorld.groundEnemies) e.Init(0, 0, 0, 0, nullptr);
    for (CEnemy& e : gameWorld.airEnemies) e.Init(0, 0, 0, 0, nullptr);
    for (CEnemy& e : gameWorld.largeEnemies) e.Init(0, 0, 0, 0, nullptr);
    for (CEnemy& e : gameWorld.bosses) e.Init(0, 0, 0, 0, nullptr);
    for (int32_t type : {0, 5, 14, 20, 33, 55}) {
        PlaceRowOnScreen(1200, 50, 1);
        // The result is true even with every enemy pool full, so it reports the row being reached
        // rather than a successful spawn.
        EXPECT_TRUE(SpawnEnemyAtRow(type, 0, 1200, 50, 0, 1, 0, nullptr)) << type;
    }
}

TEST_F(SpawningTest, AliveChecksLookAtTheirPools) {
    EXPECT_FALSE(IsGroundEnemyAlive());
    EXPECT_FALSE(IsLargeOrBossEnemyAlive());
    gameWorld.airEnemies[5].Init(0, 0, 0, 0, nullptr);
    gameWorld.groundParts[0].Init(0, 0, 0, 0, nullptr);
    // Air enemies and ground parts count for neither check.
    EXPECT_FALSE(IsGroundEnemyAlive());
    EXPECT_FALSE(IsLargeOrBossEnemyAlive());
    gameWorld.groundEnemies[87].Init(0, 0, 0, 0, nullptr);
    EXPECT_TRUE(IsGroundEnemyAlive());
    gameWorld.bosses[7].Init(0, 0, 0, 0, nullptr);
    EXPECT_TRUE(IsLargeOrBossEnemyAlive());
    // With the boss gone, a large enemy alone keeps the second check true.
    gameWorld.bosses[7].Vanish();
    gameWorld.largeEnemies[0].Init(0, 0, 0, 0, nullptr);
    EXPECT_TRUE(IsLargeOrBossEnemyAlive());
}

TEST_F(SpawningTest, StartStageInstallsTheFirstSection) {
    struct Case {
        int32_t stage;
        StageController first;
    };
    // Stages without a first section of their own, here 0 and 6, get FallbackStageController.
    const Case cases[] = {
        {1, Stage1IntroController}, {2, Stage2StartController}, {3, Stage3StartController},
        {6, FallbackStageController}, {0, FallbackStageController},
    };
    for (const Case& c : cases) {
        // Every case starts from nonzero counters and scroll and from the menu scene, so each
        // reset to 0 and the scene change can be seen.
        gameWorld.stageContext.scrollY = 500;
        gameWorld.stageContext.STAGE_COUNTER = 42;
        gameWorld.AD_COUNTER = 9;
        gameWorld.scene = MenuWorldFrame;
        StartStage(c.stage, 1);
        EXPECT_EQ(gameWorld.stageController, c.first) << c.stage;
        EXPECT_EQ(currentStage, c.stage);
        EXPECT_EQ(stageStartPoint, 1);
        EXPECT_EQ(gameWorld.scene, GameplayFrame);
        EXPECT_EQ(gameWorld.AD_COUNTER, 0);
        EXPECT_EQ(gameWorld.stageContext.scrollY, 0);
        EXPECT_EQ(gameWorld.stageContext.STAGE_COUNTER, 0);
    }
    StartStage(2, 0);
    EXPECT_EQ(stageStartPoint, 0);
    // currentStage and stageStartPoint are globals, set back to 0 so later tests do not see this
    // test's stage.
    currentStage = 0;
    stageStartPoint = 0;
}

TEST_F(SpawningTest, QuitToTitleClearsTheWorldAndKeepsTheShipType) {
    gameWorld.playerShip.Init(2);
    gameWorld.groundEnemies[3].Init(0, 0, 0, 0, nullptr);
    gameWorld.stageContext.STAGE_COUNTER = 300;
    gameWorld.AD_COUNTER = 77;
    gameWorld.scene = GameplayFrame;
    paused = 1;
    QuitToTitle();
    EXPECT_FALSE(gameWorld.groundEnemies[3].IsActive());
    // The ship type chosen before the quit survives it; the last line sets it back to 0 for later
    // tests.
    EXPECT_EQ(gameWorld.playerShip.shipType, 2);
    EXPECT_EQ(gameWorld.stageContext.STAGE_COUNTER, 0);
    EXPECT_EQ(gameWorld.AD_COUNTER, 0);
    EXPECT_EQ(gameWorld.scene, MenuWorldFrame);
    EXPECT_EQ(gameWorld.stageController, TitleStageController);
    EXPECT_EQ(paused, 0);
    gameWorld.playerShip.Init(0);
}

} // namespace

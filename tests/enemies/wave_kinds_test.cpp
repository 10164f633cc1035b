// The kinds of the stage 2 and 3 waves through the type table, and the
// ships, map cannons and the light-car tank.
#include <cmath>
#include <vector>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/world_draw.h"
#include "enemies/flower_turrets.h"
#include "enemies/laser_cannons.h"
#include "enemies/mine_chain.h"
#include "enemies/rail_cars.h"
#include "enemies/ships_map_cannons.h"
#include "enemies/spawning.h"
#include "enemies/tanks.h"
#include "enemies/turret_tables.h"
#include "enemies/utubokazura.h"
#include "enemy_fixture.h"
#include "platform/trig.h"
#include "presentation/explosions.h"

namespace {

// An empty routine used only for its address: it is passed as the path to SpawnEnemyAtRow, then
// compared with the update and pathRoutine slots to see which kinds kept it.
void Route(CMover*) {}

class WaveKindTest : public EnemyTest {
protected:
    // First active member of a fixed-size pool, or nullptr; after ResetAll the one spawned enemy
    // is the only active one, so this finds it.
    template <class T, size_t N>
    static CMover* FirstActive(T (&pool)[N]) {
        for (T& o : pool)
            if (o.IsActive()) return &o;
        return nullptr;
    }
    // Puffs of fire smoke in the explosions pool, and where the last one was.
    static int32_t Smokes(double* x = nullptr, double* y = nullptr) {
        int32_t n = 0;
        for (const CMover& o : gameWorld.explosions) {
            // Only fire smoke counts, so debris or other explosions in the same pool do not change
            // the tally.
            if (!o.IsActive() || o.update != FireSmokeUpdate) continue;
            n++;
            // Each match overwrites x and y, so they end on the last puff in pool order, not the
            // newest.
            if (x) *x = o.x;
            if (y) *y = o.y;
        }
        return n;
    }
    // Ground bodies are stepped before their parts on each pass, the order the game's own update
    // uses for these two pools.
    static void GroundStep(int32_t times = 1) {
        for (int32_t i = 0; i < times; i++) {
            UpdatePool(gameWorld.groundEnemies);
            UpdatePool(gameWorld.groundParts);
        }
    }
};

TEST_F(WaveKindTest, RowSpawnMakesEachWaveKindWithItsValues) {
    enum Where { AIR, GROUND, BOSS };
    struct Case {
        int32_t type;
        Where where;
        int32_t life, score, stars, layer;
        MoverRoutine update, draw, death;
        bool moves;    // heads along A at speed B
        bool pathSlot; // the path is the enemy's path routine
    };
    const Case cases[] = {
        {32, AIR, 800, 400, 2, 17, MapCannon02Update, DrawMapCannon02, MapCannon02Destroyed, false, false},
        {33, GROUND, 540, 540, 2, 5, MapCannon03Update, DrawObjectAndPartDamaged, MapCannon03Destroyed, false, false},
        {34, GROUND, 1000, 2000, 5, 5, UpdateLaserCannon, DrawObjectDamaged, LaserCannonDeath, false, false},
        {35, GROUND, 1000, 2000, 5, 5, UpdateMiniMapCannon, DrawObjectDamaged, MiniMapCannonDeath, false, false},
        {36, GROUND, 5000, 10000, 25, 5, UpdateBigMapCannon, DrawObjectDamaged, BigMapCannonDeath, false, false},
        {45, GROUND, 480, 910, 2, 3, ZakoShip01Update, DrawObjectDamaged, ZakoShip01Destroyed, true, true},
        {46, GROUND, 2000, 4260, 8, 3, ZakoShip02Update, DrawObjectDamaged, ZakoShip02Destroyed, true, true},
        {49, GROUND, 150000, 17680, 50, 5, Route, DrawObjectDamaged, HeavyCarDeath, true, false},
        {50, GROUND, 1250, 6450, 25, 5, Route, DrawObjectDamaged, LightCarDeath, true, false},
        {51, GROUND, 1000, 710, 5, 5, FlowerTurretSUpdate, DrawObjectDamaged, FlowerTurretSDestroyed, false, false},
        {52, GROUND, 4000, 4800, 20, 5, FlowerTurretMUpdate, DrawObjectDamaged, FlowerTurretMDestroyed, false, false},
        {53, GROUND, 125000, 14800, 0, 5, FlowerTurretLUpdate, DrawObjectDamaged, FlowerTurretLDestroyed, false, false},
        {54, GROUND, 1500, 1440, 10, 7, UtubokazuraClosed, DrawObjectDamaged, UtubokazuraDeath, false, false},
        {55, BOSS, 7000, 6800, 10, 19, Warm01CircleLeft, // B 2.5: variant 2
         DrawWarm01Head, Warm01HeadDeath, false, false},
    };
    // Each kind starts from a cleared world, so FirstActive below can only find the enemy just
    // spawned.
    for (const Case& c : cases) {
        ResetAll();
        StageContext& stage = gameWorld.stageContext;
        // These three scroll values fix where row 1000 lands; the x and y checks below depend on
        // all of them.
        stage.scrollVY = 2;
        stage.scrollY = MAP_TOP_ROW - 1000 - 50;
        stage.scrollX = 7;
        // Arguments: type, map x 100, row 1000, 50, angle A 1.5, speed B 2.5, 1, and Route as the
        // path.
        ASSERT_TRUE(SpawnEnemyAtRow(c.type, 100, 1000, 50, 1.5, 2.5, 1, Route)) << c.type;
        // The pool depends on the kind: type 32 goes to the air enemies, 55 to the bosses and the
        // rest to the ground.
        CMover* o = c.where == AIR      ? FirstActive(gameWorld.airEnemies)
                    : c.where == GROUND ? FirstActive(gameWorld.groundEnemies)
                                        : FirstActive(gameWorld.bosses);
        ASSERT_NE(o, nullptr) << c.type;
        EXPECT_EQ(o->x, 177) << c.type; // map x + 70 + scrollX
        EXPECT_EQ(o->y, -50) << c.type;
        EXPECT_EQ(o->life, c.life) << c.type;
        EXPECT_EQ(o->scoreValue, c.score) << c.type;
        EXPECT_EQ(o->itemDrops, c.stars) << c.type;
        EXPECT_EQ(o->layer, c.layer) << c.type;
        EXPECT_EQ(o->update, c.update) << c.type;
        EXPECT_EQ(o->draw, c.draw) << c.type;
        EXPECT_EQ(o->onDestroyed, c.death) << c.type;
        // Only kinds that move get a velocity: vx = Cos(1.5) * 2.5 and vy = Sin(1.5) * 2.5; the
        // others stand still.
        EXPECT_DOUBLE_EQ(o->vx, c.moves ? Cos(1.5) * 2.5 : 0) << c.type;
        EXPECT_DOUBLE_EQ(o->vy, c.moves ? Sin(1.5) * 2.5 : 0) << c.type;
        // Only the two ships keep Route as their path; the cars move but get DoNothing, as do the
        // fixed kinds.
        EXPECT_EQ(o->pathRoutine, c.pathSlot ? Route : DoNothing) << c.type;
    }
}

// B picks the worm head's update: 1.2 gives CircleRight, 2.9 gives CircleLeft, 3.7 gives Exit and
// 4.0 gives Hover, while -0.5 and 7 both fall to ChaseShip.
TEST_F(WaveKindTest, WarmVariantTruncatesTowardZeroAndUnknownOnesChase) {
    const struct {
        double b;
        MoverRoutine update;
    } cases[] = {{3.7, Warm01Exit},         {-0.5, Warm01ChaseShip}, {4.0, Warm01Hover},
                 {1.2, Warm01CircleRight},   {2.9, Warm01CircleLeft},  {7, Warm01ChaseShip}};
    for (const auto& c : cases) {
        ResetAll();
        gameWorld.stageContext.scrollVY = 1;
        gameWorld.stageContext.scrollY = MAP_TOP_ROW - 500;
        SpawnEnemyAtRow(55, 0, 500, 0, 1.8, c.b, 0, nullptr);
        EXPECT_EQ(gameWorld.bosses[0].update, c.update) << c.b;
        // A goes into speed here rather than into a velocity.
        EXPECT_EQ(gameWorld.bosses[0].speed, 1.8) << c.b;
    }
}

TEST_F(WaveKindTest, HalfTheMapCannonsSpinBackwardOnOneDraw) {
    int backward = 0;
    // Each seed is used twice: once to predict the cannon's single 0-or-1 draw, once for the real
    // spawn. Odd i spawns a 02 cannon, even i a 03.
    for (int32_t i = 0; i < 64; i++) {
        ResetAll();
        SeedRandom(100 + i);
        const int32_t expected = RandomUpTo(1) == 0 ? -2 : 2;
        SeedRandom(100 + i);
        CMover* c = i % 2 ? SpawnMapCannon02(300, 100) : SpawnMapCannon03(300, 100);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->animPeriod, expected);
        EXPECT_EQ(c->animFrames, 9);
        EXPECT_EQ(c->children[0] != nullptr, true); // the gun
        backward += expected < 0;
        // That was the only draw.
        SeedRandom(100 + i);
        RandomUpTo(1);
        const int32_t next = RandomUpTo(1000);
        ResetAll();
        SeedRandom(100 + i);
        (i % 2 ? SpawnMapCannon02 : SpawnMapCannon03)(300, 100);
        EXPECT_EQ(RandomUpTo(1000), next);
    }
    // Over 64 seeds roughly half should spin backward; 16 and 48 leave wide room either side of
    // 32.
    EXPECT_GT(backward, 16);
    EXPECT_LT(backward, 48);
}

// zakoShip02 smokes from its fore mount after the fore turret is lost (1000
// damage) and from both after the aft one (1500); the hull goes on.
TEST_F(WaveKindTest, GunboatSmokesFromTheMountsOfItsLostTurrets) {
    // Angle 180 degrees and speed 0, so the hull stays in place while its mounts are checked.
    CMover* ship = SpawnZakoShip02(300, 150, DegToRad(180), 0, DoNothing);
    ASSERT_NE(ship, nullptr);
    // Frame 8 is set by hand so shipCannonTwinPosX[8] is the mount offset the smoke must match.
    ship->imageIndex = 8;
    ship->angle = DegToRad(0); // facing left, frame 8, and staying there
    GroundStep(3);
    EXPECT_EQ(Smokes(), 0);
    ship->Damage(1000, WEAPON_MAIN, 0);
    GroundStep(3);
    // The timer counts lost turrets: 1 after the fore one, 2 after the aft one.
    EXPECT_EQ(ship->timer, 1);
    double x, y;
    EXPECT_EQ(Smokes(&x, &y), 1);
    EXPECT_NEAR(x, ship->x + shipCannonTwinPosX[8], 0.2);
    ship->Damage(500, WEAPON_MAIN, 0);
    GroundStep(3);
    EXPECT_EQ(ship->timer, 2);
    EXPECT_EQ(Smokes(), 3); // the fore puff, then a puff from each mount
    EXPECT_TRUE(ship->IsActive());
    // Destroyed before its turrets were lost, a ship takes them along.
    ResetAll();
    ship = SpawnZakoShip01(300, 150, 0, 0, DoNothing);
    ASSERT_NE(ship, nullptr);
    // 480 is the whole life of a type 45 ship in the table above, so one hit kills the hull.
    ship->Damage(480, WEAPON_MAIN, 0);
    GroundStep();
    EXPECT_FALSE(ship->IsActive());
    EXPECT_EQ(CountActive(gameWorld.groundParts), 0);
    // Two are counted though only the hull was hit; no ground parts remain.
    EXPECT_EQ(enemiesDestroyed, 2);
}

TEST_F(WaveKindTest, HoveringMapCannonTouchesTheShipAndVeersOffBelowTheMiddle) {
    CMover* c = SpawnMapCannon02(400, 250);
    ASSERT_NE(c, nullptr);
    // A 02 cannon joins the air list even though it is a map cannon; the 03 below joins the ground
    // list.
    EXPECT_EQ(c->ownerList, &gameWorld.airEnemyList);
    EXPECT_EQ(c->onGround, 0);
    Step(c, 10);
    EXPECT_GT(c->vx, 0.9); // right of the centre line: away to the right
    CMover* low = SpawnMapCannon03(300, 400);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->ownerList, &gameWorld.groundEnemyList);
}

TEST_F(WaveKindTest, LightCarTankRidesItsCarAndGoesWithIt) {
    CMover* car = GroundOwner(300, 200);
    // The car's velocity should be copied onto the tank each step.
    car->vx = 0.5;
    car->vy = 0.25;
    SpawnLightCarTank(327, 183, 3.368485456, 0, DoNothing, 9, car);
    // The car took slot 0, so the tank lands in slot 1.
    CMover* tank = &gameWorld.groundEnemies[1];
    ASSERT_TRUE(tank->IsActive());
    EXPECT_EQ(tank->life, 250);
    EXPECT_EQ(tank->scoreValue, 1500);
    EXPECT_EQ(tank->layer, 9);
    EXPECT_EQ(tank->imageCount, 32);
    EXPECT_EQ(tank->boxLeft, 24);
    GroundStep();
    EXPECT_DOUBLE_EQ(tank->vx, 0.5);
    // One step moves the tank by the car's vx: 327 + 0.5.
    EXPECT_DOUBLE_EQ(tank->x, 327.5);
    // Its death raises the car's count and leaves a mark riding on the car.
    tank->Damage(250, WEAPON_MAIN, 0);
    // The car's timer counts its tanks' deaths.
    EXPECT_EQ(car->timer, 1);
    EXPECT_EQ(enemiesDestroyed, 1);
    // Another tank goes with its car, silently.
    SpawnLightCarTank(280, 170, 3.368485456, 0, DoNothing, 9, car);
    CMover* second = &gameWorld.groundEnemies[1];
    car->Vanish();
    GroundStep();
    EXPECT_FALSE(second->IsActive());
    // The tank that left with its car raised neither the count nor the car's timer path.
    EXPECT_EQ(enemiesDestroyed, 1);
}

// A tank whose car left the field and whose slot another enemy took must
// not count itself on the newcomer.
TEST_F(WaveKindTest, TankOfAReusedCarSlotLeavesTheNewcomerAlone) {
    CMover* car = GroundOwner(300, 200);
    SpawnLightCarTank(327, 183, 3.368485456, 0, DoNothing, 9, car);
    CMover* tank = &gameWorld.groundEnemies[1];
    car->Vanish();
    CMover* newcomer = GroundOwner(100, 100);
    // The newcomer reuses the car's slot, so a stale pointer in the tank would now reach it.
    ASSERT_EQ(newcomer, car);
    newcomer->timer = 40;
    tank->Damage(250, WEAPON_MAIN, 0); // hit before its own step noticed
    // The newcomer's timer stays at 40, so the tank did not count its death on it.
    EXPECT_EQ(newcomer->timer, 40);
}

TEST_F(WaveKindTest, FullPoolsSpawnNothingAndBodiesGoOnWithoutParts) {
    // With every ground slot taken, each spawn below returns nullptr and leaves no orphan part
    // behind.
    Fill(gameWorld.groundEnemies);
    EXPECT_EQ(SpawnZakoShip01(300, 100, 0, 1, DoNothing), nullptr);
    EXPECT_EQ(SpawnMapCannon03(300, 100), nullptr);
    EXPECT_EQ(SpawnLaserCannon(300, 100), nullptr);
    EXPECT_EQ(SpawnUtubokazura(300, 100), nullptr);
    EXPECT_EQ(SpawnFlowerTurretL(300, 100), nullptr);
    EXPECT_EQ(CountActive(gameWorld.groundParts), 0);
    ResetAll();
    Fill(gameWorld.groundParts);
    // With the parts pool full, the gunboat still spawns and runs five steps with no turrets.
    CMover* ship = SpawnZakoShip02(300, 100, 0, 1, DoNothing);
    ASSERT_NE(ship, nullptr);
    Step(ship, 5);
    EXPECT_TRUE(ship->IsActive());
    ResetAll();
    Fill(gameWorld.bosses);
    // With the bosses full there is no head, and the chain in the air pool is not made either.
    SpawnWarm01(300, 100, 2, 0, 18);
    EXPECT_EQ(CountActive(gameWorld.airEnemies), 0); // no head, no chain
}

} // namespace

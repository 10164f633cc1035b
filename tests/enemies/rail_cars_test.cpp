// Rail cars: the heavy car's opening, life cuts and mine volley, the light
// car's two tanks and when it becomes a target, the timed routes.
#include <cmath>
#include <vector>
#include "core/angles.h"
#include "enemies/mine_chain.h"
#include "enemies/rail_cars.h"
#include "enemies/ships_map_cannons.h"
#include "enemy_fixture.h"
#include "platform/trig.h"

namespace {

constexpr int32_t OPEN_FRAME = 200;

class RailCarTest : public EnemyTest {
protected:
    // The car's pools and the mines', in world order.
    static void WorldStep(int32_t times = 1) {
        for (int32_t i = 0; i < times; i++) {
            UpdatePool(gameWorld.groundEnemies);
            UpdatePool(gameWorld.groundParts);
            UpdatePool(gameWorld.airEnemies);
        }
    }
    static std::vector<CMover*> Mines() {
        std::vector<CMover*> mines;
        for (CEnemy& e : gameWorld.airEnemies)
            if (e.IsActive() && e.update == HomingMineUpdate) mines.push_back(&e);
        return mines;
    }
    // A still heavy car high on the screen, on a left-running track.
    static CMover* StillHeavyCar(double y = 200) {
        CMover* car = SpawnHeavyCar(300, y, 0, 0, HeavyCarRunLeft);
        EXPECT_NE(car, nullptr);
        return car;
    }
    // Steps until the car's cycle counter shows t (it runs from 1 up to
    // OPEN_FRAME + 130, then round from OPEN_FRAME - 50).
    static void StepCarUntilTimer(CMover* car, int32_t t) {
        for (int32_t i = 0; i < 2000 && car->timer != t && car->IsActive(); i++) WorldStep();
        EXPECT_EQ(car->timer, t);
    }
    // The light car's tanks (every active ground enemy but the car).
    static std::vector<CMover*> Tanks(const CMover* car) {
        std::vector<CMover*> tanks;
        for (CEnemy& e : gameWorld.groundEnemies)
            if (e.IsActive() && e.parent == car && e.update == LightCarTankUpdate)
                tanks.push_back(&e);
        return tanks;
    }
};

TEST_F(RailCarTest, OpeningCutsTheHeavyCarsLife) {
    const struct {
        int32_t mode, lifeBefore;
        std::vector<int32_t> afterOpenings;
    } cases[] = {
        {MODE_ORIGINAL, 150000, {6000, 4800, 3840}},
        {MODE_SIMPLE, 150000, {6000, 4800}},
        {MODE_UNLIMITED, 500000, {20000, 1000}}, // still above 7500 at the second
        {MODE_ORIGINAL, 100000, {4000}}, // 50000 taken on the way in
        {MODE_ORIGINAL, 3072, {2457, 1965, 1965}},
    };
    for (const auto& c : cases) {
        ResetAll();
        gameMode = c.mode;
        CMover* car = StillHeavyCar();
        car->life = c.lifeBefore;
        for (int32_t expected : c.afterOpenings) {
            StepCarUntilTimer(car, OPEN_FRAME);
            EXPECT_EQ(car->life, expected) << c.lifeBefore;
            EXPECT_EQ(car->maxLife, expected);
            // The cycle repeats every 181 steps.
            StepCarUntilTimer(car, OPEN_FRAME + 130);
            WorldStep();
            EXPECT_EQ(car->timer, OPEN_FRAME - 50);
        }
    }
}

TEST_F(RailCarTest, HeavyCarOpensFiresEightMinesTowardTheShipsSideAndCloses) {
    for (double shipX : {100.0, 300.0, 500.0}) {
        ResetAll();
        ParkShip(shipX, 460);
        CMover* car = StillHeavyCar();
        StepCarUntilTimer(car, OPEN_FRAME + 31);
        EXPECT_EQ(car->imageIndex, 15); // open
        // Left of the car: 250 degrees; level with it or right: 290.
        const double angle = shipX < 300 ? 4.36332313 : 5.061454831;
        EXPECT_EQ(car->angularSpeed, angle);
        const int8_t dx[8] = {-39, -16, 7, 30, -32, -9, 14, 37};
        const int8_t dy[8] = {-16, -12, -8, -4, -24, -20, -16, -12};
        for (int32_t i = 0; i < 8; i++) {
            StepCarUntilTimer(car, OPEN_FRAME + 49 + 5 * i);
            EXPECT_EQ(Mines().size(), size_t(i)) << i;
            UpdatePool(gameWorld.groundEnemies); // the launch step, before the mines move
            std::vector<CMover*> mines = Mines();
            ASSERT_EQ(mines.size(), size_t(i + 1)) << i;
            const CMover* m = mines.back();
            const double gy = car->y + dy[i];
            EXPECT_DOUBLE_EQ(m->x, car->x + dx[i]) << i;
            EXPECT_DOUBLE_EQ(m->y, gy) << i;
            EXPECT_DOUBLE_EQ(m->vx, gy / 480 * 12 * Cos(angle)) << i;
            EXPECT_DOUBLE_EQ(m->vy, gy / 480 * 12 * Sin(angle)) << i;
            EXPECT_EQ(m->parent, car);
            UpdatePool(gameWorld.groundParts);
            UpdatePool(gameWorld.airEnemies);
        }
        EXPECT_EQ(CountActive(gameWorld.topEffects), 8); // a muzzle flash each
        StepCarUntilTimer(car, OPEN_FRAME + 130);
        EXPECT_EQ(car->imageIndex, 0); // closed again
    }
}

// Past the line a car holds whatever frame it shows for good and fires no
// more; its cycle counter runs on.
TEST_F(RailCarTest, HeavyCarBelowTheLineHoldsItsFrameAndNeverFiresAgain) {
    CMover* car = StillHeavyCar();
    StepCarUntilTimer(car, OPEN_FRAME + 31);
    car->y = 345;
    WorldStep(400);
    EXPECT_EQ(car->imageIndex, 15);
    EXPECT_TRUE(Mines().empty());
    EXPECT_GT(car->timer, OPEN_FRAME + 131 + 200);
    // A gun above the top edge launches its mine at a negative speed: down
    // and away from the ship's side.
    ResetAll();
    car = StillHeavyCar(4);
    StepCarUntilTimer(car, OPEN_FRAME + 50);
    ASSERT_EQ(Mines().size(), 1u);
    EXPECT_GT(Mines()[0]->vy, 0);
}

TEST_F(RailCarTest, LightCarIsATargetOnlyOnceBothItsTanksAreDestroyed) {
    CMover* car = SpawnLightCar(300, 200, 0, 0, LightCarRunRightA);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->hitMode, HIT_NONE);
    WorldStep();
    std::vector<CMover*> tanks = Tanks(car);
    ASSERT_EQ(tanks.size(), 1u); // the first at its first step
    EXPECT_DOUBLE_EQ(tanks[0]->x, 327);
    EXPECT_EQ(car->layer, 7);
    WorldStep(64);
    EXPECT_EQ(Tanks(car).size(), 1u);
    WorldStep();
    tanks = Tanks(car);
    ASSERT_EQ(tanks.size(), 2u); // the second at its 66th
    WorldStep(60); // the tanks can be hit from their age 60
    EXPECT_EQ(tanks[0]->hitMode, HIT_NORMAL);
    tanks[0]->Damage(250, WEAPON_MAIN, 0);
    WorldStep(50);
    EXPECT_EQ(car->timer, 1);
    EXPECT_EQ(car->hitMode, HIT_NONE);
    tanks[1]->Damage(250, WEAPON_MAIN, 0);
    EXPECT_EQ(car->timer, 2);
    EXPECT_EQ(car->hitMode, HIT_NONE); // until its own step
    UpdatePool(gameWorld.groundEnemies);
    EXPECT_EQ(car->hitMode, HIT_NORMAL);
    car->Damage(1250, WEAPON_MAIN, 0);
    EXPECT_FALSE(car->IsActive());
    EXPECT_EQ(enemiesDestroyed, 4); // two tanks, the first one's turret, the car
}

TEST_F(RailCarTest, LightCarWhoseOtherTankLeftCanNeverBeHit) {
    CMover* car = SpawnLightCar(300, 200, 0, 0, LightCarRunLeftB);
    WorldStep(70);
    std::vector<CMover*> tanks = Tanks(car);
    ASSERT_EQ(tanks.size(), 2u);
    tanks[0]->Damage(250, WEAPON_MAIN, 0);
    tanks[1]->Vanish(); // gone without being destroyed
    WorldStep(500);
    EXPECT_EQ(car->timer, 1);
    EXPECT_EQ(car->hitMode, HIT_NONE);
}

TEST_F(RailCarTest, TimedRoutesTurnUntouchableThenLeave) {
    const struct {
        MoverRoutine route;
        bool heavy;
        double speed;
        int32_t untouchableAfter, vanishAfter;
    } cases[] = {
        {HeavyCarRunLeftTimed, true, 0.5, 894, 1000},
        {HeavyCarRunUp, true, 0.25, 1050, 1130},
        {LightCarRunLeftTimed, false, 0.5, 940, 1000},
        {LightCarRunRightTimed, false, 0.25, 500, 520},
        {LightCarRunDown, false, 1, 540, 595},
        {LightCarRunUp, false, 0.25, 1050, 1130},
    };
    for (const auto& c : cases) {
        ResetAll();
        // Climbing slowly from low on the screen: the heavy ones stay below
        // the firing line, so no volley gets in the way.
        const double up = DegToRad(270);
        CMover* car = c.heavy ? SpawnHeavyCar(360, 470, up, c.speed, c.route)
                              : SpawnLightCar(360, 470, up, c.speed, c.route);
        ASSERT_NE(car, nullptr);
        while (car->age < c.untouchableAfter) {
            if (!c.heavy) car->timer = 2; // both tanks down: a target
            WorldStep();
        }
        EXPECT_EQ(car->hitMode, HIT_NORMAL) << c.untouchableAfter;
        if (!c.heavy) car->timer = 2;
        WorldStep();
        EXPECT_EQ(car->hitMode, HIT_NONE) << c.untouchableAfter;
        while (car->age < c.vanishAfter) WorldStep();
        EXPECT_TRUE(car->IsActive()) << c.vanishAfter;
        WorldStep();
        EXPECT_FALSE(car->IsActive()) << c.vanishAfter;
    }
}

TEST_F(RailCarTest, MinesGoWithoutRewardOnceTheirCarIsGone) {
    CMover* car = StillHeavyCar();
    StepCarUntilTimer(car, OPEN_FRAME + 60);
    ASSERT_EQ(Mines().size(), 3u);
    car->Damage(car->life, WEAPON_MAIN, 0);
    EXPECT_FALSE(car->IsActive());
    const int32_t destroyed = enemiesDestroyed;
    UpdatePool(gameWorld.airEnemies);
    EXPECT_TRUE(Mines().empty());
    EXPECT_EQ(enemiesDestroyed, destroyed);
    EXPECT_EQ(Bullets(), 0);
}

// Full pools: no car, or a car without its tanks or mines that carries on.
TEST_F(RailCarTest, FullPoolsLeaveTheCarToCarryOn) {
    Fill(gameWorld.groundEnemies);
    EXPECT_EQ(SpawnHeavyCar(300, 200, 0, 0, HeavyCarRunLeft), nullptr);
    EXPECT_EQ(SpawnLightCar(300, 200, 0, 0, LightCarRunLeftB), nullptr);
    ResetAll();
    EXPECT_EQ(SpawnHeavyCar(300, 200, 0, 0, nullptr), nullptr); // no track, no car
    CMover* car = StillHeavyCar();
    Fill(gameWorld.airEnemies);
    StepCarUntilTimer(car, OPEN_FRAME + 130);
    WorldStep(10);
    EXPECT_TRUE(car->IsActive());
    EXPECT_EQ(car->timer, OPEN_FRAME - 50 + 9);
    ResetAll();
    CMover* light = SpawnLightCar(300, 200, 0, 0, LightCarRunLeftB);
    ASSERT_NE(light, nullptr);
    for (CEnemy& e : gameWorld.groundEnemies)
        if (!e.IsActive()) e.Init(0, 0, 0, 0, nullptr);
    WorldStep(70);
    EXPECT_TRUE(light->IsActive());
    EXPECT_TRUE(Tanks(light).empty());
}

} // namespace

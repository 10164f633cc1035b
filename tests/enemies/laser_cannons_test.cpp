// The ground laser cannon and the stage-5 map cannons: when they fire, from
// which muzzle and along which directions, and the firing line.
#include <cmath>
#include <functional>
#include <vector>
#include "core/angles.h"
#include "enemies/laser_cannons.h"
#include "enemy_fixture.h"
#include "platform/trig.h"

namespace {

class LaserCannonTest : public EnemyTest {
protected:
    static int32_t Emitters() { return CountActive(gameWorld.enemyLaserEmitters); }
    // The ages at which the cannon fired, and how many lasers each time.
    static std::vector<std::pair<int32_t, int32_t>> Volleys(CMover* c, int32_t steps) {
        std::vector<std::pair<int32_t, int32_t>> volleys;
        for (int32_t i = 0; i < steps && c->IsActive(); i++) {
            const int32_t before = Emitters();
            Step(c);
            if (Emitters() != before) volleys.push_back({c->age, Emitters() - before});
        }
        return volleys;
    }
};

using VolleyList = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(LaserCannonTest, EachCannonFiresOnItsCycleByMode) {
    const struct {
        const char* name;
        CMover* (*spawn)(double, double);
        int32_t mode;
        double y;
        VolleyList expected;
    } cases[] = {
        {"laser", SpawnLaserCannon, MODE_ORIGINAL, 100, {{150, 1}, {300, 1}}},
        {"laser", SpawnLaserCannon, MODE_UNLIMITED, 100, {{150, 3}, {300, 3}}},
        {"laser", SpawnLaserCannon, MODE_SIMPLE, 100, {{150, 1}}}, // once only
        {"laser low", SpawnLaserCannon, MODE_ORIGINAL, 250, {{150, 1}, {300, 1}}},
        {"laser low", SpawnLaserCannon, MODE_SIMPLE, 250, {}}, // its line is 240
        {"laser below", SpawnLaserCannon, MODE_ORIGINAL, 295, {}},
        {"mini", SpawnMiniMapCannon, MODE_ORIGINAL, 100, {{150, 1}, {300, 1}}},
        {"mini", SpawnMiniMapCannon, MODE_UNLIMITED, 100, {}},
        // Spawned at age 100: its first volley 110 steps later.
        {"big", SpawnBigMapCannon, MODE_ORIGINAL, 100, {{210, 5}}},
        {"big", SpawnBigMapCannon, MODE_UNLIMITED, 100, {{210, 5}}},
        {"big", SpawnBigMapCannon, MODE_SIMPLE, 100, {}},
    };
    for (const auto& c : cases) {
        ResetAll();
        gameMode = c.mode;
        CMover* cannon = c.spawn(300, c.y);
        ASSERT_NE(cannon, nullptr);
        EXPECT_EQ(Volleys(cannon, 300), c.expected) << c.name << " in mode " << c.mode;
    }
}

// Three lasers in UNLIMITED, along its image and three images either side;
// the side ones of image 1 go along images 30 and 4.
TEST_F(LaserCannonTest, UnlimitedLaserCannonFansThreeLasersFromItsMuzzle) {
    gameMode = MODE_UNLIMITED;
    CMover* c = SpawnLaserCannon(300, 200);
    c->imageIndex = 1;
    // The ship sits along image 1's direction, so the cannon holds it.
    const double a = Dir32ToRad(1);
    ParkShip(300 + 100 * Cos(a), 200 + 100 * Sin(a));
    c->angle = PI_F - a;
    Step(c, 150);
    ASSERT_EQ(c->imageIndex, 1);
    ASSERT_EQ(Emitters(), 3);
    const double expected[3] = {Dir32ToRad(1), Dir32ToRad(30), Dir32ToRad(4)};
    int32_t n = 0;
    for (const CMover& e : gameWorld.enemyLaserEmitters) {
        if (!e.IsActive()) continue;
        EXPECT_EQ(e.angle, expected[n]) << n;
        EXPECT_EQ(e.factorX, -9); // the small muzzle of image 1
        EXPECT_EQ(e.factorY, -40);
        n++;
    }
}

TEST_F(LaserCannonTest, BigCannonFiresBulletsInSimpleAndLasersWithBulletsInUnlimited) {
    gameMode = MODE_SIMPLE;
    CMover* c = SpawnBigMapCannon(300, 100);
    Step(c, 140); // to age 240: four bullets on each of the ages 240, 245 .. 275
    EXPECT_EQ(Bullets(), 4);
    Step(c, 40);
    EXPECT_EQ(Bullets(), 32);
    EXPECT_EQ(Emitters(), 0);
    ResetAll();
    gameMode = MODE_UNLIMITED;
    c = SpawnBigMapCannon(300, 100);
    // Age 200 is a turning step on a beat of 40; 240 lies in the hold after
    // the lasers of 210.
    Step(c, 140);
    EXPECT_EQ(Bullets(), 9);
    EXPECT_EQ(Emitters(), 5);
}

TEST_F(LaserCannonTest, DeathsPayAndLeaveAMark) {
    for (auto spawn : {SpawnLaserCannon, SpawnMiniMapCannon, SpawnBigMapCannon}) {
        ResetAll();
        CMover* c = spawn(300, 100);
        c->Damage(c->life, WEAPON_MAIN, 0);
        EXPECT_FALSE(c->IsActive());
        EXPECT_EQ(enemiesDestroyed, 1);
        EXPECT_EQ(CountActive(gameWorld.scenery), 1); // the wreck mark
    }
}

} // namespace

// Enemy lasers: growth, the beam's hit box against the ship, the lifetime,
// the break-up into cancel fragments and the three kinds of emitter.
#include <cmath>
#include "core/angles.h"
#include "core/world_update.h"
#include "enemies/enemy_lasers.h"
#include "enemy_fixture.h"

namespace {

constexpr double DOWN = 1.570796327;

class LaserTest : public EnemyTest {
protected:
    // Emitters are updated before beams, as in the world update.
    static void LaserStep(int32_t times = 1) {
        for (int32_t i = 0; i < times; i++) {
            UpdatePool(gameWorld.airParts); // stand-alone holders
            UpdatePool(gameWorld.enemyLaserEmitters);
            UpdatePool(gameWorld.enemyLaserBeams);
        }
    }
    static CMover& Emitter() { return gameWorld.enemyLaserEmitters[0]; }
    static CMover& Beam() { return gameWorld.enemyLaserBeams[0]; }
    static double Length() { return Beam().factorX; }
    // A downward laser from 10 pixels under an owner at (300, 100).
    CMover* DownwardLaser(int32_t lifetime = 1000, double speed = 8) {
        CMover* owner = AirOwner(300, 100);
        SpawnEnemyLaser(owner, 0, 10, DOWN, speed, lifetime, 0, 1.0);
        return owner;
    }
};

TEST_F(LaserTest, BeamGrowsUntilItsTipIsPastTheFieldAndThenStays) {
    DownwardLaser();
    LaserStep();
    EXPECT_DOUBLE_EQ(Length(), 8);
    EXPECT_EQ(Beam().draw, DrawLaserBeam);
    LaserStep(79);
    // The tip grows while within 50 pixels below the field: 110 + 424 = 534.
    EXPECT_DOUBLE_EQ(Length(), 424);
    EXPECT_NEAR(Beam().y, 534, 1e-6);
    EXPECT_EQ(Beam().boxTop, 424 + 15);
    EXPECT_EQ(Beam().boxBottom, 36);
}

TEST_F(LaserTest, BeamHitsTheShipAlongItsLengthUntilItsLifetime) {
    DownwardLaser(100);
    LaserStep(60);
    struct Case {
        double x, y;
        bool hit;
    };
    const Case cases[] = {
        {300, 300, true},  // on the beam
        {302, 120, true},  // near the emitter, within the half width of 4
        {320, 300, false}, // beside it
        {300, 90, false},  // behind the emitter by more than 15
        {300, 580, false}, // beyond the tip and its 36
    };
    for (const Case& c : cases) {
        ParkShip(c.x, c.y);
        EXPECT_EQ(RotatedBoxHit(&Beam(), &Ship()), c.hit) << c.x << "," << c.y;
    }
    ParkShip(300, 300);
    LaserStep(39);
    EXPECT_TRUE(RotatedBoxHit(&Beam(), &Ship())); // age 99
    LaserStep();
    EXPECT_EQ(Beam().hitMode, HIT_NONE); // drawn while it fades, harmless
    EXPECT_FALSE(RotatedBoxHit(&Beam(), &Ship()));
    EXPECT_TRUE(Beam().IsActive());
}

TEST_F(LaserTest, LaserOfDoubleBreakGrowsSlowerForItsWholeLife) {
    Ship().breakState = DOUBLE_BREAK_MODE;
    DownwardLaser();
    Ship().breakState = BREAK_OFF;
    LaserStep(10);
    EXPECT_DOUBLE_EQ(Length(), 60);
}

TEST_F(LaserTest, OwnerDeathBreaksTheBeamIntoFragments) {
    struct Case {
        int32_t steps; // before the owner dies
        int32_t fragments;
    };
    // 30 steps make 240 pixels; the step of the break grows it to 248: n = 20.
    // A beam shorter than two fragment steps leaves none along it.
    const Case cases[] = {{30, 19}, {1, 0}, {0, 0}};
    for (const Case& c : cases) {
        ResetAll();
        CMover* owner = DownwardLaser();
        LaserStep(c.steps);
        owner->life = 0;
        LaserStep();
        EXPECT_EQ(CancelFragments(), c.fragments) << c.steps;
        EXPECT_FALSE(Emitter().IsActive()) << c.steps;
        EXPECT_FALSE(Beam().IsActive()) << c.steps;
        EXPECT_EQ(Beam().hitMode, HIT_NONE) << c.steps;
    }
}

TEST_F(LaserTest, CancelLevelOneBreaksBeamsLevelTwoRemovesEmitters) {
    DownwardLaser();
    LaserStep(30);
    CancelLevel = 1;
    LaserStep();
    EXPECT_EQ(CancelFragments(), 19); // along the 248-pixel beam
    EXPECT_DOUBLE_EQ(Length(), 0);
    EXPECT_TRUE(Beam().IsActive());
    EXPECT_TRUE(Emitter().IsActive());
    EXPECT_EQ(Beam().draw, DoNothing);
    // Every step it lasts: the regrown stub (too short for any along it) and,
    // on even ages, one fragment at the tip.
    LaserStep(2);
    EXPECT_EQ(CancelFragments(), 20);
    CancelLevel = 2;
    LaserStep();
    EXPECT_FALSE(Emitter().IsActive());
    EXPECT_FALSE(Beam().IsActive()); // in the same step
    CancelLevel = 0;
}

TEST_F(LaserTest, StandaloneLaserLivesOnItsHolderAndNeverBreaksUp) {
    SpawnStandaloneEnemyLaser(300, 100, DOWN, 8, 50, 2, 1.0);
    const CMover& holder = gameWorld.airParts[0];
    ASSERT_TRUE(holder.IsActive());
    EXPECT_EQ(holder.life, 100);
    EXPECT_EQ(Emitter().parent, &holder);
    LaserStep();
    EXPECT_DOUBLE_EQ(Emitter().x, 300);
    EXPECT_DOUBLE_EQ(Emitter().y, 100);
    LaserStep(108);
    EXPECT_TRUE(holder.IsActive());
    LaserStep(); // the holder's 110th step: lifetime + 60
    EXPECT_FALSE(holder.IsActive());
    EXPECT_FALSE(Emitter().IsActive());
    EXPECT_FALSE(Beam().IsActive());
    EXPECT_EQ(CancelFragments(), 0);
}

TEST_F(LaserTest, TurningLaserSweepsWithItsOwner) {
    CMover* owner = AirOwner(300, 100);
    owner->angle = DOWN; // mirrored heading: facing down
    SpawnRotatingEnemyLaser(owner, 40, 0, 0, 8, 1000, 1, 1.0, 0, 1.0);
    LaserStep();
    EXPECT_NEAR(Emitter().x, 300, 1e-4);
    EXPECT_NEAR(Emitter().y, 140, 1e-4);
    EXPECT_NEAR(Beam().angle, PI_F / 2, 1e-6);
    owner->angle = 0; // turned to face left
    LaserStep();
    EXPECT_NEAR(Emitter().x, 260, 1e-4);
    EXPECT_NEAR(Emitter().y, 100, 1e-4);
    EXPECT_NEAR(Beam().angle, PI_F, 1e-6);
}

TEST_F(LaserTest, EmitterGoesWhenItsOwnersSlotIsReused) {
    CMover* owner = DownwardLaser();
    LaserStep(3);
    owner->Init(200, 200, 0, 0, nullptr); // a new object in the same slot
    owner->SetLife(500);
    LaserStep();
    EXPECT_FALSE(Emitter().IsActive());
    EXPECT_FALSE(Beam().IsActive());
    EXPECT_EQ(CancelFragments(), 0); // the new owner is alive: no break-up
}

TEST_F(LaserTest, FullPoolsSpawnNoEmitterOrNoBeam) {
    Fill(gameWorld.enemyLaserBeams);
    DownwardLaser();
    EXPECT_TRUE(Emitter().IsActive()); // it lives out its time without a beam
    ResetAll();
    Fill(gameWorld.enemyLaserEmitters);
    DownwardLaser();
    EXPECT_EQ(CountActive(gameWorld.enemyLaserBeams), 0);
}

} // namespace

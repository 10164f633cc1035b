// Explosions and the bursts where weapons strike: chains by serial number,
// what a full pool leaves out, the re-tuned large blasts, fire smoke, and the
// random draws each spawner makes.
#include <cmath>
#include "core/common_assets.h"
#include "core/my_ship.h"
#include "effect_fixture.h"
#include "presentation/explosions.h"
#include "presentation/hit_blasts.h"
#include "presentation/particles.h"

namespace {

// Gives the tests short names for the explosion pool and for the number of its objects that Count
// matches with DrawExplosion.
class ExplosionTest : public EffectTest {
protected:
    static CMover* Blasts() { return gameWorld.explosions; }
    static int BlastCount() { return Count(gameWorld.explosions, DrawExplosion); }
};

// Blast rings: the explosion-pool objects that play their images once.
int Rings() {
    int n = 0;
    // Adding the bool adds 1 for each active object that animates once.
    for (CMover& o : gameWorld.explosions) n += o.IsActive() && o.update == AnimateOnce;
    return n;
}

TEST_F(ExplosionTest, ChainsFollowTheSerialNumber) {
    // One serial number and the chain it should give: how many sub-explosions, how fast and how
    // large the first one is, and how many random draws the call makes.
    struct Row {
        int32_t serial;
        int subs;
        double firstSpeed, firstScale; // of the first sub-explosion spawned
        int draws;                     // rings, chain direction and side
    };
    // s is the scale given to SpawnExplosion, so the sub-explosion scales in the rows are
    // expressed in terms of it.
    const double s = 1.2;
    // Serials 48 and 54 give still chains of 6 and 8. Serial 60 gives a moving chain whose first
    // member has speed 6 * 1.8 = 10.8 and scale 1.2 - 0.54 = 0.66. Serial 66 gives speed 7 * 1.5 =
    // 10.5 and scale 1.2 - 0.63 = 0.57. Serials 49 and 71 give no chain and use one draw.
    const Row rows[] = {
        {48, 6, 0, s, 1 + 1 + 6},
        {54, 8, 0, s, 1 + 2 + 8},
        {60, 6, 6 * 1.8, s - s * 6 * 0.075, 1 + 1 + 6},
        {66, 8, 7 * 1.5, s - s * 7 * 0.075, 1 + 2 + 8},
        {49, 0, 0, 0, 1},
        {71, 0, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.serial);
        Fresh();
        // DrawsMadeBy reports how many random draws the lambda made. The serial is set inside it,
        // so the count covers the spawn alone.
        const int draws = DrawsMadeBy([&] {
            NextSerial(row.serial);
            SpawnExplosion(300, 200, 3, -1, s, 2, 18, blast01);
        });
        EXPECT_EQ(draws, row.draws);
        EXPECT_EQ(BlastCount(), 1 + row.subs);
        // Every blast, main or sub, brings exactly one ring.
        EXPECT_EQ(Rings(), 1 + row.subs);
        CMover& main = Blasts()[0];
        EXPECT_EQ(main.layer, 18);
        EXPECT_EQ(main.vx, 3); // the chain does not take the main blast's velocity
        if (row.subs == 0) continue;
        const CMover& first = Blasts()[2]; // after the main blast's ring
        EXPECT_NEAR(std::hypot(first.vx, first.vy), row.firstSpeed, 1e-9);
        EXPECT_DOUBLE_EQ(first.scale, row.firstScale);
        EXPECT_EQ(first.layer, 18);
        EXPECT_EQ(first.update, ExplosionFade);
    }
}

TEST_F(ExplosionTest, AFullExplosionPoolLeavesTheBlastInEffectsWithoutRings) {
    // With no explosion slot free and no chain, the main blast goes into effects and no draw is
    // made.
    Fill(gameWorld.explosions);
    EXPECT_EQ(DrawsMadeBy([] {
                  NextSerial(49);
                  SpawnExplosion(300, 200, 0, 0, 1, 2, 17, blast01);
              }),
              0);
    EXPECT_EQ(Count(gameWorld.effects, DrawExplosion), 1);

    Fresh();
    Fill(gameWorld.explosions);
    EXPECT_EQ(DrawsMadeBy([] {
                  NextSerial(48);
                  SpawnExplosion(300, 200, 0, 0, 1, 2, 17, blast01);
              }),
              1); // the chain's direction; no ring anywhere
    // Serial 48 puts the main blast and its six subs, seven in all, into effects.
    EXPECT_EQ(Count(gameWorld.effects, DrawExplosion), 7);

    Fresh();
    Fill(gameWorld.explosions);
    // With the explosion pool full, the burst and the ship blast spawn nothing and make no draws.
    EXPECT_EQ(DrawsMadeBy([] { SpawnExplosionBurst(300, 200, 0, 0, 19); }), 0);
    EXPECT_EQ(DrawsMadeBy([] { SpawnShipExplosion(300, 200, 0, 0); }), 0);
    EXPECT_EQ(CountActive(gameWorld.effects), 0);
}

TEST_F(ExplosionTest, TheBurstEndsOnTheCallersLayerWithAFasterRing) {
    NextSerial(49); // no chain
    // The velocity (16, -8) comes out on the main blast as (2, -1), an eighth of it.
    SpawnExplosionBurst(300, 200, 16, -8, 19);
    CMover& main = Blasts()[0];
    EXPECT_EQ(main.layer, 19);
    EXPECT_EQ(main.scale, 2);
    EXPECT_EQ(main.vx, 2);
    EXPECT_EQ(main.vy, -1);
    EXPECT_EQ(Blasts()[1].layer, 17); // its first ring
    EXPECT_EQ(Blasts()[1].scale, 2);
    EXPECT_EQ(Blasts()[2].layer, 19); // the second ring
    // The second ring is 1.2 times the first, 2 against 2.4, and sits on the caller's layer.
    EXPECT_EQ(Blasts()[2].scale, 2.4);
    Step(&main);
    EXPECT_EQ(main.brightness, 255 - 15);
    // After one step the burst has lost 15 brightness and spins at 1.1.
    EXPECT_DOUBLE_EQ(main.angularSpeed, 1 + 1 / 10.0);

    Fresh();
    SpawnExplosion(300, 200, 0, 0, 2, 2, 17, blast01);
    Step(&Blasts()[0]);
    // A plain explosion of scale 2 fades by 18 a step, more than the burst's 15.
    EXPECT_EQ(Blasts()[0].brightness, 255 - 18);
    EXPECT_EQ(1 + Lifetime(&Blasts()[0]), 31); // 16 images of 2 frames
}

TEST_F(ExplosionTest, TheShipBlastHoldsEachImageThreeFramesAndThrows256Sparks) {
    int draws = DrawsMadeBy([] {
        NextSerial(49);
        SpawnShipExplosion(300, 200, 8, 8);
    });
    // One draw, then seven for each of the 256 sparks.
    EXPECT_EQ(draws, 1 + 256 * 7);
    EXPECT_EQ(Count(gameWorld.effects, DrawSpark), 256);
    CMover& main = Blasts()[0];
    EXPECT_EQ(main.layer, 19);
    EXPECT_EQ(main.update, ExplosionFadeFast);
    // The velocity is zeroed before Lifetime, so only the animation decides the 47 frames; at 3
    // frames an image, 16 images would take 48.
    main.vx = main.vy = 0;
    EXPECT_EQ(Lifetime(&main), 47); // vanishes as the 48th frame's image would wrap
}

TEST_F(ExplosionTest, FireSmokeRisesSlowerEachFrameAndEndsWithItsAnimation) {
    SpawnFireSmoke(300, 300, 0, -4, 0.5, 17);
    // Fire smoke is placed in the last of the 256 explosion slots.
    CMover& puff = gameWorld.explosions[255]; // from the end of the pool
    ASSERT_TRUE(puff.IsActive());
    EXPECT_EQ(puff.scale, 1);
    std::vector<int32_t> shown;
    std::vector<double> rises;
    // Records the image shown and the rise of each step until the puff is gone.
    while (puff.IsActive()) {
        shown.push_back(puff.imageIndex);
        const double y = puff.y;
        Step(&puff);
        rises.push_back(y - puff.y);
    }
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown.front(), 3);
    EXPECT_EQ(shown.back(), 14);
    // The rises 4, 3.8 and 3.61 shrink by a factor of 0.95 each frame: 4 * 0.95 = 3.8 and 3.8 *
    // 0.95 = 3.61.
    EXPECT_NEAR(rises[0], 4, 1e-9);
    EXPECT_NEAR(rises[1], 3.8, 1e-9);
    EXPECT_NEAR(rises[2], 3.61, 1e-9);
    EXPECT_EQ(DrawsMadeBy([&] {
                  SpawnFireSmoke(300, 300, 0, -4, 0.5, 17);
                  Step(&gameWorld.explosions[255], 3);
              }),
              3); // one per frame of life
}

class HitBlastTest : public EffectTest {};

TEST_F(HitBlastTest, ShotHitSparksBySerialStageFrameAndShipType) {
    // The sparksOnly flag, serial, stage counter and ship type for one call, with the sparks and
    // debris it should leave and the spark image it should use.
    struct Row {
        int32_t sparksOnly, serial, counter, shipType;
        int sparks, debris;
        ImageHandle* sparkImages;
    };
    const Row rows[] = {
        {1, 10, 1, 0, 1, 0, particle03}, // a falling spark on an even serial
        {1, 11, 1, 0, 0, 0, particle03},
        {1, 11, 2, 1, 1, 0, particle01}, // the half-size spark on an even stage frame
        {0, 11, 1, 2, 0, 1, particle03}, // a silver fragment
        {0, 10, 2, 0, 1, 1, particle03},
    };
    for (const Row& row : rows) {
        // Joins serial and counter into one trace key, e.g. 11 and 2 give 112.
        SCOPED_TRACE(row.serial * 10 + row.counter);
        Fresh();
        gameWorld.playerShip.shipType = row.shipType;
        gameWorld.stageContext.STAGE_COUNTER = row.counter;
        NextSerial(row.serial);
        SpawnShotHitSpark(300, 200, 4, -8, row.sparksOnly);
        CMover& blast = gameWorld.shotSparks[0];
        // The velocity (4, -8) comes out as vx 0.5, an eighth, as in the explosion burst.
        EXPECT_EQ(blast.vx, 0.5);
        EXPECT_EQ(blast.brightness, row.sparksOnly ? 0 : 96);
        EXPECT_EQ(Count(gameWorld.effects, DrawSpark), row.sparks);
        EXPECT_EQ(CountActive(gameWorld.flashes), row.debris);
        if (row.sparks) {
            EXPECT_EQ(gameWorld.effects[0].images, row.sparkImages);
        }
        if (row.sparksOnly && row.counter == 1 && row.sparks) {
            EXPECT_GT(gameWorld.effects[0].vy, 4); // it falls
        }
        if (row.debris) {
            const double scale = gameWorld.flashes[0].scale;
            // Debris takes one of three scales, so any other value fails here.
            EXPECT_TRUE(scale == 0.2 || scale == 0.3 || scale == 0.4) << scale;
        }
        Step(&blast);
        EXPECT_EQ(blast.IsActive(), !row.sparksOnly); // the flagged blast is never seen
    }
}

// The laser hit blast makes one draw of its own and seven for its single spark.
TEST_F(HitBlastTest, LaserHitBlastsLiveByTheirBrightnessAndThrowOneSpark) {
    EXPECT_EQ(DrawsMadeBy([] { SpawnLaserHitBlast(300, 200, 1, 1); }), 1 + 7);
    EXPECT_EQ(Count(gameWorld.effects, DrawSpark), 1);
    EXPECT_EQ(Lifetime(&gameWorld.laserHitBursts[0]), 18);
    // Lifetime has already run the first blast out, so the break-laser blast takes slot 0 again.
    SpawnBreakLaserHitBlast(300, 200, 1, 1);
    CMover& blast = gameWorld.laserHitBursts[0];
    EXPECT_EQ(blast.images, breakBlasterBlast01);
    EXPECT_EQ(Lifetime(&blast), 13);

    SpawnBreakHitBlast(300, 200, 1, 1);
    EXPECT_EQ(gameWorld.shotSparks[0].imageCount, 8);
    EXPECT_EQ(Lifetime(&gameWorld.shotSparks[0]), 6); // 96 fades by 16 a frame

    Fresh();
    Fill(gameWorld.laserHitBursts);
    Fill(gameWorld.shotSparks);
    // With the laser-burst and shot-spark pools full, none of the three spawners draws or leaves
    // sparks in effects.
    EXPECT_EQ(DrawsMadeBy([] {
                  SpawnLaserHitBlast(300, 200, 1, 1);
                  SpawnBreakHitBlast(300, 200, 1, 1);
                  SpawnShotHitSpark(300, 200, 1, 1, 0);
              }),
              0);
    EXPECT_EQ(CountActive(gameWorld.effects), 0);
}

} // namespace

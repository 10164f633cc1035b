// Sparks, debris, particles and gathering sparks: the order of the random
// draws of every scatter routine, the draws of objects that find no slot,
// and how the bits move, animate, fade and home.
#include <cmath>
#include <functional>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/world_draw.h"
#include "effect_fixture.h"
#include "presentation/particles.h"

namespace {

// What one scattered object should come out as, from the generator replayed.
struct Expected {
    // Position, speed, the two friction factors and scale of the first object, matched against
    // pool slot 0.
    double x, y, vx, vy, frictionX, frictionY, scale;
};

class ParticleTest : public EffectTest {};

TEST_F(ParticleTest, ScatterRoutinesDrawInTheirOrderAndLoseObjectsWithoutSlots) {
    constexpr double X = 300, Y = 200, FX = 0.98, FY = 0.97, SCALE = 0.8;
    // Ties each scatter routine to the pool it fills, the random draws one object costs with and
    // without a free slot, and a replay of those draws.
    struct Row {
        const char* name;
        std::function<void(int32_t count)> scatter;
        CMover* pool;
        int poolSize;
        int drawsWithoutSlot, drawsWithSlot;
        std::function<Expected()> replay; // the draws of one object, in order
    };
    // The last two draws of every object, then what it is spawned with:
    // speeds a and b in tenths (times the speed factors), friction losses l
    // and m in hundredths.
    auto spawned = [](int32_t a, int32_t b, double speedX, double speedY, int32_t l, int32_t m,
                      double scale) {
        // The position offsets are drawn y first, then x, and come last in every routine, after
        // speed and friction.
        const double oy = RandomRange(10, -10), ox = RandomRange(10, -10);
        // Friction is crossed: m lowers the x factor and l the y factor; e.g. l = 2, m = 5 gives
        // 0.98 - 0.05 = 0.93 in x and 0.97 - 0.02 = 0.95 in y.
        return Expected{X + ox, Y + oy, a * speedX / 10, b * speedY / 10,
                        FX - m / 100.0, FY - l / 100.0, scale};
    };
    auto sparkReplay = [&](bool downward) {
        // downward is copied into the returned lambda because it outlives this call; spawned is
        // taken by reference and lives for the whole test.
        return [&, downward] {
            const int32_t a = RandomRange(100, -100);
            // Downward sparks draw b from RandomRange(40, 160) instead of the symmetric range.
            const int32_t b = downward ? RandomRange(40, 160) : RandomRange(100, -100);
            const int32_t h = RandomRange(10, 5), l = RandomRange(5, 1), m = RandomRange(5, 1);
            // The scale is the base scale times h tenths, e.g. h = 7 gives 0.8 x 0.7 = 0.56.
            return spawned(a, b, 1, 1, l, m, SCALE * h / 10.0);
        };
    };
    auto particleReplay = [&](double speedX, double speedY) {
        return [&, speedX, speedY] {
            // Particles draw friction before speed, and b before a.
            const int32_t l = RandomRange(5, 1), m = RandomRange(5, 1);
            const int32_t b = RandomRange(10, -10), a = RandomRange(10, -10);
            return spawned(a, b, speedX, speedY, l, m, SCALE);
        };
    };
    const Row rows[] = {
        {"ScatterSparks", [](int32_t n) { ScatterSparks(X, Y, 9, 9, FX, FY, SCALE, particle03, n, false); },
         gameWorld.effects, 512, 7, 7, sparkReplay(false)},
        {"ScatterSparks downward", [](int32_t n) { ScatterSparks(X, Y, 9, 9, FX, FY, SCALE, particle03, n, true); },
         gameWorld.effects, 512, 7, 7, sparkReplay(true)},
        {"ScatterSparksSpread", [](int32_t n) { ScatterSparksSpread(X, Y, 4, 2, FX, FY, SCALE, particle06, n); },
         gameWorld.effects, 512, 7, 7,
         [&] {
             const int32_t h = RandomRange(10, 5), l = RandomRange(5, 1), m = RandomRange(5, 1);
             const int32_t b = RandomRange(20, -20), a = RandomRange(40, -40);
             return spawned(a, b, 1, 1, l, m, SCALE * h / 10.0);
         }},
        {"ScatterDebris", [](int32_t n) { ScatterDebris(X, Y, 3, 5, FX, FY, SCALE, hahen_red, 1, n); },
         gameWorld.flashes, 128, 6, 8,
         [&] {
             // Debris takes its vertical speed from the third friction-range draw n, times 5, and
             // its horizontal from a, times 3.
             const int32_t l = RandomRange(5, 1), m = RandomRange(5, 1), n = RandomRange(5, 1);
             const int32_t a = RandomRange(10, -10);
             return spawned(a, n, 3, 5, l, m, SCALE);
         }},
        {"ScatterParticles", [](int32_t n) { ScatterParticles(X, Y, 6, FX, FY, SCALE, hahen_green, 1, n); },
         gameWorld.particles, 128, 6, 8, particleReplay(6, 6)},
        {"ScatterParticlesXY", [](int32_t n) { ScatterParticlesXY(X, Y, 2, 7, FX, FY, SCALE, hahen_blue, 1, n); },
         gameWorld.particles, 128, 6, 8, particleReplay(2, 7)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The generator is reseeded to the same value, so the replay repeats exactly the draws the
        // routine made for its one object.
        for (uint32_t seed : {3u, 17u, 99u}) {
            Fresh();
            SeedRandom(seed);
            row.scatter(1);
            SeedRandom(seed);
            Expected e = row.replay();
            if (e.vx == 0) e.vx = 1; // a zero speed becomes 1
            if (e.vy == 0) e.vy = 1;
            const CMover& o = row.pool[0];
            ASSERT_TRUE(o.IsActive());
            EXPECT_EQ(o.x, e.x);
            EXPECT_EQ(o.y, e.y);
            EXPECT_DOUBLE_EQ(o.vx, e.vx);
            EXPECT_DOUBLE_EQ(o.vy, e.vy);
            EXPECT_DOUBLE_EQ(o.factorX, e.frictionX);
            EXPECT_DOUBLE_EQ(o.factorY, e.frictionY);
            EXPECT_DOUBLE_EQ(o.scale, e.scale);
        }
        Fresh();
        // The replays of debris and particles cover six draws, while a spawned object costs eight;
        // the other two are counted here but not replayed.
        EXPECT_EQ(DrawsMadeBy([&] { row.scatter(3); }), 3 * row.drawsWithSlot);
        // All slots but one taken: two objects are lost, their draws still made.
        Fresh();
        for (int i = 1; i < row.poolSize; i++) row.pool[i].active = 1;
        // Debris example: 8 + 2 x 6 = 20 draws.
        EXPECT_EQ(DrawsMadeBy([&] { row.scatter(3); }),
                  row.drawsWithSlot + 2 * row.drawsWithoutSlot);
    }
}

TEST_F(ParticleTest, DownwardSparksFallBetween41And159Tenths) {
    double lowest = 99, highest = 0;
    for (int i = 0; i < 40; i++) {
        Fresh();
        SeedRandom(i + 1);
        // Forty seeds of ten sparks give up to 400 vertical speeds; all must lie in 4.1 to 15.9,
        // and the lowest below 5 and highest above 15 show both ends of the range are reached.
        ScatterSparks(300, 200, 0, 0, 1, 1, 1, particle01, 10, true);
        for (CMover& o : gameWorld.effects) {
            if (!o.IsActive()) continue;
            lowest = std::min(lowest, o.vy);
            highest = std::max(highest, o.vy);
        }
    }
    EXPECT_GE(lowest, 4.1);
    EXPECT_LE(highest, 15.9);
    EXPECT_LT(lowest, 5);
    EXPECT_GT(highest, 15);
}

TEST_F(ParticleTest, AZeroSpeedStartsAtOneAndFrictionSlowsIt) {
    SpawnSpark(300, 200, 0, 0, 0.9, 0.95, 1, particle01);
    CMover& spark = gameWorld.effects[0];
    EXPECT_EQ(spark.vx, 1);
    EXPECT_EQ(spark.vy, 1);
    // One step moves x by the starting speed 1 before friction brings vx to 0.9.
    Step(&spark);
    EXPECT_EQ(spark.x, 301);
    EXPECT_DOUBLE_EQ(spark.vx, 0.9);
    EXPECT_DOUBLE_EQ(spark.scale, 0.95);
}

TEST_F(ParticleTest, ParticlesAnimateOneImageAFrameByTheSignOfTheirSpeeds) {
    for (double vy : {3.0, -3.0, 0.5, -0.5}) {
        Fresh();
        SpawnParticle(300, 200, 2, vy, 1, 1, 1, hahen_red, 1);
        CMover& p = gameWorld.particles[0];
        const int32_t first = p.imageIndex;
        EXPECT_LE(first, 16);
        Step(&p, 2);
        // Only the sign of vy sets the direction, 3.0 and 0.5 alike; adding 32 keeps the expected
        // index non-negative when it wraps below 0.
        const int32_t step = vy > 0 ? 1 : -1;
        EXPECT_EQ(p.imageIndex, (first + 2 * step + 32) % 32) << vy;
    }
}

TEST_F(ParticleTest, ParticlesFadeFromAge65AndAreGoneBy91) {
    // A tiny speed keeps the particle on the field, so only its age ends it.
    SpawnParticle(300, 200, 0.001, 0.001, 1, 1, 1, hahen_red, 1);
    CMover& p = gameWorld.particles[0];
    EXPECT_EQ(p.draw, DrawObjectRotatedShaken);
    Step(&p, 65);
    EXPECT_EQ(p.draw, DrawObjectFadedRotated);
    EXPECT_EQ(p.fade, 0);
    // Lifetime counts the frames left until the particle is gone: 26 after 65, so it ends at 91.
    EXPECT_EQ(Lifetime(&p), 91 - 65);
}

TEST_F(ParticleTest, AGatherSparkWithoutTargetStartsOffsetButHomesOnTheShipsCentre) {
    CMyShip& ship = gameWorld.playerShip;
    ship.x = 360;
    ship.y = 400;
    // The spark starts at the ship plus (10, 20) plus 100 along angle 0: (470, 420).
    SpawnGatherSpark(10, 20, 100, 0, 8, 1, particle03, nullptr, 0.26);
    CMover& spark = gameWorld.topEffects[0];
    EXPECT_EQ(spark.x, 470);
    EXPECT_EQ(spark.y, 420);
    Step(&spark, 2); // no acceleration on the first frame
    // Toward (360, 400), not toward the offset point (370, 420).
    EXPECT_LT(spark.vx, 0);
    EXPECT_LT(spark.vy, 0);
    EXPECT_EQ(spark.brightness, 20); // 5, doubling each frame
    EXPECT_LE(Lifetime(&spark), 31);
}

TEST_F(ParticleTest, AGatherSparkVanishesOnReachingItsTarget) {
    CMover& target = gameWorld.bosses[0];
    target.Init(300, 100, 0, 0, nullptr);
    SpawnGatherSpark(0, 0, 30, DegToRad(90), 10, 5, particle03, &target, 2);
    CMover& spark = gameWorld.topEffects[0];
    const int frames = Lifetime(&spark);
    // It reaches the target and deactivates within 10 frames, last seen within 10 pixels of the
    // target's y.
    EXPECT_LT(frames, 10);
    EXPECT_NEAR(spark.y, 100, 10);
}

TEST_F(ParticleTest, StreaksMoveAlongTheirDirectionFadedMoreInStage5) {
    SpawnStreak(300, -500, DegToRad(90), 10, 1, 1, 1, particle01);
    CMover& streak = gameWorld.effects[0];
    EXPECT_EQ(streak.fade, 150);
    Step(&streak);
    EXPECT_TRUE(streak.IsActive()); // far above the field, inside its margin
    // At 90 degrees the streak moves down by its speed: -500 + 10.
    EXPECT_NEAR(streak.y, -490, 1e-9);
    currentStage = 5;
    SpawnStreak(300, 0, 0, 10, 1, 1, 1, particle01);
    EXPECT_EQ(gameWorld.effects[1].fade, 200);
    // Spawning a streak makes no random draws.
    EXPECT_EQ(DrawsMadeBy([] { SpawnStreak(300, 0, 0, 10, 1, 1, 1, particle01); }), 0);
}

} // namespace

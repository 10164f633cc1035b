// Effect sprites: the brightness and scale each spawner starts with, and how
// the shared behaviours grow, shrink, fade and end them.
#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/world_draw.h"
#include "effect_fixture.h"
#include "presentation/effect_sprites.h"

namespace {

// Adds nothing to EffectTest; it only groups the sprite tests under one name.
class EffectSpriteTest : public EffectTest {};

TEST_F(EffectSpriteTest, SpawnersStartAtTheirBrightnessAndScale) {
    // One spawner call, the pool its object must land in, and the brightness and scale it must
    // start with.
    struct Row {
        const char* name;
        CMover* (*spawn)();
        CMover* pool;
        int32_t brightness;
        double scale;
    };
    // The first two rows differ only in scale: 1.5 gives brightness 200 and 1.51 gives 100, so 1.5
    // itself still counts as the brighter case. The custom and in-pool spawners take no scale and
    // start at 0.
    const Row rows[] = {
        {"light at 1.5", [] { return SpawnEffect(300, 200, redRing, 3, 17, 1.5, EffectGrowFade); },
         gameWorld.explosions, 200, 1.5},
        {"light at 1.51", [] { return SpawnEffect(300, 200, redRing, 3, 17, 1.51, EffectGrowFade); },
         gameWorld.explosions, 100, 1.51},
        {"bright", [] { return SpawnEffectBright(300, 200, redRing, 4, 18, 0.3, EffectBurst); },
         gameWorld.explosions, 255, 0.3},
        {"custom", [] { return SpawnEffectCustom(300, 200, light_W, 7, 17, EffectPop); },
         gameWorld.effects, 150, 0},
        {"in a pool", [] {
             // SpawnEffectIn hands back nothing that is checked here, so the lambda returns the
             // pool's first slot for the checks below.
             SpawnEffectIn(175, 40, light_W, 4, gameWorld.screenObjects, 22, EffectSwell);
             return &gameWorld.screenObjects[0];
         },
         gameWorld.screenObjects, 150, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty world, which is why every spawn is expected in slot 0 of
        // its pool.
        Fresh();
        CMover* o = row.spawn();
        ASSERT_EQ(o, &row.pool[0]);
        EXPECT_EQ(o->brightness, row.brightness);
        EXPECT_EQ(o->scale, row.scale);
        EXPECT_EQ(o->draw, DrawObjectAdditive);
        EXPECT_EQ(o->imageCount, 1);
        EXPECT_NEAR(o->angle, PI_F / 2, 1e-6);
    }
    // With every explosion slot taken, SpawnEffect returns nullptr instead of a sprite.
    Fill(gameWorld.explosions);
    EXPECT_EQ(SpawnEffect(300, 200, redRing, 3, 17, 1, EffectGrowFade), nullptr);
}

TEST_F(EffectSpriteTest, LightsGrowWhileTheyFade) {
    CMover* light = SpawnEffect(300, 200, redRing, 3, 17, 1, EffectGrowFade);
    EXPECT_EQ(Lifetime(light), 40);
    // The scale is multiplied by 1.02 on each of the 40 frames: 1.02 to the 40th is about 2.21.
    EXPECT_NEAR(light->scale, std::pow(1.02, 40), 1e-9); // about 2.2
    // Changing the fourth argument from 3 to 5 and the scale from 1 to 2 halves the life to 20
    // frames.
    light = SpawnEffect(300, 200, redRing, 5, 17, 2, EffectGrowFade);
    EXPECT_EQ(Lifetime(light), 20);
}

TEST_F(EffectSpriteTest, BurstsMoveTwiceAFrameAndGrowByTheirOddAges) {
    // firstFactors are the scale ratios of the first three steps. lifetime counts those steps plus
    // what Lifetime reports afterwards. finalGrowth is the end scale over the start scale 0.1,
    // within 0.5.
    struct Row {
        MoverRoutine behaviour;
        double firstFactors[3];
        int lifetime;
        double finalGrowth;
    };
    // The ratios are 1 plus a constant over the odd ages 1, 3, 5. EffectBurst uses 1.2: 2.2, 1.4,
    // 1.24. EffectBurstSlow uses 1: 2, 4/3, 1.2.
    const Row rows[] = {
        {EffectBurst, {2.2, 1.4, 1.24}, 14, 9.2},
        {EffectBurstSlow, {2, 4 / 3.0, 1.2}, 54, 13},
    };
    for (const Row& row : rows) {
        Fresh();
        CMover* burst = SpawnEffectBright(300, 200, redRing, 4, 17, 0.1, row.behaviour);
        // With vx 1 from x 300, three steps end at 306, two units a step.
        burst->vx = 1;
        double scale = burst->scale;
        for (double factor : row.firstFactors) {
            Step(burst);
            EXPECT_NEAR(burst->scale / scale, factor, 1e-9);
            scale = burst->scale;
        }
        EXPECT_EQ(burst->x, 306); // its velocity counts double
        EXPECT_EQ(3 + Lifetime(burst), row.lifetime);
        EXPECT_NEAR(burst->scale / 0.1, row.finalGrowth, 0.5);
    }
}

TEST_F(EffectSpriteTest, PopsAndSwellsHandOverToShrinking) {
    CMover* pop = SpawnEffectCustom(300, 200, light_W, 7, 17, EffectPop);
    // After five steps the scale is exactly 1.0.
    Step(pop, 5);
    EXPECT_NEAR(pop->scale, 1.0, 1e-9);
    EXPECT_EQ(pop->update, EffectPop); // 1.0 is not above 1
    Step(pop);
    // The sixth step passes the pop to EffectShrink, which then lasts 6 more frames.
    EXPECT_EQ(pop->update, EffectShrink);
    EXPECT_EQ(Lifetime(pop), 6);

    SpawnEffectIn(175, 40, light_W, 4, gameWorld.screenObjects, 22, EffectSwell);
    CMover& glow = gameWorld.screenObjects[0];
    // Six steps are enough for the swell to hand over to EffectShrink.
    Step(&glow, 6);
    EXPECT_EQ(glow.update, EffectShrink);
    EXPECT_EQ(glow.x, 175); // a swell does not move
    EXPECT_EQ(Lifetime(&glow), 1); // 0.3 less 0.2 is just below 0.1
}

TEST_F(EffectSpriteTest, TrailSegmentsTakeTheirOwnersSpeedAndAngleOnce) {
    CMover& laser = gameWorld.lockLasers[0];
    laser.Init(300, 200, 0, 0, nullptr);
    laser.angle = 1.25;
    for (double speed : {30.0, 10.0}) {
        laser.speed = speed;
        // Two segments are spawned from the same laser, first at speed 30, then at speed 10. The
        // faster one starts at scale 1 and the slower at 0.5.
        SpawnTrailSegment(300, 200, blaster_release_type02Smork, 0, 17, EffectTrail, &laser);
    }
    CMover& fast = gameWorld.laserTrails[0];
    EXPECT_EQ(fast.scale, 1);
    EXPECT_EQ(gameWorld.laserTrails[1].scale, 0.5);
    // The first step switches the draw to the faded rotated one and copies the laser's angle.
    Step(&fast);
    EXPECT_EQ(fast.draw, DrawObjectFadedRotated);
    EXPECT_EQ(fast.angle, 1.25);
    laser.angle = 3; // read on the first frame only
    // The 17 frames include the step already taken.
    EXPECT_EQ(1 + Lifetime(&fast), 17);
    EXPECT_EQ(fast.angle, 1.25);
}

} // namespace

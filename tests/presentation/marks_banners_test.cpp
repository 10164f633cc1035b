// Shadows and marks, weather, banners and flashes, and the stage-5 gates,
// stepped through their behaviours: where they stand, how long they last,
// what they spawn and draw from the generator.
#include <vector>
#include "core/common_assets.h"
#include "core/hooks.h"
#include "core/stage_assets.h"
#include "core/world_draw.h"
#include "effect_fixture.h"
#include "platform/graphics.h"
#include "presentation/banners_flashes.h"
#include "presentation/effect_sprites.h"
#include "presentation/shadows_marks.h"
#include "presentation/stage_gates.h"

namespace {

// Owner re-initialises air enemy slot 0 at the given point and returns it as the object marks are
// attached to.
class MarkTest : public EffectTest {
protected:
    static CMover& Owner(double x, double y) {
        CMover& owner = gameWorld.airEnemies[0];
        owner.Init(x, y, 0, 0, nullptr);
        return owner;
    }
};

TEST_F(MarkTest, AShadowFallsByItsOwnersAltitudeAndEndsWithTheOwnersSlot) {
    CMover& owner = Owner(300, 200);
    owner.altitude = 50;
    owner.directionIndex = 7;
    // The third argument 5 leaves the shadow on a layer of its own; the 0 case follows below.
    CMover* shadow = AttachShadow(&owner, 0.8, 5);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(owner.shadow, shadow);
    EXPECT_EQ(shadow->serial, owner.serial);
    EXPECT_EQ(shadow->draw, DrawShadow);
    Step(shadow);
    // An altitude of 50 moves the shadow 50 right and twice that, 100, down from the owner at
    // (300, 200).
    EXPECT_EQ(shadow->x, 350);
    EXPECT_EQ(shadow->y, 300);
    EXPECT_EQ(shadow->imageIndex, 7);
    // Re-initialising the owner's slot makes the shadow's serial stale, so its next step removes
    // it.
    owner.Init(100, 100, 0, 0, nullptr); // the slot serves another object
    Step(shadow);
    EXPECT_FALSE(shadow->IsActive());

    // With 0 as the third argument the shadow sits on layer 17, is hidden while the ship is dead,
    // and ends through onDestroyed.
    CMover* ground = AttachShadow(&owner, 0.8, 0);
    EXPECT_EQ(ground->layer, 17);
    EXPECT_EQ(ground->draw, DrawShadowUnlessShipDead);
    ground->onDestroyed(ground);
    EXPECT_FALSE(ground->IsActive());
}

TEST_F(MarkTest, OptionShadowsKeepTheFormationAroundTheShipsShadowScaledDown) {
    CMyShip& ship = gameWorld.playerShip;
    ship.x = 300;
    ship.y = 400;
    ship.altitude = 20;
    COption& option = ship.options[0];
    option.Init(0, 0, 0, 0, nullptr);
    option.x = 260;
    option.y = 400;
    AttachShipShadow(&option, 0.5, 0, 0, 0);
    CMover& shadow = gameWorld.shadows[0];
    Step(&shadow);
    // The ship's shadow lies at 300 + 20. The option's offset of -40 is halved by the scale 0.5,
    // giving -20.
    EXPECT_EQ(shadow.x, 300 + 20 - 20);
    // The shadow falls twice the altitude, 2 * 20, below the ship, and the option's own y offset
    // is 0.
    EXPECT_EQ(shadow.y, 400 + 40);
    // A second attach while the first shadow lives adds no new shadow.
    AttachShipShadow(&option, 0.5, 0, 0, 0); // its shadow is still alive
    EXPECT_EQ(CountActive(gameWorld.shadows), 1);
}

TEST_F(MarkTest, TheTargetMarkFadesInHoldsAndFadesOut) {
    CMover& owner = Owner(300, 100);
    // The offset (0, -40) puts the mark at y 60 above an owner at 100.
    CMover* mark = AttachTargetMark(&owner, 0, -40);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->fade, 255);
    Step(mark, 64);
    // The fade value drops from 255 to 0 over 64 steps, and the mark stays at its offset the whole
    // time.
    EXPECT_EQ(mark->fade, 0);
    EXPECT_EQ(mark->y, 60);
    Step(mark, 119); // 120 frames at full strength, counting the first
    EXPECT_EQ(mark->fade, 0);
    EXPECT_EQ(Lifetime(mark), 51);

    mark = AttachTargetMark(&owner, 0, 0);
    // Once the owner has vanished, the mark ends on its next step.
    owner.Vanish();
    Step(mark);
    EXPECT_FALSE(mark->IsActive());
}

TEST_F(MarkTest, ADangerMarkHoldsItsScreenPlaceForItsDurationThenFades) {
    // Although the ground scrolls 3 a step sideways, x is still 250 after 45 steps: the mark keeps
    // its screen place.
    gameWorld.stageContext.scrollVX = 3;
    SpawnDangerMark(250, 300, 45);
    CMover& mark = gameWorld.upperEffects[0];
    EXPECT_EQ(mark.draw, DrawObjectFaded);
    Step(&mark, 45);
    EXPECT_EQ(mark.x, 250);
    EXPECT_EQ(mark.fade, 0);
    EXPECT_EQ(Lifetime(&mark), 51);
}

TEST_F(MarkTest, TireTracesFallBackToTheGroundEnemiesAndMoveWithTheGround) {
    // With scenery full, the trace is placed in ground enemy slot 0, appended to that list, and
    // takes no hits.
    Fill(gameWorld.scenery);
    CMover* trace = SpawnTireTrace(300, 100, 2, 96);
    ASSERT_EQ(trace, &gameWorld.groundEnemies[0]);
    EXPECT_EQ(gameWorld.groundEnemyList.back(), trace);
    EXPECT_EQ(trace->hitMode, HIT_NONE);
    gameWorld.stageContext.scrollVY = 2;
    Step(trace);
    // The trace moves with the ground scroll: vy 2 takes y from 100 to 102.
    EXPECT_EQ(trace->y, 102);
    Fill(gameWorld.groundEnemies);
    EXPECT_EQ(SpawnTireTrace(300, 100, 2, 96), nullptr);
}

TEST_F(MarkTest, BlastLinesRideTheirOwnerBrighteningUntilItIsGone) {
    CMover& owner = gameWorld.bosses[0];
    owner.Init(300, 200, 0, 0, nullptr);
    // The line is placed in the air enemies and rides the owner at the offset (30, -40), that is
    // (330, 160).
    AttachBlastLine(&owner, 30, -40, 1, 0.5, 19);
    CMover& line = gameWorld.airEnemies[0];
    EXPECT_EQ(gameWorld.airEnemyList.back(), &line);
    EXPECT_EQ(line.hitMode, HIT_NONE);
    Step(&line, 25);
    EXPECT_EQ(line.x, 330);
    EXPECT_EQ(line.y, 160);
    EXPECT_EQ(line.brightness, 200);
    Step(&line);
    // After reaching 200 at step 25 the brightness keeps rising by 1 a step.
    EXPECT_EQ(line.brightness, 201);
    owner.Vanish();
    Step(&line);
    EXPECT_FALSE(line.IsActive());
}

class BannerTest : public EffectTest {};

TEST_F(BannerTest, FlashesFadeFromTheirStartByTheStep) {
    SpawnScreenFlash(MakeColor(255, 0, 0), 0, 2, 17);
    CMover& flash = gameWorld.shadows[0];
    EXPECT_EQ(flash.layer, 17);
    // Both lives fit (255 - start) / step plus one frame. 255 / 2 rounded up is 128, giving 129;
    // (255 - 96) / 0.2 is 795, giving 796. The first flash has ended, so the second reuses slot 0.
    EXPECT_EQ(Lifetime(&flash), 129);
    SpawnScreenFlash(MakeColor(255, 255, 255), 96, 0.2, 3);
    EXPECT_NEAR(Lifetime(&flash), 796, 1);
}

TEST_F(BannerTest, TheWarningBannerGrowsSendsItsShockWavesAndLeaves) {
    ShowBossWarning();
    CMover& banner = gameWorld.screenObjects[0];
    ASSERT_EQ(banner.update, WarningBannerUpdate);
    std::vector<int32_t> shockWaveAges;
    int32_t fullSize = 0, exitAge = 0;
    // Notes the ages at which explosions appear, at which the scale first reaches 1, and at which
    // the exit behaviour takes over.
    while (banner.IsActive()) {
        const int before = CountActive(gameWorld.explosions);
        Step(&banner);
        if (CountActive(gameWorld.explosions) != before) shockWaveAges.push_back(banner.age);
        if (!fullSize && banner.scale == 1) fullSize = banner.age;
        if (!exitAge && banner.update == WarningBannerExit) exitAge = banner.age;
    }
    // Exactly one shock wave appears, at age 106, bringing three explosions and one shake.
    EXPECT_EQ(shockWaveAges, std::vector<int32_t>{106});
    EXPECT_EQ(CountActive(gameWorld.explosions), 3);
    EXPECT_EQ(gameWorld.explosions[0].layer, 18);
    EXPECT_EQ(gameWorld.explosions[0].update, EffectBurst);
    EXPECT_EQ(CountActive(gameWorld.shakes), 1);
    EXPECT_NEAR(fullSize, 103, 1);
    EXPECT_EQ(exitAge, 401);
    EXPECT_EQ(banner.age, 501);
}

TEST_F(BannerTest, BreakCaptionsSlideInFromTheirSideAndAway) {
    ShowBreakBanner(1);
    CMover& banner = gameWorld.screenObjects[0];
    banner.boxLeft = banner.boxRight = 128; // the box of its 256 x 64 picture
    banner.boxTop = banner.boxBottom = 32;
    EXPECT_EQ(banner.x, 775);
    EXPECT_EQ(banner.imageIndex, 1);
    Step(&banner, 19);
    // The first 19 steps cover about 296 and the next 21 only about 18 more, so the slide slows as
    // it nears its place.
    EXPECT_NEAR(775 - banner.x, 296, 1);
    Step(&banner, 21);
    EXPECT_NEAR(775 - banner.x, 296 + 18, 1);
    EXPECT_LT(Lifetime(&banner), 60);

    ShowBreakBanner(5); // no such caption
    EXPECT_EQ(CountActive(gameWorld.screenObjects), 0);
}

TEST_F(BannerTest, CloudPuffsDrawAMirrorFlagAndAreTintedInStage5) {
    currentStage = 5;
    // Stage 5 makes the puff draw tinted, using one random draw. Its image index is the last
    // argument, 2.
    EXPECT_EQ(DrawsMadeBy([] { SpawnCloudPuff(300, -200, 0, 2, 1, 4, 100, cloud01, 2); }), 1);
    CMover& puff = gameWorld.scenery[0];
    EXPECT_EQ(puff.fade, 50);
    EXPECT_EQ(puff.draw, DrawCloudPuffTinted);
    EXPECT_EQ(puff.imageIndex, 2);

    currentStage = 4;
    SpawnCloudPuff(300, 100, 0, 0, 1, 4, 0, cloudSmork, 0);
    // Outside stage 5 the puff uses the plain faded draw and lasts 51 frames.
    EXPECT_EQ(gameWorld.scenery[1].draw, DrawObjectFaded);
    EXPECT_EQ(Lifetime(&gameWorld.scenery[1]), 51);
}

TEST_F(BannerTest, LightningDrawsItsMirrorThenItsRumbleAndFadesIn51Frames) {
    // Lightning makes two random draws and lasts 51 frames.
    EXPECT_EQ(DrawsMadeBy([] { SpawnLightning(300, 200, 1, 2); }), 2);
    EXPECT_EQ(Lifetime(&gameWorld.scenery[0]), 51);
}

class GateTest : public EffectTest {
protected:
    // savedCancel_ holds the cancelBullets hook from when the fixture was built. It is put back
    // here because one test replaces it.
    void TearDown() override {
        gameHooks.cancelBullets = savedCancel_;
        EffectTest::TearDown();
    }
    // One step of the world for the background layers: update, then scroll.
    static void WorldStep() {
        // Runs the update of every active background layer before the scroll advances, as the
        // world does.
        for (CMover& o : gameWorld.backgroundLayers)
            if (o.IsActive()) o.update(&o);
        gameWorld.stageContext.Advance();
    }
    decltype(gameHooks.cancelBullets) savedCancel_ = gameHooks.cancelBullets;
};

// Collects the gates handed to the replaced hook. The hook lambda captures nothing, so it records
// here, and the test clears this first.
std::vector<CMover*> cancellingGates;

TEST_F(GateTest, TheHorizontalGateOpensPastItsMarkAndStaysOpen) {
    StageContext& stage = gameWorld.stageContext;
    stage.scrollY = 4160;
    stage.scrollVY = 0.4;
    // The gate starts 4160 into a scroll moving 0.4 a step.
    SpawnShutterH(65, -3726, 4);
    CMover& gate = gameWorld.backgroundLayers[0];
    EXPECT_EQ(gate.layer, 4);
    EXPECT_EQ(gate.factorX, 0);
    int shakes = 0, steps = 0;
    // Steps until the gate reports open with timer 1, counting the steps that add a shake. Below a
    // scroll of 4180 the gate must stay shut.
    while (gate.timer == 0 && steps < 2000) {
        const int before = CountActive(gameWorld.shakes);
        WorldStep();
        steps++;
        shakes += CountActive(gameWorld.shakes) > before;
        if (stage.scrollY < 4180) {
            EXPECT_EQ(gate.factorX, 0);
        }
    }
    EXPECT_EQ(gate.timer, 1);
    EXPECT_GT(gate.factorX, 265);
    EXPECT_GT(shakes, 2);
    const double opening = gate.factorX, y = gate.y;
    // Once open, the gate keeps its opening width and only moves with the ground.
    WorldStep();
    EXPECT_EQ(gate.factorX, opening);
    EXPECT_DOUBLE_EQ(gate.y, y + 0.4); // it moves with the ground
}

TEST_F(GateTest, OfSixVerticalGatesOneCancelsTheBulletsOnceOpen) {
    cancellingGates.clear();
    gameHooks.cancelBullets = [](CMover* source, int32_t frames, uint8_t homing, int32_t level) {
        EXPECT_EQ(frames, 256);
        EXPECT_EQ(homing, 0);
        EXPECT_EQ(level, 1);
        cancellingGates.push_back(source);
    };
    StageContext& stage = gameWorld.stageContext;
    stage.scrollY = 7100; // past 6000: twice as fast
    stage.scrollVY = 0.4;
    for (double y : {-320, -240, -160})
        for (int32_t finalLayer : {2, 22}) SpawnShutterV(360, y, finalLayer);
    CMover* gates = gameWorld.backgroundLayers;
    for (int i = 0; i < 6; i++) EXPECT_EQ(gates[i].layer, 1);
    WorldStep();
    // The first step already opens the gate by 0.6 across and 0.52 down.
    EXPECT_DOUBLE_EQ(gates[0].factorX, 0.6);
    EXPECT_DOUBLE_EQ(gates[0].factorY, 0.52);
    // Steps until the first gate opens, capped at 400 steps.
    for (int step = 0; step < 400 && gates[0].timer == 0; step++) WorldStep();
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(gates[i].timer, 1);
        EXPECT_EQ(gates[i].layer, i % 2 ? 22 : 2);
    }
    ASSERT_EQ(cancellingGates.size(), 1u);
    // Only one gate calls the hook, and its serial is a multiple of 6.
    EXPECT_EQ(cancellingGates[0]->serial % 6, 0);
}

} // namespace

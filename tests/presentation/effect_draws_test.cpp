// The effect draws on the pixels of the headless back buffer: what the effect
// level leaves of a lock-laser hit, when shadows are skipped, the banner's
// picture; and that no draw takes a number from the game's generator.
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include "core/common_assets.h"
#include "core/config_file.h"
#include "core/field.h"
#include "core/headless_game.h"
#include "core/hooks.h"
#include "core/stage_assets.h"
#include "core/world_draw.h"
#include "effect_fixture.h"
#include "presentation/banners_flashes.h"
#include "presentation/captions.h"
#include "presentation/explosions.h"
#include "presentation/hit_blasts.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "presentation/stage_gates.h"

namespace {

// These are opaque ARGB colours, with the alpha byte at FF.
constexpr uint32_t RED = 0xFFFF0000u, BLUE = 0xFF0000FFu, GREEN = 0xFF00FF00u, YELLOW = 0xFFFFFF00u;

// Each of these takes one 8-bit channel from an ARGB pixel, so a probe can ask whether a given
// picture's colour reached that point.
uint32_t Red(uint32_t argb) { return argb >> 16 & 0xFF; }
uint32_t Green(uint32_t argb) { return argb >> 8 & 0xFF; }
uint32_t Blue(uint32_t argb) { return argb & 0xFF; }

class EffectDrawTest : public LoopTest {
protected:
    // Zeroing the shake and clipping to the whole screen make each draw land at the coordinates
    // the probes expect.
    void SetUp() override {
        LoopTest::SetUp();
        ResetWorld();
        shakeX = shakeY = 0;
        savedLevel_ = config.effectLevel;
        SetDrawClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    // TearDown restores the effect level and puts back every table entry that Picture replaced.
    void TearDown() override {
        config.effectLevel = savedLevel_;
        for (auto& [table, handle] : replaced_) *table = handle;
        LoopTest::TearDown();
    }
    // Loads a one-colour picture into a table entry for this test.
    void Picture(ImageHandle* entry, int w, int h, uint32_t argb) {
        // The name is numbered by the count of replacements so far, so each picture in a test gets
        // a file of its own.
        const std::string name = "picture" + std::to_string(replaced_.size()) + ".png";
        WritePng(name, w, h, argb);
        // The old handle is recorded before it is overwritten, so that TearDown can restore it.
        replaced_.push_back({entry, *entry});
        *entry = LoadImageFile(name.c_str(), 0);
        // A failure here only ends this helper, so each caller wraps it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_GE(*entry, 0);
    }
    static uint32_t Px(int x, int y) { return plat::test::BackBufferPixel(x, y); }

    int32_t savedLevel_ = 4;
    std::vector<std::pair<ImageHandle*, ImageHandle>> replaced_;
};

TEST_F(EffectDrawTest, TheEffectLevelLeavesOnlyTheRingsOfALockLaserHit) {
    ASSERT_NO_FATAL_FAILURE(Picture(&blasterBlast01[0], 40, 10, RED));
    ASSERT_NO_FATAL_FAILURE(Picture(&breakBlasterBlast01[0], 40, 10, RED));
    ASSERT_NO_FATAL_FAILURE(Picture(&breakBlasterBlast01[1], 20, 20, YELLOW));
    ASSERT_NO_FATAL_FAILURE(Picture(&redRing[0], 8, 8, GREEN));
    ASSERT_NO_FATAL_FAILURE(Picture(&redRing[1], 8, 8, BLUE));
    struct Row {
        bool breakLook;
        int32_t level, age;
        bool blast, light;
    };
    // Each row gives the look, the effect level, the blast's age, and whether the blast picture
    // and the light picture should show. The rings are expected in every row.
    const Row rows[] = {
        {false, 1, 0, false, false}, {false, 2, 0, true, false}, {true, 2, 0, false, true},
        {true, 3, 0, true, true},    {true, 3, 1, true, false},
    };
    for (const Row& row : rows) {
        // The trace number encodes the row. For example, 131 means the break look at level 3 and
        // age 1.
        SCOPED_TRACE(row.level * 10 + row.age + (row.breakLook ? 100 : 0));
        ResetWorld();
        config.effectLevel = row.level;
        if (row.breakLook) SpawnBreakLaserHitBlast(300, 200, 0, 0);
        else SpawnLaserHitBlast(300, 200, 0, 0);
        CMover& blast = gameWorld.laserHitBursts[0];
        // The angle is fixed at 0 so that the blast lies along x, where the probes at x offsets
        // from 300 look for it.
        blast.angle = 0;
        blast.age = row.age;
        // Clearing before each draw means a lit probe can only come from this row's blast.
        ClearScreen();
        blast.draw(&blast);
        if (row.breakLook) {
            EXPECT_EQ(Red(Px(314, 200)) > 0, row.blast);  // the blast only
            EXPECT_EQ(Red(Px(300, 208)) > 0, row.light);  // the light only
            EXPECT_GT(Green(Px(300, 200)), 0u);           // the red ring
        } else {
            EXPECT_EQ(Red(Px(305, 200)) > 0, row.blast);
            EXPECT_GT(Blue(Px(300, 200)), 0u); // the blue rings
        }
    }
}

TEST_F(EffectDrawTest, ShadowsAboveTheirOwnersHeightAndOfADeadShipAreNotDrawn) {
    ImageHandle silhouette[1] = {-1};
    ASSERT_NO_FATAL_FAILURE(Picture(&silhouette[0], 64, 64, 0xFF808080u));
    CMover& owner = gameWorld.airEnemies[0];
    // The owner's y is then moved so that the probe at (300, 5) is either covered by the shadow or
    // not.
    owner.Init(300, 0, 0, 0, nullptr); // a 10 x 10 box
    owner.shadowImages = silhouette;
    CMover* shadow = AttachShadow(&owner, 1, 17);
    ASSERT_NE(shadow, nullptr);
    for (double y : {-9.0, -11.0}) {
        owner.y = y;
        shadow->update(shadow);
        ClearScreen();
        shadow->draw(shadow);
        // At -9 the shadow is drawn, and at -11 it is not, so the cut-off lies between the two.
        EXPECT_EQ(Px(300, 5) != 0xFF000000u, y > -10) << y;
    }
    CMyShip& ship = gameWorld.playerShip;
    // The ship's routine is saved so that it can be put back after it is swapped for the respawn
    // wait.
    const ShipRoutine process = ship.processRoutine;
    CMover* shipShadow = AttachShadow(&owner, 1, 0);
    owner.y = 100;
    // One update moves the shadow to the owner's new y of 100 before it is drawn.
    shipShadow->update(shipShadow);
    // While the ship's routine is gameHooks.shipRespawnWait, this shadow draws nothing.
    ship.processRoutine = gameHooks.shipRespawnWait;
    ClearScreen();
    shipShadow->draw(shipShadow);
    EXPECT_EQ(Px(300, 100), 0xFF000000u);
    ship.processRoutine = process;
    shipShadow->draw(shipShadow);
    EXPECT_NE(Px(300, 100), 0xFF000000u);
}

TEST_F(EffectDrawTest, TheWarningBannerShowsItsCaptionBandOverTheField) {
    for (int i = 0; i < 4; i++) ASSERT_NO_FATAL_FAILURE(Picture(&warning2[i], 380, 88, 0xFF808080u));
    ShowBossWarning();
    CMover& banner = gameWorld.screenObjects[0];
    // After 250 updates the banner has reached the phase that the probes test.
    for (int i = 0; i < 250; i++) banner.update(&banner);
    ClearScreen();
    banner.draw(&banner);
    int lit = 0;
    // The column at x 360 is sampled every 4 pixels from y 100 to 176, which gives 20 samples.
    // More than 15 must be lit, while y 300, below the band, stays black.
    for (int y = 100; y < 180; y += 4) lit += Px(360, y) != 0xFF000000u;
    EXPECT_GT(lit, 15);
    EXPECT_EQ(Px(360, 300), 0xFF000000u);
}

// This draws the active objects among the first 16 slots of a pool, or among fewer when the pool
// is smaller.
template <class T, size_t N>
void DrawFirstSlots(T (&pool)[N]) {
    for (size_t i = 0; i < 16 && i < N; i++)
        if (pool[i].IsActive()) pool[i].draw(&pool[i]);
}

// Drawing happens outside the logic steps: a draw that took numbers from the
// generator would make replays drift with the frame rate.
TEST_F(EffectDrawTest, NoEffectDrawTakesANumberFromTheGenerator) {
    for (int i = 0; i < 4; i++) ASSERT_NO_FATAL_FAILURE(Picture(&warning2[i], 380, 88, 0xFF808080u));
    ASSERT_NO_FATAL_FAILURE(Picture(&targetMark[0], 128, 88, 0xFF808080u));
    CMover& owner = gameWorld.bosses[0];
    owner.Init(300, 200, 0, 0, nullptr);
    owner.shadowImages = targetMark;
    // Ship type 2 is set before the spawns run, so that the spawns which read the player's ship
    // see it.
    gameWorld.playerShip.shipType = 2;
    const std::vector<std::function<void()>> spawns = {
        [] { SpawnExplosion(300, 200, 0, 0, 1, 2, 17, blast01); },
        [] { SpawnFireSmoke(300, 200, 0, 0, 1, 17); },
        [] { SpawnLaserHitBlast(300, 200, 0, 0); },
        [] { SpawnBreakLaserHitBlast(300, 200, 0, 0); },
        [] { SpawnShipExplosion(300, 200, 0, 0); },
        [] { ScatterParticles(300, 200, 4, 1, 1, 1, hahen_red, 1, 4); },
        [] { ScatterDebris(300, 200, 4, 4, 1, 1, 1, hahen_red, 1, 4); },
        [&] { AttachShadow(&owner, 1, 0); },
        [&] { AttachTargetMark(&owner, 0, 0); },
        [&] { AttachBlastLine(&owner, 0, 0, 1, 1, 19); },
        [] { SpawnDangerMark(300, 200, 45); },
        [] { ShowBossWarning(); },
        [] { ShowBreakBanner(0); },
        [] { SpawnLightning(300, 200, 1, 2); },
        [] { SpawnCloudPuff(300, 200, 0, 0, 1, 4, 50, cloud01, 0); },
        [] { SpawnScreenFlash(MakeColor(255, 255, 255), 0, 2, 17); },
        [] { SpawnScorePopup(&gameWorld.playerShip, 20); },
        [] { SpawnStarCountPopup(300, 200, 0, -1, 1, 50, font_0123456789_itemGet); },
        [] { ShowPickupCaption(300, 200, directFont, 0); },
        [] { SpawnShutterH(65, 200, 4); },
        [] { SpawnShutterV(360, 200, 22); },
    };
    for (const auto& spawn : spawns) spawn();
    const auto drawAll = [] {
        DrawFirstSlots(gameWorld.explosions);
        DrawFirstSlots(gameWorld.effects);
        DrawFirstSlots(gameWorld.particles);
        DrawFirstSlots(gameWorld.flashes);
        DrawFirstSlots(gameWorld.laserHitBursts);
        DrawFirstSlots(gameWorld.shadows);
        DrawFirstSlots(gameWorld.upperEffects);
        DrawFirstSlots(gameWorld.screenObjects);
        DrawFirstSlots(gameWorld.scenery);
        DrawFirstSlots(gameWorld.starPopups);
        DrawFirstSlots(gameWorld.backgroundLayers);
        DrawFirstSlots(gameWorld.airEnemies);
    };
    // Each pass must take no numbers: DrawsMadeBy reports how far the generator moved during the
    // draws. Setting the ages every 3 frames up to 477 walks the banners through all of their
    // phases.
    for (int age = 0; age < 480; age += 3) {
        EXPECT_EQ(DrawsMadeBy(drawAll), 0) << age;
        for (CMover& o : gameWorld.screenObjects)
            if (o.IsActive()) o.age = age; // the banner through all its phases
        // At age 402 the warning banner is switched to WarningBannerExit, so the later passes also
        // draw its exit phase.
        if (age == 402) gameWorld.screenObjects[0].update = WarningBannerExit;
    }
}

} // namespace

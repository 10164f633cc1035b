// Scenery and map objects, wreck marks, and the stage-1 cannon cover that
// opens into a hatch which releases and re-arms a ground cannon.
#include "core/common_assets.h"
#include "core/stage_assets.h"
#include "core/world_draw.h"
#include "enemies/cannon_hatch.h"
#include "enemies/scenery.h"
#include "enemy_fixture.h"

namespace {

// Adds helpers that step the pools these objects live in and find the hatch and the ground cannon
// by their update routine, since neither is returned to the test when it appears.
class SceneryTest : public EnemyTest {
protected:
    // One world step of the pools these objects live in, in the world's order.
    static void WorldStep(int32_t times = 1) {
        // Scenery runs before groundParts, so a hatch that a cover puts into groundParts is
        // updated later in the same call; the cover test counts on this when it expects the new
        // hatch to have already moved one scroll step.
        for (int32_t i = 0; i < times; i++) {
            UpdatePool(gameWorld.backgroundLayers);
            UpdatePool(gameWorld.scenery);
            UpdatePool(gameWorld.groundEnemies);
            UpdatePool(gameWorld.groundParts);
            UpdatePool(gameWorld.airParts);
        }
    }
    // The first active ground part running CannonHatchUpdate, or nullptr; once the hatch has
    // released its cannon it is gone from the pool, so this gives nullptr until that cannon is
    // destroyed.
    static CMover* Hatch() {
        for (CEnemy& p : gameWorld.groundParts)
            if (p.IsActive() && p.update == CannonHatchUpdate) return &p;
        return nullptr;
    }
    // The same search over groundEnemies for a MapCannon01Update object; nullptr while the cannon
    // is still inside its hatch.
    static CMover* Cannon() {
        for (CEnemy& e : gameWorld.groundEnemies)
            if (e.IsActive() && e.update == MapCannon01Update) return &e;
        return nullptr;
    }
    // Steps until a hatch is there; the count of steps, or -1.
    static int32_t StepsUntilHatch(int32_t cap) {
        // Counting from 1 makes the result the number of WorldStep calls made, including the one
        // on which the hatch showed up; the world is left advanced by that many steps either way.
        for (int32_t i = 1; i <= cap; i++) {
            WorldStep();
            if (Hatch()) return i;
        }
        return -1;
    }
};

TEST_F(SceneryTest, CoverOpensAtItsDelayAndPutsItsHatchAboveItself) {
    struct Case {
        int32_t delay;
        double openAt; // the y past which it starts to open
    };
    // openAt is 50 plus the delay written into the cover's timer, so each case checks that the
    // delay postpones the opening by the same number of pixels of travel.
    for (const Case c : {Case{0, 50}, Case{50, 100}}) {
        ResetAll();
        gameWorld.stageContext.scrollVY = 1;
        CMover* cover = SpawnCannonCover(300, 40);
        ASSERT_NE(cover, nullptr);
        // 16 is also the layer the row spawn of type 31 gives this cover in the spawning test.
        EXPECT_EQ(cover->layer, 16);
        // Overwriting the timer after the spawn is how each case sets its delay.
        cover->timer = c.delay;
        int32_t opened = -1;
        // Stops at the first step whose update has become CannonCoverOpen; if that never happens
        // within 200 steps, opened stays -1 and the assert below ends the case.
        for (int32_t i = 0; i < 200 && opened < 0; i++) {
            WorldStep();
            if (cover->update == CannonCoverOpen) opened = i;
        }
        ASSERT_GE(opened, 0) << c.delay;
        EXPECT_EQ(cover->y, c.openAt + 1) << c.delay;
        // The hatch appears on the 8th step after the one on which the cover started to open; by
        // then the cover only scrolls and keeps image 8.
        EXPECT_EQ(StepsUntilHatch(20), 8) << c.delay;
        EXPECT_EQ(cover->imageIndex, 8); // open, and it stays so
        EXPECT_EQ(cover->update, ScrollWithGround);
        EXPECT_EQ(Hatch()->y, cover->y - 15 + 1); // it has taken its first step with the ground
        // These 30 steps give the hatch 31 updates, counting the one in its spawn step, which is
        // the same count after which the hatch test sees its cannon come out.
        WorldStep(30);
        // The cannon and its lock point.
        EXPECT_EQ(CountActive(gameWorld.groundParts) + CountActive(gameWorld.groundEnemies), 2);
    }
}

TEST_F(SceneryTest, HatchReleasesACannonThatRearmsWhenDestroyed) {
    gameWorld.stageContext.scrollVY = 0.5;
    SpawnCannonHatch(300, 100, 0);
    int32_t steps = 0;
    while (!Cannon() && steps < 100) {
        WorldStep();
        steps++;
    }
    EXPECT_EQ(steps, 31); // the first cannon of a cover
    // The hatch leaves the ground parts once its cannon is out.
    EXPECT_EQ(Hatch(), nullptr);
    CMover* cannon = Cannon();
    EXPECT_EQ(cannon->life, 480);
    EXPECT_EQ(cannon->imageIndex, 16);
    EXPECT_EQ(cannon->maxLocks, 0);
    const double y = cannon->y;
    // Damage equal to the cannon's 480 life destroys it, and the hatch comes back at the cannon's
    // last y.
    cannon->Damage(480, WEAPON_MAIN, 0);
    EXPECT_EQ(ScoreGained(), 940);
    ASSERT_NE(Hatch(), nullptr);
    EXPECT_EQ(Hatch()->y, y);
    steps = 0;
    while (!Cannon() && steps < 100) {
        WorldStep();
        steps++;
    }
    EXPECT_EQ(steps, 50); // its replacement, after the re-arm delay of 20
    EXPECT_DOUBLE_EQ(Cannon()->y, y + 50 * 0.5); // where the ground has carried the spot
}

TEST_F(SceneryTest, GroundCannonFiresByModeAndComesTougherForHighScores) {
    struct Case {
        int32_t mode, stage;
        int32_t volleys, perVolley; // within 120 steps
    };
    // At 55 steps per volley, 120 steps hold two volleys (55 and 110); at 35, they hold three (35,
    // 70 and 105).
    const Case cases[] = {
        {MODE_ORIGINAL, 1, 2, 1}, // every 55 steps
        {MODE_ORIGINAL, 3, 3, 1}, // every 35
        {MODE_UNLIMITED, 1, 8, 3},
        {MODE_SIMPLE, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ResetAll();
        gameMode = c.mode;
        currentStage = c.stage;
        SpawnMapCannon01(300, 150);
        int32_t volleys = 0, bullets = 0;
        for (int32_t i = 0; i < 120; i++) {
            // Taken before each step, so a step that adds several bullets counts as one volley.
            const int32_t before = Bullets();
            WorldStep();
            if (Bullets() > before) volleys++;
            // Ends as the number of bullets alive after 120 steps, which must equal volleys times
            // bullets per volley.
            bullets = Bullets();
        }
        EXPECT_EQ(volleys, c.volleys) << c.mode << " " << c.stage;
        EXPECT_EQ(bullets, c.volleys * c.perVolley) << c.mode;
    }
    // With runScore.high set to 41, the cannon spawns with 960 life, twice the 480 of the hatch
    // test.
    ResetAll();
    runScore.high = 41;
    SpawnMapCannon01(300, 150);
    EXPECT_EQ(Cannon()->life, 960);
}

TEST_F(SceneryTest, WreckMarkLiesOneLayerBelowWithTheGlowOfItsTable) {
    struct Case {
        ImageHandle* images;
        ImageHandle* glow;
        double scale;
        MoverRoutine draw;
    };
    // Each of the four breakMark tables pairs with its _r glow table and with DrawBreakMark, and
    // the 256 one is drawn at 0.6; any other table is drawn by DrawObject but still gets
    // breakMark48_r as its glow.
    const Case cases[] = {
        {breakMark48, breakMark48_r, 1, DrawBreakMark},
        {breakMark64, breakMark64_r, 1, DrawBreakMark},
        {breakMark128, breakMark128_r, 1, DrawBreakMark},
        {breakMark256, breakMark256_r, 0.6, DrawBreakMark},
        {hahen_red, breakMark48_r, 1, DrawObject}, // any other table: the plain image
    };
    for (const Case& c : cases) {
        ResetAll();
        // The last argument, 3, ends as layer 2, one below it.
        CMover* m = SpawnBreakMark(300, 200, c.images, 2, 1, 1, 3);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->layer, 2);
        EXPECT_EQ(m->shadowImages, c.glow);
        EXPECT_EQ(m->scale, c.scale);
        EXPECT_EQ(m->draw, c.draw);
        EXPECT_EQ(m->imageIndex, 2);
        EXPECT_EQ(m->onGround, 1);
    }
}

TEST_F(SceneryTest, MarkOnACarrierEndsInTheSameStepAsTheCarrier) {
    CMover* carrier = GroundOwner(300, 200, 5000);
    // On success the attach returns the carrier and puts the mark into the carrier's children at
    // index 3, the last argument.
    EXPECT_EQ(AttachBreakMarkToParent(carrier, 10, 20, breakMark48, 0, 1, 1, 5, 3), carrier);
    CMover* mark = carrier->children[3];
    ASSERT_NE(mark, nullptr);
    // The mark takes the carrier's 5000 life and is drawn only through drawAsPart, since its own
    // draw is DoNothing.
    EXPECT_EQ(mark->life, 5000);
    EXPECT_EQ(mark->drawAsPart, DrawBreakMarkPart);
    EXPECT_EQ(mark->draw, DoNothing);
    WorldStep();
    EXPECT_TRUE(mark->IsActive());
    // One WorldStep after the carrier vanishes, the mark is inactive too.
    carrier->Vanish();
    WorldStep();
    EXPECT_FALSE(mark->IsActive());
    // Attaching again, to the vanished carrier and with 16 as the last argument, yields nullptr.
    EXPECT_EQ(AttachBreakMarkToParent(carrier, 0, 0, breakMark48, 0, 1, 1, 5, 16), nullptr);
}

TEST_F(SceneryTest, CarMarkMovesWithItsCar) {
    CMover* car = GroundOwner(300, 200);
    car->vx = 1.5;
    // This call returns nothing, so the mark is read from groundParts[0], the first slot of a
    // fresh pool.
    AttachCarBreakMark(300, 210, breakMark_train02, 0, 1, 1, 5, car);
    CMover& mark = gameWorld.groundParts[0];
    WorldStep(4);
    // Four steps at the car's vx of 1.5 carry the mark from 300 to 306; its glow table is
    // breakMark_train02_r, chosen from its image table.
    EXPECT_DOUBLE_EQ(mark.x, 306);
    EXPECT_EQ(mark.shadowImages, breakMark_train02_r);
}

TEST_F(SceneryTest, MapPieceFollowsItsParentUntilItsTopPassesTheBottom) {
    CMover* strip = AllocObject(gameWorld.backgroundLayers);
    strip->Init(100, 0, 0, 0, nullptr);
    // The piece is placed at the strip's position plus (50, 400): with the strip at (100, 0), it
    // lands on (150, 400).
    CMover* piece = AttachMapPiece(strip, 50, 400, stage03_3D_screen01, 1, 4);
    ASSERT_NE(piece, nullptr);
    piece->boxTop = 30;
    MapPieceFollowParent(piece);
    EXPECT_TRUE(piece->IsActive()); // on the field, not gone at once
    EXPECT_EQ(piece->x, 150);
    EXPECT_EQ(piece->y, 400);
    // The piece's y is the strip's plus 400, so at strip y 110 the piece is at 510 and its top, 30
    // above, sits at 480; at 111 the top is at 481, past that line, and the piece ends.
    strip->y = 110; // its top edge on the bottom line
    MapPieceFollowParent(piece);
    EXPECT_TRUE(piece->IsActive());
    strip->y = 111;
    MapPieceFollowParent(piece);
    EXPECT_FALSE(piece->IsActive());
}

TEST_F(SceneryTest, BossCarrierShowsRisesAndStands) {
    gameWorld.stageContext.scrollVY = 1;
    SpawnMapObject(300, 260, bg_building2_bossCarrier, 0, 1, 1, 2, 0);
    CMover& carrier = gameWorld.backgroundLayers[0];
    EXPECT_EQ(carrier.update, Stage1BossCarrierMove);
    int32_t shownAt = -1, stoodAt = -1;
    // shownAt and stoodAt hold the first 1-based step on which the carrier had a draw routine
    // other than DoNothing, and a timer past 380.
    for (int32_t i = 1; i <= 600; i++) {
        WorldStep();
        if (shownAt < 0 && carrier.draw != DoNothing) shownAt = i;
        if (stoodAt < 0 && carrier.timer > 380) stoodAt = i;
    }
    // Past y 265 from its 6th step: hidden while its counter is 50 or less.
    EXPECT_EQ(shownAt, 5 + 51);
    // The standing phase is only checked to begin within 600 steps and to leave vy at 0.
    EXPECT_GT(stoodAt, 0);
    EXPECT_EQ(carrier.vy, 0);
}

TEST_F(SceneryTest, HatchShuttersSlideApartOnceOnTheScreen) {
    SpawnMapObject(300, 30, bg_building2_bossHatchShutter, 0, 1, 1, 4, 0);
    SpawnMapObject(340, 30, bg_building2_bossHatchShutter, 1, 1, 1, 4, 0);
    gameWorld.stageContext.scrollVY = 1;
    WorldStep(5);
    EXPECT_EQ(gameWorld.backgroundLayers[0].vx, 0); // still above y 35
    // After 15 steps in all, the shutter spawned with argument 0 slides left at -0.5 and the one
    // spawned with 1 slides right at 0.5; the x check shows the left one has already moved.
    WorldStep(10);
    EXPECT_EQ(gameWorld.backgroundLayers[0].vx, -0.5);
    EXPECT_EQ(gameWorld.backgroundLayers[1].vx, 0.5);
    EXPECT_LT(gameWorld.backgroundLayers[0].x, 300);
}

TEST_F(SceneryTest, MastsDrawTheirGlows) {
    // A pirror object gets DrawPirror as its draw routine, while its update only scrolls it with
    // the ground.
    SpawnMapObject(300, 30, pirror, 1, 4, 2, 4, 0);
    EXPECT_EQ(gameWorld.backgroundLayers[0].draw, DrawPirror);
    EXPECT_EQ(gameWorld.backgroundLayers[0].update, ScrollWithGround);
}

} // namespace

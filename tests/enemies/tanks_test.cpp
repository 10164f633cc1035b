// Tanks and spider walkers: body and part, the part's break, the wreck.
#include <functional>
#include <string>
#include <vector>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/stage_assets.h"
#include "core/world_draw.h"
#include "enemies/tanks.h"
#include "enemies/turrets.h"
#include "enemy_fixture.h"

namespace {

using Spawn = std::function<CMover*()>;

// One row per tank kind. Each row holds a spawn at (300, 150) with the DoNothing path, the score
// paid for the body, the damage to the body that breaks its part, and the score the part pays.
struct TankKind {
    const char* name;
    Spawn spawn;
    int32_t score, partLife, partScore;
};

// The table is built once and shared by the loops. spiderTank01 appears twice, with its fifth
// argument 0 for the plain kind and 1 for the V kind.
const std::vector<TankKind>& TankKinds() {
    static const std::vector<TankKind> kinds = {
        {"tank01", [] { return SpawnTank01(300, 150, 0, 0, DoNothing, 3, nullptr); }, 110, 80,
         220},
        {"tank02", [] { return SpawnTank02(300, 150, 0, 0, DoNothing, 3, nullptr); }, 800, 100,
         440},
        {"zakoTank03", [] { return SpawnZakoTank03(300, 150, 0, 0, DoNothing, 3, nullptr); },
         1600, 400, 440},
        {"spiderTank01",
         [] { return SpawnSpiderTank01(300, 150, 0, 0, DoNothing, 0, 3, nullptr); }, 390, 250,
         310},
        {"spiderTank01V",
         [] { return SpawnSpiderTank01(300, 150, 0, 0, DoNothing, 1, 3, nullptr); }, 390, 250,
         310},
        {"spiderTank02", [] { return SpawnSpiderTank02(300, 150, 0, 0, DoNothing, 3, nullptr); },
         1360, 600, 540},
    };
    return kinds;
}

class TankTest : public EnemyTest {
protected:
    // One world step of the ground pools: bodies, then their parts.
    static void GroundStep(int32_t times = 1) {
        // Each pass steps the bodies before the parts, so a part always reacts to the body's state
        // from the same pass.
        for (int32_t i = 0; i < times; i++) {
            UpdatePool(gameWorld.groundEnemies);
            UpdatePool(gameWorld.groundParts);
        }
    }
    // Every test resets the world before spawning, so the only part is slot 0 of the ground parts.
    static CMover& Part() { return gameWorld.groundParts[0]; }
    // Wrecks are counted as active scenery.
    static int32_t Marks() { return CountActive(gameWorld.scenery); }
};

// Damage goes to the body only. After partLife - 1 the part survives the step. One more point,
// from the lock laser, breaks the part on the next step, while the body fights on with its timer
// at 1. The part takes the body's last hit kind, and exactly one enemy counts as destroyed.
TEST_F(TankTest, PartBreaksWhenTheBodyHasLostItsLifeAndTheBodyFightsOn) {
    for (const TankKind& k : TankKinds()) {
        ResetAll();
        CMover* body = k.spawn();
        ASSERT_NE(body, nullptr) << k.name;
        EXPECT_EQ(Part().parent, body) << k.name;
        body->Damage(k.partLife - 1, WEAPON_MAIN, 0);
        GroundStep();
        EXPECT_TRUE(Part().IsActive()) << k.name;
        body->Damage(1, WEAPON_LOCK_LASER, 2);
        GroundStep();
        EXPECT_FALSE(Part().IsActive()) << k.name;
        EXPECT_TRUE(body->IsActive()) << k.name;
        EXPECT_EQ(body->timer, 1) << k.name; // it smokes from now on
        EXPECT_EQ(Part().lastHitKind, WEAPON_LOCK_LASER) << k.name; // the body's last hit
        EXPECT_EQ(enemiesDestroyed, 1) << k.name;
    }
}

// Destroying the body pays its score, makes explosions, and puts a wreck in scenery slot 0 at the
// body's x, 5 below its y and one layer under it. tank01 uses the 48 mark and every other kind the
// 64 mark.
TEST_F(TankTest, DestroyedBodyPaysExplodesAndLeavesAWreckWithItsPart) {
    for (const TankKind& k : TankKinds()) {
        ResetAll();
        CMover* body = k.spawn();
        const double x = body->x, y = body->y;
        const int32_t layer = body->layer;
        body->Damage(body->life, WEAPON_MAIN, 0);
        EXPECT_FALSE(body->IsActive()) << k.name;
        EXPECT_EQ(ScoreGained(), k.score) << k.name;
        EXPECT_GT(CountActive(gameWorld.explosions), 0) << k.name;
        const CMover& mark = gameWorld.scenery[0];
        ASSERT_TRUE(mark.IsActive()) << k.name;
        EXPECT_EQ(mark.x, x) << k.name;
        EXPECT_EQ(mark.y, y + 5) << k.name;
        EXPECT_EQ(mark.layer, layer - 1) << k.name;
        EXPECT_EQ(mark.images, k.name == std::string("tank01") ? breakMark48 : breakMark64);
        // The intact part goes with it in the same step, with its own reward.
        GroundStep();
        EXPECT_FALSE(Part().IsActive()) << k.name;
        EXPECT_EQ(ScoreGained(), k.score + k.partScore) << k.name;
        EXPECT_EQ(enemiesDestroyed, 2) << k.name;
    }
}

// zakoTank03's partLife of 400 breaks the turret. The only score is the turret's 440, and the only
// mark lies at the turret's own x and 5 below its y. The body lives on, smoking.
TEST_F(TankTest, ZakoTank03TurretLeavesTheWholeWreckAtItsPlace) {
    CMover* body = SpawnZakoTank03(300, 150, 0, 0, DoNothing, 3, nullptr);
    GroundStep();
    body->Damage(400, WEAPON_MAIN, 0);
    GroundStep();
    EXPECT_FALSE(Part().IsActive());
    EXPECT_EQ(ScoreGained(), 440);
    ASSERT_EQ(Marks(), 1);
    EXPECT_EQ(gameWorld.scenery[0].x, Part().x);
    EXPECT_EQ(gameWorld.scenery[0].y, Part().y + 5);
    EXPECT_EQ(body->timer, 1);
}

TEST_F(TankTest, BodyLeavingTheFieldTakesItsPartWithoutReward) {
    CMover* body = SpawnTank01(300, 150, 0, 20, DoNothing, 3, nullptr); // off to the right
    // The loop stops as soon as the body is gone, and the next step removes the part. Nothing
    // counts as destroyed and no wreck is left.
    for (int32_t i = 0; i < 60 && body->IsActive(); i++) GroundStep();
    EXPECT_FALSE(body->IsActive());
    GroundStep();
    EXPECT_FALSE(Part().IsActive());
    EXPECT_EQ(enemiesDestroyed, 0);
    EXPECT_EQ(Marks(), 0);
}

// A global counter that the path routine raises; each test that uses it resets it first.
int32_t pathCalls = 0;
void CountPath(CMover* body) {
    pathCalls++;
    body->vx = -1; // paths steer the body
}

// Scroll is 2 and speed 1, with an angle of π/2 passed in. The body's angle becomes π - π/2, and
// four steps call the path four times. y gains 4 × (1 + 2) = 12. x loses only 3, not 4, so one of
// the four steps moves without the -1 that the path sets.
TEST_F(TankTest, BodyDrivesWithTheMapTurnsAndRunsItsPath) {
    pathCalls = 0;
    gameWorld.stageContext.scrollVY = 2;
    CMover* body = SpawnTank02(300, 150, PI_F / 2, 1, CountPath, 3, nullptr);
    EXPECT_EQ(body->angle, PI_F - PI_F / 2);
    GroundStep(4);
    EXPECT_EQ(pathCalls, 4);
    EXPECT_NEAR(body->y, 150 + 4 * (1 + 2), 1e-9);
    EXPECT_NEAR(body->x, 300 - 3, 1e-6);
    EXPECT_EQ(body->imageIndex % 32, 4); // a direction image a step toward facing down
}

// The V walker draws on layer 5 and draws its cannon itself, so the cannon child draws nothing.
// spiderTank02, spawned with layer argument 7, ends on layer 9.
TEST_F(TankTest, WalkersDrawOnLayerFiveAndTheVKindDrawsItsCannon) {
    CMover* v = SpawnSpiderTank01(300, 150, 0, 0, DoNothing, 1, 3, nullptr);
    EXPECT_EQ(v->layer, 5);
    EXPECT_EQ(v->draw, DrawObjectAndPartDamaged);
    ASSERT_NE(v->children[0], nullptr);
    EXPECT_EQ(v->children[0]->draw, DoNothing);
    EXPECT_EQ(v->images, spiderTank01V_base);
    CMover* w = SpawnSpiderTank02(300, 150, 0, 0, DoNothing, 7, nullptr);
    EXPECT_EQ(w->layer, 9);
    // After 7 steps the direction index equals the image index.
    GroundStep(7);
    EXPECT_EQ(w->directionIndex, w->imageIndex); // the whole sheet, for a shadow
}

// With every ground enemy slot taken, no kind is made, and none of them leaves a part behind in
// the ground parts.
TEST_F(TankTest, FullGroundPoolSpawnsNothingAtAll) {
    Fill(gameWorld.groundEnemies);
    for (const TankKind& k : TankKinds()) EXPECT_EQ(k.spawn(), nullptr) << k.name;
    EXPECT_EQ(CountActive(gameWorld.groundParts), 0);
}

} // namespace

// The stage-3 plants: the utubokazura that opens when shot, and the flower
// turrets that sleep, bloom, fire and (the large one) wither.
#include "core/world_draw.h"
#include "enemies/enemy_bullets.h"
#include "enemies/flower_turrets.h"
#include "enemies/utubokazura.h"
#include "enemy_fixture.h"

namespace {

class PlantTest : public EnemyTest {
protected:
    // Steps until the predicate holds (at most cap steps); false if it never did.
    template <class F>
    static bool StepUntil(CMover* o, F done, int32_t cap = 1000) {
        for (int32_t i = 0; i < cap && o->IsActive(); i++) {
            if (done()) return true;
            Step(o);
        }
        return done();
    }
};

TEST_F(PlantTest, UtubokazuraNeverHitNeverFires) {
    CMover* p = SpawnUtubokazura(300, 100);
    ASSERT_NE(p, nullptr);
    Step(p, 600);
    EXPECT_EQ(Bullets(), 0);
    EXPECT_EQ(p->update, UtubokazuraClosed);
    EXPECT_EQ(p->imageIndex, 4);
}

// A hit opens the mouth a picture a step; fully open it spits once, closes
// four steps a picture and waits again. Hits while it is open change nothing.
TEST_F(PlantTest, UtubokazuraOpensWhenHitSpitsOnceAndCloses) {
    CMover* p = SpawnUtubokazura(300, 100);
    p->Damage(10, WEAPON_MAIN, 0);
    Step(p);
    EXPECT_EQ(p->update, UtubokazuraOpen);
    EXPECT_EQ(p->imageIndex, 3);
    Step(p, 2);
    p->Damage(10, WEAPON_MAIN, 0);
    Step(p);
    EXPECT_EQ(p->imageIndex, 0);
    EXPECT_EQ(Bullets(), 3);
    const CMover& b = gameWorld.enemyBullets[0];
    EXPECT_LT(b.vy, 0);            // thrown upward
    EXPECT_EQ(b.factorY, 0.05);    // and falling back
    EXPECT_EQ(b.onDestroyed, BulletMoveAccel);
    ASSERT_TRUE(StepUntil(p, [p] { return p->update == UtubokazuraClosed; }));
    EXPECT_EQ(p->age, 4 + 16 + 3); // open at 4, a picture every 4 steps, held 3 more
    EXPECT_EQ(p->imageIndex, 4);
    Step(p, 100);
    EXPECT_EQ(Bullets(), 3);
}

TEST_F(PlantTest, UtubokazuraSpitsByModeAndHeight) {
    const struct {
        int32_t mode;
        double plantY, shipY;
        int32_t bullets;
    } cases[] = {
        {MODE_ORIGINAL, 100, 460, 3}, {MODE_SIMPLE, 100, 460, 1},  {MODE_UNLIMITED, 100, 460, 6},
        {MODE_ORIGINAL, 250, 200, 0}, {MODE_SIMPLE, 200, 150, 0},  {MODE_UNLIMITED, 250, 200, 6},
        {MODE_ORIGINAL, 295, 460, 0}, {MODE_SIMPLE, 245, 460, 0},  // low on the screen
    };
    for (const auto& c : cases) {
        ResetAll();
        gameMode = c.mode;
        ParkShip(100, c.shipY);
        CMover* p = SpawnUtubokazura(300, c.plantY);
        p->Damage(1, WEAPON_MAIN, 0);
        Step(p, 40);
        EXPECT_EQ(Bullets(), c.bullets) << c.mode << " plant at " << c.plantY;
    }
}

TEST_F(PlantTest, SmallAndMediumFlowersSleepThenBloomHealingEveryStep) {
    for (auto spawn : {SpawnFlowerTurretS, SpawnFlowerTurretM}) {
        ResetAll();
        CMover* t = spawn(300, 10);
        Step(t, 50);
        EXPECT_EQ(t->hitMode, HIT_NONE); // above its line
        t->y = 100;
        ASSERT_TRUE(StepUntil(t, [t] { return t->hitMode == HIT_NORMAL; }, 500));
        Step(t, 10);
        ASSERT_LT(t->imageIndex, 16);
        t->Damage(t->life - 1, WEAPON_MAIN, 0);
        Step(t);
        EXPECT_EQ(t->life, t->maxLife); // the bloom heals it
        ASSERT_TRUE(StepUntil(t, [t] { return t->draw == DrawOpenFlowerTurret; }));
        EXPECT_EQ(t->imageIndex, 16);
        EXPECT_EQ(t->animFrames, 1);
    }
}

TEST_F(PlantTest, SmallFlowerHoldsFireNearTheShipMediumFiresAnywhere) {
    const struct {
        CMover* (*spawn)(double, double);
        int32_t mode;
        double x, y;
        int32_t bullets; // in the first 50 open steps
    } cases[] = {
        {SpawnFlowerTurretS, MODE_ORIGINAL, 300, 100, 9},
        {SpawnFlowerTurretS, MODE_ORIGINAL, 370, 400, 0}, // near the ship
        {SpawnFlowerTurretS, MODE_ORIGINAL, 175, 100, 0}, // outside 180..520
        {SpawnFlowerTurretS, MODE_UNLIMITED, 300, 100, 27},
        {SpawnFlowerTurretM, MODE_ORIGINAL, 370, 400, 48},
        {SpawnFlowerTurretM, MODE_UNLIMITED, 175, 100, 32},
        {SpawnFlowerTurretM, MODE_SIMPLE, 300, 100, 8},
    };
    for (const auto& c : cases) {
        ResetAll();
        gameMode = c.mode;
        CMover* t = c.spawn(c.x, c.y);
        ASSERT_TRUE(StepUntil(t, [t] { return t->draw == DrawOpenFlowerTurret; }));
        // From the next multiple of 50 on, one round of its fire.
        ASSERT_TRUE(StepUntil(t, [t] { return t->age % 50 == 0; }));
        const int32_t before = Bullets();
        Step(t, 50);
        EXPECT_EQ(Bullets() - before, c.bullets) << c.mode << " at " << c.x << "," << c.y;
    }
}

// Well inside the screen the large flower drops to a tenth of its life, the
// damage it took above the line too, and then withers 10 a step to 4760.
TEST_F(PlantTest, LargeFlowerDropsToATenthAndWithers) {
    const struct {
        int32_t mode;
        int32_t damageAbove;
        double line;
        int32_t atLine;
    } cases[] = {
        {MODE_ORIGINAL, 0, 150, 12500},
        {MODE_ORIGINAL, 5000, 150, 12000},
        {MODE_UNLIMITED, 0, 200, 18000},
    };
    for (const auto& c : cases) {
        ResetAll();
        gameMode = c.mode;
        CMover* t = SpawnFlowerTurretL(300, 100);
        Step(t, 100);
        t->Damage(c.damageAbove, WEAPON_MAIN, 0);
        ASSERT_TRUE(t->draw == DrawOpenFlowerTurret);
        EXPECT_EQ(t->maxLife, gameMode == MODE_UNLIMITED ? 180000 : 125000);
        t->y = c.line + 1;
        Step(t);
        EXPECT_EQ(t->life, c.atLine);
        EXPECT_EQ(t->maxLife, c.atLine);
        Step(t, 3);
        EXPECT_EQ(t->life, c.atLine - 30);
        Step(t, 2000);
        EXPECT_EQ(t->life, 4760);
        EXPECT_TRUE(t->IsActive());
    }
}

TEST_F(PlantTest, LargeFlowerBurnsNinetyOneStepsAfterItsDeath) {
    CMover* t = SpawnFlowerTurretL(300, 100);
    Step(t, 100);
    t->Damage(t->life, WEAPON_MAIN, 0);
    EXPECT_TRUE(t->IsActive());
    EXPECT_EQ(t->hitMode, HIT_NONE);
    EXPECT_EQ(t->update, FlowerTurretLDying);
    EXPECT_EQ(enemiesDestroyed, 1);
    Step(t, 90);
    EXPECT_TRUE(t->IsActive());
    Step(t);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(enemiesDestroyed, 1);
    EXPECT_GT(CountActive(gameWorld.explosions), 20);
}

TEST_F(PlantTest, DeadFlowersAndPlantsLeaveTheirMarks) {
    for (auto spawn : {SpawnFlowerTurretS, SpawnFlowerTurretM, SpawnUtubokazura}) {
        ResetAll();
        CMover* o = spawn(300, 100);
        o->Damage(o->life, WEAPON_MAIN, 0);
        EXPECT_FALSE(o->IsActive());
        EXPECT_EQ(enemiesDestroyed, 1);
        EXPECT_EQ(CountActive(gameWorld.scenery), 1);
    }
}

} // namespace

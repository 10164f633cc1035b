// The stage 1 boss's guns: what each fires per pattern code and game mode,
// the side parts' loss (also in the same pass as the body's death), and
// the cannons that share the body's damage.
#include <cmath>

#include "core/common_assets.h"
#include "core/world_update.h"
#include "enemies/enemy_lasers.h"
#include "stage_run.h"
#include "stages/stage1_boss_guns.h"
#include "stages/stage1_objects.h"

namespace {

// Fixture that spawns the stage 1 boss and picks out its two cannons among the ground parts and
// its two side parts among the ground enemies by their update routine, so each test can drive one
// gun on its own or step the whole world.
class Stage1BossGunsTest : public StageRun {
protected:
    void SetUp() override {
        StageRun::SetUp();
        Spawn(MODE_ORIGINAL);
    }
    // Spawn may run several times in one test; ResetWorld comes first so each call starts from an
    // empty world in the given mode.
    void Spawn(int32_t mode) {
        ResetWorld();
        gameMode = mode;
        body = SpawnStage1Boss(362, 250);
        ASSERT_NE(body, nullptr);
        // No IsActive check is made and each match overwrites the last, so if two parts share an
        // update, the later one in pool order is kept.
        for (CEnemy& e : gameWorld.groundParts) {
            if (e.update == Stage1BossSubCannonUpdate) sub = &e;
            if (e.update == Stage1BossMainCannonUpdate) mainCannon = &e;
        }
        for (CEnemy& e : gameWorld.groundEnemies) {
            if (e.update == Stage1BossLeftPartUpdate) left = &e;
            if (e.update == Stage1BossRightPartUpdate) right = &e;
        }
        ASSERT_TRUE(sub && mainCannon && left && right);
        // The ship sits at the boss's x, 190 below its spawn point (440 against 250).
        gameWorld.playerShip.x = 362;
        gameWorld.playerShip.y = 440;
    }
    // Both enemy bullet pools are summed so a volley counts wherever its bullets land.
    static int32_t Bullets() {
        return CountActive(gameWorld.enemyBullets) + CountActive(gameWorld.enemyBulletsLower);
    }
    static int32_t Lasers() { return CountActive(gameWorld.enemyLaserEmitters); }
    // What one step of the gun fires with the body at this code and age.
    int32_t Volley(CMover* gun, int32_t code, int32_t t, int32_t ownAge = 800) {
        VanishPool(gameWorld.enemyBullets);
        VanishPool(gameWorld.enemyBulletsLower);
        body->timer = code;
        body->age = t;
        gun->age = ownAge - 1;
        gun->update(gun);
        return Bullets();
    }
    // Unlike Volley, this runs the whole world, so body, cannons and side parts advance together
    // and deaths and wrecks are processed.
    static void WorldStep(int32_t times = 1) {
        for (int32_t i = 0; i < times; i++) UpdateWorld(&gameWorld);
    }
    CMover* body = nullptr;
    CMover* sub = nullptr;
    CMover* mainCannon = nullptr;
    CMover* left = nullptr;
    CMover* right = nullptr;
};

// Counts are written as sums of fans: code 11 in original gives 7 + 5 = 12. The wrong gun age
// (700), body age (58) or code (2) each give none.
TEST_F(Stage1BossGunsTest, SubCannonsFireTheirFansPerCodeAndMode) {
    struct Case {
        int32_t mode, code, t, ownAge, bullets;
    };
    const Case cases[] = {
        {MODE_ORIGINAL, 1, 57, 800, 5},          {MODE_ORIGINAL, 11, 57, 800, 7 + 5},
        {MODE_ORIGINAL, 21, 57, 800, 9 + 7 + 5}, {MODE_ORIGINAL, 1, 57, 700, 0},
        {MODE_ORIGINAL, 1, 58, 800, 0},          {MODE_ORIGINAL, 2, 57, 800, 0},
        {MODE_UNLIMITED, 1, 57, 10, 4 + 6 + 8 + 10}, {MODE_UNLIMITED, 21, 57, 10, 8 + 10 + 12 + 14 + 16 + 18 + 20 + 22},
        {MODE_SIMPLE, 1, 60, 800, 3},            {MODE_SIMPLE, 21, 60, 800, 5},
        {MODE_SIMPLE, 1, 57, 800, 0},
    };
    // A fresh boss per case keeps one case's state out of the next.
    for (const Case& c : cases) {
        Spawn(c.mode);
        EXPECT_EQ(Volley(sub, c.code, c.t, c.ownAge), c.bullets)
            << c.mode << " code " << c.code << " t " << c.t;
    }
}

// With the ship below at y 440 code 3 fires nothing; moved 20 right of the body and 100 above the
// sub cannon, it draws 4 + 6 + 8 + 10 = 28.
TEST_F(Stage1BossGunsTest, SubCannonsFireUpwardInUnlimitedCode3OnlyAtAShipAboveThem) {
    Spawn(MODE_UNLIMITED);
    gameWorld.playerShip.y = 440;
    EXPECT_EQ(Volley(sub, 3, 100, 16), 0);
    gameWorld.playerShip.x = body->x + 20;
    gameWorld.playerShip.y = sub->y - 100;
    EXPECT_EQ(Volley(sub, 3, 100, 16), 4 + 6 + 8 + 10);
}

// Simple mode shows the timing shift: code 2 fires nothing at t 20 but 5 at t 50.
TEST_F(Stage1BossGunsTest, MainCannonFiresLinesSpreadsAndRingsPerCodeAndMode) {
    struct Case {
        int32_t mode, code, t, ownAge, bullets;
    };
    const Case cases[] = {
        {MODE_ORIGINAL, 1, 10, 600, 3},     {MODE_ORIGINAL, 1, 50, 600, 0}, // turns away instead
        {MODE_UNLIMITED, 1, 10, 600, 9},    {MODE_ORIGINAL, 2, 20, 600, 5},
        {MODE_ORIGINAL, 12, 990, 600, 7},   {MODE_ORIGINAL, 22, 1001, 600, 11},
        {MODE_SIMPLE, 2, 20, 600, 0},       {MODE_SIMPLE, 2, 50, 600, 5},
        {MODE_UNLIMITED, 2, 20, 600, 15},   {MODE_ORIGINAL, 3, 3, 600, 3},
        {MODE_ORIGINAL, 23, 3, 600, 9},     {MODE_UNLIMITED, 3, 3, 600, 12},
        {MODE_SIMPLE, 3, 3, 600, 0},        {MODE_ORIGINAL, 1, 10, 300, 0}, // asleep
    };
    for (const Case& c : cases) {
        Spawn(c.mode);
        EXPECT_EQ(Volley(mainCannon, c.code, c.t, c.ownAge), c.bullets)
            << c.mode << " code " << c.code << " t " << c.t;
    }
}

TEST_F(Stage1BossGunsTest, LeftPartNeverFiresInSimple) {
    for (int32_t mode : {MODE_SIMPLE, MODE_ORIGINAL, MODE_UNLIMITED}) {
        Spawn(mode);
        EXPECT_EQ(Volley(left, 1, 40), mode == MODE_SIMPLE ? 0 : 8) << mode;
    }
}

// Emitters build up: 2 (4 in unlimited) after the first code 2 step, none more at 821, and only
// after another 98 window the total doubles.
TEST_F(Stage1BossGunsTest, RightPartFiresItsLasersOncePerCode2Window) {
    for (int32_t mode : {MODE_ORIGINAL, MODE_UNLIMITED}) {
        Spawn(mode);
        const int32_t lasers = mode == MODE_UNLIMITED ? 4 : 2;
        Volley(right, 98, 700);
        EXPECT_GT(CountActive(gameWorld.topEffects), 0); // the charge
        Volley(right, 2, 820);
        EXPECT_EQ(Lasers(), lasers);
        Volley(right, 2, 821);
        EXPECT_EQ(Lasers(), lasers);
        Volley(right, 98, 2700); // the next window re-arms it
        Volley(right, 2, 2820);
        EXPECT_EQ(Lasers(), 2 * lasers);
    }
}

// The 401 world steps carry the body past its untouchable rise, as the assert checks; one world
// step after each hit lets the cannons copy the body's life.
TEST_F(Stage1BossGunsTest, CannonsShareTheBodysDamageAndBlowUpWithIt) {
    WorldStep(401);
    ASSERT_EQ(body->hitMode, HIT_NORMAL);
    body->Damage(1000, WEAPON_MAIN, 0);
    WorldStep();
    EXPECT_EQ(sub->life, body->life);
    EXPECT_EQ(mainCannon->life, body->life);
    body->Damage(body->life, WEAPON_MAIN, 0);
    WorldStep();
    EXPECT_FALSE(sub->IsActive());
    EXPECT_FALSE(mainCannon->IsActive());
    EXPECT_EQ(left->update, Stage1BossPartWreck); // intact parts turn into wrecks
    EXPECT_EQ(left->hitMode, HIT_NONE);
}

// The part's death acts at once, without a world step: phase 2 at age 1400 and a fifth of the
// current life gone.
TEST_F(Stage1BossGunsTest, LosingASidePartMovesTheBodyOnAndLeavesAWreck) {
    WorldStep(1000);
    ASSERT_EQ(body->timer, 2); // the second attack of phase 1
    const int32_t life = body->life;
    const int32_t destroyed = enemiesDestroyed;
    right->Damage(right->life, WEAPON_MAIN, 0);
    EXPECT_EQ(body->update, Stage1BossPhase2);
    EXPECT_EQ(body->age, 1400);
    EXPECT_EQ(body->life, life - life / 5);
    EXPECT_EQ(enemiesDestroyed, destroyed + 1); // its 30000, while it stays as a wreck
    EXPECT_EQ(right->update, Stage1BossPartWreck);
    EXPECT_EQ(right->boxLeft, 40);
    // The wreck lasts 127 more steps and goes on the 128th.
    WorldStep(127);
    EXPECT_TRUE(right->IsActive());
    WorldStep();
    EXPECT_FALSE(right->IsActive()); // blown apart 128 steps on
}

// In a break burst the body and a side part can both die in one pass: the
// part's loss must leave the dying body alone, so that it sinks and drops
// its reward.
TEST_F(Stage1BossGunsTest, SidePartLostInTheBodysDeathPassLeavesTheWreckAlone) {
    // The body dies first, then the left part in the same pass, with no world step between, as in
    // a break burst.
    WorldStep(500);
    body->Damage(body->life, WEAPON_MAIN, 0);
    left->Damage(left->life, WEAPON_MAIN, 0);
    // The serial is kept because the wreck's slot may be reused after it goes, so activity alone
    // would not prove it left.
    const int32_t leftSerial = left->serial;
    EXPECT_EQ(body->update, Stage1BossDying);
    EXPECT_EQ(body->age, 0);
    EXPECT_EQ(body->life, 0);
    EXPECT_EQ(left->update, Stage1BossPartWreck);
    WorldStep(STAGE1_BOSS_DYING_STEPS - 1);
    EXPECT_TRUE(body->IsActive());
    EXPECT_EQ(body->update, Stage1BossDying);
    WorldStep();
    EXPECT_FALSE(body->IsActive());
    EXPECT_FALSE(left->IsActive() && left->serial == leftSerial); // blown apart meanwhile
}

} // namespace

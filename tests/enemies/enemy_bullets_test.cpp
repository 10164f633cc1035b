// Enemy bullets and fans, and the muzzle and charge flashes that come with them.
#include <cmath>
#include <vector>
#include "core/angles.h"
#include "core/common_assets.h"
#include "enemies/enemy_bullets.h"
#include "enemies/muzzle_flashes.h"
#include "enemy_fixture.h"

namespace {

// DegreesOf turns a bullet's velocity into a heading in degrees with atan2, so the range is -180
// to 180. Because Headings keeps slot order, the fan test also checks the order in which bullets
// are spawned.
class BulletTest : public EnemyTest {
protected:
    static double DegreesOf(const CMover& b) {
        return std::atan2(b.vy, b.vx) * 180 / PI_F;
    }
    // Headings of the live bullets of the main pool, in slot order.
    static std::vector<double> Headings() {
        std::vector<double> out;
        for (const CEnemyBullet& b : gameWorld.enemyBullets)
            if (b.IsActive()) out.push_back(DegreesOf(b));
        return out;
    }
};

TEST_F(BulletTest, FanIsSymmetricAboutItsAngleInOrderOfIncreasingAngle) {
    struct Case {
        int32_t count;
        std::vector<double> degrees;
    };
    // The spread is 10 degrees around 90. An odd count puts one shot on 90 (80, 90, 100). An even
    // count is offset by half a spread (75 to 105). One shot gives just the angle, and zero spawns
    // neither bullets nor flashes.
    const Case cases[] = {
        {3, {80, 90, 100}}, {4, {75, 85, 95, 105}}, {1, {90}}, {0, {}},
    };
    for (const Case& c : cases) {
        ResetAll();
        CMover* owner = AirOwner(300, 200);
        FireBulletFan(300, 200, DegToRad(90), 2, c.count, DegToRad(10), bullet09_R, 6, 1, 1.0, 0,
                      owner, 1, false);
        const std::vector<double> got = Headings();
        ASSERT_EQ(got.size(), c.degrees.size()) << c.count;
        for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], c.degrees[i], 1e-5) << c.count;
        // Each bullet of the fan brings one muzzle flash in topEffects.
        EXPECT_EQ(CountActive(gameWorld.topEffects), c.count); // one flash per shot
    }
}

TEST_F(BulletTest, GrowsInOverItsFirstStepsThenTakesItsPlainStep) {
    SpawnEnemyBulletRad(300, 100, DegToRad(90), 1, bullet45, 4, 1, 1.5, false);
    CEnemyBullet& b = gameWorld.enemyBullets[0];
    std::vector<double> drawn; // the scale each frame draws, before that frame's step
    std::vector<MoverRoutine> updates;
    for (int i = 0; i < 7; i++) {
        drawn.push_back(b.scale);
        updates.push_back(b.update);
        Step(&b);
    }
    // The scale is recorded before each step. It starts at a sixteenth of 1.5 (0.09375) and
    // doubles every step until the fifth draw reaches 1.5. The update stays BulletAppear for six
    // steps before switching to BulletStep.
    EXPECT_EQ(drawn, (std::vector<double>{0.09375, 0.1875, 0.375, 0.75, 1.5, 1.5, 1.5}));
    const MoverRoutine appear = BulletAppear, step = BulletStep;
    EXPECT_EQ(updates, (std::vector<MoverRoutine>{appear, appear, appear, appear, appear, appear,
                                                  step}));
    EXPECT_EQ(b.draw, DrawBullet);
}

TEST_F(BulletTest, VanishesMoreThan16PixelsOutsideTheField) {
    // Straight left at speed 1 (no rank bonus without stars).
    SpawnEnemyBulletDeg(155, 200, 180, 1, bullet45, 4, 1, 1);
    // Each bullet moves 1 to the left. The one starting at 155 lands on 154 and survives, while
    // the one starting at 154 lands on 153 and is removed.
    SpawnEnemyBulletDeg(154, 200, 180, 1, bullet45, 4, 1, 1);
    Step(&gameWorld.enemyBullets[0]);
    Step(&gameWorld.enemyBullets[1]);
    EXPECT_EQ(gameWorld.enemyBullets[0].x, 154);
    EXPECT_TRUE(gameWorld.enemyBullets[0].IsActive());
    EXPECT_EQ(gameWorld.enemyBullets[1].x, 153);
    EXPECT_FALSE(gameWorld.enemyBullets[1].IsActive());
}

TEST_F(BulletTest, DriftsWithTheShipDrivenScrollOnly) {
    StageContext& stage = gameWorld.stageContext;
    stage.scrollVX = 5;
    stage.scrollVX_ms = 2;
    CMover* owner = AirOwner(300, 200);
    FireBulletDeg(300, 200, 90, 1, bullet45, 4, 1, 1.0, 0, owner, 1);
    CMover& bullet = gameWorld.enemyBullets[0];
    CMover& flash = gameWorld.topEffects[0];
    // A heading of 90 gives no x speed of its own. The bullet shifts 2 a step, which is
    // scrollVX_ms alone, so 3 steps give 306. The flash shifts 7 a step, both scroll values
    // together, so 3 steps give 321.
    Step(&bullet, 3);
    Step(&flash, 3);
    EXPECT_DOUBLE_EQ(bullet.x, 306);
    EXPECT_DOUBLE_EQ(flash.x, 321); // flashes take the whole scroll
}

TEST_F(BulletTest, EachSpawnerTriesItsPools) {
    GameWorld& w = gameWorld;
    struct Case {
        const char* what;
        bool mainFull, lowerFull;
        void (*fire)(CMover* owner);
        int32_t inMain, inLower, flashes;
    };
    // inMain and inLower count the bullets each call adds to each pool. Every call adds exactly
    // one flash, even when no bullet finds a slot. The degree spawner falls back from the main
    // pool to the lower one. With its flag set, FireBulletWithFlash tries the lower pool first and
    // then the main pool. FireBehaviourBullet takes only the pool its flag picks, so no bullet is
    // added when that pool is full.
    const Case cases[] = {
        {"deg, main full", true, false,
         [](CMover* o) { FireBulletDeg(300, 100, 90, 1, bullet45, 4, 1, 1.0, 0, o, 1); }, 0, 1, 1},
        {"deg, both full", true, true,
         [](CMover* o) { FireBulletDeg(300, 100, 90, 1, bullet45, 4, 1, 1.0, 0, o, 1); }, 0, 0, 1},
        {"rad lower first", false, false,
         [](CMover* o) {
             FireBulletWithFlash(300, 100, 1, 1, bullet45, 4, 1, 1.0, 0, o, 1, true);
         }, 0, 1, 1},
        {"rad lower full", false, true,
         [](CMover* o) {
             FireBulletWithFlash(300, 100, 1, 1, bullet45, 4, 1, 1.0, 0, o, 1, true);
         }, 1, 0, 1},
        {"behaviour, lower full", false, true,
         [](CMover* o) {
             FireBehaviourBullet(300, 100, 1, 1, bullet45, 4, 1, 1.0, 0, o, 1, BulletMoveHooked,
                                 0, 0, true);
         }, 0, 0, 1},
        {"behaviour, main full", true, false,
         [](CMover* o) {
             FireBehaviourBullet(300, 100, 1, 1, bullet45, 4, 1, 1.0, 0, o, 1, BulletMoveHooked,
                                 0, 0, false);
         }, 0, 0, 1},
    };
    for (const Case& c : cases) {
        ResetAll();
        CMover* owner = AirOwner(300, 100);
        if (c.mainFull) Fill(w.enemyBullets);
        if (c.lowerFull) Fill(w.enemyBulletsLower);
        // The counts are taken after the pools are filled, so the differences below are only what
        // the call added.
        const int32_t main0 = CountActive(w.enemyBullets), lower0 = CountActive(w.enemyBulletsLower);
        c.fire(owner);
        EXPECT_EQ(CountActive(w.enemyBullets) - main0, c.inMain) << c.what;
        EXPECT_EQ(CountActive(w.enemyBulletsLower) - lower0, c.inLower) << c.what;
        EXPECT_EQ(CountActive(w.topEffects), c.flashes) << c.what;
    }
}

TEST_F(BulletTest, RankBonusRaisesTheRankedSpawnersOnly) {
    // A starTotal of 300000 adds 1 to the speed given to SpawnEnemyBulletDeg and
    // SpawnEnemyBulletRad, raising 2 to 3. FireBehaviourBullet keeps the speed of 2 it was given.
    starTotal = 300000; // one speed unit in the original mode
    CMover* owner = AirOwner(300, 100);
    SpawnEnemyBulletDeg(300, 100, 0, 2, bullet45, 4, 1, 1);
    SpawnEnemyBulletRad(300, 100, 0, 2, bullet45, 4, 1, 1, false);
    FireBehaviourBullet(300, 100, 0, 2, bullet45, 4, 1, 1.0, 0, owner, 1, BulletMoveHooked, 0, 0,
                        false);
    EXPECT_DOUBLE_EQ(gameWorld.enemyBullets[0].vx, 3);
    EXPECT_DOUBLE_EQ(gameWorld.enemyBullets[1].vx, 3);
    EXPECT_DOUBLE_EQ(gameWorld.enemyBullets[1].speed, 3);
    EXPECT_DOUBLE_EQ(gameWorld.enemyBullets[2].vx, 2);
}

TEST_F(BulletTest, BehaviourBulletKeepsItsBehaviourAfterAppearing) {
    CMover* owner = AirOwner(300, 100);
    FireBehaviourFan(300, 100, DegToRad(90), 1, 1, 0, bullet45, 4, 1, 1.0, 0, owner, 1,
                     BulletMoveAccel, 0, 0.1, false);
    CEnemyBullet& b = gameWorld.enemyBullets[0];
    const double turn = b.angle;
    Step(&b, 10);
    EXPECT_EQ(b.update, BulletMoveAccel);
    EXPECT_NEAR(b.vy, 2.0, 1e-9); // 1 plus ten steps of 0.1
    // Adding two full turns before fmod keeps the argument positive, so the expected angle wraps
    // into 0 to 2π after the -4.0 total turn.
    EXPECT_NEAR(b.angle, std::fmod(turn - 4.0 + 2 * TWO_PI_F, TWO_PI_F), 1e-9); // spins -0.4 a step
}

// Muzzle and charge flashes.
class FlashTest : public EnemyTest {};

TEST_F(FlashTest, EnemyFlashShrinksAndDimsAwayIn11Steps) {
    CMover* owner = AirOwner(300, 100);
    SpawnEnemyMuzzleFlash(300, 100, 0, 1.0, FLASH_BLUE, owner);
    CMover& f = gameWorld.topEffects[0];
    EXPECT_EQ(f.imageIndex, FLASH_BLUE);
    std::vector<int32_t> brightness;
    int32_t steps = 0;
    while (f.IsActive() && steps < 50) {
        brightness.push_back(f.brightness);
        Step(&f);
        steps++;
    }
    EXPECT_EQ(steps, 11);
    // Each step's brightness is the previous one times about 0.9, truncated: 255, then 229
    // (229.5), then 206 (206.1), then 185 (185.4).
    EXPECT_EQ(std::vector<int32_t>(brightness.begin(), brightness.begin() + 4),
              (std::vector<int32_t>{255, 229, 206, 185}));
}

TEST_F(FlashTest, ShipAndOptionFlashesFollowTheBreakState) {
    struct Case {
        int32_t breakState;
        int32_t shipBrightness;
        double shipScale, optionScale;
    };
    // The ship flash uses brightness 80 and scale 1.0 while the break is off or starting, and 100
    // and 1.2 in break mode and both double-break states. The option flash is enlarged only in
    // plain break mode, and its brightness is 64 in every case.
    const Case cases[] = {
        {BREAK_OFF, 80, 1.0, 1.0},       {BREAK_STARTING, 80, 1.0, 1.0},
        {BREAK_MODE, 100, 1.2, 1.2},     {DOUBLE_BREAK_STARTING, 100, 1.2, 1.0},
        {DOUBLE_BREAK_MODE, 100, 1.2, 1.0},
    };
    for (const Case& c : cases) {
        ResetAll();
        Ship().breakState = c.breakState;
        SpawnShipMuzzleFlash(300, 400, 270, 1.0, FLASH_RED, &Ship());
        SpawnOptionMuzzleFlash(300, 400, 0, 1.0, FLASH_RED, &Ship().options[0]);
        const CMover& ship = gameWorld.flashes[0];
        const CMover& option = gameWorld.flashes[1];
        EXPECT_EQ(ship.brightness, c.shipBrightness) << c.breakState;
        EXPECT_DOUBLE_EQ(ship.scale, c.shipScale) << c.breakState;
        EXPECT_EQ(option.brightness, 64) << c.breakState;
        EXPECT_DOUBLE_EQ(option.scale, c.optionScale) << c.breakState;
        EXPECT_EQ(ship.draw, DrawShipMuzzleFlash);
    }
}

TEST_F(FlashTest, PlayerFlashStaysAgainstTheScrollAndRidesItsOwner) {
    StageContext& stage = gameWorld.stageContext;
    stage.scrollVX = 3;
    stage.scrollVX_ms = 1;
    Ship().vx = 2;
    SpawnPlayerMuzzleFlash(300, 400, 0, 1.0, FLASH_GREEN, &Ship());
    CMover* owner = AirOwner(300, 100);
    owner->vx = 2;
    SpawnEnemyMuzzleFlashDeg(300, 100, 90, 1.0, FLASH_RED, owner);
    Step(&gameWorld.flashes[0], 2);
    Step(&gameWorld.topEffects[0], 2);
    // The player flash moves with its owner's vx of 2 only, reaching 304 after 2 steps. The enemy
    // flash adds the owner's 2 to both scroll values (3 and 1), moving 6 a step to reach 312.
    EXPECT_DOUBLE_EQ(gameWorld.flashes[0].x, 304);    // only its owner's speed
    EXPECT_DOUBLE_EQ(gameWorld.topEffects[0].x, 312); // and the scroll too
    // The player flash starts at 180 brightness and gains 2 each step.
    EXPECT_EQ(gameWorld.flashes[0].brightness, 184);  // 180, brighter by 2 a step
}

TEST_F(FlashTest, ChargeFlashBrightensWhileItShrinks) {
    CMover* owner = AirOwner(300, 100);
    SpawnChargeFlash(300, 100, 0, 1.0, 2, owner);
    CMover& f = gameWorld.topEffects[0];
    EXPECT_EQ(f.images, charge);
    // The charge flash has one image, so its imageIndex is 0 even though frame 2 was asked for.
    EXPECT_EQ(f.imageIndex, 0); // its single image, whatever the frame asked
    Step(&f);
    EXPECT_EQ(f.brightness, 40);
    int32_t steps = 1;
    for (; f.IsActive() && steps < 100; steps++) Step(&f);
    // The count includes the first step. The flash lasts 22 steps in all and has reached full
    // brightness, 255, when it ends.
    EXPECT_EQ(steps, 22);
    EXPECT_EQ(f.brightness, 255);
}

} // namespace

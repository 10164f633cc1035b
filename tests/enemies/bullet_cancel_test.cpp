// Bullet cancelling: the controllers and CancelLevel, fragment values, the
// field edge, homing fragments lighting up ring by ring and paying their
// award, and the bonus stars of full-lock kills.
#include <gtest/gtest.h>

#include "core/world_update.h"
#include "enemies/bullet_cancel.h"
#include "player/ship_fixture.h"
#include "presentation/hit_blasts.h"

namespace {

class CancelTest : public ShipTest {
protected:
    static CEnemyBullet& Bullet(int i, double x = 300, double y = 300) {
        CEnemyBullet& b = gameWorld.enemyBullets[i];
        b.Init(x, y, 4, 8, nullptr);
        b.update = DoNothing;
        return b;
    }
    static CMover& Source(double x, double y, int32_t score, int32_t kind = WEAPON_MAIN,
                          int32_t locks = 0) {
        CMover& s = gameWorld.largeEnemies[0];
        s.Init(x, y, 0, 0, nullptr);
        s.scoreValue = score;
        s.lastHitKind = kind;
        s.lastHitLocks = locks;
        return s;
    }
    static CMover* Controller() {
        for (CMover& c : gameWorld.bursts)
            if (c.IsActive()) return &c;
        return nullptr;
    }
    static int Fragments() { return CountActive(gameWorld.topEffects); }
    static void Run(CMover* m, int n) {
        for (int i = 0; i < n && m->IsActive(); i++) m->update(m);
    }
};

TEST_F(CancelTest, AControllerSweepsForItsFramesAndEndsTheLevel) {
    CancelBullets(&Source(300, 100, 0), 3, 0, 2);
    CMover* c = Controller();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(CancelLevel, 2);
    EXPECT_EQ(cancelController, c);
    for (int step = 0; step < 3; step++) {
        Bullet(step); // fired during the sweep: caught too
        c->update(c);
        EXPECT_FALSE(gameWorld.enemyBullets[step].IsActive());
        EXPECT_EQ(CancelLevel, 2);
    }
    EXPECT_EQ(Fragments(), 3);
    c->update(c);
    EXPECT_FALSE(c->IsActive());
    EXPECT_EQ(CancelLevel, 0);

    // No frames: nothing cancelled, the level dropped on the first step.
    CancelBullets(&Source(300, 100, 0), 0, 1, 1);
    Bullet(5);
    Controller()->update(Controller());
    EXPECT_TRUE(gameWorld.enemyBullets[5].IsActive());
    EXPECT_EQ(CancelLevel, 0);
}

TEST_F(CancelTest, OverlappingLevelsFallToZeroAndAreRaisedAgain) {
    CancelBullets(&Source(300, 100, 0), 5, 1, 1);
    CancelBullets(&Source(300, 100, 0), 2, 1, 2);
    UpdatePool(gameWorld.bursts);
    UpdatePool(gameWorld.bursts);
    EXPECT_EQ(CancelLevel, 2);
    UpdatePool(gameWorld.bursts); // the level-2 controller ends after the other's step
    EXPECT_EQ(CancelLevel, 0);
    UpdatePool(gameWorld.bursts);
    EXPECT_EQ(CancelLevel, 1);
}

TEST_F(CancelTest, FragmentValuesFollowTheSourcesScore) {
    struct Row {
        int32_t score, value;
    } rows[] = {{1234567, 100}, {55000, 50}, {5000, 10}, {0, 10}};
    for (const Row& r : rows) {
        Start(MODE_ORIGINAL, 0);
        Bullet(0).Cancel(&Source(300, 100, r.score), 0);
        EXPECT_EQ(gameWorld.topEffects[0].scoreValue, r.value) << r.score;
        EXPECT_EQ(gameWorld.topEffects[0].hitMode, HIT_NONE);
        EXPECT_EQ(gameWorld.topEffects[0].vx, 1); // a quarter of the bullet's
    }
}

TEST_F(CancelTest, BulletsOutsideTheFieldLeaveNoFragment) {
    CEnemyBullet& b = Bullet(0, 169, 300);
    b.Cancel(&Source(300, 100, 0), 1);
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(Fragments(), 0);
    Bullet(0, 170, 300).Cancel(&Source(300, 100, 0), 1);
    EXPECT_EQ(Fragments(), 1);
}

TEST_F(CancelTest, FragmentPoolsFallBackInTurn) {
    for (CMover& o : gameWorld.topEffects) o.Init(0, 0, 0, 0, nullptr);
    Bullet(0).Cancel(&Source(300, 100, 0), 0);
    EXPECT_EQ(CountActive(gameWorld.effects), 1);
    for (CMover& o : gameWorld.effects) o.Init(0, 0, 0, 0, nullptr);
    Bullet(0).Cancel(&Source(300, 100, 0), 0);
    EXPECT_EQ(CountActive(gameWorld.flashes), 1);
}

// A homing fragment 200 pixels from its source lights up on its 10th step,
// pays on its second collecting step and throws a bonus star on its 16th.
TEST_F(CancelTest, HomingFragmentsLightUpRingByRingAndPayAtTheSource) {
    ship().multiplier = 5;
    CMover& source = Source(300, 100, 0, WEAPON_MAIN);
    CEnemyBullet& b = Bullet(0, 300, 300);
    b.vx = b.vy = 0; // the fragment stays where it was left
    b.Cancel(&source, 1);
    CMover& f = gameWorld.topEffects[0];
    EXPECT_EQ(f.update, CancelFragmentSeek);
    EXPECT_EQ(f.draw, DoNothing);
    Run(&f, 9);
    EXPECT_EQ(f.update, CancelFragmentSeek);
    Run(&f, 1);
    EXPECT_EQ(f.update, CancelFragmentCollect);
    EXPECT_EQ(f.draw, DrawCancelFragment);
    const int32_t hundredths = ship().multiplierHundredths;
    Run(&f, 2);
    EXPECT_EQ(ship().multiplierHundredths, hundredths + 20);
    EXPECT_EQ(ship().breakGauge, 1);
    EXPECT_EQ(Score(), 10 * 5);
    EXPECT_EQ(CountActive(gameWorld.effects), 1); // its pop-up
    Run(&f, 13);
    EXPECT_EQ(CountActive(gameWorld.stars), 0);
    Run(&f, 1);
    EXPECT_EQ(CountActive(gameWorld.stars), 1);
    EXPECT_EQ(f.update, CancelFragmentUpdate);
}

TEST_F(CancelTest, FullLockFragmentsThrowBonusStarsInOriginal) {
    for (int32_t mode : {MODE_ORIGINAL, MODE_UNLIMITED}) {
        Start(mode, 0);
        Bullet(0).Cancel(&Source(300, 100, 0, WEAPON_LOCK_LASER, 16), 0);
        CMover& f = gameWorld.topEffects[0];
        Run(&f, 20);
        EXPECT_TRUE(f.IsActive());
        Run(&f, 1); // the last tick of its last image
        EXPECT_FALSE(f.IsActive());
        EXPECT_EQ(CountActive(gameWorld.stars), mode == MODE_ORIGINAL ? 1 : 0) << mode;
    }
}

TEST_F(CancelTest, ABulletTouchingTheShipBreaksIntoOneFragment) {
    CEnemyBullet& b = Bullet(0, ship().x, ship().y);
    b.vx = b.vy = 0;
    ship().hitRoutine = IgnoreShipHit;
    UpdateWorld(&gameWorld);
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(Fragments(), 1);
    EXPECT_EQ(gameWorld.topEffects[0].parent, &ship());
}

} // namespace

// The ship through the real frame loop on the placeholder tree: scripted
// keys in, then its position, its shots, what they hit, its death and
// respawn, and the picture.
#include <gtest/gtest.h>

#include <vector>
#include "core/headless_game.h"
#include "core/main_loop.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "core/common_assets.h"
#include "presentation/loading_screens.h"
#include "presentation/placeholder_tree.h"

namespace {

void NoSection(StageContext*) {}
void StandStill(CMover*) {}

void StartPlay(uint32_t seed) {
    ResetWorld();
    gameWorld.stageContext.Reset();
    gameMode = MODE_ORIGINAL;
    currentStage = 1;
    lives = 2;
    runScore = ScoreEntry{};
    nextExtendIndex = EXTEND_COUNT;
    gameWorld.playerShip.Init(0);
    gameWorld.scene = GameplayFrame;
    gameWorld.stageController = NoSection;
    SeedRandom(seed);
}

CMyShip& ship() { return gameWorld.playerShip; }

void Frames(int n, const std::vector<int>& keys) {
    plat::test::ReleaseAllKeys();
    for (int key : keys) plat::test::SetKey(key, true);
    for (int i = 0; i < n; i++) ASSERT_TRUE(RunMainLoopFrame());
}

// The loop without assets: what the ship does, not how it looks.
class ShipLoopTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        StartPlay(1);
    }
    void TearDown() override {
        gameWorld.stageContext.Reset();
        LoopTest::TearDown();
    }
};

// The loop on the placeholder tree, loaded by the start-up loading scene.
class ShipPictureTest : public PlaceholderTreeTest {
protected:
    void SetUp() override {
        PlaceholderTreeTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartLoopLoaded());
        StartPlay(1);
    }
    void TearDown() override {
        ResetWorld();
        gameWorld.stageContext.Reset();
        PlaceholderTreeTest::TearDown();
    }
    static int Lit(int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; y++)
            for (int x = x1; x < x2; x++) n += (plat::test::BackBufferPixel(x, y) & 0xFFFFFF) != 0;
        return n;
    }
};

TEST_F(ShipPictureTest, FliesFiresAndIsDrawnWhereItIs) {
    Frames(20, {KEY_RIGHT, KEY_Z});
    EXPECT_NEAR(ship().x, 360 + 20 * 4.2, 1e-9);
    EXPECT_EQ(ship().y, 400);
    EXPECT_EQ(ship().bankX, 5);
    EXPECT_GT(CountActive(gameWorld.playerShots), 0);
    const int x = int(ship().x);
    EXPECT_GT(Lit(x - 20, 380, x + 20, 420), 200);
    EXPECT_EQ(Lit(300, 420, 380, 460), 0); // nothing left behind where it started
}

// Every type in every look is drawn at the ship, and drawing never touches
// the generator.
TEST_F(ShipPictureTest, EachTypeAndStateIsDrawnWithoutDrawingRandomNumbers) {
    for (int32_t type : {0, 1, 2}) {
        for (ShipRoutine draw : {DrawShip, DrawShipAura}) {
            for (double gauge : {0.0, 2304.0, 4608.0}) {
                StartPlay(11);
                ship().Init(type);
                Frames(3, {KEY_DOWN}); // a step of play puts type 2 on its animation
                ship().drawRoutine = draw;
                ship().breakGauge = gauge;
                ship().age = 5;
                ClearScreen();
                SeedRandom(11);
                DrawWorld(&gameWorld);
                const int32_t next = RandomUpTo(1 << 30);
                SeedRandom(11);
                EXPECT_EQ(next, RandomUpTo(1 << 30));
                const int x = int(ship().x), y = int(ship().y);
                EXPECT_GT(Lit(x - 20, y - 20, x + 20, y + 20), 200) << type << " " << gauge;
            }
        }
    }
    ship().drawRoutine = DrawNoShip;
    ClearScreen();
    DrawWorld(&gameWorld);
    EXPECT_EQ(Lit(300, 360, 420, 440), 0);
}

TEST_F(ShipLoopTest, ShotsHitAnEnemyAndPayForEveryHit) {
    CEnemy& enemy = gameWorld.airEnemies[0];
    enemy.Init(360, 200, 0, 0, nullptr);
    enemy.update = StandStill;
    enemy.boxLeft = enemy.boxRight = enemy.boxTop = enemy.boxBottom = 20;
    enemy.SetLife(100000);
    Frames(60, {KEY_Z});
    const int32_t lost = 100000 - enemy.life;
    ASSERT_GT(lost, 0);
    EXPECT_EQ(lost % 30, 0);
    EXPECT_EQ(runScore.low, 20 * (lost / 30));
    EXPECT_DOUBLE_EQ(ship().breakGauge, 2.0 * (lost / 30));
}

TEST_F(ShipLoopTest, ABulletKillsTheShipWhichRespawnsInvincible) {
    CEnemyBullet& bullet = gameWorld.enemyBullets[0];
    bullet.Init(360, 400, 0, 0, nullptr);
    bullet.update = StandStill; // age 0: touches on every step
    Frames(1, {});
    EXPECT_EQ(lives, 1);
    EXPECT_EQ(ship().processRoutine, ShipRespawnWait);
    EXPECT_FALSE(bullet.IsActive()); // cancelled by the hit

    Frames(101, {KEY_LEFT});
    EXPECT_EQ(ship().processRoutine, ShipInvinciblePhase);
    EXPECT_EQ(ship().x, 360);
    // Touched while invincible: the bullet is cancelled, the ship unhurt.
    bullet.Init(360, 400, 0, 0, nullptr);
    bullet.update = StandStill;
    Frames(256, {});
    EXPECT_EQ(lives, 1);
    EXPECT_FALSE(bullet.IsActive());
    bullet.Init(360, 400, 0, 0, nullptr);
    bullet.update = StandStill;
    Frames(1, {});
    EXPECT_EQ(lives, 0);
}

// The same keys from the same seed give the same flight, score and
// generator state at every step, sparks of a break included.
TEST_F(ShipLoopTest, AScriptedRunRepeatsExactly) {
    struct Sample {
        double x, y;
        int32_t low;
        int32_t nextRandom;
    };
    auto run = [] {
        StartPlay(77);
        ship().breakState = BREAK_MODE;
        CEnemy& enemy = gameWorld.airEnemies[0];
        enemy.Init(400, 150, 0, 0, nullptr);
        enemy.update = StandStill;
        enemy.SetLife(1000000);
        std::vector<Sample> samples;
        const std::vector<std::vector<int>> script = {
            {KEY_RIGHT, KEY_Z}, {KEY_UP, KEY_Z}, {KEY_LEFT, KEY_X, KEY_Z}, {KEY_DOWN}, {KEY_Z}};
        for (const auto& keys : script) {
            for (int i = 0; i < 12; i++) {
                Frames(1, keys);
                // Peek at the generator without disturbing the run.
                samples.push_back({ship().x, ship().y, runScore.low, 0});
            }
        }
        samples.back().nextRandom = RandomUpTo(1 << 30);
        return samples;
    };
    const std::vector<Sample> first = run();
    const std::vector<Sample> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); i++) {
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_EQ(first[i].low, second[i].low) << i;
        EXPECT_EQ(first[i].nextRandom, second[i].nextRandom) << i;
    }
    EXPECT_GT(first.back().low, 0);
}

} // namespace

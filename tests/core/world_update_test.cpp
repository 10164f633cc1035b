// One logic step of the world: pool order, the double-break extra updates,
// every collision rule and soft slow.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include "core/field.h"
#include "core/run_state.h"
#include "core/world.h"
#include "core/world_update.h"
#include "core/common_assets.h"

namespace {

// Routines are plain function pointers with no context argument, so their logs go to these
// globals, cleared in SetUp.
std::vector<std::string> updates;                 // labels, in update order
std::vector<std::pair<std::string, std::string>> hits; // (what hit, what was hit)
int shipHits = 0;

void LogUpdate(CMover* m) { updates.push_back(m->label); }
void LogShotUpdate(CMyShot* m) { updates.push_back(m->label); }
void LogShip(CMyShip*) { updates.push_back("ship"); }
void LogOption(COption* o) { updates.push_back("option" + std::to_string(o->index)); }
void CountShipHit(CMyShip*) { shipHits++; }
void LogShotHit(CMyShot* shot, CMover* target) { hits.emplace_back(shot->label, target->label); }
void LogCollected(CMover* item) { hits.emplace_back("ship", item->label); }
void VanishInUpdate(CMover* m) {
    LogUpdate(m);
    m->Vanish();
}
// Logs nothing and only raises age. Bullets touch the ship and weigh in soft slow depending on
// whether their age is even after the update.
void AgeOnly(CMover* m) { m->age++; }
// Logs, then moves the object. The double-break test relies on this: x grows by the 1-per-step
// scroll once per step and by vx once per update.
void MoveWithScroll(CMover* m) {
    LogUpdate(m);
    m->Move(65536, 65536, 65536, false, false);
}

class WorldUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        gameWorld.stageContext.Reset();
        ResetFieldState();
        // The ship is re-initialised with the real ShipProcess, while its hit routine only counts
        // hits so that touches can be observed.
        gameWorld.playerShip.Init(0);
        ship().processRoutine = ShipProcess;
        ship().hitRoutine = CountShipHit;
        replayState = REPLAY_OFF;
        softSlow = 0;
        loadMeters[0] = loadMeters[1] = 0;
        updates.clear();
        hits.clear();
        shipHits = 0;
    }
    void TearDown() override {
        ResetWorld();
        gameWorld.playerShip.Init(0);
        gameWorld.stageContext.Reset();
        softSlow = 0;
    }

    static CMyShip& ship() { return gameWorld.playerShip; }

    // An object of the pool at (x, y) with a 10 by 10 box.
    template <class T, size_t N>
    static T* Spawn(T (&pool)[N], const char* label, double x = 200, double y = 100,
                    MoverRoutine update = LogUpdate) {
        T* m = AllocObject(pool);
        EXPECT_NE(m, nullptr);
        m->Init(x, y, 0, 0, nullptr);
        m->label = label;
        m->update = update;
        return m;
    }
    template <size_t N>
    static CMyShot* SpawnShot(CMyShot (&pool)[N], const char* label, double x, double y) {
        CMyShot* shot = Spawn(pool, label, x, y);
        shot->shotUpdate = LogShotUpdate;
        shot->shotHit = LogShotHit;
        return shot;
    }
};

// Pools are spawned in the reverse of the expected order, so the logged sequence comes from
// UpdateWorld and not from spawn order.
TEST_F(WorldUpdateTest, PoolsRunInTheirFixedOrder) {
    GameWorld& w = gameWorld;
    Spawn(w.overlayScreen, "overlayScreen");
    Spawn(w.pauseMenu, "pauseMenu");
    Spawn(w.screenObjects, "screenObjects");
    Spawn(w.topEffects, "topEffects");
    Spawn(w.enemyBulletsLower, "enemyBulletsLower");
    Spawn(w.enemyBullets, "enemyBullets");
    Spawn(w.enemyLaserBeams, "enemyLaserBeams");
    Spawn(w.enemyLaserEmitters, "enemyLaserEmitters");
    Spawn(w.upperEffects, "upperEffects");
    Spawn(w.shakes, "shakes");
    Spawn(w.bursts, "bursts");
    Spawn(w.shotHitStars, "shotHitStars");
    Spawn(w.stars, "stars");
    Spawn(w.lockLinkBeams, "lockLinkBeams");
    Spawn(w.flashes, "flashes");
    Spawn(w.starPopups, "starPopups");
    Spawn(w.effects, "effects");
    Spawn(w.shotSparks, "shotSparks");
    Spawn(w.laserTrails, "laserTrails");
    SpawnShot(w.lockLasers, "lockLasers", 500, 50);
    SpawnShot(w.playerShots, "playerShots", 500, 60);
    Spawn(w.shadows, "shadows");
    Spawn(w.laserHitBursts, "laserHitBursts");
    Spawn(w.airParts, "airParts");
    Spawn(w.airEnemies, "airEnemies");
    Spawn(w.largeEnemies, "largeEnemies");
    Spawn(w.particles, "particles");
    Spawn(w.explosions, "explosions");
    Spawn(w.groundParts, "groundParts");
    Spawn(w.groundEnemies, "groundEnemies");
    Spawn(w.bosses, "bosses");
    Spawn(w.scenery, "scenery");
    Spawn(w.backgroundLayers, "backgroundLayers");
    Spawn(w.spareObjects, "spareObjects");
    ship().processRoutine = LogShip;
    // Three options have a process routine, but only the first optionCount, 2, are run.
    ship().optionCount = 2;
    for (int i = 0; i < 3; i++) {
        ship().options[i].index = i;
        ship().options[i].optionProcess = LogOption;
    }

    UpdateWorld(&w);
    const std::vector<std::string> expected = {
        "backgroundLayers", "scenery", "bosses", "groundEnemies", "groundParts", "explosions",
        "particles", "largeEnemies", "airEnemies", "airParts", "laserHitBursts", "shadows",
        "playerShots", "lockLasers", "laserTrails", "shotSparks", "effects", "starPopups",
        "flashes", "lockLinkBeams", "stars", "shotHitStars", "bursts", "shakes", "upperEffects",
        "ship", "option0", "option1", "enemyLaserEmitters", "enemyLaserBeams", "enemyBullets",
        "enemyBulletsLower", "topEffects", "screenObjects", "pauseMenu", "overlayScreen",
    };
    EXPECT_EQ(updates, expected);
    // One UpdateWorld step advances both AD_COUNTER and the stage context's STAGE_COUNTER by one.
    EXPECT_EQ(w.AD_COUNTER, 1);
    EXPECT_EQ(w.stageContext.STAGE_COUNTER, 1);
}

TEST_F(WorldUpdateTest, DoubleBreakGivesTheFastPoolsExtraUpdates) {
    GameWorld& w = gameWorld;
    w.stageContext.scrollVX = 1;
    CEnemy* air = Spawn(w.airEnemies, "airEnemies", 300, 100, MoveWithScroll);
    air->vx = 2;
    Spawn(w.bosses, "bosses");
    Spawn(w.largeEnemies, "largeEnemies");
    Spawn(w.airParts, "airParts");
    Spawn(w.enemyLaserEmitters, "enemyLaserEmitters");
    Spawn(w.enemyLaserBeams, "enemyLaserBeams");
    Spawn(w.enemyBullets, "enemyBullets");
    Spawn(w.groundEnemies, "groundEnemies");
    ship().breakState = DOUBLE_BREAK_MODE;
    w.stageContext.stagePhase = PHASE_BOSS;

    auto countOver = [&](int steps) {
        updates.clear();
        for (int i = 0; i < steps; i++) UpdateWorld(&w);
        std::map<std::string, int> counts;
        for (const std::string& label : updates) counts[label]++;
        return counts;
    };

    // Boss fight: 4 updates in every 3 steps, starting on a step divisible by 3.
    auto counts = countOver(3);
    for (const char* fast : {"airEnemies", "bosses", "largeEnemies", "airParts",
                             "enemyLaserEmitters", "enemyLaserBeams"})
        EXPECT_EQ(counts[fast], 4) << fast;
    EXPECT_EQ(counts["enemyBullets"], 3);
    EXPECT_EQ(counts["groundEnemies"], 3);
    // The extra update does not scroll the object a second time.
    EXPECT_EQ(air->x, 300 + 3 * 1 + 4 * 2);

    // The entering stage-5 boss opts out of its extra update.
    w.bossExtraUpdateOff = 1;
    counts = countOver(3);
    EXPECT_EQ(counts["bosses"], 3);
    EXPECT_EQ(counts["largeEnemies"], 4);

    // Mid-boss fight: every fourth step; otherwise every fifth.
    w.AD_COUNTER = 0;
    w.stageContext.stagePhase = PHASE_MIDBOSS;
    EXPECT_EQ(countOver(8)["airEnemies"], 10);
    w.AD_COUNTER = 0;
    w.stageContext.stagePhase = PHASE_NORMAL;
    EXPECT_EQ(countOver(10)["airEnemies"], 12);
    ship().breakState = BREAK_MODE;
    EXPECT_EQ(countOver(10)["airEnemies"], 10);
}

TEST_F(WorldUpdateTest, ShotsLasersAndBodiesByPool) {
    GameWorld& w = gameWorld;
    const double sx = ship().x, sy = ship().y;
    // Every object sits at the ship's position, so every box overlaps every other.
    CEnemy* air = Spawn(w.airEnemies, "air", sx, sy);
    air->lockCount = 1;
    CEnemy* ground = Spawn(w.groundEnemies, "ground", sx, sy);
    ground->lockCount = 1;
    Spawn(w.airParts, "airPart", sx, sy);
    Spawn(w.groundParts, "groundPart", sx, sy);
    SpawnShot(w.playerShots, "shot", sx, sy);
    CMyShot* laser = SpawnShot(w.lockLasers, "laserAir", sx, sy);
    laser->target = air;
    CMyShot* groundLaser = SpawnShot(w.lockLasers, "laserGround", sx, sy);
    groundLaser->target = ground;

    // No laser in flight: ground enemies skip the laser test.
    UpdateWorld(&w);
    // Shots hit ground enemies before air enemies. The ground laser is skipped while
    // lasersInFlight is 0, and of the four bodies only the air enemy touches the ship.
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, std::string>>{
                        {"shot", "ground"}, {"shot", "air"}, {"laserAir", "air"}}));
    EXPECT_EQ(shipHits, 1); // the air enemy's body only

    // Lasers in flight: on ground enemies they hit before shots.
    hits.clear();
    ship().lasersInFlight = 2;
    UpdateWorld(&w);
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, std::string>>{
                        {"laserGround", "ground"}, {"shot", "ground"}, {"shot", "air"},
                        {"laserAir", "air"}}));

    // Without a lock on it, no laser hits it.
    hits.clear();
    // Both lasers still target their enemies; only the lock counts change, and lock count 0 stops
    // laser hits.
    air->lockCount = 0;
    ground->lockCount = 0;
    UpdateWorld(&w);
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, std::string>>{
                        {"shot", "ground"}, {"shot", "air"}}));
}

TEST_F(WorldUpdateTest, AnEnemyGoneInItsOwnUpdateIsStillTested) {
    GameWorld& w = gameWorld;
    Spawn(w.bosses, "boss", ship().x, ship().y, VanishInUpdate);
    SpawnShot(w.playerShots, "shot", ship().x, ship().y);
    UpdateWorld(&w);
    // The shot is tested as well, but a hit on a target no longer active does nothing.
    EXPECT_TRUE(hits.empty());
    // The boss vanished during its own update in this step, yet its body still touched the ship
    // once. On the next step it is gone and nothing more happens.
    EXPECT_EQ(shipHits, 1);
    UpdateWorld(&w);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(shipHits, 1);
}

TEST_F(WorldUpdateTest, BulletsTouchOnEvenAgesAndAreCancelled) {
    GameWorld& w = gameWorld;
    CEnemyBullet* bullet = Spawn(w.enemyBullets, "bullet", ship().x, ship().y, AgeOnly);
    // The first step leaves the bullet at odd age 1, so it cannot touch. On the second step, at
    // age 2, it touches the ship and is cancelled.
    UpdateWorld(&w); // age 1
    EXPECT_EQ(shipHits, 0);
    EXPECT_TRUE(bullet->IsActive());
    UpdateWorld(&w); // age 2
    EXPECT_EQ(shipHits, 1);
    EXPECT_FALSE(bullet->IsActive()); // cancelled by the touch

    // A ship waiting to respawn does not cancel the bullet; its hit routine still runs.
    ship().processRoutine = ShipRespawnWait;
    CEnemyBullet* lower = Spawn(w.enemyBulletsLower, "lower", ship().x, ship().y, AgeOnly);
    // Age 1 becomes 2 during this step, so the lower bullet touches on this same update.
    lower->age = 1;
    UpdateWorld(&w);
    EXPECT_EQ(shipHits, 2);
    EXPECT_TRUE(lower->IsActive());
}

TEST_F(WorldUpdateTest, BeamsHitTheShipEveryStep) {
    GameWorld& w = gameWorld;
    CMover* beam = Spawn(w.enemyLaserBeams, "beam", ship().x, ship().y - 100);
    // The beam sits 100 above the ship with a box reaching 200, turned a quarter turn. It hits on
    // each of the two steps with no even-age rule, and HIT_NONE stops its hits.
    beam->boxTop = 0;
    beam->boxBottom = 200;
    beam->angle = 1.570796327;
    UpdateWorld(&w);
    UpdateWorld(&w);
    EXPECT_EQ(shipHits, 2);
    beam->hitMode = HIT_NONE;
    UpdateWorld(&w);
    EXPECT_EQ(shipHits, 2);
}

TEST_F(WorldUpdateTest, ItemsAreCollectedAfterTheirUpdate) {
    GameWorld& w = gameWorld;
    // The star vanishes during its own update, and the expected log still shows it collected by
    // the ship in that step.
    CMover* star = Spawn(w.stars, "star", ship().x, ship().y, VanishInUpdate);
    star->onDestroyed = LogCollected;
    UpdateWorld(&w);
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, std::string>>{{"ship", "star"}}));

    hits.clear();
    // While the ship waits to respawn, the small shot-hit star on the ship is not collected.
    ship().processRoutine = ShipRespawnWait;
    CMover* waiting = Spawn(w.shotHitStars, "small", ship().x, ship().y);
    waiting->onDestroyed = LogCollected;
    UpdateWorld(&w);
    EXPECT_TRUE(hits.empty());
}

TEST_F(WorldUpdateTest, SoftSlowThresholds) {
    GameWorld& w = gameWorld;
    auto runWith = [&](int stars, int bullets, int lowerBullets, bool small) {
        ResetWorld();
        for (int i = 0; i < stars; i++) {
            CMover* s = Spawn(w.stars, "star", 200, 100, DoNothing);
            if (small) s->images = star_shotHit;
        }
        for (int i = 0; i < bullets; i++) Spawn(w.enemyBullets, "b", 200, 100, DoNothing);
        for (int i = 0; i < lowerBullets; i++)
            Spawn(w.enemyBulletsLower, "l", 200, 100, AgeOnly); // odd age after the update
        UpdateWorld(&w);
        return softSlow;
    };
    // The boundary cases show stars weighing 2 each, so 191 stars (382) trip soft slow and 190
    // (380) do not. Small stars count once each, so 381 of them trip it and 380 do not. Bullets
    // trip it at 501 but not at 500.
    EXPECT_EQ(runWith(191, 0, 0, false), 1); // 382
    EXPECT_EQ(runWith(190, 0, 0, false), 0); // 380
    EXPECT_EQ(runWith(381, 0, 0, true), 1);
    EXPECT_EQ(runWith(380, 0, 0, true), 0);
    EXPECT_EQ(runWith(0, 501, 0, false), 1);
    EXPECT_EQ(runWith(0, 500, 0, false), 0);
    // Lower bullets count only on their even-age steps.
    EXPECT_EQ(runWith(0, 300, 250, false), 0);
    EXPECT_EQ(loadMeters[0] + loadMeters[1], 0.0);

    // Beams weigh 7 times their speed.
    ResetWorld();
    for (int i = 0; i < 8; i++) Spawn(w.enemyLaserBeams, "beam", 200, 100, DoNothing)->speed = 9;
    // Eight beams at speed 9 weigh 8 x 7 x 9 = 504, enough to trip soft slow just as 501 bullets
    // do.
    UpdateWorld(&w); // 8 x 63 = 504
    EXPECT_EQ(softSlow, 1);
}

} // namespace

// The battleship and the heavy cruiser, spawned directly and stepped with
// the world: the divided entry life, the armour's fall onto an open deck,
// missing parts, ramming and the sinking wrecks.
#include "core/common_assets.h"
#include "core/world_draw.h"
#include "enemies/battleship.h"
#include "enemies/heavy_cruiser.h"
#include "enemies/middle_enemy02_03.h"
#include "enemies/riding_tanks.h"
#include "enemy_fixture.h"

namespace {

class LargeShipTest : public EnemyTest {
protected:
    static void WorldStep(int32_t times = 1) {
        for (int32_t i = 0; i < times; i++) UpdateWorld(&gameWorld);
    }
    static CMover* Battleship() {
        for (CEnemy& e : gameWorld.largeEnemies)
            if (e.IsActive() && e.onDestroyed == BattleshipDeath) return &e;
        return nullptr;
    }
    // Bullets of the core's UNLIMITED rings.
    static int32_t RingBullets() {
        int32_t n = 0;
        for (const CEnemyBullet& b : gameWorld.enemyBullets)
            n += b.IsActive() && b.images == bullet10_B;
        return n;
    }
    // Deals damage to the ship as its lock points would pass it on.
    static void Hit(CMover* m, int32_t amount) { m->Damage(amount, WEAPON_MAIN, 0); }
    static int32_t Loss(const CMover* m) { return m->maxLife - m->life; }
};

TEST_F(LargeShipTest, BattleshipCarriesNinePartsAndCountsEntryDamageAFifth) {
    SpawnMiddleEnemy08(-86, 64, 13, 1);
    CMover* s = Battleship();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->maxLocks, 0);
    for (int32_t i = 0; i < BATTLESHIP_PARTS; i++) ASSERT_NE(s->children[i], nullptr) << i;
    for (int32_t i = 0; i < 7; i++) EXPECT_EQ(s->children[i]->life, 100000) << i;
    EXPECT_EQ(s->children[BATTLESHIP_LASER_CANNON]->life, 4810);
    EXPECT_EQ(CountActive(gameWorld.airEnemies), 7); // the timed lock points

    WorldStep(100);
    Hit(s, 50000); // counts 10000 after the division
    WorldStep(180);
    EXPECT_EQ(s->age, 280);
    EXPECT_EQ(s->maxLife, 42500);
    EXPECT_EQ(Loss(s), 10000);
    EXPECT_EQ(s->children[BATTLESHIP_ARMOUR]->maxLife, 20000);
    EXPECT_TRUE(BattleshipArmourInPlace(s));
}

TEST_F(LargeShipTest, ArmourFallsWithTheCannonsAndOpensTheDeck) {
    gameMode = MODE_UNLIMITED;
    SpawnMiddleEnemy08(360, 100, 0, 0);
    CMover* s = Battleship();
    ASSERT_NE(s, nullptr);
    CMover* cannons[6];
    for (int32_t i = 0; i < 6; i++) cannons[i] = s->children[1 + i];
    WorldStep(281);
    Hit(s, 20000);
    WorldStep();
    for (CMover* c : cannons) EXPECT_FALSE(c->IsActive());
    EXPECT_FALSE(BattleshipArmourInPlace(s));
    EXPECT_EQ(s->imageIndex, 0);
    EXPECT_EQ(s->boxTop, 128);
    EXPECT_EQ(s->boxBottom, -96);
    for (int32_t i = 0; i < 4; i++) { // four tanks on the deck
        ASSERT_NE(s->children[i], nullptr);
        EXPECT_EQ(s->children[i]->onDestroyed, CarriedTankDestroyed) << i;
        EXPECT_EQ(s->children[i]->hitMode, HIT_NONE);
    }
    EXPECT_TRUE(s->children[BATTLESHIP_LASER_CANNON]->IsActive()); // turrets keep their own life

    // The core is silent for 151 steps, then rings of 28 close the circle.
    WorldStep(150);
    EXPECT_EQ(RingBullets(), 0);
    WorldStep(5);
    EXPECT_EQ(RingBullets(), 28);
    WorldStep(40);
    EXPECT_EQ(s->children[0]->hitMode, HIT_NORMAL); // the tanks, once 40 steps old
}

// With airParts full the ship has only its laser turrets: the five-fold
// life, the division at step 280 and the draw skip the empty slots.
TEST_F(LargeShipTest, BattleshipWithAFullPartPoolFightsWithWhatItHas) {
    Fill(gameWorld.airParts);
    SpawnMiddleEnemy08(360, 100, 0, 0);
    CMover* s = Battleship();
    ASSERT_NE(s, nullptr);
    for (int32_t i = 0; i < 7; i++) EXPECT_EQ(s->children[i], nullptr);
    ASSERT_NE(s->children[BATTLESHIP_LASER_CANNON], nullptr);
    WorldStep(300);
    EXPECT_EQ(s->maxLife, 42500);
    DrawWorld(&gameWorld);
    DrawBattleship(s);
    Hit(s, s->life);
    EXPECT_EQ(s->update, BattleshipSinking);
    WorldStep(111);
    EXPECT_FALSE(s->IsActive());
}

TEST_F(LargeShipTest, ArmourFallenBeforeStep280AlsoDividesTheDeckTanks) {
    SpawnMiddleEnemy08(360, 100, 0, 0);
    CMover* s = Battleship();
    WorldStep(10);
    Hit(s, 100000);
    WorldStep();
    ASSERT_EQ(s->children[0]->onDestroyed, CarriedTankDestroyed);
    EXPECT_EQ(s->children[0]->maxLife, 2000);
    WorldStep(280 - s->age);
    EXPECT_EQ(s->children[0]->maxLife, 400);
}

// The division at step 280 reaches the ship's own live parts only: an
// object that took the pool slot of a fallen deck cannon keeps its life.
TEST_F(LargeShipTest, DivisionAtStep280SparesWhatTookAFallenPartsSlot) {
    SpawnMiddleEnemy08(360, 100, 0, 0);
    CMover* s = Battleship();
    ASSERT_NE(s, nullptr);
    WorldStep(10);
    Hit(s, 100000); // the armour and the six cannons fall before step 280
    WorldStep();
    CMover* fallen = s->children[BATTLESHIP_CANNON_B];
    ASSERT_FALSE(fallen->IsActive());
    CEnemy* other = nullptr;
    while (other != fallen) {
        other = AllocObject(gameWorld.airParts);
        ASSERT_NE(other, nullptr);
        other->Init(200, 50, 0, 0, nullptr);
        other->SetLife(1000);
        other->update = DoNothing;
    }
    WorldStep(280 - s->age);
    EXPECT_EQ(other->maxLife, 1000);
    EXPECT_EQ(other->life, 1000);
    EXPECT_EQ(s->children[0]->maxLife, 400); // the deck tanks are still divided
}

TEST_F(LargeShipTest, CruiserRamsLargeEnemiesAndCountsRunInDamageATenth) {
    CMover* victim = SpawnMiddleEnemy03(360, -150, 0, 0);
    ASSERT_NE(victim, nullptr);
    CMover* c = SpawnMiddleEnemy05(360, -200, 0, 10);
    ASSERT_NE(c, nullptr);
    const int32_t destroyedBefore = enemiesDestroyed;
    WorldStep();
    EXPECT_FALSE(victim->IsActive());
    EXPECT_EQ(enemiesDestroyed, destroyedBefore + 1); // its own death ran, with its reward
    EXPECT_EQ(victim->scoreValue, 0);                 // taken only afterwards
    EXPECT_GT(ScoreGained(), 0);

    Hit(c, 100000);
    for (int32_t i = 0; i < 400 && c->update == HeavyCruiserEntry; i++) WorldStep();
    ASSERT_EQ(c->update, HeavyCruiserBattle);
    EXPECT_EQ(c->maxLife, 42000);
    EXPECT_EQ(Loss(c), 10000);
    EXPECT_LT(c->vy, 0); // turned round

    Hit(c, c->life);
    EXPECT_EQ(c->update, HeavyCruiserSinking);
    EXPECT_EQ(c->hitMode, HIT_NONE);
    WorldStep(110);
    EXPECT_TRUE(c->IsActive());
    WorldStep();
    EXPECT_FALSE(c->IsActive());
}

} // namespace

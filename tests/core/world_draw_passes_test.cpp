// The world's draw passes: their fixed order (the depth order), the keys each
// pool is drawn with, the star-item layer choices and the effect-level caps.
// Objects record their label when drawn, so the draw sequence is the result.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>
#include "core/config_file.h"
#include "core/field.h"
#include "core/world_draw.h"
#include "stages/stage_sections.h"
#include "headless_game.h"

namespace {

// Draw routines receive only the object, so the sequence is collected in this shared global and
// cleared by Draw and SetUp.
std::vector<std::string> drawn;
void Record(CMover* o) { drawn.push_back(o->label); }
void RecordShot(CMyShot* o) { drawn.push_back(o->label); }
void RecordShip(CMyShip*) { drawn.push_back("ship"); }

class DrawPassTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        ResetWorld();
        drawn.clear();
        labels_.clear();
        // Effect level 4 draws every slot of every capped pool, as the caps table below shows.
        // Item layer 1 in the normal phase places stars after the key-17 air parts.
        config.effectLevel = 4;
        config.itemLayer = 1;
        shakeX = shakeY = 0;
        enemyBulletCount = 0;
        CMyShip& ship = gameWorld.playerShip;
        ship.optionCount = 0;
        ship.lasersInFlight = 0;
        ship.drawRoutine = nullptr;
        gameWorld.stageContext.stagePhase = PHASE_NORMAL;
        // At effect level 0 the shot-hit stars are shown only on even values of AD_COUNTER, so the
        // counter is pinned here.
        gameWorld.AD_COUNTER = 0;
    }
    void TearDown() override {
        CMyShip& ship = gameWorld.playerShip;
        ship.optionCount = 0;
        ship.lasersInFlight = 0;
        LoopTest::TearDown();
    }

    // Marks the slot active on the given layer and makes it record its label when drawn. The label
    // points into labels_, a list whose push_back never moves the strings already stored, so
    // earlier pointers stay valid.
    template <class T>
    T* Put(T* slot, int32_t layer, const std::string& label) {
        slot->active = 1;
        slot->layer = layer;
        slot->draw = Record;
        slot->update = DoNothing;
        labels_.push_back(label);
        slot->label = labels_.back().c_str();
        return slot;
    }
    // Linked into an enemy draw-order list, at its back.
    template <size_t N>
    CMover* PutListed(CEnemy (&pool)[N], int32_t layer, const std::string& label) {
        return Put(AllocObject(pool), layer, label);
    }
    // Player shots and lock lasers are drawn through shotDraw rather than draw, so both routines
    // are set.
    CMyShot* PutShot(CMyShot* slot, const std::string& label) {
        Put(slot, 0, label);
        slot->shotDraw = RecordShot;
        return slot;
    }
    std::vector<std::string> Draw() {
        drawn.clear();
        DrawWorld(&gameWorld);
        return drawn;
    }
    static bool Drawn(const std::string& label) {
        for (const std::string& s : drawn)
            if (s == label) return true;
        return false;
    }

    std::list<std::string> labels_; // stable storage for the labels
};

TEST_F(DrawPassTest, PassesDrawInTheirFixedOrder) {
    GameWorld& w = gameWorld;
    // Pools drawn by key, one object per key they are drawn with.
    for (int key : {1, 2, 4, 6, 16, 22}) {
        Put(&w.backgroundLayers[key], key, "bg" + std::to_string(key));
        Put(&w.scenery[key], key, "sc" + std::to_string(key));
    }
    for (int key : {3, 5, 7, 9, 17}) Put(&w.shadows[key], key, "sh" + std::to_string(key));
    for (int key : {3, 5, 7, 9}) {
        PutListed(w.groundEnemies, key, "gnd" + std::to_string(key));
        Put(&w.groundParts[key], key, "gp" + std::to_string(key));
    }
    for (int key : {1, 14, 15, 17, 18, 19}) PutListed(w.airEnemies, key, "air" + std::to_string(key));
    int bossSlot = 0;
    // bosses has only 8 slots, so boss objects take consecutive slots instead of the key as index.
    for (int key : {1, 3, 17, 18}) Put(&w.bosses[bossSlot++], key, "boss" + std::to_string(key));
    for (int key : {17, 18}) {
        // largeEnemies has 16 slots, so keys 17 and 18 go into slots 1 and 2.
        Put(&w.largeEnemies[key % 16], key, "large" + std::to_string(key));
        Put(&w.airParts[key], key, "ap" + std::to_string(key));
    }
    for (int key : {17, 18, 19}) Put(&w.explosions[key], key, "ex" + std::to_string(key));
    // Keys a pool is not drawn with, and an inactive object: never drawn.
    Put(&w.backgroundLayers[8], 8, "never");
    Put(&w.explosions[30], 20, "never");
    Put(&w.shadows[40], 1, "never");
    Put(&w.groundParts[40], 17, "never");
    Put(&w.scenery[40], 1, "never")->active = 0;

    // Pools drawn whatever their objects' layer.
    Put(&w.bursts[0], 0, "bursts");
    Put(&w.particles[0], 0, "particles");
    Put(&w.stars[0], 0, "stars");
    PutShot(&w.playerShots[0], "playerShots");
    PutShot(&w.lockLasers[0], "lockLasers");
    Put(&w.laserTrails[0], 0, "laserTrails");
    Put(&w.shotSparks[0], 0, "shotSparks");
    Put(&w.starPopups[0], 0, "starPopups");
    Put(&w.effects[0], 0, "effects");
    Put(&w.shotHitStars[0], 0, "shotHitStars");
    Put(&w.flashes[0], 0, "flashes");
    Put(&w.laserHitBursts[0], 0, "laserHitBursts");
    Put(&w.lockLinkBeams[0], 0, "lockLinkBeams");
    Put(&w.shakes[0], 0, "shakes");
    Put(&w.upperEffects[0], 0, "upperEffects");
    Put(&w.enemyLaserBeams[0], 0, "enemyLaserBeams");
    Put(&w.enemyLaserEmitters[0], 0, "enemyLaserEmitters");
    Put(&w.enemyBulletsLower[0], 0, "enemyBulletsLower");
    Put(&w.enemyBullets[0], 0, "enemyBullets");
    Put(&w.enemyBullets[1], 0, "enemyBullets");
    Put(&w.topEffects[0], 0, "topEffects");
    Put(&w.screenObjects[0], 0, "screenObjects");
    Put(&w.pauseMenu[0], 0, "pauseMenu");
    Put(&w.overlayScreen[0], 0, "overlayScreen");
    CMyShip& ship = w.playerShip;
    ship.optionCount = 2;
    Put(&ship.options[0], 0, "option0");
    Put(&ship.options[1], 0, "option1");
    // Only the first optionCount options, here 2, are drawn.
    Put(&ship.options[2], 0, "never"); // beyond optionCount
    ship.drawRoutine = RecordShip;
    ship.lasersInFlight = 1;

    // Keyed pools interleave in ascending key order. Within one key the order differs: on key 1
    // bosses follow air enemies, on key 3 bosses precede ground enemies, and keys 17 and 18 run
    // large, air, boss, then air parts. Stars sit between key 17 and key 18 because of item layer
    // 1.
    const std::vector<std::string> expected = {
        "bg1", "sc1", "air1", "boss1",
        "bg2", "sc2",
        "sh3", "boss3", "gnd3", "gp3",
        "bg4", "sc4",
        "sh5", "gnd5", "gp5",
        "air14",
        "bg6", "sc6",
        "sh7", "gnd7", "gp7",
        "sh9", "gnd9", "gp9",
        "air15",
        "bg16", "sc16",
        "sh17", "bursts", "ex17", "particles",
        "large17", "air17", "boss17", "ap17",
        "stars", "ex18",
        "large18", "air18", "boss18", "ap18",
        "air19", "ex19",
        "playerShots", "lockLasers", "laserTrails",
        "shotSparks", "starPopups", "effects", "shotHitStars", "flashes",
        "laserHitBursts", "lockLinkBeams", "shakes", "upperEffects",
        "option0", "option1", "ship",
        "enemyLaserBeams", "enemyLaserEmitters", "enemyBulletsLower", "enemyBullets", "enemyBullets",
        "topEffects",
        "bg22", "sc22", "screenObjects", "pauseMenu",
        "overlayScreen",
    };
    EXPECT_EQ(Draw(), expected);
    // One lower bullet plus two bullets make 3. enemyBulletCount is not reset by DrawWorld, so the
    // second draw brings it to 6.
    EXPECT_EQ(enemyBulletCount, 3) << "both bullet pools count";

    // Lock lasers only while some are in flight, active or not.
    ship.lasersInFlight = 0;
    Draw();
    EXPECT_FALSE(Drawn("lockLasers"));
    EXPECT_EQ(enemyBulletCount, 6) << "the count adds up until the score display clears it";
}

TEST_F(DrawPassTest, AirEnemiesKeepTheirListOrderBetweenLargeEnemiesAndBosses) {
    GameWorld& w = gameWorld;
    Put(&w.bosses[0], 17, "boss");
    Put(&w.largeEnemies[15], 17, "large");
    PutListed(w.airEnemies, 17, "back");
    // Allocating with true links "front" ahead of "back" in the air-enemy list. The expected order
    // shows air enemies drawn in list order, not slot order.
    Put(AllocObject(w.airEnemies, true), 17, "front");
    Put(&w.airParts[0], 17, "part");
    EXPECT_EQ(Draw(), (std::vector<std::string>{"large", "front", "back", "boss", "part"}));
}

TEST_F(DrawPassTest, StarItemsFollowTheItemLayerAndBossFights) {
    GameWorld& w = gameWorld;
    Put(&w.particles[0], 0, "particles");
    Put(&w.airParts[0], 17, "ap17");
    Put(&w.explosions[0], 18, "ex18");
    Put(&w.explosions[1], 19, "ex19");
    // Slot 1023 is the last slot of the 1024-slot star pool, so stars are drawn from the whole
    // pool.
    Put(&w.stars[1023], 0, "stars");
    struct Case {
        int itemLayer;
        int32_t phase;
        std::vector<std::string> order;
    };
    // Item layer 0 draws stars right after particles. Item layer 1 draws them after the key-17 air
    // parts, except in boss and mid-boss phases, where they come after the key-19 explosions like
    // every item-layer-2 case.
    const Case cases[] = {
        {0, PHASE_NORMAL, {"particles", "stars", "ap17", "ex18", "ex19"}},
        {0, PHASE_BOSS, {"particles", "stars", "ap17", "ex18", "ex19"}},
        {1, PHASE_NORMAL, {"particles", "ap17", "stars", "ex18", "ex19"}},
        {1, PHASE_BOSS, {"particles", "ap17", "ex18", "ex19", "stars"}},
        {1, PHASE_MIDBOSS, {"particles", "ap17", "ex18", "ex19", "stars"}},
        {2, PHASE_NORMAL, {"particles", "ap17", "ex18", "ex19", "stars"}},
        {2, PHASE_MIDBOSS, {"particles", "ap17", "ex18", "ex19", "stars"}},
    };
    for (const Case& c : cases) {
        config.itemLayer = c.itemLayer;
        w.stageContext.stagePhase = c.phase;
        EXPECT_EQ(Draw(), c.order) << "item layer " << c.itemLayer << ", phase " << c.phase;
    }
}

TEST_F(DrawPassTest, EffectLevelCapsTheEffectPoolsBySlot) {
    GameWorld& w = gameWorld;
    struct Pool {
        const char* name;
        CMover* slots;
        size_t size;
        int32_t key;
        size_t caps[5]; // slots drawn at effect levels 0..4
    };
    const Pool pools[] = {
        {"shadows", w.shadows, 128, 5, {0, 32, 64, 96, 128}},
        {"shadows", w.shadows, 128, 17, {0, 32, 64, 96, 128}},
        {"explosions", w.explosions, 256, 17, {51, 64, 128, 192, 256}},
        {"particles", w.particles, 128, 0, {0, 32, 64, 96, 128}},
        {"shotSparks", w.shotSparks, 96, 0, {16, 24, 48, 72, 96}},
        {"starPopups", w.starPopups, 64, 0, {10, 16, 32, 48, 64}},
        {"effects", w.effects, 512, 0, {85, 128, 256, 384, 512}},
        {"upperEffects", w.upperEffects, 512, 0, {85, 128, 256, 384, 512}},
        {"topEffects", w.topEffects, 512, 0, {85, 128, 256, 384, 512}},
        {"flashes", w.flashes, 128, 0, {21, 32, 64, 96, 128}},
    };
    // For each level, one object goes in the last slot allowed (cap - 1) and one in the first slot
    // past the cap. For example, explosions on key 17 at level 0 draw slot 50 but not slot 51.
    for (const Pool& p : pools) {
        for (int level = 0; level <= 4; level++) {
            ResetWorld();
            config.effectLevel = level;
            const size_t cap = p.caps[level];
            // A cap of 0 allows no slot at all, and a cap equal to the pool size leaves no slot
            // past it, hence the two guards.
            if (cap > 0) Put(&p.slots[cap - 1], p.key, "last in");
            if (cap < p.size) Put(&p.slots[cap], p.key, "first out");
            Draw();
            EXPECT_EQ(Drawn("last in"), cap > 0) << p.name << " key " << p.key << " level " << level;
            EXPECT_FALSE(Drawn("first out")) << p.name << " key " << p.key << " level " << level;
        }
    }

    // However few effects are alive, slot 200 is beyond level 1.
    ResetWorld();
    config.effectLevel = 1;
    // The cap counts slot indexes, not live objects: at level 1 effects are cut at slot 128 even
    // when only this one is active.
    Put(&w.effects[200], 0, "effect 200");
    Draw();
    EXPECT_FALSE(Drawn("effect 200"));

    // Level 0: the uncapped layer-3 shadows and the other explosion keys stay.
    ResetWorld();
    config.effectLevel = 0;
    Put(&w.shadows[127], 3, "sh3");
    Put(&w.explosions[255], 18, "ex18");
    Put(&w.explosions[254], 19, "ex19");
    Draw();
    EXPECT_TRUE(Drawn("sh3"));
    EXPECT_TRUE(Drawn("ex18"));
    EXPECT_TRUE(Drawn("ex19"));
}

TEST_F(DrawPassTest, ShotHitStarsBlinkOnlyAtEffectLevelZero) {
    Put(&gameWorld.shotHitStars[127], 0, "star");
    for (int level : {0, 1, 4}) {
        config.effectLevel = level;
        for (int32_t ad : {10, 11}) {
            gameWorld.AD_COUNTER = ad;
            Draw();
            // At level 0 the star shows only when AD_COUNTER is even (10 shown, 11 hidden). At
            // levels 1 and 4 it shows on both.
            EXPECT_EQ(Drawn("star"), level > 0 || ad % 2 == 0) << "level " << level << " AD " << ad;
        }
    }
}

TEST_F(DrawPassTest, PlayFrameDrawsTheWorldBeforeItsStep) {
    GameWorld& w = gameWorld;
    w.scene = GameplayFrame;
    w.stageController = IdleStageController;
    // Level 1 caps effects at 128 slots, so slot 127 is drawn and slot 128 is not. drawn is read
    // directly because Frame, not the Draw helper, did the drawing.
    config.effectLevel = 1;
    Put(&w.effects[127], 0, "in");
    Put(&w.effects[128], 0, "out");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(drawn, (std::vector<std::string>{"in"}));
}

} // namespace

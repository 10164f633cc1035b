// Every kind of enemy fire, enemy, turret and scenery spawned on
// the placeholder tree with its stage's image set resident: every table it
// draws is loaded, and its draws run through the real world drawing.
#include <functional>
#include <string>
#include <vector>
#include "core/angles.h"
#include "core/asset_loader.h"
#include "core/common_assets.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "core/world_update.h"
#include "enemies/attached_parts.h"
#include "enemies/cannon_hatch.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/flower_turrets.h"
#include "enemies/laser_cannons.h"
#include "enemies/mine_chain.h"
#include "enemies/muzzle_flashes.h"
#include "enemies/rail_cars.h"
#include "enemies/scenery.h"
#include "enemies/ships_map_cannons.h"
#include "enemies/small_enemies.h"
#include "enemies/tanks.h"
#include "enemies/turrets.h"
#include "enemies/utubokazura.h"
#include "presentation/placeholder_tree.h"

namespace {

// An image counts as loaded when GetImageSize succeeds with 0; the width and height it writes are
// not used.
bool Loaded(ImageHandle h) {
    int w = 0, hgt = 0;
    return GetImageSize(h, &w, &hgt) == 0;
}

// One row of the table: a label for failure messages, the asset set that must be loaded before the
// spawn runs, and the callback that spawns the objects.
struct Spawned {
    const char* what;
    int set; // the image set that must be resident
    std::function<void()> spawn;
};

// The table is built once, on the first call, as a function-local static. Each row gets its own
// world, and rows that share a stage set still reload it.
const std::vector<Spawned>& Kinds() {
    static const std::vector<Spawned> kinds = {
        {"bullets and flashes", ASSET_SET_COMMON,
         [] {
             // The fly owns the fan, the behaviour bullet and the charge flash. The ship muzzle
             // flash hangs on the player ship instead, so the flash tables are drawn for both
             // kinds of owner.
             CMover* owner = SpawnZakoFly01(300, 100, 0, 3);
             FireBulletFan(300, 100, 1, 2, 5, 0.2, bullet09_R, 6, 1, 1.0, 0, owner, 1, false);
             FireBehaviourBullet(300, 100, 1, 2, bullet10_B, 4, 1, 1.0, 1, owner, 1,
                                 BulletMoveHooked, 0, 0, true);
             SpawnChargeFlash(300, 100, 0, 1, 0, owner);
             SpawnShipMuzzleFlash(360, 400, 270, 1, 0, &gameWorld.playerShip);
         }},
        {"lasers", ASSET_SET_COMMON,
         [] {
             SpawnStandaloneEnemyLaser(250, 60, 1.4, 8, 200, 0, 1.0);
             SpawnStandaloneEnemyLaser(450, 60, 1.8, 8, 200, 3, 1.0);
             // The rotating laser needs a live owner, while the two stand-alone ones above need
             // none.
             CMover* owner = SpawnZakoFly01(350, 80, 0, 3);
             SpawnRotatingEnemyLaser(owner, 30, 0, 0, 6, 200, 2, 1.0, 0, 1.2);
         }},
        {"flyers", ASSET_SET_COMMON,
         [] {
             SpawnZakoFly01(250, 60, 0, 3);
             SpawnZakoFly02(300, 60, 3);
             SpawnZakoFly03(350, 60, 0, 4);
             SpawnMineMissile(400, 60, 1.5, 2, nullptr);
         }},
        {"tanks", ASSET_SET_COMMON,
         [] {
             SpawnTank01(250, 100, 1.5, 1, DoNothing, 3, nullptr);
             SpawnTank02(350, 100, 1.5, 1, DoNothing, 3, nullptr);
             SpawnBreakMark(300, 300, breakMark48, 1, 1, 1, 3);
             SpawnBreakMark(330, 300, breakMark256, 0, 1, 1, 3);
             // This tank owns both attached cannons, so the parts are drawn beside a live body.
             CMover* owner = SpawnTank02(400, 150, 1.5, 0, DoNothing, 5, nullptr);
             AttachTankSubCannon(owner, 20, 0);
             AttachTankMainCannon(owner, 0, -20);
         }},
        {"stage 1", ASSET_SET_STAGE1,
         [] {
             SpawnCannonCover(300, 40);
             SpawnCannonHatch(350, 100, 0);
             SpawnMapCannon01(400, 120);
             SpawnMapObject(250, 100, pirror, 0, 4, 2, 4, 0);
             // The middle-enemy cannon needs a host, and a common fly serves as one while the
             // stage-1 set is resident.
             CMover* owner = SpawnZakoFly01(300, 100, 0, 3);
             AttachMiddleEnemy02Cannon(owner);
         }},
        {"stage 2", ASSET_SET_STAGE2,
         [] {
             SpawnMapObjectTank(300, 100);
             CMover* owner = SpawnTank02(350, 150, 1.5, 0, DoNothing, 3, nullptr);
             AttachShipCannon(owner);
             AttachMapCannonGun(owner, 1);
             AttachMiddleEnemy03Cannon(owner, 10, 0, 1);
             AttachCarBreakMark(350, 160, breakMark_train02, 0, 1, 1, 3, owner);
         }},
        {"stage 2 waves", ASSET_SET_STAGE2,
         [] {
             SpawnZakoShip01(200, 100, 1.5, 0.5, DoNothing);
             SpawnZakoShip02(260, 100, 1.5, 0.5, DoNothing);
             SpawnMapCannon02(320, 100);
             SpawnMapCannon03(380, 100);
             SpawnLaserCannon(440, 100);
             // The heavy car goes in the homing mine's last argument, where the other spawners
             // here take their owner.
             CMover* car = SpawnHeavyCar(250, 250, 0, 0.5, HeavyCarRunRight);
             SpawnHomingMine(300, 200, 4.5, 2, car);
             SpawnLightCar(400, 250, 0, 0.5, LightCarRunRightA);
         }},
        {"stage 3 waves", ASSET_SET_STAGE3,
         [] {
             SpawnUtubokazura(200, 100);
             SpawnFlowerTurretS(260, 100);
             SpawnFlowerTurretM(320, 100);
             SpawnFlowerTurretL(400, 100);
             SpawnWarm01(300, 200, 1, WARM01_HOVER, 18);
         }},
        {"stage 3", ASSET_SET_STAGE3,
         [] {
             SpawnSpiderTank01(300, 100, 3, 0.5, DoNothing, 0, 3, nullptr);
             SpawnSpiderTank01(350, 100, 3, 0.5, DoNothing, 1, 3, nullptr);
             SpawnSpiderTank02(400, 100, 3, 0.5, DoNothing, 3, nullptr);
             CMover* owner = SpawnZakoFly01(300, 100, 0, 3);
             AttachMiddleEnemy04Cannon(owner, -20, 0, 1);
         }},
        {"stage 4", ASSET_SET_STAGE4, [] { SpawnZako05(300, 60, 2); }},
        {"stage 5", ASSET_SET_STAGE5,
         [] {
             SpawnZakoTank03(300, 100, 1.5, 0.5, DoNothing, 3, nullptr);
             SpawnMiniMapCannon(250, 100);
             SpawnBigMapCannon(400, 100);
         }},
    };
    return kinds;
}

// Every active object of a pool draws loaded images (and a beam its strip).
template <class T, size_t N>
void ExpectLoaded(T (&pool)[N], const char* what) {
    for (T& o : pool) {
        // Objects that are inactive, have no image table, or draw with DoNothing fetch nothing
        // from a table, so they are skipped. Only the first shadow image is checked.
        if (!o.IsActive() || !o.images || o.draw == DoNothing) continue;
        EXPECT_TRUE(Loaded(o.images[o.imageIndex])) << what << " image " << o.imageIndex;
        if (o.shadowImages) {
            EXPECT_TRUE(Loaded(o.shadowImages[0])) << what;
        }
    }
}

class EnemyImagesTest : public PlaceholderTreeTest {
protected:
    // The world is cleared before the base teardown runs, so no object stays active once the test
    // ends.
    void TearDown() override {
        ResetWorld();
        PlaceholderTreeTest::TearDown();
    }
    // Sets load as the stage loader loads them: the resident one released first.
    static inline int resident = 0; // the stage set loaded last
    static void ReleaseStageSet() {
        int (*const release[])() = {FreeStage1Images, FreeStage2Images, FreeStage3Images,
                                    FreeStage4Images, FreeStage5Images};
        if (resident != 0) release[resident - 1]();
        resident = 0;
    }
    static void LoadSet(int set) {
        ReleaseStageSet();
        // The set is recorded before loading, so a load that never finishes is still released
        // later. The common set is never recorded and so is never released here.
        if (set != ASSET_SET_COMMON) resident = set;
        // Resetting LoadStep starts the loader from its first entry.
        LoadStep = 0;
        for (int step = 0; step < 2000; step++) {
            const int done = LoadAssetStep(set);
            // The two sets finish differently. The common set is done once LoadStep passes
            // LoadIndex, and a stage set is done when a step returns 1. After 2000 steps the load
            // is reported as a failure.
            if (set == ASSET_SET_COMMON ? LoadStep > LoadIndex : done == 1) return;
        }
        ADD_FAILURE() << "set " << set << " never finished";
    }
};

// The common set is loaded once and kept for every row. Each row then gets a fresh world, its own
// stage set swapped in, its spawns, and 30 frames before every drawable pool is checked.
TEST_F(EnemyImagesTest, EveryKindDrawsFromLoadedTables) {
    LoadSet(ASSET_SET_COMMON);
    gameWorld.playerShip.Init(0);
    gameWorld.playerShip.x = 360;
    gameWorld.playerShip.y = 440;
    // The mode stays UNLIMITED for every row and is set back to ORIGINAL at the end, since
    // gameMode is global state.
    gameMode = MODE_UNLIMITED;
    for (const Spawned& k : Kinds()) {
        ResetWorld();
        if (k.set != ASSET_SET_COMMON) LoadSet(k.set);
        k.spawn();
        for (int frame = 0; frame < 30; frame++) {
            // Drawing comes before each update, so the freshly spawned objects are drawn once
            // before any of them moves or dies.
            DrawWorld(&gameWorld);
            UpdateWorld(&gameWorld);
        }
        GameWorld& w = gameWorld;
        ExpectLoaded(w.airEnemies, k.what);
        ExpectLoaded(w.groundEnemies, k.what);
        ExpectLoaded(w.bosses, k.what);
        ExpectLoaded(w.airParts, k.what);
        ExpectLoaded(w.groundParts, k.what);
        ExpectLoaded(w.scenery, k.what);
        ExpectLoaded(w.backgroundLayers, k.what);
        ExpectLoaded(w.enemyBullets, k.what);
        ExpectLoaded(w.enemyBulletsLower, k.what);
        ExpectLoaded(w.enemyLaserEmitters, k.what);
        ExpectLoaded(w.enemyLaserBeams, k.what);
        ExpectLoaded(w.topEffects, k.what);
        ExpectLoaded(w.flashes, k.what);
        // The row fails unless at least one enemy, scenery object or beam is still active after
        // the 30 frames. Without this, a row whose spawns all failed would pass with nothing
        // drawn.
        EXPECT_GT(CountActive(w.airEnemies) + CountActive(w.groundEnemies) +
                      CountActive(w.scenery) + CountActive(w.enemyLaserBeams),
                  0)
            << k.what;
    }
    gameMode = MODE_ORIGINAL;
    // The last stage set is released, so the next test starts with none resident and with resident
    // at 0.
    ReleaseStageSet();
}

} // namespace

/*
 * Runs one logic step of the world. Replay input is recorded or played back first. Every pool is
 * then updated in a fixed order, and enemy pools and bullets run their collision tests right after
 * each object's own update. On steps chosen by IsDoubleBreakExtraStep in double break, bosses,
 * large and air enemies, air parts, laser emitters and beams get a second update, with the scroll
 * undone where the object scrolls. Items, bullets and beams add to loadMeters during the step, and
 * UpdateSoftSlow runs last: it turns those totals into softSlow and zeroes them.
 */
#include "core/world_update.h"

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/hooks.h"
#include "core/input.h"
#include "core/replay.h"
#include "core/run_state.h"

double loadMeters[2] = {0, 0};
uint8_t softSlow = 0;

namespace {
// Thresholds for the two meters; either one crossed in a single step sets softSlow. For example,
// 200 ordinary items weighing 2 each give 400, which is over 380.
constexpr double SOFT_SLOW_ITEM_LOAD = 380;
constexpr double SOFT_SLOW_BULLET_LOAD = 500;

// While the ship waits to respawn, items are not collected and bullets that touch it are not
// cancelled.
bool ShipWaitsToRespawn() { return Ship().processRoutine == gameHooks.shipRespawnWait; }

// Every active shot that overlaps the enemy calls the hit hook, so several shots can hit one enemy
// in the same step.
void TestShots(CMover* enemy) {
    for (CMyShot& shot : gameWorld.playerShots)
        if (shot.IsActive() && HitBoxes(enemy, &shot)) gameHooks.shotHitEnemy(&shot, enemy);
}

// A lock laser hits only its own target.
void TestLockLasers(CMover* enemy) {
    for (CMyShot& laser : gameWorld.lockLasers)
        if (laser.IsActive() && laser.target == enemy && HitBoxes(enemy, &laser))
            gameHooks.shotHitEnemy(&laser, enemy);
}

// Tests follow the update without looking at active again: an enemy that
// vanished in its own update is still hit and still hurts the ship this step.
void TestEnemy(CMover* enemy) {
    TestShots(enemy);
    // Lock lasers are scanned only for enemies with at least one lock on them.
    if (enemy->lockCount > 0) TestLockLasers(enemy);
    if (HitBoxes(enemy, &Ship())) Ship().hitRoutine(&Ship());
}

// Shared by the plain and the scrolled enemy passes. The scroll is undone before the tests, so
// they see the corrected position.
void UpdateEnemies(CEnemy* pool, size_t count, bool undoScroll) {
    for (size_t i = 0; i < count; i++) {
        CEnemy& enemy = pool[i];
        if (!enemy.IsActive()) continue;
        enemy.update(&enemy);
        if (undoScroll) UndoScrollStep(&enemy);
        TestEnemy(&enemy);
    }
}

void UpdateLaserBeams() {
    for (CMover& beam : gameWorld.enemyLaserBeams) {
        if (!beam.IsActive()) continue;
        beam.update(&beam);
        if (RotatedBoxHit(&beam, &Ship())) Ship().hitRoutine(&Ship());
        // Beam load grows with speed: a beam at speed 6 adds 42 to the bullet meter.
        loadMeters[1] += 7 * beam.speed;
    }
}

// Bullets touch the ship only on even ages; lower bullets also count toward
// the load only then.
template <size_t N>
void UpdateBullets(CEnemyBullet (&pool)[N], bool loadOnEvenAgesOnly) {
    for (CEnemyBullet& bullet : pool) {
        if (!bullet.IsActive()) continue;
        bullet.update(&bullet);
        const bool evenAge = bullet.age % 2 == 0;
        if (evenAge && PointInBox(&bullet, &Ship())) {
            // The bullet is cancelled only while the ship is live; the hit routine is called
            // either way.
            if (!ShipWaitsToRespawn()) gameHooks.cancelBullet(&bullet, &Ship(), 0);
            Ship().hitRoutine(&Ship());
        }
        // Upper bullets add 1 on every step, lower ones only on their even-aged steps.
        if (evenAge || !loadOnEvenAgesOnly) loadMeters[1] += 1;
    }
}
} // namespace

// Only x is corrected, by both sideways scroll components; y is left alone.
void UndoScrollStep(CMover* object) {
    const StageContext& stage = gameWorld.stageContext;
    object->x = object->x - (stage.scrollVX + stage.scrollVX_ms);
}

void UpdateItemPool(CMover* pool, size_t count) {
    for (size_t i = 0; i < count; i++) {
        CMover& item = pool[i];
        if (!item.IsActive()) continue;
        item.update(&item);
        // An item that left the field in its own update is still collected.
        if (!ShipWaitsToRespawn() && PointInBox(&Ship(), &item)) item.onDestroyed(&item);
        // Shot-hit stars weigh 1 on the item meter and every other item weighs 2.
        loadMeters[0] += item.images == star_shotHit ? 1 : 2;
    }
}

void UpdateEnemyPool(CEnemy* pool, size_t count) { UpdateEnemies(pool, count, false); }

void UpdateEnemyPoolScrolled(CEnemy* pool, size_t count) { UpdateEnemies(pool, count, true); }

void UpdateGroundEnemyPool(CEnemy* pool, size_t count) {
    for (size_t i = 0; i < count; i++) {
        CEnemy& enemy = pool[i];
        if (!enemy.IsActive()) continue;
        enemy.update(&enemy);
        // Ground enemies never touch the ship, and lasers hit before shots.
        if (Ship().lasersInFlight > 0 && enemy.lockCount > 0) TestLockLasers(&enemy);
        TestShots(&enemy);
    }
}

void UpdateSoftSlow() {
    // Either meter over its threshold gives 1, otherwise 0. The meters restart every step, so the
    // decision looks at this step only.
    softSlow = loadMeters[0] > SOFT_SLOW_ITEM_LOAD || loadMeters[1] > SOFT_SLOW_BULLET_LOAD;
    loadMeters[0] = loadMeters[1] = 0;
}

// AD_COUNTER is tested against 3 in a boss phase, 4 at a mid-boss and 5 otherwise. At AD_COUNTER
// 12 the extra step comes in both boss phases but not elsewhere.
bool IsDoubleBreakExtraStep(const GameWorld* world) {
    if (world->playerShip.breakState != DOUBLE_BREAK_MODE) return false;
    const int32_t phase = world->stageContext.stagePhase;
    const int32_t k = phase == PHASE_BOSS ? 3 : phase == PHASE_MIDBOSS ? 4 : 5;
    return world->AD_COUNTER % k == 0;
}

void UpdateWorld(GameWorld* world) {
    GameWorld& w = *world;
    if (replayState == REPLAY_RECORDING) RecordReplayInput(inputBits);
    else if (replayState == REPLAY_PLAYING) PlayReplayInput();

    // Taken once before any pool runs, so both extra passes use the same answer.
    const bool extraStep = IsDoubleBreakExtraStep(world);

    // Enemies update before playerShots, so they are tested against the shots' positions from the
    // previous step.
    UpdatePool(w.backgroundLayers);
    UpdatePool(w.scenery);
    UpdateEnemyPool(w.bosses);
    UpdateGroundEnemyPool(w.groundEnemies);
    UpdatePool(w.groundParts);
    UpdatePool(w.explosions);
    UpdatePool(w.particles);
    UpdateEnemyPool(w.largeEnemies);
    UpdateEnemyPool(w.airEnemies);
    UpdatePool(w.airParts);

    if (extraStep) {
        // Only the bosses' second update can be switched off.
        if (!w.bossExtraUpdateOff) UpdateEnemyPoolScrolled(w.bosses);
        UpdateEnemyPoolScrolled(w.largeEnemies);
        UpdateEnemyPoolScrolled(w.airEnemies);
        UpdatePool(w.airParts);
    }

    UpdatePool(w.laserHitBursts);
    UpdatePool(w.shadows);
    UpdateShotPool(w.playerShots);
    UpdateShotPool(w.lockLasers);
    UpdatePool(w.laserTrails);
    UpdatePool(w.shotSparks);
    UpdatePool(w.effects);
    UpdatePool(w.starPopups);
    UpdatePool(w.flashes);
    UpdatePool(w.lockLinkBeams);
    UpdateItemPool(w.stars);
    UpdateItemPool(w.shotHitStars);
    // Bursts and shakes run in the item pass too: they never move, but their
    // boxes are touch-tested like items.
    UpdateItemPool(w.bursts);
    UpdateItemPool(w.shakes);
    UpdatePool(w.upperEffects);

    CMyShip& ship = w.playerShip;
    // The ship moves after enemies and items were tested against it. Its first optionCount options
    // follow in index order.
    ship.processRoutine(&ship);
    for (int32_t i = 0; i < ship.optionCount; i++) ship.options[i].optionProcess(&ship.options[i]);

    UpdatePool(w.enemyLaserEmitters);
    UpdateLaserBeams();
    if (extraStep) {
        // Emitters get their second update scrolled; the beams' second pass adds their load again.
        UpdatePoolScrolled(w.enemyLaserEmitters);
        UpdateLaserBeams();
    }

    // Bullets run after the ship has moved, so, unlike enemies and items, they test against its
    // new position.
    UpdateBullets(w.enemyBullets, false);
    UpdateBullets(w.enemyBulletsLower, true);

    UpdatePool(w.topEffects);
    // A stage clear that found screenObjects full tries again every step.
    gameHooks.retryPendingStageClear();
    UpdatePool(w.screenObjects);
    UpdatePool(w.pauseMenu);
    UpdatePool(w.overlayScreen);

    // The stage context, the frame tick and soft slow close the step, in that order.
    w.stageContext.Advance();
    TickWorldFrame();
    UpdateSoftSlow();
}

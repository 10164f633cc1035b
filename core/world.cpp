/*
 * Holds the single world record and the routines that reset and advance it. StageContext::Advance
 * moves the scroll by its velocities and counts stage steps. ResetWorld empties every pool and
 * clears the pointers and counters tied to them. EnemyListOfPool is how the allocators decide
 * whether a slot joins a draw-order list.
 */
#include "core/world.h"

#include "core/run_state.h"

GameWorld gameWorld;

// Puts the stage back to its first step, with no scroll and no motion. It sets followShip to 1, so
// the ship drives scrollVX_ms again.
void StageContext::Reset() {
    STAGE_COUNTER = 0;
    sectionCounter = 0;
    scrollX = scrollY = scrollVX = scrollVX_ms = scrollVY = 0;
    stagePhase = PHASE_NORMAL;
    followShip = 1;
}

void StageContext::Advance() {
    // Two separate additions: replays depend on the rounding of each.
    scrollX = scrollX + scrollVX;
    scrollX = scrollX + scrollVX_ms;
    scrollY = scrollY + scrollVY;
    // The counter is bumped after the scroll, so a step's scroll belongs to the count it had
    // before.
    STAGE_COUNTER++;
}

// The pool arrives as the address of its first slot, so only the two enemy arrays themselves
// match. Any other pool gets null, and its slots stay out of every list.
EnemyList* EnemyListOfPool(const void* pool) {
    if (pool == gameWorld.airEnemies) return &gameWorld.airEnemyList;
    if (pool == gameWorld.groundEnemies) return &gameWorld.groundEnemyList;
    return nullptr;
}

void ResetWorld() {
    GameWorld& w = gameWorld;
    VanishPool(w.backgroundLayers);
    VanishPool(w.scenery);
    VanishPool(w.spareObjects);
    VanishPool(w.groundEnemies);
    VanishPool(w.groundParts);
    VanishPool(w.shadows);
    VanishPool(w.explosions);
    VanishPool(w.particles);
    VanishPool(w.largeEnemies);
    VanishPool(w.bosses);
    VanishPool(w.airEnemies);
    VanishPool(w.airParts);
    VanishPool(w.shotSparks);
    VanishPool(w.effects);
    VanishPool(w.flashes);
    VanishPool(w.laserHitBursts);
    VanishPool(w.lockLinkBeams);
    VanishPool(w.stars);
    VanishPool(w.starPopups);
    VanishPool(w.shotHitStars);
    VanishPool(w.bursts);
    VanishPool(w.shakes);
    VanishPool(w.upperEffects);
    VanishPool(w.enemyBulletsLower);
    VanishPool(w.enemyBullets);
    VanishPool(w.enemyLaserBeams);
    VanishPool(w.enemyLaserEmitters);
    VanishPool(w.topEffects);
    VanishPool(w.screenObjects);
    VanishPool(w.pauseMenu);
    VanishPool(w.laserTrails);
    VanishPool(w.overlayScreen);
    VanishPool(w.playerShots);
    VanishPool(w.lockLasers);

    // 255.0 is full music volume; later fades scale down from it.
    w.musicVolume = 255.0;
    w.AD_COUNTER = 0;
    w.sceneCounter = 0;
    w.breakStartTicks = 0;
    w.inputLockFrames = 0;
    w.bossExtraUpdateOff = 0;
    w.seMuted = 0;
    // Nothing may point into the emptied pools or count what was in them.
    rateDisplay = nullptr;
    burstController = nullptr;
    cancelController = nullptr;
    CancelLevel = 0;
    // With no lasers counted, DrawWorld skips the lock-laser pool until a new laser is fired.
    w.playerShip.lasersInFlight = 0;
}

// One call per frame. EffectCap reads the parity of this counter to blink shot-hit stars at effect
// level 0.
void TickWorldFrame() { gameWorld.AD_COUNTER++; }

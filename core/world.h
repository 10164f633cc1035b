// The one world record: scene and stage controller, stage context, frame
// counters, the player ship, the enemy draw-order lists and the 34 fixed
// object pools. Nothing in it is allocated while playing except list nodes.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/mover.h"
#include "core/my_ship.h"

struct GameWorld;
struct StageContext;

using SceneRoutine = void (*)(GameWorld* world);
using StageController = void (*)(StageContext* stage);

enum StagePhase : int32_t {
    PHASE_NORMAL = 0,
    PHASE_MIDBOSS = 5,
    PHASE_BOSS = 8,
    PHASE_STAGE_CLEAR = 9,
};

struct StageContext {
    int32_t STAGE_COUNTER = 0;
    int32_t sectionCounter = 0;
    double scrollX = 0;
    double scrollY = 0;
    double scrollVX = 0;
    double scrollVX_ms = 0; // driven by the ship while followShip is 1
    double scrollVY = 0;
    int32_t stagePhase = PHASE_NORMAL;
    uint8_t followShip = 1;

    void Reset();
    void Advance();
};

struct GameWorld {
    GameWorld() = default;
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Music control on the world (the music player's routines).
    int PlayBgm(int track);
    void ScaleMusicVolume(double factor);
    void FadeMusicStep(int n);

    SceneRoutine scene = nullptr;
    StageController stageController = nullptr;
    StageContext stageContext;
    int32_t AD_COUNTER = 0;
    int32_t sceneCounter = 0;
    int32_t breakStartTicks = 0;
    double musicVolume = 255.0;
    int32_t inputLockFrames = 0;
    uint8_t bossExtraUpdateOff = 0;
    // Declared before the ship and the pools so they are destroyed after them.
    EnemyList groundEnemyList;
    EnemyList airEnemyList;
    CMyShip playerShip;

    CEnemy airEnemies[128];
    CEnemy airParts[128];
    CEnemy groundEnemies[88];
    CEnemy groundParts[88];
    CEnemy largeEnemies[16];
    CEnemy bosses[8];
    CMover explosions[256];
    CMover particles[128];
    CMover shadows[128];
    CMover effects[512];
    CMover shotSparks[96];
    CMover flashes[128];
    CMover laserHitBursts[32];
    CMover lockLinkBeams[32];
    CMover upperEffects[512];
    CMover scenery[64];
    CMover backgroundLayers[32];
    CMover enemyLaserBeams[64];
    CMover enemyLaserEmitters[64];
    CEnemyBullet enemyBulletsLower[256];
    CEnemyBullet enemyBullets[512];
    CMover stars[1024];
    CMover starPopups[64];
    CMover shotHitStars[128];
    CMover spareObjects[8]; // reset with the others; nothing allocates from it
    CMover bursts[8];
    CMover shakes[8];
    CMyShot playerShots[64];
    CMyShot lockLasers[32];
    CMover laserTrails[256];
    CMover screenObjects[16];
    CMover topEffects[512];
    CMover pauseMenu[8];
    CMover overlayScreen[1];

    uint8_t seMuted = 0;
};

// Built once by static construction, before the program's entry runs.
extern GameWorld gameWorld;
// The short names the game's routines use for it and for the player's ship.
inline GameWorld& world = gameWorld;
inline CMyShip& Ship() { return gameWorld.playerShip; }

// The draw-order list of a pool: airEnemyList for airEnemies, groundEnemyList
// for groundEnemies, none for every other pool.
EnemyList* EnemyListOfPool(const void* pool);

// The first slot whose active flag is not 1, or none when the pool is full.
// The slot is not marked (InitFull does that); a slot of airEnemies or
// groundEnemies is linked into its list at once, at the front when asked.
template <class T, size_t N>
T* AllocObject(T (&pool)[N], bool atFront = false) {
    for (T& slot : pool) {
        if (slot.active == 1) continue;
        if (EnemyList* list = EnemyListOfPool(pool)) {
            if (atFront) list->push_front(&slot);
            else list->push_back(&slot);
            slot.ownerList = list;
        }
        return &slot;
    }
    return nullptr;
}

template <size_t N>
CMyShot* AllocShotObject(CMyShot (&pool)[N]) {
    for (CMyShot& slot : pool)
        if (slot.active != 1) return &slot;
    return nullptr;
}

// The same search from the last slot backwards; no list.
template <class T, size_t N>
T* AllocObjectFromEnd(T (&pool)[N]) {
    for (size_t i = N; i-- > 0;)
        if (pool[i].active != 1) return &pool[i];
    return nullptr;
}

template <class T, size_t N>
void VanishPool(T (&pool)[N]) {
    for (T& slot : pool) slot.Vanish();
}

template <class T, size_t N>
int32_t CountActive(const T (&pool)[N]) {
    int32_t n = 0;
    for (const T& slot : pool) n += slot.active == 1;
    return n;
}

// Vanishes every pool and drops what pointed into them or counted them.
void ResetWorld();
void TickWorldFrame();

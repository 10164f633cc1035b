// One logic step of the world: replay input, every pool in its fixed order,
// the collision tests against the player's weapons and the ship, the stage
// context and soft slow. The pool passes are also used by the scenes.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/mover.h"
#include "core/world.h"

// Load estimate of one step: [0] items and break loads, [1] enemy bullets
// and beams. Zeroed by UpdateSoftSlow.
extern double loadMeters[2];
extern uint8_t softSlow; // 1 while every fifth step is skipped

template <class T, size_t N>
void UpdatePool(T (&pool)[N]) {
    for (T& object : pool)
        if (object.IsActive()) object.update(&object);
}

// An extra update must not move the object by the scroll a second time.
void UndoScrollStep(CMover* object);

template <class T, size_t N>
void UpdatePoolScrolled(T (&pool)[N]) {
    for (T& object : pool) {
        if (!object.IsActive()) continue;
        object.update(&object);
        UndoScrollStep(&object);
    }
}

template <size_t N>
void UpdateShotPool(CMyShot (&pool)[N]) {
    for (CMyShot& shot : pool)
        if (shot.IsActive()) shot.shotUpdate(&shot);
}

void UpdateItemPool(CMover* pool, size_t count);
template <size_t N>
void UpdateItemPool(CMover (&pool)[N]) { UpdateItemPool(pool, N); }

void UpdateEnemyPool(CEnemy* pool, size_t count);
void UpdateEnemyPoolScrolled(CEnemy* pool, size_t count);
void UpdateGroundEnemyPool(CEnemy* pool, size_t count);
template <size_t N>
void UpdateEnemyPool(CEnemy (&pool)[N]) { UpdateEnemyPool(pool, N); }
template <size_t N>
void UpdateEnemyPoolScrolled(CEnemy (&pool)[N]) { UpdateEnemyPoolScrolled(pool, N); }
template <size_t N>
void UpdateGroundEnemyPool(CEnemy (&pool)[N]) { UpdateGroundEnemyPool(pool, N); }

void UpdateSoftSlow();
// True on the steps that give the faster pools a second update in double break.
bool IsDoubleBreakExtraStep(const GameWorld* world);
void UpdateWorld(GameWorld* world);

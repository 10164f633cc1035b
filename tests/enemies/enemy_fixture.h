// A clean world for the enemy routines, stepped by hand: pools empty, the
// ship parked low in the middle, the original mode in stage 1 and a seeded
// generator. Owners are bare enemies that stand still unless a test moves
// them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include "core/field.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/world.h"
#include "core/world_update.h"
#include "platform/random.h"

class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override {
        ResetAll();
        currentStage = 0;
    }

    static void ResetAll() {
        ResetWorld();
        gameWorld.stageContext.Reset();
        ResetFieldState();
        ResetRun();
        gameMode = MODE_ORIGINAL;
        currentStage = 1;
        gameWorld.playerShip.Init(0);
        ParkShip(370, 460);
        SeedRandom(1);
    }

    static CMyShip& Ship() { return gameWorld.playerShip; }
    // Bullet-cancel fragments left in play (their first pool).
    static int CancelFragments() { return CountActive(gameWorld.topEffects); }
    static void ParkShip(double x, double y) {
        Ship().x = x;
        Ship().y = y;
    }

    // A still enemy with the life given, in the pool given.
    template <size_t N>
    static CEnemy* Owner(CEnemy (&pool)[N], double x, double y, int32_t life) {
        CEnemy* o = AllocObject(pool);
        EXPECT_NE(o, nullptr);
        o->Init(x, y, 0, 0, nullptr);
        o->SetLife(life);
        o->layer = 5;
        return o;
    }
    static CEnemy* AirOwner(double x, double y, int32_t life = 2000) {
        return Owner(gameWorld.airEnemies, x, y, life);
    }
    static CEnemy* GroundOwner(double x, double y, int32_t life = 2000) {
        return Owner(gameWorld.groundEnemies, x, y, life);
    }

    static void Step(CMover* o, int32_t times = 1) {
        for (int32_t i = 0; i < times && o->IsActive(); i++) o->update(o);
    }

    // Every slot of a pool taken, so spawners find it full.
    template <class T, size_t N>
    static void Fill(T (&pool)[N]) {
        for (T& slot : pool) slot.Init(0, 0, 0, 0, nullptr);
    }

    static int32_t Bullets() {
        return CountActive(gameWorld.enemyBullets) + CountActive(gameWorld.enemyBulletsLower);
    }
    static int32_t ScoreGained() { return runScore.low; }
};

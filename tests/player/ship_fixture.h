// A fresh world with one ship, the default buttons and a seeded generator,
// for driving the ship's routines step by step without the frame loop.
#pragma once
#include <gtest/gtest.h>

#include "core/field.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/world.h"
#include "platform/random.h"

class ShipTest : public ::testing::Test {
protected:
    void SetUp() override { Start(MODE_ORIGINAL, 0); }
    void TearDown() override {
        ResetWorld();
        gameWorld.stageContext.Reset();
        inputBits = 0;
        paused = 0;
        rateDisplay = nullptr;
        gameMode = MODE_ORIGINAL;
        Start(MODE_ORIGINAL, 0);
    }

    static void Start(int32_t mode, int32_t type) {
        ResetWorld();
        gameWorld.stageContext.Reset();
        ResetFieldState();
        SetDefaultButtons();
        gameMode = mode;
        currentStage = 1;
        lives = 2;
        paused = 0;
        starTotal = 0;
        runScore = ScoreEntry{};
        nextExtendIndex = EXTEND_COUNT; // no extra lives in the way
        noMissFlag = 1;
        rateDisplay = nullptr;
        gaugePanelFade = 0;
        inputBits = 0;
        SeedRandom(1);
        ship().Init(type);
    }

    static CMyShip& ship() { return gameWorld.playerShip; }
    static StageContext& stage() { return gameWorld.stageContext; }
    // One logic step of the ship's current state with this input word.
    static void Step(InputBits word) {
        inputBits = word;
        ship().processRoutine(&ship());
    }
    static void Steps(int n, InputBits word) {
        for (int i = 0; i < n; i++) Step(word);
    }
    static int ActiveShots() { return CountActive(gameWorld.playerShots); }
    static int64_t Score() { return int64_t(runScore.high) * SCORE_UNIT + runScore.low; }
};

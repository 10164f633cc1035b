// A stage played through the real frame loop under the headless platform,
// with the placeholder tree's music (its pictures only where a test links
// them), started the way the stage loader starts it: from inside a world
// update.
#pragma once
#include <gtest/gtest.h>

#include "core/headless_game.h"
#include "core/input.h"
#include "core/stage_assets.h"
#include "presentation/placeholder_tree.h"
#include "enemies/spawning.h"
#include "frontend/front_end_driver.h"
#include "presentation/banners_flashes.h"
#include "stages/stage_sections.h"

class StageRun : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        ASSERT_TRUE(LinkPlaceholderTree(root_, {"Qd/music"}));
        ASSERT_TRUE(Frame()); // start-up loading, then the title
        ResetWorld();
        ClearDueBossSpawn();
        stageStartPoint = 0;
        gameMode = MODE_ORIGINAL;
    }
    void TearDown() override {
        stageStartPoint = 0;
        stageSelectBoss = 0;
        // No handle of this kit may reach the next test's images.
        for (int (*free)() : {FreeStage1Images, FreeStage2Images, FreeStage3Images,
                              FreeStage4Images, FreeStage5Images})
            free();
        LoopTest::TearDown();
    }

    static inline int32_t startStage = 0, startPoint = 0;
    static void StartFromWorld(CMover* starter) {
        starter->Vanish();
        StartStage(startStage, startPoint);
    }

    // One frame on the idle section whose world update starts the stage, so
    // the first section's first call sees STAGE_COUNTER 1, as in play.
    void Start(int32_t stage, int32_t point) {
        startStage = stage;
        startPoint = point;
        CMover* starter = AllocObject(gameWorld.screenObjects);
        ASSERT_NE(starter, nullptr);
        starter->Init(0, 0, 0, 0, nullptr);
        starter->update = StartFromWorld;
        gameWorld.scene = GameplayFrame;
        gameWorld.stageController = IdleStageController;
        ASSERT_TRUE(Frame());
        ASSERT_EQ(gameWorld.stageContext.STAGE_COUNTER, 1);
    }

    static StageContext& Stage() { return gameWorld.stageContext; }
    // The WARNING banner on the screen, or none.
    static const CMover* WarningBanner() {
        for (const CMover& o : gameWorld.screenObjects)
            if (o.IsActive() && o.draw == DrawWarningBanner) return &o;
        return nullptr;
    }
    // Counts each banner once, from the step it appeared in.
    bool NewWarningBanner() {
        const CMover* banner = WarningBanner();
        if (!banner || banner->serial == lastBannerSerial_) return false;
        lastBannerSerial_ = banner->serial;
        return true;
    }
    int32_t lastBannerSerial_ = 0;
    static StageController Section() { return gameWorld.stageController; }
};

// The stage loader and its shutter, run in the world updates of the real
// GameplayFrame: when the stage starts (set loaded or already resident),
// where the chips enter and settle, and how they follow their loader.
#include <gtest/gtest.h>

#include <string>
#include "core/headless_game.h"
#include "core/movement.h"
#include "core/my_ship.h"
#include "stages/stage_sections.h"
#include "core/world_draw.h"
#include "core/asset_loader.h"
#include "presentation/loading_screens.h"

namespace {

// Entries of a stage set: both of its lists.
int StageSetEntries(int set) {
    const std::string enemies = "LoadStage" + std::to_string(set) + "Images";
    const std::string backgrounds = set == 5 ? "LoadLateBackgroundImages"
                                             : "LoadStage" + std::to_string(set) + "Backgrounds";
    int n = 0;
    for (const NamedAssetList& list : AllAssetLists()) {
        if (list.name != enemies && list.name != backgrounds) continue;
        for (const AssetEntry& e : list.entries) n += e.kind != AssetKind::ColorKey;
    }
    return n;
}

class StageLoaderTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        LoadedStage = 0;
        LoadStep = 0;
        currentStage = 0;
        stageStartPoint = 0;
    }
    void TearDown() override {
        LoadedStage = 0;
        LoadStep = 0;
        currentStage = 0;
        LoopTest::TearDown();
    }
    // Starts the load of `stage` from the play scene.
    static void Begin(int32_t stage) {
        currentStage = stage - 1;
        gameWorld.scene = GameplayFrame;
        BeginStageLoad();
    }
    static CMover* Loader() {
        for (CMover& o : gameWorld.screenObjects)
            if (o.IsActive() && o.update == StageLoadController) return &o;
        return nullptr;
    }
    static CMover* Chip(int32_t i) {
        for (CMover& o : gameWorld.topEffects)
            if (o.IsActive() && o.timer == i) return &o;
        return nullptr;
    }
    // Frames until the stage has started (the loader is gone).
    static int FramesToStart(int limit = 1000) {
        int frames = 0;
        while (Loader() != nullptr && frames < limit) {
            EXPECT_TRUE(Frame());
            frames++;
            // The percentage drawn never passes 100: the step that would
            // show more starts the stage and removes the loader.
            if (CMover* loader = Loader()) { EXPECT_LE(loader->timer, 100); }
        }
        return frames;
    }
};

TEST_F(StageLoaderTest, LoadsTheSetBehindTheShutterAndStartsTheStage) {
    Begin(1);
    CMover* loader = Loader();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(gameWorld.playerShip.processRoutine, FreezeShip);
    EXPECT_EQ(gameWorld.playerShip.drawRoutine, FreezeShip);
    EXPECT_EQ(gameWorld.stageController, IdleStageController);

    for (int frame = 1; frame <= 121; frame++) ASSERT_TRUE(Frame());
    EXPECT_EQ(loader->draw, DoNothing) << "no overlay before loading";
    EXPECT_EQ(CountActive(gameWorld.topEffects), 100) << "the whole shutter";
    ASSERT_TRUE(Frame());
    EXPECT_EQ(loader->draw, DrawLoadingOverlay);

    // Started in the step with a = 122 + N, that is frame 123 + N.
    const int n = StageSetEntries(1);
    EXPECT_EQ(122 + FramesToStart(), 123 + n);
    EXPECT_EQ(currentStage, 1);
    EXPECT_EQ(LoadedStage, 1);
    EXPECT_EQ(gameWorld.scene, GameplayFrame);

    // The chips notice in the next step (their pool runs before the
    // loader's), then fly apart, even ones left and odd ones right, and leave.
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Chip(0)->update, ShutterChipOpen);
    const double x0 = Chip(0)->x, x1 = Chip(1)->x;
    ASSERT_TRUE(Frame());
    EXPECT_LT(Chip(0)->x, x0);
    EXPECT_GT(Chip(1)->x, x1);
    for (int frame = 0; frame < 200; frame++) ASSERT_TRUE(Frame());
    EXPECT_EQ(CountActive(gameWorld.topEffects), 0);
}

TEST_F(StageLoaderTest, ResidentSetWaitsBehindTheShutterWithoutOverlay) {
    LoadedStage = 1;
    Begin(1);
    CMover* loader = Loader();
    int frames = 0;
    while (Loader() != nullptr && frames < 1000) {
        ASSERT_TRUE(Frame());
        frames++;
        if (Loader() != nullptr) { EXPECT_EQ(loader->draw, DoNothing); }
    }
    EXPECT_EQ(frames, 202) << "started at a = 201";
    EXPECT_EQ(LoadedStage, 1) << "nothing released";
    EXPECT_EQ(currentStage, 1);
}

TEST_F(StageLoaderTest, NextStageReleasesTheOldSetFirst) {
    LoadedStage = 2;
    Begin(3);
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame()); // step a = 1
    EXPECT_EQ(LoadedStage, 0);
    EXPECT_EQ(LoadStep, 0);
    FramesToStart();
    EXPECT_EQ(LoadedStage, 3);
    EXPECT_EQ(currentStage, 3);
}

TEST_F(StageLoaderTest, FinalBossUsesTheLastSetAndOtherStagesAreRefused) {
    EXPECT_EQ(StageAssetSet(6), 5);
    LoadedStage = 5;
    Begin(6);
    ASSERT_NE(Loader(), nullptr);
    EXPECT_EQ(FramesToStart(), 202) << "set 5 is resident";
    EXPECT_EQ(currentStage, 6);

    for (int32_t stage : {0, 7, -3}) {
        ResetWorld();
        CMover* survivor = AllocObject(gameWorld.effects);
        survivor->InitFull(1, 2, 0, 0, 0, 0, 1, nullptr);
        Begin(stage);
        EXPECT_EQ(Loader(), nullptr) << stage;
        EXPECT_TRUE(survivor->IsActive()) << "nothing reset for stage " << stage;
    }
}

TEST_F(StageLoaderTest, NothingToLoadShowsZeroPercent) {
    LoadIndex = 0;
    LoadStep = 5;
    EXPECT_EQ(LoadPercent(), 0);
    LoadIndex = 8;
    LoadStep = 3;
    EXPECT_EQ(LoadPercent(), 38);
}

TEST_F(StageLoaderTest, ChipsEnterFromBothSidesAndSettleInTheirGrid) {
    Begin(1);
    CMover* loader = Loader();
    loader->age = 0;
    StageLoadController(loader);
    ASSERT_NE(Chip(0), nullptr);
    EXPECT_EQ(Chip(0)->x, 70);
    EXPECT_EQ(Chip(0)->y, 24);
    loader->age = 99;
    StageLoadController(loader);
    ASSERT_NE(Chip(99), nullptr);
    EXPECT_EQ(Chip(99)->x, 1082);
    EXPECT_EQ(Chip(99)->y, 456);

    for (int step = 0; step < 100; step++) {
        Chip(0)->update(Chip(0));
        Chip(99)->update(Chip(99));
    }
    EXPECT_EQ(Chip(0)->x, 570);
    EXPECT_EQ(Chip(0)->y, 24);
    EXPECT_EQ(Chip(99)->x, 682);
    EXPECT_EQ(Chip(99)->y, 456);
    EXPECT_EQ(Chip(0)->update, ShutterChipClose);
}

TEST_F(StageLoaderTest, ChipsOpenWhenTheLoaderSlotIsReused) {
    Begin(1);
    CMover* loader = Loader();
    SpawnShutterChip(70, 24, loader, 0);
    CMover* chip = Chip(0);
    ASSERT_NE(chip, nullptr);
    ShutterChipClose(chip);
    EXPECT_EQ(chip->update, ShutterChipClose);

    // The loader goes and its slot is taken by something else at once.
    loader->Vanish();
    CMover* other = AllocObject(gameWorld.screenObjects);
    ASSERT_EQ(other, loader);
    other->InitFull(0, 0, 0, 0, 0, 0, 1, nullptr);
    ShutterChipClose(chip);
    EXPECT_EQ(chip->update, ShutterChipOpen);
}

} // namespace

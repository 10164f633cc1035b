// Row and frame spawns called by a stage section through the real frame
// loop: the section runs before the world update, which moves the scroll.
#include <gtest/gtest.h>

#include <vector>
#include "core/headless_game.h"
#include "enemies/spawning.h"

namespace {

struct Fired {
    int32_t counter;
    double x, y;
    bool operator==(const Fired&) const = default;
};
std::vector<Fired> rowFires, frameFires;

// Where the enemy spawned last is, before the world moves it.
Fired Newest(const StageContext* stage, int32_t before) {
    const CMover& o = gameWorld.largeEnemies[before]; // slots fill in order
    return {stage->STAGE_COUNTER, o.x, o.y};
}

void SpawningSection(StageContext* stage) {
    stage->scrollVY = 1.5;
    stage->scrollVX = 0.25;
    int32_t before = CountActive(gameWorld.largeEnemies);
    if (SpawnEnemyAtRow(16, 100, 8000, 60, -1, 2, 1, nullptr))
        rowFires.push_back(Newest(stage, before));
    before = CountActive(gameWorld.largeEnemies);
    SpawnEnemyAtFrame(30, 14, 200, -40, 0, 1);
    if (CountActive(gameWorld.largeEnemies) != before) frameFires.push_back(Newest(stage, before));
}

TEST_F(LoopTest, SectionSpawnsFireOnTheirStepOfTheLoop) {
    rowFires.clear();
    frameFires.clear();
    InitGame();
    StartStage(1, 0);
    ASSERT_EQ(gameWorld.scene, GameplayFrame);
    gameWorld.stageController = SpawningSection;
    for (int frame = 0; frame < 400; frame++) ASSERT_TRUE(Frame());

    // Step k sees scrollY = 1.5 k; row 8000 with margin 60 is due at 434.
    ASSERT_EQ(rowFires.size(), 1u);
    EXPECT_EQ(rowFires[0], (Fired{290, 170 + 0.25 * 290, 435 - 494}));
    EXPECT_EQ(frameFires, (std::vector<Fired>{{30, 200, -40}}));
    ResetWorld();
    currentStage = 0;
}

} // namespace

// The partial endings a normal run reaches through the real frame loop: a
// run that continued before the stage-5 boss ends there (route 0), and one
// that continues during the rolling form sees the boss escape (route 1);
// each picture, then the name entry.
#include <gtest/gtest.h>

#include "core/run_state.h"
#include "core/score.h"
#include "frontend/continue_screen.h"
#include "frontend/endings.h"
#include "frontend/name_entry.h"
#include "frontend/stage_clear.h"
#include "frontend/title_menu.h"
#include "final_boss_fight.h"
#include "platform/input.h"
#include "stages/stage5_objects.h"

namespace {

class FinalRoutes : public FinalBossFight {
protected:
    void TearDown() override {
        CancelPendingStageClear();
        plat::test::ReleaseAllKeys();
        FinalBossFight::TearDown();
    }
    static CMover* NameEntry() {
        for (CMover& o : gameWorld.screenObjects)
            if (o.IsActive() && o.update == NameEntryFadeIn) return &o;
        return nullptr;
    }
    // From the clear: the tally on its own, then the partial ending's
    // picture, which the name entry follows.
    static void ToThePartialEnding(ImageHandle* picture) {
        CMover* screen = &gameWorld.overlayScreen[0];
        ASSERT_GT(StepUntil([&] { return screen->IsActive() && screen->update == PartialEndingUpdate; }, 20000), 0);
        EXPECT_EQ(screen->images, picture);
        const int frames = StepUntil([] { return NameEntry() != nullptr; }, 1000);
        EXPECT_GE(frames, PARTIAL_ENDING_FRAMES - 1);
        EXPECT_LE(frames, PARTIAL_ENDING_FRAMES);
        EXPECT_EQ(gameWorld.scene, MenuWorldFrame);
    }
};

} // namespace

TEST_F(FinalRoutes, AContinueBeforeTheStage5BossEndsTheRunThere) {
    gameMode = MODE_ORIGINAL;
    continuesUsed = 1;
    Start(5, 1);
    CMover* boss = nullptr;
    const int steps = StepUntil(
        [&] {
            if (Stage().stagePhase == PHASE_STAGE_CLEAR) return true;
            for (CEnemy& e : gameWorld.bosses)
                if (e.IsActive() && e.onDestroyed == Stage5BossDeath) boss = &e;
            if (boss && boss->IsActive() && boss->hitMode == HIT_NORMAL && boss->update != Stage5BossDying)
                boss->Damage(4000, WEAPON_MAIN, 0);
            EXPECT_EQ(Boss(), nullptr) << "no final boss on route 0";
            return false;
        },
        20000);
    ASSERT_GT(steps, 0);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(finalBossRoute, 0);
    EXPECT_EQ(currentStage, 5);
    EXPECT_EQ(Progress(), 10);
    ASSERT_NO_FATAL_FAILURE(ToThePartialEnding(notAllScreen02));
    EXPECT_EQ(Boss(), nullptr);
}

// The last life lost while the rolling form fights; a credit spent on the
// continue screen turns the opening into the escape.
TEST_F(FinalRoutes, AContinueDuringTheRollingFormLetsTheBossEscape) {
    StartFight(MODE_ORIGINAL, 1);
    ASSERT_GT(StepUntil([] { return Boss() && Boss()->hitMode == HIT_NORMAL; }, 500), 0);
    lives = 0;
    ShipDie(&gameWorld.playerShip);
    CMover* screen = &gameWorld.overlayScreen[0];
    ASSERT_GT(StepUntil([&] { return screen->IsActive() && screen->update == UpdateContinueScreen; }, 300), 0);
    EXPECT_EQ(newRankEntry.stage, STAGE_FINAL_ROUTE_1);
    playData.continueCredits = 1;
    Press(KEY_Z);
    ASSERT_TRUE(Step());
    Press(KEY_Z, false);
    ASSERT_TRUE(Step());
    ASSERT_EQ(continuesUsed, 1);
    EXPECT_FALSE(screen->IsActive());

    // Once the ship's new invincibility lifts the barrier, the rolling form
    // falls; the shell opens and flies away.
    ASSERT_TRUE(Step(10));
    ASSERT_GE(StepUntil([] { return Boss() && Boss()->hitMode == HIT_NORMAL; }, 1000), 0);
    Finish(Boss());
    CMover* shell = Boss();
    ASSERT_NE(shell, nullptr);
    ASSERT_GT(StepUntil([&] { return shell->update != FinalBossOpening; }, 300), 0);
    EXPECT_EQ(shell->update, FinalBossEscape);
    EXPECT_EQ(finalBossRoute, 1);
    ASSERT_GT(StepUntil([&] { return !shell->IsActive(); }, 1000), 0);
    EXPECT_LT(shell->y, -200);
    EXPECT_EQ(Progress(), 12);
    ASSERT_NO_FATAL_FAILURE(ToThePartialEnding(notAllScreen01));
}

// Stage-select play of stage 5 takes its route from the progress reached:
// 11 lets the boss escape, 13 brings the true form; either way the stage's
// end is the single-stage end, back to the title, with no progress made.
TEST_F(FinalRoutes, StageSelectTakesItsRouteFromTheProgress) {
    struct Case {
        int32_t progress, route;
        MoverRoutine afterOpening;
    };
    for (const Case& c : {Case{11, 1, FinalBossEscape}, Case{13, 2, FinalBossTrueForm}}) {
        SCOPED_TRACE(c.progress);
        gameMode = MODE_ORIGINAL;
        stageSelectStage = 5;
        playData.progress[PLAY_ORIGINAL] = c.progress;
        Start(5, 1);
        // The stage-5 boss worn down; the rolling form killed once it can be hit.
        ASSERT_GT(StepUntil(
                      [] {
                          for (CEnemy& e : gameWorld.bosses)
                              if (e.IsActive() && e.onDestroyed == Stage5BossDeath && e.hitMode == HIT_NORMAL &&
                                  e.update != Stage5BossDying)
                                  e.Damage(4000, WEAPON_MAIN, 0);
                          return Boss() && Boss()->hitMode == HIT_NORMAL;
                      },
                      20000),
                  0);
        EXPECT_EQ(finalBossRoute, c.route);
        Finish(Boss());
        CMover* shell = Boss();
        ASSERT_NE(shell, nullptr);
        ASSERT_GT(StepUntil([&] { return shell->update != FinalBossOpening; }, 300), 0);
        EXPECT_EQ(shell->update, c.afterOpening);
        EXPECT_EQ(finalBossRoute, c.route);
        if (c.route == 2) {
            ASSERT_GT(StepUntil([&] { return shell->hitMode == HIT_NORMAL; }, 100), -1);
            Finish(shell);
        }
        Press(KEY_Z); // the tally skipped
        ASSERT_GT(StepUntil([] { return gameWorld.scene == GameOverScene; }, 3000), 0);
        Press(KEY_Z, false);
        ASSERT_GT(StepUntil([] { return gameWorld.stageController == TitleStageController; }, 800), 0);
        EXPECT_EQ(NameEntry(), nullptr);
        EXPECT_EQ(Progress(), c.progress);
        ResetWorld();
        CancelPendingStageClear();
    }
}

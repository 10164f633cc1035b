// The final boss recorded through the real frame loop from the stage-5
// boss's hand-over to the stage clear after the true form's death, saved,
// loaded and played back at 1, 4 and 32 steps per frame: every step must
// come out the same. The test's own blows (the rolling form at step 700,
// the true form by a full volley at its age 300) fall in every viewing.
#include "final_boss_fight.h"
#include "stage_replay.h"

namespace {

class FinalBossHands : public FinalBossFight {
protected:
    // 1 rolling, 2 shell, 3 escape, 4 true form, 5 dying.
    static int32_t FormOf(const CMover* b) {
        const MoverRoutine u = b->update;
        if (u == FinalBossOpening) return 2;
        if (u == FinalBossEscape) return 3;
        if (u == FinalBossTrueForm) return 4;
        if (u == FinalBossDying) return 5;
        return 1;
    }
    static int32_t Form(const CMover** body) {
        *body = FindFinalBoss();
        return *body ? FormOf(*body) : 0;
    }

    static void Blows() {
        CMover* b = FindFinalBoss();
        if (b && FormOf(b) == 1 && trace.size() == 700) b->Damage(b->life, WEAPON_MAIN, 0);
        if (b && FormOf(b) == 4 && b->age == 300)
            b->Damage(b->life, WEAPON_LOCK_LASER, gameWorld.playerShip.lockCapacity);
    }

    // The stage-5 boss's dying step, the recording starting there.
    static void StartAtHandOver(int32_t) {
        StartStage(5, 0);
        finalBossRoute = 1; // a normal run without a continue: the true form all the same
        StageContext& stage = gameWorld.stageContext;
        gameWorld.stageController = FinalBossEntryController;
        stage.scrollY = 0;
        stage.scrollVY = 0.2;
        stage.stagePhase = PHASE_NORMAL;
        StartReplayRecording();
        SpawnFinalBossRollingForm(360, 150);
    }

    // Under the boss, firing, a lock volley now and then.
    static InputBits Hands(int step) {
        const CMyShip& ship = gameWorld.playerShip;
        const CMover* b = FindFinalBoss();
        const double tx = b ? b->x : 360;
        InputBits bits = step % 120 < 100 ? FIRE : LOCK;
        if (ship.x > tx + 4) bits |= PAD_LEFT;
        if (ship.x < tx - 4) bits |= PAD_RIGHT;
        if (ship.y > 400) bits |= PAD_UP;
        if (ship.y < 380) bits |= PAD_DOWN;
        return bits;
    }
};

class FinalBossReplay : public StageReplay<FinalBossHands> {
protected:
    void SetUp() override {
        StageReplay<FinalBossHands>::SetUp();
        replayStage = 6; // the rolling form's spawn makes it the current stage
        replayBody = Form;
        replayStepWork = Blows;
        replayStart = StartAtHandOver;
    }
};

} // namespace

TEST_F(FinalBossReplay, FromTheHandOverToTheClearAfterTheTrueForm) {
    ASSERT_NO_FATAL_FAILURE(Record(0));
    bool sawForm[6] = {};
    for (const StepState& s : recorded) sawForm[s.body] = true;
    for (int form : {1, 2, 4, 5}) EXPECT_TRUE(sawForm[form]) << form;
    EXPECT_EQ(finalBossRoute, 2);
    EXPECT_EQ(Progress(), 14);
    ASSERT_NO_FATAL_FAILURE(PlayBackAll(0));
}

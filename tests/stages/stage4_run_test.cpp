// Stage 4 played through the real frame loop from its start, and from its
// boss, to the clear: a ship that cannot die, the test-only damage that
// wears the mid-boss and boss down, and the ship sent to a reward pickup.
#include <vector>

#include "frontend/stage_clear.h"
#include "player/boss_rewards.h"
#include "stage4_fight.h"

namespace {

class Stage4Run : public Stage4Fight {
protected:
    void TearDown() override {
        CancelPendingStageClear();
        Stage4Fight::TearDown();
    }
    static bool Cleared() { return Stage().stagePhase == PHASE_STAGE_CLEAR; }

    // The test-only hands: the bodies and the larger enemies (the
    // formation holds the stage until its ships fall) lose life steadily
    // while they can be hit, and the ship flies to a pickup once one is out.
    static void Helping() {
        Invincible();
        for (CMover* body : {MidBoss(), Boss()})
            if (body && body->hitMode == HIT_NORMAL && body->life > 0) body->Damage(1500, 0, 0);
        for (CEnemy& e : gameWorld.largeEnemies)
            if (e.IsActive() && e.hitMode == HIT_NORMAL && e.life > 0) e.Damage(1500, 0, 0);
        for (const CMover& s : gameWorld.stars)
            if (s.IsActive() && s.update == RewardItemFloat) {
                gameWorld.playerShip.x = s.x;
                gameWorld.playerShip.y = s.y;
            }
    }

    struct Cue {
        StageController section;
        int32_t frame;
    };
    // Plays to the clear (or the cap); notes the hand-overs, the warning's
    // frame and the frames the tracks changed at.
    void PlayToClear(int cap) {
        StageController last = Section();
        int track = PlayingTrack();
        for (int i = 0; i < cap && !Cleared(); i++) {
            Helping();
            const int32_t f = Stage().STAGE_COUNTER;
            ASSERT_TRUE(Frame());
            if (NewWarningBanner()) warningAt.push_back(f);
            if (PlayingTrack() != track) {
                track = PlayingTrack();
                tracks.push_back({track, f});
            }
            if (Section() != last) {
                last = Section();
                handOvers.push_back({last, f});
            }
            if (Boss()) bossSeen = true;
            if (MidBoss()) midBossSeen = true;
        }
        ASSERT_TRUE(Cleared());
    }
    std::vector<Cue> handOvers;
    std::vector<int32_t> warningAt;
    struct TrackCue {
        int track;
        int32_t frame;
    };
    std::vector<TrackCue> tracks;
    bool bossSeen = false, midBossSeen = false;
};

TEST_F(Stage4Run, FromItsStartToTheClear) {
    gameMode = MODE_ORIGINAL;
    gameWorld.playerShip.Init(0);
    Start(4, 0);
    ASSERT_NO_FATAL_FAILURE(PlayToClear(30000));
    EXPECT_TRUE(midBossSeen);
    EXPECT_TRUE(bossSeen);
    const std::vector<StageController> order = {
        Stage4RaidController,        Stage4MidController,        Stage4MidBossEntryController,
        Stage4MidBossWaitController, Stage4LatterHalfController, Stage4BossFightController};
    ASSERT_EQ(handOvers.size(), order.size());
    for (size_t i = 0; i < order.size(); i++) EXPECT_EQ(handOvers[i].section, order[i]) << i;
    EXPECT_EQ(handOvers[0].frame, 1300);
    EXPECT_EQ(handOvers[1].frame, 4121);
    EXPECT_EQ(handOvers[2].frame, 760);
    EXPECT_EQ(handOvers[5].frame, 2800);
    ASSERT_EQ(warningAt.size(), 1u);
    EXPECT_EQ(warningAt[0], 2255);
    // The stage track fades out before the boss track starts at 2800; the
    // boss's death stops it.
    ASSERT_EQ(tracks.size(), 4u);
    EXPECT_EQ(tracks[0].track, MUSIC_STAGE4);
    EXPECT_EQ(tracks[1].track, -1);
    EXPECT_GT(tracks[1].frame, 1750);
    EXPECT_LT(tracks[1].frame, 2800);
    EXPECT_EQ(tracks[2].track, MUSIC_STAGE4_BOSS);
    EXPECT_EQ(tracks[2].frame, 2800);
    EXPECT_EQ(tracks[3].track, -1);
}

TEST_F(Stage4Run, FromItsBossToTheClear) {
    gameMode = MODE_UNLIMITED;
    stageSelectBoss = 1;
    gameWorld.playerShip.Init(1);
    Start(4, 1);
    ASSERT_NO_FATAL_FAILURE(PlayToClear(8000));
    EXPECT_FALSE(midBossSeen);
    EXPECT_TRUE(bossSeen);
    ASSERT_EQ(handOvers.size(), 2u);
    EXPECT_EQ(handOvers[0].section, Stage4LatterHalfController);
    EXPECT_EQ(handOvers[1].section, Stage4BossFightController);
    EXPECT_EQ(handOvers[1].frame, 2800);
}

// The boss spawn finds airEnemies full at 2800: the music and the boss
// phase come as due, the boss on the first step with a free slot, and the
// stage still clears.
TEST_F(Stage4Run, BossWaitsForAFreeAirSlotAndTheStageStillClears) {
    gameMode = MODE_SIMPLE;
    gameWorld.playerShip.Init(2);
    stageSelectBoss = 1;
    Start(4, 1);
    while (Stage().STAGE_COUNTER < 2800) {
        Invincible();
        ASSERT_TRUE(Frame());
    }
    for (CEnemy& e : gameWorld.airEnemies)
        if (!e.IsActive()) {
            e.Init(0, -900, 0, 0, nullptr); // a held slot that does nothing
            e.hitMode = HIT_NONE;
        }
    ASSERT_NO_FATAL_FAILURE(Steps(20));
    EXPECT_EQ(Section(), Stage4BossFightController);
    EXPECT_EQ(Stage().stagePhase, PHASE_BOSS);
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE4_BOSS);
    EXPECT_EQ(Boss(), nullptr);
    EXPECT_TRUE(IsBossSpawnDue());
    for (CEnemy& e : gameWorld.airEnemies)
        if (e.IsActive() && e.y == -900) e.Vanish();
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    EXPECT_NE(Boss(), nullptr);
    EXPECT_FALSE(IsBossSpawnDue());
    ASSERT_NO_FATAL_FAILURE(PlayToClear(8000));
}

} // namespace

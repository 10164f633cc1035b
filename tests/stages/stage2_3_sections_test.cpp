// Stages 2 and 3: section order, scroll programs, music cues and warnings
// (and stage 3's walkers and flyers firing),
// driven through the frame loop; the conditional steps through the section
// routines themselves.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "core/field.h"
#include "enemies/muzzle_flashes.h"
#include "enemies/small_enemies.h"
#include "enemies/tanks.h"
#include "stages/stage2_objects.h"
#include "stage_run.h"

namespace {

// Counts the shots of the kinds given: each new enemy muzzle flash whose
// gun rides on one of them, with a new bullet beside it.
class ShotCounter {
public:
    explicit ShotCounter(std::vector<MoverRoutine> kinds) : kinds_(std::move(kinds)), shots_(kinds_.size()) {}
    void Frame() {
        int32_t newest = seen_;
        std::vector<const CMover*> bullets;
        // Active ones only: a freed slot keeps its serial, which may be from
        // an earlier run with a higher count.
        auto fresh = [&](const CMover& o) {
            if (!o.IsActive()) return false;
            newest = std::max(newest, o.serial);
            return o.serial > seen_;
        };
        for (const CMover& b : gameWorld.enemyBullets)
            if (fresh(b)) bullets.push_back(&b);
        for (const CMover& b : gameWorld.enemyBulletsLower)
            if (fresh(b)) bullets.push_back(&b);
        for (const CMover& f : gameWorld.topEffects) {
            if (!fresh(f) || f.update != EnemyMuzzleFlashUpdate) continue;
            const int kind = KindOf(f.parent);
            if (kind < 0) continue;
            for (const CMover* b : bullets)
                if (std::hypot(b->x - f.x, b->y - f.y) < 48) {
                    shots_[kind]++;
                    break;
                }
        }
        seen_ = newest;
    }
    int Shots(size_t kind) const { return shots_[kind]; }

private:
    // The kind of the gun's owner (the gun itself or up to two owners up).
    int KindOf(const CMover* gun) const {
        for (int depth = 0; gun && depth < 3; depth++, gun = gun->parent)
            for (size_t k = 0; k < kinds_.size(); k++)
                if (gun->IsActive() && gun->update == kinds_[k]) return int(k);
        return -1;
    }
    std::vector<MoverRoutine> kinds_;
    std::vector<int> shots_;
    int32_t seen_ = 0;
};

struct HandOver {
    StageController to;
    double scrollY;
    int32_t frame; // STAGE_COUNTER when the new section first runs
};

class SectionRun : public StageRun {
protected:
    // Frames until `until` is installed (or the cap), noting every hand-over,
    // the scroll of each warning and every change of the track playing.
    void PlayUntil(StageController until, int cap) {
        StageController last = Section();
        for (int step = 0; step < cap && Section() != until; step++) {
            const double y = Stage().scrollY;
            const double level = gameWorld.musicVolume;
            ASSERT_TRUE(Frame());
            if (eachFrame) eachFrame();
            if (NewWarningBanner()) warningScrolls.push_back(y);
            if (tracks.empty() || tracks.back().track != PlayingTrack())
                tracks.push_back({Stage().scrollY, PlayingTrack(), level});
            if (Section() != last) {
                last = Section();
                handOvers.push_back({last, Stage().scrollY, Stage().STAGE_COUNTER});
            }
        }
        ASSERT_EQ(Section(), until);
    }
    struct Cue {
        double scrollY;
        int track;
        double levelBefore; // the world's music level in the step before
    };
    std::function<void()> eachFrame;
    std::vector<HandOver> handOvers;
    std::vector<double> warningScrolls;
    std::vector<Cue> tracks;
};

TEST_F(SectionRun, Stage2PlaysItsFourSectionsInOrder) {
    Start(2, 0);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(gameWorld.playerShip.hitRoutine, ShipDie);
    gameWorld.playerShip.hitRoutine = IgnoreShipHit; // out of the fights' way
    ASSERT_NO_FATAL_FAILURE(PlayUntil(Stage2MidBossController, 6000));
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE2);
    EXPECT_GT(handOvers[0].scrollY, 3850);

    // The mid-boss came with the hand-over and holds the section until it
    // has blown up.
    EXPECT_EQ(Stage().stagePhase, PHASE_MIDBOSS);
    CMover* midBoss = nullptr;
    for (CEnemy& e : gameWorld.bosses)
        if (e.IsActive() && e.onDestroyed == Stage2MidBossDeath) midBoss = &e;
    ASSERT_NE(midBoss, nullptr);
    for (int i = 0; i < 300; i++) ASSERT_TRUE(Frame());
    EXPECT_EQ(Section(), Stage2MidBossController);
    midBoss->Damage(midBoss->life, WEAPON_MAIN, 0);
    ASSERT_NO_FATAL_FAILURE(PlayUntil(Stage2SecondHalfController, 300));
    EXPECT_FALSE(midBoss->IsActive());
    EXPECT_EQ(handOvers[1].frame, 1);
    ASSERT_NO_FATAL_FAILURE(PlayUntil(Stage2BossController, 6000));

    ASSERT_EQ(handOvers.size(), 3u);
    EXPECT_EQ(handOvers[2].to, Stage2BossController);
    EXPECT_GT(handOvers[2].scrollY, 8500);
    EXPECT_LT(handOvers[2].scrollY, 8600);
    EXPECT_LT(Stage().scrollVY, 0); // the boss fight runs backwards

    ASSERT_EQ(warningScrolls.size(), 1u);
    EXPECT_GT(warningScrolls[0], 7650);
    EXPECT_GT(gameWorld.playerShip.altitude, 40 * 1.02); // the dive
    // The stage track, silenced by the fade from 7650 before the scroll turns.
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].track, MUSIC_STAGE2);
    EXPECT_EQ(tracks[1].track, -1);
    EXPECT_GT(tracks[1].scrollY, 7650);

    // Backwards over 8540: the boss track and the boss.
    while (Stage().scrollY > 8530) ASSERT_TRUE(Frame());
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE2_BOSS);
    EXPECT_EQ(Stage().stagePhase, PHASE_BOSS);
    bool boss = false;
    for (CEnemy& e : gameWorld.bosses) boss |= e.IsActive() && e.update == Stage2BossRise;
    EXPECT_TRUE(boss);
}

TEST_F(SectionRun, Stage2BossStartGoesToTheSecondHalfAt6500) {
    Start(2, 1);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Section(), Stage2SecondHalfController);
    EXPECT_DOUBLE_EQ(Stage().scrollY, 6500 + 0.9);
    EXPECT_EQ(stageStartPoint, 0);
    EXPECT_EQ(gameWorld.playerShip.altitude, 40);
}

TEST_F(SectionRun, Stage3PlaysItsFourSectionsInOrder) {
    Start(3, 0);
    ASSERT_TRUE(Frame()); // the first section step readies the ship
    EXPECT_EQ(gameWorld.playerShip.hitRoutine, ShipDie);
    // The walkers and flyers fire: the ship flies through untouchable.
    gameWorld.playerShip.hitRoutine = IgnoreShipHit;
    ShotCounter shots({SpiderTank01Update, ZakoFly03Update});
    eachFrame = [&] { shots.Frame(); };
    ASSERT_NO_FATAL_FAILURE(PlayUntil(Stage3BossController, 30000));
    EXPECT_GT(shots.Shots(0), 0) << "walkers";
    EXPECT_GT(shots.Shots(1), 0) << "flyers";
    ASSERT_EQ(handOvers.size(), 3u);
    EXPECT_EQ(handOvers[0].to, Stage3SideScrollController);
    EXPECT_GT(handOvers[0].scrollY, 4000);
    EXPECT_EQ(handOvers[1].to, Stage3LatterHalfController);
    EXPECT_GT(handOvers[1].scrollY, 4600);
    EXPECT_EQ(handOvers[2].to, Stage3BossController);
    EXPECT_GT(handOvers[2].scrollY, 8730);
    // The counter runs on through every hand-over.
    EXPECT_GT(handOvers[0].frame, 1);
    EXPECT_LT(handOvers[0].frame, handOvers[1].frame);
    EXPECT_LT(handOvers[1].frame, handOvers[2].frame);
    ASSERT_EQ(warningScrolls.size(), 1u);
    EXPECT_GT(warningScrolls[0], 8420);
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE3_BOSS);
    EXPECT_EQ(Stage().followShip, 1);
}

TEST_F(SectionRun, Stage3BossStartBringsTheWarningAndTheBoss) {
    Start(3, 1);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Section(), Stage3LatterHalfController);
    EXPECT_DOUBLE_EQ(Stage().scrollY, 8400 + 0.6);
    EXPECT_EQ(PlayingTrack(), -1) << "the boss start stops the stage track";
    ASSERT_NO_FATAL_FAILURE(PlayUntil(Stage3BossController, 1000));
    ASSERT_EQ(warningScrolls.size(), 1u);
    EXPECT_GT(warningScrolls[0], 8420);
    EXPECT_LT(warningScrolls[0], 8420.6);
    EXPECT_GT(handOvers.back().scrollY, 8730);
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE3_BOSS);
    EXPECT_EQ(Stage().stagePhase, PHASE_BOSS);
    EXPECT_FALSE(IsBossSpawnDue());
    // With no track the fade still runs its 308 steps (scroll 8400.6 to
    // 8584.8, 0.6 a step) on the level, to 26.4; the boss track starts at 90.
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].track, -1);
    EXPECT_EQ(tracks[1].track, MUSIC_STAGE3_BOSS);
    EXPECT_NEAR(tracks[1].levelBefore, 60 - 308 * 60 / 550.0, 1e-9);
    EXPECT_EQ(plat::test::CurrentMusic().volume, 90);
}

TEST_F(SectionRun, Stage3BossWaitsForAFreeLargeEnemySlot) {
    Start(3, 1);
    for (CEnemy& e : gameWorld.largeEnemies) {
        e.Init(0, 0, 0, 0, nullptr);
        e.update = DoNothing;
    }
    ASSERT_NO_FATAL_FAILURE(PlayUntil(Stage3BossController, 1000));
    for (int i = 0; i < 10; i++) ASSERT_TRUE(Frame());
    EXPECT_TRUE(IsBossSpawnDue());
    gameWorld.largeEnemies[3].Vanish();
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(IsBossSpawnDue());
}

// The steps that depend on the fight, called on a context of their own.
class SectionStep : public StageRun {
protected:
    StageContext ctx;
};

TEST_F(SectionStep, Stage2MidBossScrollProgram) {
    gameWorld.stageController = Stage2MidBossController;
    ctx.stagePhase = PHASE_MIDBOSS;
    ctx.STAGE_COUNTER = 4280;
    ctx.scrollY = 3867.5;
    ctx.scrollVY = 0.9;
    Stage2MidBossController(&ctx); // crossing 3867: reversed, counter 1000
    EXPECT_EQ(ctx.STAGE_COUNTER, 1000);
    EXPECT_DOUBLE_EQ(ctx.scrollVY, 0.9 * -5 * 0.99);

    struct Case {
        int32_t counter;
        double before, after;
    };
    const Case cases[] = {
        {1470, 0.3, 0.3},           {2000, 0.3, 0.06 * 1.015}, {2250, 0.1, 0.1 * 0.985},
        {2500, 0.1, -0.05},         {2600, -0.1, -0.1 * 1.015}, {2999, -0.1, -0.1 * 0.985},
    };
    for (const Case& c : cases) {
        ctx.STAGE_COUNTER = c.counter;
        ctx.scrollY = 3000;
        ctx.scrollVY = c.before;
        Stage2MidBossController(&ctx);
        EXPECT_DOUBLE_EQ(ctx.scrollVY, c.after) << c.counter;
        EXPECT_EQ(gameWorld.stageController, Stage2MidBossController);
    }
    ctx.stagePhase = PHASE_NORMAL; // the mid-boss is gone
    Stage2MidBossController(&ctx);
    EXPECT_EQ(gameWorld.stageController, Stage2SecondHalfController);
    EXPECT_EQ(ctx.STAGE_COUNTER, 0);
    EXPECT_EQ(ctx.scrollVY, 0.9);
}

TEST_F(SectionStep, Stage2BonusWaveNeedsAShakeInItsWindow) {
    ctx.STAGE_COUNTER = 500;
    ctx.scrollVY = 0.9;
    struct Case {
        double scrollY;
        int32_t shake, phaseBefore, phaseAfter;
    };
    const Case cases[] = {
        {1200, 0, 0, 0}, {1200, 3, 0, 1}, {1100, 3, 0, 0}, {1400, 0, 1, 1}, {1581, 0, 1, 0},
    };
    for (const Case& c : cases) {
        shakeX = c.shake;
        ctx.scrollY = c.scrollY;
        ctx.stagePhase = c.phaseBefore;
        Stage2StartController(&ctx);
        EXPECT_EQ(ctx.stagePhase, c.phaseAfter) << c.scrollY << " " << c.shake;
    }
    shakeX = 0;
}

// Backwards over 8540 with the bosses pool full: the boss stays due (and the
// fight not started) until a slot frees, then comes once.
TEST_F(SectionStep, Stage2BossWaitsForAFreeBossSlot) {
    gameWorld.stageController = Stage2BossController;
    for (CEnemy& e : gameWorld.bosses) {
        e.Init(0, 0, 0, 0, nullptr);
        e.update = DoNothing;
    }
    ctx.stagePhase = PHASE_NORMAL;
    ctx.scrollY = 8539.5;
    ctx.scrollVY = -1;
    Stage2BossController(&ctx);
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE2_BOSS);
    EXPECT_TRUE(IsBossSpawnDue());
    EXPECT_NE(ctx.stagePhase, PHASE_BOSS);

    ctx.scrollY = 8530; // no crossing any more: only the retry can bring it
    Stage2BossController(&ctx);
    EXPECT_TRUE(IsBossSpawnDue());
    gameWorld.bosses[5].Vanish();
    Stage2BossController(&ctx);
    EXPECT_FALSE(IsBossSpawnDue());
    EXPECT_EQ(ctx.stagePhase, PHASE_BOSS);
    EXPECT_EQ(gameWorld.bosses[5].update, Stage2BossRise);
}

TEST_F(SectionStep, Stage3SideScrollWaitsForTheMidBossThenDriftsBack) {
    gameWorld.stageController = Stage3SideScrollController;
    ctx.STAGE_COUNTER = 6000;
    ctx.scrollY = 4001;
    ctx.scrollVX = 0.3;
    ctx.stagePhase = PHASE_MIDBOSS;
    ctx.scrollX = 70;
    Stage3SideScrollController(&ctx);
    EXPECT_EQ(ctx.scrollVY, 0.086);
    EXPECT_EQ(ctx.followShip, 1);

    ctx.stagePhase = PHASE_NORMAL; // the mid-boss has gone
    Stage3SideScrollController(&ctx);
    EXPECT_EQ(ctx.stagePhase, 1);
    EXPECT_EQ(ctx.scrollVX, 0.6);
    EXPECT_EQ(ctx.scrollVY, 0.172);
    EXPECT_EQ(ctx.followShip, 0);

    // Past 1910 the drift slows to a stop and the ship leads again.
    ctx.scrollX = 1911;
    ctx.scrollVX = 0.002;
    gameWorld.playerShip.x = 300;
    Stage3SideScrollController(&ctx);
    EXPECT_EQ(ctx.scrollVX, 0);
    EXPECT_EQ(ctx.scrollX, 20);
    EXPECT_EQ(ctx.followShip, 1);

    ctx.scrollY = 4601;
    Stage3SideScrollController(&ctx);
    EXPECT_EQ(gameWorld.stageController, Stage3LatterHalfController);
    EXPECT_EQ(ctx.stagePhase, PHASE_NORMAL);
    EXPECT_EQ(ctx.scrollVY, 0.6);
}

TEST_F(SectionStep, Stage3MidBossComesAt4000) {
    gameWorld.stageController = Stage3StartController;
    ctx.STAGE_COUNTER = 5000;
    ctx.scrollVY = 0.7;
    ctx.scrollY = 4000;
    Stage3StartController(&ctx);
    EXPECT_EQ(gameWorld.stageController, Stage3StartController);
    ctx.scrollY = 4000.5;
    Stage3StartController(&ctx);
    EXPECT_EQ(gameWorld.stageController, Stage3SideScrollController);
    EXPECT_EQ(ctx.scrollVY, 0);
    EXPECT_EQ(ctx.scrollVX, 0.3);
}

TEST(ScrollCrossing, StrictOneStepWindowsBothWays) {
    EXPECT_TRUE(ScrollCrossed(100.5, 1, 100));
    EXPECT_FALSE(ScrollCrossed(100, 1, 100));
    EXPECT_FALSE(ScrollCrossed(101, 1, 100));
    EXPECT_TRUE(ScrollCrossed(99.5, -1, 100));
    EXPECT_FALSE(ScrollCrossed(100, -1, 100));
    EXPECT_FALSE(ScrollCrossed(99, -1, 100));
    EXPECT_FALSE(ScrollCrossed(100, 0, 100));
}

} // namespace

// Stage 4's sections through the frame loop: the hand-overs of the first
// half, the raid's scroll and the carried ship, the boss start, and the
// weather routines' spawns and random draws.
#include <map>
#include <vector>

#include "core/field.h"
#include "core/stage_assets.h"
#include "platform/random.h"
#include "stage_run.h"

namespace {

// Takes the place of ShipDie, so no stray bullet ends the run; the
// section's own IgnoreShipHit stays visible.
void TestHit(CMyShip*) {}

// Each frame the fixture puts TestHit in place of ShipDie, so stray bullets never end the run.
// hitRoutineShipDie records whether the section had restored ShipDie on the latest step.
// CountLayers counts the active background layers that draw a given image set.
class Stage4Sections : public StageRun {
protected:
    // One frame; the F the section saw is returned in `seen`.
    void Step(int32_t& seen) {
        // The counter is read before Frame runs, so `seen` is the F that the section saw during
        // this frame, not the value after it.
        seen = Stage().STAGE_COUNTER;
        ASSERT_TRUE(Frame());
        // The flag is set again on every step. It only shows whether this step's section put
        // ShipDie back, which the Mid hand-over check depends on.
        if (gameWorld.playerShip.hitRoutine == ShipDie) {
            hitRoutineShipDie = true;
            gameWorld.playerShip.hitRoutine = TestHit;
        } else {
            hitRoutineShipDie = false;
        }
    }
    static int32_t CountLayers(const ImageHandle* images) {
        int32_t n = 0;
        // A bool adds as 0 or 1, so this counts the active layers that use the given image set.
        for (const CMover& l : gameWorld.backgroundLayers) n += l.IsActive() && l.images == images;
        return n;
    }
    bool hitRoutineShipDie = false;
};

TEST_F(Stage4Sections, FirstHalfHandsOverAtItsFramesWithTheRaidScroll) {
    Start(4, 0);
    ASSERT_TRUE(Frame()); // the first section call, F 1
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE4);
    EXPECT_EQ(CountLayers(viewBG_zenhan), 1);
    // Each section is keyed to the counter it first ran with. The start section is given 1 by
    // hand, because it ran before the loop.
    std::map<StageController, int32_t> firstSeen; // F the section first ran with
    std::vector<int32_t> unhittable;
    StageController last = Section();
    firstSeen[last] = 1;
    gameWorld.playerShip.hitRoutine = TestHit;
    int32_t f = 0;
    // The 9000-step cap stops a section that never hands over from hanging the test. Reaching the
    // cap fails the assert after the loop.
    for (int step = 0; step < 9000 && Section() != Stage4MidBossEntryController; step++) {
        // The section is captured before the step, so the scroll and hit checks apply to the
        // section that ran the frame, even when the frame hands over.
        const StageController running = Section();
        ASSERT_NO_FATAL_FAILURE(Step(f));
        if (running == Stage4RaidController || running == Stage4StartController) {
            // The speed holds at 10 through F 3400, then gains 0.02 per step. By F 3979 that is
            // 579 × 0.02 = 11.58, for 21.58. The exact double written here is the sum built up
            // step by step, so equality must stay exact.
            if (f <= 3400) {
                ASSERT_EQ(Stage().scrollVY, 10) << f;
            }
            if (f == 3400 + 1) {
                EXPECT_EQ(Stage().scrollVY, 10.02);
            }
            if (f >= 3979) {
                ASSERT_EQ(Stage().scrollVY, 21.579999999999753) << f;
            }
            if (f == 1524) {
                EXPECT_NEAR(Stage().scrollVX, -1.344, 1e-9);
            }
            if (gameWorld.playerShip.hitRoutine == IgnoreShipHit) unhittable.push_back(f);
        }
        if (Section() != last) {
            last = Section();
            // Taken after the hand-over frame, this is the counter the new section sees on its
            // first call. For the entry controller it is 1.
            firstSeen[last] = Stage().STAGE_COUNTER;
            if (last == Stage4MidController) {
                EXPECT_TRUE(hitRoutineShipDie);
            }
        }
    }
    ASSERT_EQ(Section(), Stage4MidBossEntryController);
    EXPECT_EQ(firstSeen[Stage4RaidController], 1301);
    EXPECT_EQ(firstSeen[Stage4MidController], 4122);
    EXPECT_EQ(firstSeen[Stage4MidBossEntryController], 1);
    ASSERT_FALSE(unhittable.empty());
    // The first and last frames are 3550 and 4120, and the count is 4121 − 3550 = 571. So every
    // frame in that span was unhittable, with no gaps.
    EXPECT_EQ(unhittable.front(), 3550);
    EXPECT_EQ(unhittable.back(), 4120);
    EXPECT_EQ(unhittable.size(), 4121u - 3550u);
    // The formation came, the drift has died away and the storm's layers are up.
    EXPECT_EQ(Stage().stagePhase, PHASE_MIDBOSS);
    EXPECT_EQ(Stage().scrollVX, 0);
    EXPECT_EQ(Stage().scrollX, 0);
    EXPECT_EQ(CountLayers(viewBG_zenhan), 0);
    EXPECT_EQ(CountLayers(viewBG_cloud), 1);
    EXPECT_EQ(CountLayers(scroll_grayCloud04), 5);
    for (const CMover& l : gameWorld.backgroundLayers)
        EXPECT_FALSE(l.IsActive() && l.layer == 22) << "the front cloud outlived the section";
}

TEST_F(Stage4Sections, BossStartGoesStraightToTheLatterHalfWithTheMusicStopped) {
    stageSelectBoss = 1;
    Start(4, 1);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Section(), Stage4LatterHalfController);
    EXPECT_EQ(Stage().STAGE_COUNTER, 2251);
    EXPECT_EQ(Stage().scrollVY, 21.579999999999753);
    EXPECT_EQ(PlayingTrack(), -1);
    EXPECT_EQ(CountLayers(viewBG_zenhan), 0);
    EXPECT_EQ(CountLayers(viewBG_city), 1);
    const double altitude = gameWorld.playerShip.altitude;
    int32_t f = 0, warningAt = 0;
    while (Section() == Stage4LatterHalfController) {
        ASSERT_NO_FATAL_FAILURE(Step(f));
        if (NewWarningBanner()) warningAt = f;
        // This bounds the loop: a latter half that ran past F 2800 without handing over fails here
        // instead of looping.
        ASSERT_LT(f, 2801);
        if (f < 2800) {
            ASSERT_EQ(CountActive(gameWorld.airEnemies) + CountActive(gameWorld.groundEnemies) +
                          CountActive(gameWorld.largeEnemies),
                      0)
                << "a first-half wave at " << f;
        }
    }
    EXPECT_EQ(f, 2800);
    EXPECT_EQ(warningAt, 2255);
    EXPECT_EQ(Section(), Stage4BossFightController);
    EXPECT_EQ(Stage().stagePhase, PHASE_BOSS);
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE4_BOSS);
    // The frames run with F 2251 through 2800, which is 550 steps. So the ship's altitude rises by
    // exactly one per step.
    EXPECT_EQ(gameWorld.playerShip.altitude, altitude + 2800 - 2250); // from F 2251 on
}

// Weather: what each call lays and how many numbers it draws.
struct WeatherCase {
    const char* name;
    int32_t stage, frame;
    void (*routine)(StageContext*);
    // spawns is the rise in active effects plus scenery. draws and drawsFull are the random
    // numbers used with free pools and with full pools.
    int32_t spawns, draws, drawsFull;
};

class Weather : public StageRun, public ::testing::WithParamInterface<WeatherCase> {};

TEST_P(Weather, LaysItsObjectsAndDrawsItsNumbersEvenWhenFull) {
    const WeatherCase& c = GetParam();
    for (const bool full : {false, true}) {
        ResetWorld();
        currentStage = c.stage;
        Stage().STAGE_COUNTER = c.frame;
        if (full) {
            // Marking every slot active by hand leaves the routine no free slot. Its draws are
            // still counted.
            for (CMover& o : gameWorld.effects) o.active = 1;
            for (CMover& o : gameWorld.scenery) o.active = 1;
        }
        const int32_t before = CountActive(gameWorld.effects) + CountActive(gameWorld.scenery);
        // The routine runs from seed 5, then one more number is taken. Reseeding and drawing the
        // expected count first must land on that same number. This holds only if each draw
        // advances the generator one step, whatever its bound.
        SeedRandom(5);
        c.routine(&Stage());
        const int32_t next = RandomUpTo(1000000);
        SeedRandom(5);
        for (int i = 0; i < (full ? c.drawsFull : c.draws); i++) RandomUpTo(7);
        EXPECT_EQ(next, RandomUpTo(1000000)) << c.name << (full ? " (full pools)" : "");
        const int32_t after = CountActive(gameWorld.effects) + CountActive(gameWorld.scenery);
        // Take "puffs at 30": 3 spawns and 18 draws with free pools, which is 3 × 6. Full pools
        // give no spawns and 15 draws, which is 3 × 5.
        EXPECT_EQ(after - before, full ? 0 : c.spawns) << c.name;
        // The hand-set flags are cleared so the next pass starts with empty pools.
        for (CMover& o : gameWorld.effects) o.active = 0;
        for (CMover& o : gameWorld.scenery) o.active = 0;
    }
}

// A streak draws y and x; a puff frame, fade, scale, vy and x, then its
// spawner's mirror flag when it found a slot.
INSTANTIATE_TEST_SUITE_P(
    Routines, Weather,
    ::testing::Values(WeatherCase{"rain", 4, 7, WeatherStreakAmbience, 4, 8, 8},
                      WeatherCase{"wind", 5, 7, WeatherStreakAmbience, 4, 4, 4},
                      WeatherCase{"no weather", 3, 7, WeatherStreakAmbience, 0, 0, 0},
                      WeatherCase{"puffs at 30", 4, 30, CloudPuffAmbience, 3, 18, 15},
                      WeatherCase{"puffs at 20", 4, 20, CloudPuffAmbience, 2, 12, 10},
                      WeatherCase{"puffs at 45", 4, 45, CloudPuffAmbience, 1, 6, 5},
                      WeatherCase{"no puffs", 4, 7, CloudPuffAmbience, 0, 0, 0}),
    [](const auto& info) {
        // Test-name suffixes may hold only letters, digits and underscores, so "puffs at 30"
        // becomes "puffs_at_30". The unsigned char cast keeps isalnum defined for negative chars.
        std::string s = info.param.name;
        for (char& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

} // namespace

// The row lists of stages 2 and 3 run on a hand-set scroll: where and when
// entries fire, convoys one member a step, chains stopping at their first,
// the flyer streams' and jittered walkers' draws, and the lists a boss start
// leaves out.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>
#include "core/field.h"
#include "core/run_state.h"
#include "core/world.h"
#include "enemies/flower_turrets.h"
#include "enemies/laser_cannons.h"
#include "enemies/mine_chain.h"
#include "enemies/rail_cars.h"
#include "enemies/small_enemies.h"
#include "enemies/spawning.h"
#include "enemies/tanks.h"
#include "enemies/utubokazura.h"
#include "platform/random.h"
#include "stages/stage2_paths.h"
#include "stages/stage2_schedule.h"
#include "stages/stage3_schedule.h"

namespace {

class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetWorld();
        gameWorld.stageContext.Reset();
        gameMode = MODE_ORIGINAL;
        stageSelectBoss = 0;
        SeedRandom(5);
    }
    static StageContext& Stage() { return gameWorld.stageContext; }
    // The scroll stands on y and moves by vy this step.
    static void ScrollAt(double y, double vy = 1, double x = 0) {
        Stage().scrollY = y;
        Stage().scrollVY = vy;
        Stage().scrollX = x;
    }
    // Objects of the pool whose update is the one given.
    template <class T, size_t N>
    static std::vector<CMover*> Find(T (&pool)[N], MoverRoutine update) {
        std::vector<CMover*> found;
        for (T& o : pool)
            if (o.IsActive() && o.update == update) found.push_back(&o);
        return found;
    }
    template <class T, size_t N>
    static CMover* First(T (&pool)[N], MoverRoutine update) {
        const std::vector<CMover*> found = Find(pool, update);
        return found.empty() ? nullptr : found.front();
    }
    // Runs the list once a step over the scroll range (no world update).
    static void Sweep(const std::function<void()>& list, double from, double to, double vy) {
        for (ScrollAt(from, vy); Stage().scrollY < to; Stage().scrollY += vy) {
            list();
            Stage().STAGE_COUNTER++;
        }
    }
};

// An entry fires on the step its trigger 8494 - row - margin is reached, at
// screen x = map x + 70, plus scrollX unless the entry says otherwise.
TEST_F(ScheduleTest, EntriesFireAtTheirRowAndMapX) {
    const struct {
        const char* name;
        std::function<void()> list;
        double trigger;
        CMover* (*found)();
        double x, y; // with scrollX 13
    } cases[] = {
        {"stage 2 laser cannon (239, 6407)", [] { Stage2FirstHalfSchedule(&Stage()); }, 1987,
         [] { return First(gameWorld.groundEnemies, UpdateLaserCannon); }, 322, -100},
        {"stage 2 V point (410, 8240), no scroll flag", [] { Stage2FirstHalfSchedule(&Stage()); },
         204, [] { return First(gameWorld.airEnemies, ZakoFly01Approach); }, 480, -50},
        {"stage 2 heavy car (222, 4548)", [] { Stage2SecondHalfSchedule(&Stage()); }, 3896,
         [] { return First(gameWorld.groundEnemies, HeavyCarRunUp); }, 305, -50},
        {"stage 3 plant (92, 7942)", [] { Stage3OpeningRows(); }, 372,
         [] { return First(gameWorld.groundEnemies, UtubokazuraClosed); }, 175, -180},
        {"stage 3 small flower (113, 6226)", [] { Stage3OpeningLateRows(&Stage()); }, 2118,
         [] { return First(gameWorld.groundEnemies, FlowerTurretSUpdate); }, 196, -150},
        {"stage 3 warm01 head (341, 4085)", [] { Stage3LatterRows(); }, 4309,
         [] { return First(gameWorld.bosses, Warm01ChaseShip); }, 424, -100},
    };
    for (const auto& c : cases) {
        Reset();
        Stage().STAGE_COUNTER = 1;
        ScrollAt(c.trigger - 0.5, 1, 13);
        c.list();
        ScrollAt(c.trigger, 1, 13);
        c.list();
        CMover* o = c.found();
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_EQ(o->x, c.x) << c.name;
        EXPECT_EQ(o->y, c.y) << c.name;
    }
}

// The first convoy of tanks (path 20): one member a step at most, every
// fourth a tank02, all ten by the end.
TEST_F(ScheduleTest, ConvoyMembersArriveOneByOne) {
    const auto convoy = [](MoverRoutine kind) {
        size_t n = 0;
        for (CMover* t : Find(gameWorld.groundEnemies, kind)) n += t->pathRoutine == Stage2EnemyPath20;
        return n;
    };
    size_t members = 0;
    for (ScrollAt(0, 3.5); Stage().scrollY < 480; Stage().scrollY += 3.5) {
        Stage2FirstHalfSchedule(&Stage());
        const size_t now = convoy(Tank01Update) + convoy(Tank02Update);
        ASSERT_LE(now, members + 1) << Stage().scrollY;
        members = now;
    }
    EXPECT_EQ(members, 10u);
    EXPECT_EQ(convoy(Tank02Update), 3u); // members 0, 4 and 8
}

// Two chain entries due in the same step give only the first; the other
// never comes, its row having been passed. A plain list gives all.
TEST_F(ScheduleTest, ChainsStopAtTheirFirstEntryThatFires) {
    // The first small-flower chain fires at 2118, 2159, 2059, 2219 and 2249.
    Sweep([] { Stage3OpeningLateRows(&Stage()); }, 2050, 2450, 200);
    const std::vector<CMover*> flowers = Find(gameWorld.groundEnemies, FlowerTurretSUpdate);
    ASSERT_EQ(flowers.size(), 1u);
    EXPECT_EQ(flowers[0]->x, 113 + 70); // the first listed
    // The opening's 25 plants are plain entries.
    Reset();
    Sweep([] { Stage3OpeningRows(); }, 2999, 3000, 3000); // every row passed in one step
    EXPECT_EQ(Find(gameWorld.groundEnemies, UtubokazuraClosed).size(), 25u);
}

TEST_F(ScheduleTest, JitteredStreamsDrawEveryStepWhetherOrNotAnyoneComes) {
    SeedRandom(9);
    for (int i = 0; i < 145; i++) RandomUpTo(1);
    const int32_t next = RandomUpTo(1 << 30);
    SeedRandom(9);
    ScrollAt(100);
    Stage3OpeningLateRows(&Stage());
    EXPECT_EQ(RandomUpTo(1 << 30), next);
    EXPECT_EQ(CountActive(gameWorld.groundEnemies), 0);
}

// The cruiser row of the first section clears stagePhase on the step it fires.
TEST_F(ScheduleTest, CruiserRowClearsTheAlternationFlag) {
    Stage().stagePhase = 1;
    ScrollAt(1961.5);
    Stage3OpeningLateRows(&Stage());
    EXPECT_EQ(Stage().stagePhase, 1);
    ScrollAt(1962);
    Stage3OpeningLateRows(&Stage());
    EXPECT_EQ(Stage().stagePhase, PHASE_NORMAL);
}

// The first half's flyer stream: two zakoFly02 every tenth step between
// 1050 and 1140, one from each side.
TEST_F(ScheduleTest, FlyerStreamsComeOnTheirBeat) {
    Stage().STAGE_COUNTER = 9;
    ScrollAt(1100);
    Stage2FirstHalfSchedule(&Stage());
    EXPECT_TRUE(Find(gameWorld.airEnemies, ZakoFly02Home).empty());
    Stage().STAGE_COUNTER = 10;
    Stage2FirstHalfSchedule(&Stage());
    const std::vector<CMover*> flyers = Find(gameWorld.airEnemies, ZakoFly02Home);
    ASSERT_EQ(flyers.size(), 2u);
    EXPECT_GE(flyers[0]->x, 170);
    EXPECT_LE(flyers[0]->x, 260);
    EXPECT_GE(flyers[1]->x, 460);
    EXPECT_LE(flyers[1]->x, 550);
    EXPECT_EQ(flyers[0]->y, -50);
    // The second half's stream: one every fifth step below scroll 4000.
    Reset();
    Sweep([] { Stage2SecondHalfSchedule(&Stage()); }, 3990, 4010, 1);
    EXPECT_EQ(Find(gameWorld.airEnemies, ZakoFly02Home).size(), 2u);
}

// From the boss start the lists have passed all their rows but the last
// two walkers of stage 3's last stream.
TEST_F(ScheduleTest, BossStartsLeaveOnlyWhatLiesAhead) {
    Sweep([] { Stage2SecondHalfSchedule(&Stage()); }, 6500, 8600, 0.9);
    EXPECT_EQ(CountActive(gameWorld.groundEnemies), 0);
    EXPECT_EQ(CountActive(gameWorld.airEnemies), 0);
    Reset();
    Sweep([] {
        Stage3LatterRows();
        Stage3LatterLateRows();
        Stage3CruiserRows();
    }, 8400, 8730, 0.6);
    EXPECT_EQ(CountActive(gameWorld.groundEnemies), 2);
    EXPECT_EQ(Find(gameWorld.groundEnemies, SpiderTank01Update).size(), 2u);
}

} // namespace

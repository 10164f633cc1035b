// Stage 1's schedule, called frame by frame on a still world: the early
// waves at their frames and places, the rotation windows as "field clear
// at frame f" tables, and the tank paths' turns, bobs and ends.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/angles.h"
#include "core/field.h"
#include "platform/random.h"
#include "enemies/middle_enemy01.h"
#include "enemies/middle_enemy02_03.h"
#include "enemies/small_enemies.h"
#include "enemies/tanks.h"
#include "stage_run.h"
#include "stages/stage1_schedule.h"

namespace {

// A spawn seen in the pools: the frame it came on, its kind and place.
struct Arrival {
    int32_t frame;
    const char* kind;
    double x, y;
    bool operator==(const Arrival&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Arrival& a) {
    return os << a.frame << " " << a.kind << " (" << a.x << ", " << a.y << ")";
}

// Drives Stage1MainController directly, one call per frame with STAGE_COUNTER set by hand. Nothing
// else runs between calls, so spawned movers stay where they were placed.
class Stage1ScheduleTest : public StageRun {
protected:
    // The reset context and the installed main section let each test start from a known stage 1
    // state before it sets the counter.
    void SetUp() override {
        StageRun::SetUp();
        ResetWorld();
        Stage().Reset();
        gameWorld.stageController = Stage1MainController;
    }

    // Returns a label chosen by a mover's update or death routine; the roll routine is split on
    // animPeriod 3. nullptr marks a mover the tests do not track, and the scan skips it.
    static const char* KindOf(const CMover& m) {
        if (m.update == MiddleEnemy01Roll) return m.animPeriod == 3 ? "type16" : "type15";
        if (m.update == MiddleEnemy02Arrive) return "type17";
        if (m.onDestroyed == ZakoFly01Death) return "type0";
        if (m.onDestroyed == ZakoFly02Death) return "type1";
        return nullptr;
    }

    // Runs the main section at frames first..last without moving anything,
    // collecting what each frame brought; clear(f) empties the field at f.
    template <class Clear>
    std::vector<Arrival> Run(int32_t first, int32_t last, Clear clear) {
        std::vector<Arrival> seen;
        std::vector<int32_t> serials;
        // Records each mover once, on the first frame it is seen active, keyed by serial. Without
        // this, a mover that sits still over later frames would be listed again on every frame.
        auto note = [&](auto& pool, int32_t f) {
            for (const CMover& m : pool) {
                if (!m.IsActive() || !KindOf(m)) continue;
                bool known = false;
                for (int32_t s : serials) known |= s == m.serial;
                if (known) continue;
                serials.push_back(m.serial);
                seen.push_back({f, KindOf(m), m.x, m.y});
            }
        };
        // Per frame the field is cleared first, then the counter is set and the section runs, then
        // the pools are scanned. A wave the clear lets in on frame f is therefore recorded with
        // frame f. Large enemies are scanned before air enemies, which fixes the order within one
        // frame.
        for (int32_t f = first; f <= last; f++) {
            if (clear(f)) ClearField();
            Stage().STAGE_COUNTER = f;
            Stage1MainController(&Stage());
            note(gameWorld.largeEnemies, f);
            note(gameWorld.airEnemies, f);
        }
        return seen;
    }
    // Never clears, so anything already on the field keeps holding back waves that wait for a
    // clear field.
    std::vector<Arrival> Run(int32_t first, int32_t last) {
        return Run(first, last, [](int32_t) { return false; });
    }

    // Empties the enemy and part pools but not the bullet or effect pools.
    static void ClearField() {
        VanishPool(gameWorld.largeEnemies);
        VanishPool(gameWorld.airEnemies);
        VanishPool(gameWorld.groundEnemies);
        VanishPool(gameWorld.airParts);
        VanishPool(gameWorld.groundParts);
    }
    // Takes one large-enemy slot with an inert enemy, so the field only counts as clear after
    // ClearField.
    static void HoldALargeEnemy() {
        CEnemy* e = AllocObject(gameWorld.largeEnemies);
        e->Init(0, 0, 0, 0, nullptr);
    }
    // Compares labels by content and keeps arrival order, so a wave of several movers adds its
    // frame several times.
    static std::vector<int32_t> FramesOf(const std::vector<Arrival>& list, const char* kind) {
        std::vector<int32_t> frames;
        for (const Arrival& a : list)
            if (std::string(a.kind) == kind) frames.push_back(a.frame);
        return frames;
    }
};

TEST_F(Stage1ScheduleTest, EarlyWavesComeAtTheirFramesAndPlaces) {
    // Pools are scanned large enemies first: on frame 200 the middle enemy shows first.
    const std::vector<Arrival> seen = Run(1, 270);
    const std::vector<Arrival> expected = {
        {2, "type0", 300, -30},     {30, "type0", 430, -30},    {70, "type0", 360, -30},
        {100, "type0", 300, -30},   {115, "type0", 350, -30},   {115, "type0", 250, -30},
        {130, "type0", 400, -30},   {130, "type0", 200, -30},   {200, "type15", 450, -120},
        {200, "type0", 420, -30},   {215, "type0", 470, -30},   {215, "type0", 370, -30},
        {230, "type0", 520, -30},   {230, "type0", 320, -30},   {260, "type15", 600, -120},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Stage().scrollVY, 2); // 4 from frame 1, 3 from 100, 2 from 200
}

TEST_F(Stage1ScheduleTest, WindowR1BringsItsWavesOnlyOnceTheFieldIsClear) {
    struct Case {
        int32_t clearAt; // 0: never
        std::vector<int32_t> frames;
    };
    // With the held enemy blocking, a clear at 601 lets all three waves in. A clear at 620 is too
    // late for the 605 wave but still gets 640 and 680. A clear at 650 or none brings nothing.
    const Case cases[] = {{0, {}}, {601, {605, 640, 680}}, {620, {640, 680}}, {650, {}}};
    for (const Case& c : cases) {
        ResetWorld();
        Stage().stagePhase = 0;
        HoldALargeEnemy();
        const auto seen = Run(590, 700, [&](int32_t f) { return f == c.clearAt; });
        EXPECT_EQ(FramesOf(seen, "type16"), c.frames) << c.clearAt;
        // The phase is the same in every case: these waves do not advance it.
        EXPECT_EQ(Stage().stagePhase, 0);
    }
}

TEST_F(Stage1ScheduleTest, WindowR2ReplacesEveryClearedPairUntil1400) {
    struct Case {
        std::vector<int32_t> clears;
        std::vector<std::pair<int32_t, const char*>> pairs;
    };
    // Each pair appears on the frame of the clear that allowed it. In the last case the clear at
    // 1400 brings no pair.
    const Case cases[] = {
        {{1150, 1200, 1320}, {{1150, "type15"}, {1200, "type15"}, {1320, "type16"}}},
        {{1310, 1350}, {}}, // first clear too late
        {{1299, 1301, 1400}, {{1299, "type15"}, {1301, "type16"}}},
    };
    for (const Case& c : cases) {
        ResetWorld();
        Stage().stagePhase = 0;
        const auto seen = Run(1100, 1400, [&](int32_t f) {
            for (int32_t clearAt : c.clears)
                if (f == clearAt) return true;
            return false;
        });
        std::vector<std::pair<int32_t, const char*>> pairs;
        // Drops small flyers and type17, then keeps one entry per frame, so a pair that arrives
        // together counts once.
        for (const Arrival& a : seen)
            if (std::string(a.kind) != "type0" && std::string(a.kind) != "type17" &&
                (pairs.empty() || pairs.back().first != a.frame))
                pairs.push_back({a.frame, a.kind});
        ASSERT_EQ(pairs.size(), c.pairs.size()) << c.clears.front();
        for (size_t i = 0; i < pairs.size(); i++) {
            EXPECT_EQ(pairs[i].first, c.pairs[i].first);
            EXPECT_STREQ(pairs[i].second, c.pairs[i].second);
        }
        EXPECT_EQ(Stage().stagePhase, 0);
    }
}

TEST_F(Stage1ScheduleTest, WindowR3EndsWithItsMiddleEnemyAt1870) {
    ResetWorld();
    const auto seen = Run(1651, 1900);
    EXPECT_EQ(FramesOf(seen, "type17"), std::vector<int32_t>{1870});
    EXPECT_EQ(FramesOf(seen, "type0").size(), 22u);
    EXPECT_EQ(FramesOf(seen, "type0").back(), 1870);
}

TEST_F(Stage1ScheduleTest, WindowR5AlternatesWavesAsTheWholeFieldClears) {
    ResetWorld();
    // A single small flyer holds the next wave back.
    CEnemy* flyer = AllocObject(gameWorld.airEnemies);
    // Holding one active air enemy is enough for the first run to bring no type15 at all.
    flyer->Init(300, 100, 0, 0, nullptr);
    auto seen = Run(3301, 3400);
    EXPECT_TRUE(FramesOf(seen, "type15").empty());
    const auto clears = [](int32_t f) { return f == 3420 || f == 3500 || f == 3600; };
    seen = Run(3401, 3700, clears);
    EXPECT_EQ(FramesOf(seen, "type15"), (std::vector<int32_t>{3420, 3420, 3500, 3500, 3600, 3600}));
    // Wave A from the right moving left, wave B from the left moving right.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].x, 510);
    EXPECT_EQ(seen[2].x, 210);
    EXPECT_EQ(seen[4].x, 510);
}

TEST_F(Stage1ScheduleTest, WindowR6CyclesItsFourWaves) {
    ResetWorld();
    Stage().stagePhase = 0;
    // Clearing on every frame lets each of the six frames bring a wave; the type1 flyers of the
    // stream are left out of the counts.
    const auto seen = Run(4801, 4806, [](int32_t) { return true; });
    std::vector<int32_t> sizes;
    for (int32_t f = 4801; f <= 4806; f++) {
        int32_t n = 0;
        for (const Arrival& a : seen) n += a.frame == f && std::string(a.kind) != "type1";
        sizes.push_back(n);
    }
    EXPECT_EQ(sizes, (std::vector<int32_t>{2, 2, 3, 2, 2, 2}));
    EXPECT_EQ(Stage().stagePhase, 2);
}

TEST_F(Stage1ScheduleTest, FlyerStreamDrawsSpeedBeforePlace) {
    ResetWorld();
    // The same seed is set twice, so the test's own draws repeat the section's draws in order. The
    // speed is drawn first, then x; if the section drew them in the other order, both checks would
    // fail.
    SeedRandom(5);
    const double v = RandomRange(70, 60) / 10.0;
    const int32_t x = RandomRange(550, 170);
    SeedRandom(5);
    // After ResetWorld the single flyer takes the first air slot, which is why airEnemies[0] is
    // read.
    const auto seen = Run(4800, 4800);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].x, x);
    EXPECT_EQ(gameWorld.airEnemies[0].speed, v);
}

// Each path's turns add up to its table; it ends after its last age.
TEST_F(Stage1ScheduleTest, TankPathsTurnAndEndOnTheirAges) {
    struct Case {
        MoverRoutine path;
        int32_t turnDegrees, lifetime;
    };
    // Path A keeps its heading. The others turn by the listed degrees within their lifetime,
    // counted in update calls.
    const Case cases[] = {
        {Stage1EnemyPathA, 0, 1000},   {Stage1EnemyPathC, -92, 300},
        {Stage1EnemyPathD, -8, 660},   {Stage1EnemyPathE, -186, 750},
        {Stage1EnemyPathF, -92, 1200}, {Stage1EnemyPathG, -188, 1300},
    };
    for (const Case& c : cases) {
        ResetWorld();
        // The tiny speed keeps the tank close to its start, so only its heading matters here.
        CMover* t = SpawnTank01(360, 240, DegToRad(90), 0.001, c.path, 3, nullptr);
        ASSERT_NE(t, nullptr);
        const double before = std::atan2(t->vy, t->vx);
        for (int32_t i = 0; i < c.lifetime; i++) t->update(t);
        ASSERT_TRUE(t->IsActive()) << c.lifetime;
        const double turned = (std::atan2(t->vy, t->vx) - before) * 180 / PI_F;
        // remainder folds the difference into a half-turn each way, so a turn of -186 degrees that
        // atan2 reports as 174 still passes.
        EXPECT_NEAR(std::remainder(turned - c.turnDegrees, 360), 0, 1e-3) << c.lifetime;
        // One update past the lifetime must remove the tank.
        t->update(t);
        EXPECT_FALSE(t->IsActive()) << c.lifetime;
    }
}

TEST_F(Stage1ScheduleTest, BobWindowsMoveTheTankDownAndUpAgain) {
    ResetWorld();
    // With speed 0, any change in y comes only from the bob windows.
    CMover* t = SpawnTank01(360, 240, DegToRad(90), 0, Stage1EnemyPathC, 3, nullptr);
    ASSERT_NE(t, nullptr);
    std::vector<double> ys;
    // ys[i] holds y after age i+1, so ys[2] - ys[1] is the step made at age 3.
    for (int32_t i = 0; i < 8; i++) {
        t->update(t);
        ys.push_back(t->y);
    }
    // Ages 1..8: down at 6, up again at 3 and 9 (the first at age 3 lifts it).
    EXPECT_EQ(ys[2] - ys[1], -1);
    EXPECT_EQ(ys[5] - ys[4], 1);
}

} // namespace

// Fire routines per power level, shot set-up per ship type and break state,
// shot movement and power-ups.
#include <gtest/gtest.h>

#include <vector>
#include "core/angles.h"
#include "player/shots.h"
#include "core/common_assets.h"
#include "ship_fixture.h"

namespace {

// Checks the fire routines and the shot spawners against the shared playerShots pool. Shots copies
// the position, vertical speed and damage of each active shot in pool order, so a whole volley can
// be compared with a row. Volley resets through Start, applies PowerUp the given number of times,
// clears the options PowerUp may add, sets the age that level 2 uses to pick the side-shot lean,
// and calls fireRoutine once. Other tests call the spawners and MoveShot directly, so the break
// state, phase and scroll can be changed before or after a spawn.
struct ShotSeen {
    double x, y, vy;
    int32_t damage;
};

// Pool order is spawn order here, since every test starts from an empty pool.
std::vector<ShotSeen> Shots() {
    std::vector<ShotSeen> seen;
    for (const CMyShot& shot : gameWorld.playerShots)
        if (shot.IsActive()) seen.push_back({shot.x, shot.y, shot.vy, shot.damage});
    return seen;
}

class ShotTest : public ShipTest {
protected:
    // One volley straight from the fire routine, the ship at (360, 400).
    static std::vector<ShotSeen> Volley(int32_t type, int32_t level, int32_t age) {
        Start(MODE_ORIGINAL, type);
        for (int i = 0; i < level; i++) ship().PowerUp();
        // Clearing optionCount keeps option shots out of the volley, so only the ship's own shots
        // are compared.
        ship().optionCount = 0;
        ship().age = age;
        ship().fireRoutine(&ship());
        return Shots();
    }
};

TEST_F(ShotTest, PatternsPerLevelAndShipType) {
    struct Row {
        int32_t type, level, age;
        std::vector<ShotSeen> shots; // in spawn order: right, left, centre
    };
    // Level 0 fires two shots 10 to each side and 13 above the ship at speed 20. Level 1 moves the
    // sides to ±13 at speed 22 and adds a centre shot. At level 2, type 0 spreads its sides ±16.8
    // on odd ages and ±11.2 on even ones, while type 1 spreads them ±30.8. Type 1's main shot does
    // 17 damage and its side shots 31.
    const Row rows[] = {
        {0, 0, 0, {{370, 387, -20, 30}, {350, 387, -20, 30}}},
        {1, 0, 0, {{370, 387, -20, 17}, {350, 387, -20, 17}}},
        {0, 1, 0, {{373, 390, -22, 26}, {347, 390, -22, 26}, {360, 385, -20, 30}}},
        {1, 1, 0, {{373, 390, -22, 31}, {347, 390, -22, 31}, {360, 385, -20, 17}}},
        {2, 1, 0, {{373, 390, -22, 26}, {347, 390, -22, 26}, {360, 385, -20, 30}}},
        // Level 2: the side shots lean outward on odd ages, inward on even ones.
        {0, 2, 1, {{376.8, 395, -24, 26}, {343.2, 395, -24, 26}, {360, 385, -22, 30}}},
        {0, 2, 2, {{371.2, 395, -24, 26}, {348.8, 395, -24, 26}, {360, 385, -22, 30}}},
        {1, 2, 1, {{390.8, 395, -24, 31}, {329.2, 395, -24, 31}, {360, 385, -22, 17}}},
    };
    for (const Row& row : rows) {
        const std::vector<ShotSeen> shots = Volley(row.type, row.level, row.age);
        // ASSERT stops the row before indexing past a shorter volley.
        ASSERT_EQ(shots.size(), row.shots.size()) << row.type << " " << row.level;
        for (size_t i = 0; i < shots.size(); i++) {
            SCOPED_TRACE(testing::Message() << "type " << row.type << " level " << row.level << " shot " << i);
            EXPECT_NEAR(shots[i].x, row.shots[i].x, 1e-9);
            EXPECT_EQ(shots[i].y, row.shots[i].y);
            EXPECT_NEAR(shots[i].vy, row.shots[i].vy, 1e-9);
            EXPECT_EQ(shots[i].damage, row.shots[i].damage);
        }
    }
    // Levels 3 and 4 fire nothing; no run gets there.
    EXPECT_TRUE(Volley(0, 3, 0).empty());
    EXPECT_TRUE(Volley(0, 4, 0).empty());
}

TEST_F(ShotTest, FiringRatePerTypeModeAndBreakState) {
    struct Row {
        int32_t mode, type, breakState;
        bool lock;
        int volleys; // in 12 steps of a held button
    };
    // A held button fires every third step in 4 of 12 steps, or every second step in 6 of 12. Each
    // volley at level 0 is two shots, hence the count of 2 * volleys.
    for (const Row& row : {Row{MODE_ORIGINAL, 0, BREAK_OFF, false, 4}, Row{MODE_ORIGINAL, 1, BREAK_OFF, true, 4},
                           Row{MODE_SIMPLE, 0, BREAK_OFF, true, 6}, Row{MODE_ORIGINAL, 2, BREAK_OFF, false, 6},
                           Row{MODE_ORIGINAL, 0, BREAK_MODE, false, 6},
                           Row{MODE_ORIGINAL, 1, DOUBLE_BREAK_MODE, false, 6},
                           Row{MODE_ORIGINAL, 0, BREAK_STARTING, false, 4}}) {
        Start(row.mode, row.type);
        ship().breakState = row.breakState;
        Steps(12, shotMask | (row.lock ? lockMask : 0));
        EXPECT_EQ(ActiveShots(), 2 * row.volleys) << row.mode << " " << row.type << " " << row.breakState;
    }
}

TEST_F(ShotTest, OptionsFireWithTheShip) {
    ship().PowerUp();
    ship().PowerUp();
    ASSERT_EQ(ship().optionCount, 2);
    // Shot level and fire routine are forced back to level 0 while the two options stay, isolating
    // the options' share of the volley.
    ship().shotLevel = 0;
    ship().fireRoutine = FireLevel0;
    COption& option = ship().options[0];
    option.x = 300;
    option.y = 420;
    ship().fireRoutine(&ship());
    // Each option adds one shot; the first option's shot lands in slot 2, after the ship's pair.
    ASSERT_EQ(ActiveShots(), 4); // two of the ship, one per option
    const CMyShot& shot = gameWorld.playerShots[2];
    // The option shot starts at the option's own position, 17 above it, with speed 18 and 25
    // damage for type 0.
    EXPECT_NEAR(shot.x, 300, 1e-6);
    EXPECT_NEAR(shot.y, 420 - 17, 1e-6);
    EXPECT_NEAR(shot.vy, -18, 1e-6);
    EXPECT_EQ(shot.damage, 25);

    // Level 2 with four options: three shots of the ship and four of the options.
    Start(MODE_ORIGINAL, 0);
    // Four power-ups give four options, plus three shots of the ship at level 2, seven in all.
    for (int i = 0; i < 4; i++) ship().PowerUp();
    ship().shotLevel = 2;
    ship().fireRoutine = FireLevel2;
    ship().fireRoutine(&ship());
    EXPECT_EQ(ActiveShots(), 7);
}

TEST_F(ShotTest, DamagePerTypeBreakStateAndBossFight) {
    struct Row {
        int32_t type, breakState, phase;
        int32_t main, side, option;
    };
    // Outside a break, damage depends only on the type. In a break, main and side shots share one
    // value, which is lower in the boss fight (34 or 32) than elsewhere.
    const Row rows[] = {
        {0, BREAK_OFF, PHASE_NORMAL, 30, 26, 25},
        {1, BREAK_OFF, PHASE_NORMAL, 17, 31, 30},
        {2, BREAK_OFF, PHASE_NORMAL, 30, 26, 36},
        {0, BREAK_STARTING, PHASE_BOSS, 30, 26, 25},
        {0, BREAK_MODE, PHASE_NORMAL, 40, 40, 40},
        {1, BREAK_MODE, PHASE_BOSS, 34, 34, 40},
        {2, BREAK_MODE, PHASE_BOSS, 34, 34, 60},
        {0, DOUBLE_BREAK_MODE, PHASE_NORMAL, 38, 38, 50},
        {0, DOUBLE_BREAK_MODE, PHASE_BOSS, 32, 32, 50},
        {2, DOUBLE_BREAK_MODE, PHASE_MIDBOSS, 38, 38, 75},
    };
    for (const Row& row : rows) {
        Start(MODE_ORIGINAL, row.type);
        ship().breakState = row.breakState;
        stage().stagePhase = row.phase;
        SpawnMainShot(300, 300, 270, 20);
        SpawnSideShot(300, 300, 270, 20);
        // The option spawner takes an angle in radians, while the main and side spawners take
        // degrees.
        SpawnOptionShot(300, 300, DegToRad(270), 20);
        SCOPED_TRACE(testing::Message() << "type " << row.type << " state " << row.breakState);
        EXPECT_EQ(gameWorld.playerShots[0].damage, row.main);
        EXPECT_EQ(gameWorld.playerShots[1].damage, row.side);
        EXPECT_EQ(gameWorld.playerShots[2].damage, row.option);
    }
}

TEST_F(ShotTest, BreakStatesMakeShotsBiggerAndFaster) {
    ship().breakState = BREAK_MODE;
    ship().age = 3;
    SpawnMainShot(300, 300, 270, 20);
    SpawnSideShot(300, 300, 270, 20);
    SpawnOptionShot(300, 300, DegToRad(270), 20);
    const CMyShot* s = gameWorld.playerShots;
    // In a break, main and side shots fly at 40 and option shots at 36, all with the break image,
    // a larger box and a faded draw.
    EXPECT_NEAR(s[0].vy, -40, 1e-9);
    EXPECT_NEAR(s[1].vy, -40, 1e-9);
    EXPECT_NEAR(s[2].vy, -36, 1e-9);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(s[i].images, breakShot_ship01);
        EXPECT_EQ(s[i].boxLeft, 16);
        EXPECT_EQ(s[i].boxTop, 48);
        EXPECT_EQ(s[i].fade, 10);
        EXPECT_EQ(s[i].shotDraw, DrawShotFaded);
    }
    // The image index differs per kind of shot, for the same age 3.
    EXPECT_EQ(s[0].imageIndex, 2);
    EXPECT_EQ(s[1].imageIndex, 0);
    EXPECT_EQ(s[2].imageIndex, 2);

    Start(MODE_ORIGINAL, 1);
    ship().breakState = DOUBLE_BREAK_MODE;
    ship().age = 1;
    SpawnMainShot(300, 300, 270, 20);
    SpawnSideShot(300, 300, 270, 20);
    SpawnOptionShot(300, 300, DegToRad(270), 20);
    // A double break on type 1 gives speeds 60 and 56, the side shot scaled 1.1 times the main
    // shot's 1.6 and dimmed to 200.
    EXPECT_NEAR(s[0].vy, -60, 1e-9);
    EXPECT_NEAR(s[1].vy, -56, 1e-9);
    EXPECT_NEAR(s[2].vy, -56, 1e-9);
    EXPECT_DOUBLE_EQ(s[0].scale, 1.6);
    EXPECT_DOUBLE_EQ(s[1].scale, 1.1 * 1.6);
    EXPECT_EQ(s[0].brightness, 255);
    EXPECT_EQ(s[1].brightness, 200);
    EXPECT_EQ(s[2].imageIndex, 1);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(s[i].images, breakShot_double);
        EXPECT_EQ(s[i].boxLeft, 24);
        EXPECT_EQ(s[i].boxTop, 80);
        EXPECT_EQ(s[i].boxBottom, 48);
        EXPECT_EQ(s[i].shotDraw, DrawDoubleBreakShot);
    }
}

TEST_F(ShotTest, ShotsKeepWhatTheyWereSpawnedWith) {
    ship().breakState = BREAK_MODE;
    SpawnMainShot(300, 300, 270, 20);
    // Phase and break state change after the spawn, yet the shot keeps the break damage 40 and
    // speed 40 it was spawned with.
    stage().stagePhase = PHASE_BOSS;
    ship().breakState = BREAK_OFF;
    MoveShot(&gameWorld.playerShots[0]);
    EXPECT_EQ(gameWorld.playerShots[0].damage, 40);
    EXPECT_NEAR(gameWorld.playerShots[0].vy, -40, 1e-9);
}

TEST_F(ShotTest, AFullPoolDropsTheShot) {
    // 64 main shots fill the pool.
    for (int i = 0; i < 64; i++) SpawnMainShot(300, 300, 270, 20);
    EXPECT_EQ(ActiveShots(), 64);
    // Neither the side nor the option spawner finds a slot, and neither adds a shot.
    SpawnSideShot(300, 300, 270, 20);
    SpawnOptionShot(300, 300, 0, 20);
    EXPECT_EQ(ActiveShots(), 64);
}

TEST_F(ShotTest, ShotsFollowTheShipDriftButNotTheStageScrollAndLeaveTheField) {
    SpawnMainShot(300, 100, 270, 20);
    CMyShot& shot = gameWorld.playerShots[0];
    // The two scroll speeds differ, so the x change shows which one the shot follows: it moves by
    // scrollVX_ms, 1, and not by scrollVX, 2.
    stage().scrollVX = 2;
    stage().scrollVX_ms = 1;
    MoveShot(&shot);
    EXPECT_NEAR(shot.x, 301, 1e-9);
    // The shot moves 20 up per move: 100 becomes 80.
    EXPECT_NEAR(shot.y, 80, 1e-9);
    for (int i = 0; i < 5; i++) MoveShot(&shot);
    EXPECT_TRUE(shot.IsActive()); // y -20: still within 24 above the field
    MoveShot(&shot);
    EXPECT_FALSE(shot.IsActive());
}

TEST_F(ShotTest, PowerUpsRaiseTheLevelAddOptionsOnEvenLevelsAndStopAtFour) {
    struct After {
        int32_t level, capacity, options;
        ShipRoutine fire;
    };
    // Each PowerUp raises the level by one and the lock capacity by 4 from 16. Two options are
    // added at levels 2 and 4, and levels 3 and 4 set NoFire. The fifth call changes nothing.
    const After steps[] = {{1, 20, 0, FireLevel1}, {2, 24, 2, FireLevel2}, {3, 28, 2, NoFire},
                           {4, 32, 4, NoFire}, {4, 32, 4, NoFire}};
    for (const After& after : steps) {
        ship().PowerUp();
        EXPECT_EQ(ship().shotLevel, after.level);
        EXPECT_EQ(ship().lockCapacity, after.capacity);
        EXPECT_EQ(ship().optionCount, after.options);
        EXPECT_EQ(ship().fireRoutine, after.fire);
        // The lock fire routine is set together with the ordinary one at every level.
        EXPECT_EQ(ship().lockFireRoutine, after.fire);
    }
    // Each option added is numbered by its slot.
    EXPECT_EQ(ship().options[3].index, 3);
}

} // namespace

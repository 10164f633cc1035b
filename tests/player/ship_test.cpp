// The ship's record, states and movement, one logic step at a time.
#include <gtest/gtest.h>

#include "core/common_assets.h"
#include "player/lock_lasers.h"
#include "player/options.h"
#include "player/shots.h"
#include "ship_fixture.h"

namespace {

// Drives the player ship one logic step at a time through the ShipTest fixture and checks its
// state afterwards. Start picks a mode and a ship type and puts the ship at (360, 400). Step and
// Steps feed pad bits, with lockMask, shotMask and breakMask, through whole steps, and ship() and
// stage() expose the state that is read back. Most tests loop over a table of rows and call Start
// at the top of each row, so one row's state cannot leak into the next. Some call HandleInput,
// hitRoutine or ShipDie directly to exercise one routine apart from the rest of a step.
TEST_F(ShipTest, InitSetsEachTypeAndTheModesHitBox) {
    // Only the image set, scale, lock-release routine and draw routine vary by type; every other
    // field checked in the loop must come out the same for all three types.
    struct Row {
        int32_t type;
        ImageHandle* images;
        double scale;
        ShipRoutine release, draw;
    };
    for (const Row& row : {Row{0, myship_base, 0.95, OnLockRelease, DrawShip},
                           Row{1, myship02, 0.95, OnLockReleaseType2, DrawShip},
                           Row{2, myship03, 0.9, OnLockRelease, DrawShipType3}}) {
        Start(MODE_ORIGINAL, row.type);
        EXPECT_EQ(ship().images, row.images);
        EXPECT_EQ(ship().scale, row.scale);
        EXPECT_EQ(ship().lockReleaseRoutine, row.release);
        EXPECT_EQ(ship().drawRoutine, row.draw);
        EXPECT_EQ(ship().processRoutine, ShipProcess);
        EXPECT_EQ(ship().hitRoutine, ShipDie);
        EXPECT_EQ(ship().fireRoutine, FireLevel0);
        EXPECT_EQ(ship().imageIndex, 27);
        EXPECT_EQ(ship().altitude, 30);
        EXPECT_EQ(ship().lockCapacity, 16);
        EXPECT_EQ(ship().x, 360);
        EXPECT_EQ(ship().y, 400);
        // The last X slot and the first Y slot both hold the start position, so the 60-entry trail
        // ring is seeded at both ends and not only at trailIndex.
        EXPECT_EQ(ship().trailX[59], 360);
        EXPECT_EQ(ship().trailY[0], 400);
    }
    // These run after the loop, so they check the last Start: the original mode with type 2.
    EXPECT_EQ(ship().boxLeft, 4);
    EXPECT_EQ(ship().boxTop, 4);
    // Only the right and bottom margins are checked again for the unlimited mode.
    Start(MODE_UNLIMITED, 0);
    EXPECT_EQ(ship().boxRight, 2);
    EXPECT_EQ(ship().boxBottom, 3);
}

// Each row reads the displacement of one step right and then one step up. With lockMask held the
// speed is 3.0 for type 0 and 3.3 for types 1 and 2, whatever the break state.
TEST_F(ShipTest, SpeedPerTypeLockAndBreakState) {
    struct Row {
        int32_t type;
        int32_t breakState;
        bool lock;
        double speed;
    };
    // The starting states scale the type's normal speed; for example, type 1 in
    // DOUBLE_BREAK_STARTING moves 5.4 * 0.4 = 2.16 per step.
    const Row rows[] = {
        {0, BREAK_OFF, false, 4.2}, {0, BREAK_OFF, true, 3.0},
        {0, BREAK_MODE, false, 5.1}, {0, BREAK_MODE, true, 3.0},
        {0, DOUBLE_BREAK_MODE, false, 6.0}, {0, DOUBLE_BREAK_MODE, true, 3.0},
        {1, BREAK_OFF, false, 5.4}, {1, BREAK_OFF, true, 3.3},
        {1, BREAK_MODE, false, 6.3}, {1, DOUBLE_BREAK_MODE, false, 6.9},
        {2, BREAK_OFF, false, 5.8}, {2, BREAK_OFF, true, 3.3},
        {2, BREAK_MODE, false, 6.8}, {2, DOUBLE_BREAK_MODE, true, 3.3},
        {2, DOUBLE_BREAK_MODE, false, 7.2},
        // A starting break slows the normal pair down.
        {0, BREAK_STARTING, false, 4.2 * 0.7}, {1, DOUBLE_BREAK_STARTING, false, 5.4 * 0.4},
    };
    for (const Row& row : rows) {
        Start(MODE_ORIGINAL, row.type);
        // breakState is set after Start and before the first step, so that step already uses it.
        ship().breakState = row.breakState;
        Step(PAD_RIGHT | (row.lock ? lockMask : 0));
        EXPECT_NEAR(ship().x - 360, row.speed, 1e-9) << row.type << " " << row.breakState;
        // The second step starts from the x reached by the first, so only y is measured here, from
        // 400.
        Step(PAD_UP | (row.lock ? lockMask : 0));
        EXPECT_NEAR(400 - ship().y, row.speed, 1e-9) << row.type << " " << row.breakState;
    }
}

// A diagonal divides the straight speed by 1.3 on each axis: 4.2 / 1.3 ≈ 3.23 per axis, not 4.2 /
// √2.
TEST_F(ShipTest, DiagonalsAndOpposedDirections) {
    Step(PAD_RIGHT | PAD_DOWN);
    EXPECT_DOUBLE_EQ(ship().x, 360 + 4.2 / 1.3);
    EXPECT_DOUBLE_EQ(ship().y, 400 + 4.2 / 1.3);
    Start(MODE_ORIGINAL, 0);
    // Opposed presses do not cancel; left and up are chosen, and the move still counts as a
    // diagonal.
    Step(PAD_LEFT | PAD_RIGHT | PAD_UP | PAD_DOWN); // left and up win
    EXPECT_DOUBLE_EQ(ship().x, 360 - 4.2 / 1.3);
    EXPECT_DOUBLE_EQ(ship().y, 400 - 4.2 / 1.3);
    Start(MODE_ORIGINAL, 0);
    // With only one axis left after resolving, the move is straight, at the full 4.2.
    Step(PAD_LEFT | PAD_RIGHT);
    EXPECT_DOUBLE_EQ(ship().x, 360 - 4.2);
    EXPECT_EQ(ship().y, 400);
}

// From the centre the farthest wall is 186 pixels away (360 - 174), about 58 diagonal steps of
// 3.23, so 200 steps always reach every wall. Each bound is checked within one diagonal step,
// which shows the ship stops at the last position that still fits.
TEST_F(ShipTest, WallsRefuseTheWholeStepOnThatAxis) {
    struct Row {
        int32_t mode;
        double left, right, top, bottom;
    };
    // The unlimited mode's walls sit one or two pixels further out than the original mode's.
    for (const Row& row : {Row{MODE_ORIGINAL, 174, 546, 54, 456}, Row{MODE_UNLIMITED, 172, 548, 53, 457}}) {
        Start(row.mode, 0);
        Steps(200, PAD_LEFT | PAD_UP);
        EXPECT_GE(ship().x, row.left);
        EXPECT_LT(ship().x, row.left + 4.2 / 1.3);
        EXPECT_GE(ship().y, row.top);
        EXPECT_LT(ship().y, row.top + 4.2 / 1.3);
        Steps(200, PAD_RIGHT | PAD_DOWN);
        EXPECT_LE(ship().x, row.right);
        EXPECT_GT(ship().x, row.right - 4.2 / 1.3);
        EXPECT_LE(ship().y, row.bottom);
        EXPECT_GT(ship().y, row.bottom - 4.2 / 1.3);
        // Against the wall the step is dropped, not shortened.
        const double x = ship().x;
        // The ship is already within 3.23 of the right wall, so a straight step of 4.2 would pass
        // it; x must stay exactly where it was.
        Step(PAD_RIGHT);
        EXPECT_EQ(ship().x, x);
    }
}

// The image indices checked fit row * 11 + column, with column bankX + 5 and row bankY + 2. Level
// flight is 2 * 11 + 5 = 27, full up-left is 0, and full down-right is 4 * 11 + 10 = 54.
TEST_F(ShipTest, BanksOneColumnPerThreeStepsAndSettlesBack) {
    Steps(2, PAD_RIGHT);
    EXPECT_EQ(ship().bankX, 0);
    Step(PAD_RIGHT);
    EXPECT_EQ(ship().bankX, 1);
    EXPECT_EQ(ship().imageIndex, 28);
    // 40 more steps reach the cap of 5 columns, which is image 32.
    Steps(40, PAD_RIGHT);
    EXPECT_EQ(ship().bankX, 5);
    EXPECT_EQ(ship().imageIndex, 32);
    // Released: one column at once, then one each time the counter has run down.
    std::vector<int32_t> banks;
    for (int i = 0; i < 10; i++) {
        Step(0);
        banks.push_back(ship().bankX);
    }
    EXPECT_EQ(banks, (std::vector<int32_t>{4, 4, 3, 3, 2, 2, 1, 1, 0, 0}));
    EXPECT_EQ(ship().imageIndex, 27);

    // Vertical banking caps at two rows each way, while horizontal banking caps at five columns.
    Steps(40, PAD_UP | PAD_LEFT);
    EXPECT_EQ(ship().bankX, -5);
    EXPECT_EQ(ship().bankY, -2);
    EXPECT_EQ(ship().imageIndex, 0); // row 0, column 0
    EXPECT_EQ(ship().directionIndex, 0);
    Steps(40, PAD_DOWN | PAD_RIGHT);
    EXPECT_EQ(ship().imageIndex, 54); // row 4, column 10
}

TEST_F(ShipTest, ShipType2AnimatesInsteadOfBanking) {
    // Type 2 is the one drawn by DrawShipType3; its image only cycles through eight frames by age.
    Start(MODE_ORIGINAL, 2);
    for (int i = 0; i < 12; i++) {
        Step(PAD_RIGHT);
        EXPECT_EQ(ship().imageIndex, ship().age % 8);
    }
}

TEST_F(ShipTest, TrailRecordsThePositionBeforeEachMoveAndTravelsWhileLocking) {
    // Moving the start to x = 200 makes the recorded values easy to tell from the seeded 360.
    ship().x = 200;
    Step(0);
    EXPECT_EQ(ship().trailIndex, 0); // standing still records nothing
    Step(PAD_RIGHT);
    EXPECT_EQ(ship().trailIndex, 1);
    EXPECT_EQ(ship().trailX[0], 200);
    // After 60 moves the index wraps back to 0, and slot 59 holds the position before the 60th
    // move: 200 + 59 * 4.2.
    Steps(59, PAD_RIGHT);
    EXPECT_EQ(ship().trailIndex, 0); // a ring of 60
    EXPECT_NEAR(ship().trailX[59], 200 + 59 * 4.2, 1e-9);

    double before[60];
    std::copy(std::begin(ship().trailX), std::end(ship().trailX), before);
    // A locking step moves the ship 3.0 and, instead of recording, shifts all 60 entries by that
    // same 3.0, so the trail travels with the ship and the index stays put.
    Step(PAD_RIGHT | lockMask);
    EXPECT_EQ(ship().trailIndex, 0);
    for (int i = 0; i < 60; i++) EXPECT_DOUBLE_EQ(ship().trailX[i], before[i] + 3.0);
}

TEST_F(ShipTest, LockSightGrowsWhileRoomAndCollapsesWhenFull) {
    Step(0);
    EXPECT_EQ(ship().lockSightRadius, 40);
    // The first lock step sets lockMode and grows the sight radius from 40 to 56, which is 16 per
    // step.
    Step(lockMask);
    EXPECT_EQ(ship().lockSightRadius, 56);
    EXPECT_EQ(ship().lockMode, 1);
    // 56 + 30 * 16 would be 536, so 300 is the radius cap.
    Steps(30, lockMask);
    EXPECT_EQ(ship().lockSightRadius, 300);
    // 16 lasers in flight equals the lock capacity set by Start, which leaves no room and
    // collapses the sight to 0.
    ship().lasersInFlight = 16;
    Step(lockMask);
    EXPECT_EQ(ship().lockSightRadius, 0);
}

TEST_F(ShipTest, LettingGoOfLockWithTargetsFiresTheReleaseVolleyInsteadOfShots) {
    CMover target;
    target.Init(300, 200, 0, 0, nullptr); // alive in the lock area: the lock search keeps it
    // Holding lock and shot together on one step still leaves the ordinary fire routine for that
    // step.
    Step(lockMask | shotMask);
    EXPECT_EQ(ship().frameFireRoutine, FireLevel0);
    // The target is pushed into lockList by hand, and HandleInput is called alone, so the lock
    // search is the only thing that counts it.
    ship().lockList.push_back(&target);
    inputBits = lockMask;
    ship().HandleInput();
    EXPECT_EQ(ship().lockedCount, 1);
    // Shot without lock means the lock button was let go; with one target locked this picks type
    // 0's lock-release routine and ends lock mode.
    inputBits = shotMask;
    ship().HandleInput();
    EXPECT_EQ(ship().frameFireRoutine, OnLockRelease);
    EXPECT_EQ(ship().lockMode, 0);
    ship().HandleInput(); // only on the step the button is let go
    EXPECT_EQ(ship().frameFireRoutine, FireLevel0);

    ship().lockList.clear();
    inputBits = lockMask;
    ship().HandleInput();
    inputBits = 0;
    // With an empty lock list and no shot button, letting go of lock leaves NoFire for the step.
    ship().HandleInput(); // no locked target: nothing special
    EXPECT_EQ(ship().frameFireRoutine, NoFire);
}

// The rows show the hundredths lost per step: 3 in the normal phase and in stage 1's boss fight,
// only 1 in stage 3's boss fight, and none at multiplier 1.
TEST_F(ShipTest, MultiplierDecaysPerStep) {
    struct Row {
        int32_t phase, stage, multiplier, hundredthsAfter;
    };
    for (const Row& row : {Row{PHASE_NORMAL, 1, 250, 47}, Row{PHASE_BOSS, 3, 250, 49},
                           Row{PHASE_BOSS, 1, 250, 47}, Row{PHASE_NORMAL, 1, 1, 50}}) {
        Start(MODE_ORIGINAL, 0);
        stage().stagePhase = row.phase;
        currentStage = row.stage;
        ship().multiplier = row.multiplier;
        // Starting each row at 50 makes the loss readable directly, for example 50 - 47 = 3.
        ship().multiplierHundredths = 50;
        Step(0);
        EXPECT_EQ(ship().multiplierHundredths, row.hundredthsAfter) << row.phase << " " << row.stage;
    }
    // In the simple mode the hundredths read 0 after one step at multiplier 250.
    Start(MODE_SIMPLE, 0);
    ship().multiplier = 250;
    Step(0);
    EXPECT_EQ(ship().multiplierHundredths, 0);
}

TEST_F(ShipTest, FullGaugeInSimpleModePaysStarsEveryStepOutsideFights) {
    struct Row {
        int32_t phase, stage;
        int64_t gain;
    };
    for (const Row& row : {Row{PHASE_NORMAL, 1, 50}, Row{PHASE_MIDBOSS, 1, 0}, Row{PHASE_BOSS, 1, 0},
                           Row{PHASE_STAGE_CLEAR, 2, 0}, Row{PHASE_STAGE_CLEAR, 6, 50}}) {
        Start(MODE_SIMPLE, 0);
        starTotal = 10000;
        ship().breakGauge = GAUGE_FULL;
        stage().stagePhase = row.phase;
        currentStage = row.stage;
        Step(0);
        EXPECT_EQ(Score(), row.gain) << row.phase << " " << row.stage;
    }
}

// While followShip is set, scrollVX_ms moves against the ship at a third of its speed: -4.2 / 3 =
// -1.4.
TEST_F(ShipTest, ScrollFollowsTheShipOnlyWhenAsked) {
    Step(PAD_RIGHT);
    EXPECT_DOUBLE_EQ(stage().scrollVX_ms, -4.2 / 3);
    stage().followShip = 0;
    Step(PAD_RIGHT);
    EXPECT_EQ(stage().scrollVX_ms, 0);
}

TEST_F(ShipTest, GaugePanelFadesUnderTheShipUpTo145) {
    // Placing the ship over the panel area raises the fade to 145 within 40 steps.
    ship().x = 400;
    ship().y = 100;
    Steps(40, 0);
    EXPECT_EQ(gaugePanelFade, 145);
    // Moving the ship away lowers the fade by 5 per step, so from 140 it reaches 0 well within the
    // next 40 steps.
    ship().x = 300;
    Step(0);
    EXPECT_EQ(gaugePanelFade, 140);
    Steps(40, 0);
    EXPECT_EQ(gaugePanelFade, 0);
}

TEST_F(ShipTest, DeathRespawnWaitAndInvincibility) {
    ship().multiplier = 10;
    ship().multiplierHundredths = 0;
    ship().breakState = BREAK_MODE;
    ship().breakGauge = 100;
    ship().optionCount = 2;
    // Calling through hitRoutine exercises whatever Start installed there, which the previous test
    // shows is ShipDie.
    ship().hitRoutine(&ship());
    EXPECT_EQ(lives, 1);
    EXPECT_EQ(noMissFlag, 0);
    // A death cuts multiplier 10 to 6 in this mode; the next test shows the original mode sending
    // it to 1.
    EXPECT_EQ(ship().multiplier, 6);
    EXPECT_EQ(ship().breakState, BREAK_OFF);
    EXPECT_EQ(ship().processRoutine, ShipRespawnWait);
    EXPECT_EQ(ship().hitRoutine, IgnoreShipHit);
    EXPECT_EQ(ship().drawRoutine, DrawNoShip);
    EXPECT_EQ(ship().lockSightRadius, 0);
    EXPECT_EQ(ship().options[0].optionProcess, OptionReappear);
    EXPECT_EQ(ship().options[1].optionProcess, OptionReappear);

    // The ship stands still while it waits, whatever the input.
    Steps(100, PAD_RIGHT | shotMask);
    EXPECT_EQ(ship().x, 360);
    EXPECT_EQ(ActiveShots(), 0);
    EXPECT_EQ(ship().processRoutine, ShipRespawnWait);
    EXPECT_EQ(ship().breakGauge, 100);
    Step(0);
    EXPECT_EQ(ship().processRoutine, ShipInvinciblePhase);
    EXPECT_EQ(ship().drawRoutine, DrawShipAura);
    EXPECT_EQ(ship().hitRoutine, IgnoreShipHit);
    // The respawn in this mode adds 1152 to the gauge.
    EXPECT_EQ(ship().breakGauge, 100 + 1152);

    // 256 invincible steps in which the ship flies; the 257th ends them.
    Steps(256, PAD_RIGHT);
    EXPECT_GT(ship().x, 360);
    EXPECT_EQ(ship().hitRoutine, IgnoreShipHit);
    Step(0);
    EXPECT_EQ(ship().hitRoutine, ShipDie);
    EXPECT_EQ(ship().processRoutine, ShipProcess);
    EXPECT_EQ(ship().drawRoutine, DrawShip);
}

// The original mode drops the multiplier to 1 and keeps the gauge. The simple mode cuts 10 to 6
// and moves the gauge to a fixed level: 1000 rises to 2304 and 4608 falls to 3456. Every row keeps
// the hundredths at 42.
TEST_F(ShipTest, DeathMultiplierAndSimpleModeGauge) {
    struct Row {
        int32_t mode, multiplier;
        double gauge;
        int32_t multiplierAfter;
        double gaugeAfter;
    };
    for (const Row& row : {Row{MODE_ORIGINAL, 1, 1000, 1, 1000}, Row{MODE_ORIGINAL, 3, 4608, 1, 4608},
                           Row{MODE_SIMPLE, 10, 1000, 6, 2304}, Row{MODE_SIMPLE, 10, 4608, 6, 3456}}) {
        Start(row.mode, 0);
        ship().multiplier = row.multiplier;
        ship().multiplierHundredths = 42;
        ship().breakGauge = row.gauge;
        ShipDie(&ship());
        EXPECT_EQ(ship().multiplier, row.multiplierAfter);
        EXPECT_EQ(ship().multiplierHundredths, 42);
        EXPECT_EQ(ship().breakGauge, row.gaugeAfter);
    }
    // No gauge at the respawn in the simple mode.
    Steps(101, 0);
    EXPECT_EQ(ship().processRoutine, ShipInvinciblePhase);
    EXPECT_EQ(ship().breakGauge, 3456);
}

// With no lives left, the ship stays undrawn and the game unpaused for the whole 101-step wait.
// Only then does lives go to -1 and the continue screen pause the game, while the ship remains in
// ShipRespawnWait.
TEST_F(ShipTest, LastLifeLostOpensTheContinueScreenUnseen) {
    lives = 0;
    ShipDie(&ship());
    for (int i = 0; i < 101; i++) {
        EXPECT_EQ(ship().drawRoutine, DrawNoShip);
        EXPECT_EQ(paused, 0);
        Step(0);
    }
    EXPECT_EQ(lives, -1);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(ship().processRoutine, ShipRespawnWait);
}

TEST_F(ShipTest, ContinueScreenIsAskedForUntilItsSlotIsFree) {
    lives = 0;
    ShipDie(&ship());
    // While overlay slot 0 is active, the continue screen is not opened and the ship keeps waiting
    // past the usual 101 steps.
    gameWorld.overlayScreen[0].active = 1; // something else holds the slot
    Steps(110, 0);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(ship().processRoutine, ShipRespawnWait);
    gameWorld.overlayScreen[0].active = 0;
    // Freeing the slot lets the very next step open the screen and pause.
    Step(0);
    EXPECT_EQ(paused, 1);
    EXPECT_TRUE(gameWorld.overlayScreen[0].IsActive());
}

TEST_F(ShipTest, StageClearExits) {
    struct Row {
        ShipRoutine exit;
        int32_t stage;
        double firstVy, accel;
    };
    // firstVy is the start speed plus one step of acceleration. The upward exit starts at 1 and
    // gains -0.051 per step in stage 1 or -0.01 in stage 5. The downward exit starts at -0.5 and
    // gains 0.041, so after one step in stage 1 the ship is at y 400.949.
    for (const Row& row : {Row{ShipExitUpward, 1, 1 - 0.051, -0.051}, Row{ShipExitUpward, 5, 1 - 0.01, -0.01},
                           Row{ShipExitDownward, 2, -0.5 + 0.041, 0.041}}) {
        Start(MODE_ORIGINAL, 0);
        currentStage = row.stage;
        ship().processRoutine = row.exit;
        Step(PAD_LEFT | shotMask); // no input, no shots
        EXPECT_DOUBLE_EQ(ship().vy, row.firstVy);
        EXPECT_DOUBLE_EQ(ship().y, 400 + row.firstVy);
        EXPECT_EQ(ship().x, 360);
        EXPECT_EQ(ActiveShots(), 0);
        // The exit movement still records the trail, so one entry is written.
        EXPECT_EQ(ship().trailIndex, 1);
        Steps(2000, 0); // no walls
        EXPECT_NEAR(ship().vy, row.firstVy + 2000 * row.accel, 1e-6);
        // After 2000 steps the speed has grown by about 102 in the stage 1 row, so every row ends
        // outside 0 to 480.
        EXPECT_TRUE(ship().y < 0 || ship().y > 480);
    }
    // Leaving with the lock button held records no trail.
    Start(MODE_ORIGINAL, 0);
    ship().lockMode = 1;
    ship().processRoutine = ShipExitUpward;
    // lockMode set with the lock button held keeps the exit from recording any trail entry.
    Steps(3, lockMask);
    EXPECT_EQ(ship().trailIndex, 0);
    EXPECT_EQ(ship().trailY[0], 400);
}

TEST_F(ShipTest, BreakButtonStartsABreakOrABurst) {
    struct Row {
        int32_t mode, stateBefore;
        double gaugeBefore;
        int32_t stateAfter;
        double gaugeAfter;
        int32_t timer;
        uint8_t burst;
    };
    // A full gauge in the original mode empties it to start a break, or a double break when one is
    // already running. Above half but below full, it fires a burst costing 2304 (3000 - 696) with
    // timer 120. The simple mode bursts even from a full gauge.
    const Row rows[] = {
        {MODE_ORIGINAL, BREAK_OFF, 4608, BREAK_STARTING, 0, 0, 0},
        {MODE_ORIGINAL, BREAK_MODE, 4608, DOUBLE_BREAK_STARTING, 0, 0, 0},
        {MODE_ORIGINAL, BREAK_OFF, 3000, BREAK_OFF, 696, 120, 1},
        {MODE_SIMPLE, BREAK_OFF, 4608, BREAK_OFF, 2304, 120, 1},
    };
    for (const Row& row : rows) {
        Start(row.mode, 0);
        ship().breakState = row.stateBefore;
        ship().breakGauge = row.gaugeBefore;
        Step(breakMask);
        EXPECT_EQ(ship().breakState, row.stateAfter);
        EXPECT_EQ(ship().breakGauge, row.gaugeAfter);
        EXPECT_EQ(ship().burstActive, row.burst);
        // Every start, break or burst sends the ship through the invincible phase with the aura,
        // ignoring hits.
        EXPECT_EQ(ship().processRoutine, ShipInvinciblePhase);
        EXPECT_EQ(ship().hitRoutine, IgnoreShipHit);
        EXPECT_EQ(ship().drawRoutine, DrawShipAura);
        EXPECT_EQ(ship().timer, row.timer); // the new state runs from the next step
    }
}

TEST_F(ShipTest, BreakButtonDoesNothingWhenItCannot) {
    auto expectUnchanged = [](double gauge) {
        EXPECT_EQ(ship().breakState, BREAK_OFF);
        EXPECT_EQ(ship().breakGauge, gauge);
        EXPECT_EQ(ship().burstActive, 0);
        EXPECT_EQ(ship().processRoutine, ShipProcess);
        EXPECT_EQ(ship().hitRoutine, ShipDie);
    };
    // Below the half mark, during a stage clear, or with a burst running.
    ship().breakGauge = 2000;
    Step(breakMask);
    expectUnchanged(2000);
    ship().breakGauge = GAUGE_FULL;
    stage().stagePhase = PHASE_STAGE_CLEAR;
    Step(breakMask);
    expectUnchanged(GAUGE_FULL);

    // With every controller slot taken the gauge must not be spent, or the
    // ship would be left half started with nothing to finish the break.
    for (double gauge : {GAUGE_FULL, 3000.0}) {
        Start(MODE_ORIGINAL, 0);
        // Filling every burst slot leaves nowhere to put the controller for either a break or a
        // burst.
        for (CMover& slot : gameWorld.bursts) slot.Init(0, 0, 0, 0, nullptr);
        ship().breakGauge = gauge;
        // PAD_RIGHT is held to show the refused break also keeps the full 4.2 speed, moving x from
        // 360 to 364.2.
        Step(breakMask | PAD_RIGHT);
        expectUnchanged(gauge);
        EXPECT_DOUBLE_EQ(ship().x, 364.2); // full speed, not a starting break's
        // Freeing any one slot is enough for the next press to start.
        gameWorld.bursts[5].Vanish();
        Step(breakMask);
        EXPECT_EQ(ship().processRoutine, ShipInvinciblePhase);
    }
}

TEST_F(ShipTest, ResetForStageKeepsTheRunsPowerAndOptions) {
    // Two power-ups give shot level 2 and two options, which must survive the reset.
    ship().PowerUp();
    ship().PowerUp();
    ship().x = 200;
    ship().multiplier = 40;
    ship().breakState = BREAK_MODE;
    ship().breakGauge = 1000;
    ship().ResetForStage();
    EXPECT_EQ(ship().x, 360);
    EXPECT_EQ(ship().y, 400);
    EXPECT_EQ(ship().multiplier, 1);
    EXPECT_EQ(ship().breakState, BREAK_OFF);
    EXPECT_EQ(ship().breakGauge, 1000);
    EXPECT_EQ(ship().shotLevel, 2);
    EXPECT_EQ(ship().optionCount, 2);
}

} // namespace

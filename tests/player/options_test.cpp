// Options: formation slots and firing angles by ship type, lock and break
// state; the trail of ship type 1; the burst and return after a death.
#include <gtest/gtest.h>

#include <cmath>

#include "core/angles.h"
#include "player/options.h"
#include "ship_fixture.h"

namespace {

class OptionTest : public ShipTest {
protected:
    // Two options of the ship type, settled into their slots.
    static void TwoOptions(int32_t type) {
        // Start resets the whole world and reseeds the generator, so each table row begins from
        // the same fresh ship and only the rows' own settings differ.
        Start(MODE_ORIGINAL, type);
        ship().PowerUp();
        ship().PowerUp();
        // An ASSERT in a helper returns only from the helper, so a failed power-up leaves the
        // calling test running on with fewer options.
        ASSERT_EQ(ship().optionCount, 2);
    }
    static COption& Option(int i) { return ship().options[i]; }
    // Process routines are called directly, without the ship's own step, so the ship stays put
    // while its options move; the 60 steps must be enough for every row's option to reach its slot
    // exactly.
    static void Settle(int steps = 60) {
        for (int s = 0; s < steps; s++)
            for (int i = 0; i < ship().optionCount; i++) Option(i).optionProcess(&Option(i));
    }
};

TEST_F(OptionTest, FormationSlotsAndFiringAnglesByTypeLockAndBreak) {
    struct Row {
        const char* what;
        int32_t type, state, lock;
        double dx, dy;   // option 0 from the ship
        // A -1 expects the angle to still be the 1.0 radian set before settling, meaning this
        // state does not set the firing angle.
        int32_t degrees; // its firing angle, -1: left as it was
    } rows[] = {
        {"type 0", 0, BREAK_OFF, 0, 35, 5, 272},
        {"type 0 locking", 0, BREAK_OFF, 1, 28, -46, 269},
        {"type 0 break start", 0, BREAK_STARTING, 0, 28, -46, -1},
        {"type 0 break", 0, BREAK_MODE, 0, 56, 5, 272},
        {"type 0 double break start", 0, DOUBLE_BREAK_STARTING, 0, 56, 5, 272},
        {"type 0 locking in break", 0, BREAK_MODE, 1, 28, -46, 269},
        {"type 2", 2, BREAK_OFF, 0, 1.5 * 35, 5, 276},
        {"type 2 locking", 2, BREAK_OFF, 1, 0.5 * 28, 1.2 * -46, 269},
        {"type 2 break start", 2, BREAK_STARTING, 1, 28, -46, -1},
        {"type 2 break", 2, DOUBLE_BREAK_MODE, 0, 1.2 * 56, 5, 276},
    };
    for (const Row& r : rows) {
        TwoOptions(r.type);
        ship().breakState = r.state;
        ship().lockMode = r.lock;
        // The 1.0 sentinel is not a whole-degree angle, so a row expecting it shows the routine
        // did not write the angle.
        Option(0).angle = 1.0;
        Settle();
        // Type 2 rows scale the type 0 offsets, e.g. 1.5 * 35 = 52.5 to the side, and 0.5 * 28 =
        // 14 and 1.2 * -46 = -55.2 while locking.
        EXPECT_NEAR(Option(0).x - ship().x, r.dx, 1e-9) << r.what;
        EXPECT_NEAR(Option(0).y - ship().y, r.dy, 1e-9) << r.what;
        EXPECT_EQ(Option(0).angle, r.degrees < 0 ? 1.0 : DegToRad(r.degrees)) << r.what;
    }
    // Option 1 mirrors option 0: -35 to the side and 268 degrees against 35 and 272, either side
    // of 270.
    TwoOptions(0);
    Settle();
    EXPECT_NEAR(Option(1).x - ship().x, -35, 1e-9);
    EXPECT_EQ(Option(1).angle, DegToRad(268));
}

TEST_F(OptionTest, SlotsAreReachedAtFiveOrEightPixelsAStep) {
    TwoOptions(0);
    Option(0).optionProcess(&Option(0));
    // A single step puts the option 5 pixels from the ship, which holds when options begin on the
    // ship's position.
    EXPECT_NEAR(std::hypot(Option(0).x - ship().x, Option(0).y - ship().y), 5, 1e-9);
    Settle();
    ship().lockMode = 1;
    const double x = Option(0).x, y = Option(0).y;
    Option(0).optionProcess(&Option(0));
    // Once locking, the same slot chase covers 8 pixels a step.
    EXPECT_NEAR(std::hypot(Option(0).x - x, Option(0).y - y), 8, 1e-9);
}

TEST_F(OptionTest, TrailOptionsSitOnTheShipsPastPositions) {
    TwoOptions(1);
    CMyShip& s = ship();
    for (int i = 0; i < 60; i++) {
        // The 60-entry ring is filled with distinct values counted from trailIndex, so each
        // expected record can be named by its offset.
        s.trailX[(s.trailIndex + i) % 60] = 1000 + i;
        s.trailY[(s.trailIndex + i) % 60] = 2000 + i;
    }
    Settle(1);
    // Option i sits 10 (i + 1) records behind the newest.
    EXPECT_EQ(Option(0).x, s.trailX[(s.trailIndex + 50) % 60]);
    EXPECT_EQ(Option(1).y, s.trailY[(s.trailIndex + 40) % 60]);
    EXPECT_EQ(Option(0).angle, DegToRad(270));
    // Locking, they move with the ship instead.
    s.lockMode = 1;
    s.vx = 3;
    s.vy = -2;
    const double x = Option(0).x, y = Option(0).y;
    Settle(1);
    // Exact equality: while locking, the ship's velocity is added to the option's position
    // unchanged.
    EXPECT_EQ(Option(0).x, x + 3);
    EXPECT_EQ(Option(0).y, y - 2);
}

TEST_F(OptionTest, BurstAfterADeathAndReturnAtStepHundred) {
    TwoOptions(0);
    ShipDie(&ship());
    ASSERT_EQ(Option(0).optionProcess, OptionReappear);
    int burst0 = 0, burst1 = 0;
    // The burst step is the first at which an option's draw routine becomes DoNothing: 15 for
    // option 0 and 20 for option 1, and after 100 steps both are back in formation.
    for (int step = 1; step <= 100; step++) {
        Settle(1);
        if (!burst0 && Option(0).draw == DoNothing) burst0 = step;
        if (!burst1 && Option(1).draw == DoNothing) burst1 = step;
    }
    EXPECT_EQ(burst0, 15);
    EXPECT_EQ(burst1, 20);
    EXPECT_EQ(Option(0).optionProcess, OptionFormationMove);
    EXPECT_EQ(Option(0).draw, DrawOption);
    EXPECT_EQ(Option(0).timer, 0);
}

TEST_F(OptionTest, EvenOptionsOfTypeZeroSpinBackwards) {
    for (int32_t type : {0, 1, 2}) {
        TwoOptions(type);
        // Only type 0 gives option 0 a negative period; option 1 keeps 4, and only type 1 uses the
        // trail routine.
        EXPECT_EQ(Option(0).animPeriod, type == 0 ? -4 : 4) << type;
        EXPECT_EQ(Option(1).animPeriod, 4) << type;
        EXPECT_EQ(Option(0).optionProcess, type == 1 ? OptionTrailMove : OptionFormationMove);
    }
}

} // namespace

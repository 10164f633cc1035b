// The real and the fake clock.
#include <gtest/gtest.h>
#include <vector>
#include "platform/clock.h"
#include "platform/internal.h"
#include "platform/testing.h"

TEST(RealClock, CountsFromProcessStartAboveZeroWithin31Bits) {
    plat::test::Reset();
    ASSERT_FALSE(plat::detail::ClockIsFake());
    const int32_t a = GetMillis();
    SleepMillis(0);
    SleepMillis(-5);  // treated as a yield
    SleepMillis(3);
    const int32_t b = GetMillis();
    // Only lower bounds are checked on the real clock, since its readings depend on the machine
    // and the time of day.
    EXPECT_GE(a, 1000);
    // Only the 3 ms sleep is owed here, so at least 3 ms must pass between the two readings.
    EXPECT_GE(b - a, 3);
    LocalDateTime now{};
    EXPECT_EQ(GetLocalDateTime(&now), 0);
    EXPECT_GE(now.year, 2000);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_LE(now.hour, 23);
}

TEST(FakeClock, SleepAdvancesAndIsRecorded) {
    plat::test::HeadlessOptions options;
    options.startMillis = 5000;
    plat::test::UseHeadless(options);
    EXPECT_TRUE(plat::detail::ClockIsFake());
    EXPECT_EQ(GetMillis(), 5000);
    SleepMillis(16);
    SleepMillis(0);
    plat::test::AdvanceMillis(4);
    // The fake clock moves only by the sleeps and advances: 5000 + 16 + 0 + 4 = 5020.
    EXPECT_EQ(GetMillis(), 5020);
    // The log keeps each sleep in order, zero included; AdvanceMillis is not logged.
    EXPECT_EQ(plat::test::SleepLog(), (std::vector<int>{16, 0}));
    plat::test::ClearSleepLog();
    EXPECT_TRUE(plat::test::SleepLog().empty());
    // The count keeps to 31 bits.
    plat::test::SetMillis(0x7FFFFFFF);
    SleepMillis(2);
    // 0x7FFFFFFF + 2 comes back round to 1.
    EXPECT_EQ(GetMillis(), 1);
    plat::test::SetLocalDateTime({2031, 2, 3, 4, 5, 6});
    LocalDateTime when{};
    GetLocalDateTime(&when);
    EXPECT_EQ(when.year, 2031);
    EXPECT_EQ(when.second, 6);
    plat::test::Reset();
    EXPECT_FALSE(plat::detail::ClockIsFake());
}

// A headless run reads the same date whatever the wall clock says, so the
// score display's clock draws the same pixels in every run.
TEST(FakeClock, DateStandsStillUntilSetAndEachStartForgetsIt) {
    const auto date = [] {
        LocalDateTime when{};
        GetLocalDateTime(&when);
        return std::vector<int>{when.year, when.month, when.day, when.hour, when.minute, when.second};
    };
    // A headless start reads this date until SetLocalDateTime sets another.
    const std::vector<int> fixed{2000, 1, 1, 12, 0, 0};
    plat::test::UseHeadless();
    EXPECT_EQ(date(), fixed);
    // Five seconds of fake sleep move the milliseconds but not the date.
    SleepMillis(5000);
    EXPECT_EQ(date(), fixed);
    plat::test::SetLocalDateTime({2031, 2, 3, 4, 5, 6});
    EXPECT_EQ(date(), (std::vector<int>{2031, 2, 3, 4, 5, 6}));
    plat::test::Reset();
    // A new headless start after Reset drops the date set before.
    plat::test::UseHeadless();
    EXPECT_EQ(date(), fixed);
    plat::test::Reset();
}

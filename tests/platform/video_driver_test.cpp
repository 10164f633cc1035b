// The game never plays where nobody can see it: a video driver that shows
// nothing is taken only when the user named it in SDL_VIDEODRIVER.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dialog.h"
#include "platform/graphics.h"
#include "platform/testing.h"

namespace {

// Saves SDL_VIDEODRIVER in SetUp and puts it back in TearDown, so the cases that set or unset it
// do not leak into later tests. TearDown also calls plat::test::Reset after each test.
class VideoDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        // Kept apart from asked_ because an unset variable and an empty one are different cases
        // here: the table has both a nullptr row and a "" row.
        hadAsked_ = asked != nullptr;
        if (asked) asked_ = asked;
    }
    void TearDown() override {
        // The 1 makes setenv overwrite whatever a case left behind.
        if (hadAsked_) setenv("SDL_VIDEODRIVER", asked_.c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
        plat::test::Reset();
    }
    // nullptr unsets the variable, matching the tables, where nullptr means "unset".
    static void Ask(const char* driver) {
        if (driver) setenv("SDL_VIDEODRIVER", driver, 1);
        else unsetenv("SDL_VIDEODRIVER");
    }

private:
    bool hadAsked_ = false;
    std::string asked_;
};

// Counts calls of the dialog's init callback; the dialog test expects 0, so the dialog must refuse
// before it calls init.
int g_inits = 0;
void CountInit(ConfigDialog*) { ++g_inits; }
// Ends the dialog with the given id on its first call and returns 1.
int EndAtOnce(ConfigDialog* dialog, int id) {
    DialogEnd(dialog, id);
    return 1;
}

TEST_F(VideoDriverTest, WindowStartsOnADriverThatShowsNothingOnlyWhenAskedFor) {
    // In these rows, an unset or empty ask with a fallback is refused. An ask that lists dummy
    // starts, even among others and in capitals ("x11,DUMMY"). An ask that does not list it
    // ("x11") is refused when SDL falls back to dummy.
    struct Case {
        const char* asked;    // SDL_VIDEODRIVER, nullptr: unset
        const char* fallback; // what SDL falls back to
        bool starts;
    } cases[] = {
        {nullptr, "offscreen", false},
        {nullptr, "dummy", false},
        {"", "dummy", false},
        {"dummy", nullptr, true},
        {"x11,DUMMY", "dummy", true},
        {"x11", "dummy", false},
    };
    for (const Case& c : cases) {
        // Labels failures with the case, e.g. "x11,DUMMY / dummy".
        SCOPED_TRACE(std::string(c.asked ? c.asked : "(unset)") + " / " + (c.fallback ? c.fallback : "-"));
        Ask(c.asked);
        plat::test::ForceVideoFallback(c.fallback);
        ::testing::internal::CaptureStderr();
        // stderr is captured around InitKit only, so err holds just its message. ShutdownKit runs
        // in every case, before the checks.
        const int started = InitKit();
        const std::string err = ::testing::internal::GetCapturedStderr();
        ShutdownKit();
        if (c.starts) {
            EXPECT_EQ(started, 0);
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(started, -1);
            // Every refusing row has a fallback, so c.fallback is never null here. For "offscreen"
            // this looks for "\"offscreen\" video driver, which shows nothing".
            EXPECT_NE(err.find(std::string("\"") + c.fallback + "\" video driver, which shows nothing"),
                      std::string::npos)
                << err;
            EXPECT_NE(err.find("SDL_VIDEODRIVER"), std::string::npos) << err;
        }
    }
}

// Stricter than InitKit: the second row asks for "dummy" outright and the dialog is still refused,
// with a message naming the variable's value.
TEST_F(VideoDriverTest, DialogIsNeverShownWhereNobodyCanClickIt) {
    struct Case {
        const char* asked;
        const char* fallback;
        const char* message;
    } cases[] = {
        {nullptr, "offscreen", "\"offscreen\" video driver, which shows nothing"},
        {"dummy", nullptr, "cannot be shown with SDL_VIDEODRIVER=dummy"},
        {"x11,dummy", "dummy", "cannot be shown with the \"dummy\" video driver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Ask(c.asked);
        plat::test::ForceVideoFallback(c.fallback);
        // Reset for each case, so a count of 0 below belongs to this case alone.
        g_inits = 0;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ShowConfigDialog(CountInit, EndAtOnce), -1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_inits, 0);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

} // namespace

// The start-up dialog through its scripted stand-in: radio groups, the
// commands the game's routine receives, and how the dialog ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/internal.h"
#include "platform/testing.h"

namespace {

// The routines are plain function pointers: they talk to the test through these.
struct Routines {
    // Times Init ran; a shown dialog calls it exactly once, and the failure tests expect it to
    // stay 0.
    int inits = 0;
    std::vector<int> preset;     // checked by the init routine, in order
    std::vector<int> commands;   // every command received
    // Command ends the dialog on any id listed here; the default ends it on both 1 and 2, the ids
    // the tests treat as OK and Cancel.
    std::vector<int> endOn = {1, 2};
    // With the default -100, DialogEnd is given the command id, so ending on 2 makes the dialog
    // return 2.
    int endResult = -100;        // -100: end with the command id itself
    bool centre = false;
    int x = 0, y = 0, width = 0, height = 0; // the rect seen at the last command
    // Stays -1 unless command 1 arrives; it then holds DialogIsChecked(1006) as seen by the
    // routine at that moment.
    int checked1006AtOk = -1;
};
// Init and Command take no user data, so they share this global; SetUp resets it before each test.
Routines g_routines;

void Init(ConfigDialog* dialog) {
    ++g_routines.inits;
    // Presets are checked in order, so a later preset in an occupied group replaces the earlier
    // one, as the "preset replaced in its group" case expects.
    for (int id : g_routines.preset) DialogCheckButton(dialog, id);
    if (g_routines.centre) {
        int x, y, w, h, screenW, screenH;
        DialogGetRect(dialog, &x, &y, &w, &h);
        GetPrimaryDisplaySize(&screenW, &screenH);
        // Integer centring: a 400x300 dialog on a 1920x1080 display moves to (760, 390).
        DialogMove(dialog, (screenW - w) / 2, (screenH - h) / 2);
    }
}

int Command(ConfigDialog* dialog, int id) {
    g_routines.commands.push_back(id);
    // Recorded on every command, so after a run this holds the rect at the last command, after any
    // move Init made.
    DialogGetRect(dialog, &g_routines.x, &g_routines.y, &g_routines.width, &g_routines.height);
    if (id == 1) g_routines.checked1006AtOk = DialogIsChecked(dialog, 1006);
    for (int end : g_routines.endOn) {
        if (end == id) {
            DialogEnd(dialog, g_routines.endResult == -100 ? id : g_routines.endResult);
            // Returning 1 reports the command as handled after ending the dialog; any other id
            // returns 0 and leaves the dialog open.
            return 1;
        }
    }
    return 0;
}

class DialogScriptTest : public ::testing::Test {
protected:
    void SetUp() override { g_routines = {}; }
    // Clears the installed script so the next test does not replay it.
    void TearDown() override { plat::detail::ResetDialogScript(); }

    // The script holds the clicks in order, the final command sent after them, and whether showing
    // fails; the result is what ShowConfigDialog returns.
    int Run(const plat::test::DialogScript& script) {
        plat::test::SetDialogScript(script);
        return ShowConfigDialog(Init, Command);
    }
};

TEST_F(DialogScriptTest, RadioGroupsAreIndependentWithAtMostOneCheckedEach) {
    struct Case {
        const char* name;
        std::vector<int> preset;
        std::vector<int> clicks;
        std::vector<int> checked;
    };
    const Case cases[] = {
        {"nothing checked", {}, {}, {}},
        {"one preset per group", {1006, 1007, 1009}, {}, {1006, 1007, 1009}},
        {"later click in a group wins", {1006}, {1002, 1003}, {1003}},
        {"click leaves other groups", {1006, 1008, 1010}, {1007}, {1006, 1007, 1010}},
        {"preset replaced in its group", {1002, 1006}, {}, {1006}},
        {"back and forth", {}, {1009, 1010, 1009}, {1009}},
        {"ids that are not radios check nothing", {9999, 0, 1, 2}, {4242}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several dialogs run within one test here, so the globals are reset per case as well as
        // in SetUp.
        g_routines = {};
        g_routines.preset = c.preset;
        EXPECT_EQ(Run({c.clicks, 1, false}), 1);
        EXPECT_EQ(plat::test::LastDialogCheckedIds(), c.checked);
        EXPECT_EQ(g_routines.inits, 1);
    }
}

TEST_F(DialogScriptTest, RoutineSeesClickedIdsThenTheCommandWithStatesAlreadySet) {
    g_routines.preset = {1006, 1007, 1009};
    EXPECT_EQ(Run({{1002, 1008}, 1, false}), 1);
    EXPECT_EQ(g_routines.commands, (std::vector<int>{1002, 1008, 1}));
    // 0 because the click on 1002 already unchecked 1006 in the same group before command 1
    // arrived.
    EXPECT_EQ(g_routines.checked1006AtOk, 0);
    EXPECT_EQ(plat::test::LastDialogCheckedIds(), (std::vector<int>{1002, 1008, 1009}));
    EXPECT_TRUE(plat::test::DialogWasShown());
}

TEST_F(DialogScriptTest, ClickingAPushButtonSendsItsCommandAndStopsTheScript) {
    // Clicking 2 ends the dialog through Command, so 1003 is never clicked and the final command 1
    // is never sent.
    EXPECT_EQ(Run({{1002, 2, 1003}, 1, false}), 2);
    EXPECT_EQ(g_routines.commands, (std::vector<int>{1002, 2}));
    EXPECT_EQ(plat::test::LastDialogCheckedIds(), (std::vector<int>{1002}));
}

TEST_F(DialogScriptTest, CancelEndsTheDialogEvenWhenTheRoutineDoesNot) {
    g_routines.endOn = {};
    // The routine ignores 2 here, yet the dialog still returns 2.
    EXPECT_EQ(Run({{}, 2, false}), 2);
    EXPECT_EQ(g_routines.commands, (std::vector<int>{2}));
}

TEST_F(DialogScriptTest, OkLeftOpenByTheRoutineEndsAsAClosedWindow) {
    g_routines.endOn = {};
    // The routine leaves OK open, so 2 follows it and becomes the result, giving commands 1 then
    // 2.
    EXPECT_EQ(Run({{}, 1, false}), 2);
    EXPECT_EQ(g_routines.commands, (std::vector<int>{1, 2}));
}

TEST_F(DialogScriptTest, ResultIsWhateverTheRoutineEndsWith) {
    g_routines.endOn = {1008};
    g_routines.endResult = 7;
    // 1008 ends the dialog with 7, so the later click on 1002 never happens and 1008 stays
    // checked.
    EXPECT_EQ(Run({{1008, 1002}, 1, false}), 7);
    EXPECT_EQ(g_routines.commands, (std::vector<int>{1008}));
    EXPECT_EQ(plat::test::LastDialogCheckedIds(), (std::vector<int>{1008}));
}

TEST_F(DialogScriptTest, FailingToShowCallsNothing) {
    // The third script field makes showing fail: the result is -1 and neither routine runs.
    EXPECT_EQ(Run({{1002}, 1, true}), -1);
    EXPECT_EQ(g_routines.inits, 0);
    EXPECT_TRUE(g_routines.commands.empty());
    EXPECT_FALSE(plat::test::DialogWasShown());
}

TEST_F(DialogScriptTest, InitCanCentreTheDialogOnThePrimaryDisplay) {
    g_routines.centre = true;
    EXPECT_EQ(Run({{}, 1, false}), 1);
    int screenW = 0, screenH = 0;
    GetPrimaryDisplaySize(&screenW, &screenH);
    ASSERT_GT(g_routines.width, 0);
    ASSERT_GT(g_routines.height, 0);
    EXPECT_LT(g_routines.width, screenW);
    EXPECT_LT(g_routines.height, screenH);
    // Same integer division as Init, so an odd difference rounds down on both sides.
    EXPECT_EQ(g_routines.x, (screenW - g_routines.width) / 2);
    EXPECT_EQ(g_routines.y, (screenH - g_routines.height) / 2);
}

TEST_F(DialogScriptTest, HeadlessWithoutAScriptNeverOpensAWindow) {
    plat::test::UseHeadless();
    EXPECT_EQ(ShowConfigDialog(Init, Command), -1);
    // Reset runs before the checks and no ASSERT comes earlier, so headless mode does not stay on
    // for later tests.
    plat::test::Reset();
    EXPECT_EQ(g_routines.inits, 0);
    EXPECT_TRUE(g_routines.commands.empty());
}

TEST(DialogWindow, WithoutAUsableDisplayItFailsToShowInsteadOfWaiting) {
    // The dummy driver makes windows nobody can see or click.
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // A copy is kept because setenv may overwrite the storage that getenv returned.
    const std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // A plain TEST runs no fixture SetUp, so the globals are reset here.
    g_routines = {};
    EXPECT_EQ(ShowConfigDialog(Init, Command), -1);
    EXPECT_EQ(g_routines.inits, 0);
    // The variable is restored as found, including being unset if it was absent.
    if (before) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
}

} // namespace

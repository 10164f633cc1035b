// The real frame loop in a real window, on a private virtual X server: keys
// reach the loop the way a keyboard's do, through the window's event queue.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "headless_game.h"
#include "private_x_server.h"

namespace {

class WindowLoopTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        plat::test::Reset(); // the window, not the headless backend
        std::string why;
        if (!x_.Start(&why)) GTEST_SKIP() << "no virtual X server: " << why;
        Set("DISPLAY", x_.Display().c_str());
        Set("SDL_VIDEODRIVER", "x11");
        Set("SDL_AUDIODRIVER", "dummy");
        // What is drawn does not matter here: no GL, which SDL would otherwise
        // take even under its software renderer, to show the window's surface.
        Set("SDL_RENDER_DRIVER", "software");
        Set("SDL_FRAMEBUFFER_ACCELERATION", "0");
        ASSERT_EQ(InitKit(), 0);
        LoadStep = 0;
        StartMainLoop();
        window_ = ShowWindow();
        ASSERT_NE(window_, 0u) << "the window never showed";
    }
    void TearDown() override {
        GameFolderTest::TearDown();
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

    // Frames until the window is on the screen.
    unsigned long ShowWindow() {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < kBound) {
            if (!RunMainLoopFrame()) return 0;
            if (unsigned long w = x_.ShownWindow()) return w;
        }
        return 0;
    }
    // Frames until the loop ends; false when it is still running at the bound.
    static bool LoopEnds() {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < kBound)
            if (!RunMainLoopFrame()) return true;
        return false;
    }

    // A loaded machine runs few frames a second: the bounds are generous.
    static constexpr std::chrono::seconds kBound{20};
    PrivateXServer x_;
    unsigned long window_ = 0;

private:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value, 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A frame can last long (a busy machine, a slow present): a short press may
// go down and up between two of them, and must still quit.
TEST_F(WindowLoopTest, EscapeEndsTheLoopHeldOrPressedAndLetGoBetweenTwoFrames) {
    struct Case {
        const char* name;
        bool letGoBeforeTheNextFrame;
    };
    for (const Case& c : {Case{"held", false}, Case{"let go before the next frame", true}}) {
        SCOPED_TRACE(c.name);
        quitRequested = 0;
        ASSERT_TRUE(RunMainLoopFrame());
        ASSERT_TRUE(x_.SendKey(window_, "Escape", true));
        if (c.letGoBeforeTheNextFrame) {
            ASSERT_TRUE(x_.SendKey(window_, "Escape", false));
        }
        EXPECT_TRUE(LoopEnds());
        if (!c.letGoBeforeTheNextFrame) {
            ASSERT_TRUE(x_.SendKey(window_, "Escape", false));
        }
        // Let go, the key no longer shows: the loop runs on.
        quitRequested = 0;
        for (int i = 0; i < 3; i++) EXPECT_TRUE(RunMainLoopFrame()) << i;
    }
}

} // namespace

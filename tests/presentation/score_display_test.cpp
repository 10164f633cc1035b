// The score display on the placeholder tree: every table the scoring Parts
// draw is loaded, the score line reads the run's score where it belongs,
// what each state shows or hides, the multiplier's shift, the break timer
// past its full time, the lock sight, the scrolling bar's share; and the
// rate pop-ups' count.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/common_assets.h"
#include "core/field.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/world.h"
#include "placeholder_tree.h"
#include "player/lock_on.h"
#include "presentation/loading_screens.h"
#include "presentation/rate_popups.h"
#include "presentation/score_display.h"

namespace {

class ScoreDisplayTest : public PlaceholderTreeTest {
protected:
    void SetUp() override {
        PlaceholderTreeTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartLoopLoaded());
    }
    void TearDown() override {
        ResetWorld();
        runScore = ScoreEntry{};
        stageSelectStage = 0;
        replayState = REPLAY_OFF;
        gameWorld.playerShip.Init(0);
        PlaceholderTreeTest::TearDown();
    }

    using Picture = std::vector<uint32_t>;
    struct Rect {
        int x0, y0, x1, y1; // x1, y1 excluded
    };
    static constexpr Rect WHOLE{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

    // A run's display at rest: ORIGINAL, ship type 0 mid-field, no break,
    // two lives before the first extend, counters and clock pinned.
    static void Base() {
        ResetWorld();
        gameMode = MODE_ORIGINAL;
        replayState = REPLAY_OFF;
        stageSelectStage = 0;
        runScore = ScoreEntry(0, 1234);
        lives = 2;
        nextExtendIndex = 0;
        shakeX = shakeY = 0;
        burstController = nullptr;
        CMyShip& s = gameWorld.playerShip;
        s.shipType = 0;
        s.x = 360;
        s.y = 300;
        s.age = 1;
        s.multiplier = 1;
        s.breakState = BREAK_OFF;
        s.breakGauge = s.overflowGauge = 0;
        s.lockCapacity = 16;
        s.lockedCount = 0;
        gameWorld.stageContext.STAGE_COUNTER = 1;
        gameWorld.AD_COUNTER = 1;
        plat::test::SetLocalDateTime({2026, 1, 1, 12, 34, 57});
    }
    // A running break controller in the bursts pool, its time half gone.
    static CMover& Breaking(int32_t age) {
        CMover& c = gameWorld.bursts[0];
        c.Init(0, 0, 0, 0, flush_R);
        c.age = age;
        c.maxLife = 660;
        c.life = 330;
        c.imageIndex = 9;
        burstController = &c;
        gameWorld.playerShip.breakState = BREAK_MODE;
        return c;
    }
    static Picture Snapshot() {
        Picture p;
        EXPECT_TRUE(plat::test::ReadBackBuffer(&p));
        return p;
    }
    static Picture Hud() {
        ClearScreen();
        SetDrawClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        DrawGameHud();
        return Snapshot();
    }
    static bool SameIn(const Picture& a, const Picture& b, Rect r) {
        for (int y = r.y0; y < r.y1; y++)
            for (int x = r.x0; x < r.x1; x++)
                if (a[y * SCREEN_WIDTH + x] != b[y * SCREEN_WIDTH + x]) return false;
        return true;
    }
    // The smallest rectangle holding every pixel where the two differ.
    static Rect DiffBox(const Picture& a, const Picture& b) {
        Rect r{SCREEN_WIDTH, SCREEN_HEIGHT, -1, -1};
        for (int y = 0; y < SCREEN_HEIGHT; y++)
            for (int x = 0; x < SCREEN_WIDTH; x++)
                if (a[y * SCREEN_WIDTH + x] != b[y * SCREEN_WIDTH + x]) {
                    r.x0 = std::min(r.x0, x);
                    r.y0 = std::min(r.y0, y);
                    r.x1 = std::max(r.x1, x + 1);
                    r.y1 = std::max(r.y1, y + 1);
                }
        return r;
    }

    using Cell = std::vector<uint32_t>;
    static constexpr int CELL_W = 9, CELL_H = 13; // the score digits' cells

    static uint32_t Pixel(int x, int y) { return plat::test::BackBufferPixel(x, y) & 0xFFFFFF; }
    // The cell of a glyph centred at (x, y).
    static Cell Grab(int x, int y) {
        Cell c;
        for (int dy = 0; dy < CELL_H; dy++)
            for (int dx = 0; dx < CELL_W; dx++) c.push_back(Pixel(x - CELL_W / 2 + dx, y - CELL_H / 2 + dy));
        return c;
    }
    // Each score digit alone on a black screen.
    static std::vector<Cell> DigitTemplates() {
        std::vector<Cell> out;
        for (int d = 0; d < 10; d++) {
            ClearScreen();
            DrawImageRotated(100, 100, 1, 0, font_0123456789_score[d], 1, 0);
            out.push_back(Grab(100, 100));
        }
        return out;
    }
    // The digit whose every inked pixel is on screen at (x, y), or -1.
    static int ReadDigit(const std::vector<Cell>& templates, int x, int y) {
        const Cell screen = Grab(x, y);
        int best = -1;
        size_t bestInk = 0;
        for (int d = 0; d < 10; d++) {
            size_t ink = 0;
            bool match = true;
            for (size_t i = 0; i < screen.size() && match; i++) {
                if (templates[d][i] == 0) continue;
                ink++;
                match = screen[i] == templates[d][i];
            }
            if (match && ink > bestInk) {
                best = d;
                bestInk = ink;
            }
        }
        return best;
    }
};

TEST_F(ScoreDisplayTest, EveryTableTheScoringPartsDrawIsLoaded) {
    const std::map<std::string, std::vector<const ImageHandle*>> tables = {
        {"stars", {star_M, star_shotHit, &light_W[6], &light_W[7], font_0123456789_itemGet}},
        {"pickups", {subItem, subItem + 1, subItem + 2, electric, electric + 1, directFont}},
        {"rates", {breakRateFont01, breakRateFont02, breakRateFont03, breakRateFont04,
                   font_0123456789_lockBreakRate, font_0123456789_lockBreakRate + 51}},
        {"lock", {lock_circle_rollA, lock_circle_rollA + 1, lock_circle_rollA + 2, lock_circle_rollA + 3,
                  lock_circle_L}},
        {"lasers", {blaster_release_type01, blaster_release_type01BreakMode, blaster_release_type01BreakModeSonic,
                    blaster_release_type01DoubleBreakMode, blaster_release_type01DoubleBreakModeSonic,
                    blaster_release_type02, blaster_release_type02BreakMode, blaster_release_type02Smork,
                    blaster_release_type03}},
        {"options", {option01, option01 + 127, option02, option01_shadow, option02_shadow}},
        {"effects", {bulletBlast01, bulletBlast01 + 10, flush_R, redRing, redRing + 4, laserRoot, laserRoot2,
                     blast01, breakMark128_r, particle01}},
        {"gauge", {bossHPGaugeBack, bossHPGaugeBack + 2, bossHPGauge}},
        {"display", {sideShutter_easy_L, sideShutterR + 9, sideShutter_hard_L + 5, mainShutter_easy + 1,
                     mainShutter, mainShutter_hard, gameInfoScreen_easy, gameInfoScreen_easy + 1,
                     gameInfoScreen_easy + 2, breakModeAnnounce + 2, doubleBreakModeAnnounce,
                     breakTimerInfoBase + 2, breakTimerInfo_type01 + 1, breakTimerInfo_type02,
                     breakTimerInfo_type03 + 1, breakTimerFont + 11, breakTimerFont2 + 10,
                     lockIndicateShutter, lockIndicator + 3, gameModeInfo + 2, shipInfo + 2,
                     font_0123456789_itemCountHalf + 11, font_0123456789_lock, breakRateInfo,
                     breakRateInfo_simple, breakGauge + 2, bomb_ok, standby + 1, doubleBreakStandby,
                     nowBreaking + 1, titleMenuFont + 12, titleMenuFont + 13, verInfo, kanji + 1,
                     font_0123456789_score + 9, font_alphabet01, font_alphabet02}},
    };
    for (const auto& [what, handles] : tables)
        for (size_t i = 0; i < handles.size(); i++) EXPECT_GT(*handles[i], 0) << what << " " << i;
    EXPECT_EQ(hitPartImages[0], 0); // never loaded: hit parts are invisible
}

TEST_F(ScoreDisplayTest, TheScoreLineReadsTheRunsScore) {
    const std::vector<Cell> templates = DigitTemplates();
    runScore = ScoreEntry(0, 7654);
    // Alone on its line: the placeholder high-score label would cover it.
    stageSelectStage = 1;
    nextExtendIndex = EXTEND_COUNT;
    ClearScreen();
    SetDrawClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    DrawGameHud();
    // Right-aligned, its last digit centred at (360, 13).
    std::string read;
    for (int x = 360; x > 300; x -= CELL_W) {
        const int d = ReadDigit(templates, x, 13);
        if (d < 0) break;
        read.insert(read.begin(), char('0' + d));
    }
    EXPECT_EQ(read, "7654");
}

// Pairs of states whose displays must match (or differ) in a region: what a
// state hides must leave the picture as a state known to lack it.
TEST_F(ScoreDisplayTest, WhatEachStateShowsOrHides) {
    const Rect HI_SCORE{390, 0, 556, 22}, HINTS{0, 370, 140, 420}, CAPACITY{340, 463, 550, 474};
    auto playing = [](int32_t frame) {
        return [frame] {
            replayState = REPLAY_PLAYING;
            gameWorld.AD_COUNTER = frame;
        };
    };
    struct Row {
        const char* what;
        std::function<void()> a, b;
        Rect region;
        bool same;
    } rows[] = {
        {"an ended break controller is no break",
         [] { Breaking(90).Vanish(); }, [] { gameWorld.playerShip.breakState = BREAK_MODE; }, WHOLE, true},
        {"a running one is drawn", [] { Breaking(90); }, [] { gameWorld.playerShip.breakState = BREAK_MODE; },
         WHOLE, false},
        {"9 lives hide the next extend", [] { lives = 9; },
         [] {
             lives = 9;
             nextExtendIndex = EXTEND_COUNT;
         },
         WHOLE, true},
        {"8 lives show it", [] { lives = 8; },
         [] {
             lives = 8;
             nextExtendIndex = EXTEND_COUNT;
         },
         WHOLE, false},
        {"recording shows the high score", [] { replayState = REPLAY_RECORDING; }, [] { stageSelectStage = 1; },
         HI_SCORE, false},
        {"playback hides it", playing(91), [] { stageSelectStage = 1; }, HI_SCORE, true},
        {"hints at frame 0", playing(0), playing(91), HINTS, false},
        {"still at 89", playing(89), playing(91), WHOLE, false},
        {"gone at 90", playing(90), playing(91), WHOLE, true},
        {"gone at 179", playing(179), playing(91), WHOLE, true},
        {"back at 180", playing(180), playing(91), HINTS, false},
        // Drawn black at age 90 and later: as if there were none.
        {"capacity shutters black at age 90", [] { Breaking(90); },
         [] {
             Breaking(90);
             gameWorld.playerShip.lockCapacity = 32;
         },
         CAPACITY, true},
        {"not yet at age 80", [] { Breaking(80); },
         [] {
             Breaking(80);
             gameWorld.playerShip.lockCapacity = 32;
         },
         CAPACITY, false},
    };
    for (const Row& r : rows) {
        Base();
        r.a();
        const Picture a = Hud();
        Base();
        r.b();
        const Picture b = Hud();
        EXPECT_EQ(SameIn(a, b, r.region), r.same) << r.what;
    }
    // Only the hints blink: the difference lies in their corner.
    Base();
    playing(0)();
    const Picture on = Hud();
    playing(90)();
    const Rect d = DiffBox(on, Hud());
    EXPECT_GE(d.x0, HINTS.x0);
    EXPECT_GE(d.y0, HINTS.y0);
    EXPECT_LE(d.x1, HINTS.x1);
    EXPECT_LE(d.y1, HINTS.y1);
}

// From 10,000 the multiplier is drawn 6 pixels right and 6 down: the last
// digit, found where m and m + 1 differ, moves by (6, 6).
TEST_F(ScoreDisplayTest, MultiplierMovesSixRightAndDownAtTenThousand) {
    auto lastDigit = [](int32_t m) {
        Base();
        auto panel = [](int32_t value) {
            gameWorld.playerShip.multiplier = value;
            ClearScreen();
            DrawGaugePanel(0, 0, 216); // faded: the panel lets it show through
            return Snapshot();
        };
        const Picture a = panel(m);
        return DiffBox(a, panel(m + 1));
    };
    const Rect below = lastDigit(9990), at = lastDigit(10000);
    ASSERT_GT(below.x1, below.x0);
    EXPECT_EQ(at.x0 - below.x0, 6);
    EXPECT_EQ(at.x1 - below.x1, 6);
    EXPECT_EQ(at.y0 - below.y0, 6);
    EXPECT_EQ(at.y1 - below.y1, 6);
}

// Time left above the full time: timer frame 1 whole, and over it the
// excess filling frame 0 from the bottom; at or below it frame 0 only.
TEST_F(ScoreDisplayTest, BreakTimerPastItsFullTimeShowsFrameOneFullAndTheExcess) {
    const int TOP = 137, H = 119, X = 70; // ship type 0
    auto frame = [&](int f, int y) {
        ClearScreen();
        DrawImageAt(10, TOP, breakTimerInfo_type01[f], 1);
        return Pixel(X, y);
    };
    // t = 113 x 330 / 660 = 57 rows: the excess starts 62 rows down.
    const int high = TOP + 20, low = TOP + H - 30;
    const uint32_t full1 = frame(1, high), part0 = frame(0, low);
    ASSERT_NE(full1, frame(0, high));
    struct Row {
        const char* what;
        int32_t life;
        bool frameOneAbove;
    } rows[] = {{"half the time left", 330, false}, {"half again above the full time", 660 + 330, true}};
    for (const Row& r : rows) {
        Base();
        CMover& c = Breaking(2); // age mod 3 = 2: drawn opaque
        c.life = r.life;
        Hud();
        EXPECT_EQ(Pixel(X, high) == full1, r.frameOneAbove) << r.what;
        EXPECT_EQ(Pixel(X, low), part0) << r.what;
    }
}

TEST_F(ScoreDisplayTest, LockSightIsDrawnRoundTheShipAtItsRadius) {
    Base();
    CMyShip& s = gameWorld.playerShip;
    s.x = 300;
    s.y = 240;
    s.age = 0;
    s.lockSightRadius = 40; // idle: nothing
    ClearScreen();
    DrawLockSight(&s);
    const Picture empty = Snapshot();
    ClearScreen();
    EXPECT_EQ(DiffBox(empty, Snapshot()).x1, -1);
    s.lockSightRadius = 131; // half of 262: the 256-pixel circle at half size
    DrawLockSight(&s);
    const Rect r = DiffBox(empty, Snapshot());
    EXPECT_NEAR((r.x0 + r.x1) / 2.0, 300, 1);
    EXPECT_NEAR((r.y0 + r.y1) / 2.0, 240, 1);
    EXPECT_NEAR(r.x1 - r.x0, 128, 2);
    EXPECT_NEAR(r.y1 - r.y0, 128, 2);
}

TEST_F(ScoreDisplayTest, ScrollingBarShowsItsShareOfTheWidth) {
    ClearScreen();
    DrawScrollingBar(176, 100, 370, 11, 250000, 125000, bossHPGauge[0], 0);
    int right = -1;
    for (int x = 0; x < SCREEN_WIDTH; x++)
        for (int y = 100; y < 111; y++)
            if (Pixel(x, y) != 0) right = std::max(right, x);
    EXPECT_EQ(right, 176 + 185 - 1); // half of 370
    ClearScreen();
    DrawScrollingBar(176, 100, 370, 11, 0, 125000, bossHPGauge[0], 0); // no divide by 0
    EXPECT_EQ(Pixel(200, 105), 0u);
}

TEST(ScoreDisplay, DebugColours) {
    EXPECT_EQ(GetDebugColor(1), MakeColor(255, 0, 0));
    EXPECT_EQ(GetDebugColor(2), MakeColor(0, 255, 0));
    EXPECT_EQ(GetDebugColor(3), MakeColor(0, 0, 255));
    EXPECT_EQ(GetDebugColor(4), MakeColor(0, 0, 0));
    EXPECT_EQ(GetDebugColor(7), MakeColor(255, 255, 255));
}

class RatePopupTest : public ::testing::Test {
protected:
    void TearDown() override { ResetWorld(); }
};

TEST_F(RatePopupTest, CountUpToTheMultiplier) {
    struct Row {
        int32_t multiplier, start, frames;
    } rows[] = {{10, 0, 10}, {500, 476, 24}};
    for (const Row& r : rows) {
        ResetWorld();
        gameWorld.playerShip.multiplier = r.multiplier;
        CMover& enemy = gameWorld.airEnemies[0];
        enemy.Init(300, 200, 0, 0, nullptr);
        SpawnRatePopup(&enemy, false, false, 0);
        CMover& p = gameWorld.upperEffects[0];
        ASSERT_TRUE(p.IsActive());
        EXPECT_EQ(p.scoreValue, r.start);
        EXPECT_EQ(p.factorX, -1); // left of 360
        for (int i = 0; i < r.frames; i++) p.update(&p);
        EXPECT_EQ(p.scoreValue, r.multiplier);
        EXPECT_EQ(p.update, RatePopupGrow);
        p.update(&p);
        EXPECT_EQ(p.update, RatePopupFade);
    }
    // Lock kills label their rate; every pool full, nothing.
    gameWorld.playerShip.multiplier = 1;
    SpawnRatePopup(&gameWorld.airEnemies[0], true, false, 5);
    EXPECT_EQ(gameWorld.upperEffects[1].lockCount, 10);
    EXPECT_EQ(gameWorld.upperEffects[1].images, breakRateFont02);
    for (CMover& o : gameWorld.effects) o.Init(0, 0, 0, 0, nullptr);
    for (CMover& o : gameWorld.flashes) o.Init(0, 0, 0, 0, nullptr);
    for (CMover& o : gameWorld.shotSparks) o.Init(0, 0, 0, 0, nullptr);
    const int before = CountActive(gameWorld.effects) + CountActive(gameWorld.flashes) +
                       CountActive(gameWorld.shotSparks);
    SpawnRatePopup(&gameWorld.airEnemies[0], false, true, 0);
    EXPECT_EQ(CountActive(gameWorld.effects) + CountActive(gameWorld.flashes) +
                  CountActive(gameWorld.shotSparks),
              before);
}

} // namespace

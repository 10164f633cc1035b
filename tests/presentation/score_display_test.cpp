// The score display on the placeholder tree: every table the scoring Parts
// draw is loaded, the score line reads the run's score where it belongs,
// the scrolling bar shows its share; and the rate pop-ups' count.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/common_assets.h"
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
        PlaceholderTreeTest::TearDown();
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

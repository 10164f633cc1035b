/*
 * Draws the fixed display around the play field each frame: shutters, the break timer, lock
 * indicators, the score lines, the gauge panel, stock icons, a clock and the replay state.
 * DrawGameHud calls the parts in a fixed order, so later parts cover earlier ones. Most of the
 * animation runs off the stage counter, the ship's age, or the break controller's age and
 * imageIndex. The ship's breakState picks the tints and the extra additive passes.
 */
#include "presentation/score_display.h"

#include <algorithm>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/config_file.h"
#include "core/field.h"
#include "core/my_ship.h"
#include "core/number_text.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/world.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "presentation/draw_centred.h"

namespace {

// Lock-sight radius at which no sight is drawn.
constexpr int32_t IDLE_SIGHT = 40;
constexpr int32_t SHUTTER_FRAMES = 10;
constexpr int SCORE_STYLE_WORLD = 1;
// The v1.01 title captions: the score and high-score labels.
constexpr int SCORE_LABEL = 12, HI_SCORE_LABEL = 13;

int32_t Counter() { return gameWorld.stageContext.STAGE_COUNTER; }

// The running break or double-break controller, or none.
const CMover* Breaking() {
    return burstController && burstController->IsActive() ? burstController : nullptr;
}

// Clamped so that any mode value still indexes the per-mode tables.
int32_t ModeIndex() { return std::clamp(gameMode, int32_t(MODE_SIMPLE), int32_t(MODE_UNLIMITED)); }

void Blend(int mode, int parameter) { SetBlendMode(mode, parameter); }
void Opaque() {
    SetBlendMode(BLEND_OPAQUE, 0);
    SetDrawColorScale(255, 255, 255);
}
void Grey(int32_t level) { SetDrawColorScale(level, level, level); }

void DrawAt(double x, double y, ImageHandle image) {
    DrawImageAtF(float(x), float(y), image, 1);
}
void DrawShakenAt(double x, double y, ImageHandle image) { DrawAt(x + shakeX, y + shakeY, image); }

// A shutter frame, kept inside its table whatever the controller holds.
ImageHandle ShutterFrame(const ImageHandle* table, int32_t frame) {
    return table[std::clamp(frame, 0, SHUTTER_FRAMES - 1)];
}

void DrawAnnouncementStripes(int32_t state) {
    const int32_t c = Counter();
    if (state == DOUBLE_BREAK_MODE) {
        const ImageHandle image = doubleBreakModeAnnounce[c % 3];
        // In double break three images cycle. The columns scroll up 4 px per frame over a 67-frame
        // loop, with copies 270 px apart.
        for (int i = 0; i < 3; i++) DrawShakenAt(139, 480 - 270 * i - 4 * (c % 67), image);
        for (int i = 0; i < 4; i++) DrawShakenAt(558, 480 - 270 * i - 4 * (c % 67), image);
    } else if (state == BREAK_MODE || state == DOUBLE_BREAK_STARTING) {
        const ImageHandle image = breakModeAnnounce[c % 3];
        for (int i = 0; i < 4; i++) {
            // In break mode the copies are 170 px apart and scroll up 2 px per frame over 85
            // frames. Since 2 × 85 = 170, each copy ends where the next one began.
            DrawShakenAt(139, 480 - 170 * i - 2 * (c % 85), image);
            DrawShakenAt(558, 480 - 170 * i - 2 * (c % 85), image);
        }
    }
}

// The break time left fills the timer from the bottom; time above the full
// time shows as the second frame full with the excess over it.
void DrawBreakTimerGauge(const CMover* c, int32_t state) {
    const int32_t m = c->maxLife, l = c->life;
    if (m <= 0) return;
    // t is the filled height, out of 113. Life 450 of 600 gives about 85. Life 720 of 600 is past
    // full and gives 113 × 120 / 600 ≈ 23, drawn over a full second frame.
    const int32_t t = RoundToInt(113.0 * (l > m ? l - m : l) / m);
    struct TimerLook {
        ImageHandle* images;
        int32_t h, dy;
    };
    const TimerLook looks[3] = {
        {breakTimerInfo_type01, 119, 0}, {breakTimerInfo_type02, 119, -2}, {breakTimerInfo_type03, 128, -6}};
    // The ship type picks the image set, its height and a vertical nudge; out-of-range types clamp
    // to the nearest set.
    const TimerLook& look = looks[std::clamp(Ship().shipType, 0, 2)];
    const int32_t phase = c->age % 3;
    // Skipped on every third age and otherwise alternately additive and opaque, so the gauge
    // flickers.
    if (phase == 0) return;
    Blend(phase == 1 ? BLEND_ADD_LIGHT : BLEND_OPAQUE, 255);
    const int32_t x = 10 + shakeX, y = 137 + look.dy + shakeY;
    ImageHandle part = state == DOUBLE_BREAK_MODE ? look.images[1] : look.images[0];
    if (l > m) {
        DrawImageAt(x, y, look.images[1], 1);
        part = look.images[0];
    }
    // The source starts at row h − t and lands at y + h − t, so the fill rises from the bottom.
    DrawImagePart(x, y + look.h - t, 0, look.h - t, 115, 147, part, 1, 0);
    Opaque();
}

void DrawBreakTimerPercent(const CMover* c, int32_t state) {
    if (c->maxLife <= 0) return;
    // Per mille of the time left: 450 of 600 gives 750, drawn as 75, a glyph, 0 and another glyph.
    // Values of 1000 and above shift right 8 px for the extra digit.
    const int32_t v = RoundToInt(1000.0 * c->life / c->maxLife);
    const int32_t o = v > 999 ? 8 : 0;
    const ImageHandle* font = state == DOUBLE_BREAK_MODE ? breakTimerFont2 : breakTimerFont;
    DrawDigits(v / 10, 50 + o, 260, 1, font, 12);
    DrawCentred(73 + o, 260, 1, 0, font[10]);
    DrawDigits(v % 10, 80 + o, 260, 1, font, 0);
    DrawCentred(103 + o, 260, 1, 0, font[11]);
}

void DrawShuttersAndTimer() {
    const CMover* c = Breaking();
    if (!c) {
        DrawShakenAt(138, 0, hudShutterLeftImages[0]);
        DrawShakenAt(557, 0, hudShutterRightImages[0]);
        DrawShakenAt(11, 122, hudMainShutterImages[0]);
        DrawShakenAt(11, 200, hudMainShutterImages[1]);
        return;
    }
    const int32_t state = Ship().breakState;
    DrawAnnouncementStripes(state);
    DrawShakenAt(138, 0, ShutterFrame(hudShutterLeftImages, c->imageIndex));
    DrawShakenAt(557, 0, ShutterFrame(hudShutterRightImages, c->imageIndex));
    const ScreenColor green = MakeColor(0, 200, 0);
    for (int i = 0; i < 10; i++) {
        // Ten horizontal grid lines scroll up one pixel per frame, repeating every 15.
        const int32_t h = 140 + 15 * i - c->age % 15;
        DrawLineSeg(10, h, 130, h, green, 1);
        DrawLineSeg(5 + 12 * i, 120, 5 + 12 * i, 290, green, 1);
    }
    DrawShakenAt(10, 130, breakTimerInfoBase[std::clamp(Ship().shipType, 0, 2)]);
    DrawBreakTimerGauge(c, state);
    DrawBreakTimerPercent(c, state);
    // The main shutters part by d each way: 5 while starting, none when off, and otherwise
    // imageIndex × 8 + 3, so frame 4 opens them 35 px.
    const int32_t d = state == BREAK_STARTING ? 5 : state == BREAK_OFF ? 0 : c->imageIndex * 8 + 3;
    DrawShakenAt(11, 121 - d, hudMainShutterImages[0]);
    DrawShakenAt(11, 199 + d, hudMainShutterImages[1]);
}

// One shutter per lock of the 32 the ship does not have.
void DrawLockCapacityShutters() {
    // While a break runs, these shutters darken by 3 for each age of the controller.
    if (const CMover* c = Breaking()) Grey(255 - 3 * c->age);
    // Only every other missing lock gets a shutter, stepping 10.5 px to the left. A capacity of 28
    // leaves four missing locks and draws two shutters, at i 0 and 2.
    for (int32_t i = 0; i < 32 - Ship().lockCapacity; i++)
        if (i % 2 == 0) DrawShakenAt(505 - 10.5 * i, 463, lockIndicateShutter[0]);
    SetDrawColorScale(255, 255, 255);
}

void DrawScreenFrame() {
    const CMover* c = Breaking();
    if (Ship().breakState == BREAK_STARTING && c) Grey(255 - 3 * c->age);
    DrawShakenAt(0, 0, gameInfoScreen_easy[ModeIndex()]);
    SetDrawColorScale(255, 255, 255);
}

void DrawStarCounts() {
    SetDrawColorScale(255, 220, 220);
    DrawDigits(BLUE_STAR + RED_STAR, 118, 301, 1, font_0123456789_itemCountHalf, 0);
    SetDrawColorScale(255, 255, 255);
    DrawDigits(starTotal, 118, 313, 1, font_0123456789_itemCountHalf, 0);
}

void DrawLockedTargets() {
    const CMyShip& s = Ship();
    DrawDigits(s.lockedCount, 560, 470, 1, font_0123456789_lock, 0);
    if (s.IsLockFull()) SetDrawColorScale(255, 200, 200);
    // The indicators switch between images 0–1 and 2–3 on each ship age. Odd slots use the first
    // image of the pair and even slots the second, 2 px further right and 2 px higher.
    const int32_t first = s.age % 2 != 0 ? 0 : 2;
    for (int32_t i = 1; i <= s.lockedCount; i++) {
        if (i % 2 != 0) DrawAt(184 + 10.5 * i, 463, lockIndicator[first]);
        else DrawAt(186 + 10.5 * i, 461, lockIndicator[first + 1]);
    }
    SetDrawColorScale(255, 255, 255);
}

void DrawClock() {
    LocalDateTime now{};
    GetLocalDateTime(&now);
    const ImageHandle* font = font_0123456789_itemCountHalf;
    DrawDigits(now.hour, 600, 472, 1, font, 0);
    DrawDigitsLeadingZero(now.minute, 618, 472, 1, font, 0);
    DrawDigitsLeadingZero(now.second, 636, 472, 1, font, 0);
    // The separators show on even seconds only, so they blink once per second.
    if (now.second % 2 == 0) {
        DrawCentred(605, 472, 1, 0, font[11]);
        DrawCentred(623, 472, 1, 0, font[11]);
    }
}

void DrawReplayState() {
    if (replayState == REPLAY_RECORDING) {
        DrawLetters("REPLAY REC", 75, 469, 1, font_alphabet02);
        return;
    }
    if (replayState != REPLAY_PLAYING) return;
    DrawLetters("REPLAY ON", 75, 469, 1, font_alphabet02);
    // The hints show for 90 of every 180 frames.
    if (gameWorld.AD_COUNTER % 180 >= 90) return;
    const struct {
        const char* text;
        double x, y;
    } hints[] = {{"PRESS", 10, 380}, {"-LOCK", 10, 394}, {"x4 FF", 71, 394},
                 {"-BREAK", 10, 408}, {"-x32 FF", 55, 408}};
    for (const auto& h : hints) DrawFontText(h.text, h.x, h.y, 0.75, font_alphabet01, -4);
}

// The multiplier at the top right: its sign and digits grow with its size.
void DrawMultiplier(double x, double y, int32_t fade) {
    const int32_t m = Ship().multiplier;
    struct Place {
        double signX, signY, scale, endX, endY;
    };
    // Smaller multipliers sit further right at a smaller scale. From 10000 upward the number drops
    // 6 px and ends 6 px further right.
    const Place p = m < 10      ? Place{510, 83, 0.5, 530, 83}
                    : m < 100   ? Place{485, 82, 0.6, 530, 82}
                    : m < 1000  ? Place{450, 82, 0.7, 530, 82}
                    : m < 10000 ? Place{440, 82, 0.7, 530, 82}
                                : Place{433, 88, 0.7, 536, 88};
    const int32_t c = Counter();
    auto pass = [&](int mode, int parameter) {
        Blend(mode, parameter);
        const int32_t s = (c % 10) / 2;
        DrawCentred(int32_t(p.signX + x), int32_t(p.signY + y), p.scale, 0, breakRateFont01[14 * s + 12]);
        DrawDigitsBlink(m, p.endX + x, p.endY + y, p.scale, breakRateFont01, 14, 5, 2, c);
    };
    pass(BLEND_TRANSLUCENT, 255 - fade);
    const int32_t state = Ship().breakState;
    // The extra additive pass comes every third frame in double break; otherwise it comes every
    // fifth frame, a little dimmer, once breakState is at least BREAK_MODE.
    if (state == DOUBLE_BREAK_MODE && c % 3 == 0) pass(BLEND_ADD_LIGHT, 255 - fade);
    else if (state >= BREAK_MODE && c % 5 == 0) pass(BLEND_ADD_LIGHT, 240 - fade);
}

void DrawBar(int32_t x, int32_t y, int32_t height, double gauge, const ImageHandle* frames,
             int32_t fade, bool halfFrame) {
    const int32_t g = int32_t(gauge);
    // Frame 2 when full, frame 1 from half (only for bars that use it), and frame 0 otherwise.
    int32_t frame = g >= GAUGE_FULL ? 2 : halfFrame && g >= GAUGE_HALF ? 1 : 0;
    Blend(BLEND_TRANSLUCENT, 255 - fade);
    DrawScrollingBar(x, y, 113, height, int32_t(GAUGE_FULL), g, frames[frame], 0);
    // A full bar flashes on even ship ages, with frame 0 drawn additively over it.
    if (g >= GAUGE_FULL && Ship().age % 2 == 0) {
        Blend(BLEND_ADD_LIGHT, 255 - fade);
        DrawScrollingBar(x, y, 113, height, int32_t(GAUGE_FULL), g, frames[0], 0);
    }
}

} // namespace

ScreenColor GetDebugColor(int32_t index) {
    // Built on the first call and kept in statics after that.
    static ScreenColor red, green, blue, black, white;
    static bool made = false;
    if (!made) {
        red = MakeColor(255, 0, 0);
        green = MakeColor(0, 255, 0);
        blue = MakeColor(0, 0, 255);
        black = MakeColor(0, 0, 0);
        white = MakeColor(255, 255, 255);
        made = true;
    }
    switch (index) {
    case 1: return red;
    case 2: return green;
    case 3: return blue;
    case 4: return black;
    default: return white;
    }
}

void DrawGameHud() {
    const CMyShip& s = Ship();
    DrawShuttersAndTimer();
    DrawLockCapacityShutters();
    DrawScreenFrame();
    // The panel fades by 216 while the ship is at the top right under it, with x over 395 and y
    // under 160.
    DrawGaugePanel(0, 0, s.x > 395 && s.y < 160 ? 216 : 0);
    DrawScoreLine();
    DrawNextExtend();
    if (replayState != REPLAY_PLAYING) DrawHiScoreLine();
    DrawStockIcons();
    DrawStarCounts();
    DrawLockedTargets();
    DrawCentred(67, 33, 1, 0, gameModeInfo[ModeIndex()]);
    DrawClock();
    DrawCentred(40, 458, 1, 0, verInfo[0]);
    DrawReplayState();
}

void DrawGaugePanel(double x, double y, int32_t fade) {
    const CMyShip& s = Ship();
    const bool simple = gameMode == MODE_SIMPLE;
    if (!simple) DrawMultiplier(x, y, fade);
    const int32_t px = int32_t(430 + x), py = int32_t(45 + y);
    Blend(BLEND_TRANSLUCENT, 255 - fade);
    DrawAt(px, py, simple ? breakRateInfo_simple[0] : breakRateInfo[0]);
    // The bars fade by 2 × (fade / 3) with integer division, so 216 gives 144.
    DrawBreakGaugeBar(px + 3, py + 68, 2 * (fade / 3));
    if (!simple) DrawOverflowGaugeBar(px + 3, py + 76, 2 * (fade / 3));

    // The marks below use alpha 255 − fade / 2 − 25, which is 230 at fade 0 and 122 at fade 216.
    Blend(BLEND_TRANSLUCENT, 255 - fade / 2 - 25);
    const ScreenColor red = MakeColor(255, 0, 0);
    const int32_t c = Counter();
    if (s.breakState == BREAK_MODE) DrawLineSeg(px - 2, py + 77, px + 120, py + 77, red, 1);
    // In simple mode a full gauge falls through to the half-ready blink, because standby is shown
    // only outside simple mode.
    const bool halfReady = c % 2 == 0 && s.breakGauge >= GAUGE_HALF;
    if (!simple && s.breakGauge == GAUGE_FULL) {
        const ImageHandle* ready = s.breakState == BREAK_MODE ? doubleBreakStandby : standby;
        DrawAt(px + 10, py + 47, ready[c % 2]);
    } else if (halfReady) {
        DrawAt(px - 11, py + 51, bomb_ok[0]);
    }
    if (s.breakState == DOUBLE_BREAK_STARTING || s.breakState == DOUBLE_BREAK_MODE) {
        DrawLineSeg(px - 2, py + 70, px + 120, py + 70, red, 1);
        DrawLineSeg(px - 2, py + 77, px + 120, py + 77, red, 1);
        DrawAt(px - 5, py + 49, nowBreaking[c % 2]);
    }
    Opaque();
}

void DrawBreakGaugeBar(int32_t x, int32_t y, int32_t fade) {
    DrawBar(x, y, 6, Ship().breakGauge, breakGauge, fade, true);
}

void DrawOverflowGaugeBar(int32_t x, int32_t y, int32_t fade) {
    DrawBar(x, y, 4, Ship().overflowGauge, breakGauge, fade, false);
}

void DrawScrollingBar(double x, double y, int32_t width, int32_t height, int32_t max, int32_t value,
                      ImageHandle image, int32_t mirror) {
    if (max <= 0 || height <= 0) return;
    // The 64-bit product keeps width × value from overflowing before the divide.
    const int32_t w = int32_t(int64_t{width} * value / max);
    // s is the scroll offset. The top height − s rows of the image are drawn s rows lower, and the
    // bottom s rows wrap to the top. Height 6 at counter 10 gives s = 5.
    const int32_t s = (Counter() / 2) % height;
    const int32_t ix = int32_t(x), iy = int32_t(y);
    DrawImagePart(ix, iy + s, 0, 0, w, height - s, image, 1, mirror);
    DrawImagePart(ix, iy, 0, height - s, w, s, image, 1, mirror);
}

void DrawScoreLine() {
    DrawCentred(254, 12, 1, 0, titleMenuFont[SCORE_LABEL]);
    runScore.Draw(264, 13);
    const CMyShip& s = Ship();
    // In simple mode, a full gauge with at least 10000 stars makes the score flash green on every
    // fifth frame.
    if (gameMode == MODE_SIMPLE && s.breakGauge == GAUGE_FULL && starTotal >= 10000 &&
        gameWorld.AD_COUNTER % 5 == 0) {
        Blend(BLEND_ADD_LIGHT, 255);
        SetDrawColorScale(0, 255, 0);
        runScore.Draw(264, 13);
        Opaque();
    }
}

void DrawHiScoreLine() {
    // Hidden when stageSelectStage is above 0.
    if (stageSelectStage > 0) return;
    DrawCentred(450, 12, 1, 0, titleMenuFont[HI_SCORE_LABEL]);
    // The best score shows only while it is strictly above the run score; from a tie on, the run
    // score shows and flashes.
    if (shownBestScore.IsGreaterThan(runScore)) {
        shownBestScore.Draw(448, 13);
        return;
    }
    runScore.Draw(448, 13);
    if (gameWorld.AD_COUNTER % 5 == 0) {
        Blend(BLEND_ADD_LIGHT, 255);
        runScore.Draw(448, 13);
        Opaque();
    }
}

void DrawNextExtend() {
    // Nothing is drawn once every extend is reached or lives exceed 8.
    if (nextExtendIndex >= EXTEND_COUNT || lives > 8) return;
    DrawFontText("NEXT EXTEND", 178, 26, 0.75, font_alphabet01, -4);
    const int32_t t = extendThresholds[nextExtendIndex];
    const ImageHandle* digits = font_0123456789_score;
    const double k = 0.75, y = 26;
    auto zeros = [&](double from) {
        for (int i = 0; i < 4; i++) DrawDigits(0, from + 6 * i, y, k, digits, 0);
    };
    const bool simple = gameMode == MODE_SIMPLE;
    if (config.scoreDisplay == SCORE_STYLE_WORLD) {
        if (simple) {
            DrawDigitsGrouped(t, 385, y, k, digits, 0, false, false);
        } else {
            DrawDigitsGrouped(t, 309, y, k, digits, 0, false, true);
            DrawDigitsGrouped(0, 361, y, k, digits, 0, true, false);
        }
        return;
    }
    // CLASSIC: unit glyphs between groups of four.
    if (simple) {
        // Simple mode shows the threshold in units of 10000, followed by one unit glyph and four
        // zeros, so 50000 reads 5, glyph, 0000.
        DrawDigits(t / 10000, 326, y, k, digits, 0);
    } else {
        // Otherwise the threshold is followed by a unit glyph and four zeros, then a second unit
        // glyph and four more zeros.
        DrawDigits(t, 292, y, k, digits, 0);
        DrawCentred(300, y, k, 0, kanji[0]);
        zeros(309);
    }
    DrawCentred(335, y, k, 0, kanji[1]);
    zeros(343);
}

void DrawStockIcons() {
    const ImageHandle icon = shipInfo[std::clamp(Ship().shipType, 0, 2)];
    for (int32_t i = 0; i < lives; i++) DrawCentred(18 + 12 * i, 351, 1, 0, icon);
}

void DrawLockSight(CMyShip* ship) {
    if (ship->lockSightRadius == IDLE_SIGHT) return;
    Blend(BLEND_ADD_LIGHT, 160);
    // Radius 262 draws the image at full size and 131 at half size; the sight turns one degree per
    // ship age.
    DrawImageRotated(int32_t(ship->x), int32_t(ship->y), ship->lockSightRadius / 262.0,
                     DegToRad(ship->age), lock_circle_L[0], 1, 0);
    Opaque();
}

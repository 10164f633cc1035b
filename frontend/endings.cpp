/*
 * Drives the three endings. The partial ending is one overlay picture that fades in, fades out and
 * resets to the menu and name entry without reading input. The all-clear ending waits, shows a
 * blinking prompt, fades to black on decide and opens the continue screen's after-ending form.
 * During the staff roll, EndingController receives each stage frame. It swings the ship below the
 * field, starts the picture and music at frame 120, shows each kCaptions entry on its frame, and
 * lets ParadeEvents spawn tank columns whose routines drive or stand by age.
 */
#include "frontend/endings.h"

#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/movement.h"
#include "core/number_text.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world_draw.h"
#include "enemies/tanks.h"
#include "frontend/continue_screen.h"
#include "frontend/name_entry.h"
#include "frontend/shop_table.h"
#include "platform/graphics.h"
#include "platform/trig.h"
#include "presentation/captions.h"
#include "presentation/music.h"

namespace {

constexpr int32_t PARTIAL_FADE_IN_END = 600;
constexpr int32_t PARTIAL_FADE_OUT_FROM = 550;
constexpr double PROMPT_SHOWN = 10.0;

void WholeScreenField() {
    fieldLeft = 0;
    fieldTop = 0;
    fieldRight = 640;
    fieldBottom = 480;
}

// Shared setup for both ending screens: it sets the routines, stops the scroll, gives an 8-pixel
// box and sets fade to 255.
void SetUpScreen(CMover* o, MoverRoutine update, MoverRoutine draw) {
    o->update = update;
    o->draw = draw;
    menuRepeatDelay = 100;
    gameWorld.stageContext.scrollVX = 0;
    gameWorld.stageContext.scrollVX_ms = 0;
    o->boxLeft = o->boxRight = o->boxTop = o->boxBottom = 8;
    o->fade = 255;
}

// --- Staff roll timetable.
struct Caption {
    // The STAGE_COUNTER value on which the caption appears. Entries that share a frame, such as
    // the two at 5320, appear together, because every entry is checked on every frame.
    int32_t frame;
    bool big;
    int32_t index;
    double x, y;
    int32_t startFade;
};
constexpr Caption kCaptions[] = {
    {320, true, 0, 320, 160, 255},   {420, false, 18, 535, 240, 255}, {1020, false, 0, 540, 180, 255},
    {1320, false, 8, 540, 230, 0},   {1520, false, 1, 400, 300, 255}, {1820, false, 8, 400, 350, 0},
    {2020, false, 2, 610, 150, 255}, {2320, false, 8, 610, 200, 0},   {2620, false, 3, 440, 180, 255},
    {2920, false, 9, 440, 230, 0},   {3120, false, 4, 510, 100, 255}, {3420, false, 9, 510, 150, 0},
    {3450, false, 8, 510, 200, 0},   {3480, false, 13, 510, 250, 0},  {3510, false, 14, 510, 300, 0},
    {3540, false, 15, 510, 350, 0},  {4020, false, 5, 420, 150, 255}, {4320, false, 10, 420, 200, 0},
    {4350, false, 11, 420, 250, 0},  {4380, false, 12, 420, 300, 0},  {4620, false, 16, 420, 250, 255},
    {5320, false, 6, 500, 180, 255}, {5320, false, 7, 587, 300, 255}, {5620, false, 17, 495, 240, 0},
    {5920, true, 1, 315, 220, 255},  {6520, true, 2, 320, 420, 255},
};

enum TankType { TANK_5, TANK_6, TANK_7 };

void SpawnParadeTank(TankType type, double x, double y, int32_t degrees, double speed, MoverRoutine path) {
    constexpr int32_t TANK_LAYER = 3;
    const double angle = DegToRad(degrees);
    switch (type) {
    case TANK_5: SpawnTank01(x, y, angle, speed, path, TANK_LAYER, nullptr); break;
    case TANK_6: SpawnTank02(x, y, angle, speed, path, TANK_LAYER, nullptr); break;
    case TANK_7: SpawnZakoTank03(x, y, angle, speed, path, TANK_LAYER, nullptr); break;
    }
}

// A column of count tanks from x0, step apart.
void TankRow(TankType type, int32_t count, double x0, double step, double y, int32_t degrees, double speed,
             MoverRoutine path) {
    // With a negative step, as in the rows starting at -48, the column trails off the left edge
    // behind its first tank.
    for (int32_t i = 0; i < count; i++) SpawnParadeTank(type, x0 + step * i, y, degrees, speed, path);
}

void ParadeEvents(int32_t f) {
    constexpr int32_t LEFT = 180, RIGHT = 0;
    switch (f) {
    case 1020: TankRow(TANK_5, 3, 688, 48, 228, LEFT, 2, ParadeMove1020); break;
    case 1500: TankRow(TANK_5, 3, 688, 48, 348, LEFT, 2, ParadeMove1500); break;
    case 2020: TankRow(TANK_5, 3, -48, -48, 198, RIGHT, 2, ParadeMove2020); break;
    case 2620:
        SpawnParadeTank(TANK_6, 688, 228, LEFT, 2, ParadeMove2620);
        // The TANK_6 at 688 leads, and three TANK_5 follow from 744, one step behind it.
        TankRow(TANK_5, 3, 744, 48, 228, LEFT, 2, ParadeMove2620);
        break;
    case 3970: TankRow(TANK_7, 3, 688, 48, 198, LEFT, 2, ParadeTankMove); break;
    case 4000: TankRow(TANK_7, 5, 688, 48, 248, LEFT, 2, ParadeTankMove); break;
    case 4030: TankRow(TANK_7, 3, 688, 48, 298, LEFT, 2, ParadeTankMove); break;
    case 5450:
        // Three tanks come from each side on the same line, y 238, with the collision test on,
        // heading toward each other.
        SpawnParadeTank(TANK_6, 688, 238, LEFT, 2, ParadeCrashFromRight);
        SpawnParadeTank(TANK_6, 744, 238, LEFT, 2, ParadeCrashFromRight);
        SpawnParadeTank(TANK_6, 800, 238, LEFT, 2, ParadeCrashFromRight);
        SpawnParadeTank(TANK_6, -48, 238, RIGHT, 2, ParadeCrashFromLeft);
        SpawnParadeTank(TANK_6, -100, 238, RIGHT, 2, ParadeCrashFromLeft);
        SpawnParadeTank(TANK_6, -152, 238, RIGHT, 2, ParadeCrashFromLeft);
        break;
    default: break;
    }
    // Five rows of the wide column, 30 frames apart.
    static constexpr int32_t kCounts[5] = {4, 3, 9, 6, 8};
    static constexpr double kSpeeds[5] = {2.2, 2.0, 3.6, 2.8, 3.3};
    const int32_t k = (f - 3170) / 30;
    // k is computed before the range test but used only inside it. For example, f 3230 gives k 2:
    // nine tanks at y 248 with speed 3.6.
    if (f >= 3170 && f <= 3290 && (f - 3170) % 30 == 0)
        TankRow(TANK_5, kCounts[k], -48, -48, 148 + 50 * k, RIGHT, kSpeeds[k], ParadeMove3170);
}

// --- Parade movement.
struct Parade {
    bool colliding;
    double vx;
    // A tank stands while its age is within standFrom..standTo and drives otherwise.
    int32_t standFrom, standTo; // 0, -1: never stands
};

// Layers, the collision test, then driving or standing; false once the
// tank blew up.
bool ParadeStep(CMover* t, bool colliding) {
    t->layer = 5;
    if (t->shadow) t->shadow->layer = 5;
    if (colliding) ExplodeOnGroundCollision(t);
    return t->IsActive();
}

void Drive(CMover* t, double vx) {
    t->vx = vx;
    t->animPeriod = 2.0;
    BobInWindow(t, 0, 1000);
}

void Stand(CMover* t) {
    t->vx = 0;
    // A period of 10000 steps keeps the picture from changing while the tank stands.
    t->animPeriod = 10000;
}

void Parading(CMover* t, const Parade& p) {
    if (!ParadeStep(t, p.colliding)) return;
    if (t->age >= p.standFrom && t->age <= p.standTo) Stand(t);
    else Drive(t, p.vx);
}

} // namespace

// --- Partial ending.
void StartPartialEnding(int32_t route) {
    CMover* o = AllocObject(gameWorld.overlayScreen);
    if (!o) return;
    o->InitScaled(315, 240, 0, 0, 1, route == 0 ? notAllScreen02 : notAllScreen01);
    o->imageIndex = 0;
    SetUpScreen(o, PartialEndingUpdate, DrawEndingPicture);
    o->brightness = 0;
    WholeScreenField();
}

// Input is never read: a partial ending cannot be shortened.
void PartialEndingUpdate(CMover* o) {
    const int32_t t = ++o->age;
    // While t is under 600, each even step lowers fade and raises brightness by one. From 551,
    // fade also rises every step. So from 551 to 599, even steps cancel out and odd steps raise
    // fade; after that, fade rises every step.
    if (t < PARTIAL_FADE_IN_END && t % 2 == 0) {
        o->ChangeFade(-1);
        o->ChangeBrightness(1);
    }
    if (t > PARTIAL_FADE_OUT_FROM) o->ChangeFade(1);
    // This is an equality test, so the reset to the menu and name entry runs exactly once.
    if (t == PARTIAL_ENDING_FRAMES) {
        ResetWorld();
        gameWorld.scene = MenuWorldFrame;
        BeginNameEntry();
    }
}

void DrawEndingPicture(CMover* o) {
    // The black backdrop uses the object's brightness as its alpha, so it thickens as the partial
    // ending brightens. The picture is drawn over it.
    SetBlendMode(BLEND_TRANSLUCENT, o->brightness);
    DrawRect(0, 0, 640, 480, MakeColor(0, 0, 0), 1);
    DrawObjectFaded(o);
    SetBlendMode(BLEND_OPAQUE, 0);
}

// --- All-clear ending.
void StartAllClearEnding() {
    ResetWorld();
    CMover* o = AllocObject(gameWorld.screenObjects);
    if (!o) return;
    o->InitScaled(360, 240, 0, 0, 1, nullptr);
    SetUpScreen(o, AllClearEndingWait, DrawAllClearEnding);
    WholeScreenField();
    currentStage = 999;
}

// Decide is read held, not as a fresh press.
void AllClearEndingWait(CMover* o) {
    o->age++;
    const bool skip = playData.shopFlags[SHOP_STAFF_ROLL_SKIP] == 1;
    // The shop's staff-roll-skip flag shortens the wait. The prompt and decide work only after the
    // wait.
    if (o->age <= (skip ? ALL_CLEAR_SKIP_WAIT_FRAMES : ALL_CLEAR_WAIT_FRAMES)) return;
    o->factorX = PROMPT_SHOWN;
    // Because decide is read as held, a button kept down through the wait moves on in the first
    // step it is read.
    if (inputBits & decideMask) {
        PlayCursorSe();
        o->update = AllClearEndingFadeOut;
    }
}

void DrawAllClearEnding(CMover* o) {
    SetBlendMode(BLEND_TRANSLUCENT, 255 - o->fade);
    DrawRect(0, 0, 640, 480, MakeColor(0, 0, 0), 1);
    SetBlendMode(BLEND_OPAQUE, 0);
    if (o->factorX == PROMPT_SHOWN && o->age % 180 < 90)
        DrawFontText("PRESS SHOT RETURN", 508, 472, 0.75, font_alphabet01, -4);
}

void AllClearEndingFadeOut(CMover* o) {
    o->age++;
    o->fade -= 2;
    // Fade goes 253, 251, .. 1, -1 from 255, so the screen is black after 128 steps. Only then
    // does the continue screen open in its after-ending form.
    if (o->fade >= 0) return;
    o->Vanish();
    gameWorld.AD_COUNTER = 0;
    OpenContinueScreen(1);
}

// --- Staff roll.
void EndingController(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    CMyShip& ship = gameWorld.playerShip;
    // The ship swings across x 120..520 once every 360 frames, at y 800, below the 480-pixel
    // field.
    ship.x = 320 + 200 * Cos(DegToRad(f % 360));
    ship.y = 800;
    if (f == 120) {
        SpawnEndingPicture(320, 1100, 0, -0.2);
        gameWorld.PlayBgm(MUSIC_ENDING);
    }
    for (const Caption& c : kCaptions)
        if (c.frame == f) ShowEndingCaption(c.x, c.y, c.big ? bigFonts : ending_fonts, c.index, c.startFade);
    ParadeEvents(f);
}

void SpawnEndingPicture(double x, double y, double vx, double vy) {
    CEnemy* o = AllocObject(gameWorld.groundEnemies);
    if (!o) return;
    o->Init(x, y, vx, vy, endingScreen);
    o->animFrames = 1;
    o->animPeriod = 1.0;
    o->layer = 3;
    o->brightness = 0;
    o->fade = 255;
    o->update = EndingPictureUpdate;
    o->draw = DrawObjectFaded;
}

void EndingPictureUpdate(CMover* o) {
    o->Move(1024, 2048, 2048, false, true);
    // Fade falls by one every 15 steps over ages 801..3999, 213 times in all, taking it from 255
    // to 42. From age 6001 it rises by one every 4 steps.
    if (o->age > 800 && o->age < 4000 && o->age % 15 == 0) o->ChangeFade(-1);
    if (o->age >= 6001 && o->age % 4 == 0) o->ChangeFade(1);
}

void ParadeTankMove(CMover* t) { Parading(t, {false, -2, 281, 349}); }
void ParadeMove2620(CMover* t) {
    Parading(t, {true, -2, 271, 354});
    // The tank vanishes once past x -24; this is checked only while Parading has left it active.
    if (t->IsActive() && t->x < -24) t->Vanish();
}
void ParadeMove2020(CMover* t) { Parading(t, {true, 2, 231, 309}); }
void ParadeMove1500(CMover* t) { Parading(t, {true, -2, 291, 369}); }
void ParadeMove1020(CMover* t) { Parading(t, {true, -2, 221, 304}); }

void ParadeMove3170(CMover* t) {
    if (!ParadeStep(t, true)) return;
    // Before age 180 it only bobs. It stands from 181 to 259, and at age 180 and from 260 on it
    // drives at its speed field.
    if (t->age < 180) BobInWindow(t, 0, 1000);
    else if (t->age >= 181 && t->age <= 259) Stand(t);
    else Drive(t, t->speed);
}

void ParadeCrashFromLeft(CMover* t) {
    if (ParadeStep(t, true)) BobInWindow(t, 0, 1000);
}
// Both crash routines behave the same; only the side they spawn from differs.
void ParadeCrashFromRight(CMover* t) { ParadeCrashFromLeft(t); }

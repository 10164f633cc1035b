/*
 * Runs the mode select as one screenObjects mover whose update pointer moves through
 * ModeSelectFadeIn, UpdateModeSelect, ShipSelectIntro, UpdateShipSelect and ModeSelectFadeOut.
 * DrawModeSelect reads that pointer to decide which layers to draw. The row items are separate
 * upperEffects movers stored in the screen's children, indexed by type. They are spawned in two
 * batches, slide in toward targets from ITEM_PLACES, and are drawn by the screen rather than by
 * themselves. The chosen mode lives in the global gameMode and the chosen ship goes to
 * Ship().Init. Locked rows are checked with IsShopRowBought both when input is read and when the
 * screen is drawn.
 */
#include "frontend/mode_select.h"

#include <algorithm>
#include <initializer_list>
#include "core/common_assets.h"
#include "core/field.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/movement.h"
#include "core/play_data.h"
#include "core/ranking_files.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "frontend/menu_widgets.h"
#include "frontend/shop_table.h"
#include "frontend/stage_clear.h"
#include "frontend/title_menu.h"
#include "platform/graphics.h"
#include "presentation/loading_screens.h"

namespace {
// Both halves ignore input until this age. Entering the ship half resets age to 0, so the wait
// starts over there.
constexpr int32_t INPUT_START_AGE = 120;
// Item types: 0 is the mode heading, 1 to 3 are the mode rows (3 is UNLIMITED), 4 is the ship
// heading, and 5 to 7 are the ship rows (6 is TYPE-2, 7 is TYPE-Z).
constexpr int32_t MODE_HEADING = 0, SHIP_HEADING = 4, SHIP_ITEM_TYPE_Z = 7;
// The explanation picture is MODE_EXPLANATION + row. A locked UNLIMITED row uses the frame offset
// 14 - 10 = 4 instead, which lands on LOCKED_EXPLANATION.
constexpr int32_t MODE_EXPLANATION = 10;
constexpr int32_t LOCKED_EXPLANATION = 14;
constexpr int32_t FIGHTER_PICTURES[3] = {15, 16, 41};

// Each item keeps its type in imageIndex and its speed factor in factorX;
// the slide reads its target from this table.
struct ItemPlace {
    // Fields are the start x and y, the x the item slides to, and the multiplier applied to its
    // speed every frame. Mode items start off the right edge at x 1000 and ship items off the left
    // edge at x -400.
    double x, y, targetX, factor;
};
constexpr ItemPlace ITEM_PLACES[8] = {
    {1000, 50, 250, 0.968},  {1000, 100, 335, 0.966}, {1000, 150, 312, 0.966},
    {1000, 200, 298, 0.966}, {-400, 270, 420, 0.968}, {-400, 320, 520, 0.976},
    {-400, 370, 520, 0.976}, {-400, 420, 520, 0.976},
};

// The speed decays by the item's factor each frame; for example 28 * 0.966 is about 27.05 after
// the first frame. ModeSelectItemSlide then holds it at a minimum of 1.
constexpr double ITEM_START_SPEED = 28;

// DrawModeSelect uses this test to draw the ship cursor, the top cover and the fighter picture
// during all three ship-half routines.
bool InShipHalf(const CMover* screen) {
    return screen->update == ShipSelectIntro || screen->update == UpdateShipSelect ||
           screen->update == ModeSelectFadeOut;
}

void PlayShots(std::initializer_list<SoundHandle> sounds) {
    for (SoundHandle s : sounds) PlaySe(s);
}

// shotSounds / laserSounds elements by file.
SoundHandle Gun09() { return shotSounds[12]; }
SoundHandle Gun10() { return shotSounds[4]; }
SoundHandle Gun11() { return shotSounds[5]; }
SoundHandle Gun13a() { return shotSounds[13]; }
SoundHandle Gun16() { return shotSounds[14]; }
SoundHandle LockShoot02() { return shotSounds[10]; }

// All five sounds start in the same frame, in list order.
void PlayModeChosenSounds() { PlayShots({LockShoot02(), LockShoot02(), Gun11(), Gun11(), Gun10()}); }

void BackToTitle(CMover* screen) {
    screen->Vanish();
    OpenTitleMenu();
    gameWorld.PlayBgm(MUSIC_TITLE);
}

// The fresh-press gate of both halves: no repeat, nothing before age 120.
bool TakesInput(const CMover* screen) { return prevInputBits == 0 && screen->age >= INPUT_START_AGE; }

void DrawGrid(const CMover* screen) {
    // ORIGINAL, and any other value, pulses blue.
    const bool simple = gameMode == MODE_SIMPLE, unlimited = gameMode == MODE_UNLIMITED;
    // The pulse rate depends on the mode: 2 for SIMPLE, 8 for UNLIMITED and 4 otherwise. That
    // pulse drives both the line alpha and one colour channel.
    const int32_t p = PulseAlpha(screen->age, simple ? 2 : unlimited ? 8 : 4);
    const ScreenColor colour = simple      ? MakeColor(0, 200, p / 4)
                               : unlimited ? MakeColor(255, 0, p / 4)
                                           : MakeColor(32, p / 4, 255);
    SetBlendMode(BLEND_TRANSLUCENT, p + 32);
    // The horizontal lines scroll up one pixel per frame, and the pattern repeats every 20 frames.
    const int32_t scroll = screen->age % 20;
    for (int i = 0; i < 40; i++) {
        DrawLineSeg(0, 20 * i - scroll, 640, 20 * i - scroll, colour, 1);
        DrawLineSeg(20 * i, 0, 20 * i, 480, colour, 1);
    }
    SetBlendMode(BLEND_OPAQUE, 0);
}

void DrawCentred(double x, double y, ImageHandle image) {
    DrawImageRotated(static_cast<int>(x), static_cast<int>(y), 1.0, 0.0, image, 1, 0);
}
} // namespace

// If the pool is full the call returns before it sets the delay, the mode or the music. Otherwise
// it resets gameMode and the stage-select state so that the run begins from the first stage.
void OpenModeSelect() {
    CMover* screen = AllocObject(gameWorld.screenObjects);
    if (!screen) return;
    screen->InitScaled(360, 240, 0, 0, 1.0, modeSelectScreen);
    screen->update = ModeSelectFadeIn;
    screen->draw = DrawModeSelect;
    screen->fade = 255;
    menuRepeatDelay = SCREEN_OPEN_DELAY;
    gameMode = MODE_ORIGINAL;
    gameWorld.PlayBgm(MUSIC_MODE_SELECT);
    stageSelectStage = 0;
    stageSelectBoss = 0;
    stageStartPoint = 0;
}

// type must be in the range 0 to 7, which is the size of ITEM_PLACES. The type is kept in
// imageIndex so that the slide can find its target again later.
CMover* SpawnModeSelectItem(int32_t type) {
    CMover* item = AllocObject(gameWorld.upperEffects);
    if (!item) return nullptr;
    const ItemPlace& place = ITEM_PLACES[type];
    item->InitScaled(place.x, place.y, 0, 0, 1.0, modeSelect);
    item->imageIndex = type;
    item->factorX = place.factor;
    item->speed = ITEM_START_SPEED;
    item->update = ModeSelectItemSlide;
    item->draw = DoNothing; // the select draws its items
    return item;
}

// Counting down by 5 from 255, the fade-in lasts about 51 frames. Only then are items 0 to 3
// spawned and the cursor placed on ORIGINAL. age keeps counting through the fade-in, so input
// opens at age 120 overall.
void ModeSelectFadeIn(CMover* screen) {
    screen->ChangeFade(-5);
    if (screen->fade == 0) {
        screen->update = UpdateModeSelect;
        for (int32_t t = MODE_HEADING; t < SHIP_HEADING; t++) screen->children[t] = SpawnModeSelectItem(t);
        screen->vy = MODE_ORIGINAL;
    }
    screen->age++;
}

void UpdateModeSelect(CMover* screen) {
    screen->age++;
    if (!TakesInput(screen)) return;
    // Rows map directly to gameMode values, and row 2 is MODE_UNLIMITED. gameMode follows the
    // cursor on every accepted frame, so the grid colour changes with it.
    const int32_t r = StepRowOnce(static_cast<int32_t>(screen->vy), 0, 2);
    gameMode = r;
    if (BackHeld()) {
        BackToTitle(screen);
        // Backing out restores ORIGINAL, undoing the cursor's write to gameMode above.
        gameMode = MODE_ORIGINAL;
        return;
    }
    if (DecideHeld()) {
        if (r == MODE_UNLIMITED && !IsShopRowBought(SHOP_UNLIMITED_MODE)) {
            PlayRefuseSe();
        } else {
            screen->update = ShipSelectIntro;
            // Resetting age restarts the 120-frame input wait and the ship cursor's slide, where a
            // = 960 - age*8 reaches 0 at age 120.
            screen->age = 0;
            PlayModeChosenSounds();
            BurstShockWaves(320, 240);
        }
    }
    screen->vy = r;
}

// The fade starts at 0 after the fade-in and rises by 4 each frame. It first passes 128 at 132,
// after 33 frames, and then the ship rows spawn. The TYPE-Z item is spawned only once bought.
void ShipSelectIntro(CMover* screen) {
    screen->ChangeFade(4);
    if (screen->fade > 128) {
        screen->update = UpdateShipSelect;
        for (int32_t t = SHIP_HEADING; t < SHIP_ITEM_TYPE_Z; t++) screen->children[t] = SpawnModeSelectItem(t);
        if (IsShopRowBought(SHOP_SHIP_TYPE_Z))
            screen->children[SHIP_ITEM_TYPE_Z] = SpawnModeSelectItem(SHIP_ITEM_TYPE_Z);
        screen->vy = 0;
    }
    screen->age++;
}

void UpdateShipSelect(CMover* screen) {
    screen->age++;
    if (!TakesInput(screen)) return;
    // The locked TYPE-2 can be looked at; TYPE-Z only once bought.
    const int32_t r = StepRowOnce(static_cast<int32_t>(screen->vy), 0, IsShopRowBought(SHOP_SHIP_TYPE_Z) ? 2 : 1);
    if (BackHeld()) {
        BackToTitle(screen);
        return;
    }
    if (DecideHeld()) {
        bool start = true;
        if (r == 0) {
            Ship().Init(0);
            PlayModeChosenSounds();
        } else if (r == 1 && IsShopRowBought(SHOP_SHIP_TYPE_2)) {
            Ship().Init(1);
            PlayShots({Gun09(), Gun13a(), Gun16(), Gun10(), Gun11()});
        } else if (r == 2) {
            Ship().Init(2);
            PlayShots({Gun11(), Gun11(), Gun10(), laserSounds[0], laserSounds[1], laserSounds[2]});
        } else {
            PlayRefuseSe();
            start = false;
        }
        // This runs on every decide press, refused or not, using Ship().shipType as it stands at
        // that moment.
        LoadScores(gameMode, Ship().shipType);
        if (start) {
            screen->update = ModeSelectFadeOut;
            BurstShockWaves(320, 240);
            // Starting from 0, the fade-out climbs by 3 per frame and reaches 255 after 85 frames.
            screen->fade = 0;
            CountPlay(gameMode);
        }
    }
    screen->vy = r;
}

void ModeSelectFadeOut(CMover* screen) {
    screen->age++;
    screen->ChangeFade(3);
    // Nothing happens until the fade reaches exactly 255. Then the screen is removed and stage
    // loading and the run reset start, from stage 0.
    if (screen->fade != 255) return;
    screen->Vanish();
    gameWorld.scene = FadeInScene;
    currentStage = 0;
    CancelPendingStageClear();
    BeginStageLoad();
    ResetRun();
}

// The item moves toward targetX along its own y. Speed is held at a minimum of 1 after the move,
// so a slowed item still creeps the rest of the way.
void ModeSelectItemSlide(CMover* item) {
    item->speed *= item->factorX;
    MoveToward(item, ITEM_PLACES[item->imageIndex].targetX, item->y, item->speed);
    item->Move(1024, 1024, 1024, false, true);
    if (item->speed < 1) item->speed = 1;
}

void DrawModeSelect(CMover* screen) {
    const int32_t row = static_cast<int32_t>(screen->vy);
    SetBlendMode(BLEND_TRANSLUCENT, 128);
    DrawCentred(320, 240, screen->images[0]);
    SetBlendMode(BLEND_OPAQUE, 0);
    if (screen->update != ModeSelectFadeIn) DrawGrid(screen);

    const bool unlimitedLocked = !IsShopRowBought(SHOP_UNLIMITED_MODE);
    const bool type2Locked = !IsShopRowBought(SHOP_SHIP_TYPE_2);
    const bool shipHalf = InShipHalf(screen);
    const double a = shipHalf ? std::max(0, 960 - screen->age * 8) : 0;
    if (screen->update == UpdateModeSelect) {
        // s runs from -960 at age 0 up to 0 at age 120, so the cursor and the explanation slide in
        // from opposite sides and arrive just as input opens.
        const int32_t s = std::min(0, screen->age * 8 - 960);
        DrawCentred(210 + s, 100 + 50 * row, modeSelectCursor[0]);
        const int32_t frame = row == 2 && unlimitedLocked ? LOCKED_EXPLANATION - MODE_EXPLANATION : row;
        DrawCentred(480 - s, 165, explanationPictures[MODE_EXPLANATION + frame]);
    }
    if (shipHalf) {
        // In the ship half, the mode cursor stays fixed on the chosen gameMode row.
        DrawCentred(210, 100 + 50 * gameMode, modeSelectCursor[0]);
        DrawCentred(400 + a, 320 + 50 * row, modeSelectCursor[0]);
    }
    for (CMover* item : screen->children) {
        if (!item) continue;
        // A locked UNLIMITED item (type 3) or a locked TYPE-2 item (type 6) is drawn at colour
        // scale 64.
        const bool dark = (item->imageIndex == 3 && unlimitedLocked) || (item->imageIndex == 6 && type2Locked);
        if (dark) SetDrawColorScale(64, 64, 64);
        DrawObject(item);
        if (dark) SetDrawColorScale(255, 255, 255);
    }
    if (shipHalf) {
        // The cover's alpha follows fade, so it darkens the mode rows as ShipSelectIntro raises
        // the fade.
        SetBlendMode(BLEND_TRANSLUCENT, screen->fade);
        DrawRect(0, 0, 640, 240, MakeColor(0, 0, 0), 1);
        SetBlendMode(BLEND_OPAQUE, 0);
        const double c = row == 1 ? -25 : 0;
        // A row outside 0 to 2 falls back to the first fighter picture.
        const int32_t picture = FIGHTER_PICTURES[row >= 0 && row <= 2 ? row : 0];
        // A locked TYPE-2 is shown as a black silhouette with the lock explanation on top of it.
        const bool silhouette = row == 1 && type2Locked;
        if (silhouette) SetDrawColorScale(0, 0, 0);
        DrawCentred(c - a + 145, 365, explanationPictures[picture]);
        if (silhouette) {
            SetDrawColorScale(255, 255, 255);
            DrawCentred(c - a + 155, 380, explanationPictures[LOCKED_EXPLANATION]);
        }
    }
    if (screen->update == ModeSelectFadeIn || screen->update == ModeSelectFadeOut) {
        // The full-screen cover is black while fading in and white while fading out, with fade as
        // its alpha in both cases.
        const int32_t grey = screen->update == ModeSelectFadeIn ? 0 : 255;
        SetBlendMode(BLEND_TRANSLUCENT, screen->fade);
        DrawRect(0, 0, 640, 480, MakeColor(grey, grey, grey), 1);
        SetBlendMode(BLEND_OPAQUE, 0);
    }
}

/*
 * Brings the title scene up to the main menu and runs it. The title's stage controller spawns the
 * splash on counter 1. The splash fades in, holds, fades out, then opens the menu object in
 * groundParts. A bought logo skip with the shot button alone cuts the splash short. The menu fades
 * in, then UpdateMainMenu reads two pages and eight rows. A choice swaps the object's update and
 * draw to a sub-screen, and sub-screens come back through ReturnToMainMenu. Game start fades to
 * black, loads sounds, and hands over to the mode select.
 */
#include "frontend/title_menu.h"

#include "core/asset_loader.h"
#include "core/config_file.h"
#include "core/field.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/number_text.h"
#include "core/play_data.h"
#include "core/ranking_files.h"
#include "core/replay.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "frontend/menu_widgets.h"
#include "frontend/mode_select.h"
#include "frontend/option_screens.h"
#include "frontend/ranking_view.h"
#include "frontend/replay_browser.h"
#include "frontend/shop_screen.h"
#include "frontend/shop_table.h"
#include "frontend/sound_test.h"
#include "frontend/stage_select.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/loading_screens.h"

namespace {
constexpr int32_t SPLASH_FADE_IN_END = 64;
constexpr int32_t SPLASH_HOLD_END = 128;
constexpr int32_t TITLE_MENU_LAYER = 3;
constexpr double GAME_START_MUSIC_FACTOR = 0.96;

// A locked choice left over from an earlier run falls back to the first one.
void FallBackFromLockedChoices() {
    // Ship type 1 needs SHOP_SHIP_TYPE_2 and type 2 needs SHOP_SHIP_TYPE_Z; either one falls back
    // to type 0 when its row is not bought.
    if (Ship().shipType == 1 && !IsShopRowBought(SHOP_SHIP_TYPE_2)) Ship().shipType = 0;
    if (Ship().shipType == 2 && !IsShopRowBought(SHOP_SHIP_TYPE_Z)) Ship().shipType = 0;
    if (gameMode == MODE_UNLIMITED && !IsShopRowBought(SHOP_UNLIMITED_MODE)) gameMode = MODE_ORIGINAL;
}

void TakeMainMenuChoice(CMover* screen, int32_t page, int32_t row) {
    // On page 1, decide on any row opens the replay list.
    if (page == 1) {
        screen->update = UpdateReplayList;
        screen->draw = DrawReplayList;
    } else {
        switch (row) {
        case MENU_START:
            PlayPowerSe();
            // Only the update changes here; the menu stays drawn while GameStartTransition fades
            // it out.
            screen->update = GameStartTransition;
            break;
        case MENU_SHOP:
            screen->update = UpdateUnlockShop;
            screen->draw = DrawUnlockShop;
            gameWorld.PlayBgm(MUSIC_SHOP);
            break;
        case MENU_STAGE_SELECT:
            LoadScores(gameMode, Ship().shipType);
            screen->update = WaitStageSelectLoad;
            screen->draw = DrawLoadingOverlay;
            // LoadStep is reset so the sound loading in WaitStageSelectLoad starts from its first
            // step.
            LoadStep = 0;
            break;
        case MENU_OPTIONS:
            screen->update = UpdateOptionMenu;
            screen->draw = DrawOptionMenu;
            break;
        case MENU_KEY_CONFIG:
            screen->update = UpdateKeyConfig;
            screen->draw = DrawKeyConfig;
            break;
        case MENU_RANKING:
            LoadScores(gameMode, Ship().shipType);
            screen->update = UpdateRankingView;
            screen->draw = DrawRankingView;
            break;
        case MENU_SOUND_TEST:
            screen->update = UpdateSoundTest;
            screen->draw = DrawSoundTest;
            StopMusicTrack();
            break;
        case MENU_QUIT:
            quitRequested = 1;
            break;
        default:
            // An unknown row returns before the sound, the delay and the row reset.
            return;
        }
    }
    PlayCursorSe();
    menuRepeatDelay = MENU_CHOICE_DELAY;
    // vy is zeroed so each sub-screen opens on its first row.
    screen->vy = 0;
}

void DrawPlayTimeAndPoints(const CMover* screen, double d) {
    const int32_t t = playData.totalPlayFrames;
    DrawImageRotated(static_cast<int>(228 - d), 430, 1.0, 0.0, titleMenuFont[8], 1, 0);
    // The time is counted at 60 frames a second; for example, t = 219600 draws hours 1, minutes 01
    // and seconds 00, laid out from right to left.
    DrawDigitsLeadingZero(t / 60 % 60, 294 - d, 450, 1.0, font_0123456789_score, 0);
    DrawFontText(":", 278 - d, 450, 1.0, font_alphabet01, -4);
    DrawDigitsLeadingZero(t / 3600 % 60, 270 - d, 450, 1.0, font_0123456789_score, 0);
    DrawFontText(":", 254 - d, 450, 1.0, font_alphabet01, -4);
    DrawDigitsLeadingZero(t / 216000, 246 - d, 450, 1.0, font_0123456789_score, 0);

    DrawImageRotated(243, 374, 1.0, 0.0, itemFrame[0], 1, 0);
    // The star cycles through 20 frames, each shown for 2 steps.
    DrawImageRotated(182, 370, 0.35, 0.0, star_M[screen->age % 40 / 2], 1, 0);
    DrawImageRotated(static_cast<int>(278 - d), 360, 1.0, 0.0, titleMenuFont[9], 1, 0);
    DrawDigits(playData.itemPoints, 294 - d, 380, 1.0, font_0123456789_score, 0);
}
} // namespace

void TitleStageController(StageContext* stage) {
    if (stage->STAGE_COUNTER == 1) SpawnTitleSplash();
}

void SpawnTitleSplash() {
    CMover* splash = AllocObject(gameWorld.screenObjects);
    if (splash) {
        splash->InitScaled(320, 240, 0, 0, 1.0, circleLogo);
        splash->update = TitleSplashUpdate;
        splash->draw = DrawObjectFaded;
        splash->fade = 255;
    }
    gameWorld.PlayBgm(MUSIC_TITLE);
    RestoreButtonMasks();
}

void TitleSplashUpdate(CMover* splash) {
    splash->age++;
    // Fade starts at 255. It falls by 4 until age 64, holds until age 128, then rises. It is
    // lowered before the 255 test, so the splash does not end on its first step.
    if (splash->age < SPLASH_FADE_IN_END) splash->ChangeFade(-4);
    if (splash->age > SPLASH_HOLD_END) splash->ChangeFade(4);
    // Only the shot button alone, and only once SHOP_LOGO_SKIP is bought, cuts the splash short.
    if (IsShopRowBought(SHOP_LOGO_SKIP) && inputBits == static_cast<InputBits>(shotMask)) splash->fade = 255;
    if (splash->fade == 255) {
        splash->Vanish();
        OpenTitleMenu();
    }
}

void OpenTitleMenu() {
    CMover* screen = AllocObject(gameWorld.groundParts);
    if (!screen) return;
    screen->InitScaled(0, 0, 0, 0, 1.0, titleScreen03);
    // Both handles hold the title picture; the draw stays for replays' sake.
    if (RandomUpTo(1) == 1) screen->images = titleScreen03_2;
    screen->imageIndex = 0;
    // The zero box and layer 3 keep the menu object a plain full-screen picture.
    screen->boxLeft = screen->boxRight = screen->boxTop = screen->boxBottom = 0;
    screen->layer = TITLE_MENU_LAYER;
    screen->vx = screen->vy = 0;
    screen->update = TitleMenuFadeIn;
    screen->draw = DrawMainMenu;
    screen->fade = 255;
    menuRepeatDelay = MENU_STEP_DELAY;
    ApplySeVolumes();
    // Replay playback is switched off and the replay list is reloaded each time the menu opens.
    replayState = REPLAY_OFF;
    LoadReplays();
    FallBackFromLockedChoices();
}

void TitleMenuFadeIn(CMover* screen) {
    screen->fade -= 2; // unclamped: -1 ends the fade
    if (screen->fade < 0) screen->update = UpdateMainMenu;
    screen->age++;
}

void UpdateMainMenu(CMover* screen) {
    // Left and right switch between the two pages; page 1 has a single row, so vy is forced to 0.
    MenuCursorX(screen, 2);
    const int32_t page = static_cast<int32_t>(screen->vx);
    if (page == 0) MenuCursorY(screen, MAIN_MENU_ROWS);
    else screen->vy = 0;
    if (FreshPress() && DecideHeld()) TakeMainMenuChoice(screen, page, static_cast<int32_t>(screen->vy));
    screen->age++;
}

void DrawMainMenu(CMover* screen) {
    const int32_t page = static_cast<int32_t>(screen->vx);
    const int32_t row = static_cast<int32_t>(screen->vy);
    const double d = page == 0 ? MenuSlideOffset(screen->age) : 0;
    // As fade falls from 255, the menu art appears and the near-black cover drawn last fades away.
    const int32_t shown = 255 - screen->fade;

    SetBlendMode(BLEND_TRANSLUCENT, shown);
    DrawImageAt(0, 0, screen->images[0], 0);
    DrawImageRotated(500, 215, 1.0, 0.0, titleLogoVerInfo[0], 1, 0);
    DrawImageAt(0, 0, titleLogo[0], 1);
    // The logo's glow is drawn again additively at two thirds of PulseAlpha.
    SetBlendMode(BLEND_ADD_LIGHT, PulseAlpha(screen->age, 2) / 3 * 2);
    DrawImageAt(0, 0, titleLogo[0], 1);
    SetBlendMode(BLEND_OPAQUE, 0);

    DrawMenuCursorBar(screen, row, 365, 264, row == MENU_QUIT ? 5 : 12, 0, 27);
    const double a = ArrowBob(screen->age, 16, 50);
    if (page == 1) {
        DrawLeftArrow(350 + a, 350);
        DrawImageRotated(480, 265, 1.0, 0.0, titleMenuFont[10], 1, 0);
    } else {
        DrawRightArrow(600 - a, 350);
        for (int i = 0; i < MAIN_MENU_ROWS; i++)
            DrawImageRotated(static_cast<int>(480 - d), 264 + 27 * i, 1.0, 0.0, titleMenuFont[i], 1, 0);
    }
    DrawPlayTimeAndPoints(screen, d);

    SetBlendMode(BLEND_TRANSLUCENT, screen->fade);
    DrawRect(0, 0, 640, 480, NEAR_BLACK, 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void GameStartTransition(CMover* screen) {
    screen->age++;
    screen->ChangeFade(3);
    // The draw check makes the overlay swap and the LoadStep reset happen only once, when the fade
    // first reaches 255.
    if (screen->fade == 255 && screen->draw != DrawLoadingOverlay) {
        screen->draw = DrawLoadingOverlay;
        LoadStep = 0;
    }
    // The music is scaled by 0.96 on every step of the transition; after 10 steps it is about 0.66
    // of where it started.
    gameWorld.ScaleMusicVolume(GAME_START_MUSIC_FACTOR);
    if (screen->draw != DrawLoadingOverlay) return;
    screen->timer = LoadPercent();
    if (!SoundsLoaded) {
        LoadAssetStep(ASSET_SET_SOUNDS);
    } else {
        // The menu object is removed before the mode select opens.
        screen->Vanish();
        OpenModeSelect();
    }
}

void ReturnToMainMenu(CMover* screen, int32_t row) {
    // Only update, draw and the row change; page, age and fade stay as the sub-screen left them.
    screen->update = UpdateMainMenu;
    screen->draw = DrawMainMenu;
    screen->vy = row;
}

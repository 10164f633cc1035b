// The way into the game: the title's stage controller, the splash, the main
// menu with its eight rows and second page, the game start, and the way back
// to the title after a run. One object of groundParts (layer 3) serves the
// main menu and every screen opened from it by swapping update and draw.
#pragma once
#include <cstdint>

class CMover;
struct StageContext;

// Main-menu rows of page 0, also the row a sub-screen returns to.
enum MainMenuRow : int32_t {
    MENU_START = 0,
    MENU_SHOP = 1,
    MENU_STAGE_SELECT = 2,
    MENU_OPTIONS = 3,
    MENU_KEY_CONFIG = 4,
    MENU_RANKING = 5,
    MENU_SOUND_TEST = 6,
    MENU_QUIT = 7,
};
constexpr int32_t MAIN_MENU_ROWS = 8;

// Spawns the splash on the menu scene's second frame.
void TitleStageController(StageContext* stage);
void SpawnTitleSplash();
void TitleSplashUpdate(CMover* splash);
void OpenTitleMenu();
void TitleMenuFadeIn(CMover* screen);
void UpdateMainMenu(CMover* screen);
void DrawMainMenu(CMover* screen);
void GameStartTransition(CMover* screen);
// A sub-screen hands the object back to the main menu on its own row.
void ReturnToMainMenu(CMover* screen, int32_t row);

#include "frontend/stand_ins.h"

#include "core/main_loop.h"
#include "core/run_state.h"
#include "frontend/continue_screen.h"
#include "frontend/name_entry.h"
#include "frontend/title_menu.h"

void UpdateUnlockShop(CMover* screen) { ReturnToMainMenu(screen, MENU_SHOP); }
void DrawUnlockShop(CMover* screen) { DrawMainMenu(screen); }
void WaitStageSelectLoad(CMover* screen) { ReturnToMainMenu(screen, MENU_STAGE_SELECT); }
void UpdateOptionMenu(CMover* screen) { ReturnToMainMenu(screen, MENU_OPTIONS); }
void DrawOptionMenu(CMover* screen) { DrawMainMenu(screen); }
void UpdateKeyConfig(CMover* screen) { ReturnToMainMenu(screen, MENU_KEY_CONFIG); }
void DrawKeyConfig(CMover* screen) { DrawMainMenu(screen); }
void UpdateRankingView(CMover* screen) { ReturnToMainMenu(screen, MENU_RANKING); }
void DrawRankingView(CMover* screen) { DrawMainMenu(screen); }
void UpdateSoundTest(CMover* screen) { ReturnToMainMenu(screen, MENU_SOUND_TEST); }
void DrawSoundTest(CMover* screen) { DrawMainMenu(screen); }
void UpdateReplayList(CMover* screen) {
    if (screen->factorY == 2) { // opened from the continue screen
        screen->update = UpdateContinueScreen;
        screen->draw = DrawContinueScreen;
        screen->vy = 1;
    } else {
        ReturnToMainMenu(screen, MENU_START);
    }
}
void DrawReplayList(CMover*) {}
void StartPartialEnding(int32_t) {
    gameWorld.scene = MenuWorldFrame;
    BeginNameEntry();
}
void StartAllClearEnding() {
    ResetWorld();
    currentStage = 999;
    OpenContinueScreen(1);
}
void EndingController(StageContext*) {}

void SpawnIntroSkipPrompt() {}

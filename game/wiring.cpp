/*
 * Fills the engine's gameHooks table with this game's functions, so code in core reaches the
 * player, enemies, stages, frontend and presentation only through these slots. Lambdas adapt
 * member functions of CMyShip, COption, CMyShot and CEnemyBullet to the plain slot signatures.
 * playBgm forwards to gameWorld. main runs this before WinMain, so every slot is set before the
 * loop starts.
 */
#include "game/wiring.h"

#include "core/hooks.h"
#include "enemies/bullet_cancel.h"
#include "enemies/muzzle_flashes.h"
#include "enemies/spawning.h"
#include "frontend/continue_screen.h"
#include "frontend/name_entry.h"
#include "frontend/pause_menu.h"
#include "frontend/shop_table.h"
#include "frontend/stage_clear.h"
#include "frontend/takeoff_skip.h"
#include "frontend/title_menu.h"
#include "player/rewards.h"
#include "presentation/captions.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/loading_screens.h"
#include "presentation/particles.h"
#include "presentation/score_display.h"
#include "stages/final_boss.h"
#include "stages/stage5_objects.h"
#include "stages/stage_sections.h"

void InstallGameHooks() {
    GameHooks& h = gameHooks;

    h.startupLoadingScene = StartupLoadingScene;
    h.drawGameHud = DrawGameHud;
    h.drawLockSight = DrawLockSight;
    // The track request goes to the global gameWorld, and its return value is passed back.
    h.playBgm = [](int track) { return gameWorld.PlayBgm(track); };
    h.showPickupCaption = ShowPickupCaption;
    h.spawnExplosion = SpawnExplosion;
    h.spawnEffect = SpawnEffect;
    h.effectGrowFade = EffectGrowFade;
    h.scatterParticles = ScatterParticles;

    // Each ship and option hook takes the object as a pointer and calls the member on it.
    h.initShip = [](CMyShip* ship, int32_t type) { ship->Init(type); };
    h.updateShip = [](CMyShip* ship) { ship->UpdateStep(); };
    h.powerUpShip = [](CMyShip* ship) { ship->PowerUp(); };
    h.addBreakGauge = [](CMyShip* ship, double amount) { ship->AddBreakGauge(amount); };
    h.initOption = [](COption* option, int32_t index) { option->Init(index); };
    h.shipRespawnWait = ShipRespawnWait;
    h.freezeShip = FreezeShip;
    h.shotHitEnemy = [](CMyShot* shot, CMover* target) { shot->HitEnemy(target); };
    h.dropDestructionItems = DropDestructionItems;
    h.awardDestruction = AwardDestruction;

    // The source and count are passed through unchanged to the bullet's Cancel.
    h.cancelBullet = [](CEnemyBullet* bullet, CMover* source, int32_t count) {
        bullet->Cancel(source, count);
    };
    h.cancelBullets = CancelBullets;
    h.spawnShipMuzzleFlash = SpawnShipMuzzleFlash;
    h.spawnOptionMuzzleFlash = SpawnOptionMuzzleFlash;
    h.spawnPlayerMuzzleFlash = SpawnPlayerMuzzleFlash;
    h.startStage = StartStage;
    h.quitToTitle = QuitToTitle;

    // Slot i holds the start controller of stage i + 1; slot 0 gets Stage1IntroController.
    h.stageStartControllers[0] = Stage1IntroController;
    h.stageStartControllers[1] = Stage2StartController;
    h.stageStartControllers[2] = Stage3StartController;
    h.stageStartControllers[3] = Stage4StartController;
    h.stageStartControllers[4] = Stage5StartController;
    h.fallbackStageController = FallbackStageController;
    h.idleStageController = IdleStageController;
    h.finalBossEntryController = FinalBossEntryController;
    h.stage4MidController = Stage4MidController;
    h.stage4LatterHalfController = Stage4LatterHalfController;

    // The frontend slots link the title, shop table, pause, continue, name entry, stage clear and
    // take-off skip screens.
    h.titleStageController = TitleStageController;
    h.buildShopTable = BuildShopTable;
    h.openPauseMenu = OpenPauseMenu;
    h.openContinueScreen = OpenContinueScreen;
    h.beginNameEntry = BeginNameEntry;
    h.startStageClear = StartStageClear;
    // RetryPendingStageClear is the per-step retry for a stage clear that is still waiting for a
    // free screenObjects slot.
    h.retryPendingStageClear = RetryPendingStageClear;
    h.spawnIntroSkipPrompt = SpawnIntroSkipPrompt;
}

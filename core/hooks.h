// The routines of higher libraries that lower code calls or installs. The
// libraries depend one way (platform, archive, core, presentation, player,
// enemies, stages, frontend, game); where a lower routine must reach a higher
// one, it goes through a field here, filled once at start-up by the game
// library's InstallGameHooks, as the world's scene and stage controller are.
// Every field names the routine it holds; none is empty once installed.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/my_ship.h"
#include "core/world.h"
#include "platform/types.h"

struct GameHooks {
    // Presentation: the start-up scene, the score display, music and effects.
    SceneRoutine startupLoadingScene = nullptr;
    void (*drawGameHud)() = nullptr;
    void (*drawLockSight)(CMyShip* ship) = nullptr;
    int (*playBgm)(int track) = nullptr; // gameWorld.PlayBgm
    void (*showPickupCaption)(double x, double y, ImageHandle* images, int32_t kind) = nullptr;
    void (*spawnExplosion)(double x, double y, double vx, double vy, double scale,
                           int32_t framePeriod, int32_t layer, ImageHandle* images) = nullptr;
    CMover* (*spawnEffect)(double x, double y, ImageHandle* images, int32_t frame, int32_t layer,
                           double scale, MoverRoutine behaviour) = nullptr;
    MoverRoutine effectGrowFade = nullptr;
    void (*scatterParticles)(double x, double y, double speed, double frictionX, double frictionY,
                             double scale, ImageHandle* images, int32_t unused,
                             int32_t count) = nullptr;

    // Player: the ship's own steps and states, shot hits and kill rewards.
    void (*initShip)(CMyShip* ship, int32_t type) = nullptr;      // CMyShip::Init
    void (*updateShip)(CMyShip* ship) = nullptr;                  // CMyShip::Update's step
    void (*powerUpShip)(CMyShip* ship) = nullptr;                 // CMyShip::PowerUp
    void (*addBreakGauge)(CMyShip* ship, double amount) = nullptr; // CMyShip::AddBreakGauge
    void (*initOption)(COption* option, int32_t index) = nullptr;  // COption::Init
    ShipRoutine shipRespawnWait = nullptr;
    ShipRoutine freezeShip = nullptr;
    void (*shotHitEnemy)(CMyShot* shot, CMover* target) = nullptr; // CMyShot::HitEnemy
    void (*dropDestructionItems)(CMover* object) = nullptr;
    void (*awardDestruction)(CMover* object) = nullptr;

    // Enemies: bullet cancelling, muzzle flashes, stage start and the way back to the title.
    void (*cancelBullet)(CEnemyBullet* bullet, CMover* source, int32_t count) = nullptr;
    void (*cancelBullets)(CMover* source, int32_t frames, uint8_t homing, int32_t level) = nullptr;
    void (*spawnShipMuzzleFlash)(double x, double y, int32_t degrees, double scale,
                                 int32_t variant, CMyShip* ship) = nullptr;
    void (*spawnOptionMuzzleFlash)(double x, double y, double radians, double scale,
                                   int32_t variant, COption* option) = nullptr;
    void (*spawnPlayerMuzzleFlash)(double x, double y, double angle, double size, int32_t frame,
                                   CMover* owner) = nullptr;
    void (*startStage)(int32_t stage, int32_t startPoint) = nullptr;
    void (*quitToTitle)() = nullptr;

    // Stages: the first section of stages 1 to 5, the one for any other
    // number, and the section that plays nothing.
    StageController stageStartControllers[5] = {};
    StageController fallbackStageController = nullptr;
    StageController idleStageController = nullptr;
    // The section after the stage-5 boss; the stage's bits fly off under it.
    StageController finalBossEntryController = nullptr;
    // The stage-4 battleship section, which zako04 asks about.
    StageController stage4MidController = nullptr;
    // Compared with the installed section (middleEnemy09 casts no shadow
    // in it), never called from below.
    StageController stage4LatterHalfController = nullptr;

    // Front end: the title, menus and screens the loop, the ship and the stages open.
    StageController titleStageController = nullptr;
    int (*buildShopTable)() = nullptr;
    void (*openPauseMenu)() = nullptr;
    void (*openContinueScreen)(uint8_t afterEnding) = nullptr;
    void (*beginNameEntry)() = nullptr;
    void (*startStageClear)() = nullptr;
    void (*retryPendingStageClear)() = nullptr;
    void (*spawnIntroSkipPrompt)() = nullptr;
};

extern GameHooks gameHooks;

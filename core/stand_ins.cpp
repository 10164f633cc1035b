#include "core/stand_ins.h"

#include "core/main_loop.h"
#include "core/run_state.h"

void CMyShip::Init(int32_t type) {
    CMover::Init(0, 0, 0, 0, nullptr);
    processRoutine = ShipProcess;
    hitRoutine = ShipDie;
    drawRoutine = DrawShip;
    shipType = type;
    x = 360;
    y = 400;
    boxLeft = boxRight = boxTop = boxBottom = 4;
    multiplier = 1;
    optionCount = 0;
    lasersInFlight = 0;
    breakState = BREAK_OFF;
    breakGauge = overflowGauge = 0;
}

void CMyShip::ResetForStage() {
    x = 360;
    y = 400;
    multiplier = 1;
    breakState = BREAK_OFF;
}

void CMyShip::Update() {}

void ShipProcess(CMyShip*) {}
void ShipDie(CMyShip*) {}
void ShipRespawnWait(CMyShip*) {}
void DrawShip(CMyShip*) {}

// Ends with the shot's own hit routine, as the real one does.
void CMyShot::HitEnemy(CMover* target) {
    if (shotHit) shotHit(this, target);
}
void CEnemyBullet::Cancel(CMover*, int32_t) { Vanish(); }

void AwardKillScore(CMover*) {}
void DropDestructionItems(CMover*, int32_t, int32_t) {}
void AwardDestruction(CMover*) {}

void ResetRun() { moverSerial = 0; }
bool RecordReplayInput(InputBits) { return true; }
bool PlayReplayInput() { return true; }
void TitleStageController(StageContext*) {}
void BuildShopTable() {}
void OpenPauseMenu() { paused = 1; }
void BeginNameEntry() { ResetWorld(); }
void QuitToTitle() {}
void StartupLoadingScene(GameWorld*) { InitGame(); }

void DrawWorld(GameWorld*) {}
void DrawGameHud() {}

int GameWorld::PlayBgm(int track) { return track >= 0 && track <= 24; }
void GameWorld::ScaleMusicVolume(double) {}
void GameWorld::FadeMusicStep(int) {}

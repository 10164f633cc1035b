#include "core/stand_ins.h"

#include "core/angles.h"
#include "core/main_loop.h"
#include "core/run_state.h"
#include "frontend/continue_screen.h"
#include "frontend/name_entry.h"
#include "frontend/stage_clear.h"
#include "frontend/title_menu.h"

// Only the multiplier's carry and borrow, no best-multiplier record.
void CMyShip::AddMultiplier(int32_t h) {
    if (gameMode == MODE_SIMPLE || (h < 0 && multiplier == 1)) return;
    multiplierHundredths += h;
    while (multiplierHundredths < 0) {
        multiplier--;
        multiplierHundredths += 99;
        if (multiplier < 2) {
            multiplier = 1;
            multiplierHundredths = 0;
        }
    }
    while (multiplierHundredths > 99) {
        if (multiplier < 99999) multiplier++;
        multiplierHundredths -= 99;
    }
}
// Only the plain rise at every level, capped at the full gauge.
void CMyShip::AddBreakGauge(double amount) {
    if (breakState == DOUBLE_BREAK_STARTING || breakState == DOUBLE_BREAK_MODE) return;
    breakGauge += amount;
    if (breakGauge > 4608) breakGauge = 4608;
}
void CMyShip::UpdateLocks() {}
void COption::Init(int32_t i) {
    CMover::Init(gameWorld.playerShip.x, gameWorld.playerShip.y, 0, 0, nullptr);
    angle = DegToRad(270);
    index = i;
    optionProcess = OptionIdle;
}
void COption::Activate() {
    CMyShip& ship = gameWorld.playerShip;
    Init(ship.optionCount++);
    altitude = ship.altitude;
}
void OptionReappear(COption*) {}
void OptionIdle(COption*) {}
void StartBreakMode(int32_t) {}
void StartDoubleBreak() {}
void StartBreakBurst(int32_t) {}
void OnLockRelease(CMyShip*) {}
void OnLockReleaseType2(CMyShip*) {}

void SpawnShotHitStar(double, double) {}
void SpawnSmallStar(double, double, double, double) {}
void SpawnShotHitSpark(double, double, double, double, int32_t) {}
void SpawnBreakHitBlast(double, double, double, double) {}
void SpawnSpark(double, double, double, double, double, double, double, ImageHandle*) {}
void ScatterSparksSpread(double, double, int32_t, int32_t, double, double, double, ImageHandle*,
                         int32_t) {}
void SpawnShipExplosion(double, double, double, double) {}
void SpawnShipMuzzleFlash(double, double, int32_t, double, int32_t, CMyShip*) {}
void SpawnOptionMuzzleFlash(double, double, double, double, int32_t, COption*) {}
void ShowPickupCaption(double, double, ImageHandle*, int32_t) {}

void CEnemyBullet::Cancel(CMover*, int32_t) { Vanish(); }

void DropDestructionItems(CMover*, int32_t, int32_t) {}
void AwardDestruction(CMover*) {}

void Stage4StartController(StageContext*) {}
void Stage5StartController(StageContext*) {}

void SpawnExplosion(double, double, double, double, double, int32_t, int32_t, ImageHandle*) {}
CMover* SpawnEffect(double, double, ImageHandle*, int32_t, int32_t, double, MoverRoutine) {
    return nullptr;
}
void EffectGrowFade(CMover*) {}
void ScatterParticles(double, double, double, double, double, double, ImageHandle*, int32_t,
                      int32_t) {}
ImageHandle endingScreen[1] = {-1};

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

CMover* SpawnEffectBright(double, double, ImageHandle*, int32_t, int32_t, double, MoverRoutine) {
    return nullptr;
}
void EffectBurst(CMover*) {}
void SpawnScorePopup(CMover*, int32_t) {}
void ShowBonusCaption(double, double, const char*, CMover*) {}

namespace {
constexpr int32_t TALLY_STEP = 1111000;
void BonusTallyUpdate(CMover* tally) {
    CMover* owner = tally->parent;
    if (!owner->IsActive() || owner->vy == 99) {
        tally->Vanish();
        return;
    }
    if (owner->vy != 1 && owner->vy != 2) return;
    int32_t move = tally->life;
    int32_t moveHigh = tally->maxLife;
    if (owner->vy == 1 && (tally->maxLife > 0 || tally->life > TALLY_STEP)) {
        moveHigh = 0;
        move = TALLY_STEP;
        if (tally->life < TALLY_STEP) { // borrow a unit
            tally->maxLife--;
            tally->life += 100000000;
        }
    }
    tally->maxLife -= moveHigh;
    tally->life -= move;
    owner->maxLife += moveHigh;
    owner->life += move;
    if (owner->life >= 100000000) {
        owner->life -= 100000000;
        owner->maxLife++;
    }
}
} // namespace
void ShowBonusTally(double x, double y, int32_t high, int32_t low, CMover* owner) {
    CMover* tally = AllocObject(gameWorld.screenObjects);
    if (!tally) return;
    tally->InitScaled(x, y, 0, 0, 1.0, nullptr);
    tally->maxLife = high;
    tally->life = low;
    tally->parent = owner;
    tally->update = BonusTallyUpdate;
}

void DrawGameHud() {}
void DrawLockSight(CMyShip*) {}

int GameWorld::PlayBgm(int track) {
    if (track < 0 || track > 24) return 0;
    standInStageCalls.lastBgmTrack = track;
    return 1;
}
void GameWorld::ScaleMusicVolume(double) {}
void GameWorld::FadeMusicStep(int) { standInStageCalls.musicFadeSteps++; }

StandInStageCalls standInStageCalls;

CMover* SpawnTileLayer(double, double, double, double, double, ImageHandle*, int32_t, int32_t,
                       int32_t) {
    return nullptr;
}
CMover* SpawnMapStrip(double, double, ImageHandle*, int32_t, int32_t, MoverRoutine, double) {
    return nullptr;
}
CMover* SpawnMapStripAlt(double, double, ImageHandle*, int32_t, int32_t, MoverRoutine, double) {
    return nullptr;
}
CMover* SpawnMapStripToBottom(double, double, ImageHandle*, int32_t, MoverRoutine, double) {
    return nullptr;
}
CMover* SpawnMapStripToBottomFloor(double, double, ImageHandle*, int32_t, MoverRoutine, double) {
    return nullptr;
}
CMover* SpawnTileGrid(double, double, ImageHandle*, int32_t, int32_t, int32_t, MoverRoutine) {
    return nullptr;
}
CMover* SpawnSmokeLayer(double, double, double, double) { return nullptr; }
CMover* SpawnLoopingStrip(double, double, ImageHandle*, int32_t, int32_t) { return nullptr; }
CMover* SpawnGradationStrip(double, double, ImageHandle*) { return nullptr; }
void FollowStageScroll(CMover*) {}
void ScrollStage1Layer(CMover*) {}
void ScrollLayerTimed(CMover*) {}
void Stage2LayerFadeOut(CMover*) {}
void Stage2OverlayFadeOut(CMover*) {}
void Stage3SmokeGridUpdate(CMover*) {}

void SpawnCloudPuff(double, double, double, double, double, int32_t, int32_t, ImageHandle*,
                    int32_t) {}
void SpawnWaterSplash(double, double, double, double, double, int32_t) {}
void SpawnFireSmoke(double, double, double, double, double, int32_t) {}
void SpawnExplosionBurst(double, double, double, double, int32_t) {}
void ScatterParticlesXY(double, double, double, double, double, double, double, ImageHandle*,
                        int32_t, int32_t) {}
void SpawnScreenFlash(ScreenColor, int32_t, double, int32_t) {}
void SpawnTireTrace(double, double, int32_t, int32_t) {}
CMover* AttachShadow(CMover*, double, int32_t) { return nullptr; }
CMover* AttachShipShadow(CMover*, double, int32_t, double, double) { return nullptr; }
void AttachTargetMark(CMover*, double, double) {}
void AttachBlastLine(CMover*, double, double, double, double, int32_t) {}
void ShowBossWarning() { standInStageCalls.bossWarnings++; }
void SpawnIntroSkipPrompt() {}

CMover* SpawnStar(double, double, double, double, CMover*) { return nullptr; }
// As if the first pickup were taken at once: no reward paid, the stage clear
// starts (and waits for a free slot itself).
void DropBossReward(double, double) { StartStageClear(); }
CMover* AttachHitPart(CMover* owner, int32_t, int32_t, int32_t, uint8_t, uint8_t) { return owner; }
void SpawnBossHpGauge(CMover*) {}
void CancelBullets(CMover*, int32_t, uint8_t, int32_t) {}
CMover* AttachMapPiece(CMover*, double, double, ImageHandle*, int32_t, int32_t) { return nullptr; }
CMover* SpawnZakoFly03(double, double, double, double) { return nullptr; }
CMover* SpawnMiddleEnemy06(double, double, double, double) { return nullptr; }
CMover* SpawnTankCarrier(double, double, double, double) { return nullptr; }

void SpawnStage1BossSubCannon(CMover*, int32_t, int32_t) {}
void SpawnStage1BossMainCannon(CMover*) {}
void AttachStage1BossLeftPart(CMover*, int32_t, int32_t) {}
void AttachStage1BossRightPart(CMover*, int32_t, int32_t) {}
void SpawnStage2MidBoss(double, double) {}
void SpawnStage2Boss(double, double) {}
void SpawnStage3MidBoss(double, double) {}
void SpawnStage3Boss(double, double) {}
void Stage3PathSideDrift(CMover*) {}

// Unloaded (-1) until the stage asset lists fill them.
#define UNLOADED_TABLE(name, n) \
    ImageHandle name[n];        \
    static const bool name##Unloaded = [] { \
        for (ImageHandle& h : name) h = -1; \
        return true;                        \
    }();
UNLOADED_TABLE(bg_seaChip01, 128)
UNLOADED_TABLE(bg_seaChip02, 128)
UNLOADED_TABLE(bg_seaChip03, 128)
UNLOADED_TABLE(bg_building, 64)
UNLOADED_TABLE(bg_buildingShadow, 64)
UNLOADED_TABLE(bg_building2, 32)
UNLOADED_TABLE(bg_buildingShadow2, 32)
UNLOADED_TABLE(bg_boss, 100)
UNLOADED_TABLE(bg_building2_bossCarrier, 1)
UNLOADED_TABLE(bg_building2_bossHatchShutter, 2)
UNLOADED_TABLE(bg_building2_bossHatchCover, 6)
UNLOADED_TABLE(cloud01, 4)
UNLOADED_TABLE(submarine, 2)
UNLOADED_TABLE(submarine_3D, 1)
UNLOADED_TABLE(submarine_catapalt, 1)
UNLOADED_TABLE(submarine_open, 8)
UNLOADED_TABLE(stage01_middleBoss_base, 1)
UNLOADED_TABLE(stage01_middleBoss_base_shadow, 1)
UNLOADED_TABLE(floor_half, 54)
UNLOADED_TABLE(stage02_3D_shadow, 144)
UNLOADED_TABLE(stage02_3D_building, 144)
UNLOADED_TABLE(sunLight, 1)
UNLOADED_TABLE(lastbg, 8)
UNLOADED_TABLE(bossLoopBg, 4)
UNLOADED_TABLE(gradationScreen01, 1)
UNLOADED_TABLE(back_zenhan, 160)
UNLOADED_TABLE(back_kouhan, 160)
UNLOADED_TABLE(floor01, 50)
UNLOADED_TABLE(floor02, 58)
UNLOADED_TABLE(floor02_shadow, 58)
UNLOADED_TABLE(side01, 561)
UNLOADED_TABLE(stage03_3D_smork, 561)
UNLOADED_TABLE(stage03_3D_screen01, 7)
UNLOADED_TABLE(bossLoopBG_01, 10)
#undef UNLOADED_TABLE

#include "presentation/stand_ins.h"

void SpawnExplosion(double, double, double, double, double, int32_t, int32_t, ImageHandle*) {}
CMover* SpawnEffect(double, double, ImageHandle*, int32_t, int32_t, double, MoverRoutine) {
    return nullptr;
}
void EffectGrowFade(CMover*) {}
void ScatterParticles(double, double, double, double, double, double, ImageHandle*, int32_t,
                      int32_t) {}
CMover* SpawnEffectBright(double, double, ImageHandle*, int32_t, int32_t, double, MoverRoutine) {
    return nullptr;
}
void EffectBurst(CMover*) {}

void SpawnShotHitSpark(double, double, double, double, int32_t) {}
void SpawnBreakHitBlast(double, double, double, double) {}
void SpawnSpark(double, double, double, double, double, double, double, ImageHandle*) {}
void ScatterSparksSpread(double, double, int32_t, int32_t, double, double, double, ImageHandle*,
                         int32_t) {}
void SpawnShipExplosion(double, double, double, double) {}
void ShowPickupCaption(double, double, ImageHandle*, int32_t) {}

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

#include "presentation/stand_ins.h"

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

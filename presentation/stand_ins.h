// Routines of the presentation whose real versions are still being built.
// Each has the smallest body that lets the loop run; the real one replaces
// it here (list kept in the README's developer notes).
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/my_ship.h"
#include "core/world.h"
#include "platform/types.h"

// Drawing.
void DrawGameHud();
void DrawLockSight(CMyShip* ship);

// Music track numbers of the stages.
enum MusicTrack : int {
    MUSIC_STAGE1 = 2,
    MUSIC_STAGE1_BOSS = 3,
    MUSIC_STAGE2 = 4,
    MUSIC_STAGE2_BOSS = 5,
    MUSIC_STAGE3 = 6,
    MUSIC_STAGE3_BOSS = 7,
    MUSIC_UL_STAGE1 = 19,
    MUSIC_UL_STAGE2 = 20,
    MUSIC_UL_STAGE3 = 21,
};

// What the stage sections asked of the music stand-ins, so their cues can be
// checked before the real routines exist.
struct StandInStageCalls {
    int32_t lastBgmTrack = -1;
    int32_t musicFadeSteps = 0;
};
extern StandInStageCalls standInStageCalls;

// Background layers and their behaviours.
CMover* SpawnTileLayer(double x, double y, double vx, double vy, double parallax,
                       ImageHandle* tiles, int32_t layer, int32_t columns, int32_t rows);
CMover* SpawnMapStrip(double x, double y, ImageHandle* slices, int32_t layer, int32_t count,
                      MoverRoutine behaviour, double parallax);
CMover* SpawnMapStripAlt(double x, double y, ImageHandle* slices, int32_t layer, int32_t count,
                         MoverRoutine behaviour, double parallax);
CMover* SpawnMapStripToBottom(double x, double y, ImageHandle* slices, int32_t layer,
                              MoverRoutine behaviour, double parallax);
CMover* SpawnMapStripToBottomFloor(double x, double y, ImageHandle* slices, int32_t layer,
                                   MoverRoutine behaviour, double parallax);
CMover* SpawnTileGrid(double x, double y, ImageHandle* cells, int32_t columns, int32_t rows,
                      int32_t layer, MoverRoutine behaviour);
CMover* SpawnSmokeLayer(double x, double y, double vx, double vy);
CMover* SpawnLoopingStrip(double x, double y, ImageHandle* images, int32_t count,
                          int32_t startFaded);
CMover* SpawnGradationStrip(double x, double y, ImageHandle* images);
void FollowStageScroll(CMover* layer);
void ScrollStage1Layer(CMover* layer);
void ScrollLayerTimed(CMover* layer);
void Stage2LayerFadeOut(CMover* layer);
void Stage2OverlayFadeOut(CMover* layer);
void Stage3SmokeGridUpdate(CMover* layer);

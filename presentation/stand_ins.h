// Routines of the presentation whose real versions are still being built.
// Each has the smallest body that lets the loop run; the real one replaces
// it here (list kept in the README's developer notes).
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/my_ship.h"
#include "core/world.h"
#include "platform/types.h"

// Explosions, effects and debris.
void SpawnExplosion(double x, double y, double vx, double vy, double scale, int32_t framePeriod,
                    int32_t layer, ImageHandle* images);
CMover* SpawnEffect(double x, double y, ImageHandle* images, int32_t frame, int32_t layer,
                    double scale, MoverRoutine behaviour);
void EffectGrowFade(CMover* effect);
void ScatterParticles(double x, double y, double speed, double frictionX, double frictionY,
                      double scale, ImageHandle* images, int32_t unused, int32_t count);
CMover* SpawnEffectBright(double x, double y, ImageHandle* images, int32_t frame, int32_t layer,
                          double scale, MoverRoutine behaviour);
void EffectBurst(CMover* effect);

// Sparks, blasts and captions of the ship and its shots.
void SpawnShotHitSpark(double x, double y, double vx, double vy, int32_t sparksOnly);
void SpawnBreakHitBlast(double x, double y, double vx, double vy);
void SpawnSpark(double x, double y, double vx, double vy, double frictionX, double frictionY,
                double scale, ImageHandle* images);
void ScatterSparksSpread(double x, double y, int32_t spreadX, int32_t spreadY, double frictionX,
                         double frictionY, double scale, ImageHandle* images, int32_t count);
void SpawnShipExplosion(double x, double y, double vx, double vy);
void ShowPickupCaption(double x, double y, ImageHandle* images, int32_t kind);

// Captions and pop-ups of the screens.
void SpawnScorePopup(CMover* object, int32_t value);
void ShowBonusCaption(double x, double y, const char* text, CMover* owner);
// Moves its value into the owner's total (maxLife high, life low) while the
// owner's vy is 1 (1,111,000 a frame) or 2 (all at once).
void ShowBonusTally(double x, double y, int32_t high, int32_t low, CMover* owner);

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

// What the stage sections asked of the music and banner stand-ins, so their
// cues can be checked before the real routines exist.
struct StandInStageCalls {
    int32_t lastBgmTrack = -1;
    int32_t musicFadeSteps = 0;
    int32_t bossWarnings = 0;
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

// Effects, marks and banners of the stages.
void SpawnCloudPuff(double x, double y, double vx, double vy, double scale, int32_t layer,
                    int32_t fade, ImageHandle* images, int32_t frame);
void SpawnWaterSplash(double x, double y, double vx, double vy, double scale,
                      int32_t framePeriod);
void SpawnFireSmoke(double x, double y, double vx, double vy, double scale, int32_t layer);
void SpawnExplosionBurst(double x, double y, double vx, double vy, int32_t layer);
void ScatterParticlesXY(double x, double y, double speedX, double speedY, double frictionX,
                        double frictionY, double scale, ImageHandle* images, int32_t unused,
                        int32_t count);
void SpawnScreenFlash(ScreenColor colour, int32_t startFade, double fadeStep, int32_t layer);
void SpawnTireTrace(double x, double y, int32_t layer, int32_t fade);
CMover* AttachShadow(CMover* owner, double scale, int32_t layer);
CMover* AttachShipShadow(CMover* owner, double scale, int32_t layer, double dx, double dy);
void AttachTargetMark(CMover* owner, double dx, double dy);
void AttachBlastLine(CMover* owner, double dx, double dy, double angle, double scale,
                     int32_t layer);
void ShowBossWarning();

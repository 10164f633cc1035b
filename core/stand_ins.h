// Routines the game core calls whose real versions belong to parts of the
// game still being built. Each has the smallest body that lets the loop run;
// the real one replaces it here (list kept in the README's developer notes).
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/mover.h"
#include "core/my_ship.h"
#include "core/world.h"
#include "platform/types.h"
#include "stages/stage_sections.h"

// Options, break modes, lock-on and release volleys of the ship.
void OptionReappear(COption* option);
void OptionIdle(COption* option);
void StartBreakMode(int32_t duration);
void StartDoubleBreak();
void StartBreakBurst(int32_t duration);
void OnLockRelease(CMyShip* ship);
void OnLockReleaseType2(CMyShip* ship);

// Stars, sparks, blasts, flashes and captions of the ship and its shots.
void SpawnShotHitStar(double x, double y);
void SpawnSmallStar(double x, double y, double vx, double vy);
void SpawnShotHitSpark(double x, double y, double vx, double vy, int32_t sparksOnly);
void SpawnBreakHitBlast(double x, double y, double vx, double vy);
void SpawnSpark(double x, double y, double vx, double vy, double frictionX, double frictionY,
                double scale, ImageHandle* images);
void ScatterSparksSpread(double x, double y, int32_t spreadX, int32_t spreadY, double frictionX,
                         double frictionY, double scale, ImageHandle* images, int32_t count);
void SpawnShipExplosion(double x, double y, double vx, double vy);
void SpawnShipMuzzleFlash(double x, double y, int32_t degrees, double scale, int32_t variant,
                          CMyShip* ship);
void SpawnOptionMuzzleFlash(double x, double y, double radians, double scale, int32_t variant,
                            COption* option);
void ShowPickupCaption(double x, double y, ImageHandle* images, int32_t kind);

// Rewards of a kill.
void DropDestructionItems(CMover* object, int32_t a, int32_t b);
void AwardDestruction(CMover* object);

// Stage and screen flow.
// First sections of the stages.
void Stage4StartController(StageContext* stage);
void Stage5StartController(StageContext* stage);

// Explosions, effects and debris.
void SpawnExplosion(double x, double y, double vx, double vy, double scale, int32_t framePeriod,
                    int32_t layer, ImageHandle* images);
CMover* SpawnEffect(double x, double y, ImageHandle* images, int32_t frame, int32_t layer,
                    double scale, MoverRoutine behaviour);
void EffectGrowFade(CMover* effect);
void ScatterParticles(double x, double y, double speed, double frictionX, double frictionY,
                      double scale, ImageHandle* images, int32_t unused, int32_t count);
extern ImageHandle endingScreen[1];

// Screens opened from the main menu, and the endings: each hands back at once
// (a sub-screen to its main-menu row, the replay list of the continue screen
// to its REPLAY SAVE row; the endings go on to the name entry).
void UpdateUnlockShop(CMover* screen);
void DrawUnlockShop(CMover* screen);
void WaitStageSelectLoad(CMover* screen);
void UpdateOptionMenu(CMover* screen);
void DrawOptionMenu(CMover* screen);
void UpdateKeyConfig(CMover* screen);
void DrawKeyConfig(CMover* screen);
void UpdateRankingView(CMover* screen);
void DrawRankingView(CMover* screen);
void UpdateSoundTest(CMover* screen);
void DrawSoundTest(CMover* screen);
void UpdateReplayList(CMover* screen);
void DrawReplayList(CMover* screen);
void StartPartialEnding(int32_t route);
void StartAllClearEnding();
void EndingController(StageContext* stage);

// Effects and captions of the screens.
CMover* SpawnEffectBright(double x, double y, ImageHandle* images, int32_t frame, int32_t layer,
                          double scale, MoverRoutine behaviour);
void EffectBurst(CMover* effect);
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
void SpawnIntroSkipPrompt();

// Items, rewards and enemy support of the boss fights.
CMover* SpawnStar(double x, double y, double vx, double vy, CMover* source);
void DropBossReward(double x, double y);
CMover* AttachHitPart(CMover* owner, int32_t dx, int32_t dy, int32_t lockLimit, uint8_t airPool,
                      uint8_t noScroll);
void SpawnBossHpGauge(CMover* owner);
void CancelBullets(CMover* source, int32_t frames, uint8_t homing, int32_t level);
CMover* AttachMapPiece(CMover* parent, double dx, double dy, ImageHandle* images, int32_t frame,
                       int32_t layer);
CMover* SpawnZakoFly03(double x, double y, double vx, double vy);
CMover* SpawnMiddleEnemy06(double x, double y, double vx, double vy);
CMover* SpawnTankCarrier(double x, double y, double vx, double vy);

// Guns and parts of the stage 1 boss, mid-bosses and bosses of stages 2
// and 3, and the stage 3 walker path.
void SpawnStage1BossSubCannon(CMover* body, int32_t dx, int32_t dy);
void SpawnStage1BossMainCannon(CMover* body);
void AttachStage1BossLeftPart(CMover* body, int32_t dx, int32_t dy);
void AttachStage1BossRightPart(CMover* body, int32_t dx, int32_t dy);
void SpawnStage2MidBoss(double x, double y);
void SpawnStage2Boss(double x, double y);
void SpawnStage3MidBoss(double x, double y);
void SpawnStage3Boss(double x, double y);
void Stage3PathSideDrift(CMover* walker);

// Stage image tables (the stage asset lists).
extern ImageHandle bg_seaChip01[128], bg_seaChip02[128], bg_seaChip03[128];
extern ImageHandle bg_building[64], bg_buildingShadow[64], bg_building2[32],
    bg_buildingShadow2[32], bg_boss[100];
extern ImageHandle bg_building2_bossCarrier[1], bg_building2_bossHatchShutter[2],
    bg_building2_bossHatchCover[6];
extern ImageHandle cloud01[4];
extern ImageHandle submarine[2], submarine_3D[1], submarine_catapalt[1], submarine_open[8];
extern ImageHandle stage01_middleBoss_base[1], stage01_middleBoss_base_shadow[1];
extern ImageHandle floor_half[54], stage02_3D_shadow[144], stage02_3D_building[144];
extern ImageHandle sunLight[1], lastbg[8], bossLoopBg[4], gradationScreen01[1];
extern ImageHandle back_zenhan[160], back_kouhan[160], floor01[50], floor02[58],
    floor02_shadow[58], side01[561], stage03_3D_smork[561], stage03_3D_screen01[7],
    bossLoopBG_01[10];

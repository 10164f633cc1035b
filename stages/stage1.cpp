// Stage 1's sections: the intro with the take-off out of the sea, the main
// section (frame-keyed) up to the boss area, and the boss fight.
#include <algorithm>

#include "core/common_assets.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/play_data.h"
#include "core/replay.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "enemies/scenery.h"
#include "platform/random.h"
#include "player/options.h"
#include "presentation/background_layers.h"
#include "presentation/banners_flashes.h"
#include "presentation/music.h"
#include "presentation/shadows_marks.h"
#include "stages/stage1_objects.h"
#include "stages/stage1_schedule.h"
#include "stages/stage_sections.h"

namespace {

// Index in playData.shopFlags whose value 1 offers the take-off skip.
constexpr int SHOP_ROW_TAKEOFF_SKIP = 4;
// The main section's scroll steps are single precision.
constexpr double SCROLL_STEP_SLOW = 0.01f;
constexpr double SCROLL_STEP_FAST = 0.02f;

// Zeroes the counter and scrollY so the main section's frame keys count from its own first frame.
void HandOverToMain(StageContext* stage) {
    world.stageController = Stage1MainController;
    stage->STAGE_COUNTER = 0;
    stage->scrollY = 0;
}

// One cloud puff racing down past the carrier; x is drawn last.
void SprayPuff(int32_t xHi, int32_t xLo) {
    // Scale is a tenth of a draw between 10 and 30, and vy is a tenth of a draw between 80 and
    // 140; the puff starts at y -200.
    const int32_t frame = RandomUpTo(3);
    const int32_t fade = RandomRange(50, 0);
    const double scale = RandomRange(30, 10) / 10.0;
    const double vy = RandomRange(140, 80) / 10.0;
    const int32_t x = RandomRange(xHi, xLo);
    SpawnCloudPuff(x, -200, 0, vy, scale, 4, fade, cloud01, frame);
}

// The ship flies in from the carrier and is shaken by the rushing scroll.
void TakeoffShip(StageContext* stage) {
    CMyShip& ship = world.playerShip;
    const int32_t f = stage->STAGE_COUNTER;
    if (f == 15 && gameMode != MODE_UNLIMITED) PlaySe(directSounds[19]); // SeaD@11
    if (f == 5) SpawnTakeoffSubmarine(510, 390);
    if (f == 882) ReleaseLaunchedShip();
    // Steps 883 to 903 are 21 steps, which add 21 to altitude and -42 to y.
    if (882 < f && f < 904) {
        ship.altitude += 1;
        ship.y -= 2;
    }
    // From step 884 the ship drifts by (scrollVY - 4) / 8, which is zero once the scroll is down
    // to 4. It also shakes by up to about scrollVY / 15 each way; at scrollVY 6 that is a 0.25
    // drift and up to 0.4 of shake.
    if (f > 883) {
        ship.y += (stage->scrollVY - 4) / 8;
        const int32_t a = RandomRange(static_cast<int32_t>(stage->scrollVY),
                                      static_cast<int32_t>(-stage->scrollVY));
        const int32_t b = RandomRange(static_cast<int32_t>(stage->scrollVY),
                                      static_cast<int32_t>(-stage->scrollVY));
        ship.x += a / 15.0;
        ship.y += b / 15.0;
    }
    // The clamp comes after the shake, so the shake cannot push the ship outside x 174..546 or
    // past y 455.
    ship.y = std::min(ship.y, 455.0);
    ship.x = std::max(std::min(ship.x, 546.0), 174.0);
    // From step 961 to 1179 the scroll loses 0.6% per step, with a floor of 4.
    if (960 < f && f < 1180) {
        stage->scrollVY *= 0.994;
        if (stage->scrollVY < 4) stage->scrollVY = 4;
    }
    if (f == 1020) PlaySe(directSounds[4]); // goro03
    // Control goes back to the player at step 1100. The trails are filled with the current
    // position, all ten options are re-initialised, and the first two get their altitude and
    // shadow.
    if (f == 1100) {
        ship.processRoutine = ShipProcess;
        std::fill(std::begin(ship.trailX), std::end(ship.trailX), ship.x);
        std::fill(std::begin(ship.trailY), std::end(ship.trailY), ship.y);
        ship.optionCount = 2;
        for (int i = 0; i < 10; i++) ship.options[i].Init(i);
        for (int i = 0; i < 2; i++) {
            ship.options[i].altitude = ship.altitude - 10;
            AttachShipShadow(&ship.options[i], 0.5, 0, 0, 0);
        }
    }
    if (f > 1200) HandOverToMain(stage);
}

// The boss area laid on the map as the scroll would have brought it in by
// frame 7657, for a start at the boss.
void JumpToBoss(StageContext* stage) {
    // The counter and scrollY are set to where the schedule would be. stageStartPoint is cleared
    // so that later calls run the schedule instead of jumping again.
    stage->STAGE_COUNTER = 7657;
    stage->scrollY = 9876;
    stage->stagePhase = 4;
    stage->scrollVY = 0.6;
    for (int i = 0; i < 3; i++) world.backgroundLayers[i].Vanish();
    const double sx = stage->scrollX;
    SpawnMapStripToBottomFloor(sx + 70, -313.56, bg_buildingShadow2, 2, FollowStageScroll, 1);
    SpawnMapStripToBottom(sx + 70, -313.56, bg_building2, 2, FollowStageScroll, 1);
    SpawnMapObject(sx + 363, 96.44, bg_building2_bossCarrier, 0, 1, 1, 2, 0);
    SpawnMapObject(sx + 301, -86.56, bg_building2_bossHatchShutter, 0, 1, 1, 4, 0);
    SpawnMapObject(sx + 429, -86.56, bg_building2_bossHatchShutter, 1, 1, 1, 4, 0);
    SpawnMapStripToBottom(sx + 70, -166.56, bg_building2_bossHatchCover, 4, FollowStageScroll, 1);
    stageStartPoint = 0;
}

void LayBossArea(StageContext* stage) {
    const double sx = stage->scrollX;
    // Laid at frame 5249 at y -3000 and moved by FollowStageScroll; JumpToBoss lays the same
    // pieces already at their later positions.
    SpawnMapStrip(sx + 70, -3000, bg_buildingShadow2, 2, 32, FollowStageScroll, 1);
    SpawnMapStripAlt(sx + 70, -3000, bg_building2, 2, 32, FollowStageScroll, 1);
    SpawnMapObject(sx + 363, -2590, bg_building2_bossCarrier, 0, 1, 1, 2, 0);
    SpawnMapObject(sx + 301, -2773, bg_building2_bossHatchShutter, 0, 1, 1, 4, 0);
    SpawnMapObject(sx + 429, -2773, bg_building2_bossHatchShutter, 1, 1, 1, 4, 0);
}

bool TrySpawnBoss(StageContext* stage) {
    // False when SpawnStage1Boss finds no free groundEnemies slot.
    return SpawnStage1Boss(stage->scrollX + 362, 250) != nullptr;
}

} // namespace

void Stage1IntroController(StageContext* stage) {
    CMyShip& ship = world.playerShip;
    const int32_t f = stage->STAGE_COUNTER;
    // Frame 1 sets scroll 3, adds the sea tile layer (another chip set in UNLIMITED) and the
    // building strips moved by ScrollStage1Layer.
    if (f == 1) {
        StartReplayRecording();
        ClearDueBossSpawn();
        stage->scrollVY = 3;
        SpawnTileLayer(170, 0, 0.1, 0.05, 1,
                       gameMode == MODE_UNLIMITED ? bg_seaChip03 : bg_seaChip01, 1, 16, 8);
        SpawnMapStrip(70, -4468, bg_buildingShadow, 2, 64, ScrollStage1Layer, 1);
        SpawnMapStripAlt(70, -4468, bg_building, 2, 64, ScrollStage1Layer, 1);
        // For a start at the beginning, the first two options are hidden and idle; TakeoffShip
        // brings them back at step 1100.
        if (stageStartPoint == 0) {
            for (int i = 0; i < 2; i++) {
                ship.options[i].draw = DoNothing;
                ship.options[i].optionProcess = OptionIdle;
            }
        }
    }
    Stage1SprayAmbience(stage);
    if (f == 1) {
        ship.drawRoutine = DrawNoShip;
        world.PlayBgm(gameMode == MODE_UNLIMITED ? MUSIC_UL_STAGE1 : MUSIC_STAGE1);
    }
    // Frame 10: in a replay, the prompt follows the recorded takeoffSkipped. Otherwise the shop
    // flag decides, and takeoffSkipped records the choice.
    if (f == 10) {
        if (replayState == REPLAY_PLAYING) {
            if (playbackRecord->takeoffSkipped == 1) gameHooks.spawnIntroSkipPrompt();
        } else if (playData.shopFlags[SHOP_ROW_TAKEOFF_SKIP] == 1) {
            gameHooks.spawnIntroSkipPrompt();
            takeoffSkipped = 1;
        } else {
            takeoffSkipped = 0;
        }
    }
    // Start point 1 hands over to the main section at once, skipping TakeoffShip.
    if (stageStartPoint == 1) {
        ShowShipForStage(false);
        HandOverToMain(stage);
        return;
    }
    TakeoffShip(stage);
}

void Stage1SprayAmbience(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    // Two puffs come every 20 frames and one every 30, so at frame 60 all three come.
    if (f % 20 == 0) {
        SprayPuff(120, 360);
        SprayPuff(600, 360);
    }
    if (f % 30 == 0) SprayPuff(260, 460);
}

void Stage1MainController(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    // The scroll slows from 4 to 1 in steps at frames 100, 200 and 300.
    if (f < 1000) {
        if (f == 1) stage->scrollVY = 4;
        if (f == 100) stage->scrollVY = 3;
        if (f == 200) stage->scrollVY = 2;
        if (f == 300) stage->scrollVY = 1;
        Stage1EarlyWaves(stage);
    }
    // A start at the boss jumps here on its first main-section call and skips the schedule for
    // that call.
    if (stageStartPoint == 1) {
        JumpToBoss(stage);
        return;
    }
    // The schedule, with the scroll changes and the boss area between its
    // groups; the stage events below follow the whole schedule.
    Stage1WavesTo4000(stage);
    // 89 steps of about 0.01 take about 0.89 off the scroll. Steps 4551 to 4799 add about 4.98,
    // and steps 5301 to 5749 take about 4.49 off.
    if (3500 < f && f < 3590) stage->scrollVY -= SCROLL_STEP_SLOW;
    Stage1WindowR5(stage);
    if (4550 < f && f < 4800) stage->scrollVY += SCROLL_STEP_FAST;
    Stage1WavesTo6000(stage);
    if (f == 5249) LayBossArea(stage);
    if (5300 < f && f < 5750) stage->scrollVY -= SCROLL_STEP_SLOW;
    Stage1LateWaves(stage);

    if (f == 7450) ShowBossWarning();
    if (f == 7657) {
        SpawnMapStripToBottom(stage->scrollX + 70, -169.56, bg_building2_bossHatchCover, 4,
                              FollowStageScroll, 1);
    }
    // The music fades over frames 7051 to 7549; the boss music starts at 7880.
    if (7050 < f && f < 7550) world.FadeMusicStep(500);
    // The boss spawn becomes due at frame 7880. Every other frame, before and after, calls
    // RetryDueBossSpawn instead.
    if (f == 7880) {
        SetBossSpawnDue(stage, TrySpawnBoss);
        world.PlayBgm(MUSIC_STAGE1_BOSS);
    } else {
        RetryDueBossSpawn(stage);
    }
    // At 8150 the bg_boss tile layer is added.
    if (f == 8150) {
        SpawnTileLayer(stage->scrollX + 120, 30, 0, 0, 1, bg_boss, 1, 10, 10);
        world.backgroundLayers[0].Vanish(); // the sea
    }
    // After 8300, Stage1BossController takes over, and it keeps calling RetryDueBossSpawn.
    if (f > 8300) {
        stage->stagePhase = PHASE_BOSS;
        world.stageController = Stage1BossController;
    }
}

// The switch frame itself does not move the layer.
void ScrollStage1Layer(CMover* layer) {
    // In the intro only x is followed. On the main section's first call, the update is swapped to
    // FollowStageScroll.
    if (world.stageController == Stage1IntroController) FollowStageScrollX(layer);
    else if (world.stageController == Stage1MainController) layer->update = FollowStageScroll;
}

void Stage1BossController(StageContext* stage) {
    RetryDueBossSpawn(stage);
    // The scroll grows by 0.02 per step over steps 8351..8599, about 4.98 in all.
    if (8350 < stage->STAGE_COUNTER && stage->STAGE_COUNTER < 8600) stage->scrollVY += 0.02;
}

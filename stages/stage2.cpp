// Stage 2's sections, keyed on the scroll: the first half up to the
// mid-boss, the mid-boss fight on a backward and pulsing scroll, the second
// half with its dive, and the boss fight on a backward scroll.
#include "core/common_assets.h"
#include "core/field.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "presentation/background_layers.h"
#include "presentation/banners_flashes.h"
#include "presentation/music.h"
#include "stages/stage2_objects.h"
#include "stages/stage2_schedule.h"
#include "stages/stage_sections.h"

namespace {

// The set-up layers take the first four slots of the empty pool.
enum Stage2Layer { SEA_LAYER = 0, FLOOR_LAYER = 1, SHADOW_LAYER = 2, BUILDING_LAYER = 3 };

// Start point 1 jumps scrollY straight here. The three map strips are moved down by the same
// amount so they line up with the jumped scroll.
constexpr double BOSS_START_SCROLL = 6500;

CMover& Layer(int slot) { return world.backgroundLayers[slot]; }

// Returns false with no other effect when the boss pool is full. The stage phase becomes
// PHASE_BOSS only after a real spawn.
bool TrySpawnBoss(StageContext* stage) {
    if (!HasFreeSlot(world.bosses)) return false;
    SpawnStage2Boss(110, 680);
    stage->stagePhase = PHASE_BOSS;
    SpawnSmokeLayer(360, 480, 0.1, -0.1);
    return true;
}

// The four spawns run in the same order as Stage2Layer, so the enum's slots name them.
void SetUp(StageContext* stage) {
    ClearDueBossSpawn();
    stage->scrollVY = 0.9;
    SpawnTileLayer(170, 0, -0.1, 0.05, 1, bg_seaChip02, 1, 16, 8);
    SpawnMapStripToBottom(70, -2976, floor_half, 2, FollowStageScroll, 1);
    SpawnMapStripToBottomFloor(70, -8694, stage02_3D_shadow, 4, FollowStageScroll, 1);
    SpawnMapStripToBottom(70, -8694, stage02_3D_building, 4, FollowStageScroll, 1);
    ShowShipForStage(true);
    world.PlayBgm(gameMode == MODE_UNLIMITED ? MUSIC_UL_STAGE2 : MUSIC_STAGE2);
}

} // namespace

void Stage2StartController(StageContext* stage) {
    // The counter reads 1 on the first step. Start point 1 then skips the first half and the
    // mid-boss and hands over to the second-half controller. It clears stageStartPoint so the jump
    // happens once.
    if (stage->STAGE_COUNTER == 1) {
        SetUp(stage);
        if (stageStartPoint == 1) {
            stage->scrollVY = 0.9;
            world.stageController = Stage2SecondHalfController;
            stage->scrollY = BOSS_START_SCROLL;
            for (int slot : {FLOOR_LAYER, SHADOW_LAYER, BUILDING_LAYER})
                Layer(slot).y += BOSS_START_SCROLL;
            stageStartPoint = 0;
            return;
        }
    }
    Stage2FirstHalfSchedule(stage);
    // A screen shake between 1150 and 1580 (a big ground kill) opens the
    // bonus wave, tried while the flag holds.
    if (1150 < stage->scrollY && stage->scrollY < 1580) {
        if (shakeX != 0) stage->stagePhase = 1;
        if (stage->stagePhase == 1) Stage2BonusWave();
    }
    // Past 1580 the bonus flag is dropped for good.
    if (stage->scrollY > 1580) stage->stagePhase = PHASE_NORMAL;
    // The controller switch makes the mid-boss spawn only once.
    if (stage->scrollY > 3850) {
        SpawnStage2MidBoss(360, -200);
        world.stageController = Stage2MidBossController;
    }
}

void Stage2MidBossController(StageContext* stage) {
    // On the forward crossing of 3867 the scroll reverses at five times its speed: 0.9 becomes
    // -4.5. The counter jumps to 1000 so that the braking below lasts while it stays under 1470.
    if (stage->scrollVY > 0 && ScrollCrossed(stage->scrollY, stage->scrollVY, 3867)) {
        stage->scrollVY *= -5;
        stage->STAGE_COUNTER = 1000;
    }
    const int32_t c = stage->STAGE_COUNTER;
    // At exactly 1470 nothing changes. Above it, each 1000 counts is one pulse. At a multiple of
    // 1000 the speed resets to 0.06, grows 1.5% a step for 250 and shrinks for 250. At offset 500
    // it flips to -0.05 and does the same backward. Counter 2000 gives 0.06 * 1.015.
    if (c < 1470) {
        stage->scrollVY *= 0.99;
    } else if (c > 1470) {
        if (c % 1000 == 0) stage->scrollVY = 0.06;
        const int32_t a = c % 1000;
        if (a < 250) stage->scrollVY *= 1.015;
        else if (a < 500) stage->scrollVY *= 0.985;
        else if (a == 500) stage->scrollVY = -0.05;
        else if (a < 750) stage->scrollVY *= 1.015;
        else stage->scrollVY *= 0.985;
    }
    // Forward scroll 0.9 and a fresh counter start the second half.
    if (stage->stagePhase == PHASE_NORMAL) {
        stage->scrollVY = 0.9;
        world.stageController = Stage2SecondHalfController;
        stage->STAGE_COUNTER = 0;
    }
}

void Stage2SecondHalfController(StageContext* stage) {
    Stage2SecondHalfSchedule(stage);
    const double y = stage->scrollY;
    // The wind sound plays once on the crossing, and nothing below runs before 6600.
    if (ScrollCrossed(y, stage->scrollVY, 6600)) PlaySe(directSounds[21]); // WindA@08
    if (y <= 6600) return;
    // The boss-area strips are placed at the current scrollX.
    if (ScrollCrossed(y, stage->scrollVY, 7400)) {
        const double sx = stage->scrollX;
        SpawnMapStripAlt(70 + 0.05 * sx, 200, sunLight, 1, 16, ScrollLayerTimed, 0.05);
        SpawnMapStripAlt(70 + sx, -640, lastbg, 2, 8, Stage2LayerFadeOut, 0.8);
        SpawnMapStripAlt(70 + sx, -128, bossLoopBg, 2, 4, Stage2LayerFadeOut, 0.8);
        SpawnGradationStrip(70 + sx, -640);
    }
    // The scroll speeds up 1% a step to 7570, then brakes 1% a step (about 2% past 8500). During
    // braking the music fades from 7650, the warning shows once, and the ship's altitude climbs 2%
    // a step.
    if (y < 7570) {
        stage->scrollVY *= 1.01;
    } else if (y < 8600) {
        stage->scrollVY *= 0.99;
        if (y > 8500) stage->scrollVY *= 0.99;
        if (y > 7650) world.FadeMusicStep(350);
        if (ScrollCrossed(y, stage->scrollVY, 7650)) ShowBossWarning();
        world.playerShip.altitude *= 1.02; // the ground drops away under the dive
    }
    // When braking gets the speed under 0.05, the building overlay starts fading. The scroll turns
    // backward at the same small speed, 0.04 becoming -0.04.
    if (stage->scrollVY < 0.05) {
        Layer(BUILDING_LAYER).update = Stage2OverlayFadeOut;
        stage->scrollVY = -stage->scrollVY;
        world.stageController = Stage2BossController;
    }
}

void Stage2BossController(StageContext* stage) {
    RetryDueBossSpawn(stage);
    // Backward speed grows 1% a step while it is slower than -1.5 and the scroll is past 8000.
    if (stage->scrollY > 8000 && stage->scrollVY > -1.5) stage->scrollVY *= 1.01;
    const double y = stage->scrollY, vy = stage->scrollVY;
    // Going backward past 8540, the boss music starts. The spawn is set due unless the boss phase
    // already holds.
    if (vy < 0 && ScrollCrossed(y, vy, 8540)) {
        world.PlayBgm(MUSIC_STAGE2_BOSS);
        if (stage->stagePhase != PHASE_BOSS) SetBossSpawnDue(stage, TrySpawnBoss);
    }
    // Further back at 7900, the looping boss background and smoke replace the sea, floor and
    // shadow layers; the building layer is already fading.
    if (vy < 0 && ScrollCrossed(y, vy, 7900)) {
        SpawnLoopingStrip(70 + stage->scrollX, 0, bossLoopBg, 4, 1);
        SpawnSmokeLayer(360, 480, -0.15, -0.15);
        for (int slot : {SEA_LAYER, FLOOR_LAYER, SHADOW_LAYER}) Layer(slot).Vanish();
    }
}

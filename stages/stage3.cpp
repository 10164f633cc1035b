// Stage 3's sections, keyed on the scroll: the vertical first part, the
// sideways drift around the mid-boss, the vertical latter half and the boss.
// STAGE_COUNTER runs on from the stage start through all four.
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/run_state.h"
#include "core/stage_assets.h"
#include "enemies/heavy_cruiser.h"
#include "enemies/middle_enemy04_06.h"
#include "enemies/scenery.h"
#include "enemies/small_enemies.h"
#include "enemies/spawning.h"
#include "enemies/tanks.h"
#include "enemies/utubokazura.h"
#include "platform/audio.h"
#include "presentation/background_layers.h"
#include "presentation/banners_flashes.h"
#include "presentation/music.h"
#include "stages/stage3_paths.h"
#include "stages/stage3_schedule.h"
#include "stages/stage3_objects.h"
#include "stages/stage_sections.h"

namespace {

// The six set-up objects take slots 0..5 of the empty pool; the screen
// pieces attached later follow them, so the shifts move the first nine.
enum Stage3Layer { BACK_TILES = 0, FLOOR_STRIP = 1, FLOOR_SHADOW = 2, SIDE_GRID = 3, SMOKE_GRID = 4,
                   UPPER_FLOOR = 5 };
constexpr int SHIFTED_SLOTS = 9;
// Speed of every middleEnemy06 column; V is its short alias, negated for columns that head left.
constexpr double MIDDLE_ENEMY06_SPEED = 2.8;

// Returns a reference, so the shifts and image swaps below change the pooled layer in place.
CMover& Layer(int slot) { return world.backgroundLayers[slot]; }

// A middleEnemy06 from the top; alternative takes the second column.
struct SixEntry {
    // Two columns per entry: x with vx, and altX with altVx.
    double x, vx, altX, altVx;
};
// Every spawn enters at y -100 with 3 as its last argument. shiftX moves only x: the latter half
// passes scrollX and SideWaves passes 0.
void MiddleEnemy06(const SixEntry& e, bool alternative, double shiftX) {
    if (alternative) SpawnMiddleEnemy06(e.altX + shiftX, -100, e.altVx, 3);
    else SpawnMiddleEnemy06(e.x + shiftX, -100, e.vx, 3);
}

constexpr double V = MIDDLE_ENEMY06_SPEED;

// Passed to SetBossSpawnDue. It spawns the boss at (-30, -200) only when world.largeEnemies has a
// free slot, and its result says whether it did. The context argument is unused.
bool TrySpawnBoss(StageContext*) {
    if (!HasFreeSlot(world.largeEnemies)) return false;
    SpawnStage3Boss(-30, -200);
    return true;
}

void SetUp(StageContext* stage) {
    ClearDueBossSpawn();
    // Starts fast. Stage3StartController takes 0.01 off on each step from this same step 1 through
    // step 299, reaching 0.61, then sets 0.7 at step 300.
    stage->scrollVY = 3.6;
    // These six spawns must keep this order: they fill pool slots 0 to 5, which the Stage3Layer
    // names index, so reordering them would make Layer(BACK_TILES) and the others reach the wrong
    // object.
    SpawnTileLayer(170, 0, 0, 0, 0.6, back_zenhan, 1, 10, 16);
    SpawnMapStripToBottom(-1930, -9800, stage03_floor02, 2, FollowStageScroll, 1.0);
    SpawnMapStripToBottomFloor(-1930, -9800, floor02_shadow, 6, FollowStageScroll, 1.0);
    SpawnTileGrid(-1450, -4500, side01, 33, 17, 2, FollowStageScroll);
    SpawnTileGrid(-670, -4195, stage03_3D_smork, 33, 17, 4, Stage3SmokeGridUpdate);
    SpawnMapStripToBottom(70, -3636, stage03_floor01, 4, FollowStageScroll, 1.0);
    ShowShipForStage(true);
    world.PlayBgm(gameMode == MODE_UNLIMITED ? MUSIC_UL_STAGE3 : MUSIC_STAGE3);
}

void JumpToBoss(StageContext* stage) {
    // Puts the scroll at 8400, below the 8420 warning and 8730 boss crossings, so the latter-half
    // controller still reaches both. The first nine layers move down by the same 8400 and across
    // by 2000.
    stage->scrollVY = 0.6;
    stage->scrollY = 8400;
    world.stageController = Stage3LatterHalfController;
    stageStartPoint = 0;
    for (int i = 0; i < SHIFTED_SLOTS; i++) {
        Layer(i).x += 2000;
        Layer(i).y += 8400;
    }
    StopMusicTrack();
}

// Flyers while the field is clear, and a middleEnemy04 from alternate sides
// after every 20 quiet steps.
void MiddleEnemy04Alternation(StageContext* stage) {
    // Counts only quiet steps inside the scroll band. A live large or boss enemy pauses the count
    // without resetting it.
    if (!(1540 < stage->scrollY && stage->scrollY < 2250) || IsLargeOrBossEnemyAlive()) return;
    stage->sectionCounter += 1;
    if (stage->STAGE_COUNTER % 5 == 0) SpawnZakoFly03FromTop(220, 500);
    if (stage->sectionCounter != 20) return;
    // stagePhase serves as a side toggle here. At 0 the enemy comes in from x 650 with -10, and at
    // 1 from x 70 with 10; y is 150 give or take 30.
    if (stage->stagePhase == 0) {
        SpawnMiddleEnemy04(650, 150 + RandomRange(-30, 30), -10, -1);
        stage->stagePhase = 1;
    } else {
        SpawnMiddleEnemy04(70, 150 + RandomRange(-30, 30), 10, -1);
        stage->stagePhase = 0;
    }
    stage->sectionCounter = 0;
}

void SideWaves(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    const double sx = stage->scrollX;
    if (sx < 1450 && stage->scrollY < 4500) {
        // Side rows, spider tanks and utubokazura run only while scrollX is below 1450 and scrollY
        // is below 4500.
        Stage3SideRows();
        // Two spider tank streams on 60- and 68-step periods, so they coincide only on multiples
        // of 1020 steps.
        if (f % 60 == 0)
            SpawnSpiderTank01(650, RandomRange(100, 150), DegToRad(190), 1.6, Stage3PathSideDrift,
                              1, 0, nullptr);
        if (f % 68 == 0)
            SpawnSpiderTank01(630, RandomRange(210, 260), DegToRad(190), 1.7, Stage3PathSideDrift,
                              1, 0, nullptr);
        if (f % 150 == 0) SpawnUtubokazura(90, RandomRange(10, 150));
        if (f % 150 == 75) SpawnUtubokazura(90, RandomRange(80, 240));
    }
    // Every 35 steps, with alt true on every second one. For example, step 35 uses the first
    // columns and step 70 the alternative ones.
    if (f % 35 == 0) {
        const bool alt = f % 70 == 0;
        if (500 < sx && sx < 580) {
            MiddleEnemy06({240, V, 270, -V}, alt, 0);
            MiddleEnemy06({480, -V, 450, V}, alt, 0);
        }
        if (700 < sx && sx < 800) MiddleEnemy06({220, V, 250, -V}, alt, 0);
        if (920 < sx && sx < 1020) MiddleEnemy06({500, -V, 470, V}, alt, 0);
        if (1140 < sx && sx < 1340) MiddleEnemy06({390, V, 330, -V}, alt, 0);
    }
    if (ScrollCrossed(sx, stage->scrollVX, 1500)) SpawnMiddleEnemy05(210, -200, 4, 10);
    if (1521 < sx && sx < 1945 && !IsLargeOrBossEnemyAlive() && f % 3 == 0)
        SpawnZakoFly03FromTop(210, 510);
}

} // namespace

void Stage3StartController(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    // Set-up runs on step 1 only. A boss start jumps ahead and returns, skipping the rest of this
    // step, and the latter-half controller takes over.
    if (f == 1) {
        SetUp(stage);
        if (stageStartPoint == 1) {
            JumpToBoss(stage);
            return;
        }
    }
    if (f <= 999) {
        if (f < 300) stage->scrollVY -= 0.01;
        if (f == 300) stage->scrollVY = 0.7;
    }
    const double y = stage->scrollY;
    // Steps 102 to 198 in threes, giving 33 flyers.
    if (101 <= f && f <= 199 && f % 3 == 0) SpawnZakoFly03FromTop(200, 440);
    if (950 < y && y < 1050 && f % 4 == 0) SpawnZakoFly03FromTop(220, 460);
    if (1240 < y && y < 1340 && f % 4 == 0) SpawnZakoFly03FromTop(260, 520);
    if (f == 1400) AttachMapPiece(&Layer(UPPER_FLOOR), 127, 2236, stage03_3D_screen01, 6, 6);
    Stage3OpeningRows();
    MiddleEnemy04Alternation(stage);
    Stage3OpeningLateRows(stage);
    // Once scrollY passes 4000, the mid-boss spawns at x 750, the vertical scroll stops and
    // scrollVX becomes 0.3. The side controller doubles that speed when it sees PHASE_NORMAL.
    if (stage->scrollY > 4000) {
        SpawnStage3MidBoss(750, 200);
        world.stageController = Stage3SideScrollController;
        stage->scrollVY = 0;
        stage->scrollVX = 0.3;
    }
}

void Stage3SideScrollController(StageContext* stage) {
    if (stage->stagePhase == PHASE_MIDBOSS && stage->scrollX > 65) stage->scrollVY = 0.086;
    if (stage->stagePhase == PHASE_NORMAL) {
        // Happens once, since stagePhase moves to 1 right after; 0.3 becomes 0.6.
        stage->scrollVX *= 2;
        stage->scrollVY *= 2;
        stage->stagePhase = 1;
        stage->followShip = 0;
    }
    if (stage->stagePhase == 1) SideWaves(stage);
    // The back tiles switch to back_kouhan and move 100 left; the walk below skips them by that
    // image.
    if (ScrollCrossed(stage->scrollX, stage->scrollVX, 1520)) {
        Layer(BACK_TILES).x -= 100;
        Layer(BACK_TILES).images = back_kouhan;
    }
    // Past 1910, scrollVX loses 0.003 a step. Once the next value would be negative, it stops at 0
    // and scrollX is reset from the ship: a ship at x 180 gives (360 - 180) / 3 = 60.
    if (stage->scrollX > 1910) {
        const double slower = stage->scrollVX - 0.003;
        if (slower < 0) {
            stage->scrollVX = 0;
            stage->scrollX = (360 - world.playerShip.x) / 3;
            stage->followShip = 1;
        } else {
            stage->scrollVX = slower;
        }
    }
    // The exact comparison holds because the branch above stores 0 itself. Only then does scrollVY
    // grow by 0.006 a step, up to 0.6.
    if (stage->scrollY < 4600 && stage->scrollVX == 0) {
        stage->scrollVY += 0.006;
        if (stage->scrollVY > 0.6) stage->scrollVY = 0.6;
        // Walk the background back under the ship, a pixel per step.
        const double v = world.playerShip.x / 3 + Layer(FLOOR_STRIP).x;
        // Steers the ship's x / 3 plus the floor strip's x toward 183. For example, a ship at 360
        // and a floor at 60 give 180, so the layers step by +1.
        const double step = v < 183 ? 1 : v > 183 ? -1 : 0;
        for (int i = 0; i < SHIFTED_SLOTS; i++)
            if (Layer(i).images != back_kouhan) Layer(i).x += step;
    }
    if (stage->scrollY > 4600) {
        stage->scrollVY = 0.6;
        world.stageController = Stage3LatterHalfController;
        stage->stagePhase = PHASE_NORMAL;
        stage->followShip = 1;
        AttachMapPiece(&Layer(FLOOR_STRIP), 293, 5217, stage03_3D_screen01, 0, 4);
    }
}

void Stage3LatterHalfController(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    const double y = stage->scrollY, sx = stage->scrollX;
    // The remaining four screen pieces join the floor strip once, as scrollY passes 4650.
    if (ScrollCrossed(y, stage->scrollVY, 4650)) {
        CMover* floor = &Layer(FLOOR_STRIP);
        AttachMapPiece(floor, 94, 5012, stage03_3D_screen01, 1, 4);
        AttachMapPiece(floor, 489, 4849, stage03_3D_screen01, 2, 4);
        AttachMapPiece(floor, 183, 3090, stage03_3D_screen01, 3, 4);
        AttachMapPiece(floor, 217, 2604, stage03_3D_screen01, 4, 4);
    }
    // due comes every 30 steps and alt every 60, so successive spawns alternate columns.
    const bool due = f % 30 == 0, alt = f % 60 == 0;
    if (due && 4600 < y && y < 4700) MiddleEnemy06({220, V, 250, -V}, alt, sx);
    if (due && 4900 < y && y < 5000) MiddleEnemy06({480, -V, 450, V}, alt, sx);
    if (6430 < y && y < 6530) {
        if (due) MiddleEnemy06({460, V, 490, -V}, alt, sx);
        // Inside this band, stagePhase returns to PHASE_NORMAL on every step.
        stage->stagePhase = PHASE_NORMAL;
    }
    // Reads the phase that the clear-field check below set on an earlier step. Once set in the
    // 6200 to 6400 band, it stays until the 6430 band resets it.
    if (due && 6300 < y && y < 6400 && stage->stagePhase == 1)
        MiddleEnemy06({260, V, 290, V}, alt, sx);
    Stage3LatterRows();
    if (6200 < y && y < 6400 && !IsLargeOrBossEnemyAlive()) stage->stagePhase = 1;
    Stage3LatterLateRows();
    // Skipped when the run began at a boss entry of the stage select.
    if (stageSelectBoss != 1) {
        Stage3CruiserRows();
        // The two-column waves here run only while stagePhase is 1, which a clear field sets.
        if (8100 < y && y < 8350) {
            if (!IsLargeOrBossEnemyAlive()) stage->stagePhase = 1;
            if (stage->stagePhase == 1 && due) {
                MiddleEnemy06({240, V, 270, -V}, alt, sx);
                MiddleEnemy06({480, -V, 450, V}, alt, sx);
            }
        }
    }
    if (8030 < y && y < 8585) world.FadeMusicStep(550);
    if (ScrollCrossed(y, stage->scrollVY, 8420)) ShowBossWarning();
    // After this step, only RetryDueBossSpawn runs each step, so everything else the boss section
    // needs is set up here.
    if (ScrollCrossed(y, stage->scrollVY, 8730)) {
        world.PlayBgm(MUSIC_STAGE3_BOSS);
        stage->stagePhase = PHASE_BOSS;
        SetBossSpawnDue(stage, TrySpawnBoss);
        world.stageController = Stage3BossController;
        SpawnTileLayer(sx + 70, 30, 0, 0, 1.0, bossLoopBG_01, 1, 1, 10);
        Layer(BACK_TILES).Vanish();
    }
}

// The boss drives everything from here.
void Stage3BossController(StageContext* stage) { RetryDueBossSpawn(stage); }

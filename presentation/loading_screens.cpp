/*
 * Runs the start-up loading scene and the stage loader. BeginStageLoad resets the world, freezes
 * the ship and places a loader in screenObjects driven by StageLoadController. The loader counts
 * its own age: for its first 100 steps it spawns one shutter chip per step, and the chips close
 * while it lives and fly off once it is gone. If the needed set is already resident it just waits;
 * otherwise it frees the resident set and loads one entry per step until done. Either way it
 * vanishes and starts the stage through gameHooks.
 */
#include "presentation/loading_screens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "core/asset_loader.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/main_loop.h"
#include "core/movement.h"
#include "core/number_text.h"
#include "core/run_state.h"
#include "core/world_draw.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

// The loader draws no image of its own.
ImageHandle loaderImages[1] = {-1};

// Steps the shutter takes to close before anything is released or loaded,
// and the wait behind it when the set is already resident.
constexpr int32_t kShutterChips = 100;
// Entries load only on steps after this one, that is from step 121.
constexpr int32_t kLoadFromStep = 120;
constexpr int32_t kResidentWait = 200;

// A chip's timer holds its spawn index; its parity picks the side it closes toward and the side it
// leaves by.
bool IsEvenChip(const CMover* chip) { return chip->timer % 2 == 0; }

// A chip keeps its loader's serial number: a reused loader slot counts as gone.
bool LoaderPresent(const CMover* chip) {
    // A null parent also counts as gone, so such a chip opens on its first update.
    return chip->parent != nullptr && chip->parent->IsActive() && chip->parent->serial == chip->serial;
}

// The loader vanishes before the stage starts, which sends its chips into ShutterChipOpen on their
// next update.
void FinishStageLoad(CMover* loader, int32_t stage) {
    loader->Vanish();
    gameHooks.startStage(stage, stageStartPoint);
}

void ReleaseResidentStage() {
    switch (LoadedStage) {
    case 1: FreeStage1Images(); break;
    case 2: FreeStage2Images(); break;
    case 3: FreeStage3Images(); break;
    case 4: FreeStage4Images(); break;
    case 5: FreeStage5Images(); break;
    default: break;
    }
    // Cleared even when the number matched no set, so the next load never takes a stale set as
    // resident.
    LoadedStage = 0;
}

void LogNoStageSet(int32_t stage) {
    char line[96];
    std::snprintf(line, sizeof line, "stage loader: no asset set for stage %d", static_cast<int>(stage));
    WriteLogLine(line);
}

} // namespace

// Returns the stage number itself as its set, so it counts on the set numbers matching stages 1 to
// 5.
int StageAssetSet(int32_t stage) {
    if (stage >= ASSET_SET_STAGE1 && stage <= ASSET_SET_STAGE5) return stage;
    if (stage == 6) return ASSET_SET_STAGE5;
    return -1;
}

// For example, 30 of 120 entries walked gives 25. The figure can pass 100 once LoadStep exceeds
// LoadIndex (121 of 120 gives 101), which is why the start-up scene clamps it.
int32_t LoadPercent() {
    if (LoadIndex == 0) return 0;
    return RoundToInt(static_cast<double>(LoadStep) / LoadIndex * 100);
}

// Loads one common-set entry and ticks the world each frame; the text, percent and spinning star
// are drawn only while loading continues.
void StartupLoadingScene(GameWorld* world) {
    LoadAssetStep(ASSET_SET_COMMON);
    TickWorldFrame();
    if (LoadStep > LoadIndex) {
        // Every entry loaded and the closing empty step done.
        InitGame();
        // Reset so the next load starts counting from zero.
        LoadStep = 0;
        return;
    }
    DrawFontText("NOW LOADING", 360, 240, 1.0, font_alphabet01, -5);
    DrawDigits(std::min(LoadPercent(), 100), 440, 260, 1.0, font_0123456789_score, 0);
    DrawFontText("%", 460, 260, 1.0, font_alphabet01, -5);
    DrawImageRotated(320, 240, 0.5, 0, star_M[world->AD_COUNTER % 20], 1, 0);
}

void BeginStageLoad() {
    const int32_t stage = currentStage + 1;
    // The stage is checked before ResetWorld, so a refused call leaves the world as it was.
    if (StageAssetSet(stage) < 0) {
        LogNoStageSet(stage);
        return;
    }
    GameWorld& w = gameWorld;
    ResetWorld();
    CMover* loader = AllocObject(w.screenObjects);
    if (loader == nullptr) return;
    loader->InitScaled(360, 240, 0, 0, 1.0, loaderImages);
    loader->scoreValue = 0;
    loader->update = StageLoadController;
    loader->fade = 0;
    loader->draw = DoNothing;

    w.stageController = gameHooks.idleStageController;
    w.stageContext.Reset();
    CMyShip& ship = w.playerShip;
    // Both the ship's process and draw routines are frozen, and its options are hidden.
    ship.processRoutine = gameHooks.freezeShip;
    ship.drawRoutine = gameHooks.freezeShip;
    for (int32_t i = 0; i < ship.optionCount; i++) ship.options[i].draw = DoNothing;
}

// The asset set is looked up again on every step, so a change of currentStage while loading is
// caught here.
void StageLoadController(CMover* loader) {
    const int32_t a = loader->age;
    const int32_t stage = currentStage + 1;
    const int set = StageAssetSet(stage);
    if (set < 0) {
        // The stage changed under a running loader: nothing to load or start.
        LogNoStageSet(stage);
        loader->Vanish();
        return;
    }

    if (a < kShutterChips) {
        // Index a gives column a / 10 and row a % 10; even indices start left of 70 and odd ones
        // right of 650. For a = 13: column 1, row 3, odd, so x = 698 and y = 168.
        const int32_t c = a / 10;
        const int32_t r = a % 10;
        const double x = a % 2 == 0 ? 70 - 48 * c : 650 + 48 * c;
        SpawnShutterChip(x, 48 * r + 24, loader, a);
    }

    // A resident set is neither freed nor reloaded; the loader just waits until step 201.
    if (LoadedStage == set) {
        if (a > kResidentWait) {
            FinishStageLoad(loader, stage);
            return;
        }
    } else {
        if (a == 1) {
            LoadStep = 0;
            ReleaseResidentStage();
            // Decoding starts behind the closing shutter; the set still loads
            // one entry a step from step 121.
            PrefetchAssetSet(set);
        }
        // From step 121 the overlay is drawn, with timer carrying the percent to it; LoadAssetStep
        // returning 1 means the set is complete.
        if (a > kLoadFromStep) {
            loader->draw = DrawLoadingOverlay;
            loader->timer = LoadPercent();
            if (LoadAssetStep(set) == 1) {
                LoadedStage = set;
                FinishStageLoad(loader, stage);
                return;
            }
        }
    }
    // The age is advanced only here, so the returning paths above leave it as it was.
    loader->age = a + 1;
}

void SpawnShutterChip(double x, double y, CMover* loader, int32_t i) {
    CMover* chip = AllocObject(gameWorld.topEffects);
    if (chip == nullptr) return;
    chip->InitScaled(x, y, 0, 0, 1.0, shutterScreenChip1);
    chip->speed = 20;
    chip->parent = loader;
    chip->serial = loader->serial;
    chip->scoreValue = 0;
    chip->timer = i;
    chip->imageIndex = RandomUpTo(1);
    // Both halves at 29 give the chips a 58-pixel pitch in ShutterChipClose.
    chip->boxLeft = chip->boxRight = 29;
    chip->update = ShutterChipClose;
    chip->fade = 0;
    chip->draw = DrawObjectShaken;
}

// Even chips aim at 570 minus 58 per column and odd chips at 160 plus 58 per column, so the two
// sides interleave. For example, even column 0 goes to 570 and odd column 0 to 160. A chip keeps
// its row, with y cut to a whole pixel. Once within 190 pixels of its target, its speed shrinks to
// 0.9025 of itself each step.
void ShutterChipClose(CMover* chip) {
    const int32_t pitch = chip->boxLeft + chip->boxRight;
    const int32_t column = chip->timer / 10;
    const double targetX = IsEvenChip(chip) ? 570 - column * pitch : 160 + column * pitch;
    const double targetY = std::trunc(chip->y);
    if (std::fabs(targetX - chip->x) < 190) chip->speed *= 0.9025;
    MoveToward(chip, targetX, targetY, chip->speed);
    chip->Move(1000, 100, 100, false, true);
    if (!LoaderPresent(chip)) chip->update = ShutterChipOpen;
}

// Speed grows by 1 each step as the chip heads far off-screen on the side given by its parity.
void ShutterChipOpen(CMover* chip) {
    const double targetX = IsEvenChip(chip) ? -830 : 1550;
    const double targetY = std::trunc(chip->y);
    chip->speed += 1;
    MoveToward(chip, targetX, targetY, chip->speed);
    chip->Move(100, 100, 100, false, true);
}

/*
 * Runs the game one frame at a time: StartMainLoop builds the world and hands control to the
 * start-up scene, each RunMainLoopFrame pumps messages, reads input, calls the current scene,
 * paces and presents, and FinishMainLoop saves. The scene pointer in gameWorld decides everything
 * a frame does; scenes switch by storing another routine there. GameplayFrame draws, then runs one
 * or more stage-controller and world steps; MenuWorldFrame does the same for title and menus at
 * one step per frame; GameOverScene and FadeInScene wrap fades around them.
 */
#include "core/main_loop.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include "core/common_assets.h"
#include "core/config_file.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/input.h"
#include "core/number_text.h"
#include "core/play_data.h"
#include "core/ranking_files.h"
#include "core/run_state.h"
#include "core/saved_record.h"
#include "core/world_draw.h"
#include "core/world_update.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/graphics.h"

uint8_t quitRequested = 0;
uint8_t paused = 0;

int32_t frameCycleIndex = 0;
int32_t frameCycleStart = 0;
int32_t lastFrameTime = 0;
int32_t frameTimes[60] = {};
double averageFrameTime = 0;

namespace {
// No wait is ever longer than a second, whatever the clock did.
constexpr int64_t MAX_WAIT_MS = 1000;
// The first frame has nothing to be measured from: count it as one frame.
constexpr int32_t FIRST_FRAME_TIME = 17;
// Replay fast-forward while the viewer holds lock or break.
constexpr int REPLAY_STEPS_LOCK = 4;
constexpr int REPLAY_STEPS_BREAK = 32;

void CountDownInputLock(GameWorld* world) {
    world->inputLockFrames = std::max(world->inputLockFrames - 1, 0);
}

void SaveScreenshot() {
    LocalDateTime now{};
    GetLocalDateTime(&now);
    char name[64];
    std::snprintf(name, sizeof name, "%d%.2d%.2d%d%d%d.bmp", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    SaveScreenRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, name, SCREENSHOT_BMP, 80, 1, -1);
}

void DrawMenuWorld(GameWorld* world) {
    GameWorld& w = *world;
    DrawPoolLayer(w.groundEnemies, 3);
    DrawPoolLayer(w.groundParts, 3);
    DrawPool(w.explosions);
    DrawPool(w.particles);
    DrawPool(w.screenObjects);
    SetScaleFilter(SAMPLE_BILINEAR);
    DrawPool(w.upperEffects);
    DrawPool(w.scenery);
    SetScaleFilter(SAMPLE_NEAREST);
    DrawPoolLayer(w.shadows, 5);
    DrawPoolLayer(w.groundEnemies, 5);
    DrawPoolLayer(w.groundParts, 5);
    DrawPool(w.overlayScreen);
}

void UpdateMenuWorld(GameWorld* world) {
    GameWorld& w = *world;
    UpdatePool(w.shadows);
    UpdatePool(w.groundEnemies);
    UpdatePool(w.groundParts);
    UpdatePool(w.explosions);
    UpdatePool(w.particles);
    UpdatePool(w.screenObjects);
    UpdatePool(w.upperEffects);
    UpdatePool(w.scenery);
    UpdatePool(w.pauseMenu);
    UpdatePool(w.overlayScreen);
}
} // namespace

void InitGame() {
    GameWorld& w = gameWorld;
    w.stageContext.Reset();
    // SetDefaultButtons runs before LoadConfig, so the defaults stand only where LoadConfig leaves
    // the masks alone. The scene set here is replaced by StartMainLoop with the start-up scene.
    ResetWorld();
    gameHooks.initShip(&w.playerShip, w.playerShip.shipType);
    ResetRun();
    ResetFieldState();
    w.AD_COUNTER = 0;
    w.stageContext.STAGE_COUNTER = 0;
    w.scene = MenuWorldFrame;
    w.stageController = gameHooks.titleStageController;
    SetDefaultButtons();
    LoadConfig();
    gameHooks.buildShopTable();
}

void StartMainLoop() {
    quitRequested = 0;
    InitGame();
    // Tested once, after InitGame; UpdateInput reads the pad only when this is set.
    padPresent = GetPadCount() != 0;
    gameWorld.scene = gameHooks.startupLoadingScene;
}

bool RunMainLoopFrame() {
    // A non-zero message result ends the loop at once; RunMainLoop still calls FinishMainLoop
    // afterwards.
    if (PumpMessages() != 0) return false;
    ClearScreen();
    // The play scene reads input itself.
    if (gameWorld.scene != GameplayFrame) UpdateInput();
    SetScaleFilter(SAMPLE_BILINEAR);
    gameWorld.scene(&gameWorld);
    WaitFrame();
    PresentFrame();
    // A held key saves on every frame; names carry the time only to the second, so saves within
    // one second share a name.
    if (keyState[KEY_P] == 1) SaveScreenshot();
    if (keyState[KEY_ESCAPE] == 1) quitRequested = 1;
    return !quitRequested;
}

void FinishMainLoop() {
    // One longer wait for the lock serves the progress and the ranking saves
    // still waiting for it; the quit is still answered within a second.
    const SaveTurn turn(PLAY_DATA_FILE_PATH, QUIT_LOCK_WAIT_MILLIS);
    // turn lives until the function returns, so both saves run under it.
    SavePlayData();
    GiveUpRankingSaves();
}

void RunMainLoop() {
    StartMainLoop();
    while (RunMainLoopFrame()) {
    }
    FinishMainLoop();
}

void ResetFramePacing() {
    frameCycleIndex = 0;
    frameCycleStart = 0;
    lastFrameTime = 0;
    std::fill(std::begin(frameTimes), std::end(frameTimes), 0);
    averageFrameTime = 0;
}

void WaitFrame() {
    const int64_t now = GetMillis();
    int64_t wait;
    // Frame 0 of a schedule waits for the end of the previous one at frameCycleStart + 1000,
    // except the program's first frame, which does not wait. Example: frame 30 targets
    // frameCycleStart + 500 ms, frame 1 frameCycleStart + 16 after truncation.
    if (frameCycleIndex == 0) {
        wait = lastFrameTime == 0 ? 0 : int64_t{frameCycleStart} + 1000 - now;
    } else {
        // Absolute within the second, so small delays do not add up.
        wait = static_cast<int64_t>(frameCycleStart + frameCycleIndex * (1000.0 / 60)) - now;
    }
    wait = std::clamp<int64_t>(wait, 0, MAX_WAIT_MS);
    if (wait >= 1) SleepMillis(static_cast<int>(wait));

    const int32_t t = GetMillis();
    // A new schedule is timed from the moment frame 0 finished its wait.
    if (frameCycleIndex == 0) frameCycleStart = t;
    frameTimes[frameCycleIndex] = lastFrameTime == 0 ? FIRST_FRAME_TIME : t - lastFrameTime;
    lastFrameTime = t;
    // The average is refreshed once per schedule, after frame 59, over all 60 stored times.
    if (frameCycleIndex >= 59) {
        int64_t sum = 0;
        for (int32_t ms : frameTimes) sum += ms;
        averageFrameTime = sum / 60.0;
    }
    frameCycleIndex = (frameCycleIndex + 1) % 60;

    // Drawn before PresentFrame, so the rate shows on the frame just drawn; an average of 16.7 ms
    // prints about 60.
    if (averageFrameTime != 0) {
        DrawLetters("FPS", 10, 470, 1, font_alphabet02);
        DrawDecimal(1000 / averageFrameTime, 45, 470, 1, font_0123456789_mini_G);
    }
}

void GameplayFrame(GameWorld* world) {
    GameWorld& w = *world;
    UpdateInput();
    // The world is drawn before this frame's steps, so the screen shows the state the previous
    // frame left.
    DrawWorld(world);
    if (!paused) {
        if ((inputBits & config.pauseButton) != 0 && w.inputLockFrames == 0)
            gameHooks.openPauseMenu();

        int steps = 1;
        if (replayState == REPLAY_PLAYING) {
            // Lock wins when both are held; break also mutes sound effects, which the end of the
            // frame clears again.
            if ((inputBits & config.lockButton) != 0) {
                steps = REPLAY_STEPS_LOCK;
            } else if ((inputBits & config.breakButton) != 0) {
                steps = REPLAY_STEPS_BREAK;
                w.seMuted = 1;
            }
        }
        const SceneRoutine scene = w.scene;
        for (int i = 0; i < steps; i++) {
            // Soft slow: every fifth step only counts.
            if (softSlow && w.AD_COUNTER % 5 == 0) {
                TickWorldFrame();
                continue;
            }
            w.stageController(&w.stageContext);
            UpdateWorld(world);
            // A step that left the play (a playback's end, back to the title)
            // ends the fast-forward: nothing after it is played on.
            if (w.scene != scene) break;
        }
        // Both happen once per frame however many steps ran; replay frames never add to the play
        // time.
        CountDownInputLock(world);
        if (replayState != REPLAY_PLAYING) playData.totalPlayFrames++;
    } else {
        UpdatePool(w.pauseMenu);
        UpdatePool(w.overlayScreen);
    }
    w.seMuted = 0;
}

void MenuWorldFrame(GameWorld* world) {
    GameWorld& w = *world;
    SetDrawClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    // While paused only the menu layers update and STAGE_COUNTER stands still, but the world is
    // still drawn and TickWorldFrame runs either way.
    if (paused) {
        UpdatePool(w.pauseMenu);
        UpdatePool(w.overlayScreen);
        DrawMenuWorld(world);
    } else {
        CountDownInputLock(world);
        DrawMenuWorld(world);
        w.stageController(&w.stageContext);
        UpdateMenuWorld(world);
        w.stageContext.STAGE_COUNTER++;
    }
    TickWorldFrame();
}

void GameOverScene(GameWorld* world) {
    GameWorld& w = *world;
    constexpr int GAME_OVER_TRACK = 17;
    w.sceneCounter++;
    if (w.sceneCounter == 30) gameHooks.playBgm(GAME_OVER_TRACK);

    int a = 255;
    // By sceneCounter: 1 to 255 the overlay fades in with a equal to the counter over
    // still-running play; 256 to 275 it holds at 255 with play stopped; from 276 a is 530 minus
    // the counter, so 400 gives 130, and at 530 the scene leaves.
    if (w.sceneCounter < 256) {
        a = w.sceneCounter;
        GameplayFrame(world);
    }
    if (w.sceneCounter > 275) {
        a = 530 - w.sceneCounter;
        if (a <= 0) {
            StopMusicTrack();
            // Stage-select play and replays go back to the title; any other game ends in name
            // entry under MenuWorldFrame. The return skips the drawing on this last frame.
            if (stageSelectStage > 0) {
                gameHooks.quitToTitle();
            } else if (replayState == REPLAY_PLAYING) {
                gameHooks.quitToTitle();
                replayState = REPLAY_OFF;
            } else {
                w.scene = MenuWorldFrame;
                gameHooks.beginNameEntry();
                w.sceneCounter = 0;
            }
            return;
        }
    }
    const ScreenColor black = MakeColor(0, 0, 0);
    // The first rectangle gets 128 more alpha than the full-screen layer, so it stays darker
    // throughout the fade.
    SetBlendMode(BLEND_TRANSLUCENT, a + 128);
    DrawRect(170, 0, 552, 480, black, 1);
    SetBlendMode(BLEND_TRANSLUCENT, a);
    DrawRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, black, 1);
    SetBlendMode(BLEND_TRANSLUCENT, a);
    DrawImageAt(0, 0, gameOverScreen[0], 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void FadeInScene(GameWorld* world) {
    GameWorld& w = *world;
    gameHooks.drawGameHud();
    // a falls by 4 a frame: STAGE_COUNTER 63 gives 3 and 64 gives -1, so the switch comes on the
    // 65th frame, which still draws the rectangle. During the fade only the HUD and TickWorldFrame
    // run; the world is neither drawn nor stepped here.
    const int a = 255 - 4 * w.stageContext.STAGE_COUNTER;
    SetBlendMode(BLEND_ADD_LIGHT, a);
    DrawRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(255, 255, 255), 1);
    SetBlendMode(BLEND_OPAQUE, 0);
    if (a < 0) {
        w.musicVolume = 255.0;
        w.stageContext.STAGE_COUNTER = 0;
        w.scene = GameplayFrame;
    } else {
        TickWorldFrame();
        w.stageContext.STAGE_COUNTER++;
    }
}

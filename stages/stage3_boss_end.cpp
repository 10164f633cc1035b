// How the stage 3 boss ends: after its second notch it sinks burning for
// 280 steps while the background turns into the looping boss background
// and the scroll speeds up; then it blasts, turns invisible and shoots back
// up, and only its core is seen fighting. Its death pays the last value and
// a 410-step dying sequence ends with the boss reward.
#include <algorithm>

#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/boss_parts.h"
#include "enemies/scenery.h"
#include "platform/audio.h"
#include "player/boss_rewards.h"
#include "presentation/background_layers.h"
#include "presentation/effect_sprites.h"
#include "presentation/shadows_marks.h"
#include "stages/boss_effects.h"
#include "stages/stage3_boss_moves.h"
#include "stages/stage3_objects.h"

namespace {

constexpr int32_t PICTURE_AGE = 1;
constexpr int32_t LOOP_BACKGROUND_AGE = 180;
constexpr int32_t BURNING_END = 250;
constexpr int32_t DESCENT_STEPS = 280;
constexpr double DESCENT_SCROLL_TOP = 10;
constexpr double DRIFT_SCROLL_TOP = 6;
constexpr double DYING_SCROLL_TOP = 8;
constexpr int32_t DYING_BLAST_END = 380;
constexpr int32_t SPARKS_AFTER = 330;
constexpr int32_t DYING_STEPS = 410;
constexpr int32_t SCREEN_BOSS_FRAME = 5; // 3D_screen_boss
// The invisible body's shadow falls far outside the field.
constexpr double HIDDEN_ALTITUDE = 2086;

StageContext& Stage() { return gameWorld.stageContext; }

constexpr BurningBlastStyle kDescentBlasts{3, 12, 30, 3, 18, 1.0};
constexpr WreckBlastStyle kDyingBlasts{10, 40, hahen_brown, 3, 3, 0.6};

// The boss background laid by the last section gives way to its loop.
void LoopBackground() {
    const double x = Stage().scrollX + 70;
    SpawnTileLayer(x, 30, 0, 0, 0.8, bossLoopBG_02_02, 1, 1, 10);
    SpawnTileLayer(x, 30, 0, 0, 1.2, bossLoopBG_02_01, 1, 1, 10);
    for (CMover& layer : gameWorld.backgroundLayers) {
        if (layer.IsActive() && layer.images == bossLoopBG_01) {
            layer.Vanish();
            break;
        }
    }
}

// The blast at the end of the descent: from here the body is unseen.
void Surface(CMover* b) {
    b->hitMode = HIT_NORMAL;
    PlayBigBlastSe();
    FinalBlast(b, 17, 0, 1.5, 1.2, {0.6, 0.6, 0.5, 0.5, 0.4, 0.4, 0.3, 0.3}, hahen_silver);
    StartScreenShake(20, 2);
    b->vy = -6;
    b->draw = DoNothing;
    b->update = Stage3BossFinalDrift;
    b->timer = 0;
    b->boxLeft -= 15;
    b->boxRight -= 15;
    b->boxTop += 20;
    b->boxBottom -= 20;
    b->altitude = HIDDEN_ALTITUDE;
    // Relays that cannot be locked; the second phase's lock point keeps the locks.
    AttachHitPart(b, -32, -70, 0, 1, 1);
    AttachHitPart(b, 32, -70, 0, 1, 1);
    AttachTargetMark(b, 0, -80);
}

void LastBlast(CMover* b) {
    b->Vanish();
    DropBossReward(b->x, b->y - 30);
    PlayBigBlastSe();
    FinalBlast(b, 17, -80, 2, 1.5, {0.6, 0.6, 0.5, 0.5, 0.4, 0.4, 0.3, 0.3}, hahen_brown);
    StartScreenShake(20, 20);
    FinalBlastFlash();
}

} // namespace

void Stage3BossLoopBackground(CMover* b) {
    if (b->age == PICTURE_AGE)
        SpawnMapObject(360 + Stage().scrollVX, -580, stage03_3D_screen01, SCREEN_BOSS_FRAME, 1, 1,
                       22, 0);
    Stage().scrollVY = std::min(Stage().scrollVY * 1.02, DESCENT_SCROLL_TOP);
    if (b->age == LOOP_BACKGROUND_AGE) LoopBackground();
    Stage3BossHeavySmoke(b);
    b->brightness += 1;
    AccelerateToward(b, 360, 680, 2, 0.015);
    b->Move(1024, 1024, 1024, false, false);
    b->timer += 1;
    if (b->age < BURNING_END) {
        b->hitMode = HIT_NONE;
        if (b->age % 4 == 0) BurningHullBlasts(b, kDescentBlasts);
    }
    if (b->age == DESCENT_STEPS) Surface(b);
}

void Stage3BossFinalDrift(CMover* b) {
    if (b->vy < -3) b->vy += 0.03;
    static constexpr DriftPoints kPoints{{360, 160}, {405, 175}, {315, 190}};
    Stage3BossDrift(b, kPoints, 2, 0.02);
    b->Move(128, 1024, 512, false, true);
    b->timer += 1;
    Stage().scrollVY = std::min(Stage().scrollVY + 0.1, DRIFT_SCROLL_TOP);
}

void Stage3BossDeath(CMover* b) {
    BigBlast(b, false, 30, 2, -100);
    b->KillRewarded(false); // 70000 once the last phase has begun
    b->update = Stage3BossDying;
    b->hitMode = HIT_NONE;
    b->vy = -0.5;
    StartScreenShake(400, 2);
    StopMusicTrack();
    b->age = 0;
    b->brightness = 0;
}

void Stage3BossDying(CMover* b) {
    b->brightness += 1;
    b->Move(256, 256, 256, false, false);
    static constexpr DriftPoints kPoints{{360, 280}, {405, 220}, {315, 300}};
    Stage3BossDrift(b, kPoints, 2.5, 0.03);
    if (b->age % 8 == 0) SmokePuffs(b, kHullSmoke, 11, -2);
    Stage().scrollVY = std::min(Stage().scrollVY * 1.01, DYING_SCROLL_TOP);
    if (b->age < DYING_BLAST_END) {
        if (b->age % 30 == 20) BlastLines(b, 2, 10, 50, -80, b->age / 175.0);
        if (b->age % 3 == 0) {
            WreckBlasts(b, true, kDyingBlasts);
            if (b->age > SPARKS_AFTER) GatherSparks(b, -80);
        }
    } else if (b->age == DYING_STEPS) {
        LastBlast(b);
    } else if (b->age % 2 == 0) {
        // A glow growing toward the last blast; no draws here.
        SpawnEffect(b->x, b->y - 70, redRing, 3, 18, (b->age - 378) / 6.0, EffectGrowFade);
    }
}

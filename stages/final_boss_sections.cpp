// The final boss's sections: they spawn nothing but debris; they change the
// music and the background, hold the boss-fight phase and sway the scroll so
// the whole arena drifts slowly up and down and side to side.
#include "core/field.h"
#include "core/stage_assets.h"
#include "platform/random.h"
#include "presentation/background_layers.h"
#include "presentation/banners_flashes.h"
#include "presentation/music.h"
#include "stages/final_boss.h"
#include "stages/stage_sections.h"

namespace {

struct Sway {
    double grow, brake, cruise;
};
constexpr Sway kFightSway{1.005, 0.995, 0.1};
constexpr Sway kTrueFormSway{1.01, 0.99, 0.3};
constexpr double TURN_SPEED = 0.02;

// Accelerate up to the cruising speed, coast, brake past a bound and turn
// back once braked below the turning speed. A speed of exactly 0 only
// starts below the lower bound.
void SwayAxis(double* v, double position, double upper, double lower, const Sway& s) {
    const double old = *v, grown = old * s.grow;
    if (old > 0) {
        if (position > upper) {
            *v = old * s.brake;
            if (*v < TURN_SPEED) *v = -TURN_SPEED;
        } else if (old < s.cruise) {
            *v = grown;
        }
    } else if (position < lower) {
        *v = old * s.brake;
        if (*v > -TURN_SPEED) *v = TURN_SPEED;
    } else if (old > -s.cruise) {
        *v = grown;
    }
}

void SwayScroll(StageContext* stage, const Sway& s) {
    SwayAxis(&stage->scrollVY, stage->scrollY, 450, 100, s);
    SwayAxis(&stage->scrollVX, stage->scrollX, 600, 50, s);
}

// One piece of debris; the caller's x is drawn after the puff's own values.
template <class DrawX>
void Debris(double y, int32_t vyDivisor, DrawX drawX) {
    const int32_t frame = RandomUpTo(3);
    const int32_t fade = RandomRange(200, 150);
    const double scale = RandomRange(30, 10) / 10.0;
    const double vy = RandomRange(180, 100) / static_cast<double>(vyDivisor);
    const double x = drawX();
    SpawnCloudPuff(x, y, 0, vy, scale, 4, fade, cloud01, frame);
}

void DebrisWave(int32_t f, double y, int32_t vyDivisor, int32_t pairEvery, int32_t singleEvery) {
    if (f % pairEvery == 0) {
        Debris(y, vyDivisor, [] { return RandomRange(120, 360); });
        Debris(y, vyDivisor, [] { return RandomRange(600, 360); });
    }
    if (f % singleEvery == 0) Debris(y, vyDivisor, [] { return RandomRange(260, 460); });
}

} // namespace

void FinalBossEntryController(StageContext* stage) {
    RetryDueBossSpawn(stage); // the stage-5 boss, when its spawn found no slot
    if (stage->stagePhase != PHASE_NORMAL) return;
    gameWorld.stageController = FinalBossFightController;
    gameWorld.PlayBgm(MUSIC_LAST_BOSS_A);
    for (CMover& layer : gameWorld.backgroundLayers) layer.Vanish();
    SpawnTileGrid(stage->scrollX - 580, -480, finalBG, 20, 20, 1, FollowStageScroll);
    stage->STAGE_COUNTER = 0;
}

void FinalBossFightController(StageContext* stage) {
    RetryDueBossSpawn(stage);
    stage->stagePhase = PHASE_BOSS;
    const int32_t f = stage->STAGE_COUNTER;
    if (f <= 999) CloudPuffAmbience(stage);
    else DebrisWave(f, -200, 10, 20, 30);
    SwayScroll(stage, kFightSway);
}

void FinalBossTrueFormController(StageContext* stage) {
    DebrisWave(stage->STAGE_COUNTER, 680, -6, 16, 24);
    SwayScroll(stage, kTrueFormSway);
}

/*
 * Each marker sits on the gauge at its threshold and mirrors its owner's hit flash and last hit,
 * keeping its own life at the threshold minus the damage the owner has taken. When that reaches
 * zero it runs its on-reached routine, or only bursts when the same step killed the owner. It
 * sparks at age 255, is drawn from age 258, and bursts when the owner is gone.
 */
#include "enemies/boss_phase_markers.h"

#include "core/common_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "presentation/effect_sprites.h"

namespace {

constexpr int32_t GAUGE_BAR_X = 176;
constexpr int32_t GAUGE_BAR_LENGTH = 370;
constexpr int32_t GAUGE_Y = 39;
constexpr int32_t SPARK_AGE = 255; // the gauge has filled its bar by then
constexpr int32_t SHOW_AGE = 258;

void Sparks(const CMover* marker) {
    for (int i = 0; i < 3; i++)
        SpawnEffectIn(marker->x, marker->y - 3 + 3 * i, glowImages, 4, gameWorld.screenObjects, 22,
                      EffectSwell);
}

} // namespace

int32_t BossPhaseMarkerX(int32_t maxLife, int32_t threshold) {
    if (maxLife <= 0) return GAUGE_BAR_X;
    // The product is taken in 64 bits; maxLife 40000 with threshold 10000 gives 30000 × 370 /
    // 40000 = 277, so x 453.
    const int64_t left = int64_t{maxLife - threshold} * GAUGE_BAR_LENGTH / maxLife;
    return GAUGE_BAR_X + static_cast<int32_t>(left);
}

void AddBossPhaseMarker(CMover* owner, int32_t threshold, MoverRoutine onReached) {
    CMover* m = AllocObject(gameWorld.screenObjects, false);
    if (!m) return;
    m->Init(0, 0, 0, 0, bossHPGaugeBack);
    m->imageIndex = 1; // the border image
    m->SetLife(threshold);
    m->parent = owner;
    m->x = BossPhaseMarkerX(owner->maxLife, threshold);
    m->y = GAUGE_Y;
    m->update = UpdateBossPhaseMarker;
    m->onDestroyed = onReached;
}

void UpdateBossPhaseMarker(CMover* m) {
    CMover* owner = m->parent;
    m->hitFlash = owner->hitFlash;
    m->lastHitKind = owner->lastHitKind;
    m->lastHitLocks = owner->lastHitLocks;
    // Threshold 10000 with 7000 damage taken leaves life 3000.
    m->life = m->maxLife - (owner->maxLife - owner->life);
    if (m->life < 1) {
        // A step that also killed the owner leaves the death in charge: a
        // phase start on the wreck would pay the kill twice.
        if (owner->life < 1) BurstBossPhaseMarker(m);
        else m->onDestroyed(m);
        return;
    }
    if (m->age == SPARK_AGE) Sparks(m);
    if (m->age == SHOW_AGE) m->draw = DrawObject;
    if (!owner->IsActive()) {
        BurstBossPhaseMarker(m);
        return;
    }
    m->age++;
}

void BurstBossPhaseMarker(CMover* m) {
    Sparks(m);
    m->Vanish();
}

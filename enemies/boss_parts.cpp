/*
 * Hit parts are invisible lock points with their own collision box that ride on an owner at a
 * fixed offset, copy its hit mode, layer and active flag each frame and pass their damage to it
 * through ForwardDamage; the timed kind also removes itself after a time and an amount of damage.
 * The boss gauge slides in from above the field, sparkles at the bar's left end while opening,
 * draws the owner's life as a bar and bursts into explosions once the owner is gone.
 */
#include "enemies/boss_parts.h"

#include <algorithm>

#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "platform/graphics.h"
#include "player/lock_on.h"
#include "presentation/draw_centred.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/score_display.h"

namespace {

// So high that hits never finish the part itself; its damage goes to the owner.
constexpr int32_t HIT_PART_LIFE = 99999999;
constexpr int32_t HIT_PART_BOX = 24;
constexpr double GAUGE_X = 361, GAUGE_START_Y = -30, GAUGE_Y = 40;
constexpr int32_t GAUGE_BAR_WIDTH = 370;

CEnemy* SpawnHitPart(CMover* owner, int32_t dx, int32_t dy, int32_t lockLimit, uint8_t airPool,
                     uint8_t noScroll, MoverRoutine follow) {
    GameWorld& w = gameWorld;
    CEnemy* p = airPool ? AllocObject(w.airEnemies) : AllocObject(w.groundEnemies);
    if (!p) return nullptr;
    p->Init(owner->x + dx, owner->y + dy, 0, 0, hitPartImages);
    p->parent = owner;
    p->factorX = dx;
    p->factorY = dy;
    p->SetLife(HIT_PART_LIFE);
    p->boxLeft = p->boxRight = p->boxTop = p->boxBottom = HIT_PART_BOX;
    p->maxLocks = lockLimit;
    p->onGround = owner->onGround;
    // The timer doubles as the no-scroll flag that HitPartFollow reads.
    p->timer = noScroll ? 1 : 0;
    p->update = follow;
    return p;
}

} // namespace

CMover* AttachHitPart(CMover* owner, int32_t dx, int32_t dy, int32_t lockLimit, uint8_t airPool,
                      uint8_t noScroll) {
    SpawnHitPart(owner, dx, dy, lockLimit, airPool, noScroll, HitPartFollow);
    return owner;
}

void AttachTimedHitPart(CMover* owner, int32_t dx, int32_t dy, int32_t lockLimit, uint8_t airPool,
                        uint8_t noScroll, int32_t t, int32_t d) {
    CEnemy* p = SpawnHitPart(owner, dx, dy, lockLimit, airPool, noScroll, TimedHitPartFollow);
    if (!p) return;
    // t and d are kept in angle and angularSpeed and read back as integers by TimedHitPartFollow.
    p->angle = t;
    p->angularSpeed = d;
}

void HitPartFollow(CMover* p) {
    CMover* owner = p->parent;
    p->x = owner->x + p->factorX;
    p->y = owner->y + p->factorY;
    if (p->timer != 1 && p->onGround) p->Scroll();
    p->Move(2048, 2048, 2048, false, true);
    p->hitMode = owner->hitMode;
    p->layer = owner->layer;
    p->active = owner->active;
    // Ended with its owner's slot: leave the draw-order list too, or the
    // object that next takes this slot is listed twice; nothing more goes
    // to the owner that is gone.
    if (!p->IsActive()) {
        p->Vanish();
        return;
    }
    ForwardDamage(p, owner);
    if (owner->life < 1) {
        // Dies with its owner, marked with life -1.
        p->life = -1;
        p->Vanish();
    }
}

void TimedHitPartFollow(CMover* p) {
    HitPartFollow(p);
    const CMover* owner = p->parent;
    // Both must hold: with t 120 and d 5000 the part stays until it is older than 120 frames and
    // the owner has lost at least 5000 life.
    if (p->age > int32_t(p->angle) && owner->maxLife - owner->life >= int32_t(p->angularSpeed))
        p->Vanish();
}

void SpawnBossHpGauge(CMover* owner) {
    CMover* g = AllocObject(gameWorld.screenObjects);
    if (!g) return;
    g->InitScaled(GAUGE_X, GAUGE_START_Y, 0, 0, 1, bossHPGaugeBack);
    g->parent = owner;
    g->animFrames = g->imageCount = 1;
    g->update = BossHpGaugeUpdate;
    g->draw = DrawBossHpGauge;
}

void BossHpGaugeUpdate(CMover* g) {
    // Slides down 2 pixels a frame from -30 and stops at 40, reached at age 35.
    if (g->age < 255) g->y = std::min(g->y + 2, GAUGE_Y);
    if (g->parent->IsActive()) {
        // Sparks every third frame for ages 0 to 36, thirteen in all, at the bar's left end.
        if (g->age * 4 < 150 && g->age % 3 == 0) {
            const int32_t y = int32_t(g->y);
            SpawnEffectIn(175, RandomRange(y + 5, y - 5), glowImages, 4, gameWorld.screenObjects, 22,
                          EffectSwell);
        }
    } else {
        // The owner is gone: the gauge bursts into a row of explosions.
        for (int i = 0; i <= 10; i++) {
            SpawnExplosion(g->x + 25 * i, g->y, 0, 0, 0.5, 2, 17, blast01);
            SpawnExplosion(g->x - 25 * i, g->y, 0, 0, 0.5, 2, 17, blast01);
        }
        g->Vanish();
    }
    g->age++;
}

void DrawBossHpGauge(CMover* g) {
    const CMover* boss = g->parent;
    SetBlendMode(BLEND_TRANSLUCENT, 100);
    DrawObject(g);
    // The bar frame opens from frame 50 to frame 174.
    const int32_t w = std::clamp(g->age * 3 - 150, 0, GAUGE_BAR_WIDTH);
    SetBlendMode(BLEND_ADD_LIGHT, 220);
    // The bar shows the owner's life against its maxLife, within the width opened so far.
    DrawScrollingBar(176, int32_t(g->y) - 6, w, 11, boss->maxLife, boss->life, bossHPGauge[0], 0);
    SetBlendMode(BLEND_OPAQUE, 0);
    DrawCentred(g->x, g->y, 1, 0, g->images[2]);
}

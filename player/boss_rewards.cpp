/*
 * Throws a pair of reward pickups from where a boss died and runs them until one is taken.
 * DropBossReward picks the pair by game mode and lives, and SpawnPickup links the two through
 * their parent fields so each points at the other. RewardItemFloat moves both each step, and the
 * pickup spawned second draws itself, its partner and the link between them. Taking either one
 * runs its Collect routine, which pays the reward and hands over to EndChoice to destroy the
 * partner and start the stage clear.
 */
#include "player/boss_rewards.h"

#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/hooks.h"
#include "core/my_ship.h"
#include "core/number_text.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "player/lock_on.h"
#include "player/shots.h"
#include "player/stars.h"
#include "presentation/captions.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"

namespace {

// Kept in imageIndex; DrawRewardTether reads it to find the star bonus, whose count it draws.
enum PickupKind { PICKUP_EXTEND = 0, PICKUP_GAUGE = 1, PICKUP_STAR_BONUS = 2 };

constexpr double HOVER_FLAG = 10; // angularSpeed once the pickup hovers
// RewardItemFloat adds 0.07 to vy each step as gravity, so a negative vy rises and a positive one
// falls.
constexpr double THROW_VY = -6;
constexpr double LEFT_X = 260, RIGHT_X = 460;
// Stars paid per stage number: a star bonus thrown in stage 3 pays 30000.
constexpr int32_t STAR_BONUS_PER_STAGE = 10000;

SoundHandle Bell03() { return directSounds[3]; }

// Thrown up toward (tx, -100).
double ThrowVx(double x, double y, double tx) { return 2 * Cos(AngleFromTo(x, y, tx, -100)); }

// Links the new pickup and its partner both ways, so Partner can tell a live pair from a reused
// slot; collect becomes the pickup's onDestroyed routine.
CMover* SpawnPickup(double x, double y, double vx, double vy, CMover* partner, int32_t kind,
                    MoverRoutine collect) {
    CMover* p = AllocObject(gameWorld.stars);
    if (!p) return nullptr;
    p->Init(x, y, vx, vy, subItem);
    p->imageIndex = kind;
    p->scoreValue = 100; // not paid
    p->parent = partner;
    if (partner) partner->parent = p;
    p->boxLeft = p->boxRight = p->boxTop = p->boxBottom = 40;
    p->update = RewardItemFloat;
    // The second pickup draws both and the link between them.
    p->draw = partner ? DrawRewardTether : DoNothing;
    p->onDestroyed = collect;
    return p;
}

// The partner of a pickup, when both are still there.
CMover* Partner(const CMover* p) {
    CMover* q = p->parent;
    // Both links must still hold, because a slot the partner once used may be active again under
    // another parent.
    return q && q->IsActive() && q->parent == p ? q : nullptr;
}

// Every collection ends alike: the partner blows up and the stage clear starts.
void EndChoice(CMover* p, CMover* partner) {
    SpawnEffectBright(p->x, p->y, redRing, 4, 17, 0.2, EffectBurst);
    SpawnEffectBright(p->x, p->y, redRing, 4, 17, 0.4, EffectBurst);
    if (partner) {
        partner->Vanish();
        SpawnExplosion(partner->x, partner->y, partner->vx, partner->vy, 1, 2, 17, blast01);
    }
    gameHooks.startStageClear();
}

} // namespace

void DropBossReward(double x, double y) {
    const double toLeft = ThrowVx(x, y, LEFT_X), toRight = ThrowVx(x, y, RIGHT_X);
    CMover* first;
    CMover* second;
    // Simple mode sends an extend left (a gauge item at 9 lives) and the star bonus right. Other
    // modes send a gauge item right and an extend left (a star bonus at 9 lives). Nine is also the
    // cap that CollectExtendItem keeps.
    if (gameMode == MODE_SIMPLE) {
        first = lives < 9 ? SpawnExtendItem(x, y, toLeft, THROW_VY, nullptr)
                          : SpawnGaugeItem(x, y, toLeft, THROW_VY, nullptr);
        second = SpawnStarBonusItem(x, y, toRight, THROW_VY, first);
    } else {
        first = SpawnGaugeItem(x, y, toRight, THROW_VY, nullptr);
        second = lives < 9 ? SpawnExtendItem(x, y, toLeft, THROW_VY, first)
                           : SpawnStarBonusItem(x, y, toLeft, THROW_VY, first);
    }
    // With room for only one, it draws itself.
    if (first && !second) first->draw = DrawStar;
    if (second && !first) second->draw = DrawStar;
}

CMover* SpawnExtendItem(double x, double y, double vx, double vy, CMover* partner) {
    return SpawnPickup(x, y, vx, vy, partner, PICKUP_EXTEND, CollectExtendItem);
}

CMover* SpawnGaugeItem(double x, double y, double vx, double vy, CMover* partner) {
    return SpawnPickup(x, y, vx, vy, partner, PICKUP_GAUGE, CollectGaugeItem);
}

CMover* SpawnStarBonusItem(double x, double y, double vx, double vy, CMover* partner) {
    CMover* p = SpawnPickup(x, y, vx, vy, partner, PICKUP_STAR_BONUS, CollectStarBonusItem);
    // The star count is fixed by the stage the pickup was thrown in.
    if (p) p->factorX = currentStage;
    return p;
}

void RewardItemFloat(CMover* p) {
    p->Move(512, 1024, 48, false, false);
    if (p->age % 3 == 0) SpawnItemSparkle(p);
    p->vx *= 0.999;
    // Every other step, timer takes a new value from RandomUpTo(3) that always differs from the
    // last one; DrawRewardTether passes it to DrawElectricLink, so the link changes its look.
    if (p->age % 2 == 0) {
        int32_t k;
        do k = RandomUpTo(3);
        while (k == p->timer);
        p->timer = k;
    }
    // Once the pickup is below y 230 after age 100, its fall is damped by 10% a step until vy is
    // under 0.07, and then it hovers. Until then gravity pulls 0.07 a step (0.14 above the top),
    // and the fall is capped at 1, where vx also loses 2% a step.
    if (p->y > 230 && p->age > 100) {
        p->vy *= 0.9;
        if (p->vy < 0.07) {
            p->vy = 0;
            p->angularSpeed = HOVER_FLAG;
        }
    } else {
        p->vy += 0.07;
        if (p->y < 0) p->vy += 0.07;
        if (p->vy > 1) {
            p->vy = 1;
            p->vx *= 0.98;
        }
    }
    // Hovering overrides every vy set above: the pickup bobs by sin(age / 20), one full swing in
    // about 126 steps.
    if (p->angularSpeed == HOVER_FLAG) p->vy = Sin(p->age / 20.0);
}

void DrawRewardTether(CMover* p) {
    CMover* q = Partner(p);
    if (q) {
        const double dx = q->x - p->x, dy = q->y - p->y;
        // The strength grows with the squared distance: two pickups 256 apart give 65536 / 26214.4
        // = 2.5.
        DrawElectricLink(p, q, (dx * dx + dy * dy) / 26214.4, p->timer);
        SetBlendMode(BLEND_OPAQUE, 0);
    }
    DrawStar(p);
    if (q) DrawStar(q);
    // The star bonus shows its count.
    const CMover* bonus = p->imageIndex == PICKUP_STAR_BONUS ? p : nullptr;
    if (!bonus) return;
    // (age % 10) / 2 picks one of five frames, changing every two steps, 14 apart: 11, 25, 39, 53,
    // 67.
    const int32_t frame = (bonus->age % 10) / 2 * 14 + 11;
    DrawImageRotated(int32_t(bonus->x + 12 - 45), int32_t(bonus->y + 24), 0.5, 0,
                     breakRateFont01[frame], 1, 0);
    DrawDigitsBlink(int32_t(bonus->factorX) * STAR_BONUS_PER_STAGE, bonus->x + 72 - 45,
                    bonus->y + 22, 0.4, breakRateFont01, 14, 5, 2, bonus->age);
}

void CollectExtendItem(CMover* p) {
    CMover* partner = Partner(p);
    p->Vanish();
    // At 9 lives nothing is paid, but the sounds and the stage clear still follow.
    if (lives < 9) {
        lives++;
        ShowPickupCaption(p->x, p->y, directFont, 1);
    }
    PlaySe(Bell03());
    PlaySe(Bell03());
    PlaySe(voiceSounds[0]); // voice/extend
    PlaySe(voiceSounds[0]);
    EndChoice(p, partner);
}

void CollectGaugeItem(CMover* p) {
    CMover* partner = Partner(p);
    CMyShip& s = gameWorld.playerShip;
    // Pays only outside a break; past the full gauge it goes to the overflow
    // gauge unchecked.
    if (s.breakState == BREAK_OFF) {
        // Up to a quarter gauge, 3456 is added directly. Above that the gauge is set full, and the
        // overflow gets 3456 minus what the gauge lacked of full.
        if (s.breakGauge <= GAUGE_FULL / 4) {
            s.breakGauge += 3456;
        } else {
            s.overflowGauge += int32_t(3456 - (GAUGE_FULL - s.breakGauge));
            s.breakGauge = GAUGE_FULL;
        }
        s.AddBreakGauge(1);
    }
    p->Vanish();
    PlaySe(Bell03());
    PlaySe(directSounds[23]); // power03
    PlaySe(directSounds[24]); // power36
    ShowPickupCaption(p->x, p->y, directFont, 2);
    EndChoice(p, partner);
}

void CollectStarBonusItem(CMover* p) {
    CMover* partner = Partner(p);
    p->Vanish();
    for (int i = 0; i < 3; i++) PlaySe(Bell03());
    ShowPickupCaption(p->x, p->y, directFont, 3);
    // One at a time, so each power-up threshold is passed in order.
    const int32_t stars = int32_t(p->factorX) * STAR_BONUS_PER_STAGE;
    // A stage-2 bonus makes 20000 single calls.
    for (int32_t i = 0; i < stars; i++) AddStars(1);
    EndChoice(p, partner);
}

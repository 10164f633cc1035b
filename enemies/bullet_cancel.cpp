/*
 * CancelBullets starts an invisible controller in bursts that, each step until its frame count
 * runs out, cancels every active enemy bullet in both bullet lists and keeps the shared
 * CancelLevel at least at its level. Each cancelled bullet leaves a fragment: a plain one plays
 * its animation and vanishes, while a homing one waits unseen until the ring around its source
 * reaches it, then lights up, pays fragment and kill score on its second collecting frame and
 * throws a bonus star on its sixteenth.
 */
#include "enemies/bullet_cancel.h"

#include <algorithm>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/world.h"
#include "platform/random.h"
#include "player/rewards.h"
#include "player/stars.h"
#include "presentation/hit_blasts.h"

namespace {

constexpr int32_t FRAGMENT_FRAMES = 11;
constexpr double BONUS_STAR_GRAVITY = 0.15;

void Sweep(CMover* c, int32_t homing) {
    // Ends once age reaches the frame count set by CancelBullets.
    if (c->age == c->timer) {
        c->Vanish();
        // The others raise it again on their next step.
        CancelLevel = 0;
        return;
    }
    CancelLevel = std::max(CancelLevel, int32_t(c->factorX));
    GameWorld& w = gameWorld;
    for (CEnemyBullet& b : w.enemyBullets)
        if (b.IsActive()) b.Cancel(c, homing);
    for (CEnemyBullet& b : w.enemyBulletsLower)
        if (b.IsActive()) b.Cancel(c, homing);
    c->age++;
}

void ThrowBonusStar(CMover* f, int32_t hi, int32_t lo) {
    // Values are tenths: hi -40 and lo -60 throw the star upward at 4 to 6 pixels a frame, and
    // sideways at up to 2.
    const double vy = RandomRange(hi, lo) / 10.0;
    const double vx = RandomRange(20, -20) / 10.0;
    SpawnBonusStar(f->x, f->y, vx, vy, 0, BONUS_STAR_GRAVITY, f);
}

void Light(CMover* f) {
    f->draw = DrawCancelFragment;
    f->animFrames = f->imageCount = FRAGMENT_FRAMES;
}

} // namespace

void CancelBullets(CMover* source, int32_t frames, uint8_t homing, int32_t level) {
    CMover* c = AllocObject(gameWorld.bursts);
    if (!c) return;
    c->Init(source->x, source->y, 0, 0, flush_R); // never drawn
    c->timer = frames;
    c->lastHitKind = source->lastHitKind;
    c->lastHitLocks = source->lastHitLocks;
    c->scoreValue = source->scoreValue;
    c->update = homing ? CancelSweepHoming : CancelSweep;
    CancelLevel = std::max(CancelLevel, level);
    // The newest controller is the one recorded.
    cancelController = c;
    // Its level, read by Sweep each step.
    c->factorX = level;
}

void CancelSweepHoming(CMover* c) { Sweep(c, 1); }
void CancelSweep(CMover* c) { Sweep(c, 0); }

void CEnemyBullet::Cancel(CMover* source, int32_t count) {
    Vanish();
    if (count <= 0) {
        SpawnCancelFragment(x, y, vx / 4, vy / 4, source, 0);
        return;
    }
    for (int32_t i = 0; i < count; i++) SpawnCancelFragment(x, y, vx / 4, vy / 4, source, 1);
}

void SpawnCancelFragment(double x, double y, double vx, double vy, CMover* source, uint8_t homing) {
    GameWorld& w = gameWorld;
    // Falls back to the effects and then the flashes pool when the one before is full.
    CMover* f = AllocObject(w.topEffects);
    if (!f) f = AllocObject(w.effects);
    if (!f) f = AllocObject(w.flashes);
    if (!f) return;
    // Bullets outside the play field leave no fragment.
    if (x < 170 || x > 550 || y < 0 || y > 480) return;
    f->Init(x, y, vx, vy, bulletBlast01);
    // The source's score in whole ten-thousands, times 10: a source worth 24560 gives 20, one
    // under 20000 gives 10, and 100000 or more gives 100.
    f->scoreValue = std::clamp(source->scoreValue / 10000 * 10, 10, 100);
    f->lastHitKind = source->lastHitKind;
    f->lastHitLocks = source->lastHitLocks;
    f->hitMode = HIT_NONE;
    f->animPeriod = 2;
    f->parent = source;
    f->brightness = 255;
    if (homing) {
        // Invisible and still until its source's ring reaches it.
        f->update = CancelFragmentSeek;
        f->draw = DoNothing;
        f->animFrames = f->imageCount = 1;
    } else {
        f->update = CancelFragmentUpdate;
        Light(f);
    }
}

void CancelFragmentUpdate(CMover* f) {
    f->Update();
    // A fragment faded to brightness 0 after age 5 is removed, unless it is collecting.
    if (f->age > 5 && f->brightness == 0 && f->update != CancelFragmentCollect) f->Vanish();
    if (!f->AnimationWrapped()) return;
    f->draw = DoNothing;
    const CMyShip& s = gameWorld.playerShip;
    // In original mode, a fragment whose hit used the ship's full lock capacity throws a bonus
    // star when its animation ends.
    if (gameMode == MODE_ORIGINAL && f->lastHitLocks == s.lockCapacity) ThrowBonusStar(f, -40, -60);
    f->Vanish();
}

void CancelFragmentSeek(CMover* f) {
    CancelFragmentUpdate(f);
    // The ring around the source grows by 20 pixels a frame.
    if (!CircleHit(f->parent, f, f->age * 20)) return;
    Light(f);
    f->animTick = 0;
    f->update = CancelFragmentCollect;
}

void CancelFragmentCollect(CMover* f) {
    CancelFragmentUpdate(f);
    // Counts collecting frames: score is paid on the second, the star thrown on the sixteenth,
    // after which the fragment only finishes its animation.
    f->timer++;
    if (f->timer == 2) {
        AwardFragment(f);
        AwardKillScore(f);
    }
    if (f->timer == 16) {
        ThrowBonusStar(f, -60, -80);
        f->update = CancelFragmentUpdate;
    }
}

/*
 * Gives CMover its shared step and life cycle. InitFull sets every field to a default, serial and
 * box included, with all routines at DoNothing, and Init and InitScaled fill in fewer arguments.
 * Each Move ages the object, moves it by velocity plus horizontal scroll, clears the hit flash,
 * advances the animation and vanishes it once outside the widened field. Damage and Kill lead to
 * onDestroyed and the kill rewards, and Vanish takes the object out of its owner list.
 */
#include "core/mover.h"

#include <cmath>
#include "core/angles.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/world.h"
#include "platform/graphics.h"

namespace {
// Beyond this many turns the subtraction loop would take too long; such
// angles only arise from runaway values, so an exact remainder is fine there.
constexpr double TURN_LOOP_LIMIT = 1024.0 * TWO_PI_F;
} // namespace

void DoNothing(CMover*) {}

bool CMover::IsOutside(int32_t marginX, int32_t marginTop, int32_t marginBottom) {
    return x < fieldLeft - marginX || x > fieldRight + marginX ||
           y < fieldTop - marginTop || y > fieldBottom + marginBottom;
}

bool CMover::IsOutsideByBox() {
    return x < fieldLeft - 2.0 * boxLeft * scale || x > fieldRight + 2.0 * boxRight * scale ||
           y < fieldTop - 2.0 * boxTop * scale || y > fieldBottom + 2.0 * boxBottom * scale;
}

void CMover::Move(int32_t marginX, int32_t marginTop, int32_t marginBottom,
                  bool withScroll, bool trackDirection) {
    age++;
    // Velocities above 256 are cut to 256; horizontal scroll from both scroll fields is added on
    // every step, vertical scroll only with withScroll.
    if (vx > 256) vx = 256;
    if (vy > 256) vy = 256;
    const StageContext& stage = gameWorld.stageContext;
    x = ((stage.scrollVX + stage.scrollVX_ms) + vx) + x;
    y = y + vy;
    if (withScroll) Scroll();
    // A hit's flash therefore lasts until the object's next move.
    hitFlash = 0;

    StepAnimation();
    if (trackDirection) {
        // With blocks of direction images the direction is the index within a block: 64 images in
        // 2 frames make blocks of 32, so index 40 is direction 8.
        directionIndex =
            imageCount > animFrames ? imageIndex % (imageCount / animFrames) : imageIndex;
    }
    if (IsOutside(marginX, marginTop, marginBottom)) Vanish();
}

void CMover::StepAnimation() {
    if (imageCount > animFrames) {
        // Blocks of direction images: a step moves a whole block.
        if (AnimationTick()) {
            const int32_t step = imageCount / animFrames;
            if (animPeriod > 0) {
                // Same example: 40 + 32 = 72 passes 63 and wraps to 8. A negative animPeriod runs
                // the frames backwards.
                imageIndex += step;
                if (imageIndex > imageCount - 1) imageIndex -= imageCount;
            } else {
                imageIndex -= step;
                if (imageIndex < 0) imageIndex += imageCount;
            }
        }
    } else if (animFrames != 1 && AnimationTick()) {
        if (animPeriod > 0) imageIndex = imageIndex + 1 > animFrames - 1 ? 0 : imageIndex + 1;
        else imageIndex = imageIndex - 1 < 0 ? animFrames - 1 : imageIndex - 1;
    }
}

void CMover::Update() {
    Move(RoundToInt(2.0 * boxLeft * scale), RoundToInt(2.0 * boxTop * scale),
         RoundToInt(2.0 * boxBottom * scale), false, true);
}

void CMover::Run() { Update(); }

void CMover::Vanish() {
    active = 0;
    if (ownerList) ownerList->remove(this);
}

void CMover::ApplyFriction() {
    vx = vx * factorX;
    vy = vy * factorY;
}

void CMover::Rotate() { Turn(angularSpeed); }

void CMover::Scroll() { y = y + gameWorld.stageContext.scrollVY; }

void CMover::InitFull(double x0, double y0, double vx0, double vy0, double angle0,
                      double angularSpeed0, double scale0, ImageHandle* images0) {
    update = DoNothing;
    draw = DoNothing;
    drawAsPart = DoNothing;
    onDestroyed = DoNothing;
    active = 1;
    serial = ++moverSerial;
    age = 0;
    x = x0;
    y = y0;
    altitude = 0;
    prevX = prevY = prevAngle = 0;
    vx = vx0;
    vy = vy0;
    speed = 1.0;
    factorX = factorY = 1.0;
    angle = angle0;
    turnRate = 0;
    angularSpeed = angularSpeed0;
    timer = 0;
    scale = scale0;
    images = images0;
    shadowImages = nullptr;
    lockSightRule = 1;
    parent = nullptr;
    target = nullptr;
    for (CMover*& child : children) child = nullptr;
    shadow = nullptr;
    maxLife = life = 0;
    hitFlash = 0;
    lastHitKind = lastHitLocks = 0;
    locked = 0;
    lockCount = 0;
    maxLocks = 64;
    scoreValue = 77777;
    scoreValue2 = 99999;
    itemDrops = 0;
    onGround = 0;
    hitMode = HIT_NORMAL;
    pathRoutine = DoNothing;
    layer = 0;
    fade = 0;
    brightness = 0;
    animPeriod = 1.0;
    animTick = 0;
    animFrames = 1;
    imageCount = 1;
    imageIndex = 0;
    directionIndex = 0;
    label = "";

    int w = 10, h = 10;
    if (images) {
        // Without images the box is 10 by 10; an image of 32 by 16 at scale 1.5 gives half-widths
        // 24 and 12.
        w = h = 0; // a failed image sizes nothing
        GetImageSize(images[0], &w, &h);
    }
    boxLeft = boxRight = RoundToInt(w * scale / 2);
    boxTop = boxBottom = RoundToInt(h * scale / 2);
}

void CMover::InitScaled(double x0, double y0, double vx0, double vy0, double scale0,
                        ImageHandle* images0) {
    InitFull(x0, y0, vx0, vy0, DegToRad(90), DegToRad(2), scale0, images0);
}

void CMover::Init(double x0, double y0, double vx0, double vy0, ImageHandle* images0) {
    InitScaled(x0, y0, vx0, vy0, 1.0, images0);
}

void CMover::Damage(int32_t amount, int32_t weaponKind, int32_t lockCount0) {
    life = life - amount;
    hitFlash = 1;
    lastHitKind = weaponKind;
    lastHitLocks = lockCount0;
    // Every hit while life stays below 1 calls onDestroyed again.
    if (life < 1) onDestroyed(this);
}

void CMover::SetLife(int32_t n) { maxLife = life = n; }

void CMover::Turn(double delta) {
    angle += delta;
    if (!std::isfinite(angle)) {
        angle = 0;
        return;
    }
    // Afterwards angle lies in 0 to 2pi, 2pi itself kept; a non-finite angle becomes 0.
    if (angle > TURN_LOOP_LIMIT || angle < -TURN_LOOP_LIMIT) angle = std::fmod(angle, TWO_PI_F);
    while (angle > TWO_PI_F) angle -= TWO_PI_F;
    while (angle < 0) angle += TWO_PI_F;
}

static int32_t ClampByte(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

void CMover::ChangeFade(int32_t n) { fade = ClampByte(fade + n); }
void CMover::ChangeBrightness(int32_t n) { brightness = ClampByte(brightness + n); }

void CMover::AddAnimationPeriod(int32_t n) {
    // Moving both keeps period minus tick, the calls left before the next tick, unchanged for a
    // positive period.
    animPeriod += n;
    animTick += n;
}

bool CMover::AnimationTick() {
    if (animPeriod > 0) {
        // Fires on every animPeriod-th call: period 3 gives false, false, true. A negative period
        // counts down the same way, and period 0 fires on every call.
        if (++animTick < animPeriod) return false;
    } else if (--animTick > animPeriod) {
        return false;
    }
    animTick = 0;
    return true;
}

int32_t CMover::ShownFrame() const {
    return animFrames == imageCount ? imageIndex : imageIndex / 32;
}

bool CMover::IsAnimationAt(int32_t n) const {
    if (ShownFrame() != n) return false;
    // True while frame n shows and the next tick will move on from it.
    return animPeriod > 0 ? animTick == animPeriod - 1 : animTick == animPeriod + 1;
}

bool CMover::AnimationWrapped() const {
    // The same test for the last frame of a forward cycle or frame 0 of a backward one.
    if (animPeriod > 0) return ShownFrame() == animFrames - 1 && animTick == animPeriod - 1;
    return ShownFrame() == 0 && animTick == animPeriod + 1;
}

void CMover::VanishAfterAnimation() {
    if (AnimationWrapped()) Vanish();
}

void CMover::KillRewarded(bool vanish) {
    AwardKillScore(this);
    enemiesDestroyed++;
    gameHooks.dropDestructionItems(this);
    gameHooks.awardDestruction(this);
    if (vanish) Vanish();
}

void CMover::Kill() { KillRewarded(true); }

void CEnemy::Update() { CMover::Update(); }

void FollowParentUntilDead(CMover* part) {
    // factorX and factorY serve here as the offset from the parent; Move then adds velocity and
    // scroll on top, its huge margins never vanish the part, and the part vanishes once the parent
    // is inactive or out of life.
    part->x = part->parent->x + part->factorX;
    part->y = part->parent->y + part->factorY;
    part->Move(65536, 65536, 65536, false, false);
    if (!part->parent->IsActive()) part->Vanish();
    if (part->parent->life <= 0) part->Vanish();
}

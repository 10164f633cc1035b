/*
 * Implements the per-step helpers the behaviours call on one object at a time, reading and writing
 * its position, velocity, heading, life and image index; a few also read the player ship or the
 * ground pool. Damage relays go through LoseLife, which calls onDestroyed on every loss that
 * leaves life at or below 0.
 */
#include "core/movement.h"

#include <algorithm>
#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/mover.h"
#include "core/run_state.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "platform/trig.h"

namespace {

// 3 pi as the single-precision value the turn uses.
constexpr double THREE_PI_F = 9.42477798461914;
// 5 pi / 2 and 32 / (2 x 3.14) as stored: the heading to direction image.
constexpr double FIVE_HALF_PI_F = 7.853981852531433;
constexpr double DIRECTIONS_PER_RADIAN = 5.0955414;

void LoseLife(CMover* object, int32_t amount) {
    object->life -= amount;
    if (object->life <= 0) object->onDestroyed(object);
}

// Per axis: the component moves by at most accel toward its target, never past it.
double Approach(double v, double target, double accel) {
    // Example: v 1, target 3, accel 0.5 gives 1.5; with accel 4 it stops at 3.
    if (v < target) return std::min(v + accel, target);
    if (v > target) return std::max(v - accel, target);
    return v;
}

// The step would not bring the coordinate closer: land on the target instead.
double ClampStep(double position, double velocity, double target) {
    // Example: position 10, target 12, velocity 5 would end 3 away, no closer than 2, so 2 is
    // returned; velocity 3 ends 1 away and is kept, overshooting.
    if (std::fabs(target - (position + velocity)) >= std::fabs(target - position))
        return target - position;
    return velocity;
}

}  // namespace

void ForwardDamage(CMover* proxy, CMover* owner) {
    if (owner->life <= 0) return;
    if (proxy->hitFlash) owner->hitFlash = 1;
    // The proxy is refilled to maxLife on each call, so it holds only the damage since the last
    // call; that amount moves to the owner with the hit details. The flash passes on even without
    // damage.
    if (proxy->life >= proxy->maxLife) return;
    owner->lastHitKind = proxy->lastHitKind;
    owner->lastHitLocks = proxy->lastHitLocks;
    const int32_t loss = proxy->maxLife - proxy->life;
    proxy->life = proxy->maxLife;
    LoseLife(owner, loss);
}

void CopyDamage(CMover* source, CMover* target) {
    target->hitFlash = source->hitFlash;
    target->lastHitKind = source->lastHitKind;
    target->lastHitLocks = source->lastHitLocks;
    // Unlike ForwardDamage this mirrors the source's total loss: source max 100 at 70 and target
    // max 50 leave the target at 20. Each call whose loss reaches the target's maxLife calls
    // onDestroyed again.
    target->life = target->maxLife;
    LoseLife(target, source->maxLife - source->life);
}

void AimAt(CMover* object, const CMover* target, double speed) {
    const double dx = target->x - object->x;
    const double dy = target->y - object->y;
    const double e = Atan2(dy, dx);
    object->vx = Cos(e) * speed;
    object->vy = Sin(e) * speed;
    object->angle = Atan2(dy, -dx);
}

void AimAtShip(CMover* object, double speed) {
    // During respawn wait velocity and angle are left as they were.
    if (gameWorld.playerShip.processRoutine == gameHooks.shipRespawnWait) return;
    AimAt(object, &Ship(), speed);
}

void TurnToward(CMover* object, const CMover* target) {
    const double t = MirroredAngleTo(object, target) + TWO_PI_F;
    // Both angles are shifted up by 2pi and c is cut to at most 3pi; the result is stored still
    // shifted.
    double c = object->angle + TWO_PI_F;
    while (c > THREE_PI_F) c -= TWO_PI_F;
    double d = t - c;
    const double step = object->angularSpeed;
    if (d < 0) {
        d += TWO_PI_F;
        c = d <= PI_F ? c + step : c - step;
    } else if (d <= PI_F) {
        const double turned = c + step;
        // A step that would pass the target is not taken: c 7.0, t 7.5 with step 0.1 gives 7.1,
        // with step 1.0 stays 7.0. The d < 0 branch has no such limit.
        if (!(turned > t)) c = turned;
    } else {
        const double turned = c - step;
        if (!(turned < t - TWO_PI_F)) c = turned;
    }
    object->angle = c;
}

void TurnTowardShip(CMover* object) { TurnToward(object, &Ship()); }

void TurnHeading(CMover* object, double delta) {
    // Back from the mirrored heading to the velocity direction, turned by delta; the velocity's
    // length comes from the speed field, not from vx and vy.
    const double a = DegToRad(180) - object->angle + delta;
    object->vx = Cos(a) * object->speed;
    object->vy = Sin(a) * object->speed;
    object->angle = DegToRad(180) - a;
}

void TurnHeadingDuring(CMover* object, double delta, int32_t from, int32_t to) {
    if (from <= object->age && object->age <= to) TurnHeading(object, delta);
}

void TurnFrameTowardAngle(CMover* object) {
    // Only the low 32 of imageIndex move, one step the short way toward the heading's image (a gap
    // of 16 goes up), keeping the block. Example: c 30, t 2 steps up to 31, then wraps to 0.
    const int32_t t = RoundToInt((object->angle + FIVE_HALF_PI_F) * DIRECTIONS_PER_RADIAN) % 32;
    int32_t c = object->imageIndex % 32;
    bool up;
    if (c < t) up = t - c <= 16;
    else if (c > t) up = c - t >= 16;
    else return;
    c = up ? (c == 31 ? 0 : c + 1) : (c == 0 ? 31 : c - 1);
    object->imageIndex = object->imageIndex / 32 * 32 + c;
}

void MoveToward(CMover* object, double x, double y, double speed) {
    if (object->x == x && object->y == y) {
        object->vx = object->vy = 0;
        return;
    }
    const double e = Atan2(y - object->y, x - object->x);
    object->vx = ClampStep(object->x, Cos(e) * speed, x);
    object->vy = ClampStep(object->y, Sin(e) * speed, y);
}

void AccelerateToward(CMover* object, double x, double y, double maxSpeed, double accel) {
    const double e = Atan2(y - object->y, x - object->x);
    object->vx = Approach(object->vx, maxSpeed * Cos(e), accel);
    object->vy = Approach(object->vy, maxSpeed * Sin(e), accel);
    object->speed = std::sqrt(object->vx * object->vx + object->vy * object->vy);
}

void WobbleX(CMover* object, double step) { object->x += (object->age & 1) ? -step : step; }
void WobbleY(CMover* object, double step) { object->y += (object->age & 1) ? -step : step; }

void BobInWindow(CMover* object, int32_t from, int32_t to) {
    if (object->age < from || object->age > to) return;
    // Over a 6-step cycle y moves +1 then -1, ending where it began.
    if (object->age % 6 == 0) object->y += 1;
    else if (object->age % 6 == 3) object->y -= 1;
}

void BobSine(CMover* object) {
    // A PulseAlpha of 128 leaves y alone; each unit away from it moves y by 1/2048.
    object->y += (PulseAlpha(object->age, 1) / 128.0 - 1) / 16;
}

bool CheckNearOrOutside(const CMover* object, bool nearShip, bool checkX, bool checkY,
                        int32_t hitModeValue) {
    if (nearShip && CircleHit(object, &Ship(), 125)) return true;
    if (checkY && object->y > (gameMode == MODE_SIMPLE ? 240 : 290)) return true;
    if (checkX && (object->x > 520 || object->x < 180)) return true;
    // hitModeValue 0 turns the hit-mode test off.
    return hitModeValue != 0 && hitModeValue == object->hitMode;
}

int32_t MirrorDirection(int32_t index, int32_t n) { return index == 0 ? 0 : n - index; }
int32_t MirrorDirection32(int32_t index) { return MirrorDirection(index, 32); }

namespace {

void BlowUp(CMover* object) {
    gameHooks.spawnExplosion(object->x, object->y, object->vx, object->vy, 1, 2, 17, blast01);
    gameHooks.spawnEffect(object->x, object->y, redRing, 3, 17, 0.8, gameHooks.effectGrowFade);
    if (object->images == tank01_base)
        gameHooks.scatterParticles(object->x, object->y, 6, 1, 1, 1, hahen_green, 0, 6);
    else
        gameHooks.scatterParticles(object->x, object->y, 6, 1, 1, 1, hahen_silver, 0, 8);
}

}  // namespace

void ExplodeOnGroundCollision(CMover* object) {
    if (object->age == 1) {
        // Shrunk once, on the first step, with the fractions cut off.
        object->boxLeft = static_cast<int32_t>(object->boxLeft * 0.75);
        object->boxRight = static_cast<int32_t>(object->boxRight * 0.75);
        object->boxTop = static_cast<int32_t>(object->boxTop * 0.75);
        object->boxBottom = static_cast<int32_t>(object->boxBottom * 0.75);
    }
    // Tested on even ages only. The first touching ground object ends the search, both blowing up
    // and vanishing; objects with the ending-screen images are never hit.
    if (object->age & 1) return;
    for (CMover& other : gameWorld.groundEnemies) {
        if (!other.IsActive() || &other == object || other.images == endingScreen) continue;
        if (!HitBoxes(object, &other)) continue;
        BlowUp(object);
        BlowUp(&other);
        other.Vanish();
        object->Vanish();
        return;
    }
}

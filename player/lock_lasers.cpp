/*
 * Fires and flies the homing lasers of a lock release. Release splits the locked targets into a
 * left and a right half, fans their lasers out from roughly the opposite direction to the first
 * lock, and spawns one laser per list entry through SpawnLaser, which dresses each by kind and
 * break state. Each step a laser first steers (SteerAtTarget, SteerToward) and then moves
 * (MoveLaser), which sets its speed and turn rate by age; it can hit only from age 28. The first
 * kind drags a chain of trail objects, each following the one before. A target's lockCount and the
 * ship's lasersInFlight go back down when a laser fails to spawn or ends without a hit.
 */
#include "player/lock_lasers.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "player/lock_on.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/hit_blasts.h"
#include "presentation/particles.h"

namespace {

// angle - this is the heading; the sprite points along angle.
constexpr double HEADING_OFFSET = 1.5707963705062866;
// SteerToward adds this back to rebuild the sprite angle from a heading, and Smoke adds it to the
// sprite angle to set the direction of its puffs.
constexpr double SPRITE_OFFSET = 1.570796327;
// The turn rate per step of the second kind, and the starting rate of the first kind through
// FireOne.
constexpr double ONE_DEGREE = 0.017453293;
constexpr double MAX_SPEED = 64;
// Until this age hitMode stays HIT_NONE, so both hit handlers return at once.
constexpr int32_t TANGIBLE_AGE = 28;
// After this age the first kind vanishes in SteerAtTarget, and every laser moves by Update instead
// of Move.
constexpr int32_t EXPIRY_AGE = 100;

double Wrap(double a) {
    while (a < 0) a += TWO_PI_F;
    while (a > TWO_PI_F) a -= TWO_PI_F;
    return a;
}

// The list entry at a position; a position beyond the last is the last.
CMover* EntryAt(const std::list<CMover*>& list, int32_t position) {
    // The list must not be empty; Release returns before any call when it is.
    const int32_t last = int32_t(list.size()) - 1;
    return *std::next(list.begin(), std::min(position, last));
}

struct VolleyKind {
    bool type2;
    double step;                 // angle between every other laser of a half
    int32_t slowest, fastest;    // RandomRange bounds of the base speed
    double perLock, perLaser;    // speed added per lock of the volley and per laser
    double everyThird;           // speed factor of every third laser
};
constexpr VolleyKind FIRST_KIND = {false, 0.523598776, 16, 18, 0.2, -0.2, 0.8};
constexpr VolleyKind SECOND_KIND = {true, 0.41887902, 12, 14, 0.1, 0.2, 0.7};

void PlayVolleySounds(bool type2) {
    // The first kind uses break sounds only in BREAK_MODE itself, while the second uses them for
    // every state from BREAK_MODE up.
    const bool breakMode = Ship().breakState == BREAK_MODE;
    const SoundHandle gun10 = shotSounds[4], gun11 = shotSounds[5];
    if (!type2) {
        const SoundHandle shoot = breakMode ? shotSounds[10] : shotSounds[9]; // myLockShoot02 / 01
        PlaySe(shoot);
        PlaySe(shoot);
        PlaySe(breakMode ? gun11 : gun10);
        PlaySe(breakMode ? gun11 : gun10);
        PlaySe(breakMode ? gun10 : gun11);
        return;
    }
    const SoundHandle gun09 = shotSounds[12], gun13a = shotSounds[13], gun16 = shotSounds[14];
    if (Ship().breakState >= BREAK_MODE) {
        PlaySe(shotSounds[10]);
        PlaySe(gun09);
        PlaySe(gun13a);
        PlaySe(gun13a);
    } else {
        PlaySe(gun09);
        PlaySe(gun13a);
    }
    PlaySe(gun16);
    PlaySe(gun10);
    PlaySe(gun11);
}

// One laser of a half at list position; true when it found a slot.
bool FireOne(const VolleyKind& k, double a, int32_t i, int32_t n, double side, CMover* target) {
    CMyShip& s = Ship();
    // The base speed comes from RandomRange, plus perLock per lock and perLaser per index. For the
    // first kind with 6 locks, index 2 and base 17: 17 + 1.2 - 0.4 = 17.8. Indexes 0, 3, 6 and so
    // on are then scaled by everyThird.
    double v = RandomRange(k.fastest, k.slowest) + k.perLock * n + k.perLaser * i;
    if (i % 3 == 0) v *= k.everyThird;
    for (int f = 0; f < 2; f++)
        gameHooks.spawnPlayerMuzzleFlash(s.x + 10 * Cos(a), s.y + 10 * Sin(a), a, 2, 1, &s);
    // Spawned 40 out along its angle and 16 to its own side of the ship: -16 for the left half,
    // +16 for the right.
    const double x = s.x + side * 16 + 40 * Cos(a), y = s.y + 40 * Sin(a);
    const bool spawned = k.type2 ? SpawnLockLaserType2(x, y, a, v, 240, target) != nullptr
                                 : SpawnLockLaser(x, y, a, v, 240, target, ONE_DEGREE) != nullptr;
    // No laser will end on this target to give its lock back: give it now,
    // or the target would take fewer locks for good.
    if (!spawned && target->lockCount > 0) target->lockCount--;
    return spawned;
}

void Release(const VolleyKind& k) {
    CMyShip& s = Ship();
    const int32_t n = s.lockedCount;
    s.releaseLockCount = n;
    // Nothing is fired, and the locks stay, when the list is empty or shorter than the count.
    if (s.lockList.empty() || n > int32_t(s.lockList.size())) return;

    int32_t left = n / 2;
    // An odd count gives its spare laser to either half at random: 5 locks split 2-3 or 3-2.
    if (n % 2 != 0) left += RandomUpTo(1);
    const int32_t right = n - left;
    const double evenShift = n % 2 == 0 ? k.step / 2 : 0;
    // The spread in degrees is added to the direction of the first lock, so the fan starts behind
    // it; fewer than 6 locks allow up to 225.
    const int32_t leftSpread = n < 6 ? RandomRange(225, 185) : RandomRange(175, 185);
    const double baseLeft = AngleFromToObject(&s, s.lockList.front()) + DegToRad(leftSpread);
    PlayVolleySounds(k.type2);

    // The left half takes the even list positions, the right half the odd
    // ones; consecutive lasers of a half lie step / 2 apart.
    int32_t spawned = 0;
    int32_t position = 0;
    for (int32_t i = 0; i < left; i++, position += 2) {
        const double a = baseLeft + i * k.step / 2 + evenShift;
        spawned += FireOne(k, a, i, n, -1, EntryAt(s.lockList, position));
    }
    // Skipped only when a single lock went to the left. A single lock given to the right fires
    // from list position 0.
    if (!(left == 1 && right == 0)) {
        position = n == 1 ? 0 : 1;
        double baseRight = baseLeft;
        // With fewer than 6 locks the right half aims off its own first target; otherwise it fans
        // the other way from the left half's base.
        if (n < 6)
            baseRight = AngleFromToObject(&s, EntryAt(s.lockList, position)) +
                        DegToRad(RandomRange(175, 135));
        for (int32_t j = 0; j < right; j++, position += 2) {
            const double a = baseRight - j * k.step / 2 - evenShift;
            spawned += FireOne(k, a, j, n, +1, EntryAt(s.lockList, position));
        }
    }
    s.lockedCount = 0;
    s.lockList.clear();
    // Only lasers that found a slot are in flight: each lowers the count
    // again when it ends, and the lock search waits for it to reach 0.
    s.lasersInFlight += spawned;
}

void SetLook(CMyShot* l, ImageHandle* images, int32_t frames, double scale) {
    l->images = images;
    l->animFrames = l->imageCount = frames;
    l->animPeriod = 1;
    l->scale = scale;
}

// The looks, boxes and damage of each kind by break state.
void DressFirstKind(CMyShot* l, int32_t damage) {
    const CMyShip& s = Ship();
    if (s.breakState <= BREAK_STARTING) {
        // First kind up to a break start: one frame, a 12 box and the damage passed in; ship type
        // 2 has its own picture.
        SetLook(l, s.shipType == 2 ? blaster_release_type03 : blaster_release_type01, 1, 1);
        SetBox(l, 12, 12, 12, 12);
        l->damage = damage;
        return;
    }
    // In a break: four frames, a 20 box, and damage from LockPoints() in place of the argument.
    SetLook(l, s.breakState == DOUBLE_BREAK_MODE ? blaster_release_type01DoubleBreakMode
                                                 : blaster_release_type01BreakMode,
            4, 1);
    SetBox(l, 20, 20, 20, 20);
    l->damage = LockPoints();
}

void DressSecondKind(CMyShot* l, int32_t damage) {
    const CMyShip& s = Ship();
    if (s.breakState <= BREAK_STARTING) {
        SetLook(l, blaster_release_type02, 2, 1);
        SetBox(l, 16, 16, 24, 24);
        l->damage = damage;
        return;
    }
    SetLook(l, blaster_release_type02BreakMode, 2, s.breakState == DOUBLE_BREAK_MODE ? 1.6 : 1.2);
    l->imageIndex = 1;
    SetBox(l, 20, 20, 20, 20);
    const int32_t phase = gameWorld.stageContext.stagePhase;
    // In a break the second kind scales its damage by phase: 240 becomes 264 against a boss, 288
    // against a midboss and 312 otherwise.
    const double factor = phase == PHASE_BOSS ? 1.1 : phase == PHASE_MIDBOSS ? 1.2 : 1.3;
    l->damage = int32_t(damage * factor);
}

CMyShot* SpawnLaser(double x, double y, double angle, double speed, int32_t damage, CMover* target,
                    double turnRate, bool type2) {
    CMyShot* l = AllocShotObject(gameWorld.lockLasers);
    if (!l) return nullptr;
    const CMyShip& s = Ship();
    l->Init(x, y, 0, 0, nullptr);
    l->vx = speed * Cos(angle);
    l->vy = speed * Sin(angle);
    l->speed = speed;
    l->angle = angle + HEADING_OFFSET;
    l->angularSpeed = turnRate;
    l->lockCount = 0; // the on-target flag
    l->parent = l->target = target;
    // The target's serial, compared each step so that a reused slot is not chased.
    l->timer = target->serial;
    l->hitMode = HIT_NONE;
    l->weaponKind = WEAPON_LOCK_LASER;
    l->volleyLocks = s.releaseLockCount;
    l->scoreValue = 10;
    l->scoreValue2 = 0;
    l->brightness = 255;
    if (type2) DressSecondKind(l, damage);
    else DressFirstKind(l, damage);
    // In unlimited mode, a volley within 2 of the lock capacity uses the second picture.
    if (gameMode == MODE_UNLIMITED && s.releaseLockCount > s.lockCapacity - 2) l->imageIndex = 1;
    // Seeded with the spawn point, so the first afterimages and the trail start there.
    l->prevX = x;
    l->prevY = y;
    l->prevAngle = l->angle;
    l->shotUpdate = type2 ? LockLaserUpdateType2 : LockLaserUpdate;
    l->shotDraw = type2 ? DrawLockLaserType2 : DrawLockLaser;
    l->shotHit = type2 ? LockLaserHitType2 : LockLaserHit;
    return l;
}

void Sparks(const CMyShot* l) {
    ScatterSparksSpread(l->x, l->y, 4, 4, 0.98, 0.98, 1, particle01, 4);
}

void BlowUpAt(const CMyShot* l) {
    SpawnExplosion(l->x, l->y, 0.05 * l->vx, 0.05 * l->vy, 1, 2, 17, blast01);
}

// Steering and the ends that come from the target: the shared first part of
// both lasers' updates.
void SteerAtTarget(CMyShot* l, bool type2) {
    l->prevAngle = l->angle;
    // There is no return: the rest of the step still runs, and MoveLaser, finding the laser gone,
    // gives its lock back.
    if (!type2 && l->age > EXPIRY_AGE) {
        Sparks(l);
        l->Vanish();
    }
    CMover* t = l->target;
    if (t->IsActive()) {
        if (t->hitMode != HIT_NONE) {
            // A target whose slot was reused is not followed.
            if (t->serial == l->timer) l->SteerToward(t->x, t->y);
            return;
        }
        // A live target that cannot be hit and still has life is not steered at, so the laser
        // flies on straight.
        if (t->life >= 1) return;
        // Dying: lasers dive into what a lock laser destroyed.
        if (t->images == hitPartImages && t->parent &&
            t->parent->lastHitKind == WEAPON_LOCK_LASER)
            t->lastHitKind = WEAPON_LOCK_LASER;
        if (t->lastHitKind != WEAPON_LOCK_LASER) return;
        l->SteerToward(t->x, t->y);
        if (BoxesOverlap(l, t)) {
            Sparks(l);
            l->Vanish();
        }
        return;
    }
    // A target already gone that a lock laser killed ends the laser: type 2 blows up, and the
    // first kind throws sparks.
    if (t->life < 1 && t->lastHitKind == WEAPON_LOCK_LASER) {
        if (type2) BlowUpAt(l);
        else Sparks(l);
        l->Vanish();
    }
    // Any other lost target: the laser flies on straight.
}

// The turn of this step, the short way round.
double Turned(const CMyShot* l) {
    // Example: angle 0.1 after 6.2 gives 6.1, which is over pi, so the turn is about 0.18.
    double d = std::fabs(l->angle - l->prevAngle);
    if (d > PI_F) d = TWO_PI_F - d;
    return d;
}

void Accelerate(CMyShot* l) {
    l->speed += 2;
    // Fast lasers brake in tight turns.
    if (l->speed > 24 && Turned(l) > l->angularSpeed - 0.001) l->speed *= 0.76;
}

void Smoke(CMyShot* l) {
    if (l->speed < 0.6) return;
    // Makes one puff per full 32 of speed, plus one, spread from here back toward the last
    // position: speed 40 gives puffs at 0 and halfway.
    const int32_t k = int32_t(l->speed / 32);
    const double back = l->angle + SPRITE_OFFSET;
    for (int32_t i = 0; i <= k; i++) {
        const double x = l->x + i * (l->prevX - l->x) / (k + 1) + 35 * Cos(back);
        const double y = l->y + i * (l->prevY - l->y) / (k + 1) + 35 * Sin(back);
        SpawnTrailSegment(x, y, blaster_release_type02Smork, 0, 17, EffectTrail, l);
    }
}

void MoveLaser(CMyShot* l, bool type2) {
    const bool early = l->age < EXPIRY_AGE;
    l->prevX = l->x;
    l->prevY = l->y;
    const double heading = l->angle - HEADING_OFFSET;
    l->vx = l->speed * Cos(heading);
    l->vy = l->speed * Sin(heading);
    if (early) l->Move(512, 512, 512, false, true);
    else l->Update(); // from here on it leaves by its box
    const int32_t age = l->age;

    // lockCount 1 means the last SteerToward reached the wanted heading, and such a laser speeds
    // up by 40% a step after age 16 (20 for type 2). Otherwise the laser brakes at ages 10 to 15,
    // then accelerates from 16 (25 for type 2).
    if (l->lockCount == 1) {
        if (age > (type2 ? 20 : 16)) l->speed *= 1.4;
    } else if (age >= 10 && age <= 15) {
        l->speed *= type2 ? 0.6 : 0.7;
    } else if (age >= (type2 ? 25 : 16)) {
        Accelerate(l);
    }
    l->speed = std::min(l->speed, MAX_SPEED);

    // The first kind gets a one-off boost to its turn rate at 16. The rate then creeps up until 28
    // and faster after that, and once past its second cap it rises by a quarter degree a step
    // without limit.
    if (!type2 && age == 16) l->angularSpeed += 0.13962634;
    if (age == TANGIBLE_AGE) l->hitMode = HIT_NORMAL;
    if (type2) {
        // A type 2 laser near a stop gets a fixed turn rate back.
        if (l->speed < 2) l->angularSpeed = 0.261799388;
        Smoke(l);
    } else if (age < TANGIBLE_AGE) {
        if (l->angularSpeed < 0.20943951) l->angularSpeed += 0.034906585 / 10;
    } else if (l->angularSpeed < 0.34906585) {
        l->angularSpeed += 0.052359878 / 10;
    } else {
        l->angularSpeed += ONE_DEGREE / 4;
    }

    if (l->IsActive()) return;
    // An end other than a hit gives the lock back here.
    CMyShip& s = Ship();
    if (l->target->lockCount > 0) l->target->lockCount--;
    if (s.lasersInFlight > 0) s.lasersInFlight--;
}

void EndOnHit(CMyShot* l) {
    l->timer = 0;
    l->scale = 0;
    l->Vanish();
}

} // namespace

void OnLockRelease(CMyShip*) { ReleaseLockVolley(); }
void OnLockReleaseType2(CMyShip*) { ReleaseLockVolleyType2(); }
void ReleaseLockVolley() { Release(FIRST_KIND); }
void ReleaseLockVolleyType2() { Release(SECOND_KIND); }

CMyShot* SpawnLockLaser(double x, double y, double angle, double speed, int32_t damage,
                        CMover* target, double turnRate) {
    CMyShot* l = SpawnLaser(x, y, angle, speed, damage, target, turnRate, false);
    if (!l) return nullptr;
    // The trail: eight segments, seven from break mode on, each following
    // the one before; a full pool ends it.
    static constexpr int32_t normal[] = {92, 84, 76, 68, 60, 52, 44, 36};
    static constexpr int32_t breaking[] = {90, 80, 70, 60, 50, 40, 30};
    const bool inBreak = Ship().breakState >= BREAK_MODE;
    const int32_t* b = inBreak ? breaking : normal;
    const int count = inBreak ? 7 : 8;
    CMover* leader = l;
    for (int i = 0; i < count && leader; i++) leader = SpawnLaserTrail(leader, l, b[i]);
    return l;
}

CMyShot* SpawnLockLaserType2(double x, double y, double angle, double speed, int32_t damage,
                             CMover* target) {
    return SpawnLaser(x, y, angle, speed, damage, target, ONE_DEGREE, true);
}

void CMyShot::SteerToward(double tx, double ty) {
    // Both the wanted direction and the heading are wrapped into 0..2 pi.
    const double want = Wrap(Atan2(ty - y, tx - x));
    double h = Wrap(angle - HEADING_OFFSET);
    double d = want - h;
    // The on-target flag is set only when this call reaches want; on steps without steering it
    // keeps its last value.
    lockCount = 0;
    // Turns the short way by angularSpeed and snaps to want on overshoot. Example: heading 6.2 and
    // want 0.1 give d = -6.1, which plus 2 pi is about 0.18, so the heading turns up. At rate 0.3
    // it would pass want + 2 pi, so it snaps to want and sets the flag.
    if (d < 0) {
        d += TWO_PI_F;
        if (d <= PI_F) {
            h += angularSpeed;
            if (h > want + TWO_PI_F) { h = want; lockCount = 1; }
        } else {
            h -= angularSpeed;
            if (h < want) { h = want; lockCount = 1; }
        }
    } else if (d <= PI_F) {
        h += angularSpeed;
        if (h > want) { h = want; lockCount = 1; }
    } else {
        h -= angularSpeed;
        if (h < want - TWO_PI_F) { h = want; lockCount = 1; }
    }
    angle = Wrap(h + SPRITE_OFFSET);
}

void CMyShot::LaserMove() { MoveLaser(this, false); }
void CMyShot::LaserMoveType2() { MoveLaser(this, true); }

void LockLaserUpdate(CMyShot* l) {
    // Steering runs first, so MoveLaser sees this step's on-target flag and any vanish.
    SteerAtTarget(l, false);
    l->LaserMove();
}

void LockLaserUpdateType2(CMyShot* l) {
    SteerAtTarget(l, true);
    l->LaserMoveType2();
}

void DrawLaserAfterimages(CMover* o) {
    if (o->IsOutsideByBox()) return;
    DrawObjectAdditiveRotated(o);
    // Draws five afterimages between the last pose and the current one, in sixths: from (0,0) to
    // (60,30) they fall at (10,5) up to (50,25), each turned a further sixth of the angle change.
    const double d = o->angle - o->prevAngle;
    const double c = std::fabs(d) < PI_F ? d / 6 : d < 0 ? (TWO_PI_F + d) / 6 : (TWO_PI_F - d) / 6;
    const int32_t x0 = RoundToInt(o->prevX), y0 = RoundToInt(o->prevY);
    const int32_t sx = RoundToInt((o->x - o->prevX) / 6), sy = RoundToInt((o->y - o->prevY) / 6);
    SetBlendMode(BLEND_ADD_LIGHT, o->brightness);
    for (int k = 1; k <= 5; k++)
        DrawImageRotated(x0 + k * sx, y0 + k * sy, o->scale, o->prevAngle + k * c,
                         o->images[o->imageIndex], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void DrawLockLaser(CMyShot* l) {
    DrawLaserAfterimages(l);
    // Only the break looks of the first kind get a sonic overlay, scaled by speed / 30 (about 2.1
    // at the top speed of 64).
    ImageHandle* sonic = l->images == blaster_release_type01BreakMode ? blaster_release_type01BreakModeSonic
                         : l->images == blaster_release_type01DoubleBreakMode
                             ? blaster_release_type01DoubleBreakModeSonic
                             : nullptr;
    if (!sonic) return;
    SetBlendMode(BLEND_ADD_LIGHT, 255);
    DrawImageRotated(int32_t(l->x), int32_t(l->y), l->speed / 30, l->angle, sonic[l->imageIndex], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void DrawLockLaserType2(CMyShot* l) { DrawObjectRotated(l); }

void LockLaserHit(CMyShot* l, CMover*) {
    if (l->hitMode == HIT_NONE) return;
    PlaySe(hitSounds[4]); // hit_p09
    // imageCount 1 is the look from before break mode; break looks have 4 frames and get the
    // larger blast.
    if (l->imageCount == 1) SpawnLaserHitBlast(l->x, l->y, 0.025 * l->vx, 0.025 * l->vy);
    else SpawnBreakLaserHitBlast(l->x, l->y, 0.025 * l->vx, 0.025 * l->vy);
    EndOnHit(l); // its trail follows in the trail update
}

void LockLaserHitType2(CMyShot* l, CMover*) {
    if (l->hitMode == HIT_NONE) return;
    PlaySe(hitSounds[4]);
    SpawnExplosion(l->x, l->y, 0.025 * l->vx, 0.025 * l->vy, 1, 2, 19, blast01);
    SpawnEffect(l->x, l->y, redRing, 3, 19, 1, EffectGrowFade);
    EndOnHit(l);
}

// Copies its leader's look, box and pose. parent is the leader it trails, and target is the laser
// whose end ends it. Returns none when the pool is full.
CMover* SpawnLaserTrail(CMover* leader, CMyShot* laser, int32_t brightness) {
    CMover* s = AllocObject(gameWorld.laserTrails);
    if (!s) return nullptr;
    s->Init(leader->x, leader->y, 0, 0, leader->images);
    s->scoreValue = 10;
    s->scoreValue2 = 0;
    s->parent = leader;
    s->target = laser;
    s->brightness = brightness;
    s->imageIndex = leader->imageIndex;
    s->animFrames = leader->animFrames;
    s->imageCount = leader->imageCount;
    s->animPeriod = leader->animPeriod;
    s->angle = leader->angle;
    s->angularSpeed = leader->angularSpeed;
    s->scale = leader->scale;
    s->boxLeft = leader->boxLeft;
    s->boxRight = leader->boxRight;
    s->boxTop = leader->boxTop;
    s->boxBottom = leader->boxBottom;
    s->prevX = s->x;
    s->prevY = s->y;
    s->prevAngle = leader->angle;
    s->update = LaserTrailUpdate;
    s->draw = DrawLaserAfterimages;
    return s;
}

void LaserTrailUpdate(CMover* s) {
    const CMover* laser = s->target;
    // The whole chain goes on its first update after the laser ends, hit or not.
    if (!laser->IsActive()) {
        s->Vanish();
        return;
    }
    // One update behind its leader, along the leader's path.
    s->age++;
    s->prevX = s->x;
    s->prevY = s->y;
    s->prevAngle = s->angle;
    s->angle = s->parent->prevAngle;
    s->vx = laser->vx;
    s->vy = laser->vy;
    s->speed = laser->speed;
    s->x = s->parent->prevX;
    s->y = s->parent->prevY;
}

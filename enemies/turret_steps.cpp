/*
 * Supplies the shared turret steps. AttachTurret places a part on its owner, and a turret update,
 * as zakoTank03's cannon shows, then runs FollowOwner, aiming, the Gated test and FireVolley in
 * turn. FireVolley picks the current mode's volley, waits for its beat on the turret's age and
 * fires every shot through FireShot.
 */
#include "enemies/turret_steps.h"

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/attached_parts.h"
#include "enemies/enemy_bullets.h"
#include "enemies/turret_tables.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"

namespace {
constexpr int32_t DIRECTIONS = 32;
} // namespace

const Volley& ModeVolleys::ForMode(int32_t mode) const {
    // Unknown modes get this empty volley; its period of 0 means it never fires.
    static const Volley none{};
    switch (mode) {
    case MODE_SIMPLE: return simple;
    case MODE_ORIGINAL: return original;
    case MODE_UNLIMITED: return unlimited;
    default: return none;
    }
}

// The period check keeps a zero period out of the modulo. Example: a period of 16 fires at counts
// 0, 16 and 32.
bool OnBeat(int32_t count, int32_t period) { return period > 0 && count % period == 0; }

CMover* AttachTurret(bool airPool, CMover* owner, ImageHandle* images, double dx, double dy,
                     int32_t life, int32_t score, MoverRoutine update, MoverRoutine onDestroyed) {
    // airPool chooses airParts or groundParts; the result is nullptr when that pool is full.
    CEnemy* t = airPool ? AllocObject(gameWorld.airParts) : AllocObject(gameWorld.groundParts);
    if (!t) return nullptr;
    t->Init(owner->x + dx, owner->y + dy, 0, 0, images);
    t->parent = owner;
    t->factorX = dx;
    t->factorY = dy;
    t->SetLife(life);
    t->scoreValue = score;
    t->imageCount = DIRECTIONS; // the image never steps by itself
    t->layer = owner->layer;
    t->draw = DrawObjectDamaged;
    t->update = update;
    t->onDestroyed = onDestroyed;
    return t;
}

bool FollowOwner(CMover* t) {
    UpdateAttachedPart(t);
    return t->IsActive();
}

void AimAtShipStep(CMover* t) {
    TurnTowardShip(t);
    TurnFrameTowardAngle(t);
}

// Wraps imageIndex into the 32 turret directions; for example, 35 gives 3.
int32_t DirectionImage(const CMover* t) { return t->imageIndex % DIRECTIONS; }

bool Gated(const CMover* at, Gate gate) {
    return CheckNearOrOutside(at, gate.nearShip, gate.aside, gate.low,
                              gate.shut ? HIT_NONE : 0);
}

void FireShot(CMover* t, const TurretShot& shot, Point p, int32_t f) {
    const BulletLook& l = *shot.look;
    // DEG shots take the whole-degree entry dir32Degrees[f]. FAN shots take Dir32ToRad(f) and
    // convert the spread from degrees.
    if (shot.kind == ShotKind::DEG)
        FireBulletDeg(p.x, p.y, dir32Degrees[f], shot.speed, l.images, l.frames, l.period,
                      l.flashSize, l.flashFrame, t, l.size);
    else
        FireBulletFan(p.x, p.y, Dir32ToRad(f), shot.speed, shot.count, DegToRad(shot.spread),
                      l.images, l.frames, l.period, l.flashSize, l.flashFrame, t, l.size, false);
}

bool FireVolley(CMover* t, const ModeVolleys& volleys, MuzzleRoutine muzzle) {
    const Volley& v = volleys.ForMode(gameMode);
    if (!OnBeat(t->age, v.period)) return false;
    // Read once, so every shot in the volley uses the same direction image.
    const int32_t f = DirectionImage(t);
    for (const TurretShot& shot : v.shots) FireShot(t, shot, muzzle(t, shot.muzzle, f), f);
    return true;
}

void TurretExplosion(const CMover* t, double scale, int32_t layer) {
    SpawnExplosion(t->x, t->y, t->parent->vx, t->parent->vy, scale, 2, layer, blast01);
}

void TurretDebris(const CMover* t, double scale, ImageHandle* images, int32_t count) {
    ScatterParticles(t->x, t->y, 6, 1, 1, scale, images, 0, count);
}

void BreakPart(CMover* t, ImageHandle* debris, int32_t pieces, int32_t layer) {
    OnPartDestroyed(t);
    TurretExplosion(t, 0.5, layer);
    PlaySe(blastSounds[3]); // zakoTank01/bom23
    TurretDebris(t, 0.5, debris, pieces);
}

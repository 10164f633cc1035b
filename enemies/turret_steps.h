// The steps every turret is made of: attach to an owner, follow it and
// mirror its damage, aim, hold fire behind its gate, and fire a mode's
// volley on the beat of its fire clock (its age). Shared by the turret,
// tank and vehicle-part units.
#pragma once
#include <cstdint>
#include <span>
#include "core/mover.h"
#include "platform/types.h"

struct Point {
    double x, y;
};

// How a shot looks: bullet images, frames and period, muzzle flash, size.
struct BulletLook {
    ImageHandle* images;
    int32_t frames;
    int32_t period;
    double flashSize;
    int32_t flashFrame;
    double size;
};

enum class ShotKind : uint8_t {
    DEG, // one FireBulletDeg along the direction image's whole degrees
    FAN, // FireBulletFan along the direction image's heading
};

struct TurretShot {
    ShotKind kind;
    int32_t muzzle; // which muzzle of the turret
    double speed;
    int32_t count = 1;  // fans only
    int32_t spread = 0; // fans only, whole degrees
    const BulletLook* look = nullptr;
};

// The shots fired together on every period-th step; period 0 never fires.
struct Volley {
    int32_t period = 0;
    std::span<const TurretShot> shots;
};

// One volley per game mode.
struct ModeVolleys {
    Volley simple, original, unlimited;
    const Volley& ForMode(int32_t mode) const;
};

// Muzzle m of the turret at direction image f.
using MuzzleRoutine = Point (*)(const CMover* turret, int32_t m, int32_t f);

// The fire-holding tests of CheckNearOrOutside a turret enables.
struct Gate {
    bool nearShip, aside, low, shut;
};

// True on steps whose count is a multiple of a positive period.
bool OnBeat(int32_t count, int32_t period);

// A free slot of airParts or groundParts, set up on the owner at (dx, dy):
// life, score, 32 still direction images, the owner's layer, its own draw.
CMover* AttachTurret(bool airPool, CMover* owner, ImageHandle* images, double dx, double dy,
                     int32_t life, int32_t score, MoverRoutine update, MoverRoutine onDestroyed);

// Follows the owner (UpdateAttachedPart); false when the turret broke or
// vanished in it.
bool FollowOwner(CMover* turret);
// Turns the heading toward the ship and the image one step toward it.
void AimAtShipStep(CMover* turret);
int32_t DirectionImage(const CMover* turret);
bool Gated(const CMover* at, Gate gate);

void FireShot(CMover* turret, const TurretShot& shot, Point muzzle, int32_t frame);
// Fires the mode's volley when its beat has come; true when it did.
bool FireVolley(CMover* turret, const ModeVolleys& volleys, MuzzleRoutine muzzle);

// A broken turret: its rewarded kill (OnPartDestroyed), a half-size
// explosion at it with its owner's velocity, the bom23 sound and a burst of
// debris (speed 6, scale 0.5).
void BreakPart(CMover* turret, ImageHandle* debris, int32_t pieces, int32_t layer = 17);
// An explosion at the turret with its owner's velocity.
void TurretExplosion(const CMover* turret, double scale, int32_t layer = 17);
// Debris thrown from the turret at speed 6.
void TurretDebris(const CMover* turret, double scale, ImageHandle* images, int32_t count);

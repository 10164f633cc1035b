// The stage 4 mid-boss's fourteen turrets: heavy, mini and twin cannons in
// airParts, which take no hits and fall off with the core at the phase
// change (their life is the phase threshold and they copy the body's
// loss), and two laser cannons in groundEnemies with life of their own.
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/attached_parts.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "platform/random.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "stages/boss_effects.h"
#include "stages/stage4_objects.h"

// Each muzzle table is indexed by a turret's 32-direction frame (imageIndex % 32). The x offsets
// are in dx and the y offsets in dy, both added to the turret's position.
const MuzzleTable laserCannonMuzzles = {
    {0, -9, -18, -27, -33, -39, -43, -45, -46, -46, -43, -39, -34, -26, -19, -10,
     0, 10, 19, 26, 34, 39, 43, 46, 46, 45, 43, 39, 33, 27, 18, 9},
    {-41, -40, -38, -34, -30, -24, -18, -11, -8, 3, 10, 16, 22, 26, 30, 32,
     33, 32, 30, 26, 22, 16, 10, 3, -8, -11, -18, -24, -30, -34, -38, -40}};
const MuzzleTable spiderCannon01Muzzles = {
    {0, -3, -6, -9, -11, -13, -14, -15, -16, -15, -14, -13, -11, -9, -6, -3,
     0, 3, 6, 9, 11, 13, 14, 15, 16, 15, 14, 13, 11, 9, 6, 3},
    {-29, -27, -25, -23, -21, -19, -17, -15, -13, -10, -8, -6, -4, -2, -1, 0,
     -1, 0, -1, -2, -4, -6, -8, -10, -13, -15, -19, -21, -23, -25, -27, -29}};
const MuzzleTable spiderCannon02MuzzlesA = {
    {-10, -15, -19, -22, -24, -25, -25, -25, -23, -21, -18, -14, -9, -4, 0, 4,
     9, 15, 19, 21, 23, 25, 26, 25, 23, 20, 18, 13, 9, 5, 0, -5},
    {-37, -36, -33, -30, -27, -22, -19, -15, -12, -9, -6, -3, -2, 0, -1, -1,
     -2, -4, -6, -9, -13, -16, -20, -24, -27, -31, -34, -35, -37, -39, -39, -38}};
const MuzzleTable spiderCannon02MuzzlesB = {
    {10, 5, 0, -5, -9, -13, -18, -20, -23, -25, -26, -25, -23, -21, -19, -15,
     -10, -4, 0, 4, 9, 14, 18, 21, 23, 25, 25, 25, 24, 22, 19, 15},
    {-37, -38, -39, -39, -37, -35, -34, -31, -27, -24, -20, -16, -13, -9, -6, -4,
     -2, -1, -1, 0, -2, -3, -6, -9, -12, -15, -19, -22, -27, -30, -33, -36}};
const MuzzleTable miniCannonMuzzles = {
    {0, -4, -9, -13, -16, -18, -20, -22, -22, -21, -20, -18, -16, -12, -9, -5,
     0, 5, 9, 12, 16, 18, 20, 21, 22, 22, 20, 18, 16, 13, 9, 4},
    {-16, -15, -14, -12, -10, -7, -4, -1, 2, 6, 9, 12, 15, 17, 18, 19,
     19, 19, 18, 17, 15, 12, 9, 6, 2, -1, -4, -7, -10, -12, -14, -15}};

namespace {

// Where a turret keeps its speed variant.
int32_t& SpeedVariant(CMover* t) { return t->timer; }

// Puts a turret of the given pool at the body's offset and records it in the body's child slot.
// When the pool is full it returns null and leaves the slot untouched. The offset is kept in
// factorX and factorY for the riding update, and the 32-frame picture starts at frame 16.
template <class Pool>
CMover* AttachTurret(Pool& pool, double dx, double dy, CMover* body, int32_t child, int32_t life,
                     ImageHandle* images, MoverRoutine update) {
    CMover* t = AllocObject(pool);
    if (!t) return nullptr;
    t->Init(body->x + dx, body->y + dy, 0, 0, images);
    t->SetLife(life);
    t->parent = body;
    t->factorX = dx;
    t->factorY = dy;
    body->children[child] = t;
    t->animFrames = 1;
    t->imageCount = 32;
    t->imageIndex = 16; // facing down
    t->angularSpeed = DegToRad(2);
    t->scoreValue = 0;
    t->update = update;
    t->drawAsPart = DrawObjectDamaged;
    t->onDestroyed = Stage4MidBossPartDestroyed;
    return t;
}

// One shot from a muzzle of frame i's table.
double MuzzleX(const CMover* t, const MuzzleTable& m) { return t->x + m.dx[t->imageIndex % 32]; }
// The modulo keeps any frame number inside the 32-entry tables.
double MuzzleY(const CMover* t, const MuzzleTable& m) { return t->y + m.dy[t->imageIndex % 32]; }

// The riding step of the airParts kinds; false once the turret is gone.
bool Ride(CMover* t) {
    // UpdateAttachedPart can remove the turret, so activity is checked after it and the caller
    // stops at once.
    UpdateAttachedPart(t);
    return t->IsActive();
}

void TwinVolley(CMover* t, int32_t count, double spread, ImageHandle* images, double size) {
    // The variant, 0 to 9 and kept in the timer, gives a speed from 2.8 to 3.7.
    const double speed = 0.1 * SpeedVariant(t) + 2.8;
    const double a = Dir32ToRad(t->imageIndex);
    // Each volley fires from both barrels, using tables A and B, 18 below the muzzle point.
    for (const MuzzleTable* m : {&spiderCannon02MuzzlesA, &spiderCannon02MuzzlesB})
        FireBulletFan(MuzzleX(t, *m), MuzzleY(t, *m) + 18, a, speed, count, spread, images, 6, 1,
                      1.0, 0, t, size, false);
}

void LaserFromMuzzle(CMover* t, double angle, double speed, int32_t lifetime, int32_t colour) {
    // The beam starts from the muzzle offset for the current frame and fires at the given angle,
    // not necessarily the facing.
    const int32_t i = t->imageIndex % 32;
    SpawnEnemyLaser(t, laserCannonMuzzles.dx[i], laserCannonMuzzles.dy[i], angle, speed, lifetime,
                    colour, 0.8);
}

} // namespace

void AttachStage4MidBossHeavyCannon(double dx, double dy, CMover* body, int32_t child,
                                    int32_t life) {
    CMover* t = AttachTurret(gameWorld.airParts, dx, dy, body, child, life, spiderTank01_cannon,
                             MidBossHeavyCannonUpdate);
    // Only heavy cannons are drawn enlarged, at 1.75.
    if (t) t->scale = 1.75;
}

void AttachStage4MidBossMiniCannon(double dx, double dy, CMover* body, int32_t child,
                                   int32_t life) {
    AttachTurret(gameWorld.airParts, dx, dy, body, child, life, cannon_miniCannon,
                 MidBossMiniCannonUpdate);
}

void AttachStage4MidBossTwinCannon(double dx, double dy, CMover* body, int32_t child,
                                   int32_t life) {
    CMover* t = AttachTurret(gameWorld.airParts, dx, dy, body, child, life, spiderTank02_cannon,
                             MidBossTwinCannonUpdate);
    if (!t) return;
    // A random starting age of 0 to 199 puts each twin cannon at a different point of its 120-step
    // cycle.
    t->age = RandomUpTo(200); // staggers the bursts
    SpeedVariant(t) = RandomUpTo(10);
}

void AttachStage4MidBossLaserCannon(double dx, double dy, CMover* body, int32_t child,
                                    int32_t life) {
    CMover* t = AttachTurret(gameWorld.groundEnemies, dx, dy, body, child, life, laserCannon01,
                             MidBossLaserCannonUpdate);
    if (!t) return;
    // Laser cannons are the only turrets here that give score when destroyed, and the only ones
    // given a hit box.
    t->scoreValue = 4400;
    t->boxLeft = t->boxRight = t->boxTop = t->boxBottom = 32;
}

void MidBossHeavyCannonUpdate(CMover* t) {
    if (!Ride(t)) return;
    TurnTowardShip(t);
    TurnFrameTowardAngle(t);
    // Only original mode fires, one aimed shot every 70 steps, and only once the turret is below
    // the top edge.
    if (t->y > 0 && gameMode == MODE_ORIGINAL && t->age % 70 == 0)
        FireBulletDeg(MuzzleX(t, spiderCannon01Muzzles), MuzzleY(t, spiderCannon01Muzzles),
                      Direction32Degrees(t->imageIndex % 32), 3.6, bullet09_R, 6, 1, 1.5, 0, t,
                      0.8);
}

void MidBossMiniCannonUpdate(CMover* t) {
    if (!Ride(t)) return;
    TurnTowardShip(t);
    TurnFrameTowardAngle(t);
    if (t->y <= 0) return;
    ImageHandle* images = nullptr;
    // Original mode fires every 60 steps and unlimited every 12; simple mode never fires, since
    // images stays null.
    if (gameMode == MODE_ORIGINAL && t->age % 60 == 0) images = bullet10_R;
    if (gameMode == MODE_UNLIMITED && t->age % 12 == 0) images = bullet54;
    if (images)
        FireBulletFan(MuzzleX(t, miniCannonMuzzles), MuzzleY(t, miniCannonMuzzles),
                      Dir32ToRad(t->imageIndex), 1.4, 1, DegToRad(2), images, 4, 1, 1.5, 0, t,
                      0.6, false);
}

void MidBossTwinCannonUpdate(CMover* t) {
    if (!Ride(t)) return;
    TurnFrameTowardAngle(t);
    if (t->y <= 0) return;
    // Twin cannons run a 120-step cycle: a burst on steps 1 to 24, with aiming only outside the
    // burst so that the burst holds one direction.
    const int32_t c = t->age % 120;
    if (gameMode == MODE_SIMPLE) {
        TurnTowardShip(t);
        // Simple mode skips the cycle. It aims every step and fires a single pair every 90 steps.
        if (t->age % 90 == 0) TwinVolley(t, 1, 0, bullet42, 1.2);
        return;
    }
    // Original mode draws a new speed variant at the start of each cycle; the others keep the one
    // drawn at attach time.
    if (gameMode == MODE_ORIGINAL && c == 0) SpeedVariant(t) = RandomUpTo(10);
    if (0 < c && c < 25) {
        // Within the burst, shots come only on ages divisible by 6, four or five volleys per
        // burst.
        if (t->age % 6 != 0) return;
        PlaySe(enemyFireSounds[3]); // bosu26_a
        if (gameMode == MODE_UNLIMITED) TwinVolley(t, 3, DegToRad(20), bullet19, 1.0);
        else TwinVolley(t, 1, 0, bullet42, 1.0);
    } else {
        TurnTowardShip(t);
    }
}

void MidBossLaserCannonUpdate(CMover* t) {
    // Laser cannons sit in groundEnemies and ride through FollowParentUntilDead, not through Ride.
    FollowParentUntilDead(t);
    if (!t->IsActive()) return;
    TurnFrameTowardAngle(t);
    // A 270-step cycle with the beam fired on step 0.
    const int32_t c = t->age % 270;
    const double a = Dir32ToRad(t->imageIndex);
    if (gameMode == MODE_SIMPLE) {
        // Simple mode fires straight down at 90 degrees whatever the facing, and never turns
        // toward the ship.
        if (c == 0) LaserFromMuzzle(t, DegToRad(90), 7, 200, 0);
        return;
    }
    if (c == 0) {
        if (gameMode == MODE_UNLIMITED) {
            // Unlimited mode fires two beams 10 degrees either side of the facing.
            LaserFromMuzzle(t, a + DegToRad(10), 4, 90, 2);
            LaserFromMuzzle(t, a - DegToRad(10), 4, 90, 2);
        } else {
            LaserFromMuzzle(t, a, 4, 90, 0);
        }
    }
    if (!(0 < c && c < 130)) TurnTowardShip(t); // the aim holds while the beam is out
}

void Stage4MidBossPartDestroyed(CMover* t) {
    t->Kill();
    // The explosion drifts with the parent's velocity rather than the turret's.
    SpawnExplosion(t->x, t->y, t->parent->vx, t->parent->vy, 1.0, 2, 19, blast01);
    PlaySe(blastSounds[3]); // zakoTank01/bom23
    ScatterParticles(t->x, t->y, 6, 1, 1, 0.5, hahen_green, 1, 3);
}

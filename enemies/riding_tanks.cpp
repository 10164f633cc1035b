/*
 * Builds tanks that stand on a carrier, each in groundEnemies, with its cannon in children[0] as
 * an attached turret that the tank draws. NewTank fills a tank from a TankKind table at an offset
 * from the carrier and stores it in the carrier's children[slot]; each step the tank follows the
 * carrier. Riding tanks refill their life for their first 50 steps, and their death opens the
 * carrier to shots and locks. Carried tanks stay untouchable for 40 steps and while the carrier's
 * first child shows the mid-boss core. Cannons turn toward the ship and fire from muzzle tables at
 * rates set by gameMode.
 */
#include "enemies/riding_tanks.h"

#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/attached_parts.h"
#include "enemies/enemy_bullets.h"
#include "enemies/scenery.h"
#include "enemies/turret_steps.h"
#include "enemies/turret_tables.h"
#include "platform/random.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"

namespace {

// Of the 32 direction pictures, the one facing down.
constexpr int32_t FACING_DOWN = 16;
// Riding tanks and their cannons take no damage this long.
constexpr int32_t SHIELDED_STEPS = 50;
// Riding-tank cannons hold fire for their first 25 steps.
constexpr int32_t QUIET_CANNON_STEPS = 25;
// Carried tanks cannot be hit for their first 40 steps.
constexpr int32_t COVERED_STEPS = 40;

struct TankKind {
    ImageHandle* base;
    ImageHandle* cannon;
    int32_t life, score;
    int32_t boxSide, boxBottom;
    MoverRoutine update, death;
    int32_t cannonLife, cannonScore;
    double cannonDy; // below -scrollVY
    MoverRoutine cannonUpdate, cannonDeath;
};

// The carried kinds give no cannon score, and their box bottom is 32, against 52 and 60 for the
// riding tanks.
const TankKind RIDING_TANK01{tank01_base, tank01_cannon, 2000, 1000, 32, 52,
                             RidingTankUpdate, RidingTank01Destroyed, 1000, 550, 0,
                             RidingTank01CannonUpdate, RidingTank01CannonDestroyed};
const TankKind RIDING_TANK02{tank02_base, tank02_cannon, 3000, 1500, 40, 60,
                             RidingTankUpdate, RidingTank02Destroyed, 1500, 780, -8,
                             RidingTank02CannonUpdate, RidingTank02CannonDestroyed};
const TankKind CARRIED_TANK{tank01_base, tank01_cannon, 2000, 1000, 32, 32,
                            CarriedTankUpdate, CarriedTankDestroyed, 1000, 0, 0,
                            CarriedTankCannonUpdate, CarriedTankCannonDestroyed};
// The tank02 look of a carried tank: its values stay the tank01 ones, but
// its cannon sits on the tank02 turret ring.
const TankKind CARRIED_TANK02{tank02_base, tank02_cannon, 2000, 1000, 32, 32,
                              CarriedTankUpdate, CarriedTankDestroyed, 1000, 0, -8,
                              CarriedTankCannonUpdate, CarriedTankCannonDestroyed};

// The first child of a tank: its cannon, drawn by the tank.
CMover* AttachCannon(CMover* tank, const TankKind& k) {
    // Offset against this step's scroll, as the parachute tank's turret is, plus cannonDy, which
    // lifts tank02 cannons by 8 pixels.
    CMover* c = AttachTurret(false, tank, k.cannon, 0,
                             -gameWorld.stageContext.scrollVY + k.cannonDy, k.cannonLife,
                             k.cannonScore, k.cannonUpdate, k.cannonDeath);
    if (!c) return nullptr;
    c->boxLeft = c->boxRight = c->boxTop = c->boxBottom = 32;
    c->draw = DoNothing;
    tank->children[0] = c;
    return c;
}

// Returns null when groundEnemies is full, and the spawners then attach no cannon. factorX and
// factorY keep the offset; TankDeath places the wreck mark at factorX, and the carried kind also
// uses factorY. Whatever carrier->children[slot] held is replaced.
CMover* NewTank(const TankKind& k, double dx, double dy, CMover* carrier, int32_t slot) {
    CEnemy* t = AllocObject(gameWorld.groundEnemies);
    if (!t) return nullptr;
    t->Init(carrier->x + dx, carrier->y + dy, 0, 0, k.base);
    t->imageIndex = FACING_DOWN; // one still picture
    t->SetLife(k.life);
    t->scoreValue = k.score;
    t->boxLeft = t->boxRight = t->boxTop = k.boxSide;
    t->boxBottom = k.boxBottom;
    t->layer = carrier->layer;
    t->parent = carrier;
    t->factorX = dx;
    t->factorY = dy;
    t->angle = slot; // where its wreck mark goes
    t->drawAsPart = DrawObjectAndPartDamaged;
    t->update = k.update;
    t->onDestroyed = k.death;
    carrier->children[slot] = t;
    return t;
}

// The carrier's first child still shows the stage-4 mid-boss core over
// the deck; a missing child covers nothing.
bool CoveredByCore(const CMover* carrier) {
    const CMover* first = carrier->children[0];
    return first && first->IsActive() && first->images == middleBoss_big;
}

// The cannon frame modulo 32 picks both the muzzle offset and the firing direction from the
// tables; frame 40, for example, uses entry 8. dy moves the muzzle further down.
void FireFromMuzzle(CMover* c, const int8_t* muzzleX, const int8_t* muzzleY, double dy,
                    double speed, double size) {
    const int32_t f = c->imageIndex % 32;
    FireBulletDeg(c->x + muzzleX[f], c->y + muzzleY[f] + dy, dir32Degrees[f], speed, bullet09_R, 6,
                  1, 1.5, 0, c, size);
}

void FireFromTurretMuzzle(CMover* c, double speed, double size) {
    FireFromMuzzle(c, smallCannonMuzzleX, smallCannonMuzzleY, 0, speed, size);
}

// The follow step of every cannon here; false while it holds fire.
bool CannonStep(CMover* c, bool riding) {
    // A cannon's parent is its tank, and the tank's parent is the carrier, hence c->parent->parent
    // below.
    UpdateAttachedPart(c);
    c->Scroll();
    if (riding && c->age < SHIELDED_STEPS) c->life = c->maxLife;
    TurnTowardShip(c);
    TurnFrameTowardAngle(c);
    if (riding)
        return !CheckNearOrOutside(c, true, true, true, HIT_NONE) && c->age >= QUIET_CANNON_STEPS;
    return !CheckNearOrOutside(c, true, false, false, HIT_NONE) &&
           !CoveredByCore(c->parent->parent);
}

// Smoke needs timer 1, which no routine in this file sets, and then rises every fourth step.
void Smoke(CMover* t, double dy, int32_t layer) {
    if (t->timer == 1 && t->age % 4 == 0) SpawnFireSmoke(t->x, t->y + dy, 0, -0.4, 0.15, layer);
}

// The explosion moves with the tank's velocity, not the cannon's.
void CannonDeath(CMover* c, ImageHandle* debris) {
    OnPartDestroyed(c);
    SpawnExplosion(c->x, c->y, c->parent->vx, c->parent->vy, 0.5, 2, 19, blast01);
    PlaySe(blastSounds[3]); // zakoTank01/bom23
    ScatterParticles(c->x, c->y, 6, 1, 1, 0.5, debris, 1, 3);
}

// The tank's kill and blast, and a wreck mark in its slot of the carrier.
void TankDeath(CMover* t, SoundHandle firstSound, double markDy, ImageHandle* debris) {
    // The carrier is read before Kill. The tank's slot, stored in angle at spawn, picks where its
    // mark attaches.
    CMover* carrier = t->parent;
    t->Kill();
    SpawnExplosion(t->x, t->y, t->vx, t->vy, 1, 2, 19, blast01);
    SpawnEffect(t->x, t->y, redRing, 3, 19, 0.8, EffectGrowFade);
    PlaySe(firstSound);
    PlaySe(blastSounds[6]); // zakoTank01/bom17_a
    AttachBreakMarkToParent(carrier, t->factorX, markDy, breakMark48, 0, 1, 1, carrier->layer,
                            static_cast<int32_t>(t->angle));
    ScatterParticles(t->x, t->y, 6, 1, 1, 1, debris, 1, 6);
}

// A riding tank's death leaves its carrier open to shots and locks.
void OpenCarrier(CMover* carrier) {
    carrier->hitMode = HIT_NORMAL;
    // Allows up to 64 locks, with a box 100 pixels wide and 88 tall.
    carrier->maxLocks = 64;
    carrier->boxLeft = carrier->boxRight = 50;
    carrier->boxTop = carrier->boxBottom = 44;
}

// With scrollVY 1, the mark sits 9 pixels up.
double RidingMarkDy() { return -gameWorld.stageContext.scrollVY - 8; }

} // namespace

CMover* SpawnRidingTank01(double dx, double dy, CMover* carrier, int32_t slot) {
    CMover* t = NewTank(RIDING_TANK01, dx, dy, carrier, slot);
    if (t) AttachRidingTank01Cannon(t);
    return t;
}

CMover* SpawnRidingTank02(double dx, double dy, CMover* carrier, int32_t slot) {
    CMover* t = NewTank(RIDING_TANK02, dx, dy, carrier, slot);
    if (t) AttachRidingTank02Cannon(t);
    return t;
}

CMover* SpawnCarriedTank(double dx, double dy, CMover* carrier, int32_t slot) {
    CMover* t = NewTank(CARRIED_TANK, dx, dy, carrier, slot);
    if (!t) return nullptr;
    t->hitMode = HIT_NONE; // until uncovered
    // When RandomUpTo(1) returns 0, the tank switches to the tank02 pictures and the raised tank02
    // cannon, while its life and score stay those of tank01.
    if (RandomUpTo(1) == 0) {
        t->images = CARRIED_TANK02.base;
        AttachCannon(t, CARRIED_TANK02);
    } else {
        AttachCarriedTankCannon(t);
    }
    return t;
}

CMover* AttachRidingTank01Cannon(CMover* t) { return AttachCannon(t, RIDING_TANK01); }
CMover* AttachRidingTank02Cannon(CMover* t) { return AttachCannon(t, RIDING_TANK02); }
CMover* AttachCarriedTankCannon(CMover* t) { return AttachCannon(t, CARRIED_TANK); }

// Refilling life on each of the first 50 steps makes them damage-proof.
void RidingTankUpdate(CMover* t) {
    if (t->age < SHIELDED_STEPS) t->life = t->maxLife;
    FollowParentUntilDead(t);
    Smoke(t, -10, 18);
}

void CarriedTankUpdate(CMover* t) {
    // After step 40 the tank becomes a target once the core no longer covers it; nothing here sets
    // it back to HIT_NONE.
    if (t->age < COVERED_STEPS) t->hitMode = HIT_NONE;
    else if (!CoveredByCore(t->parent)) t->hitMode = HIT_NORMAL;
    FollowParentUntilDead(t);
    Smoke(t, -5, 19);
}

void RidingTank02CannonUpdate(CMover* c) {
    if (!CannonStep(c, true)) return;
    if (gameMode == MODE_ORIGINAL) {
        // In MODE_ORIGINAL it fires at ages whose remainder by 80 is 0, 6, 12, 18 or 24. That
        // gives five pairs per 80 steps, each a 4.6-speed and a 5-speed bullet from the tank02
        // muzzles, 10 pixels lower. In MODE_UNLIMITED it fires every fifth step, and in other
        // modes it never fires.
        if (c->age % 80 >= 30 || c->age % 6 != 0) return;
        FireFromMuzzle(c, tank02MuzzleX, tank02MuzzleY, 10, 4.6, 0.8);
        FireFromMuzzle(c, tank02MuzzleX, tank02MuzzleY, 10, 5, 1);
    } else if (gameMode == MODE_UNLIMITED && c->age % 5 == 0) {
        FireFromTurretMuzzle(c, 4, 0.6);
    }
}

void RidingTank01CannonUpdate(CMover* c) {
    if (!CannonStep(c, true)) return;
    // Fires every 20th step in MODE_ORIGINAL, every 5th in MODE_UNLIMITED, and never in other
    // modes.
    if (gameMode == MODE_ORIGINAL) {
        // Silent until the ship's first power-up.
        if (c->age % 20 == 0 && gameWorld.playerShip.shotLevel > 0) FireFromTurretMuzzle(c, 4, 0.8);
    } else if (gameMode == MODE_UNLIMITED && c->age % 5 == 0) {
        FireFromTurretMuzzle(c, 4, 0.6);
    }
}

void CarriedTankCannonUpdate(CMover* c) {
    if (!CannonStep(c, false)) return;
    if (gameMode == MODE_ORIGINAL) {
        // Fires every 30th step in MODE_ORIGINAL, every 5th in MODE_UNLIMITED, and never
        // otherwise.
        if (c->age % 30 == 0) FireFromTurretMuzzle(c, 4, 0.8);
    } else if (gameMode == MODE_UNLIMITED && c->age % 5 == 0) {
        FireFromTurretMuzzle(c, 4, 0.6);
    }
}

void RidingTank01Destroyed(CMover* t) {
    // The carrier is taken before TankDeath kills the tank.
    CMover* carrier = t->parent;
    TankDeath(t, blastSounds[3], RidingMarkDy(), hahen_green); // zakoTank01/bom23
    OpenCarrier(carrier);
}

void RidingTank02Destroyed(CMover* t) {
    CMover* carrier = t->parent;
    TankDeath(t, blastSounds[5], RidingMarkDy(), hahen_silver); // zakoTank02/bom19_a
    OpenCarrier(carrier);
}

void CarriedTankDestroyed(CMover* t) {
    // A carried tank's mark sits 16 pixels above its own offset, and its death leaves the carrier
    // unchanged.
    TankDeath(t, blastSounds[5], t->factorY - 16, hahen_green); // zakoTank02/bom19_a
}

void RidingTank01CannonDestroyed(CMover* c) { CannonDeath(c, hahen_green); }
void RidingTank02CannonDestroyed(CMover* c) { CannonDeath(c, hahen_silver); }
void CarriedTankCannonDestroyed(CMover* c) { CannonDeath(c, hahen_green); }

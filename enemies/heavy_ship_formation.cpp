/*
 * Runs the heavy-ship formation: an invisible centre eases toward (360, 260) and releases one ship
 * every 100 steps into its children slots. Each ship orbits the centre on a radius that breathes
 * and shrinks as ships are lost, fires by game mode and sweeps a turning laser after a charge. The
 * centre's timer counts lost ships and is the state every ship reads for its fire period, fan
 * size, laser angle and ring radius. A ship's death turns it into a sinking wreck, raises the
 * timer and calls Respace, which recharges, heals, speeds up and re-spaces the survivors. The
 * centre vanishes after six losses, or after the last release once no slot holds a live ship.
 */
#include "enemies/heavy_ship_formation.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

// A ship's life is multiplied by LIFE_FACTOR on its first step and divided by it again when the
// centre's age reaches HARD_UNTIL.
constexpr int32_t SHIP_LIFE = 10000, LIFE_FACTOR = 10;
constexpr int32_t HARD_UNTIL = 900; // centre age at which the tenfold life ends
constexpr int32_t FIRST_RELEASE = 10, RELEASE_EVERY = 100;
// Releases fall at centre ages 10, 110, 210, 310, 410 and 510, so every ship takes its first step
// well before HARD_UNTIL.
constexpr int32_t LAST_RELEASE = FIRST_RELEASE + (FORMATION_SHIPS - 1) * RELEASE_EVERY;
// Entry y of the ship released into each slot, indexed by slot.
constexpr double RELEASE_Y[FORMATION_SHIPS] = {43.55, 38.92, -19.9059, 34.3273, 48.01556, -17.6103};
// Charge flashes run from age 101 to 209 and the laser fires at 230, so a survivor set back to
// RECHARGE_AGE charges and fires its laser again.
constexpr int32_t CHARGE_FROM = 101, CHARGE_TO = 209, LASER_AGE = 230;
constexpr int32_t RECHARGE_AGE = 140; // a loss sets the survivors' age back to this
// The wreck blasts on every 6th age below 80, then makes its final blast and vanishes at age 111.
constexpr int32_t WRECK_BLASTS_UNTIL = 80, WRECK_END = 111;
// Sounds.
constexpr int32_t MECHA01 = 4;  // enemySounds
constexpr int32_t BOSU26_A = 3; // enemyFireSounds
constexpr int32_t POWER11 = 2;  // extraSounds

struct LaserLook {
    int32_t colour;
    double scale;
    int32_t baseDegrees;
};

// Laser colour, scale and base sweep angle per mode; MODE_ORIGINAL and any other mode take the
// default case.
LaserLook LaserFor(int32_t mode) {
    switch (mode) {
    case MODE_UNLIMITED: return {2, 0.8, 30};
    case MODE_SIMPLE: return {0, 0.6, 60};
    default: return {1, 0.8, 40};
    }
}

// A slot holds a live ship only while the object is active, bound to this centre, still running
// the ship update and has life left. A reused pool slot fails the parent or update test, and a
// destroyed ship fails once TurnIntoWreck has swapped in MiddleEnemy11Dying.
bool IsLiveShip(const CMover* s, const CMover* centre) {
    return s && s->IsActive() && s->parent == centre && s->update == MiddleEnemy11Update &&
           s->life > 0;
}

// t is the number of ships lost so far. In MODE_ORIGINAL the period is 100 - 6t and the fan has 2t
// + 1 bullets over 70 - 8t degrees, so at t = 2 a ship fires five bullets over 54 degrees every 88
// steps. Matching the age against serial % 10 staggers ships that share an age, as all survivors
// do after Respace.
void Attack(CMover* s, const CMover* centre) {
    const int32_t t = centre->timer, a = s->age;
    switch (gameMode) {
    case MODE_ORIGINAL:
        if (a % (100 - 6 * t) == s->serial % 10) {
            PlaySe(enemyFireSounds[BOSU26_A]);
            FireBulletFan(s->x, s->y - 36, AngleToShip(s->x, s->y - 36), 0.8 + 0.05 * t,
                          2 * t + 1, DegToRad(70 - 8 * t), bullet10_B, 4, 1, 1, 0, s, 0.7, false);
        }
        break;
    case MODE_UNLIMITED:
        if (a % (40 - 6 * t) == 0) {
            PlaySe(enemyFireSounds[BOSU26_A]);
            FireBulletFan(s->x, s->y, DegToRad(45), 1.5, 8, DegToRad(45), bullet41, 4, 1, 2, 1, s,
                          1, false);
        }
        break;
    case MODE_SIMPLE:
        if (a % (200 - 6 * t) == s->serial % 10)
            FireBehaviourFan(s->x, s->y - 36, AngleToShip(s->x, s->y), 1.5, 1, 0, bullet18, 4, 1,
                             2, 1, s, 1.2, BulletMoveHooked, 0, 0, true);
        break;
    }
    if (a >= CHARGE_FROM && a <= CHARGE_TO) {
        // DegToRad folds 360 onto 0: the one draw never leaves the table.
        SpawnChargeFlash(s->x, s->y - 30, DegToRad(RandomUpTo(360)), 2, 0, s);
        if (a % 20 == 0) PlaySe(extraSounds[POWER11]);
    }
    if (a == LASER_AGE) {
        const LaserLook l = LaserFor(gameMode);
        // With one survivor (t = 5) the beam offset is zero; otherwise it narrows by 4 degrees per
        // loss, so MODE_ORIGINAL at t = 2 uses 40 - 8 = 32 degrees.
        const double beam = t == 5 ? 0 : DegToRad(l.baseDegrees - 4 * t);
        SpawnRotatingEnemyLaser(s, 0, -30, 0, 5, 999999, l.colour, l.scale, beam, 1);
    }
}

// Each survivor, counted from the slot below the lost one downward, charges
// again, heals, speeds up and slides back so that the ring is even.
void Respace(CMover* centre, int32_t lostSlot) {
    // n is the survivor count, read after the caller has already raised the timer, and step is in
    // whole degrees. After the first loss n = 5 and step = 360 / 6 / 5 = 12, so the survivors met
    // walking backward from the lost slot slide back by 48, 36, 24, 12 and 0 degrees.
    const int32_t n = FORMATION_SHIPS - centre->timer;
    if (n <= 0) return;
    const int32_t step = 360 / (n + 1) / n;
    int32_t k = 0;
    // i runs 1 to 6, so the walk ends on the lost slot itself, which IsLiveShip rejects.
    for (int32_t i = 1; i <= FORMATION_SHIPS; i++) {
        const int32_t slot = ((lostSlot - i) % FORMATION_SHIPS + FORMATION_SHIPS) % FORMATION_SHIPS;
        CMover* s = centre->children[slot];
        if (!IsLiveShip(s, centre)) continue;
        k++;
        s->age = RECHARGE_AGE;
        // Life rises by 13500 - 1250t: by 12250 after the first loss and by 7250 after the fifth.
        s->SetLife(s->life - 1250 * centre->timer + 13500);
        s->angularSpeed += DegToRadF(0.2);
        s->speed += 0.2;
        s->factorX -= DegToRad((n - k) * step);
    }
}

} // namespace

// The centre only drives the formation: it takes no hits, scores nothing and is fully faded, and
// its timer counts losses. It returns nullptr when largeEnemies is full, and then no ship is ever
// released.
CMover* SpawnMiddleEnemy11Formation() {
    CEnemy* c = AllocObject(gameWorld.largeEnemies);
    if (!c) return nullptr;
    c->Init(360, 240, 0, 0, middleEnemy11_main);
    c->animFrames = c->imageCount = 8;
    c->animPeriod = 2;
    c->SetLife(SHIP_LIFE);
    c->scoreValue = 0;
    c->boxLeft = c->boxRight = 44;
    c->boxTop = 70;
    c->boxBottom = 64;
    c->hitMode = HIT_NONE;
    c->maxLocks = 64;
    c->itemDrops = 70;
    c->layer = 17;
    c->fade = 255; // never seen
    c->timer = 0;
    c->update = MiddleEnemy11FormationUpdate;
    c->draw = DrawObjectFaded;
    return c;
}

// factorX carries the orbit angle between steps and factorY the slot that Respace needs on death;
// a failed allocation leaves the centre's slot untouched.
CMover* SpawnMiddleEnemy11(double x, double y, double vx, double vy, CMover* centre, int32_t slot) {
    CEnemy* s = AllocObject(gameWorld.largeEnemies);
    if (!s) return nullptr;
    s->Init(x, y, vx, vy, middleEnemy11_main);
    s->animFrames = s->imageCount = 8;
    s->animPeriod = 2;
    s->SetLife(SHIP_LIFE);
    s->scoreValue = 40000;
    s->boxLeft = s->boxRight = s->boxTop = 46;
    s->boxBottom = 42;
    s->maxLocks = 64;
    s->itemDrops = 40;
    s->layer = 17;
    s->lockSightRule = 4;
    s->parent = centre;
    s->factorX = s->angle = 3 * PI_F / 2; // the orbit angle
    s->factorY = slot;
    s->speed = 4;
    s->angularSpeed = DegToRadF(0.6);
    s->update = MiddleEnemy11Update;
    s->draw = DrawMiddleEnemy11;
    s->onDestroyed = MiddleEnemy11Destroyed;
    s->shadowImages = middleEnemy11_shadow;
    s->altitude = 70;
    AttachShadow(s, 0.5, 17);
    PlaySe(enemySounds[MECHA01]);
    centre->children[slot] = s;
    return s;
}

// The update stops as soon as Move has deactivated the centre, before any release.
void MiddleEnemy11FormationUpdate(CMover* c) {
    MoveToward(c, 360, 260, 2);
    c->Move(200, 200, 200, false, true);
    if (!c->IsActive()) return;
    c->x -= gameWorld.stageContext.scrollVX; // deaf to the stage's sideways scroll
    // Example: at age 310 the slot is 3, and that ship enters at x 42 with RELEASE_Y[3], moving
    // right at 5.
    if (c->age >= FIRST_RELEASE && c->age <= LAST_RELEASE && (c->age - FIRST_RELEASE) % RELEASE_EVERY == 0) {
        const int32_t slot = (c->age - FIRST_RELEASE) / RELEASE_EVERY;
        SpawnMiddleEnemy11(42, RELEASE_Y[slot], 5, 0, c, slot);
    }
    // Six losses end the formation before the late check for empty slots runs.
    if (c->timer == FORMATION_SHIPS) {
        c->Vanish();
        return;
    }
    // A ship the full pool never made would hold the stage for good.
    if (c->age > LAST_RELEASE &&
        std::none_of(c->children, c->children + FORMATION_SHIPS,
                     [c](const CMover* s) { return IsLiveShip(s, c); }))
        c->Vanish();
}

void MiddleEnemy11Update(CMover* s) {
    const CMover* c = s->parent;
    // The division at centre age 900 is integer division, so any remainder is dropped.
    if (s->age == 0) s->SetLife(LIFE_FACTOR * s->maxLife);
    if (c->age == HARD_UNTIL) {
        s->maxLife /= LIFE_FACTOR;
        s->life /= LIFE_FACTOR;
    }
    s->x -= gameWorld.stageContext.scrollVX;
    // Entry speed decays by 0.1 percent per step for 90 steps, from 4 to about 3.66.
    if (s->age < 90) s->speed = std::max(s->speed * 0.999, 1.0);
    // angle was negated for the lasers at the end of the last step, so the orbit angle is restored
    // from factorX before moving and turning.
    s->angle = s->factorX;
    s->Move(200, 200, 200, false, true);
    if (!s->IsActive()) return;
    s->Turn(s->angularSpeed);
    // The radius swings 40 around 220 and shrinks by 7 per loss: 180 to 260 at t = 0, and 145 to
    // 225 at t = 5.
    const double r = 40 * Cos(c->age / 50.0) + 220 - 7 * c->timer;
    MoveToward(s, c->x + r * Cos(s->angle), c->y + r * Sin(s->angle), s->speed);
    s->factorX = s->angle;
    Attack(s, c);
    s->angle = -s->factorX; // the turning lasers read it
}

void DrawMiddleEnemy11(CMover* s) {
    static constexpr Flame kFlames[5] = {
        {20, 6, 110}, {-20, 6, 250}, {20, 14, 135}, {-20, 14, 205}, {0, 27, 180}};
    DrawThrusterFlames(s, FLASH_RED, (s->age % 3 + 2.5) / 3, 0, kFlames);
    DrawObjectDamaged(s);
}

// Order matters: TurnIntoWreck swaps the update before the timer rises and Respace runs, so the
// lost ship is neither counted in n nor moved.
void MiddleEnemy11Destroyed(CMover* s) {
    PlayLargeBlastChord();
    SpawnExplosionBurst(s->x, s->y, s->vx, s->vy, 17);
    SpawnExplosion(s->x, s->y - 40, s->vx, s->vy, 1, 2, 17, blast01);
    SpawnExplosion(s->x, s->y + 40, s->vx, s->vy, 1, 2, 17, blast01);
    SpawnEffect(s->x, s->y, redRing, 3, 17, 1.5, EffectGrowFade);
    SpawnEffectBright(s->x, s->y, redRing, 4, 17, 0.15, EffectBurst);
    SpawnEffectBright(s->x, s->y, redRing, 4, 17, 0.2, EffectBurst);
    ScatterParticlesXY(s->x, s->y, 8, 8, 1, 1, 1.5, hahen_blue, 1, 10);
    ScatterCornerDebris(s->x, s->y, hahen_blue, hahen_silver);
    CancelBullets(s, 40, 1, 2);
    StartScreenShake(10, 1);
    TurnIntoWreck(s, MiddleEnemy11Dying);
    s->vx *= 0.2;
    s->vy = 0.5;
    s->layer = 17;
    CMover* c = s->parent;
    c->timer += 1;
    Respace(c, static_cast<int32_t>(s->factorY));
}

void MiddleEnemy11Dying(CMover* s) {
    s->Move(200, 200, 200, false, false);
    if (!s->IsActive()) return;
    WobbleX(s, 2);
    s->brightness += 3;
    s->altitude -= 0.5;
    s->vy += 0.04;
    // Blasts land at ages 0, 6, … 78 (fourteen times) while the wreck sinks and glows.
    if (s->age < WRECK_BLASTS_UNTIL && s->age % 6 == 0) BurningWreckBlasts(s, 19);
    if (s->age < WRECK_END) return;
    LargeWreckFinalBlast(s, 19, 19, 17);
    s->Vanish();
}

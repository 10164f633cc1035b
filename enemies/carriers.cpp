/*
 * Two rising craft built on shared mini cannons. The carrier sits at the front of groundEnemies
 * with cannons in child slots 0 and 1 and a riding tank in slot 2. It steers toward x = 360 while
 * braking its rise. The second craft lives in bosses and cannot be hit until its climb peaks. It
 * then sways between two x targets at a scripted height, dropping six straight mines every eighth
 * step, and on death cancels bullets and becomes a sinking wreck. Mini cannons draw nothing
 * themselves; the owner's draw routine calls drawAsPart on each live child.
 */
#include "enemies/carriers.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/attached_parts.h"
#include "enemies/boss_parts.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "enemies/riding_tanks.h"
#include "enemies/turret_steps.h"
#include "enemies/turret_tables.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

// In the 32-step direction images, index 16 faces down.
constexpr int32_t FACING_DOWN = 16;
// The carrier's child slots to draw: the two cannons and the rider.
constexpr int32_t CARRIER_PARTS = 3;
constexpr int32_t CRAFT_CANNONS = 4;
// Cannons with an even serial start this much older, so a pair never fires together.
constexpr int32_t CANNON_AGE_SHIFT = 20;

constexpr Flame CARRIER_FLAMES[] = {
    {20, 25, 135}, {40, -25, 135}, {-20, 25, 225}, {-40, -25, 225}, {15, 15, 160}, {-15, 15, 200},
};
constexpr Flame CRAFT_FLAMES[] = {{55, -10, 135}, {-55, -10, 225}, {30, 35, 160}, {-30, 35, 200}};
// Mine launch offsets: three per side, mirrored in x, each a little further out and higher than
// the last.
constexpr double MINE_MUZZLES[6][2] = {{100, 10},  {117, 6},  {134, 2},
                                       {-100, 10}, {-117, 6}, {-134, 2}};

// middleEnemy09's UNLIMITED volley leaves from further along the barrel.
constexpr int8_t longMuzzleX[32] = {
    0,  -5, -9, -13, -16, -20, -21, -22, -24, -22, -21, -19, -16, -13, -9, -6,
    -1, 6,  9,  13,  16,  19,  21,  22,  24,  22,  21,  20,  16,  13,  9,  5,
};
constexpr int8_t longMuzzleY[32] = {
    -30, -29, -28, -27, -25, -22, -19, -16, -13, -9,  -6,  -2,  1,   3,   4,   5,
    6,   5,   4,   3,   1,   -2,  -6,  -9,  -13, -16, -19, -22, -25, -27, -28, -29,
};

// Stores the cannon in owner->children[slot], which is how the owner's update and draw routines
// find it. When AttachTurret fails, the slot is left untouched and null is returned.
CMover* AttachMiniCannon(double dx, double dy, CMover* owner, int32_t slot, int32_t life,
                         MoverRoutine update) {
    CMover* c = AttachTurret(true, owner, cannon_miniCannon, dx, dy, life, 0, update,
                             MiniCannonDeath);
    if (!c) return nullptr;
    c->imageIndex = FACING_DOWN;
    c->draw = DoNothing; // the owner draws it
    c->drawAsPart = DrawObjectDamaged;
    owner->children[slot] = c;
    return c;
}

// One fan: count shots spreadDegrees apart at the given speed.
struct MiniFan {
    int32_t count, spreadDegrees;
    double speed;
};

// imageIndex % 32 chooses both the muzzle offset and the aim direction. Every fan in the list
// leaves from that one muzzle, so several fans at different speeds form layered rows.
void FireMiniFans(CMover* c, std::initializer_list<MiniFan> fans, ImageHandle* bullets,
                  double flash, double size, const int8_t* muzzleX, const int8_t* muzzleY) {
    const int32_t f = c->imageIndex % 32;
    for (const MiniFan& fan : fans)
        FireBulletFan(c->x + muzzleX[f], c->y + muzzleY[f], Dir32ToRad(f), fan.speed, fan.count,
                      DegToRad(fan.spreadDegrees), bullets, 4, 1, flash, 0, c, size, false);
}

// Cannons hold fire while this is true. That covers what CheckNearOrOutside reports, and also any
// y at or above the top edge.
bool LowOrAbove(const CMover* m, int32_t shutMode) {
    return CheckNearOrOutside(m, false, false, true, shutMode) || m->y <= 0;
}

} // namespace

CMover* SpawnMiddleEnemy09(double x, double y, double vx, double vy, int32_t rider) {
    // The true argument places it at the front of its list. Its four one-pixel box sides and
    // maxLocks of 0 leave the hit parts and the rider to take damage.
    CEnemy* m = AllocObject(gameWorld.groundEnemies, true);
    if (!m) return nullptr;
    m->Init(x, y, vx, vy, middleEnemy09_main);
    m->SetLife(3200);
    m->scoreValue = 15600;
    m->itemDrops = 30;
    m->layer = 5;
    m->maxLocks = 0; // the lock points and the rider take the hits
    m->boxLeft = m->boxRight = m->boxTop = m->boxBottom = 1;
    m->update = MiddleEnemy09Update;
    m->draw = DrawMiddleEnemy09;
    m->onDestroyed = MiddleEnemy09Death;
    m->shadowImages = middleEnemy09_shadow;
    m->altitude = 90;
    // The shadow is skipped only while the stage-4 latter-half controller runs.
    if (gameWorld.stageController != gameHooks.stage4LatterHalfController)
        AttachShadow(m, 0.5, m->layer);
    AttachMiddleEnemy09Cannon(40, -5, m, 0);
    AttachMiddleEnemy09Cannon(-40, -5, m, 1);
    if (rider == 0) SpawnRidingTank01(0, -16, m, CARRIER_RIDER_SLOT);
    else SpawnRidingTank02(0, -16, m, CARRIER_RIDER_SLOT);
    AttachHitPart(m, -50, 0, 4, 0, 0);
    AttachHitPart(m, 50, 0, 4, 0, 0);
    PlaySe(directSounds[16]); // myDirect01
    return m;
}

CMover* AttachMiddleEnemy09Cannon(double dx, double dy, CMover* m, int32_t slot) {
    CMover* c = AttachMiniCannon(dx, dy, m, slot, m->life, MiddleEnemy09CannonUpdate);
    // With a 60-step ORIGINAL beat, an odd-serial cannon fires at ages 60, 120 and so on. An
    // even-serial one, starting at 20, fires 20 steps sooner in each cycle; under the 40-step
    // UNLIMITED beat that gap is half a period.
    if (c && c->serial % 2 == 0) c->age = CANNON_AGE_SHIFT;
    return c;
}

void MiddleEnemy09Update(CMover* m) {
    // The first cannon flashes with the carrier; a missing one is skipped.
    if (CMover* first = m->children[0]) first->hitFlash = m->hitFlash;
    m->Move(200, 1000, 512, false, false);
    // Moves against four fifths of the horizontal scroll, so it lags the scroll.
    m->x -= gameWorld.stageContext.scrollVX / 1.25;
    if (m->vy < 0) { // rising: brakes to a stop
        m->vy += 0.1;
        // The two brakes stack: at y = 200, vy is scaled by 0.97 × 0.99 each step after the +0.1
        // pull.
        if (m->y < 440) {
            m->vy *= 0.97;
            m->vx *= 0.995;
        }
        if (m->y < 240) {
            m->vy *= 0.99;
            m->vx *= 0.99;
        }
    } else {
        // Once vy is no longer negative it grows by 0.02 per step, up to 0.5.
        m->vy = std::min(m->vy + 0.02, 0.5); // then sinks slowly
    }
    // Steers toward x = 360 with a 10-pixel dead zone. vx only changes while below 3 in magnitude,
    // so it tops out near ±3.05.
    if (360 - m->x > 10 && m->vx < 3) m->vx += 0.05;
    if (360 - m->x < -10 && m->vx > -3) m->vx -= 0.05;
}

void DrawMiddleEnemy09(CMover* m) {
    // The flame scale alternates 1.5 and 2.0 with the parity of age; flames come first so the body
    // covers their roots.
    DrawThrusterFlames(m, FLASH_BLUE, (m->age % 2 + 3) / 2.0, 0, CARRIER_FLAMES);
    DrawObjectDamaged(m);
    for (int32_t i = 0; i < CARRIER_PARTS; i++)
        if (CMover* p = LivePart(m, i)) p->drawAsPart(p);
}

void MiddleEnemy09Death(CMover* m) {
    PlaySe(blastSounds[8]); // middleEnemy01/bom33
    PlaySe(blastSounds[9]); // bigTank01/don06
    SpawnEffectBright(m->x, m->y, redRing, 4, 19, 0.3, EffectBurst);
    SpawnEffectBright(m->x, m->y, redRing, 4, 19, 0.3, EffectBurst);
    SpawnExplosionBurst(m->x, m->y, m->vx, m->vy, 19);
    SpawnEffect(m->x, m->y, redRing, 3, 19, 0.6, EffectGrowFade);
    ScatterLargeDebris(m->x, m->y, hahen_blue);
    StartScreenShake(4, 1);
    // The effects read the carrier's position and velocity before Kill is called.
    m->Kill();
}

void MiddleEnemy09CannonUpdate(CMover* c) {
    UpdateAttachedPart(c);
    TurnTowardShip(c);
    TurnFrameTowardAngle(c);
    // Holds fire while low or above the top edge, and in the first 35 steps while still below y =
    // 190, for example at age 20 with y = 300.
    if (LowOrAbove(c, 0) || (c->age < 35 && c->y > 190)) return;
    switch (gameMode) {
    case MODE_ORIGINAL:
        if (c->age % 60 == 0)
            FireMiniFans(c, {{3, 2, 3}}, bullet10_R, 1.5, 0.6, miniCannonMuzzleX, miniCannonMuzzleY);
        break;
    case MODE_UNLIMITED:
        if (c->age % 40 == 0)
            FireMiniFans(c, {{9, 2, 4}}, bullet54, 1.0, 0.7, longMuzzleX, longMuzzleY);
        break;
    default:
        if (c->age % 80 == 0)
            FireMiniFans(c, {{2, 2, 3}}, bullet54, 1.5, 1, miniCannonMuzzleX, miniCannonMuzzleY);
        break;
    }
}

void MiniCannonDeath(CMover* c) {
    c->Kill();
    // Reads the parent's velocity, so every cannon using this routine needs a parent set.
    SpawnExplosion(c->x, c->y, c->parent->vx, c->parent->vy, 1, 2, 19, blast01);
    PlaySe(blastSounds[3]); // zakoTank01/bom23
    ScatterParticles(c->x, c->y, 6, 1, 1, 0.5, hahen_green, 1, 3);
}

CMover* SpawnMiddleEnemy12(double x, double y, double vx, double vy, int32_t layer) {
    CEnemy* m = AllocObject(gameWorld.bosses);
    if (!m) return nullptr;
    m->Init(x, y, vx, vy, middleEnemy12_main);
    m->animFrames = m->imageCount = 4;
    m->SetLife(30000);
    m->scoreValue = 18000;
    m->itemDrops = 30;
    m->layer = layer;
    // The craft cannot be hit while it climbs; the Rise routine turns hitting on.
    m->hitMode = HIT_NONE; // until it has risen
    m->boxLeft = m->boxRight = 116;
    m->boxTop = m->boxBottom = 24;
    m->shadowImages = middleEnemy12_shadow;
    m->altitude = 50;
    AttachShadow(m, 0.4, 3);
    PlaySe(directSounds[17]); // myDirect02
    PlaySe(directSounds[16]); // myDirect01
    PlaySe(directSounds[16]);
    AttachMiddleEnemy12Cannon(20, -13, m, 0);
    AttachMiddleEnemy12Cannon(-20, -13, m, 1);
    AttachMiddleEnemy12Cannon(51, -10, m, 2);
    AttachMiddleEnemy12Cannon(-51, -10, m, 3);
    m->update = MiddleEnemy12Rise;
    m->draw = DrawMiddleEnemy12;
    m->onDestroyed = MiddleEnemy12Death;
    return m;
}

CMover* AttachMiddleEnemy12Cannon(double dx, double dy, CMover* m, int32_t slot) {
    // Cannons get a fixed life of 20000 and layer 0, unlike the carrier's cannons, which copy the
    // carrier's life.
    CMover* c = AttachMiniCannon(dx, dy, m, slot, 20000, MiddleEnemy12CannonUpdate);
    if (c) c->layer = 0;
    return c;
}

// Below y = 240 the craft is only damped. Above it a downward pull of 0.1 per step acts and the
// craft moves to layer 17. Once vy reaches zero, the rise has peaked and the Attack routine takes
// over.
void MiddleEnemy12Rise(CMover* m) {
    if (std::fabs(m->vx) > 1) m->vx *= 0.97;
    if (m->y > 240) {
        m->vy *= 0.98;
    } else {
        m->vy += 0.1;
        m->layer = 17; // up from the ground layers, with its shadow
        if (m->shadow) m->shadow->layer = 17;
        if (m->y < 190) m->hitMode = HIT_NORMAL;
    }
    m->Move(512, 256, 256, false, false);
    if (m->vy <= 0) return;
    m->hitMode = HIT_NORMAL;
    m->update = MiddleEnemy12Attack;
    // factorX serves here only as a flag that Attack reads.
    if (m->x < 360) m->factorX = 2; // started on the left
}

void MiddleEnemy12Attack(CMover* m) {
    const bool fromLeft = m->factorX == 2;
    const bool firstHalf = m->age % 400 < 200;
    // Every 200 steps the target x switches sides, starting on the far side. A craft that began on
    // the left heads for 460 at age 100 and for 260 at age 300.
    const double x = fromLeft == firstHalf ? 460 : 260;
    // timer shifts the target height: the craft is pulled toward y = 140 + t.
    int32_t& t = m->timer;
    AccelerateToward(m, x, 140 + t, 2, 0.02);
    m->Move(256, 256, 256, false, false);
    // The target height sinks, climbs, sinks and climbs away.
    const int32_t before = t;
    t += 1;
    if (m->age > 240) t -= 2;
    if (m->age > 500) t += 3;
    if (m->age > 700) {
        t -= 6;
        if (before > 0) m->vx *= 1.04;
    }
    // On every eighth step, six mines leave at speed 10 straight along 90 degrees.
    if (m->age % 8 != 0) return;
    PlaySe(enemyFireSounds[1]); // bigTank01/don02
    for (const auto& p : MINE_MUZZLES)
        SpawnStraightMine(m->x + p[0], m->y + p[1], DegToRad(90), 10, m);
}

void DrawMiddleEnemy12(CMover* m) {
    // The flame scale cycles 4/3, 5/3 and 2 with age % 3.
    DrawThrusterFlames(m, FLASH_BLUE, (m->age % 3 + 4) / 3.0, 0, CRAFT_FLAMES);
    DrawObjectDamaged(m);
    for (int32_t i = 0; i < CRAFT_CANNONS; i++)
        if (CMover* c = LivePart(m, i)) DrawObjectDamaged(c);
}

void MiddleEnemy12Death(CMover* m) {
    PlayLargeBlastChord();
    SpawnEffectBright(m->x, m->y, redRing, 4, 18, 0.3, EffectBurst);
    SpawnEffectBright(m->x, m->y, redRing, 4, 18, 0.3, EffectBurst);
    for (const double dx : {80.0, -80.0})
        SpawnExplosion(m->x + dx, m->y, m->vx, m->vy, 1, 2, 18, blast01);
    for (const double dx : {50.0, -50.0})
        SpawnExplosion(m->x + dx, m->y, m->vx, m->vy, 1.5, 2, 18, blast01);
    SpawnExplosionBurst(m->x, m->y, m->vx, m->vy, 18);
    SpawnEffect(m->x, m->y, redRing, 3, 18, 0.6, EffectGrowFade);
    ScatterLargeDebris(m->x, m->y, hahen_blue);
    // Cancels bullets at the top level, which also breaks up enemy lasers.
    CancelBullets(m, 1, 1, 2);
    StartScreenShake(10, 1);
    TurnIntoWreck(m, MiddleEnemy12Dying);
    // These settings follow TurnIntoWreck, so the wreck drifts slowly down on layer 17.
    m->vx *= 0.2;
    m->vy = 0.5;
    m->layer = 17;
}

void MiddleEnemy12Dying(CMover* m) { SinkLargeShip(m, CRUISER_SINKING); }

void MiddleEnemy12CannonUpdate(CMover* c) {
    UpdateAttachedPart(c);
    TurnTowardShip(c);
    TurnFrameTowardAngle(c);
    // The cannon holds fire when low or above the top edge, with HIT_NONE as the shut mode.
    if (LowOrAbove(c, HIT_NONE)) return;
    // Gone with its carrier, after this step's volley.
    const bool carrierDead = c->parent->life <= 0;
    // ORIGINAL fires five bullets every 50 steps as rows of 2, 2 and 1. Each row is a little
    // faster than the last, and the single shot lies on the aim line.
    if (gameMode == MODE_ORIGINAL && c->age % 50 == 0)
        FireMiniFans(c, {{2, 2, 1.4}, {2, 1, 1.5}, {1, 0, 1.6}}, bullet41, 1.5, 0.8,
                     miniCannonMuzzleX, miniCannonMuzzleY);
    else if (gameMode == MODE_UNLIMITED && c->age % 30 == 0)
        FireMiniFans(c, {{2, 3, 1.3}, {2, 2, 1.4}, {2, 1, 1.5}, {1, 0, 1.6}}, bullet09_B, 1.5, 0.7,
                     miniCannonMuzzleX, miniCannonMuzzleY);
    if (carrierDead) c->Vanish();
}

CMover* SpawnStraightMine(double x, double y, double angle, double speed, CMover* launcher) {
    CEnemy* m = AllocObject(gameWorld.airEnemies);
    if (!m) return nullptr;
    // Velocity is split from angle by Sin and Cos. At 90 degrees the whole speed goes into vy.
    m->InitScaled(x, y, speed * Cos(angle), speed * Sin(angle), 0.75, missile);
    m->angle = angle + HALF_PI_F; // drawn along its flight
    m->animFrames = m->imageCount = 2;
    m->SetLife(30);
    m->scoreValue = 100;
    m->itemDrops = 1;
    m->maxLocks = 0;
    m->layer = 19;
    m->boxLeft = m->boxRight = m->boxTop = m->boxBottom = 16;
    // The launcher is stored as parent, and the muzzle flash rides on it.
    m->parent = launcher;
    m->update = StraightMineUpdate;
    m->draw = DrawMine;
    m->onDestroyed = MineDeath;
    SpawnEnemyMuzzleFlash(x, y, angle, 2, 0, launcher);
    return m;
}

// No steering: a mine keeps the velocity it was launched with.
void StraightMineUpdate(CMover* m) { m->Move(20, 100, 20, false, false); }

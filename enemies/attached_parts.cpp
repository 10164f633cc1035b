/*
 * Builds and runs the turrets carried by the tanks and the light-car tank, the mine missile, and
 * the follow step shared by parts that ride a parent. Each turret step first follows the vehicle,
 * scrolls, aims and passes a gate, and only then does the game mode pick a shot table and the beat
 * it fires on. A shot table pairs TurretShot entries with a BulletLook. A muzzle routine turns the
 * turret's direction image into the point each bullet leaves from. The mine either bursts low on
 * the screen or is shot down, and both paths share the same blast.
 */
#include "enemies/attached_parts.h"

#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/enemy_bullets.h"
#include "enemies/turret_steps.h"
#include "enemies/turret_tables.h"
#include "platform/graphics.h"
#include "platform/trig.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"

namespace {

// Margin passed to Move on each of its three margin arguments for every attached part.
constexpr int32_t PART_MARGIN = 2048;

// Muzzle offsets are looked up by the direction image f; the shot's own muzzle index (second
// argument) is ignored.
Point SmallCannonMuzzle(const CMover* t, int32_t, int32_t f) {
    return {t->x + smallCannonMuzzleX[f], t->y + smallCannonMuzzleY[f]};
}

// The tank02 pair leaves 10 pixels below its muzzle.
Point Tank02LowMuzzle(const CMover* t, int32_t, int32_t f) {
    return {t->x + tank02MuzzleX[f], t->y + tank02MuzzleY[f] + 10};
}

// Its fan leaves 10 pixels along its direction.
Point Tank02FanMuzzle(const CMover* t, int32_t, int32_t f) {
    const double a = Dir32ToRad(f);
    return {t->x + 10 * Cos(a), t->y + 10 * Sin(a)};
}

constexpr BulletLook BLUE_07{bullet09_B, 6, 1, 1.5, 0, 0.7};
constexpr BulletLook BLUE_06{bullet09_B, 6, 1, 1.5, 0, 0.6};
constexpr TurretShot CAR_TANK_07[] = {{ShotKind::DEG, 0, 4, 1, 0, &BLUE_07}};
constexpr TurretShot CAR_TANK_06[] = {{ShotKind::DEG, 0, 4, 1, 0, &BLUE_06}};
// Three mode entries; the first is empty, and the other two differ only in the bullet look's last
// value.
constexpr ModeVolleys CAR_TANK_VOLLEYS{{}, {20, CAR_TANK_07}, {8, CAR_TANK_06}};

constexpr BulletLook RED_08{bullet09_R, 6, 1, 1.5, 0, 0.8};
constexpr BulletLook RED_06{bullet09_R, 6, 1, 1.5, 0, 0.6};
constexpr BulletLook RED_10{bullet09_R, 6, 1, 1.5, 0, 1.0};
// One tank01 table per game mode, chosen in Tank01CannonUpdate.
constexpr TurretShot TANK01_ORIGINAL[] = {{ShotKind::DEG, 0, 3.8, 1, 0, &RED_08}};
constexpr TurretShot TANK01_UNLIMITED[] = {{ShotKind::DEG, 0, 4, 1, 0, &RED_06}};
constexpr TurretShot TANK01_SIMPLE[] = {{ShotKind::DEG, 0, 3, 1, 0, &RED_10}};

// FireShots fires both entries in the same step, from the same direction image.
constexpr TurretShot TANK02_PAIR[] = {
    {ShotKind::DEG, 0, 4.2, 1, 0, &RED_08},
    {ShotKind::DEG, 0, 4.6, 1, 0, &RED_10},
};
constexpr BulletLook BLUE_FAN_08{bullet09_B, 6, 1, 1.0, 0, 0.8};
constexpr BulletLook BLUE_FAN_10{bullet09_B, 6, 1, 1.0, 0, 1.0};
constexpr TurretShot TANK02_FAST[] = {{ShotKind::FAN, 0, 6, 1, 0, &BLUE_FAN_08}};
constexpr TurretShot TANK02_SLOW[] = {{ShotKind::FAN, 0, 3, 1, 0, &BLUE_FAN_10}};

constexpr Gate TURRET_GATE{true, true, true, true};

// The common turret step; false when it holds fire this step.
bool TurretReady(CMover* t) {
    // When FollowOwner reports false, the turret does not scroll, aim or fire this step.
    if (!FollowOwner(t)) return false;
    t->Scroll(); // the turret rides the map like its vehicle
    AimAtShipStep(t);
    // Gated returning true means the turret holds fire.
    return !Gated(t, TURRET_GATE);
}

void FireShots(CMover* t, std::span<const TurretShot> shots, MuzzleRoutine muzzle) {
    // The direction image is read once, so every shot in the table leaves from muzzles for the
    // same facing.
    const int32_t f = DirectionImage(t);
    for (const TurretShot& shot : shots) FireShot(t, shot, muzzle(t, shot.muzzle, f), f);
}

CMover* AttachVehicleTurret(CMover* parent, ImageHandle* images, double dx, double dy,
                            int32_t life, int32_t score, MoverRoutine update,
                            MoverRoutine death) {
    // onGround is set only when a turret was made; a full pool passes nullptr back to the caller.
    CMover* t = AttachTurret(false, parent, images, dx, dy, life, score, update, death);
    if (t) t->onGround = 1;
    return t;
}

// The two tests differ only in the fourth flag of CheckNearOrOutside. The low burst uses NearShip
// and the shot-down death uses NearOrLow.
bool NearShip(const CMover* m) { return CheckNearOrOutside(m, true, false, false, 0); }
bool NearOrLow(const CMover* m) { return CheckNearOrOutside(m, true, false, true, 0); }

void MineBlast(CMover* m) {
    // Shared by the low burst and the shot-down death: explosion, sound and six silver fragments.
    SpawnExplosion(m->x, m->y, m->vx, m->vy, 1, 2, 17, blast01);
    PlaySe(blastSounds[19]); // mine/bom06
    ScatterParticles(m->x, m->y, 6, 1, 1, 0.75, hahen_silver, 0, 3);
}

} // namespace

// The part takes the parent's position as it stands at the moment the part runs, then moves from
// there.
void UpdateAttachedPart(CMover* part) {
    CMover* parent = part->parent;
    part->x = parent->x + part->factorX;
    part->y = parent->y + part->factorY;
    part->Move(PART_MARGIN, PART_MARGIN, PART_MARGIN, false, true);
    part->hitMode = parent->hitMode;
    part->layer = parent->layer;
    CopyDamage(parent, part);
    // The parent is checked only after the copying, so a part whose parent died still takes its
    // last hit mode, layer and damage before it vanishes.
    if (!parent->IsActive()) part->Vanish();
}

// The offset matters only inside Move: the part ends every step exactly on the parent.
void UpdateAttachedPartSnap(CMover* part) {
    UpdateAttachedPart(part);
    part->x = part->parent->x;
    part->y = part->parent->y;
}

void OnPartDestroyed(CMover* part) {
    part->Kill();
    part->parent->timer += 1;
}

CMover* AttachCarTankCannon(CMover* parent) {
    return AttachVehicleTurret(parent, tank01_cannon, 1, 1, 100, 300, CarTankCannonUpdate,
                               TurretDeath);
}

CMover* AttachTank02Cannon(CMover* parent) {
    return AttachVehicleTurret(parent, tank02_cannon, 1, -8, 100, 440, Tank02CannonUpdate,
                               TurretDeath);
}

// Set up against this step's scroll, so that it sits on its tank while the
// scroll keeps its speed.
CMover* AttachTank01Cannon(CMover* parent) {
    // The offset is minus the current scrollVY, so with scrollVY 1 the cannon starts at (0, -1)
    // from the tank.
    return AttachVehicleTurret(parent, tank01_cannon, 0, -gameWorld.stageContext.scrollVY, 80,
                               220, Tank01CannonUpdate, Tank01TurretDeath);
}

void CarTankCannonUpdate(CMover* t) {
    if (TurretReady(t)) FireVolley(t, CAR_TANK_VOLLEYS, SmallCannonMuzzle);
}

void Tank01CannonUpdate(CMover* t) {
    // TurretReady always runs first, so the cannon still follows and aims while it is above y = 10
    // and holds fire.
    if (!TurretReady(t) || t->y < 10) return;
    switch (gameMode) {
    case MODE_ORIGINAL:
        // Original mode needs a shot level of at least 1, and its beat shortens by 4 per stage: 61
        // at stage 1, 45 at stage 5.
        if (gameWorld.playerShip.shotLevel >= 1 && OnBeat(t->age, 65 - 4 * currentStage))
            FireShots(t, TANK01_ORIGINAL, SmallCannonMuzzle);
        break;
    case MODE_UNLIMITED:
        if (OnBeat(t->age, 5)) FireShots(t, TANK01_UNLIMITED, SmallCannonMuzzle);
        break;
    case MODE_SIMPLE:
        // Simple mode fires once at age 60 on stage 2, twice at ages 60 and 120 on stage 5, and
        // never on other stages.
        if ((currentStage == 2 && t->age == 60) ||
            (currentStage == 5 && (t->age == 60 || t->age == 120)))
            FireShots(t, TANK01_SIMPLE, SmallCannonMuzzle);
        break;
    }
}

void Tank02CannonUpdate(CMover* t) {
    if (!TurretReady(t) || t->y < 0) return;
    switch (gameMode) {
    case MODE_ORIGINAL:
        // Fires within the first 8 × currentStage steps of each 100-step cycle, for example 24
        // steps at stage 3. From stage 13 on, that window covers the whole cycle.
        if (t->age % 100 < 8 * currentStage && OnBeat(t->age, 8))
            FireShots(t, TANK02_PAIR, Tank02LowMuzzle);
        break;
    case MODE_UNLIMITED:
        // A fast fan on the 4-step beat, during the first half of every 50 steps.
        if (t->age % 50 < 25 && OnBeat(t->age, 4)) FireShots(t, TANK02_FAST, Tank02FanMuzzle);
        break;
    case MODE_SIMPLE:
        if (OnBeat(t->age, 120)) FireShots(t, TANK02_SLOW, Tank02FanMuzzle);
        break;
    }
}

void TurretDeath(CMover* t) { BreakPart(t, hahen_silver, 4); }
void Tank01TurretDeath(CMover* t) { BreakPart(t, hahen_green, 3); }

CMover* SpawnMineMissile(double x, double y, double angle, double speed, CMover* launcher) {
    CEnemy* m = AllocObject(gameWorld.airEnemies);
    // Nothing is made when airEnemies is full.
    if (!m) return nullptr;
    m->InitScaled(x, y, speed * Cos(angle), speed * Sin(angle), 0.5, missile);
    // The picture is turned a quarter turn from the flight angle.
    m->angle = angle + PI_F / 2;
    m->parent = launcher;
    m->SetLife(30);
    m->scoreValue = 50;
    m->itemDrops = 1;
    m->maxLocks = 0;
    m->layer = 19;
    m->boxLeft = m->boxRight = m->boxTop = m->boxBottom = 16;
    m->animFrames = m->imageCount = 2;
    m->update = MineMissileUpdate;
    m->draw = DrawMine;
    m->onDestroyed = MineDeath;
    return m;
}

void MineMissileUpdate(CMover* m) {
    m->Move(20, 100, 20, false, false);
    // In simple mode, or at y = 460 and above, the mine only moves; otherwise it vanishes on the
    // spot.
    if (gameMode == MODE_SIMPLE || m->y <= 460) return;
    // It bursts low on the screen, without a reward.
    m->Vanish();
    MineBlast(m);
    // When NearShip holds, it bursts without firing.
    if (NearShip(m)) return;
    const double toShip = AngleToShip(m->x, m->y);
    // Original mode fires one bullet at 1.5 toward the ship; unlimited mode fires five at 4 with a
    // 40-degree spread argument.
    if (gameMode == MODE_ORIGINAL)
        FireBulletFan(m->x, m->y, toShip, 1.5, 1, 0, bullet30, 6, 2, 1.0, 0, m, 0.8, false);
    else if (gameMode == MODE_UNLIMITED)
        FireBulletFan(m->x, m->y, toShip, 4, 5, DegToRad(40), bullet30, 6, 2, 1.0, 0, m, 0.8,
                      false);
}

void DrawMine(CMover* m) {
    DrawObjectPulsingImage(m, 5, 0.3, 8);
    // Without a hit flash it is drawn plainly. With one, it is drawn additively, cyan on even
    // stage steps, and the blend and colour are reset afterwards.
    if (!m->hitFlash) {
        DrawObjectRotatedShaken(m);
        return;
    }
    SetBlendMode(BLEND_ADD_LIGHT, 160);
    if (gameWorld.stageContext.STAGE_COUNTER % 2 == 0) SetDrawColorScale(0, 255, 255);
    DrawObjectRotatedShaken(m);
    SetBlendMode(BLEND_OPAQUE, 0);
    SetDrawColorScale(255, 255, 255);
}

void MineDeath(CMover* m) {
    // Killed first; its position is still used for the blast and the shots.
    m->Kill();
    MineBlast(m);
    const CMyShip& ship = gameWorld.playerShip;
    if (gameMode == MODE_ORIGINAL) {
        if (!NearOrLow(m)) FireAimedBullet(m->x, m->y, 1.5, bullet30, 6, 2, 1.0, 0, m, 0.8);
    } else if (gameMode == MODE_UNLIMITED && currentStage == 4) {
        // A spray thrown upward that falls back, only from above the ship.
        if (ship.y - m->y < 16) return;
        // Each spray draws between the two given bounds: size 0.6 to 0.8, speed 2 to 4, heading
        // 250 to 290 degrees.
        const double size = RandomRange(80, 60) / 100.0;
        const double speed = RandomRange(40, 20) / 10.0;
        const int32_t degrees = RandomRange(290, 250);
        FireBehaviourFan(m->x, m->y, DegToRad(degrees), speed, 5, DegToRad(25), bullet10_B, 4, 1,
                         2.0, 0, m, size, BulletMoveAccel, 0, 0.04, false);
    } else if (gameMode == MODE_UNLIMITED) {
        // Other unlimited stages fire a three-bullet aimed fan, unless NearOrLow holds.
        if (!NearOrLow(m))
            FireBulletFan(m->x, m->y, AngleToShip(m->x, m->y), 2, 3, DegToRad(45), bullet53, 6,
                          2, 1.0, 0, m, 1, false);
    }
}

// The parachute tank: a tank01 swaying down under a parachute, a target
// that never fires. Below y 240 it crashes into bosses and other air
// enemies it touches.
#include "enemies/parachute_tank.h"

#include <algorithm>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/attached_parts.h"
#include "enemies/turret_steps.h"
#include "platform/graphics.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

// Starting life of the tank and of its turret.
constexpr int32_t TANK_LIFE = 240, TURRET_LIFE = 80;
constexpr double GROUND_Y = 330;  // where the shadow meets the tank
constexpr double CRASH_LINE = 240; // it crashes only below this
// Blast sound numbers of blastSounds.
constexpr int32_t BOM23 = 3, BOM19_A = 5, BOM17_A = 6;

// Zeroing score and item drops before the death routine runs means a crash awards nothing. The
// tank then dies through its onDestroyed routine (TankCarrierDeath as spawned), with an added
// shake and one more blast sound.
void Crash(CMover* t) {
    t->scoreValue = 0;
    t->itemDrops = 0;
    t->onDestroyed(t);
    StartScreenShake(2, 3);
    PlaySe(blastSounds[BOM19_A]);
}

// True when the tank crashed this step.
bool CrashTest(CMover* t) {
    for (CEnemy& boss : gameWorld.bosses) {
        if (!boss.IsActive()) continue;
        t->altitude = std::max((boss.y - 100 - t->y) / 4, 0.0);
        if (HitBoxes(t, &boss)) {
            Crash(t);
            return true;
        }
    }
    for (CEnemy& e : gameWorld.airEnemies) {
        // Other parachute tanks share these images, so parachute tanks pass through one another.
        if (!e.IsActive() || e.images == t->images) continue; // never another parachute tank
        if (HitBoxes(t, &e)) {
            Crash(t);
            return true;
        }
    }
    return false;
}

} // namespace

// Returns the shadow that AttachShadow makes, not the tank, so a null result does not by itself
// mean no tank was spawned.
CMover* SpawnTankCarrier(double x, double y, double vx, double vy) {
    CEnemy* t = AllocObject(gameWorld.airEnemies, true);
    if (!t) return nullptr;
    t->Init(x, y, vx, vy, tank01_base);
    t->animFrames = 1;
    t->animPeriod = 1;
    t->imageCount = 32;
    // 180 minus 90 degrees leaves 90 degrees, a quarter turn in radians.
    t->angle = DegToRad(180) - DegToRad(90);
    t->shadowImages = tank01_shadow;
    t->layer = 17;
    t->SetLife(TANK_LIFE);
    t->scoreValue = 200;
    t->itemDrops = 1;
    t->boxLeft = t->boxRight = t->boxTop = t->boxBottom = 24;
    // Smoke rises only while timer is 1, and no routine in this file sets it to 1.
    t->timer = 0;
    t->update = TankCarrierUpdate;
    t->draw = DrawTankCarrier;
    t->onDestroyed = TankCarrierDeath;
    AttachTankCarrierCannon(t);
    t->altitude = 50;
    return AttachShadow(t, 0.5, 17);
}

CMover* AttachTankCarrierCannon(CMover* tank) {
    // Set up against this step's scroll: with its own scroll step it sits
    // on the tank's centre.
    CMover* c = AttachTurret(true, tank, tank01_cannon, 0, -gameWorld.stageContext.scrollVY,
                             TURRET_LIFE, 220, TankCarrierCannonUpdate, TankCarrierCannonDeath);
    if (!c) return nullptr;
    c->animFrames = 1;
    c->animPeriod = 1;
    c->scoreValue2 = 5;
    c->draw = DoNothing; // the tank draws it over its hull
    c->drawAsPart = DrawObjectDamaged;
    tank->children[0] = c;
    return c;
}

void TankCarrierUpdate(CMover* t) {
    // The sideways and tilt terms are centred on 128, so they swing both ways; the fall speed
    // follows the pulse unshifted.
    TurnFrameTowardAngle(t);
    t->x += (PulseAlpha(t->age, 2) - 128) / 128.0;
    t->y += PulseAlpha(t->age, 3) / 255.0;
    t->angle += DegToRadF((PulseAlpha(t->age - 128, 2) - 128) / 255.0);
    // Altitude is a quarter of the tank's height above GROUND_Y: 20 at y 250, and 0 from y 330
    // down.
    t->altitude = std::max((GROUND_Y - t->y) / 4, 0.0);
    t->Move(64, 256, 64, false, true);
    // Move can remove the tank, so the rest of the step runs only while it is still active.
    // pathRoutine is called without a check and must be set by whoever spawns the tank.
    if (!t->IsActive()) return;
    t->pathRoutine(t);
    if (t->timer == 1 && t->hitMode == HIT_NORMAL && t->age % 4 == 0)
        SpawnFireSmoke(t->x, t->y - 10, 0, -0.4, 0.2, 18);
    // The test runs only on even ages, and any active boss then overwrites the altitude set above.
    if (t->y > CRASH_LINE && t->age % 2 == 0) CrashTest(t);
}

void DrawTankCarrier(CMover* t) {
    DrawObjectDamaged(t);
    DrawImageRotatedF(static_cast<float>(t->x), static_cast<float>(t->y - 40), 0.8, 0, parashoot[0], 1, 0);
    CMover* turret = t->children[0];
    // The turret's own draw is DoNothing, so it appears only here, over the hull, while
    // children[0] is set and active.
    if (turret && turret->IsActive()) turret->drawAsPart(turret);
}

// The tank and its parachute, 50 pixels above it, each get an explosion and a ring, both moving
// with the tank's velocity.
void TankCarrierDeath(CMover* t) {
    t->Kill();
    SpawnExplosion(t->x, t->y, t->vx, t->vy, 1, 2, 17, blast01);
    SpawnEffect(t->x, t->y, redRing, 3, 18, 1.0, EffectGrowFade);
    PlaySe(blastSounds[BOM19_A]);
    PlaySe(blastSounds[BOM17_A]);
    ScatterParticles(t->x, t->y, 8, 1, 1, 1.0, hahen_green, 1, 5);
    ScatterParticles(t->x, t->y, 8, 1, 1, 0.75, hahen_green, 1, 5);
    const double py = t->y - 50; // the parachute
    SpawnExplosion(t->x, py, t->vx, t->vy, 1, 2, 17, blast01);
    SpawnEffect(t->x, py, redRing, 3, 18, 1.0, EffectGrowFade);
    ScatterParticles(t->x, py, 8, 1, 1, 0.75, hahen_red, 1, 5);
}

void TankCarrierCannonUpdate(CMover* c) {
    UpdateAttachedPart(c);
    if (!c->IsActive()) return;
    c->Scroll();
    TurnTowardShip(c);
    TurnFrameTowardAngle(c);
}

void TankCarrierCannonDeath(CMover* c) {
    // The tank is read before OnPartDestroyed, and children[0] is cleared last so that
    // DrawTankCarrier stops drawing the turret.
    CMover* tank = c->parent;
    OnPartDestroyed(c);
    SpawnExplosion(c->x, c->y, tank->vx, tank->vy, 0.5, 2, 18, blast01);
    PlaySe(blastSounds[BOM23]);
    ScatterParticles(c->x, c->y, 6, 1, 1, 0.5, hahen_green, 1, 4);
    tank->children[0] = nullptr;
}

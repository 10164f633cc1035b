/*
 * Runs one thrown mine from spawn to death. The spawn sets its life, score and callbacks. Each
 * update moves it under gravity and, from age 100, steers it toward the ship. Destruction bursts
 * it into bullet rings by game mode. The launcher pointer is read on every update, and on death
 * the launcher's own parent loses life.
 */
#include "enemies/launched_mine.h"

#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/enemy_bullets.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"

namespace {

// Age from which the mine steers toward the ship and doubles its animation period.
constexpr int32_t HOMING_AGE = 100;
constexpr int32_t OWNER_LOSS = 50;

// Shared by both ends of a mine: the quiet burst when the launcher is gone, and the burst when the
// mine is destroyed.
void Burst(CMover* m) { SpawnExplosion(m->x, m->y, m->vx, m->vy, 1.0, 2, 17, blast01); }

// The ring heading: aimed, a direction picture's, a whole degree up to 60,
// or straight right; the last three draw again for theirs.
double RevengeHeading(const CMover* m) {
    switch (RandomUpTo(3)) {
    case 0: return AngleToShip(m->x, m->y);
    case 1: return Dir32ToRad(RandomUpTo(32));
    case 2: return DegreeTable[RandomUpTo(60)].rad;
    default: return 0;
    }
}

// Spreads count bullets at 360 / count degrees apart, using integer division: 5 bullets sit 72
// degrees apart, 6 sit 60 apart, 12 sit 30 apart and 36 sit 10 apart.
void Ring(CMover* m, double a, double speed, int32_t count, ImageHandle* images, int32_t frames,
          double size) {
    FireBulletFan(m->x, m->y, a, speed, count, DegToRad(360 / count), images, frames, 2, 1.0, 0,
                  m, size, false);
}

} // namespace

void SpawnLaunchedMine(double x, double y, double angle, double speed, CMover* launcher) {
    CEnemy* m = AllocObject(gameWorld.airEnemies, false);
    if (!m) return;
    m->Init(x, y, Cos(angle) * speed, Sin(angle) * speed, mine01);
    m->speed = speed;
    m->parent = launcher;
    m->SetLife(30);
    m->scoreValue = 80;
    m->itemDrops = 1;
    m->layer = 19;
    m->boxLeft = m->boxRight = m->boxTop = m->boxBottom = 16;
    m->animFrames = m->imageCount = 10;
    m->animPeriod = 1.0;
    m->update = LaunchedMineUpdate;
    m->draw = DrawLaunchedMine;
    m->onDestroyed = LaunchedMineDestroyed;
}

void LaunchedMineUpdate(CMover* m) {
    // Move runs first and can leave the mine inactive, so activity is checked before the launcher
    // is read.
    m->Move(20, 100, 20, false, false);
    if (!m->IsActive()) return;
    if (!m->parent->IsActive()) {
        m->Vanish();
        Burst(m);
        return;
    }
    // Constant gravity of 0.15 a step, so vy grows by 3 every 20 steps.
    m->vy += 0.15;
    if (m->age >= HOMING_AGE) {
        m->animPeriod = 2.0;
        const CMover& ship = gameWorld.playerShip;
        AccelerateToward(m, ship.x, ship.y, 0.5, 0.02);
    }
}

void LaunchedMineDestroyed(CMover* m) {
    m->Kill();
    // A plain cut of the boss's life: no damage call, no death check, but it
    // counts toward the boss's damage markers.
    if (m->parent && m->parent->parent) m->parent->parent->life -= OWNER_LOSS;
    Burst(m);
    PlaySe(blastSounds[19]); // mine/bom06
    ScatterParticles(m->x, m->y, 6, 1, 1, 0.75, hahen_blue, 1, 6);
    // When CheckNearOrOutside reports true, the mine only bursts, with no bullets.
    if (CheckNearOrOutside(m, true, false, true, 0)) return;
    // The heading is drawn before the mode switch, so its random draws happen in every mode, even
    // though unlimited aims its rings straight at the ship instead.
    const double h = RevengeHeading(m);
    switch (gameMode) {
    case MODE_ORIGINAL:
        Ring(m, h, 1.5, 5, bullet09_B, 6, 0.8);
        Ring(m, h + DegToRad(30), 1.0, 6, bullet09_B, 6, 0.6);
        break;
    case MODE_UNLIMITED: {
        const double a = AngleToShip(m->x, m->y);
        Ring(m, a, 3.0, 12, bullet09_R, 6, 0.75);
        Ring(m, a + DegToRad(15), 4.0, 12, bullet09_R, 6, 0.6);
        Ring(m, a + DegToRad(15), 1.5, 36, bullet10_R, 4, 0.5);
        break;
    }
    default:
        Ring(m, h, 1.5, 5, bullet09_R, 6, 1.0);
        break;
    }
}

void DrawLaunchedMine(CMover* m) {
    DrawObjectPulsingImage(m, 5, 0.4, 8); // light_B
    DrawObjectDamaged(m);
}

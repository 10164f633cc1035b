/*
 * A spinning fighter kept in groundEnemies. Spawning picks its spin direction from vx and its life
 * by game mode. Zako04Update keeps damage from sticking while it enters near the edges, slows its
 * sideways drift and later its spin, and fires by game mode. The timer field carries its state:
 * ENTERING, then FLYING, then SLOWING, and it never goes back. DrawZako04 adds three engine flames
 * whose size follows its speed.
 */
#include "enemies/zako04.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/enemy_bullets.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

constexpr int32_t ENTERING = 99, FLYING = 0, SLOWING = 1;
// Damage does not stick outside this band in the first 40 steps.
constexpr double GUARD_LEFT = 186, GUARD_RIGHT = 534;
constexpr int32_t GUARD_STEPS = 40;
// Blast sound numbers of blastSounds.
constexpr int32_t BOM23 = 3, BOM19_A = 5, BOM17_A = 6;

void Shot(const CMover* z, double x, double y, double angle, double speed, ImageHandle* images,
          int32_t frames, double size) {
    FireBulletFan(x, y, angle, speed, 1, 0, images, frames, 1, 1.0, 0, const_cast<CMover*>(z),
                  size, false);
}

void FireOriginal(const CMover* z) {
    const double shipX = gameWorld.playerShip.x;
    // True once the ship lies behind it in its direction of flight, for example vx > 0 with the
    // ship to its left.
    const bool passed = z->vx > 0 ? shipX < z->x : shipX > z->x;
    const int32_t beat = z->age % 40;
    if (passed) {
        // After it has passed the ship, beats 38 and 39 of each 40 steps fire aimed shots at 38 /
        // 2 - 15.5 = 3.5 and 39 / 2 - 15.5 = 4.0.
        if (beat == 38 || beat == 39)
            Shot(z, z->x, z->y, AngleToShip(z->x, z->y), beat / 2.0 - 15.5, bullet10_R, 4, 0.6);
    } else if (z->age < 120 && beat == 39) {
        // This branch is reached only at beat 39, so the speed is always (39 - 37) / 4 + 3 = 3.5.
        // With age under 120, the pair fires at ages 39, 79 and 119.
        const double speed = (beat - 37) / 4.0 + 3;
        Shot(z, z->x + 8, z->y - 16, PI_F / 2, speed, bullet41, 6, 1.2);
        Shot(z, z->x - 8, z->y - 16, PI_F / 2, speed, bullet41, 4, 1.2);
    }
}

void FireUnlimited(const CMover* z) {
    // Every 20 steps, an inner pair at speed 4 and an outer, higher pair at 3.8 go straight down.
    // Ten steps later, three aimed shots at 4.0, 4.3 and 4.6 follow one line.
    if (z->age % 20 == 0) {
        const double down = DegToRad(90);
        Shot(z, z->x + 6, z->y - 16, down, 4, bullet53, 6, 1.0);
        Shot(z, z->x - 6, z->y - 16, down, 4, bullet53, 4, 1.0);
        Shot(z, z->x + 12, z->y - 22, down, 3.8, bullet53, 6, 1.0);
        Shot(z, z->x - 12, z->y - 22, down, 3.8, bullet53, 4, 1.0);
    } else if (z->age % 20 == 10) {
        const double a = AngleToShip(z->x, z->y);
        for (double speed : {4.0, 4.3, 4.6}) Shot(z, z->x, z->y, a, speed, bullet10_R, 4, 0.6);
    }
}

} // namespace

void SpawnZako04(double x, double y, double vx, double vy, int32_t layer) {
    CEnemy* z = AllocObject(gameWorld.groundEnemies);
    if (!z) return;
    z->Init(x, y, vx, vy, zako04_main);
    z->animFrames = 32;
    z->imageCount = 32;
    z->animPeriod = vx < 0 ? 1 : -1; // spins the other way when it flies right
    z->imageIndex = RandomUpTo(31);
    z->layer = layer;
    z->SetLife(gameMode == MODE_SIMPLE ? 130 : 260);
    z->scoreValue = 1760;
    z->scoreValue2 = 5;
    z->itemDrops = 6;
    z->boxLeft = z->boxRight = z->boxTop = z->boxBottom = 30;
    z->timer = ENTERING;
    z->hitMode = HIT_NONE;
    z->update = Zako04Update;
    z->draw = DrawZako04;
    z->onDestroyed = Zako04Death;
    z->shadowImages = zako04_shadow;
    z->altitude = 20;
    // Over the battleship it flies too low for a shadow of its own.
    const StageController battleship = gameHooks.stage4MidController;
    if (!battleship || gameWorld.stageController != battleship) AttachShadow(z, 0.7, layer);
}

void Zako04Update(CMover* z) {
    if (z->timer == ENTERING) {
        // Leaves ENTERING for good once 40 steps have passed or x is within 186..534. Until then,
        // every step restores full life.
        if (z->age >= GUARD_STEPS || (z->x >= GUARD_LEFT && z->x <= GUARD_RIGHT))
            z->timer = FLYING;
        else
            z->life = z->maxLife; // no damage sticks at the edges
    }
    z->hitMode = z->age < 6 ? HIT_NONE : HIT_NORMAL;
    z->Move(128, 128, 128, false, true);
    if (!z->IsActive()) return;
    // Sideways speed loses 3% a step until it is 1 or less, and the factor keeps its sign. For
    // example, vx 4 takes about 46 steps to fall to 1.
    if (std::fabs(z->vx) > 1) z->vx *= 0.97;
    z->vy -= 0.02;
    if (z->age == 32) z->animPeriod *= 2;
    // SLOWING starts only on picture 0, so the spin-down always begins from the same picture.
    if (z->timer == FLYING && std::fabs(z->vx) < 2 && z->imageIndex == 0) z->timer = SLOWING;
    // The period moves away from zero: by -1 for a right-flying, negative period and by +1
    // otherwise. This slows the spin a little more each step.
    if (z->timer == SLOWING) z->AddAnimationPeriod(z->vx > 0 ? -1 : 1);
    switch (gameMode) {
    case MODE_ORIGINAL: FireOriginal(z); break;
    case MODE_UNLIMITED: FireUnlimited(z); break;
    case MODE_SIMPLE:
        if (z->age == 25) Shot(z, z->x, z->y, AngleToShip(z->x, z->y), 3, bullet10_R, 4, 1.0);
        break;
    }
}

void DrawZako04(CMover* z) {
    DrawObjectDamaged(z);
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    // The flame scale is the speed term times a flicker of 1/3, 2/3 or 1 by age, plus 0.25, capped
    // at 1.5. With vx 4 and vy 1 the speed term is (2 + 1) / 3 = 1, giving scales of 0.58, 0.92
    // and 1.25.
    const double s = std::min(((std::fabs(z->vx) / 2 + std::fabs(z->vy)) / 3) *
                                  ((z->age % 3 + 1) / 3.0) + 0.25,
                              1.5);
    const int32_t flames[3][2] = {{RoundToInt(z->x - 9), RoundToInt(z->y + 28)},
                                  {RoundToInt(z->x + 8), RoundToInt(z->y + 28)},
                                  {RoundToInt(z->x - 1), RoundToInt(z->y + 22)}};
    for (const auto& f : flames) DrawImageRotated(f[0], f[1], s, PI_F, flush_R[0], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void Zako04Death(CMover* z) {
    z->Kill();
    SpawnExplosion(z->x, z->y, z->vx, z->vy, 1, 2, 17, blast01);
    PlaySe(blastSounds[BOM23]);
    PlaySe(blastSounds[BOM19_A]);
    PlaySe(blastSounds[BOM17_A]);
    ScatterParticles(z->x, z->y, 6, 1, 1, 0.75, hahen_blue, 1, 6);
}

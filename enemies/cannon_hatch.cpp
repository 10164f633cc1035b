/*
 * A re-arming ground emplacement. A hatch in groundParts plays its opening animation and waits out
 * its delay, then vanishes and leaves a ground cannon in groundEnemies at the same point. The
 * cannon turns toward the ship each step and fires on a beat that depends on the game mode. Its
 * death routine spawns a fresh hatch, so the emplacement comes back whenever groundParts has a
 * free slot.
 */
#include "enemies/cannon_hatch.h"

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/boss_parts.h"
#include "enemies/enemy_bullets.h"
#include "enemies/turret_steps.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "core/stage_assets.h"

namespace {

constexpr int32_t HATCH_FRAMES = 32;
constexpr int32_t GROUND_LAYER = 3;
constexpr int32_t REARM_DELAY = 20;
// Past 40 x 100,000,000 points the cannons come tougher.
constexpr int32_t TOUGH_SCORE_HIGH = 40;

// Muzzle offsets from the cannon's centre, indexed by its 32-step direction image. Index 0 points
// up at (0, -64) and index 16 points down at (0, 8), which matches the facing set at spawn.
constexpr int8_t mapCannon01MuzzleX[32] = {
    0, -9, -16, -24, -32, -38, -43, -45, -45, -45, -43, -37, -32, -25, -17, -10,
    0, 9,  16,  24,  32,  38,  43,  45,  45,  45,  43,  37,  32,  25,  17,  10,
};
constexpr int8_t mapCannon01MuzzleY[32] = {
    -64, -62, -60, -57, -53, -47, -40, -34, -27, -21, -14, -7,  -1,  2,   5,   8,
    8,   8,   5,   2,   -1,  -7,  -14, -21, -27, -34, -40, -47, -53, -57, -60, -62,
};

constexpr Gate CANNON_GATE{true, true, true, false};

void MoveOnGround(CMover* o, bool withScroll) { o->Move(200, 0, 100, withScroll, true); }

// The same direction image picks both the muzzle offset and the shot angle, so each bullet leaves
// the barrel's tip along the barrel.
void Fire(CMover* c, double speed, double size) {
    const int32_t f = DirectionImage(c);
    FireBulletWithFlash(c->x + mapCannon01MuzzleX[f], c->y + mapCannon01MuzzleY[f],
                        Dir32ToRad(f), speed, bullet09_B, 6, 1, 1.5, 1, c, size, false);
}

} // namespace

CMover* SpawnCannonHatch(double x, double y, int32_t delay) {
    CMover* h = AllocObject(gameWorld.groundParts);
    if (!h) return nullptr;
    h->Init(x, y, 0, 0, mapCannon01_appear);
    h->hitMode = HIT_NONE;
    h->layer = GROUND_LAYER;
    h->onGround = 1;
    h->animFrames = h->imageCount = HATCH_FRAMES;
    h->timer = delay;
    h->update = CannonHatchUpdate;
    h->draw = DrawObjectShaken;
    return h;
}

void SpawnMapCannon01(double x, double y) {
    CEnemy* c = AllocObject(gameWorld.groundEnemies);
    if (!c) return;
    c->Init(x, y, 0, 0, mapCannon01_cannon);
    c->imageIndex = 16; // facing down
    c->imageCount = 32;
    // Past the score threshold the life doubles: with runScore.high at 41 the cannon gets 960, and
    // at 40 it gets 480.
    c->SetLife(runScore.high > TOUGH_SCORE_HIGH ? 960 : 480);
    c->scoreValue = 940;
    c->itemDrops = 1;
    c->layer = GROUND_LAYER;
    c->onGround = 1;
    c->maxLocks = 0; // its lock point takes the locks
    c->boxLeft = c->boxRight = 32;
    c->boxTop = 56;
    c->boxBottom = 16;
    c->update = MapCannon01Update;
    c->draw = DrawObjectDamaged;
    c->onDestroyed = GroundCannonDestroyed;
    AttachHitPart(c, 0, -24, 64, 0, 1);
}

// The first move after spawning opens the hatch one frame; while the delay
// runs it holds there, then opens to its last frame and lets the cannon out.
void CannonHatchUpdate(CMover* h) {
    MoveOnGround(h, false);
    h->Scroll();
    if (h->age < h->timer) {
        h->animTick -= 1;
    } else if (h->AnimationWrapped()) {
        h->Vanish();
        SpawnMapCannon01(h->x, h->y);
    }
}

void MapCannon01Update(CMover* c) {
    MoveOnGround(c, true);
    if (!c->IsActive()) return;
    AimAtShipStep(c);
    if (Gated(c, CANNON_GATE)) return;
    // The ORIGINAL beat shortens by ten per stage: 55 steps on stage 1 and 35 on stage 3.
    if (gameMode == MODE_ORIGINAL && OnBeat(c->age, 65 - 10 * currentStage)) {
        Fire(c, 3.0, 1.0);
    } else if (gameMode == MODE_UNLIMITED && OnBeat(c->age, 15)) {
        Fire(c, 5.0, 1.0);
        Fire(c, 4.5, 0.8);
        Fire(c, 4.0, 0.6);
    }
}

void GroundCannonDestroyed(CMover* c) {
    c->Kill();
    SpawnExplosion(c->x, c->y, c->vx, c->vy, 1.0, 2, 17, blast01);
    SpawnEffect(c->x, c->y, redRing, 3, 17, 1.0, EffectGrowFade);
    PlaySe(blastSounds[5]); // zakoTank02/bom19_a
    PlaySe(blastSounds[6]); // zakoTank01/bom17_a
    ScatterParticles(c->x, c->y, 8, 1, 1, 1.0, hahen_brown, 0, 5);
    ScatterParticles(c->x, c->y, 8, 1, 1, 0.75, hahen_copper, 0, 5);
    // SpawnCannonHatch returns null when groundParts is full, and then this emplacement does not
    // re-arm.
    SpawnCannonHatch(c->x, c->y, REARM_DELAY);
}

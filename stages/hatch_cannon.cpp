/*
 * A ground enemy that scrolls in shut, opens, then runs the stage-3 boss's second-phase routine.
 * SpawnHatchCannon sets up the shut state with HatchCannonWait as its update. Once its conditions
 * hold, Wait starts an eight-frame opening animation, divides life by SHUT_LIFE_FACTOR, widens the
 * hit box and plays the opening sounds. HatchCannonOpening waits for that animation to wrap, then
 * swaps to the base images, sets Stage3BossPhase2Drift and mounts the ring. The timer is zeroed at
 * each switch.
 */
#include "stages/hatch_cannon.h"

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/movement.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "stages/stage2_objects.h"
#include "stages/stage3_objects.h"

namespace {

// Damage taken while shut counts a fiftieth once it opens.
constexpr int32_t SHUT_LIFE_FACTOR = 50;
constexpr int32_t OPEN_AFTER = 180;
constexpr double OPEN_BELOW_Y = 80;
constexpr int32_t MECHA33 = 1, MECHA01 = 4; // enemySounds
constexpr int32_t MY_DIRECT02 = 17;         // directSounds

// Both update stages call this before the IsActive test, so the cannon keeps moving with the map
// even while inactive.
void ScrollWithTheGround(CMover* c) { c->Move(512, 512, 128, true, true); }

void SetAnimation(CMover* c, int32_t frames, int32_t period) {
    c->imageIndex = 0;
    c->imageCount = frames;
    c->animFrames = frames;
    c->animPeriod = period;
}

} // namespace

void SpawnHatchCannon(double x, double y, int32_t lifeParameter) {
    CEnemy* c = AllocObject(gameWorld.groundEnemies);
    if (!c) return;
    c->Init(x, y, 0, 0, mapCannonEX_open);
    SetAnimation(c, 1, 1); // the shut hatch
    c->SetLife(SHUT_LIFE_FACTOR * lifeParameter);
    c->boxLeft = c->boxRight = c->boxTop = c->boxBottom = 48;
    c->layer = 7;
    c->scoreValue = 50000;
    c->itemDrops = 25;
    c->angularSpeed = DegToRad(4);
    c->update = HatchCannonWait;
    c->draw = DrawObjectDamaged;
    c->onDestroyed = Stage2BossDeath;
}

void HatchCannonWait(CMover* c) {
    ScrollWithTheGround(c);
    if (!c->IsActive()) return;
    // Below the firing line it stays shut for good.
    const bool open = c->age >= OPEN_AFTER && !CheckNearOrOutside(c, false, false, true, 0) &&
                      c->y > OPEN_BELOW_Y && c->AnimationWrapped();
    if (!open) return;
    SetAnimation(c, 8, 5);
    c->update = HatchCannonOpening;
    c->timer = 0;
    // Example: lifeParameter 4 gives 200 life. After 100 damage while shut, opening leaves 100 /
    // 50 = 2. Integer division drops the remainder, so 149 would also give 2.
    c->SetLife(c->life / SHUT_LIFE_FACTOR);
    c->boxLeft = c->boxRight = 60;
    c->boxTop = 112;
    c->boxBottom = -10;
    PlaySe(enemySounds[MECHA01]);
    PlaySe(directSounds[MY_DIRECT02]);
    for (int32_t i = 0; i < 3; i++) PlaySe(enemySounds[MECHA33]);
}

void HatchCannonOpening(CMover* c) {
    ScrollWithTheGround(c);
    if (!c->IsActive() || !c->AnimationWrapped()) return;
    c->images = mapCannonEX_base;
    SetAnimation(c, 1, 1);
    c->update = Stage3BossPhase2Drift;
    c->timer = 0;
    MountStage3BossRing(c);
}

/*
 * A ground plant that stays closed until a shot lands. The hit flash moves it from
 * UtubokazuraClosed to UtubokazuraOpen, which runs the mouth pictures toward open, turns them back
 * toward closed, and returns to UtubokazuraClosed through Close. Both states call Grow on every
 * step. In the one step the mouth is fully open, it spits a volley chosen by game mode. Its death
 * leaves blood blasts, scraps and a stump picture.
 */
#include "enemies/utubokazura.h"

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/enemy_bullets.h"
#include "enemies/scenery.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

// Pictures: 0 the mouth fully open .. 4 closed, 5 the stump left behind.
constexpr int32_t OPEN = 0, CLOSED = 4, STUMP = 5;
constexpr int32_t PLANT_LAYER = 7;

// Blast sound numbers of enemyBlastSounds.
constexpr int32_t HIT38 = 21, HIT38_R = 22, SAKU02_R = 23;
SoundHandle& Eat02() { return enemySounds[7]; }
SoundHandle& Animal02() { return enemySounds[6]; }

void Grow(CMover* p) { p->Move(200, 2000, 80, true, true); }

// Holds the single picture CLOSED with the tick cleared, so the plant stays still until
// UtubokazuraClosed sees the next hit.
void Close(CMover* p) {
    p->update = UtubokazuraClosed;
    p->animFrames = p->imageCount = 1;
    p->animPeriod = 1;
    p->imageIndex = CLOSED;
    p->animTick = 0;
}

// Each bullet draws its size, speed and upward angle, in that order.
void Spit(CMover* p, int32_t count, ImageHandle* bullets, bool simple) {
    PlaySe(Eat02());
    for (int32_t i = 0; i < count; i++) {
        // The size range is 100 to 120 hundredths in simple mode and 60 to 80 in the other modes.
        // The speed range is 5 to 25 tenths, so 0.5 to 2.5.
        const double size = (simple ? RandomRange(120, 100) : RandomRange(80, 60)) / 100.0;
        const double speed = RandomRange(25, 5) / 10.0;
        const int32_t degrees = RandomRange(290, 250);
        FireBehaviourBullet(p->x - 5, p->y, DegToRad(degrees), speed, bullets, 4, 1, 2.0, 0, p,
                            size, BulletMoveAccel, 0, 0.05, false);
    }
}

} // namespace

CMover* SpawnUtubokazura(double x, double y) {
    CEnemy* p = AllocObject(gameWorld.groundEnemies);
    if (!p) return nullptr;
    p->Init(x, y, 0, 0, utubokazura);
    p->imageIndex = CLOSED;
    p->onGround = 1;
    p->layer = PLANT_LAYER;
    p->SetLife(1500);
    p->scoreValue = 1440;
    p->scoreValue2 = 20;
    p->itemDrops = 10;
    p->boxLeft = p->boxRight = 20;
    p->boxTop = 32;
    p->boxBottom = 64;
    p->update = UtubokazuraClosed;
    p->draw = DrawObjectDamaged;
    p->onDestroyed = UtubokazuraDeath;
    p->shadowImages = utubokazura_shadow;
    AttachShadow(p, 1.0, 3);
    return p;
}

// Only a hit on the closed plant opens it, one picture a step.
void UtubokazuraClosed(CMover* p) {
    if (p->hitFlash) {
        // A negative period runs the five pictures backward, from CLOSED (4) down to OPEN (0).
        p->update = UtubokazuraOpen;
        p->animFrames = p->imageCount = 5;
        p->animPeriod = -1;
    }
    Grow(p);
}

void UtubokazuraOpen(CMover* p) {
    Grow(p);
    // Each wrap is judged by the picture it stopped on: OPEN turns the run around, and CLOSED ends
    // it.
    if (p->AnimationWrapped()) {
        if (p->imageIndex == OPEN) p->animPeriod = 4; // closes, four steps a picture
        else if (p->imageIndex == CLOSED) Close(p);
    }
    // When this check reports true, the step ends here, after the animation above has already
    // moved on, so that step fires no volley.
    if (CheckNearOrOutside(p, false, false, true, 0)) return;
    if (p->imageIndex != OPEN || p->animTick != 0) return;
    // Once per opening, in the step the mouth is fully open.
    const bool aboveShip = p->y <= gameWorld.playerShip.y;
    switch (gameMode) {
    case MODE_ORIGINAL:
        if (aboveShip) Spit(p, 3, bullet32, false);
        break;
    case MODE_UNLIMITED: Spit(p, 6, bullet38, false); break;
    case MODE_SIMPLE:
        if (aboveShip) Spit(p, 1, bullet31, true);
        break;
    default: break;
    }
}

// Kill runs first. The position is then copied for two blood blasts 32 apart, the STUMP picture 20
// below the centre on the plant's layer, and brown and copper scraps at two heights.
void UtubokazuraDeath(CMover* p) {
    p->Kill();
    const double x = p->x, y = p->y;
    SpawnExplosion(x, y, p->vx, p->vy, 1.25, 2, 17, bloodBlast_y);
    SpawnExplosion(x, y + 32, p->vx, p->vy, 1.25, 2, 17, bloodBlast_y);
    PlaySe(blastSounds[HIT38]);
    PlaySe(blastSounds[HIT38_R]);
    PlaySe(blastSounds[SAKU02_R]);
    PlaySe(Animal02());
    SpawnBreakMark(x, y + 20, utubokazura, STUMP, 1, 1, p->layer);
    ScatterParticles(x, y, 6, 1, 1, 1.0, hahen_brown, 1, 6);
    ScatterParticles(x, y + 24, 6, 1, 1, 0.75, hahen_brown, 1, 6);
    ScatterParticles(x, y, 6, 1, 1, 1.0, hahen_copper, 1, 4);
    ScatterParticles(x, y + 24, 6, 1, 1, 0.75, hahen_copper, 1, 4);
}

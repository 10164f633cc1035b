/*
 * Runs a large cruiser through three phases, with update swapped at each phase change.
 * SpawnMiddleEnemy05 installs HeavyCruiserEntry, which brakes the run-in, rams large enemies while
 * young and, once vy falls under 0.1, reverses course, swaps to the opening art, scales life down
 * and hands over to HeavyCruiserBattle. Battle steers toward one of two hover points chosen by
 * timer, and the images pointer marks whether the hull is still opening, when no shots are fired.
 * HeavyCruiserDeath makes the blast, cancels bullets and turns the hull into a wreck updated by
 * HeavyCruiserSinking.
 */
#include "enemies/heavy_cruiser.h"

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/boss_parts.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "platform/random.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/shadows_marks.h"

namespace {

// Damage taken on the run-in counts a tenth.
constexpr int32_t ENTRY_FACTOR = 10;
// Ram is called only while age is below this, so the crushing ends partway through the run-in.
constexpr int32_t RAM_STEPS = 200;
// Past this age the pull toward a point far to the left adds to the hover pull each step, so the
// cruiser drifts off while still hovering.
constexpr int32_t LEAVE_AGE = 1200;
constexpr int32_t SHADOW_FRAME = 6;

// Flame offsets from the hull centre, drawn every frame by DrawHeavyCruiser.
constexpr Flame HULL_FLAMES[] = {
    {-23, -16, 270}, {23, -16, 270}, {-69, -31, 270}, {69, -31, 270},
    {-62, 8, 270},   {62, 8, 270},   {-9, -5, 270},   {9, -5, 270},
};

// Crushes every large enemy it overlaps: its own death runs first, with its
// rewards, and only then are they taken away.
void Ram(CMover* c) {
    for (CEnemy& e : gameWorld.largeEnemies) {
        // The cruiser is allocated in bosses, so this loop over largeEnemies never tests it
        // against itself.
        if (!e.IsActive() || !HitBoxes(c, &e)) continue;
        e.onDestroyed(&e);
        e.scoreValue = 0;
        e.itemDrops = 0;
        // Shake and sounds repeat for each enemy crushed in the same step.
        StartScreenShake(2, 3);
        PlaySe(blastSounds[5]); // zakoTank02/bom19_a
        PlaySe(blastSounds[6]); // zakoTank01/bom17_a
    }
}

// One bullet from each battery, the right one spraying right; each draws
// size, speed, direction and height in that order.
void BroadsideRound(CMover* c, ImageHandle* bullets, int32_t slowest) {
    // The offsets match the hit parts at plus and minus 88, so shots leave from the two batteries.
    for (const double side : {88.0, -88.0}) {
        const double size = RandomRange(5, 12) * 0.1;
        const double speed = RandomRange(slowest, 100) * 0.1;
        double angle = DegToRad(RandomRange(105, 255));
        const int32_t dy = RandomRange(-25, 25);
        // A draw of 180 degrees gives a left-pointing shot on the left battery, and with PI added,
        // 0 radians, pointing right, on the right one.
        if (side > 0) angle += PI_F;
        FireBulletFan(c->x + side, c->y + 70 + dy, angle, speed, 1, 0, bullets, 4, 1, 1.5, 0, c,
                      size, false);
    }
}

// Original and unlimited fire on even ages, 10 or 16 bullets a volley. Other modes fire two
// 15-bullet fans every 20 steps.
void Fire(CMover* c) {
    switch (gameMode) {
    case MODE_ORIGINAL:
        if (c->age % 2 != 0) return;
        PlaySe(enemyFireSounds[2]); // bigTank01/gun18_c
        for (int i = 0; i < 5; i++) BroadsideRound(c, bullet31, 5);
        break;
    case MODE_UNLIMITED:
        if (c->age % 2 != 0) return;
        PlaySe(enemyFireSounds[2]);
        for (int i = 0; i < 8; i++) BroadsideRound(c, bullet43, 2);
        // Age 40 is also even, so this ring lands on a broadside step. 24 bullets at 15 degrees
        // apart cover a full circle.
        if (c->age % 40 == 0)
            FireBulletFan(c->x, c->y - 30, RandomUpTo(100), 2, 24, DegToRad(15), bullet30, 6, 2,
                          1.0, 0, c, 1.0, false);
        break;
    default:
        if (c->age % 20 != 0) return;
        PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
        FireBulletFan(c->x + 88, c->y + 70, 0, 1, 15, DegToRad(10), bullet09_RR, 4, 1, 1.5, 0, c,
                      1.2, false);
        FireBulletFan(c->x - 88, c->y + 70, PI_F, 1, 15, DegToRad(10), bullet09_RR, 4, 1, 1.5, 0,
                      c, 1.2, false);
        break;
    }
}

} // namespace

CMover* SpawnMiddleEnemy05(double x, double y, double vx, double vy) {
    CEnemy* c = AllocObject(gameWorld.bosses);
    if (!c) return nullptr;
    c->Init(x, y, vx, vy, middleEnemy05_appear);
    // The turn divides this by ENTRY_FACTOR, leaving 42000 for the battle.
    c->SetLife(420000);
    c->scoreValue = 28640;
    c->scoreValue2 = 100;
    c->itemDrops = 100;
    c->layer = 17;
    c->boxLeft = c->boxRight = 96;
    c->boxTop = c->boxBottom = 64;
    c->update = HeavyCruiserEntry;
    c->draw = DrawHeavyCruiser;
    c->onDestroyed = HeavyCruiserDeath;
    c->shadowImages = middleEnemy05_shadow;
    c->altitude = 90;
    AttachShadow(c, 0.5, 17);
    PlaySe(enemySounds[4]);  // middleBoss02/mecha01
    PlaySe(directSounds[17]); // myDirect02
    PlaySe(directSounds[17]);
    PlaySe(directSounds[16]); // myDirect01
    PlaySe(directSounds[17]);
    PlaySe(directSounds[16]);
    AttachHitPart(c, 88, 70, 2, 1, 0);
    AttachHitPart(c, -88, 70, 2, 1, 0);
    return c;
}

void HeavyCruiserEntry(CMover* c) {
    c->Move(200, 200, 200, false, true);
    if (c->y > -100) {
        c->vx *= 0.97;
        c->vy *= 0.97;
    }
    // The appear animation plays once from here and holds its last frame.
    if (c->vy < 4) {
        c->animPeriod = 4.0;
        c->imageCount = 7;
        c->animFrames = 7;
    }
    if (c->age < RAM_STEPS) Ram(c);
    if (c->AnimationWrapped()) {
        c->animFrames = 1;
        c->imageCount = 1;
    }
    // Slowing by 0.97 per step from vy 4 takes about 121 steps to fall under 0.1.
    if (c->vy >= 0.1) return;
    // The turn: it backs up, unfolds, and its life counts in full from now.
    c->vx = -c->vx;
    c->vy = -c->vy;
    c->update = HeavyCruiserBattle;
    PlaySe(enemySounds[1]); // mecha33
    PlaySe(enemySounds[1]);
    c->images = middleEnemy05_open;
    c->imageIndex = 0;
    c->animPeriod = 2.0;
    c->imageCount = 20;
    c->animFrames = 20;
    c->directionIndex = SHADOW_FRAME;
    // Dividing both keeps the fraction of life already lost. Example: 100000 damage leaves 320000
    // of 420000, which becomes 32000 of 42000.
    c->maxLife /= ENTRY_FACTOR;
    c->life /= ENTRY_FACTOR;
    // Left of 360 starts with timer 0, which steers toward x 470, so the first hover crosses to
    // the far side.
    c->timer = c->x < 360 ? 0 : 1;
}

void HeavyCruiserBattle(CMover* c) {
    c->Move(200, 200, 200, false, false);
    // Hovers between two points, switching at age 60 of every 250.
    if (c->timer == 0) {
        AccelerateToward(c, 470, 150, 2, 0.02);
        // Both branches test the same phase, so the target swaps once every 250 steps.
        if (c->age % 250 == 60) c->timer = 1;
    } else if (c->timer == 1) {
        AccelerateToward(c, 260, 120, 2, 0.02);
        if (c->age % 250 == 60) c->timer = 0;
    }
    if (c->age > LEAVE_AGE) AccelerateToward(c, -830, 0, 3, 0.02);
    // Until the opening animation wraps, this returns before Fire, so the cruiser cannot shoot
    // while unfolding.
    if (c->images == middleEnemy05_open) {
        if (c->AnimationWrapped()) {
            c->images = middleEnemy05_main;
            c->imageIndex = 0;
            c->animPeriod = 1.0;
            c->imageCount = 5;
            c->animFrames = 5;
        }
        return;
    }
    Fire(c);
}

void HeavyCruiserSinking(CMover* c) { SinkLargeShip(c, CRUISER_SINKING); }

void DrawHeavyCruiser(CMover* c) {
    // The scale cycles 1.0, 1.5 and 2.0 as age modulo 3 goes 0, 1, 2.
    DrawThrusterFlames(c, FLASH_BLUE, (c->age % 3 + 2) / 2.0, HALF_PI_F, HULL_FLAMES);
    DrawObjectDamaged(c);
}

void HeavyCruiserDeath(CMover* c) {
    PlayLargeBlastChord();
    SpawnExplosionBurst(c->x, c->y, c->vx, c->vy, 18);
    SpawnEffect(c->x, c->y, redRing, 3, 17, 0.6, EffectGrowFade); // blastLight128
    SpawnEffectBright(c->x, c->y, redRing, 4, 17, 0.3, EffectBurst); // shockWave320
    SpawnEffectBright(c->x, c->y, redRing, 4, 17, 0.3, EffectBurst);
    ScatterLargeDebris(c->x, c->y, hahen_blue);
    CancelBullets(c, 1, 1, 2);
    StartScreenShake(10, 1);
    TurnIntoWreck(c, HeavyCruiserSinking);
    // Set after TurnIntoWreck, so the wreck keeps a fifth of its sideways speed and drifts down at
    // 0.5.
    c->vx *= 0.2;
    c->vy = 0.5;
    c->animFrames = 1;
    c->layer = 17;
}

/*
 * Runs two large gunships. middleEnemy06 drifts with damped speed that gets a kick whenever it
 * slows too far, while its one attached cannon turns toward the ship and fires bursts from the
 * muzzle of the image it faces. middleEnemy04 loops Enter, Attack and Close by swapping its
 * update. It brakes, opens a hatch that sprays a grid of aimed shots from a volley table chosen by
 * mode, and closes after a count of open frames. Then it flies off and, while still above the
 * firing line, brakes and opens again.
 */
#include "enemies/middle_enemy04_06.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/attached_parts.h"
#include "enemies/boss_parts.h"
#include "enemies/enemy_bullets.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "enemies/turret_steps.h"
#include "enemies/turrets.h"
#include "platform/random.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

// The cannon's downward image among its 32; muzzle entry 16 is (0, 29), below the centre.
constexpr int32_t FACING_DOWN = 16;
constexpr int32_t HATCH_IMAGES = 8;
constexpr int32_t HATCH_OPEN = 7;
// Steps per hatch frame; Close uses the negated value so the 8 images play backwards.
constexpr int32_t HATCH_PERIOD = 4;
constexpr int32_t SIDE_CANNONS = 4;
// Counted open frames after which Attack closes the hatch.
constexpr int32_t CLOSE_COUNT = 100;

// The cannon's muzzle by its direction image.
constexpr int8_t MiddleEnemy06CannonMuzzleX[32] = {
    0, -6, -12, -17, -21, -25, -27, -29, -29, -28, -26, -24, -20, -16, -10, -6,
    0, 6,  10,  16,  20,  24,  26,  28,  29,  29,  27,  25,  21,  17,  12,  6,
};
constexpr int8_t MiddleEnemy06CannonMuzzleY[32] = {
    -19, -18, -17, -15, -11, -8, -4, 2,  6,  11, 15, 19, 22, 25, 27, 29,
    29,  29,  27,  25,  22,  19, 15, 11, 6,  2,  -4, -8, -11, -15, -17, -18,
};

constexpr Flame GUNSHIP_FLAMES[] = {{20, 12, 145}, {-20, 12, 215}, {0, 20, 180}};
constexpr Flame HATCH_SHIP_FLAMES[] = {
    {-32, -48, 270}, {32, -48, 270}, {-45, 0, 270},     {45, 0, 270},        {-60, -40, 270},
    {60, -40, 270},  {-85, -10, 270}, {85, -10, 270},   {-5, -55, 270, 0.5}, {5, -55, 270, 0.5},
};

// A speed draw: RandomRange(lo, hi) / 10, in whole numbers when asked.
struct SpeedRule {
    // whole makes raw / 10 an integer division: a draw of 47 gives speed 4 instead of 4.7.
    int32_t lo, hi;
    bool whole;
};

// One shot of the hatch grid: where it leaves relative to the body and
// the row height, what it looks like and its aim jitter in tenths of a degree.
struct HatchShot {
    int32_t dx, dyRow;
    ImageHandle* images;
    SpeedRule speed;
    int32_t jitter;
};

struct HatchVolley {
    HatchShot shots[4];
    // count and spreadDegrees shape each shot's fan; ageDivisor and ageOffset give the speed bonus
    // age / ageDivisor - ageOffset.
    int32_t count, spreadDegrees, flashFrame;
    int32_t ageDivisor, ageOffset;
};

constexpr SpeedRule ORIGINAL_SPEED{30, 50, true};
constexpr SpeedRule FAST{20, 30, false};
constexpr SpeedRule SLOW{10, 20, false};

// Original uses single bullets with a bonus of age / 18 - 7, for example -2 at age 101 and +3 at
// age 180.
const HatchVolley ORIGINAL_VOLLEY{{{3, 0, bullet11_R, ORIGINAL_SPEED, 50},
                                   {-13, 2, bullet10_R, ORIGINAL_SPEED, 50},
                                   {-3, 0, bullet11_R, ORIGINAL_SPEED, 60},
                                   {13, 2, bullet10_R, ORIGINAL_SPEED, 60}},
                                  1, 0, 0, 18, 7};
// Unlimited turns each shot into a 5-bullet fan with a 72-degree spread, with a bonus of age / 24
// - 5.
const HatchVolley UNLIMITED_VOLLEY{{{3, 0, bullet10_B, FAST, 100},
                                    {-13, 2, bullet56, SLOW, 75},
                                    {-3, 0, bullet10_B, FAST, 90},
                                    {13, 2, bullet56, SLOW, 60}},
                                   5, 72, 1, 24, 5};
const HatchVolley SIMPLE_VOLLEY{{{3, 0, bullet45, SLOW, 50},
                                 {-13, 2, bullet54, SLOW, 50},
                                 {-3, 0, bullet45, SLOW, 60},
                                 {13, 2, bullet54, SLOW, 60}},
                                1, 0, 0, 24, 5};

// Shared firing-line test for the cannon and for Enter and Attack.
bool BelowFiringLine(const CMover* m) { return CheckNearOrOutside(m, false, false, true, 0); }

// Draws size, speed and aim jitter, in that order.
void FireHatchShot(CMover* b, const HatchVolley& v, const HatchShot& s, double y, double aimX,
                   double aimY, int32_t t) {
    const double size = 0.1 * RandomRange(3, 6);
    const int32_t raw = RandomRange(s.speed.lo, s.speed.hi);
    // t can be negative early in the attack: an original draw of 47 becomes 4, and adding t = -2
    // gives 2.
    const double speed = (s.speed.whole ? raw / 10 : raw / 10.0) + t;
    // Jitter is in tenths of a degree, so 50 allows up to 5 degrees either way.
    const double angle = AngleToShip(aimX, aimY) + DegToRadF(0.1 * RandomRange(-s.jitter, s.jitter));
    FireBulletFan(b->x + s.dx, y, angle, speed, v.count, DegToRad(v.spreadDegrees), s.images, 4, 1,
                  1.5, v.flashFrame, b, size, false);
}

// The hatch sprays a 5 x 3 grid: on ages of 8 the first pair of each cell
// by a one-in-three draw, four steps later the second pair.
void HatchVolleyStep(CMover* b) {
    const HatchVolley& v = gameMode == MODE_ORIGINAL   ? ORIGINAL_VOLLEY
                           : gameMode == MODE_UNLIMITED ? UNLIMITED_VOLLEY
                                                        : SIMPLE_VOLLEY;
    PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
    const double g = b->y - 47;
    const int32_t t = b->age / v.ageDivisor - v.ageOffset;
    // Attack calls this only on ages divisible by 4, so pair is 0 or 2 there; a pair of -1 skips
    // every cell before any random draw.
    const int32_t pair = b->age % 8 == 0 ? 0 : b->age % 8 == 4 ? 2 : -1;
    for (int32_t i = 0; i < 5; i++) {
        for (int32_t j = 0; j < 3; j++) {
            // The pair test runs first, so a skipped step draws nothing; each firing cell then
            // makes three draws for each of its two shots.
            if (pair < 0 || RandomUpTo(2) != 0) continue;
            for (const HatchShot& s : {v.shots[pair], v.shots[pair + 1]})
                FireHatchShot(b, v, s, g + s.dyRow + 6 * j + 15 * i, b->x + 5, g + 5 * j, t);
        }
    }
}

// Counts the open frames; false when this frame is not counted.
bool CountOpenFrame(CMover* b) {
    if (b->imageIndex != HATCH_OPEN) return false;
    // Count caps are none in original, 120 in unlimited and 50 otherwise. Attack closes at a count
    // of 100, so the 120 cap is never reached. At 50 the count stops short of 100, so volleys end
    // and the hatch stays open.
    const int32_t limit = gameMode == MODE_ORIGINAL ? INT32_MAX
                          : gameMode == MODE_UNLIMITED ? 120
                                                       : 50;
    if (b->timer >= limit) return false;
    b->timer += 1;
    return true;
}

void StopAnimation(CMover* b) { b->animFrames = b->imageCount = 1; }

void RunHatch(CMover* b, int32_t period) {
    b->animFrames = b->imageCount = HATCH_IMAGES;
    b->animPeriod = period;
}

void GunshipDebris(const CMover* m) {
    ScatterParticlesXY(m->x, m->y, 8, 8, 1, 1, 1.5, hahen_red, 1, 10);
    ScatterParticlesXY(m->x + 30, m->y - 30, 5, 5, 1, 1, 1, hahen_silver, 1, 4);
    ScatterParticlesXY(m->x - 30, m->y - 30, 5, 5, 1, 1, 1, legRoot, 1, 8);
    ScatterParticlesXY(m->x + 30, m->y + 30, 5, 5, 1, 1, 1, hahen_parts01, 1, 12);
}

} // namespace

CMover* SpawnMiddleEnemy06(double x, double y, double vx, double vy) {
    CEnemy* b = AllocObject(gameWorld.airEnemies, true);
    if (!b) return nullptr;
    b->Init(x, y, vx, vy, middleEnemy06_base);
    b->SetLife(gameMode == MODE_SIMPLE ? 1000 : 1400);
    b->scoreValue = 3200;
    b->itemDrops = 10;
    b->layer = 18;
    b->boxLeft = b->boxRight = 42;
    b->boxTop = 30;
    b->boxBottom = 35;
    b->animFrames = b->imageCount = 6;
    b->animPeriod = 2 * RandomSign(); // spins one way or the other
    b->update = MiddleEnemy06Update;
    b->draw = DrawMiddleEnemy06;
    b->onDestroyed = MiddleEnemy06Destroyed;
    b->shadowImages = middleEnemy06_shadow;
    b->altitude = 90;
    AttachShadow(b, 0.5, 17);
    AttachMiddleEnemy06Cannon(0, -24, b);
    return b;
}

CMover* AttachMiddleEnemy06Cannon(double dx, double dy, CMover* b) {
    // The cannon is stored as children[0]; DrawMiddleEnemy06 draws it after the body through
    // LivePart slot 0.
    CMover* c = AttachTurret(true, b, middleEnemy06_cannon, dx, dy, b->maxLife, 0,
                             MiddleEnemy06CannonUpdate, MiddleEnemy06CannonDestroyed);
    if (!c) return nullptr;
    c->imageIndex = FACING_DOWN;
    c->boxLeft = c->boxRight = c->boxTop = c->boxBottom = 48;
    c->draw = DoNothing; // the body draws it
    b->children[0] = c;
    return c;
}

void MiddleEnemy06Update(CMover* b) {
    b->Move(200, 400, 200, false, false);
    b->x -= gameWorld.stageContext.scrollVX; // keeps only the ship-driven scroll
    b->vx *= 0.96;
    b->vy *= 0.96;
    // Kick example: vx 0.5 and vy 0.4 sum to 0.9, giving vx -3 and vy 2.4. A negative vy also
    // passes the test and is multiplied by 6 in the same way.
    if (std::fabs(b->vx) + b->vy < 1) { // a kick that reverses the drift
        b->vy *= 6;
        b->vx *= -6;
    }
}

void MiddleEnemy06CannonUpdate(CMover* c) {
    UpdateAttachedPart(c);
    TurnTowardShip(c);
    TurnFrameTowardAngle(c);
    // timer advances only while the cannon is above the firing line and at y > 0, so the 80-step
    // cycle pauses otherwise.
    if (BelowFiringLine(c) || c->y <= 0) return;
    c->timer += 1;
    const int32_t t = c->timer % 80;
    const int32_t f = c->imageIndex % 32;
    const double mx = c->x + MiddleEnemy06CannonMuzzleX[f];
    const double my = c->y + MiddleEnemy06CannonMuzzleY[f];
    // Speed grows through the cycle: t = 6 gives 3, and t = 24 gives 6.
    const double speed = t / 6.0 + 2;
    switch (gameMode) {
    case MODE_ORIGINAL:
        // At t = 4, 8, ..., 24: six single aimed bullets per 80 steps.
        if (t < 4 || t > 24 || t % 4 != 0) return;
        PlaySe(enemyFireSounds[3]); // middleEnemy02/bosu26_a
        FireBulletFan(mx, my, AngleToShip(mx, my), speed, 1, 0, bullet10_R, 4, 1, 1.5, 0, c, 0.8,
                      false);
        break;
    case MODE_UNLIMITED:
        // At t = 2, 4, ..., 24: twelve 5-bullet fans spread 30 degrees.
        if (t < 2 || t > 24 || t % 2 != 0) return;
        PlaySe(enemyFireSounds[3]);
        FireBulletFan(mx, my, AngleToShip(mx, my), speed, 5, DegToRad(30), bullet46, 4, 1, 1.5, 0,
                      c, 0.8, false);
        break;
    default:
        // At t = 2, 4, 6 and 8: four bullets, aimed from the cannon's centre rather than from the
        // muzzle.
        if (t < 2 || t > 8 || t % 2 != 0) return;
        PlaySe(enemyFireSounds[3]);
        FireBulletFan(mx, my, AngleToShip(c->x, c->y), speed, 1, 0, bullet10_B, 4, 1, 1.4, 0, c,
                      0.9, false);
        break;
    }
}

void DrawMiddleEnemy06(CMover* b) {
    // The flame scale cycles through (age % 3 + 1.5) / 3, giving 0.5, 0.83 and 1.17.
    DrawThrusterFlames(b, FLASH_RED, (b->age % 3 + 1.5) / 3, 0, GUNSHIP_FLAMES);
    DrawObjectDamaged(b);
    if (CMover* c = LivePart(b, 0)) DrawObjectDamaged(c);
}

void MiddleEnemy06Destroyed(CMover* b) {
    b->Kill();
    PlaySe(blastSounds[8]);  // middleEnemy01/bom33
    PlaySe(blastSounds[5]);  // zakoTank02/bom19_a
    PlaySe(blastSounds[12]); // middleEnemy02/bom20_c
    SpawnExplosionBurst(b->x, b->y, b->vx, b->vy, 17);
    SpawnExplosion(b->x, b->y, b->vx, b->vy, 1.2, 2, 17, blast01);
    SpawnExplosion(b->x, b->y, 1.5 * b->vx, 1.5 * b->vy, 1, 2, 17, blast01);
    SpawnEffect(b->x, b->y, redRing, 3, 18, 1.2, EffectGrowFade);
    SpawnEffectBright(b->x, b->y, redRing, 4, 18, 0.15, EffectBurst);
    SpawnEffectBright(b->x, b->y, redRing, 4, 18, 0.25, EffectBurst);
    GunshipDebris(b);
}

void MiddleEnemy06CannonDestroyed(CMover* c) { c->Kill(); }

CMover* SpawnMiddleEnemy04(double x, double y, double vx, double vy) {
    CEnemy* b = AllocObject(gameWorld.largeEnemies);
    if (!b) return nullptr;
    b->Init(x, y, vx, vy, middleEnemy04_base);
    b->SetLife(gameMode == MODE_UNLIMITED ? 15000 : 10000);
    b->scoreValue = 15100;
    b->itemDrops = 40;
    b->layer = 17;
    b->boxLeft = b->boxRight = 48;
    b->boxTop = b->boxBottom = 40;
    b->update = MiddleEnemy04Enter;
    b->draw = DrawMiddleEnemy04;
    b->onDestroyed = MiddleEnemy04Destroyed;
    b->shadowImages = middleEnemy04_shadow;
    b->altitude = 90;
    AttachShadow(b, 0.5, 17);
    // A hit part below the centre, four side cannons with indices 0 to 3, and the head.
    AttachHitPart(b, 0, 40, 4, 1, 0);
    AttachMiddleEnemy04Cannon(b, -52, 5, 0);
    AttachMiddleEnemy04Cannon(b, -75, 0, 1);
    AttachMiddleEnemy04Cannon(b, 52, 5, 2);
    AttachMiddleEnemy04Cannon(b, 75, 0, 3);
    AttachMiddleEnemy04Head(0, 48, b);
    PlaySe(directSounds[16]); // myDirect01
    PlaySe(directSounds[16]);
    return b;
}

CMover* AttachMiddleEnemy04Head(double dx, double dy, CMover* b) {
    CMover* h = AttachTurret(true, b, middleEnemy04_head, dx, dy, b->maxLife, 1600,
                             MiddleEnemy04HeadUpdate, MiddleEnemy04HeadDestroyed);
    if (!h) return nullptr;
    h->itemDrops = 10;
    h->boxLeft = h->boxRight = 48;
    h->boxTop = h->boxBottom = 40;
    return h;
}

void MiddleEnemy04Enter(CMover* b) {
    b->Move(200, 400, 200, false, false);
    // Brakes by 3% a step for the first 80 steps of each Enter; Close restarts this by resetting
    // age.
    if (b->age < 80) {
        b->vx *= 0.97;
        b->vy *= 0.97;
    }
    if (BelowFiringLine(b)) { // too low to open: it only sinks faster
        b->vy *= 1.04;
        return;
    }
    // Opens only after age 100; until then it only moves.
    if (b->age <= 100) return;
    // The hatch opens; each opening halves the life left.
    b->vy = 0.5;
    PlaySe(enemySounds[1]); // mecha33
    PlaySe(enemySounds[1]);
    b->imageIndex = 0;
    RunHatch(b, HATCH_PERIOD);
    // Example: 10000 life becomes 5000 on the first opening and 2500 on the second.
    b->maxLife /= 2;
    b->life /= 2;
    // The count starts at 1 on the right half (x >= 360), so there the hatch closes one counted
    // frame sooner.
    b->timer = b->x >= 360 ? 1 : 0;
    b->update = MiddleEnemy04Attack;
}

void MiddleEnemy04Attack(CMover* b) {
    b->Move(200, 200, 200, false, false);
    // Only a vx below 1 decays, by 3% a step.
    if (b->vx < 1) b->vx *= 0.97;
    if (b->AnimationWrapped()) StopAnimation(b); // stays open at image 7
    if (BelowFiringLine(b)) return;
    // CountOpenFrame runs before the age test, so every open frame counts, but volleys come only
    // on ages divisible by 4.
    if (CountOpenFrame(b) && b->age % 4 == 0) HatchVolleyStep(b);
    if (b->timer != CLOSE_COUNT) return;
    // The negative period plays the hatch images backwards to close it, and vx flips to reverse
    // the sideways drift.
    RunHatch(b, -HATCH_PERIOD);
    PlaySe(enemySounds[1]); // mecha33
    PlaySe(enemySounds[1]);
    b->vx = -b->vx;
    b->update = MiddleEnemy04Close;
}

void MiddleEnemy04Close(CMover* b) {
    b->Move(200, 200, 200, false, false);
    // Speeds away: vx grows 12% a step and vy gains 0.04, so a vx of 1 passes 3 after 10 steps.
    b->vx *= 1.12;
    b->vy += 0.04;
    if (!b->AnimationWrapped()) return;
    // Closed: a body still on the screen brakes and opens again.
    StopAnimation(b);
    // Zeroing age and timer lets Enter brake again and reopen after 100 more steps.
    b->age = 0;
    b->timer = 0;
    b->update = MiddleEnemy04Enter;
}

void MiddleEnemy04HeadUpdate(CMover* h) {
    UpdateAttachedPart(h);
    TurnTowardShip(h);
    TurnFrameTowardAngle(h);
    h->imageIndex = std::clamp(h->imageIndex, 8, 24); // looks into the lower half only
}

void DrawMiddleEnemy04(CMover* b) {
    // Example: age % 3 = 2 and vy = 0.5 give (2 + 0.5 + 0.25) / 2 = 1.375.
    const double s = (b->age % 3 + 0.5 + b->vy / 2) / 2;
    DrawThrusterFlames(b, FLASH_GREEN, s, HALF_PI_F, HATCH_SHIP_FLAMES);
    DrawObjectDamaged(b);
    // Indices 0 to 3 are the side cannons attached at spawn.
    for (int32_t i = 0; i < SIDE_CANNONS; i++)
        if (CMover* c = LivePart(b, i)) DrawObjectDamaged(c);
}

void MiddleEnemy04Destroyed(CMover* b) {
    b->Kill();
    PlaySe(blastSounds[5]);  // zakoTank02/bom19_a
    PlaySe(blastSounds[16]); // middleEnemy03/bom31_b
    PlaySe(blastSounds[7]);  // middleEnemy01/don10_b
    PlaySe(blastSounds[8]);  // middleEnemy01/bom33
    SpawnExplosionBurst(b->x, b->y, b->vx, b->vy, 17);
    SpawnExplosion(b->x + 50, b->y, b->vx, b->vy, 1, 2, 17, blast01);
    SpawnExplosion(b->x - 50, b->y, b->vx, b->vy, 1, 2, 17, blast01);
    SpawnEffect(b->x, b->y, redRing, 5, 17, 0.75, EffectGrowFade);
    SpawnEffectBright(b->x, b->y, redRing, 4, 17, 0.15, EffectBurst);
    SpawnEffectBright(b->x, b->y, redRing, 4, 17, 0.25, EffectBurst);
    // The same debris scatter as middleEnemy06's death.
    GunshipDebris(b);
}

void MiddleEnemy04HeadDestroyed(CMover* h) {
    h->Kill();
    SpawnExplosion(h->x, h->y, h->vx, h->vy, 1, 2, 17, blast01);
    SpawnEffect(h->x, h->y, redRing, 3, 17, 0.8, EffectGrowFade);
    ScatterParticles(h->x, h->y, 8, 1, 1, 1, hahen_silver, 1, 5);
    ScatterParticles(h->x, h->y, 8, 1, 1, 0.75, hahen_silver, 1, 5);
}

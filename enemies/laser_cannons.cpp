/*
 * Drives ground cannons that ride the map and turn through 32 direction images toward the player.
 * Each aims along its current image and fires lasers, and in some modes bullets, from
 * per-direction muzzle offsets. Every update starts with CannonReady, which turns one image, moves
 * with the map, and stops the step for a young big cannon or for a cannon past the firing line.
 * The age modulo a cycle then decides when a cannon fires and when it holds its aim instead of
 * turning. The small cannons share one death effect, and the big cannon has a larger one with two
 * flung lines of blasts.
 */
#include "enemies/laser_cannons.h"

#include <cmath>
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
#include "enemies/enemy_lasers.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/scenery.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"

namespace {

constexpr int32_t DIRECTIONS = 32;
constexpr int32_t CANNON_LAYER = 5;
// The big cannon is spawned this old and only turns until BIG_ARMED.
constexpr int32_t BIG_START_AGE = 100, BIG_ARMED = 180;

// Blast sound numbers of enemyBlastSounds.
constexpr int32_t BOM19_A = 5, BOM17_A = 6;
// Fire sounds reached by fixed index into enemyFireSounds.
SoundHandle& Bosu26a() { return enemyFireSounds[3]; }
SoundHandle& Bosu27() { return enemyFireSounds[4]; }

// Pixel offset from the cannon's centre to a muzzle, small enough for int8_t.
struct Muzzle {
    int8_t dx, dy;
};
// By direction image: the small muzzle of the laser and mini cannons, the
// big cannon's main muzzle and its side muzzle.
constexpr Muzzle smallMuzzle[DIRECTIONS] = {
    {0, -41},  {-9, -40}, {-18, -38}, {-27, -34}, {-33, -30}, {-39, -24}, {-43, -18}, {-45, -11},
    {-46, -8}, {-46, 3},  {-43, 10},  {-39, 16},  {-34, 22},  {-26, 26},  {-19, 30},  {-10, 32},
    {0, 33},   {10, 32},  {19, 30},   {26, 26},   {34, 22},   {39, 16},   {43, 10},   {46, 3},
    {46, -8},  {45, -11}, {43, -18},  {39, -24},  {33, -30},  {27, -34},  {18, -38},  {9, -40},
};
constexpr Muzzle bigMainMuzzle[DIRECTIONS] = {
    {0, -49},  {-11, -48}, {-23, -46}, {-33, -41}, {-42, -34}, {-49, -27}, {-55, -19}, {-58, -10},
    {-59, -1}, {-58, 8},   {-54, 17},  {-49, 25},  {-42, 32},  {-33, 37},  {-23, 42},  {-12, 45},
    {0, 46},   {12, 45},   {23, 42},   {33, 37},   {42, 32},   {49, 25},   {54, 17},   {58, 8},
    {59, -1},  {58, -10},  {55, -19},  {49, -27},  {42, -34},  {33, -41},  {23, -46},  {11, -48},
};
constexpr Muzzle bigSideMuzzle[DIRECTIONS] = {
    {-22, -43}, {-29, -40}, {-36, -34}, {-41, -29}, {-45, -22}, {-48, -14}, {-50, -6}, {-50, 1},
    {-45, 8},   {-41, 14},  {-34, 20},  {-26, 24},  {-17, 27},  {-8, 30},   {3, 30},   {12, 29},
    {21, 27},   {31, 24},   {37, 18},   {43, 12},   {48, 5},    {50, -3},   {51, -10}, {49, -19},
    {46, -25},  {42, -29},  {35, -35},  {27, -41},  {18, -45},  {8, -46},   {-4, -47}, {-13, -45},
};

// The side muzzle of the other side: x of the mirrored image, negated.
Muzzle MirroredSide(int32_t d) {
    // The side muzzle opposite bigSideMuzzle is read from the mirrored direction's entry, with its
    // x negated and its y kept.
    const Muzzle m = bigSideMuzzle[MirrorDirection32(d)];
    return {static_cast<int8_t>(-m.dx), m.dy};
}

// The image index modulo 32 is the direction that selects the muzzle tables and the aim.
int32_t Direction(const CMover* c) { return c->imageIndex % DIRECTIONS; }

// Cannons live in groundEnemies with a square hit box of half-size box, and the function returns
// nullptr when that pool is full.
CMover* SpawnCannon(double x, double y, ImageHandle* images, int32_t life, int32_t score,
                    int32_t stars, int32_t box, MoverRoutine update, MoverRoutine death) {
    CEnemy* c = AllocObject(gameWorld.groundEnemies);
    if (!c) return nullptr;
    c->Init(x, y, 0, 0, images);
    c->imageCount = DIRECTIONS;
    c->SetLife(life);
    c->scoreValue = score;
    c->itemDrops = stars;
    c->boxLeft = c->boxRight = c->boxTop = c->boxBottom = box;
    c->layer = CANNON_LAYER;
    c->angularSpeed = DegToRad(4);
    c->update = update;
    c->onDestroyed = death;
    c->draw = DrawObjectDamaged;
    return c;
}

// The start of every cannon's step: one image toward its heading, ride the
// map; a young big cannon only turns. False when the step ends there, and
// below the firing line, where a cannon neither fires nor turns.
bool CannonReady(CMover* c, bool big = false) {
    // The image turns before the move, so the fire and aim later in the step use this step's
    // direction.
    TurnFrameTowardAngle(c);
    c->Move(200, 100, 50, true, true);
    // A big cannon starts at age 100, so it spends 80 steps only turning toward the ship before it
    // may fire.
    if (big && c->age < BIG_ARMED) {
        TurnTowardShip(c);
        return false;
    }
    // A cannon near or past the firing line skips both firing and turning for the step.
    return !CheckNearOrOutside(c, false, false, true, 0);
}

void Laser(CMover* c, Muzzle m, double angle, double speed, int32_t lifetime, int32_t colour,
           double scale) {
    SpawnEnemyLaser(c, m.dx, m.dy, angle, speed, lifetime, colour, scale);
}

// Turns toward the ship except while age mod cycle lies in 1..holdTo.
void TurnUnlessHolding(CMover* c, int32_t cycle, int32_t holdTo) {
    const int32_t a = c->age % cycle;
    if (a < 1 || a > holdTo) TurnTowardShip(c);
}

void SmallCannonDeath(CMover* c) {
    c->Kill();
    SpawnExplosion(c->x, c->y, c->vx, c->vy, 1, 2, 17, blast01);
    SpawnEffect(c->x, c->y, redRing, 3, 17, 1, EffectGrowFade);
    PlaySe(blastSounds[BOM19_A]);
    PlaySe(blastSounds[BOM17_A]);
    SpawnBreakMark(c->x, c->y, breakMark_train02, 0, 1, 1, c->layer);
    ScatterParticles(c->x, c->y, 6, 1, 1, 1, hahen_copper, 0, 6);
}

// The five lasers of the big cannon, all along its aim.
void BigLaserVolley(CMover* c, int32_t d, double sideSpeed, double mainSpeed, int32_t colour) {
    const double aim = Dir32ToRad(d);
    const Muzzle side = bigSideMuzzle[d], other = MirroredSide(d);
    Laser(c, {side.dx, static_cast<int8_t>(side.dy + 18)}, aim, sideSpeed, 100, colour, 0.6);
    Laser(c, {other.dx, static_cast<int8_t>(other.dy + 18)}, aim, sideSpeed, 100, colour, 0.6);
    Laser(c, bigMainMuzzle[d], aim, mainSpeed, 100, colour, 1);
    Laser(c, side, aim, sideSpeed, 100, colour, 0.6);
    Laser(c, other, aim, sideSpeed, 100, colour, 0.6);
}

} // namespace

CMover* SpawnLaserCannon(double x, double y) {
    return SpawnCannon(x, y, laserCannon01, 1000, 2000, 5, 24, UpdateLaserCannon,
                       LaserCannonDeath);
}

CMover* SpawnMiniMapCannon(double x, double y) {
    return SpawnCannon(x, y, mapCannon_miniCannon, 1000, 2000, 5, 24, UpdateMiniMapCannon,
                       MiniMapCannonDeath);
}

CMover* SpawnBigMapCannon(double x, double y) {
    CMover* c = SpawnCannon(x, y, bigCannon, 5000, 10000, 25, 48, UpdateBigMapCannon,
                            BigMapCannonDeath);
    if (c) c->age = BIG_START_AGE;
    return c;
}

void UpdateLaserCannon(CMover* c) {
    if (!CannonReady(c)) return;
    const int32_t d = Direction(c);
    const Muzzle m = smallMuzzle[d];
    switch (gameMode) {
    case MODE_ORIGINAL:
        // A laser fires whenever the age is a multiple of 150, including the cannon's first step
        // at age 0.
        if (c->age % 150 == 0) Laser(c, m, Dir32ToRad(d), 5, 50, 0, 0.8);
        TurnUnlessHolding(c, 150, 79);
        break;
    case MODE_UNLIMITED:
        if (c->age % 150 == 0)
            for (int32_t f : {d, d - 3, d + 3}) Laser(c, m, Dir32ToRad(f), 7, 50, 1, 0.8);
        TurnUnlessHolding(c, 150, 79);
        break;
    case MODE_SIMPLE:
        // Fires one laser only, at age 150 exactly, and then holds aim for 119 of every 150 steps.
        if (c->age == 150) Laser(c, m, Dir32ToRad(d), 3, 80, 0, 0.8);
        TurnUnlessHolding(c, 150, 119);
        break;
    default: break;
    }
}

// Nothing beyond the common part in UNLIMITED: no stage sends this cannon.
void UpdateMiniMapCannon(CMover* c) {
    if (!CannonReady(c)) return;
    const int32_t d = Direction(c);
    switch (gameMode) {
    case MODE_ORIGINAL:
        if (c->age % 150 == 0) Laser(c, smallMuzzle[d], Dir32ToRad(d), 5, 50, 0, 0.8);
        TurnUnlessHolding(c, 150, 99);
        break;
    case MODE_SIMPLE:
        if (c->age == 150) Laser(c, smallMuzzle[d], Dir32ToRad(d), 3, 80, 0, 0.8);
        TurnUnlessHolding(c, 150, 119);
        break;
    default: break;
    }
}

void UpdateBigMapCannon(CMover* c) {
    if (!CannonReady(c, true)) return;
    const int32_t d = Direction(c);
    const double aim = Dir32ToRad(d);
    // Cycle of 210: a volley fires at 0, the aim holds for 1..149 while the lasers burn, and the
    // cannon turns for the last 60 steps. With start age 100 and arming at 180, the first volley
    // comes at age 210.
    const int32_t a = c->age % 210;
    const bool turns = a < 1 || a > 149; // it holds its aim while its lasers burn
    switch (gameMode) {
    case MODE_ORIGINAL:
        if (a == 0) BigLaserVolley(c, d, 5, 5.5, 0);
        if (turns) TurnTowardShip(c);
        break;
    case MODE_UNLIMITED:
        if (a == 0) BigLaserVolley(c, d, 6, 6.5, 1);
        if (!turns) break;
        TurnTowardShip(c);
        // The fan fires only on multiples of 40 that fall within the turning window, so the cannon
        // throws fans while it swings and not while its lasers burn.
        if (c->age % 40 != 0) break;
        PlaySe(Bosu27());
        FireBulletFan(c->x + bigMainMuzzle[d].dx, c->y + bigMainMuzzle[d].dy, aim, 2.4, 9,
                      0.104719755, bullet11_B, 4, 1, 1.6, 0, c, 0.8, false);
        break;
    case MODE_SIMPLE: {
        // Fires eight bursts of four bullets per 120 steps, at ages mod 120 of 0, 5, … 35. The
        // break means it does not turn on a firing step, and it turns only above 50, so it also
        // holds still from 40 to 50.
        if (c->age % 5 == 0 && c->age % 120 < 40) {
            PlaySe(Bosu26a());
            const Muzzle side = bigSideMuzzle[d], other = MirroredSide(d);
            const Muzzle guns[] = {side, {side.dx, static_cast<int8_t>(side.dy + 18)}, other,
                                   {other.dx, static_cast<int8_t>(other.dy + 18)}};
            for (const Muzzle& g : guns)
                FireBulletWithFlash(c->x + g.dx, c->y + g.dy, aim, 4, bullet09_R, 4, 1, 1.2, 0, c, 1,
                                    false);
            break;
        }
        if (c->age % 120 > 50) TurnTowardShip(c);
        break;
    }
    default: break;
    }
}

void LaserCannonDeath(CMover* c) { SmallCannonDeath(c); }
void MiniMapCannonDeath(CMover* c) { SmallCannonDeath(c); }

// Kill runs first, and x and y are copied so that every effect below is centred on where the
// cannon died.
void BigMapCannonDeath(CMover* c) {
    c->Kill();
    PlayLargeBlastChord();
    StartScreenShake(20, 2);
    const double x = c->x, y = c->y;
    SpawnExplosionBurst(x, y, c->vx, c->vy, 17);
    SpawnExplosion(x + 48, y - 48, 0, 0, 1.2, 2, 17, blast01);
    SpawnExplosion(x + 48, y + 48, 0, 0, 1, 2, 17, blast01);
    SpawnExplosion(x - 48, y - 48, 0, 0, 1.2, 2, 17, blast01);
    SpawnExplosion(x - 48, y + 48, 0, 0, 1, 2, 17, blast01);
    SpawnEffect(x, y, redRing, 3, 17, 0.6, EffectGrowFade);
    SpawnEffectBright(x, y, redRing, 4, 17, 0.3, EffectBurst);
    SpawnEffectBright(x, y, redRing, 4, 17, 0.3, EffectBurst);
    // Two lines of blasts thrown apart, one to each side.
    const double a = DegToRad(RandomRange(30, 150));
    const double b = DegToRad(RandomRange(210, 330));
    for (int32_t i = 0; i < 8; i++) {
        SpawnExplosion(x, y, 1.6 * i * Cos(a), 1.6 * i * Sin(a), 1.8 - 0.1 * i, 2, 17,
                       blast01);
        SpawnExplosion(x, y, 1.6 * i * Cos(b), 1.6 * i * Sin(b), 1.8 - 0.1 * i, 2, 17,
                       blast01);
    }
    ScatterParticlesXY(x, y, 8, 8, 1, 1, 1.5, hahen_red, 0, 10);
    ScatterParticles(x, y, 6, 1, 1, 1, hahen_copper, 0, 6);
    ScatterParticlesXY(x + 30, y - 30, 5, 5, 1, 1, 1, hahen_silver, 0, 4);
    ScatterParticlesXY(x + 30, y + 30, 5, 5, 1, 1, 1, hahen_parts01, 0, 12);
    SpawnBreakMark(x, y + 12, breakMark64, 0, 1, 1, c->layer);
}

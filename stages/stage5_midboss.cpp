// Stage 5's mid-boss: the fortress body with its phase clock, its core hatch
// and its two twin-barrelled side cannons.
#include <algorithm>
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
#include "enemies/attached_parts.h"
#include "enemies/boss_parts.h"
#include "enemies/boss_phase_markers.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "player/lock_on.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/boss_effects.h"
#include "stages/boss_phase_entries.h"
#include "stages/stage5_boss_parts.h"
#include "stages/stage5_objects.h"

namespace {

// This is the body's children slot that DrawStage5MidBoss reads the core from.
// AttachStage5MidBossCore fills it after both side cannons are attached.
constexpr int32_t CORE_SLOT = 2;
constexpr int32_t CRUSH_AGE = 250; // the body crushes what it rolls over until then

// Local shortcuts to the shared stage-5 sounds.
SoundHandle& Bosu26() { return Stage5Bosu26(); }
SoundHandle& Bosu27() { return Stage5Bosu27(); }
SoundHandle& Power11() { return Stage5Power11(); }
SoundHandle& Mecha33() { return Stage5Mecha33(); }

// A whole degree drawn from 0..360; 360 is the same heading as 0.
double RandomHeading() { return DegToRad(RandomUpTo(360)); }

// Takes the spread in whole degrees and fixes two of FireBulletFan's arguments at 4 and 1.
void Fan(double x, double y, double angle, double speed, int32_t count, int32_t spreadDegrees,
         ImageHandle* images, double flash, int32_t flashFrame, CMover* owner, double size,
         bool lower) {
    FireBulletFan(x, y, angle, speed, count, DegToRad(spreadDegrees), images, 4, 1, flash,
                  flashFrame, owner, size, lower);
}

// Sparks at one cannon mouth, 20 below the body's centre. The charge sound plays every 20 steps of
// a.
void ChargeGlow(CMover* b, double dx, int32_t a) {
    if (a % 20 == 0) PlaySe(Power11());
    SpawnChargeFlash(b->x + dx, b->y + 20, RandomHeading(), 2, 0, b);
}

// Every laser here starts 20 below the body's centre, moves at speed 10, uses colour 0 and has
// scale 0.8.
void Laser(CMover* b, int32_t dx, int32_t degrees, int32_t lifetime) {
    SpawnEnemyLaser(b, dx, 20, DegToRad(degrees), 10, lifetime, 0, 0.8);
}

// Crushes the ground enemies under the rising body, unpaid; its own
// cannons and lock points and the stage's mini cannons stay.
void Crush(CMover* b) {
    // Each overlapping ground enemy is destroyed through its own onDestroyed, with score and drops
    // zeroed first. Each one shakes the screen and plays a blast.
    for (CEnemy& g : world.groundEnemies) {
        if (!g.IsActive() || &g == b || !HitBoxes(&g, b)) continue;
        // Side cannons use mapCannon_miniCannon pictures, and lock points use hitPartImages, so
        // both are spared.
        if (g.images == mapCannon_miniCannon || g.images == hitPartImages) continue;
        g.scoreValue = 0;
        g.itemDrops = 0;
        g.onDestroyed(&g);
        StartScreenShake(2, 3);
        PlaySe(enemyBlastSounds[5]); // zakoTank02/bom19_a
    }
}

// A 400-step cycle of four legs. When timer is 2 the three fixed targets sit 50 lower. Steps
// 260–289 chase the ship's current position.
void Steer(CMover* b, int32_t a) {
    const double e = b->timer == 2 ? 50 : 0;
    const int32_t p = a % 400;
    if (p < 130) AccelerateToward(b, 460, 100 + e, 1.0, 0.02);
    else if (p < 260) AccelerateToward(b, 260, 125 + e, 1.0, 0.02);
    else if (p < 290) AccelerateToward(b, world.playerShip.x, world.playerShip.y, 1.0, 0.01);
    else AccelerateToward(b, 360, 80 + e, 1.0, 0.01);
}

// Original alternates the two cannons through each 200 steps. Example: a = 320 gives 320 % 200 =
// 120, so the right laser fires; a = 420 gives 20, so the left one fires.
void Phase1Fire(CMover* b, int32_t a) {
    if (gameMode == MODE_ORIGINAL) {
        if (!(200 < a && a < 900)) return;
        if (a % 200 < 100 && a < 800) ChargeGlow(b, 62, a);
        if (a % 200 > 100) ChargeGlow(b, -62, a);
        if (a % 200 == 120) Laser(b, 62, 90, 60);
        if (a % 200 == 20 && a > 300) Laser(b, -62, 90, 60);
    } else if (gameMode == MODE_SIMPLE) {
        if (!(200 < a && a < 700)) return;
        // Simple charges both cannons until 300, then at 320 fires six long lasers, three headings
        // (straight down and 40 degrees either side) from each side.
        if (a < 300) {
            if (a % 20 == 0) PlaySe(Power11());
            const double g = RandomHeading();
            SpawnChargeFlash(b->x + 62, b->y + 20, g, 2, 0, b);
            SpawnChargeFlash(b->x - 62, b->y + 20, g, 2, 0, b);
        }
        if (a == 320)
            for (const int32_t dx : {62, -62})
                for (const int32_t degrees : {90, 50, 130}) Laser(b, dx, degrees, 400);
        // A five-bullet fan of 35-degree spacing drops from the bow every 60 steps.
        if (a % 60 == 0) {
            PlaySe(Bosu27());
            Fan(std::trunc(b->x + 1), std::trunc(b->y - 12), DegToRad(90), 1, 5, 35, bullet45, 2.0,
                2, b, 1.2, true);
        }
    }
}

// timer serves as a phase flag that the side cannons read: 1 makes them aim and fire, 2 makes them
// spin. Original's windows overlap from 801 to 899, and the later assignment wins, so those steps
// get 2.
void Phase1Clock(CMover* b, int32_t a) {
    if (gameMode == MODE_ORIGINAL) {
        if (200 < a && a < 900) b->timer = 1;
        if (800 < a && a < 1400) b->timer = 2;
    } else {
        if (200 < a && a < 700) b->timer = 1;
        if (700 < a && a < 1400) b->timer = 2;
    }
    // Jumping back to 200 replays phase 1 without the 200-step entrance.
    if (a > 1430) b->age = 200;
}

// One bullet of the rain: (dx, dy, degrees, speed) from the body.
struct Drop {
    double dx, dy;
    int32_t degrees;
    double speed;
};
// Plays the sound only when asked, so paired drops share one shot of sound.
void Rain(CMover* b, const Drop (&drops)[3], bool sound) {
    if (sound) PlaySe(Bosu26());
    for (const Drop& d : drops)
        Fan(b->x + d.dx, b->y + d.dy, DegToRad(d.degrees), d.speed, 1, 0, bullet09_B, 1.0, 1, b,
            0.8, false);
}

// Aimed rings of fans: seven from the bow, then nine from each side.
void Rings(CMover* b, int32_t a, int32_t count, ImageHandle* images, bool allLower) {
    // Speed grows with age. Example: a = 2100 adds 1.
    const double l = a / 2100.0;
    const int32_t phase = a % 45;
    if (phase != 0 && phase != 15 && phase != 30) return;
    PlaySe(Bosu27());
    if (phase == 0) {
        const double sx = std::trunc(b->x + 1), sy = std::trunc(b->y - 12);
        const double aim = AngleToShip(sx, sy);
        for (int32_t i = 0; i < 7; i++)
            Fan(sx, sy, aim + DegToRad(-90 + i * 30), 3 + l, count, 3, images, 2.0, 2, b, 0.8, true);
        return;
    }
    // Phase 15 fires from 18 left of centre, and phase 30 from 18 right.
    const double sx = std::trunc(phase == 15 ? b->x - 18 : b->x + 18), sy = std::trunc(b->y - 4);
    const double aim = AngleToShip(sx, sy);
    // Nine fans 30 degrees apart sweep -130 to +110 on the left and -140 to +100 on the right.
    const int32_t first = phase == 15 ? -130 : -140;
    for (int32_t i = 0; i < 9; i++)
        Fan(sx, sy, aim + DegToRad(first + i * 30), 2 + l, count, 1, images, 1.0, 2, b, 0.6,
            allLower);
}

// Fans aimed from the bow, faster through each 80-step burst.
void AimedBurst(CMover* b, int32_t a) {
    // Shots fall on steps 4, 8, … 56 of each 80: fourteen shots, with the speed term s rising from
    // 0.4 to 5.6.
    if (!(1 <= a % 80 && a % 80 <= 59 && a % 4 == 0)) return;
    PlaySe(Bosu27());
    const double u = std::trunc(b->x + 1), v = std::trunc(b->y - 14), s = (a % 80) * 0.1;
    const double aim = AngleToShip(u, v);
    const auto fan = [&](double x, double y, double speed, double size, ImageHandle* images) {
        Fan(x, y, aim, speed, 5, 40, images, 1.5, 0, b, size, false);
    };
    if (gameMode == MODE_SIMPLE) {
        fan(b->x + 20, v + 8, s + 1.5, 0.7, bullet10_R);
        fan(b->x - 20, v + 8, s + 1.5, 0.7, bullet10_R);
        fan(u, v, s + 2.0, 1.2, bullet10_R);
        return;
    }
    fan(b->x + 24, v + 8, s + 1.2, 0.7, bullet09_B);
    fan(b->x - 24, v + 8, s + 1.2, 0.7, bullet09_B);
    fan(b->x + 15, v + 8, s + 1.5, 0.7, bullet09_B);
    fan(b->x - 15, v + 8, s + 1.5, 0.7, bullet09_B);
    fan(u, v, s + 2.0, 1.0, bullet09_B);
}

void Phase2(CMover* b, int32_t a) {
    if (gameMode == MODE_ORIGINAL) {
        if (200 < a && a < 800) {
            // Each drop gives three bullets on slightly spread headings, faster the higher they
            // start.
            if (a % 10 == 0) Rain(b, {{-30, 111, 90, 2.8}, {-30, 103, 89, 3.2}, {-30, 95, 88, 3.6}}, true);
            if (a % 10 == 5) Rain(b, {{29, 111, 90, 2.8}, {29, 103, 91, 3.2}, {29, 95, 92, 3.6}}, false);
            if (a % 20 == 0)
                Rain(b, {{-105, 68, 90, 2.8}, {-105, 62, 91, 3.2}, {-105, 56, 92, 3.6}}, true);
            if (a % 20 == 10)
                Rain(b, {{104, 68, 90, 2.8}, {104, 62, 89, 3.2}, {104, 56, 88, 3.6}}, false);
        }
        if (800 < a && a < 2100) {
            // Setting RINGS makes the core close its hatch.
            b->timer = MIDBOSS_PHASE2_RINGS;
            Rings(b, a, 5, bullet45, false);
        }
        // Going back to age 0 with the PHASE2 flag restarts the rain and reopens the core at age
        // 5.
        if (a > 2100) {
            b->age = 0;
            b->timer = MIDBOSS_PHASE2;
        }
        return;
    }
    // Simple and Unlimited wait 400 steps, then stay in RINGS, so the core closes after its first
    // opening.
    if (a <= 400) return;
    b->timer = MIDBOSS_PHASE2_RINGS;
    AimedBurst(b, a);
    if (gameMode == MODE_UNLIMITED && a > 520) Rings(b, a, 6, bullet54, true);
}

} // namespace

void SpawnStage5MidBoss(double x, double y, double vx, double vy) {
    // The body lives in the ground pool. Its two side cannons take children slots 1 and 2.
    CEnemy* b = AllocObject(world.groundEnemies, true);
    if (!b) return;
    b->Init(x, y, vx, vy, middleBoss_main);
    b->scoreValue = 50000;
    b->itemDrops = 50;
    b->layer = 5;
    SetBox(b, 134, 134, 134, 124);
    b->animFrames = b->imageCount = 4;
    b->animPeriod = 1.0;
    b->imageIndex = 1;
    b->update = Stage5MidBossAttack;
    b->draw = DrawStage5MidBoss;
    b->onDestroyed = Stage5MidBossDeath;
    b->shadowImages = stage05_middleBoss_shadow;
    b->altitude = 0;
    AttachShadow(b, 1, 5);
    AttachStage5SideCannon(138, -88, b, 1);
    AttachStage5SideCannon(-138, -88, b, 2);
    PlaySe(directSounds[26]); // car2@11
    world.stageContext.stagePhase = PHASE_MIDBOSS;
    b->maxLocks = 0;
    const bool unlimited = gameMode == MODE_UNLIMITED;
    // The phase marker fires at half of the starting life (150000 of 300000, or 180000 of 350000
    // in Unlimited).
    b->SetLife(unlimited ? 350000 : 300000);
    SpawnBossHpGauge(b);
    AddBossPhaseMarker(b, unlimited ? 180000 : 150000, EnterStage5MidBossPhase2);
    static constexpr struct {
        int32_t dx, dy, locks;
    } kLockPoints[] = {{0, -75, 8}, {0, -15, 16}, {-75, 68, 6}, {75, 68, 6}, {0, 100, 6}};
    // The body itself takes no locks (maxLocks 0); these five points carry the locks.
    for (const auto& p : kLockPoints) AttachHitPart(b, p.dx, p.dy, p.locks, 0, 0);
    AttachStage5MidBossCore(b, 0, 100);
}

void Stage5MidBossAttack(CMover* b) {
    // Moves with the scroll (the false, false flags) while wobbling.
    b->Move(512, 1000, 512, false, false);
    WobbleY(b, 1);
    const int32_t a = b->age;
    // After the crush window the hit box narrows from 134 to 44 at each side.
    if (a >= CRUSH_AGE) SetBox(b, 44, 44, 134, 124);
    else Crush(b);
    if (a % 120 == 0) PlaySe(directSounds[25]); // car4@11
    Steer(b, a);
    // The first 200 steps are the entrance: the body slows by 1% a step and does not fire.
    if (a < 200) {
        b->vy *= 0.99;
        return;
    }
    // A timer below MIDBOSS_PHASE2 still holds phase 1's flag values of 0, 1 or 2.
    if (b->timer < MIDBOSS_PHASE2) {
        Phase1Fire(b, a);
        Phase1Clock(b, a);
    } else {
        Phase2(b, a);
    }
}

void DrawStage5MidBoss(CMover* b) {
    DrawObjectDamaged(b);
    CMover* core = b->children[CORE_SLOT];
    // The core is drawn over the body, and only while it is active.
    if (core && core->IsActive()) DrawObjectDamaged(core);
}

void Stage5MidBossPhaseChange(CMover* b) {
    BigBlast(b, true, 10, 60);
    b->update = Stage5MidBossPhase2Intro;
    b->timer = 0;
    // scoreValue is raised after KillRewarded runs, so the new 60000 applies to whatever pays
    // later.
    b->KillRewarded(false);
    b->scoreValue = 60000;
}

void Stage5MidBossPhase2Intro(CMover* b) {
    b->Move(128, 1024, 512, false, false);
    // During the intro, timer is a step count, not the phase flag.
    b->timer += 1;
    if (b->timer < 150 && b->age % 6 == 0) HullBlastsWithDebris(b);
    AccelerateToward(b, 360, 240, 1.0, 0.01);
    // Setting age to 0 with the PHASE2 flag opens the core at age 5, while the 200-step entrance
    // of Stage5MidBossAttack holds fire.
    if (b->timer == 200) {
        b->update = Stage5MidBossAttack;
        b->timer = MIDBOSS_PHASE2;
        b->vy = -2;
        b->age = 0;
    }
}

void Stage5MidBossDeath(CMover* b) {
    BowBlast(b);
    TurnIntoWreck(b, Stage5MidBossDying);
    // The wreck drifts down at 0.4 while it burns, in a larger box.
    b->vx = 0;
    b->vy = 0.4;
    SetBox(b, 80, 80, 200, 200);
    world.stageContext.stagePhase = PHASE_NORMAL;
}

void Stage5MidBossDying(CMover* b) {
    b->brightness += 1;
    b->Move(1024, 1024, 1024, false, false);
    const int32_t a = b->age;
    if (a < 290) {
        // Blast lines come on ages 20, 50, …, before the every-third-step return.
        if (a % 30 == 20)
            for (int32_t i = 0; i < 2; i++) {
                const double g = RandomHeading();
                const int32_t r = RandomRange(10, 80);
                const int32_t layer = RandomUpTo(5) != 0 ? 19 : 17;
                AttachBlastLine(b, Cos(g) * r, Sin(g) * r - 20, g, a / 75.0, layer);
            }
        if (a % 3 != 0) return;
        double px = b->x, py = b->y;
        for (int32_t i = 0; i < 3; i++) {
            // Points reach 10 past the box on every side and 40 above it.
            const int32_t dx = RandomRange(b->boxRight + 10, -(b->boxLeft + 10));
            const int32_t dy = RandomRange(b->boxBottom + 10, -(b->boxTop + 40));
            const double s = RandomRange(20, 5) / 10.0;
            const int32_t p = RandomRange(1, 3);
            const double u = RandomRange(15, 5) / 10.0;
            px = b->x + dx;
            py = b->y + dy;
            SpawnExplosion(px, py, 0, -3, u, p, 18, blast01);
            ScatterParticlesXY(px, py, 8, 8, 1, 1, s, hahen_brown, 1, 3);
            ScatterParticlesXY(px, py, 8, 8, 1, 1, s, hahen_brown, 1, 2);
            ScatterParticlesXY(px, py, 8, 8, 1, 1, s, hahen_copper, 1, 2);
        }
        if (a % 10 == 0) SpawnEffect(px, py, redRing, 3, 17, 0.6, EffectGrowFade);
        // Only multiples of 3 get here, so a draw of 2 plays only on even ages.
        const int32_t n = RandomRange(1, 3);
        if (a % n == 0) PlaySe(enemyBlastSounds[0]);
        if (a % 10 == 0) PlaySe(enemyBlastSounds[RandomUpTo(10)]);
        return;
    }
    if (a < 320) {
        // Rings grow on even steps, sized (a - 280) / 8: 1.25 at 290 and 4.75 at 318.
        if (a % 2 == 0) SpawnEffect(b->x, b->y + 20, redRing, 3, 18, (a - 280) / 8.0, EffectGrowFade);
        return;
    }
    // LongMidBossLastBlast runs on every step from 320.
    LongMidBossLastBlast(b);
}

// --- The core hatch ---------------------------------------------------------

namespace {

// Destroying the core only removes it; the reward and the blasts stay with the body.
void VanishCore(CMover* core) { core->Vanish(); }

// The volley points, relative to the core.
constexpr BlastOffset kCoreMuzzles[18] = {
    {-8, 15},   {-8, 5},    {-8, -5},   {8, 15},   {8, 5},    {8, -5},
    {-58, -23}, {-73, -23}, {-88, -23}, {-58, -32}, {-73, -32}, {-88, -32},
    {58, -23},  {73, -23},  {88, -23},  {58, -32},  {73, -32},  {88, -32}};

void Animate(CMover* core, int32_t frames, double period) {
    core->animFrames = core->imageCount = frames;
    core->animPeriod = period;
}

void HatchSound() {
    for (int32_t i = 0; i < 3; i++) PlaySe(Mecha33());
}

void CoreVolley(CMover* core) {
    // Each opening adds 1, so openings 1 and 2 fire mines and from the third on bullets.
    const bool mines = core->angularSpeed < 3; // the first two openings
    PlaySe(mines ? enemyFireSounds[1] /* bigTank01/don02 */ : Bosu27());
    for (const BlastOffset& m : kCoreMuzzles) {
        // All eighteen shots point straight down (90 degrees).
        const double x = std::trunc(core->x + m.dx), y = std::trunc(core->y + m.dy);
        if (mines) {
            SpawnEnemyMuzzleFlash(x, y, DegToRad(90), 2.5, 0, core);
            SpawnMineMissile(x, y, DegToRad(90), 8, core);
        } else {
            FireBulletFan(x, y, DegToRad(90), 8, 1, 0, bullet09_RR, 6, 1, 1.0, 0, core, 0.8, false);
        }
    }
}

} // namespace

void AttachStage5MidBossCore(CMover* b, double dx, double dy) {
    CEnemy* c = AllocObject(world.groundParts);
    if (!c) return;
    c->Init(b->x + dx, b->y + dy, 0, 0, middleBoss_open);
    c->factorX = dx;
    c->factorY = dy;
    c->layer = b->layer;
    // The core starts with the body's life.
    c->SetLife(b->life);
    c->scoreValue = 0;
    c->scoreValue2 = 0;
    Animate(c, 1, 1.0);
    c->imageIndex = 0;
    c->angularSpeed = 0; // counts the openings
    c->parent = b;
    c->update = Stage5MidBossCoreUpdate;
    c->drawAsPart = DrawObjectDamaged;
    c->onDestroyed = VanishCore;
    b->children[CORE_SLOT] = c;
}

void Stage5MidBossCoreUpdate(CMover* c) {
    UpdateAttachedPart(c);
    if (!c->IsActive()) return;
    const CMover* b = c->parent;
    // Only at body age 5 under the PHASE2 flag does a closed hatch (frame 0) start opening: seven
    // frames at period 4.
    if (b->timer == MIDBOSS_PHASE2 && b->age == 5) {
        if (c->imageIndex == 0) {
            Animate(c, 7, 4.0);
            HatchSound();
            c->angularSpeed += 1;
        }
        return;
    }
    // Frame 6 is fully open. Cutting to one frame holds it there.
    if (c->imageIndex == 6) Animate(c, 1, 1.0);
    if (b->timer == MIDBOSS_PHASE2) {
        // An open hatch fires every 10 core steps for as long as the PHASE2 flag holds.
        if (c->imageIndex == 6 && c->age % 10 == 0) CoreVolley(c);
        return;
    }
    if (b->timer != MIDBOSS_PHASE2_RINGS) return;
    // Under RINGS an open hatch plays its seven frames backward, and once closed (frame 0) it
    // holds.
    if (c->imageIndex == 6) {
        Animate(c, 7, -4.0);
        HatchSound();
    } else if (c->imageIndex == 0) {
        Animate(c, 1, 1.0);
    }
}

// --- Side cannons -------------------------------------------------------------

namespace {

// The muzzle x offsets, one per 32-step direction. They are read with the mirrored index in
// BarrelsOf for the second barrel.
constexpr int8_t sideCannonMuzzleX[32] = {-14, -21, -28, -34, -43, -45, -46, -47, -46, -41, -36,
                                          -30, -22, -13, -4,  6,   15,  24,  32,  38,  43,  46,
                                          48,  48,  46,  44,  39,  33,  24,  14,  2,   -7};
constexpr int8_t sideCannonMuzzleY[32] = {-39, -36, -33, -28, -20, -14, -7, 1,   9,   15,  19,
                                          24,  27,  31,  33,  32,  31,  28, 23,  19,  13,  5,
                                          -2,  -9,  -17, -21, -27, -34, -37, -40, -42, -42};

struct Barrels {
    double ax, ay, bx, by;
};
// Barrel A at the frame's point, barrel B at the mirrored frame's point
// reflected across the cannon.
Barrels BarrelsOf(const CMover* c) {
    const int32_t i = c->imageIndex % 32;
    const int32_t m = MirrorDirection32(i);
    return {static_cast<double>(sideCannonMuzzleX[i]), static_cast<double>(sideCannonMuzzleY[i]),
            static_cast<double>(-sideCannonMuzzleX[m]), static_cast<double>(sideCannonMuzzleY[m])};
}

void Turn(CMover* c) {
    TurnTowardShip(c);
    TurnFrameTowardAngle(c);
}

void Spin(CMover* c) {
    // An even serial turns one way and an odd one the other, so the two cannons spin in opposite
    // directions.
    c->Turn(c->serial % 2 == 0 ? c->angularSpeed : -c->angularSpeed);
    TurnFrameTowardAngle(c);
}

// Firing direction: the mirrored angle turned back.
double Heading(const CMover* c) { return DegToRad(180) - c->angle; }

// Fires from both barrels and from 18 below each.
void BarrelVolley(CMover* c, int32_t count, int32_t spreadDegrees, double size, ImageHandle* images,
            double angle) {
    const Barrels m = BarrelsOf(c);
    for (const auto& [dx, dy] : {std::pair{m.ax, m.ay}, {m.ax, m.ay + 18}, {m.bx, m.by}, {m.bx, m.by + 18}})
        FireBulletFan(c->x + dx, c->y + dy, angle, 5, count, DegToRad(spreadDegrees), images, 4, 1, 1.2,
                      0, c, size, false);
}

void UnlimitedPhase1(CMover* c, int32_t bodyAge) {
    const int32_t B = bodyAge;
    // Every 20 body steps, sixteen pairs fly at 100 down to 25 degrees either side of the ship,
    // faster as they close in.
    if (B % 20 == 0)
        for (int32_t k = 0; k < 16; k++) {
            PlaySe(Bosu26());
            const double w = DegToRad(100 - 5 * k);
            const double aim = AngleToShip(c->x, c->y);
            const auto shot = [c](double angle, double speed, ImageHandle* images, double size) {
                FireBulletFan(c->x, c->y, angle, speed, 1, 0, images, 4, 1, 1.2, 0, c, size, false);
            };
            shot(aim + w, 3 + 0.1 * k, bullet44, 0.9);
            shot(aim - w, 3 + 0.1 * k, bullet44, 0.9);
            shot(aim + w, 2.6 + 0.1 * k, bullet56, 0.6);
            shot(aim - w, 2.6 + 0.1 * k, bullet56, 0.6);
        }
    // The charge runs in the first half of each 200 steps, only before 600, and leads to the
    // lasers at step 120.
    if (B % 200 < 100 && B < 600) {
        if (B % 20 == 0) PlaySe(Power11());
        SpawnChargeFlash(c->x, c->y, RandomHeading(), 2, 0, c);
    }
    if (B % 200 == 120) {
        const Barrels m = BarrelsOf(c);
        const double h = Dir32ToRad(c->imageIndex % 32);
        // Four lasers follow the frame's direction from the same four barrel points BarrelVolley
        // uses.
        for (const auto& [dx, dy] : {std::pair{m.ax, m.ay + 18}, {m.bx, m.by + 18}, {m.ax, m.ay}, {m.bx, m.by}})
            SpawnEnemyLaser(c, static_cast<int32_t>(dx), static_cast<int32_t>(dy), h, 14, 100, 0, 1.0);
    }
    // The cannon re-aims at step 0 and in steps 150–209 of each 210.
    if (B % 210 == 0 || B % 210 >= 150) Turn(c);
}

// Pins the cannon to its offset on the body, then moves it with wide margins.
void PlaceOnBody(CMover* c) {
    const CMover* b = c->parent;
    c->x = b->x + c->factorX;
    c->y = b->y + c->factorY;
    c->Move(2048, 2048, 2048, false, true);
}

} // namespace

void AttachStage5SideCannon(double dx, double dy, CMover* b, int32_t slot) {
    CEnemy* c = AllocObject(world.groundEnemies, false);
    if (!c) return;
    c->Init(b->x + dx, b->y + dy, 0, 0, mapCannon_miniCannon);
    // Frame 16 of 32 directions is the cannon's starting facing.
    c->imageIndex = 16;
    c->imageCount = 32;
    c->animFrames = 1;
    c->factorX = dx;
    c->factorY = dy;
    c->SetLife(80000);
    c->scoreValue = 50000;
    SetBox(c, 48, 48, 48, 48);
    c->parent = b;
    // Sets the body's slot 1 or 2 to this cannon.
    b->children[slot] = c;
    c->angularSpeed = DegToRad(2);
    c->update = Stage5SideCannonUpdate;
    c->draw = DrawObjectDamaged;
    c->onDestroyed = Stage5SideCannonDeath;
}

void Stage5SideCannonUpdate(CMover* c) {
    CMover* b = c->parent;
    // Placement, hit mode and layer follow the body first, so they stay in step even on the step
    // the body goes.
    PlaceOnBody(c);
    c->hitMode = b->hitMode;
    c->layer = b->layer;
    if (!b->IsActive()) {
        c->Vanish();
        return;
    }
    // t is the body's phase flag: 0 aims only, 1 and 2 are the firing patterns, and later flags
    // aim only.
    const int32_t t = b->timer, a = c->age;
    if (t == 0) Turn(c);
    switch (gameMode) {
    case MODE_ORIGINAL:
        if (t == 1) {
            // In Original phase 1, each 100 steps spends 51 aiming and fires every fifth step of
            // the rest.
            if (a % 100 <= 50) Turn(c);
            else if (a % 5 == 0) {
                PlaySe(Bosu27());
                BarrelVolley(c, 5, 30, 0.6, bullet44, Heading(c));
            }
        } else if (t == 2) {
            Spin(c);
            if (a % 7 == 0) {
                PlaySe(Bosu27());
                BarrelVolley(c, 4, 90, 0.8, bullet44, Heading(c));
            }
        } else {
            Turn(c);
        }
        break;
    case MODE_UNLIMITED:
        if (t == 1) {
            UnlimitedPhase1(c, b->age);
        } else if (t == 2) {
            Spin(c);
            if (a % 6 == 0) {
                PlaySe(Bosu27());
                BarrelVolley(c, 8, 90, 0.7, bullet44, Heading(c));
                BarrelVolley(c, 8, 90, 0.7, bullet56, Heading(c) + DegToRad(45));
            }
        } else {
            Turn(c);
        }
        break;
    default:
        // Simple fires only in phase 2. It aims for 26 of each 100 steps, then fires every fourth
        // step.
        if (t != 2) break;
        if (a % 100 <= 25) Turn(c);
        else if (a % 4 == 0) {
            PlaySe(Bosu27());
            // Example: at a = 130 an even serial gets q = 1, firing two-bullet blue fans, while
            // the odd cannon gets q = 0, firing single red shots; the two swap each 100 steps.
            const int32_t q = ((a / 100) + (c->serial % 2)) % 2;
            BarrelVolley(c, q + 1, 60, 1.2, q == 0 ? bullet09_R : bullet09_B, Heading(c));
        }
        break;
    }
    if (b->life < 1) {
        // Dies with the body, unpaid.
        c->scoreValue = 0;
        c->life = 0;
        // The destruction is run directly, so the usual death sequence plays.
        c->onDestroyed(c);
    }
}

void Stage5SideCannonDeath(CMover* c) {
    CMover* b = c->parent;
    // The angle points from the cannon to the body, so the body is pushed away by 0.5.
    const double g = AngleFromToObject(c, b);
    b->vx += Cos(g) * 0.5;
    b->vy += Sin(g) * 0.5;
    SetBox(c, 144, 144, 144, 144); // the stars spread over three times the box
    c->hitMode = HIT_NONE;
    PlaySe(enemyBlastSounds[9]);  // bigTank01/don06
    PlaySe(enemyBlastSounds[10]); // bigTank01/don08
    SpawnExplosionBurst(c->x, c->y, c->vx, c->vy, 19);
    SpawnExplosionBurst(c->x, c->y, c->vx, c->vy, 19);
    SpawnEffect(c->x, c->y, redRing, 3, 19, 0.6, EffectGrowFade);
    SpawnEffectBright(c->x, c->y, redRing, 4, 19, 0.5, EffectBurst);
    SpawnEffectBright(c->x, c->y, redRing, 4, 19, 0.3, EffectBurst);
    ScatterParticlesXY(c->x, c->y, 8, 8, 1, 1, 1.5, hahen_parts01, 1, 10);
    ScatterParticlesXY(c->x, c->y, 5, 5, 1, 1, 1.0, hahen_silver, 1, 16);
    CancelBullets(c, 10, 1, 1);
    StartScreenShake(10, 1);
    c->KillRewarded(false);
    // After this the cannon burns on its dying update and heated drawing, with its age restarted.
    c->update = Stage5SideCannonDying;
    c->draw = DrawObjectHeated;
    c->age = 0;
    c->brightness = 0;
    // The box returns to 48 after the enlarged box was used for the payout.
    SetBox(c, 48, 48, 48, 48);
}

void Stage5SideCannonDying(CMover* c) {
    CMover* b = c->parent;
    WobbleX(c, 2);
    c->brightness += 3;
    PlaceOnBody(c);
    c->layer = b->layer;
    const int32_t a = c->age;
    // The cannon burns for 80 steps, then waits until 111 before the last blast.
    if (a < 80) {
        if (a % 5 == 0) BurningWreckBlasts(c, 19);
        return;
    }
    if (a < 111) return;
    LargeWreckFinalBlast(c, 18, 19, 19);
    c->Vanish();
    // The body is nudged along the angle from just below the cannon to the body, and its speed is
    // kept within 2 across and 0.6 down or up.
    const double g = AngleFromTo(c->x, c->y + 15, b->x, b->y);
    b->vx = std::clamp(b->vx + Cos(g), -2.0, 2.0);
    b->vy = std::clamp(b->vy + Sin(g) * 0.5, -0.6, 0.6);
}

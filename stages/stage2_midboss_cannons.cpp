// The stage 2 mid-boss's cannons: the main cannon on the body, which answers
// the codes 1, 31 and 97, and one cannon on each pod, which answers 11, 12,
// 21 and 22. Both ride on their owner, turn toward the ship or spin, and
// fire by game mode.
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
#include "enemies/enemy_bullets.h"
#include "enemies/muzzle_flashes.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "stages/boss_effects.h"
#include "stages/stage2_objects.h"

namespace {

// Muzzle offsets from the centre by direction frame.
struct MuzzleTable {
    // Updates the mid-boss cannons each step: keep the cannon on its owner, turn it, then read the
    // body's age and timer code to decide what to fire. The main cannon's parent is the body. Each
    // pod cannon's parent is a pod, so it reads the body through its grandparent. Muzzle points
    // come from offset tables indexed by the cannon's direction frame, 0 to 31. Firing is split
    // into routines per game mode that share the fan and shot helpers. A destroyed cannon explodes
    // moving with its owner and scatters its own debris.
    int8_t x[32], y[32];
};
// In every mode, codes 1 and 31 fire from F and H; in original mode, E and G take over for the
// third and fourth pairs of code 31.
constexpr MuzzleTable kMainE = {
    {7, -3, -14, -23, -32, -41, -46, -50, -52, -51, -49, -46, -41, -34, -26, -17,
     -7, 17, 26, 34, 41, 46, 49, 51, 52, 50, 46, 41, 32, 23, 14, 3},
    {-51, -52, -50, -48, -44, -38, -31, -24, -17, -10, -3, 7, 13, 18, 22, 26,
     27, 26, 22, 18, 13, 7, -3, -10, -17, -24, -31, -38, -44, -48, -50, -51}};
constexpr MuzzleTable kMainF = {
    {7, -5, -15, -24, -32, -42, -47, -51, -54, -54, -52, -47, -42, -35, -27, -17,
     -7, 17, 27, 35, 42, 47, 52, 54, 54, 51, 47, 42, 32, 24, 15, 5},
    {-47, -46, -44, -41, -37, -30, -24, -17, -9, -2, 6, 15, 22, 27, 32, 34,
     36, 34, 32, 27, 22, 15, 6, -2, -9, -17, -24, -30, -37, -41, -44, -46}};
constexpr MuzzleTable kMainG = {
    {-6, -15, -25, -33, -40, -48, -51, -52, -52, -50, -46, -39, -31, -23, -14, -4,
     6, 4, 14, 23, 31, 39, 46, 50, 52, 52, 51, 48, 40, 33, 25, 15},
    {-51, -49, -47, -43, -38, -29, -23, -15, -7, -1, 6, 14, 19, 23, 26, 27,
     27, 27, 26, 23, 19, 14, 6, -1, -7, -15, -23, -29, -38, -43, -47, -49}};
constexpr MuzzleTable kMainH = {
    {-7, -16, -27, -35, -42, -50, -53, -55, -54, -52, -48, -41, -33, -24, -14, -4,
     6, 4, 14, 24, 33, 41, 48, 52, 54, 55, 53, 50, 42, 35, 27, 16},
    {-47, -42, -41, -36, -31, -22, -15, -7, 0, 8, 15, 23, 29, 32, 35, 37,
     37, 37, 35, 32, 29, 23, 15, 8, 0, -7, -15, -22, -31, -36, -41, -42}};
// A carries the spinning and frame-direction shots; B carries the aimed, fan and downward shots.
constexpr MuzzleTable kPodA = {
    {0, -11, -20, -30, -38, -47, -51, -54, -55, -54, -51, -45, -38, -30, -21, -11,
     0, 11, 21, 30, 38, 45, 51, 54, 55, 54, 51, 47, 38, 30, 20, 11},
    {-43, -42, -40, -37, -32, -24, -17, -10, -2, 6, 13, 22, 28, 33, 36, 38,
     39, 38, 36, 33, 28, 22, 13, 6, -2, -10, -17, -24, -32, -37, -40, -42}};
constexpr MuzzleTable kPodB = {
    {0, -7, -13, -19, -24, -31, -33, -35, -36, -34, -33, -29, -25, -20, -14, -7,
     -1, 7, 14, 20, 25, 29, 33, 34, 36, 35, 33, 31, 24, 19, 13, 7},
    {-41, -41, -40, -38, -34, -30, -25, -20, -15, -10, -6, 0, 4, 7, 10, 11,
     11, 11, 10, 7, 4, 0, -6, -10, -15, -20, -25, -30, -34, -38, -40, -41}};

struct Point {
    double x, y;
};

// f must be 0 to 31; callers pass Frame, which keeps it in range for non-negative image indexes.
Point Muzzle(const CMover* cannon, const MuzzleTable& t, int32_t f) {
    return {cannon->x + t.x[f], cannon->y + t.y[f]};
}

int32_t Frame(const CMover* cannon) { return cannon->imageIndex % 32; }
// For the main cannon this is the body; a pod cannon's update uses parent->parent instead.
const CMover* Body(const CMover* cannon) { return cannon->parent; }

// Fans named by their variable parts; the rest as every cannon shot here.
struct FanShape {
    // Passed to FireBulletFan after the spread, in this order: images, frames, period, flash,
    // flashFrame.
    ImageHandle* images;
    int32_t frames, period;
    double flash;
    int32_t flashFrame;
};
constexpr FanShape kBlue9{bullet09_B, 6, 2, 2, 1};
// The pod cannons' shots.
constexpr FanShape kPodBlue{bullet09_B, 6, 2, 1.5, 0};
constexpr FanShape kPodBlueShort{bullet09_B, 6, 1, 1.5, 0};
constexpr FanShape kPodRed{bullet09_R, 6, 2, 1.5, 0};
constexpr FanShape kSmall11{bullet11_B, 4, 1, 1.5, 0};
constexpr FanShape kSmall10{bullet10_B, 4, 1, 1.5, 0};
constexpr FanShape kBlue8{bullet08_B, 5, 2, 1.5, 0};
constexpr FanShape kDart{bullet56, 4, 2, 1.5, 0};
constexpr FanShape kNeedle{bullet42, 5, 2, 1.5, 0};

// Spread is given in whole degrees and converted here; lowerPool is passed through as
// FireBulletFan's last argument and is set only by some unlimited-mode fans.
void Fan(CMover* c, Point p, double angle, double speed, int32_t count, int32_t spreadDegrees,
         const FanShape& shape, double size, bool lowerPool = false) {
    FireBulletFan(p.x, p.y, angle, speed, count, DegToRad(spreadDegrees), shape.images,
                  shape.frames, shape.period, shape.flash, shape.flashFrame, c, size, lowerPool);
}

void Shot(CMover* c, Point p, double angle, double speed, ImageHandle* images, int32_t frames,
          int32_t period, double size) {
    // One bullet with the fixed flash values 1.5 and 0, used by the pod routines.
    FireBulletWithFlash(p.x, p.y, angle, speed, images, frames, period, 1.5, 0, c, size, false);
}

// Code 1: two aimed fans with a jitter of -4..4 degrees, the speed draw
// first where the speed varies.
void MainAimedPair(CMover* c, Point f, Point h, double aim) {
    const bool unlimited = gameMode == MODE_UNLIMITED;
    if (gameMode == MODE_SIMPLE) {
        constexpr FanShape red{bullet09_R, 6, 2, 2, 0};
        for (const Point p : {f, h}) {
            const int32_t j = RandomUpTo(8);
            Fan(c, p, aim + DegToRad(j - 4), 2, 7, 20, red, 1);
        }
        return;
    }
    // Unlimited mode uses green bullets and shrinks the second fan to size 0.8.
    const FanShape shape = unlimited ? FanShape{bullet09_G, 6, 2, 2, 0} : kBlue9;
    // Draws come in the order s, j, s, j; reordering them changes which random value each fan
    // gets. With s = 5, the first fan flies at 3.5 and the second at 2.5.
    int32_t s = RandomUpTo(10);
    int32_t j = RandomUpTo(8);
    Fan(c, f, aim + DegToRad(j - 4), 3 + s / 10.0, 7, 20, shape, 1);
    s = RandomUpTo(10);
    j = RandomUpTo(8);
    Fan(c, h, aim + DegToRad(j - 4), 2 + s / 10.0, 8, 20, shape, unlimited ? 0.8 : 1);
}

void MainCannonFire(CMover* c, int32_t f, double aim, int32_t p, int32_t code) {
    const Point e = Muzzle(c, kMainE, f), fp = Muzzle(c, kMainF, f);
    const Point g = Muzzle(c, kMainG, f), h = Muzzle(c, kMainH, f);
    // The charge code fires nothing: a sound every 20 body steps and one charge flash per step at
    // a random angle.
    if (code == MIDBOSS_CODE_CANNON_CHARGE) {
        if (p % 20 == 0) PlaySe(extraSounds[2]); // cursor/power11
        const int32_t deg = RandomUpTo(360);
        SpawnChargeFlash(c->x, c->y + 15, DegToRad(deg), 2, 0, c); // 360 is 0
        return;
    }
    switch (gameMode) {
    case MODE_ORIGINAL:
        // p is the body's age, so the main cannon keeps time with the body's cycle, not its own.
        if (code == 1 && p % 45 == 0) {
            PlaySe(enemyFireSounds[4]); // bosu27
            MainAimedPair(c, fp, h, aim);
        } else if (code == 31 && p % 25 != 0 && p % 5 == 0) {
            // Four widening pairs within each 25 steps.
            const int32_t k = p % 25 / 5;
            PlaySe(enemyFireSounds[4]);
            const Point a = k <= 2 ? fp : e, b = k <= 2 ? h : g;
            for (const Point m : {a, b}) Fan(c, m, aim, 4 + k, 4 + 2 * k, 14 + k, kBlue9, 1);
        }
        break;
    case MODE_UNLIMITED:
        if (code == 1 && p % 8 == 0) {
            PlaySe(enemyFireSounds[4]);
            MainAimedPair(c, fp, h, aim);
        } else if (code == 31 && p % 4 == 0) {
            PlaySe(enemyFireSounds[4]);
            PlaySe(enemyFireSounds[4]);
            constexpr FanShape red{bullet09_RR, 6, 2, 2, 0};
            int32_t s = RandomUpTo(10);
            // t / 10 jitters the aim by up to two degrees either way; the second fan, from H, is
            // one slower and drawn at 0.8.
            int32_t t = RandomRange(-20, 20);
            Fan(c, fp, aim + DegToRadF(t / 10.0), 6 + s / 10.0, 11, 16, red, 1);
            s = RandomUpTo(10);
            t = RandomRange(-20, 20);
            Fan(c, h, aim + DegToRadF(t / 10.0), 5 + s / 10.0, 12, 16, red, 0.8);
        }
        break;
    default:
        if (code == 1 && p % 90 == 0) {
            PlaySe(enemyFireSounds[4]);
            MainAimedPair(c, fp, h, aim);
        } else if (code == 31 && p % 5 == 0) {
            PlaySe(enemyFireSounds[3]); // bosu26_a
            // The fan width swings between 20 and 60 degrees as Sin(p / 10) swings between -1 and
            // 1.
            const double spread = DegToRadF(40 + 20 * Sin(p / 10.0));
            for (const Point m : {fp, h})
                FireBulletFan(m.x, m.y, aim, 4, 6, spread, bullet09_B, 6, 2, 2, 0, c, 1, false);
        }
        break;
    }
}

// The pod cannons' patterns. A is the long barrel, B the short one; h the
// spinning fire direction, aimB the aim from B, e the extra speed that grows
// over the body's cycle.
struct PodShot {
    // Built fresh each step by Stage2PartCannonUpdate and handed to exactly one mode routine.
    CMover* c;
    Point a, b;
    int32_t f;
    // e12 and e22 climb over the body's 1200-step cycle; at p = 900, e12 = 900 / 300 - 2 = 1 and
    // e22 = 900 / 250 - 2 = 1.6.
    double h, aimB, e12, e22;
    double down; // 90 degrees less the turned angle
    int32_t p;
};

// Codes 12 and 22: the spinning shots from A, the small fans from B.
void SpinShots(const PodShot& s, double base) {
    // Speeds step down by 0.3; with base 3.8 and e12 = 1, the four shots fly at 4.8, 4.5, 4.2 and
    // 3.9.
    for (int i = 0; i < 4; i++) Shot(s.c, s.a, s.h, base - 0.3 * i + s.e12, bullet09_B, 6, 2, 1);
}
void SpinBursts(const PodShot& s, double shotBase, double fanBase) {
    for (int i = 0; i < 5; i++) {
        Shot(s.c, s.a, s.h, shotBase - 0.3 * i + s.e22, bullet09_B, 6, 2, 1);
        // Each of the five steps also fires a 2-bullet fan, 7 degrees wide, on the same heading.
        Fan(s.c, s.a, s.h, fanBase - 0.3 * i + s.e22, 2, 7, kPodBlueShort, 0.6);
    }
}
// Volleys from B along the spin heading, each one slower by step than the last.
void SpinFans(const PodShot& s, int volleys, double base, double extra, double step,
              int32_t count, int32_t spread, const FanShape& shape) {
    for (int i = 0; i < volleys; i++)
        Fan(s.c, s.b, s.h, base - step * i + extra, count, spread, shape, 1);
}

void PodFireOriginal(const PodShot& s, int32_t code) {
    CMover* c = s.c;
    const double dir = Dir32ToRad(s.f);
    if (code == 11) {
        // This burst times off the cannon's own age, while B's aimed shots below time off the
        // body's age.
        if (c->age % 70 == 20) {
            PlaySe(enemyFireSounds[3]);
            // Four bullets along the current frame direction at speeds 4, 3.7, 3.4 and 3.1.
            for (int i = 0; i < 4; i++)
                FireBulletDeg(s.a.x, s.a.y, Stage2CannonFrameDegrees(s.f), 4 - 0.3 * i, bullet09_B,
                              6, 2, 1.5, 0, c, 1);
        }
        if (s.p % 18 == 5) {
            PlaySe(enemyFireSounds[3]);
            Shot(c, s.b, s.aimB, 2, bullet11_B, 4, 1, 0.6);
            // A 4-bullet fan, 100 degrees wide, of small bullets alongside the single aimed shot
            // from B.
            Fan(c, s.b, s.aimB, 2, 4, 100, kSmall11, 0.6);
        }
    } else if (code == 21) {
        if (s.p % 30 == 15) {
            PlaySe(enemyFireSounds[3]);
            for (int i = 0; i < 4; i++) Fan(c, s.a, dir, 4 - 0.3 * i, 3, 60, kPodBlue, 1);
        }
        if (s.p % 15 == 5) {
            PlaySe(enemyFireSounds[3]);
            Shot(c, s.b, s.aimB, 3, bullet11_B, 4, 1, 0.6);
            Fan(c, s.b, s.aimB, 2, 6, 40, kSmall10, 0.75);
            Fan(c, s.b, s.aimB, 2, 2, 200, kSmall11, 0.6);
        }
    } else if (code == 12) {
        if (s.p % 8 == 0) {
            PlaySe(enemyFireSounds[3]);
            SpinShots(s, 3.8);
            SpinFans(s, 3, 2.8, s.e12, 0.2, 3, 2, kBlue8);
        }
    } else if (code == 22) {
        if (s.p % 4 == 0) {
            PlaySe(enemyFireSounds[3]);
            SpinBursts(s, 4.2, 4);
            SpinFans(s, 3, 3.2, s.e22, 0.2, 5, 3, kBlue8);
        }
    }
}

void PodFireUnlimited(const PodShot& s, int32_t code) {
    CMover* c = s.c;
    const double dir = Dir32ToRad(s.f);
    if (code == 11) {
        // Every 40 steps of the cannon's own age instead of 70, with a red single and a narrow red
        // pair in each of four speed steps.
        if (c->age % 40 == 20) {
            PlaySe(enemyFireSounds[3]);
            for (int i = 0; i < 4; i++) {
                Fan(c, s.a, dir, 5 - 0.3 * i, 1, 30, kPodRed, 1);
                Fan(c, s.a, dir, 5 - 0.3 * i, 2, 7, kPodRed, 0.6);
            }
        }
        if (s.p % 10 == 5) {
            PlaySe(enemyFireSounds[3]);
            Shot(c, s.b, s.aimB, 2, bullet11_B, 4, 1, 0.6);
            Fan(c, s.b, s.aimB, 2, 4, 100, kSmall11, 0.6, true);
            Fan(c, s.b, s.aimB, 2, 4, 160, kSmall11, 0.6, true);
            Fan(c, s.b, s.aimB, 2, 4, 60, kSmall10, 0.6, true);
        }
    } else if (code == 21) {
        if (s.p % 30 == 15) {
            PlaySe(enemyFireSounds[3]);
            for (int i = 0; i < 4; i++) {
                Fan(c, s.a, dir, 4 - 0.3 * i, 3, 60, kPodRed, 1);
                Fan(c, s.a, dir, 3.6 - 0.3 * i, 3, 57, kPodRed, 0.6);
                Fan(c, s.a, dir, 3.6 - 0.3 * i, 3, 63, kPodRed, 0.6);
            }
        }
        if (s.p % 10 == 5) {
            PlaySe(enemyFireSounds[3]);
            Shot(c, s.b, s.aimB, 3, bullet11_B, 4, 1, 0.6);
            Fan(c, s.b, s.aimB, 2, 6, 40, kSmall10, 0.75);
            Fan(c, s.b, s.aimB, 2, 2, 200, kSmall11, 0.6);
            Fan(c, s.b, s.aimB, 2, 6, 30, kSmall10, 0.6, true);
        }
    } else if (code == 12) {
        // A dart along down every other step, besides the spin volleys every four.
        if (s.p % 2 == 0) Fan(c, s.b, s.down, 2, 1, 2, kDart, 0.6);
        if (s.p % 4 == 0) {
            PlaySe(enemyFireSounds[3]);
            SpinShots(s, 4.8);
            SpinFans(s, 3, 3.8, s.e12, 0.2, 3, 2, kBlue8);
        }
    } else if (code == 22) {
        // Code 22 fires a dart on every step.
        Fan(c, s.b, s.down, 2, 1, 2, kDart, 0.6);
        if (s.p % 2 == 0) {
            PlaySe(enemyFireSounds[3]);
            SpinBursts(s, 4.2, 4);
            // Only two needle volleys, 0.5 apart in speed.
            SpinFans(s, 2, 3.2, s.e22, 0.5, 5, 2, kNeedle);
        }
    }
}

void PodFireSimple(const PodShot& s, int32_t code) {
    CMover* c = s.c;
    const double dir = Dir32ToRad(s.f);
    if (code == 11) {
        if (c->age % 70 == 20) {
            PlaySe(enemyFireSounds[4]);
            for (int i = 0; i < 4; i++) {
                Fan(c, s.a, dir, 4 - 0.3 * i, 2, 7, kPodBlueShort, 0.6);
                FireBulletDeg(s.a.x, s.a.y, Stage2CannonFrameDegrees(s.f), 4 - 0.3 * i, bullet09_B,
                              6, 2, 1.5, 0, c, 1);
            }
        }
    } else if (code == 21) {
        if (s.p % 30 == 15) {
            PlaySe(enemyFireSounds[4]);
            for (int i = 0; i < 4; i++) {
                Fan(c, s.a, dir, 4 - 0.3 * i, 2, 9, kPodBlueShort, 0.6);
                Fan(c, s.a, dir, 4 - 0.3 * i, 3, 60, kPodBlue, 1);
            }
        }
    } else if (code == 12) {
        // Simple mode drops the B fans of codes 12 and 22 and plays the fire sound twice.
        if (s.p % 10 == 0) {
            PlaySe(enemyFireSounds[3]);
            PlaySe(enemyFireSounds[3]);
            SpinShots(s, 3);
        }
    } else if (code == 22) {
        if (s.p % 6 == 0) {
            PlaySe(enemyFireSounds[3]);
            PlaySe(enemyFireSounds[3]);
            SpinBursts(s, 3, 2.5);
        }
    }
}

void CannonBlowUp(CMover* c, ImageHandle* debris) {
    c->Kill();
    const CMover* owner = c->parent;
    // The explosion takes the owner's velocity so it moves along with the body or pod.
    SpawnExplosion(c->x, c->y, owner->vx, owner->vy, 1, 2, 17, blast01);
    ScatterParticles(c->x, c->y, 6, 1, 1, 1, debris, 1, 10);
}

CEnemy* AttachCannon(CMover* owner, double dx, double dy, ImageHandle* images, int32_t life) {
    CEnemy* c = AllocObject(gameWorld.airParts, false);
    // If the pool is full, both attach functions return and the owner goes without that cannon.
    if (!c) return nullptr;
    c->Init(owner->x + dx, owner->y + dy, 0, 0, images);
    c->factorX = dx;
    c->factorY = dy;
    c->SetLife(life);
    c->scoreValue = 0;
    c->scoreValue2 = 0;
    c->animFrames = 1;
    c->imageCount = 32;
    // The starting frame is 16 of 32; kPodA gives the muzzle (0, 39) there, on the centre line.
    c->imageIndex = 16;
    c->angularSpeed = DegToRad(1); // the most TurnTowardShip turns a step
    c->parent = owner;
    return c;
}

} // namespace

int32_t Stage2CannonFrameDegrees(int32_t f) { return Direction32Degrees(f); }

void AttachStage2MainCannon(CMover* body, double dx, double dy) {
    // Copies body->life as it stands, so SpawnStage2MidBoss calls this after SetLife.
    CEnemy* c = AttachCannon(body, dx, dy, stage02_middleBoss_mainCannon, body->life);
    if (!c) return;
    c->update = Stage2MainCannonUpdate;
    c->draw = DoNothing; // the body draws it as its first child
    c->onDestroyed = Stage2MainCannonDestroyed;
    // The body's draw relies on children[0] holding this cannon.
    body->children[0] = c;
}

void AttachStage2PartCannon(CMover* pod, double dx, double dy, MidBossSide side) {
    // Takes the pod's full life; the pod, not the body, becomes the parent.
    CEnemy* c = AttachCannon(pod, dx, dy, parts_cannon, pod->maxLife);
    if (!c) return;
    // Here the timer holds the side, not an attack code, and it sets the spin direction.
    c->timer = side;
    c->update = Stage2PartCannonUpdate;
    c->draw = DrawObjectDamaged;
    c->onDestroyed = Stage2PartCannonDestroyed;
}

void Stage2MainCannonUpdate(CMover* c) {
    // Position is updated before turning and firing, so the muzzle points use this step's place.
    UpdateAttachedPart(c);
    if (!c->IsActive()) return; // blown up with the body
    TurnTowardShip(c);
    TurnFrameTowardAngle(c);
    // The cannon still turns while y is negative, but it holds fire.
    if (c->y < 0) return;
    // The aim is taken from the cannon's centre and shared by both fans.
    const double aim = AngleToShip(c->x, c->y);
    MainCannonFire(c, Frame(c), aim, Body(c)->age, Body(c)->timer);
}

void Stage2PartCannonUpdate(CMover* c) {
    UpdateAttachedPart(c);
    if (!c->IsActive()) return;
    TurnFrameTowardAngle(c);
    if (c->y < 0) return;
    // A pod that has started falling removes its cannon at once, with no blow-up.
    if (c->parent->update == Stage2MidBossPartFalling) {
        c->Vanish();
        return;
    }
    // The pod's parent is the body, whose timer and age drive the pattern.
    const CMover* body = c->parent->parent;
    const int32_t code = body->timer;
    const int32_t p = body->age;
    const int32_t f = Frame(c);
    const Point b = Muzzle(c, kPodB, f);
    // h is taken from the angle before this step's turn; down is computed after it.
    PodShot shot{c,
                 Muzzle(c, kPodA, f),
                 b,
                 f,
                 PI_F - c->angle,
                 AngleToShip(b.x, b.y),
                 p % 1200 / 300.0 - 2,
                 p % 1200 / 250.0 - 2,
                 0,
                 p};
    const bool left = c->timer == MIDBOSS_LEFT;
    if (code == 11 || code == 21) {
        TurnTowardShip(c);
    } else if (code == 12 || code == 22) {
        // Code 12 spins 5 degrees a step and code 22 spins 8; the left pod turns the opposite way
        // to the right one.
        const double step = DegToRad(code == 12 ? 5 : 8);
        c->Turn(left ? -step : step);
    } else {
        // Any other code only tracks the ship and fires nothing.
        TurnTowardShip(c);
        return;
    }
    shot.down = DegToRad(90) - c->angle;
    switch (gameMode) {
    case MODE_ORIGINAL: PodFireOriginal(shot, code); break;
    case MODE_UNLIMITED: PodFireUnlimited(shot, code); break;
    default: PodFireSimple(shot, code); break;
    }
}

void Stage2MainCannonDestroyed(CMover* c) { CannonBlowUp(c, hahen_red); }
void Stage2PartCannonDestroyed(CMover* c) { CannonBlowUp(c, hahen_copper); }

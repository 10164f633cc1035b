// What the stage 4 boss's parts share (riding the body, destruction with
// its cost to the body, the burning wreck) and the two wings with their
// cannons and the fin legs a lost wing leaves.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/carriers.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/boss_effects.h"
#include "stages/stage4_objects.h"

// Muzzle offsets for 32 picture directions, read at imageIndex % 32 by TwinMuzzle. Each main
// cannon fires from both table A and table B.
const MuzzleTable twinCannonMuzzlesA = {
    {25, 4, -17, -37, -56, -73, -86, -97, -104, -107, -106, -101, -92, -80, -63, -45,
     -26, 45, 63, 80, 92, 101, 106, 107, 104, 97, 86, 73, 56, 37, 17, -4},
    {-88, -88, -89, -84, -77, -66, -55, -41, -24, -9, 8, 24, 39, 52, 63, 72,
     77, 72, 63, 52, 39, 24, 8, -9, -24, -41, -55, -66, -77, -84, -89, -88}};
const MuzzleTable twinCannonMuzzlesB = {
    {-25, -45, -63, -79, -91, -101, -105, -107, -104, -98, -88, -74, -57, -38, -18, 4,
     24, -4, 18, 38, 57, 74, 88, 98, 104, 107, 105, 101, 91, 79, 63, 45},
    {-88, -83, -74, -63, -50, -35, -19, -2, 14, 30, 44, 56, 66, 73, 78, 80,
     77, 80, 78, 73, 66, 56, 44, 30, 14, -2, -19, -35, -50, -63, -74, -83}};

namespace {

// A wreck blasts every fifth step through age 79, stays quiet until 111, then ends.
constexpr int32_t WRECK_BLASTS_END = 79, WRECK_END = 111;
constexpr double PI = std::numbers::pi;

// A part's kind is known only by its picture, so these tests must match the images used at spawn.
bool IsWing(const CMover* p) { return p->images == wingR || p->images == wingL; }
bool IsBay(const CMover* p) { return p->images == missilePod; }
bool IsPlate(const CMover* p) { return p->images == back01 || p->images == back02; }

// The life share, fire-rate gain and the two pushes a lost part costs.
struct PartCost {
    int32_t lifeDivisor, factorGain;
    double pushAtLoss, pushAtEnd;
};
// Wings and bays take 1/20 of the body's current life, and plates take 1/15. For example, a body
// at 600000 losing a wing drops to 570000. Other parts, such as the face, side units and fin legs,
// cost no life and push by 1.
PartCost CostOf(const CMover* p) {
    if (IsWing(p)) return {20, 10, 1.0, 1.0};
    if (IsBay(p)) return {20, 4, 0.5, 0.5};
    if (IsPlate(p)) return {15, 20, 1.0, 2.5};
    return {0, 0, 1.0, 1.0};
}

// Adds a velocity kick of size k along angle a, on top of the body's current motion.
void Push(CMover* body, double a, double k) {
    body->vx += Cos(a) * k;
    body->vy += Sin(a) * k;
}

// Integer division truncates, so a 40-unit edge becomes 13.
void ShrinkBox(CMover* p, int32_t k) {
    p->boxLeft /= k;
    p->boxRight /= k;
    p->boxTop /= k;
    p->boxBottom /= k;
}

void WreckBlasts(CMover* p) { BurningWreckBlasts(p, 19, IsPlate(p) ? 150 : 0); }

// The wreck is gone: it pushes the body (the face does not), and a wing
// leaves its three fin legs.
void WreckEnds(CMover* p) {
    CMover* body = p->parent;
    if (p->images == parts_face) return;
    // The body is pushed along the line from 15 units below the wreck toward the body. The clamps
    // then hold each velocity component within plus or minus 2.
    Push(body, AngleFromTo(p->x, p->y + 15, body->x, body->y), CostOf(p).pushAtEnd);
    body->vx = std::clamp(body->vx, -2.0, 2.0);
    body->vy = std::clamp(body->vy, -2.0, 2.0);
    if (!IsWing(p)) return;
    const bool left = p->images == wingL;
    const double s = left ? -1 : 1;
    // The left wing's legs go on the negative-x side with side 1, which DrawFinLeg draws flipped.
    const int32_t side = left ? 1 : 0;
    AttachStage4BossFinLeg(body, 45 * s, 0, addFinLeg01, side);
    AttachStage4BossFinLeg(body, 50 * s, 5, addFinLeg02, side);
    AttachStage4BossFinLeg(body, 50 * s, 20, addFinLeg03, side);
}

CMover* AttachWingCannon(CMover* wing, double dx, double dy, ImageHandle* picture, int32_t layer,
                         double turnDegrees, MoverRoutine update, MoverRoutine destroyed) {
    CMover* c = AllocObject(world.airParts);
    if (!c) return nullptr;
    c->Init(wing->x + dx, wing->y + dy, 0, 0, picture);
    c->layer = layer;
    c->scoreValue = 0;
    c->scoreValue2 = 0;
    c->itemDrops = 0;
    c->angularSpeed = DegToRadF(turnDegrees);
    c->SetLife(wing->maxLife);
    c->animFrames = 1;
    c->animPeriod = 1.0;
    c->imageCount = 32;
    c->imageIndex = 0;
    c->factorX = dx;
    c->factorY = dy;
    c->parent = wing;
    c->update = update;
    c->draw = DrawObjectDamaged;
    c->onDestroyed = destroyed;
    return c;
}

// The ride of a wing cannon: no move of its own; false once it is gone.
bool RideWing(CMover* c) {
    // The cannon is pinned to the wing each step and its age is advanced by hand. Callers skip
    // their firing logic once IsActive fails.
    const CMover* wing = c->parent;
    c->x = wing->x + c->factorX;
    c->y = wing->y + c->factorY;
    c->age += 1;
    CopyDamage(c->parent, c);
    return c->IsActive();
}

void CannonShotSound(const CMover* c) {
    // Only cannons whose serial is a multiple of 4 play the sound, so a volley from many cannons
    // does not stack many copies.
    if (c->serial % 4 == 0) PlaySe(enemyFireSounds[4]); // bosu27
}

void MiniShot(CMover* c, double angle, double speed, int32_t count, double spread,
              ImageHandle* images, double size) {
    // The muzzle offset follows the picture frame, so shots leave from the barrel as drawn.
    const int32_t d = c->imageIndex % 32;
    FireBulletFan(c->x + miniCannonMuzzles.dx[d], c->y + miniCannonMuzzles.dy[d], angle, speed,
                  count, spread, images, 6, 1, 1.5, 0, c, size, false);
}

// Cycle A: a held aim down, then a jittered stream along the picture.
void MiniCycleA(CMover* c, int32_t t, double jitter) {
    // For t % 100 from 1 to 49 the cannon holds its aim at 90 degrees. Otherwise it fires every
    // fifth step after t 60. At t = 400 with jitter 0.02, a shot deviates by up to 8 degrees and
    // flies at 4.8.
    if (0 < t % 100 && t % 100 < 50) {
        c->angle = DegToRad(90);
        TurnFrameTowardAngle(c);
        return;
    }
    if (t % 5 != 0 || t <= 60) return;
    CannonShotSound(c);
    const double a = Dir32ToRad(c->imageIndex) + DegToRadF(RandomRange(t, -t) * jitter);
    MiniShot(c, a, t * 0.002 + 4, 1, 0, bullet30, 0.8);
}

// Cycle B: the cannons of a wing sweep round together.
void MiniCycleB(CMover* c, int32_t t, bool leftWing) {
    const bool unlimited = gameMode == MODE_UNLIMITED;
    const double turn = DegToRad(unlimited ? 5 : 3);
    // The left and right wings turn in opposite directions, which makes the paired sweep.
    c->Turn(leftWing ? turn : -turn);
    if (c->age % (unlimited ? 4 : 5) != 0) {
        TurnFrameTowardAngle(c);
        return;
    }
    CannonShotSound(c);
    // Shots leave at PI minus the turning angle, the mirror of c->angle.
    const double a = PI - c->angle;
    if (unlimited) {
        MiniShot(c, a, t / 280.0 + 4, 3, DegToRad(80), bullet09_B, 0.8);
        MiniShot(c, a, t / 300.0 + 3, 2, DegToRad(40), bullet09_B, 0.6);
    } else {
        MiniShot(c, a, t / 280.0 + 4.5, 1, 0, bullet09_R, 0.8);
        MiniShot(c, a, t / 300.0 + 4, 1, 0, bullet09_R, 0.6);
    }
    TurnFrameTowardAngle(c);
}

void MiniSweep(CMover* c, int32_t t) {
    c->angle = DegToRad(90);
    const int32_t p = PulseAlpha(c->age, 8);
    // The sweep narrows as the cycle runs: w is 50 at t = 300 and is clamped to 10 from t = 700
    // on. Even and odd serials sweep in opposite directions.
    const int32_t w = std::max(10, (800 - t) / 10);
    double sweep = DegToRadF((p - 128) / double(w));
    if (c->serial % 2 == 0) sweep = -sweep;
    if (t % 2 == 0 && t > 60) {
        CannonShotSound(c);
        MiniShot(c, Dir32ToRad(c->imageIndex) + sweep, t * 0.002 + 4, 1, 0, bullet53, 0.8);
    }
    TurnFrameTowardAngle(c);
}

void MiniSimpleCycleB(CMover* c, int32_t t) {
    TurnTowardShip(c);
    // After turning toward the ship, the turn rate is set to 5 degrees. Every 40 age steps past t
    // 30, three shots of falling speed and size leave along the mirrored angle.
    c->angularSpeed = DegToRad(5);
    if (c->age % 40 == 0 && t > 30) {
        CannonShotSound(c);
        const double a = PI - c->angle;
        MiniShot(c, a, t / 280.0 + 4.5, 1, 0, bullet09_B, 1.2);
        MiniShot(c, a, t / 300.0 + 4, 1, 0, bullet09_B, 1.0);
        MiniShot(c, a, t / 300.0 + 3.5, 1, 0, bullet09_B, 0.8);
    }
    TurnFrameTowardAngle(c);
}

struct MuzzlePoint {
    int32_t dx, dy;
};
MuzzlePoint TwinMuzzle(const CMover* c, const MuzzleTable& m) {
    const int32_t d = c->imageIndex % 32;
    return {m.dx[d], m.dy[d]};
}

void WingCannonDestroyed(CMover* c) {
    const CMover* wing = c->parent;
    c->Kill();
    // The explosion drifts with the wing's velocity, not the cannon's.
    SpawnExplosion(c->x, c->y, wing->vx, wing->vy, 1, 2, 17, blast01);
    ScatterParticles(c->x, c->y, 6, 1, 1, 1, hahen_red, 1, 10);
}

struct FinLegWindow {
    int32_t start;
    // Index 0 is the leg's direction for side 0 and index 1 for side 1.
    int32_t degrees[2]; // by side
};
// Each leg picture has its own start age and direction. Any picture other than legs 01 and 02 gets
// the third window.
FinLegWindow WindowOf(const CMover* leg) {
    if (leg->images == addFinLeg01) return {120, {10, 170}};
    if (leg->images == addFinLeg02) return {135, {20, 160}};
    return {150, {30, 150}};
}

} // namespace

void Stage4PartBurst(CMover* p, double bright1, double bright2) {
    SpawnExplosionBurst(p->x, p->y, p->vx, p->vy, 19);
    SpawnExplosionBurst(p->x, p->y, p->vx, p->vy, 19);
    SpawnEffect(p->x, p->y, redRing, 3, 19, 0.6, EffectGrowFade);
    SpawnEffectBright(p->x, p->y, redRing, 4, 19, bright1, EffectBurst);
    SpawnEffectBright(p->x, p->y, redRing, 4, 19, bright2, EffectBurst);
    ScatterParticlesXY(p->x, p->y, 8, 8, 1, 1, 1.5, hahen_parts01, 1, 10);
    ScatterParticlesXY(p->x, p->y, 5, 5, 1, 1, 1.0, hahen_silver, 1, 16);
}

void Stage4BossPartFollow(CMover* p) {
    CMover* body = p->parent;
    // The part is re-pinned to the body's offset each step, and it shares the body's hit flash.
    p->x = body->x + p->factorX;
    p->y = body->y + p->factorY;
    p->Move(1024, 500, 500, false, true);
    p->hitFlash = body->hitFlash;
    // Wings and bays still standing when the second phase begins go without score.
    if (p->y >= 0 && p->update != Stage4BossPartWreck && (IsWing(p) || IsBay(p)) &&
        body->update == Stage4BossPhase2Breakup) {
        p->scoreValue = 0;
        p->life = 0;
        p->onDestroyed(p);
    }
}

void Stage4BossPartDestroyed(CMover* p) {
    CMover* body = p->parent;
    const PartCost cost = CostOf(p);
    // A zero divisor skips the life cost, which also avoids dividing by zero.
    if (cost.lifeDivisor) body->life -= body->life / cost.lifeDivisor;
    // This factorX gain shortens the phase 2 firing interval in Stage4BossPhase2Attack.
    body->factorX += cost.factorGain;
    Push(body, AngleFromToObject(p, body), cost.pushAtLoss);
    ScaleBox(p, 3);
    p->hitMode = HIT_NONE;
    PlaySe(blastSounds[9]);  // bigTank01/don06
    PlaySe(blastSounds[10]); // bigTank01/don08
    Stage4PartBurst(p, 0.5, 0.3);
    CancelBullets(p, 10, 1, 1);
    StartScreenShake(10, 1);
    TurnIntoWreck(p, Stage4BossPartWreck); // the stars fall from the tripled box
    if (IsPlate(p)) p->draw = DrawPlateWreck;
    p->animFrames = 1;
    // Run after the wreck is made: each box edge is divided by 3 with truncation.
    ShrinkBox(p, 3);
}

void Stage4BossPartWreck(CMover* p) {
    // A wreck brightens by 3 per step while riding the body.
    p->brightness += 3;
    Stage4BossPartFollow(p);
    if (p->age <= WRECK_BLASTS_END) {
        if (p->age % 5 == 0) WreckBlasts(p);
    } else if (p->age >= WRECK_END) {
        LargeWreckFinalBlast(p, 18, 19, 19);
        p->Vanish();
        // WreckEnds runs after Vanish and pushes the body, and a wing adds its fin legs there.
        WreckEnds(p);
    }
}

void SpawnStage4BossWing(CMover* body, double dx, double dy) {
    CMover* w = AllocObject(world.largeEnemies);
    if (!w) return;
    const bool left = dx < 0;
    w->Init(body->x, body->y, 0, 0, left ? wingL : wingR);
    w->layer = 18;
    w->SetLife(40000);
    w->scoreValue = 60000;
    w->itemDrops = 50;
    w->boxLeft = w->boxRight = 48;
    w->boxTop = w->boxBottom = 32;
    w->parent = body;
    w->animFrames = w->imageCount = 1;
    w->animPeriod = 1.0;
    w->factorX = dx;
    w->factorY = dy;
    w->update = Stage4BossPartFollow;
    w->draw = DrawObjectDamaged;
    w->onDestroyed = Stage4BossPartDestroyed;
    // s is +1 for the left wing and -1 for the right. For the left wing the four mini cannons sit
    // at x offsets 10, -2, -14 and -26, rising 8 units each.
    const double s = left ? 1 : -1;
    for (int i = 0; i < 4; i++) AttachWingMiniCannon(w, s * (10 - 12 * i), -8 * i);
    AttachWingMainCannon(w, 10 * s, 30);
    AttachTargetMark(w, 0, 15);
}

void AttachWingMiniCannon(CMover* wing, double dx, double dy) {
    // Mini cannons turn 0.1 degrees per step and main cannons 2 degrees.
    AttachWingCannon(wing, dx, dy, cannon_miniCannon, 18, 0.1, WingMiniCannonUpdate,
                     WingMiniCannonDestroyed);
}

void AttachWingMainCannon(CMover* wing, double dx, double dy) {
    AttachWingCannon(wing, dx, dy, mainCannon01, 17, 2, WingMainCannonUpdate,
                     WingMainCannonDestroyed);
}

void WingMiniCannonUpdate(CMover* c) {
    if (!RideWing(c)) return;
    const CMover* wing = c->parent;
    const CMover* body = wing->parent;
    // Behaviour follows the body's current routine, and t is the body's cycle timer, not the
    // cannon's own.
    const MoverRoutine r = body->update;
    if (r == Stage4BossEnter || r == Stage4BossPhase1CycleC) {
        c->angle = MirroredAngleFromTo(wing->x, wing->y, Ship().x, Ship().y);
        TurnFrameTowardAngle(c);
    }
    const int32_t t = body->timer;
    const bool leftWing = wing->images == wingL;
    if (r == Stage4BossPhase1CycleA) {
        if (gameMode == MODE_UNLIMITED) {
            // Unlimited sweeps until body timer 740, which leaves the last 60 steps of cycle A
            // quiet.
            if (t < 740) MiniSweep(c, t);
        } else {
            MiniCycleA(c, t, gameMode == MODE_SIMPLE ? 0.005 : 0.02);
        }
    } else if (r == Stage4BossPhase1CycleB) {
        if (gameMode == MODE_SIMPLE) MiniSimpleCycleB(c, t);
        else MiniCycleB(c, t, leftWing);
    }
}

void WingMiniCannonDestroyed(CMover* c) { WingCannonDestroyed(c); }
void WingMainCannonDestroyed(CMover* c) { WingCannonDestroyed(c); }

void WingMainCannonUpdate(CMover* c) {
    if (!RideWing(c)) return;
    const CMover* wing = c->parent;
    // A main cannon also vanishes once its wing is no longer active.
    if (!wing->IsActive()) {
        c->Vanish();
        return;
    }
    // Above the top edge (y under 0) it neither turns nor fires.
    if (c->y < 0) return;
    const CMover* body = wing->parent;
    const MoverRoutine r = body->update;
    if (r == Stage4BossEnter || r == Stage4BossPhase1CycleA || r == Stage4BossPhase1CycleB) {
        TurnTowardShip(c);
        TurnFrameTowardAngle(c);
    }
    if (r != Stage4BossPhase1CycleC) return;
    const int32_t t = body->timer;
    const MuzzlePoint a = TwinMuzzle(c, twinCannonMuzzlesA), b = TwinMuzzle(c, twinCannonMuzzlesB);
    const double heading = Dir32ToRad(c->imageIndex);
    if (gameMode == MODE_ORIGINAL) {
        // Original works in 270-step rounds: it charges while t % 270 is under 100, then fires
        // both lasers at 110.
        if (t % 270 < 100) {
            TurnTowardShip(c);
            TurnFrameTowardAngle(c);
            if (c->age % 20 == 0) PlaySe(extraSounds[2]); // cursor/power11
            SpawnChargeFlash(c->x + a.dx, c->y + a.dy, DegToRad(RandomUpTo(360)), 2, 0, c);
            SpawnChargeFlash(c->x + b.dx, c->y + b.dy, DegToRad(RandomUpTo(360)), 2, 0, c);
        } else if (t % 270 == 110) {
            SpawnEnemyLaser(c, a.dx, a.dy, heading, 5, 100, 0, 1.0);
            SpawnEnemyLaser(c, b.dx, b.dy, heading, 5, 100, 0, 1.0);
        }
        return;
    }
    TurnTowardShip(c);
    TurnFrameTowardAngle(c);
    int32_t& steps = c->fade; // its steps in this cycle, from 0
    // This counter advances only on cycle C steps and is never reset here. With 800 steps per
    // visit, the switch from mines to slow fans happens after two full visits.
    if (steps < 1600) {
        if (t % 20 == 0)
            for (const MuzzlePoint& m : {a, b})
                SpawnStraightMine(c->x + m.dx, c->y + m.dy, heading, 6, c);
    } else if (t % 40 == 0) {
        for (const MuzzlePoint& m : {a, b})
            FireBehaviourFan(c->x + m.dx, c->y + m.dy, heading, 1.0, 1, 0, bullet18, 4, 1, 2.0, 1,
                             c, 1.0, BulletMoveHooked, 0, 0, true);
    }
    steps += 1;
}

void AttachStage4BossFinLeg(CMover* body, double dx, double dy, ImageHandle* legs, int32_t side) {
    CMover* leg = AllocObject(world.largeEnemies);
    if (!leg) return;
    leg->Init(body->x, body->y, 0, 0, legs);
    leg->layer = 17;
    leg->maxLocks = 0;
    // Legs take no hits and award no locks. Their side is kept in fade.
    leg->hitMode = HIT_NONE;
    leg->animFrames = leg->imageCount = 6;
    leg->animPeriod = 2.0;
    leg->parent = body;
    leg->factorX = dx;
    leg->factorY = dy;
    leg->fade = side;
    leg->update = FinLegUpdate;
    leg->draw = DrawFinLeg;
    leg->onDestroyed = Stage4BossPartDestroyed;
}

void FinLegUpdate(CMover* leg) {
    Stage4BossPartFollow(leg);
    const FinLegWindow w = WindowOf(leg);
    // The double sound marks the start age of this leg's slide.
    if (leg->age == w.start) {
        PlaySe(enemySounds[1]); // mecha33
        PlaySe(enemySounds[1]);
    }
    // For the 29 steps after the start age, the offset moves 4 units per step along the side's
    // direction, 116 units in all.
    if (w.start < leg->age && leg->age <= w.start + 29) {
        const double a = DegToRad(w.degrees[leg->fade ? 1 : 0]);
        leg->factorX += Cos(a) * 4;
        leg->factorY += Sin(a) * 4;
    }
    // When the body starts dying, each leg bursts and is removed.
    if (leg->parent->update == Stage4BossDying) {
        Stage4PartBurst(leg, 0.3, 0.3);
        leg->Vanish();
    }
}

// Side 1 legs are drawn mirrored.
void DrawFinLeg(CMover* leg) { DrawObjectDamagedFlip(leg, leg->fade != 0); }

/*
 * Two enemies: a homing mine that falls and later steers toward the player ship, and a chained
 * creature whose head leads a line of segments ending in a tail. The head lives in bosses, and the
 * segments and tail in airEnemies. Each piece reaches its leader through parent and its follower
 * through target. Every step each piece stores its position in factorX/factorY before moving, and
 * the piece behind steers toward that stored point, so the chain traces the head's path. When the
 * head dies, a timer countdown runs down the chain, heating and blasting each piece; a segment or
 * tail destroyed earlier stays in line as an unhittable wreck until its own blast.
 */
#include "enemies/mine_chain.h"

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
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/large_enemy_effects.h"
#include "platform/graphics.h"
#include "platform/trig.h"
#include "player/rewards.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

// There are 32 direction images; every piece starts on frame 16, which faces down.
constexpr int32_t DIRECTIONS = 32;
constexpr int32_t FACING_DOWN = 16;
constexpr int32_t LIGHT_B = 5; // of glowImages
constexpr double CHAIN_SPACING = 20;
// Inside this squared distance a piece brakes toward its leader.
constexpr double CLOSE_SQUARED = 625;
// Timer stages of a piece once its leader has been destroyed: it heats at 100, starts the next
// piece's countdown at 105 and blasts at 110. Pieces therefore go off about five steps apart down
// the chain.
constexpr int32_t COUNTDOWN = 100, PASS_ON = 105, BLAST = 110;

// Blast sound numbers of enemyBlastSounds.
constexpr int32_t BOM23 = 3, BOM19_A = 5, BOM17_A = 6, DON10_B = 7, BOM33 = 8, MINE_BOM06 = 19;
SoundHandle& Bosu27() { return enemyFireSounds[4]; }

// Ten muzzles along the front rim of the head, by direction image; rows 17
// to 31 mirror rows 32 - d.
struct Offset {
    // One muzzle's pixel offset from the head's centre. Every value in the table fits a signed
    // byte.
    int8_t x, y;
};
constexpr Offset warm01MuzzleOffsets[17][10] = {
    {{60, -18}, {51, -29}, {37, -35}, {23, -37}, {9, -38}, {-10, -37}, {-23, -37}, {-38, -35}, {-52, -29}, {-61, -19}},
    {{54, -28}, {42, -36}, {28, -40}, {13, -40}, {-1, -38}, {-19, -36}, {-33, -33}, {-45, -28}, {-58, -20}, {-64, -9}},
    {{46, -37}, {33, -42}, {18, -44}, {3, -41}, {-10, -38}, {-27, -31}, {-39, -27}, {-52, -21}, {-61, -11}, {-65, 1}},
    {{37, -44}, {22, -48}, {7, -46}, {-7, -42}, {-19, -36}, {-33, -27}, {-45, -21}, {-55, -12}, {-63, -1}, {-65, 11}},
    {{26, -49}, {11, -50}, {-5, -46}, {-17, -39}, {-27, -33}, {-39, -21}, {-49, -14}, {-58, -4}, {-61, 9}, {-60, 21}},
    {{14, -51}, {-2, -50}, {-16, -44}, {-26, -36}, {-33, -27}, {-44, -14}, {-51, -5}, {-57, 6}, {-58, 19}, {-54, 30}},
    {{1, -53}, {-14, -49}, {-26, -41}, {-34, -31}, {-39, -21}, {-47, -7}, {-51, 3}, {-54, 15}, {-53, 27}, {-46, 38}},
    {{-13, -52}, {-25, -46}, {-35, -36}, {-41, -25}, {-43, -15}, {-47, 1}, {-49, 11}, {-50, 23}, {-45, 35}, {-36, 44}},
    {{-25, -49}, {-36, -41}, {-43, -30}, {-46, -18}, {-47, -7}, {-46, 8}, {-46, 19}, {-43, 31}, {-36, 42}, {-25, 49}},
    {{-36, -44}, {-45, -35}, {-49, -22}, {-49, -11}, {-47, 0}, {-44, 15}, {-41, 26}, {-35, 36}, {-26, 47}, {-12, 53}},
    {{-45, -38}, {-53, -27}, {-55, -14}, {-51, -3}, {-46, 7}, {-39, 21}, {-34, 32}, {-26, 41}, {-13, 49}, {0, 53}},
    {{-53, -30}, {-58, -18}, {-57, -5}, {-51, 6}, {-44, 15}, {-34, 27}, {-26, 36}, {-17, 45}, {-2, 52}, {13, 53}},
    {{-60, -21}, {-61, -9}, {-57, 3}, {-49, 13}, {-40, 21}, {-27, 32}, {-17, 40}, {-5, 46}, {11, 50}, {25, 49}},
    {{-64, -11}, {-62, 1}, {-54, 12}, {-45, 21}, {-34, 27}, {-19, 35}, {-7, 41}, {6, 47}, {22, 48}, {37, 44}},
    {{-65, -1}, {-61, 11}, {-51, 21}, {-39, 27}, {-27, 32}, {-10, 37}, {4, 42}, {17, 45}, {34, 44}, {46, 38}},
    {{-64, 9}, {-57, 20}, {-44, 28}, {-33, 33}, {-19, 35}, {-1, 38}, {13, 41}, {27, 41}, {43, 37}, {54, 30}},
    {{-61, 20}, {-52, 30}, {-38, 35}, {-24, 38}, {-10, 39}, {9, 38}, {23, 38}, {36, 36}, {50, 30}, {60, 20}},
};

// Direction d from 0 to 16 reads its own row; d = 20 reads row 12 with x negated. Expects d below
// 32 and i below 10.
Offset MuzzleOffset(int32_t d, int32_t i) {
    if (d <= 16) return warm01MuzzleOffsets[d][i];
    const Offset o = warm01MuzzleOffsets[DIRECTIONS - d][i];
    return {static_cast<int8_t>(-o.x), o.y};
}

// Whole degrees each muzzle's shot turns off the head's direction.
constexpr int32_t ORIGINAL_SPREAD[10] = {60, 45, 30, 15, 0, 0, -15, -30, -45, -60};
// Two runs of 24-degree steps, 60 down to -36 for the first five muzzles and -45 down to -141 for
// the other five.
constexpr int32_t UNLIMITED_SPREAD[10] = {60, 36, 12, -12, -36, -45, -69, -93, -117, -141};

// Takes the direction from the frame modulo 32. On mirrored frames (over 16) the turn is
// subtracted, matching the flipped muzzle offsets. For example, d = 4 fires muzzle 0 at frame 4's
// direction plus 60 degrees, while d = 28 reads the same row flipped and fires at its own
// direction minus 60. Each muzzle fires count shots at speed 3.
void FireFromRim(CMover* h, const int32_t (&spread)[10], int32_t count, double fanSpread,
                 ImageHandle* bullets) {
    PlaySe(Bosu27());
    const int32_t d = h->imageIndex % DIRECTIONS;
    for (int32_t i = 0; i < 10; i++) {
        const Offset o = MuzzleOffset(d, i);
        const double turn = DegToRad(spread[i]);
        const double a = d <= 16 ? Dir32ToRad(d) + turn : Dir32ToRad(d) - turn;
        FireBulletFan(h->x + o.x, h->y + o.y, a, 3, count, fanSpread, bullets, 6, 1, 1.5, 0, h,
                      0.8, false);
    }
}

// The travel direction reflected across the vertical axis. Pieces keep angle in this mirrored
// form, which TurnFrameTowardAngle then follows.
double MirroredHeading(const CMover* o) { return Atan2(o->vy, -o->vx); }

// The follower of a piece, while it is still the piece behind it: a piece
// that left the field may have handed its slot to another object.
CMover* FollowerOf(CMover* piece) {
    CMover* f = piece->target;
    return f && f->IsActive() && f->parent == piece ? f : nullptr;
}

// Sets the follower's timer to COUNTDOWN, which Warm01SegmentFollow acts on at that piece's next
// step. With no valid follower nothing happens, so the countdown stops there.
void StartCountdown(CMover* piece) {
    if (CMover* f = FollowerOf(piece)) f->timer = COUNTDOWN;
}

// Common setup of head, segment and tail: no velocity, facing down, at altitude 90. shadowImages
// is set before AttachShadow.
CMover* InitPiece(CEnemy* p, double x, double y, ImageHandle* images, ImageHandle* shadow) {
    p->Init(x, y, 0, 0, images);
    p->imageCount = DIRECTIONS;
    p->imageIndex = FACING_DOWN;
    p->altitude = 90;
    p->shadowImages = shadow;
    AttachShadow(p, 0.6, 17);
    return p;
}

// A destroyed segment or tail stays in the chain, untouchable and unlit.
void BecomeWreck(CMover* s) {
    // Gets full life again and can no longer be hit. The parts_born images are what
    // Warm01SegmentBlast checks to pay a wreck's reward a second time. update is left alone, so
    // the wreck keeps following its leader.
    s->life = s->maxLife;
    s->hitMode = HIT_NONE;
    s->draw = DrawObjectDamaged;
    s->images = parts_born;
    s->layer = 17;
}

// Two lights blinking on the flanks, every other step.
void DrawFlankLights(const CMover* o, double r, double scale) {
    if (o->age % 2 != 0) return;
    // Adds a quarter turn to the facing, so the two lights sit r pixels out on either side (45 for
    // the head, 30 for a segment). The blend mode goes back to opaque afterward.
    const double a = Dir32ToRad(o->imageIndex % DIRECTIONS) + 1.570796327;
    const double dx = r * Cos(a), dy = r * Sin(a);
    SetBlendMode(BLEND_ADD_LIGHT, 255);
    DrawImageRotatedF(static_cast<float>(o->x + dx), static_cast<float>(o->y + dy), scale, 0,
                      glowImages[LIGHT_B], 1, 0);
    DrawImageRotatedF(static_cast<float>(o->x - dx), static_cast<float>(o->y - dy), scale, 0,
                      glowImages[LIGHT_B], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

// angle is stored mirrored. This flips it to the travel direction, turns it by direction times
// angularSpeed, sets velocity at speed along it, and flips it back.
void TurnThenStep(CMover* h, double direction) {
    h->angle = DegToRad(180) - h->angle; // now the direction of motion
    h->Turn(direction * h->angularSpeed);
    h->vx = h->speed * Cos(h->angle);
    h->vy = h->speed * Sin(h->angle);
    h->angle = DegToRad(180) - h->angle;
}

// For its first 50 steps it also turns toward the ship. The rate is set after the step, so it
// applies from the next turn: 0.4 degrees a step until age 250, 0.8 until 800, then 0.1.
void Circle(CMover* h, double direction) {
    const int32_t age = h->age;
    if (age < 50) TurnTowardShip(h);
    TurnThenStep(h, direction);
    h->angularSpeed = DegToRadF(age < 250 ? 0.4 : age < 800 ? 0.8 : 0.1);
    Warm01HeadStep(h);
}

} // namespace

// The launcher becomes parent, which HomingMineUpdate reads every step. Nothing is spawned when
// airEnemies has no free slot.
void SpawnHomingMine(double x, double y, double angle, double speed, CMover* launcher) {
    CEnemy* m = AllocObject(gameWorld.airEnemies);
    if (!m) return;
    m->Init(x, y, speed * Cos(angle), speed * Sin(angle), mine01);
    m->speed = speed;
    m->parent = launcher;
    m->animFrames = m->imageCount = 10;
    m->SetLife(30);
    m->scoreValue = 1280;
    m->itemDrops = 1;
    m->boxLeft = m->boxRight = m->boxTop = m->boxBottom = 16;
    m->layer = 19;
    m->altitude = 50;
    m->update = HomingMineUpdate;
    m->draw = DrawHomingMine;
    m->onDestroyed = HomingMineDeath;
    m->shadowImages = mine01_shadow;
    AttachShadow(m, 0.5, 17);
}

// The head goes into bosses, and variant picks its update routine; any unlisted value gives
// Warm01ChaseShip. The chain starts 20 pixels above the head.
void SpawnWarm01(double x, double y, double speed, int32_t variant, int32_t segments) {
    CEnemy* h = AllocObject(gameWorld.bosses);
    if (!h) return;
    InitPiece(h, x, y, warm01_head, head_shadow);
    h->speed = speed;
    h->layer = 19;
    h->SetLife(7000);
    h->scoreValue = 6800;
    h->itemDrops = 10;
    h->boxLeft = h->boxRight = h->boxTop = h->boxBottom = 32;
    switch (variant) {
    case WARM01_CIRCLE_RIGHT: h->update = Warm01CircleRight; break;
    case WARM01_CIRCLE_LEFT: h->update = Warm01CircleLeft; break;
    case WARM01_EXIT: h->update = Warm01Exit; break;
    case WARM01_HOVER: h->update = Warm01Hover; break;
    default: h->update = Warm01ChaseShip; break;
    }
    h->draw = DrawWarm01Head;
    h->onDestroyed = Warm01HeadDeath;
    SpawnWarm01Segment(h, x, y - CHAIN_SPACING, segments);
}

// Builds the chain in a loop. Each new piece, 20 pixels further up, takes the previous one as
// parent, becomes its target and copies its speed. Pieces with remaining above 0 are segments and
// the one at 0 or below is the tail. With the head at y = H and segments = 3, segments sit at H -
// 20, H - 40 and H - 60 and the tail at H - 80. A full pool ends the chain early, without a tail.
void SpawnWarm01Segment(CMover* leader, double x, double y, int32_t remaining) {
    for (;; remaining--, y -= CHAIN_SPACING) {
        CEnemy* s = AllocObject(gameWorld.airEnemies, true);
        if (!s) return; // the chain ends at its leader
        const bool last = remaining <= 0;
        InitPiece(s, x, y, last ? tail : warm01_parts, parts_shadow);
        s->parent = leader;
        leader->target = s;
        s->speed = leader->speed;
        s->timer = remaining;
        s->update = Warm01SegmentFollow;
        s->draw = DrawWarm01Segment;
        s->boxLeft = s->boxRight = s->boxTop = s->boxBottom = 16;
        if (last) {
            s->scale = 1.25;
            s->SetLife(6000);
            s->scoreValue = 10000;
            s->layer = 19;
            s->itemDrops = 1;
            s->onDestroyed = Warm01TailDeath;
            return;
        }
        s->SetLife(480);
        s->scoreValue = 980;
        s->layer = 18;
        s->itemDrops = 1;
        s->onDestroyed = Warm01SegmentDeath;
        leader = s;
    }
}

void HomingMineUpdate(CMover* m) {
    m->Move(20, 100, 20, false, false);
    if (!m->parent->IsActive()) {
        // Its launcher is gone: it goes off without any reward.
        m->Vanish();
        SpawnExplosion(m->x, m->y, m->vx, m->vy, 1, 2, 17, blast01);
        return;
    }
    m->vy += 0.15;
    if (m->age < 100) {
        m->vx *= 0.98;
        return;
    }
    m->animPeriod = 2;
    AccelerateToward(m, gameWorld.playerShip.x, gameWorld.playerShip.y, 0.5, 0.02);
}

void DrawHomingMine(CMover* m) {
    DrawObjectPulsingImage(m, LIGHT_B, 0.4, 8);
    DrawObjectDamaged(m);
}

// Explodes, then fires nothing while CheckNearOrOutside returns true. Unlimited mode fires rings
// of 12 shots 30 degrees apart at speeds 3 and 4, the second turned 15 degrees, plus 36 slow shots
// 10 degrees apart.
void HomingMineDeath(CMover* m) {
    m->Kill();
    SpawnExplosion(m->x, m->y, m->vx, m->vy, 1, 2, 17, blast01);
    PlaySe(blastSounds[MINE_BOM06]);
    ScatterParticles(m->x, m->y, 6, 1, 1, 0.75, hahen_blue, 0, 6);
    if (CheckNearOrOutside(m, true, false, true, 0)) return;
    const double a = AngleToShip(m->x, m->y);
    if (gameMode == MODE_UNLIMITED) {
        FireBulletFan(m->x, m->y, a, 3, 12, DegToRad(30), bullet09_R, 6, 2, 1.0, 0, m, 0.75, false);
        FireBulletFan(m->x, m->y, a + DegToRad(15), 4, 12, DegToRad(30), bullet09_R, 6, 2, 1.0, 0,
                      m, 0.5, false);
        FireBulletFan(m->x, m->y, a + DegToRad(15), 1.5, 36, DegToRad(10), bullet10_R, 4, 2, 1.0,
                      0, m, 0.5, false);
        return;
    }
    // Two interleaved rings: the fast one leaves the line to the ship free,
    // the slow one sends a bullet straight at it.
    FireBulletFan(m->x, m->y, a, 1.5, 6, DegToRad(60), bullet09_R, 6, 2, 1.0, 0, m, 0.75, false);
    FireBulletFan(m->x, m->y, a + DegToRad(30), 1, 6, DegToRad(60), bullet09_R, 6, 2, 1.0, 0, m,
                  0.5, false);
}

// Every head routine uses this step, with velocity already set. Frames 8 to 24 draw on layer 18
// and the rest on 17. The position before moving goes into factorX/factorY for the first segment
// to steer at, and angle is rebuilt from velocity. It fires only while not outside by box: every
// 40 steps in the original mode unless CheckNearOrOutside returns true, every 30 in unlimited
// mode, never in simple mode.
void Warm01HeadStep(CMover* h) {
    h->layer = h->imageIndex >= 8 && h->imageIndex <= 24 ? 18 : 17;
    h->factorX = h->x;
    h->factorY = h->y;
    h->angle = MirroredHeading(h);
    TurnFrameTowardAngle(h);
    h->Move(512, 512, 512, false, true);
    if (h->IsOutsideByBox()) return;
    switch (gameMode) {
    case MODE_ORIGINAL:
        if (CheckNearOrOutside(h, false, false, true, HIT_NONE) || h->age % 40 != 0) return;
        FireFromRim(h, ORIGINAL_SPREAD, 1, 0, bullet09_R);
        break;
    case MODE_UNLIMITED:
        if (h->age % 30 != 0) return;
        FireFromRim(h, UNLIMITED_SPREAD, 3, DegToRad(10), bullet09_RR);
        break;
    default: break; // SIMPLE: no fire
    }
}

// Turns toward the ship faster while below it: 0.8 or 0.4 degrees a step before age 300, 1.2 or
// 0.8 before 580, then not at all. vx uses the negated cosine because angle is mirrored.
void Warm01ChaseShip(CMover* h) {
    const int32_t age = h->age;
    TurnTowardShip(h);
    const bool lower = h->y > gameWorld.playerShip.y;
    if (age < 300) h->angularSpeed = DegToRadF(lower ? 0.8 : 0.4);
    else if (age < 580) h->angularSpeed = DegToRadF(lower ? 1.2 : 0.8);
    else h->angularSpeed = 0; // straight on from here
    h->vx = -h->speed * Cos(h->angle);
    h->vy = h->speed * Sin(h->angle);
    Warm01HeadStep(h);
}

void Warm01CircleRight(CMover* h) { Circle(h, 1); }
void Warm01CircleLeft(CMover* h) { Circle(h, -1); }

// Steps on the velocity set last step, then aims at (-80, 240) for 250 steps and at (-830, 0)
// after that.
void Warm01Exit(CMover* h) {
    const int32_t age = h->age;
    Warm01HeadStep(h);
    if (age < 250) MoveToward(h, -80, 240, h->speed);
    else MoveToward(h, -830, 0, h->speed);
    h->angle = MirroredHeading(h);
}

// Sets no velocity of its own and keeps moving at whatever velocity it already has.
void Warm01Hover(CMover* h) {
    Warm01HeadStep(h);
    h->angle = MirroredHeading(h);
}

void DrawWarm01Head(CMover* h) {
    DrawFlankLights(h, 45, 0.4);
    DrawObjectDamaged(h);
}

// Clears bullets, shakes the screen and starts the first segment's countdown, then kills the head.
void Warm01HeadDeath(CMover* h) {
    PlayLargeBlastChord();
    const double x = h->x, y = h->y;
    SpawnExplosionBurst(x, y, h->vx, h->vy, 18);
    SpawnEffect(x, y, redRing, 5, 17, 0.8, EffectGrowFade);
    SpawnEffectBright(x, y, redRing, 4, 17, 0.3, EffectBurst);
    SpawnEffectBright(x, y, redRing, 4, 17, 0.3, EffectBurst);
    ScatterParticlesXY(x, y, 8, 8, 1, 1, 1.5, hahen_blue, 0, 10);
    ScatterCornerDebris(x, y, hahen_silver);
    CancelBullets(h, 1, 1, 2);
    StartScreenShake(10, 1);
    StartCountdown(h);
    h->Kill();
}

void Warm01SegmentFollow(CMover* s) {
    CMover* leader = s->parent;
    // On the first countdown step it switches to heated drawing and copies the leader's
    // lastHitKind.
    if (s->timer == COUNTDOWN) {
        s->draw = DrawObjectHeated;
        s->brightness = 50;
        s->lastHitKind = leader->lastHitKind;
    }
    // During the countdown the leader's state is not checked. The piece keeps flying toward the
    // dead leader's last stored point until it blasts.
    if (s->timer >= COUNTDOWN) {
        s->timer += 1;
        s->ChangeBrightness(20);
        if (s->timer == PASS_ON) StartCountdown(s);
        if (s->timer >= BLAST) {
            Warm01SegmentBlast(s);
            return;
        }
    } else if (!leader->IsActive()) {
        s->Vanish(); // the chain behind a vanished piece goes silently
        return;
    }
    // Stores its position before moving, for its own follower. It then heads for the leader's
    // stored point at the leader's speed.
    s->factorX = s->x;
    s->factorY = s->y;
    TurnFrameTowardAngle(s);
    MoveToward(s, leader->factorX, leader->factorY, leader->speed);
    s->angle = MirroredHeading(s);
    const double dx = leader->x - s->x, dy = leader->y - s->y;
    const double d2 = dx * dx + dy * dy;
    // Within 25 pixels, velocity shrinks with the squared distance. At 20 pixels it keeps 400 /
    // 625 = 0.64 of its velocity, so pieces do not bunch up.
    if (d2 < CLOSE_SQUARED) {
        s->vx *= d2 / CLOSE_SQUARED;
        s->vy *= d2 / CLOSE_SQUARED;
    }
    s->Move(512, 512, 512, false, true);
    // The tail's layer rule is the reverse of the head's.
    if (s->images == tail)
        s->layer = s->imageIndex < 8 || s->imageIndex > 24 ? 19 : 18;
}

void DrawWarm01Segment(CMover* s) {
    DrawFlankLights(s, 30, 0.3);
    DrawObjectDamaged(s);
}

// Pays its reward when destroyed, then stays in the chain as a wreck until the countdown blasts
// it.
void Warm01SegmentDeath(CMover* s) {
    s->KillRewarded(false);
    SpawnExplosion(s->x, s->y, s->vx, s->vy, 1.25, 2, 18, blast01);
    SpawnEffect(s->x, s->y, redRing, 3, 17, 1, EffectGrowFade);
    BecomeWreck(s);
    PlayBlasts({BOM19_A, BOM17_A});
    ScatterParticles(s->x, s->y, 6, 1, 1, 1, hahen_blue, 0, 6);
}

void Warm01TailDeath(CMover* t) {
    t->KillRewarded(false);
    SpawnExplosionBurst(t->x, t->y, t->vx, t->vy, t->layer);
    SpawnExplosion(t->x, t->y, t->vx, t->vy, 1.25, 2, 18, blast01);
    SpawnEffect(t->x, t->y, redRing, 5, 17, 0.75, EffectGrowFade);
    BecomeWreck(t);
    PlayBlasts({BOM19_A, DON10_B, BOM33, BOM19_A});
    ScatterParticles(t->x, t->y, 6, 1, 1, 1, hahen_blue, 0, 6);
    ScatterParticles(t->x, t->y, 6, 1, 1, 1, hahen_parts01, 0, 6);
}

// Runs at the end of each piece's countdown. A piece that is still intact gets itemDrops 0 before
// DropDestructionItems. After the debris and sounds, and unless CheckNearOrOutside returns true,
// unlimited mode fires a hooked 3-shot fan at the ship, simple mode one hooked shot, and the
// original mode nothing.
void Warm01SegmentBlast(CMover* p) {
    const CMover* leader = p->parent;
    p->Vanish();
    if (p->images == parts_born) {
        // A wreck pays its score and star a second time, the stars spread
        // over a doubled box.
        p->itemDrops = 1;
        p->boxLeft *= 2;
        p->boxRight *= 2;
        p->boxTop *= 2;
        p->boxBottom *= 2;
        p->lastHitKind = leader->lastHitKind;
        p->lastHitLocks = leader->lastHitLocks;
        p->KillRewarded(true);
    } else {
        p->itemDrops = 0;
    }
    p->lastHitKind = leader->lastHitKind;
    DropDestructionItems(p);
    SpawnExplosion(p->x, p->y, p->vx, p->vy, 1.5, 2, 17, blast01);
    SpawnEffect(p->x, p->y, redRing, 3, 17, 1, EffectGrowFade);
    PlayBlasts({BOM23, BOM17_A});
    ScatterParticles(p->x, p->y, 6, 1, 1, 1, hahen_parts01, 0, 6);
    ScatterParticles(p->x, p->y, 6, 1, 1, 0.8, hahen_silver, 0, 3);
    if (CheckNearOrOutside(p, true, true, true, 0)) return;
    const double a = AngleToShip(p->x, p->y);
    if (gameMode == MODE_UNLIMITED)
        FireBehaviourFan(p->x, p->y, a, 2, 3, DegToRad(60), bullet18, 4, 1, 2.0, 1, p, 1.25,
                         BulletMoveHooked, 0, 0, true);
    else if (gameMode == MODE_SIMPLE)
        FireBehaviourBullet(p->x, p->y, a, 1.5, bullet18, 4, 1, 2.0, 1, p, 1.0, BulletMoveHooked,
                            0, 0, true);
}

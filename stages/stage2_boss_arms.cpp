// The stage 2 boss's arm roots and joints. A root is an invulnerable hit
// area on the body that grows its arm while the body settles; three joints
// hang evenly between it and the tip, open like gun ports and fire the
// barrage the body's state calls for. Every part passes its damage on to the
// body and breaks off into falling debris when the body is wrecked.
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
#include "enemies/muzzle_flashes.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "stages/stage2_objects.h"

namespace {

// Revival() compares currentStage with this. In that stage roots start lit, joints and tips draw
// on layer 1, barrage angles turn toward straight up, and every part vanishes once the body has
// gone.
constexpr int32_t REVIVAL_STAGE = 5;
// InitArmPart gives every root and joint this life. The follow routines hand their hits to the
// body through ForwardDamage.
constexpr int32_t ARM_LIFE = 50000000;

// Read by BreakOffStage2BossPart when a root breaks off and by Stage2BossPartDebrisStep on each
// tick of its fall. Joints use kJointDebris and tips use kTipDebris.
constexpr ArmDebris kRootDebris{1, true, -10, -50, 256, 0.005, 1, 8, 2};
constexpr ArmDebris kJointDebris{1, false, -20, -50, 256, 0.005, 1, 6, 1};

bool Revival() { return currentStage == REVIVAL_STAGE; }

// In stage 5 the parts go as soon as the body has gone.
bool BodyGone(const CMover* body) { return !body->IsActive() || body->images != boss_main; }

// On roots and tips, angularSpeed doubles as a side flag: ARM_SIDE_RIGHT when the part spawned
// right of the body's x, 0 otherwise. Here it is only called on roots, because joints keep their
// sweep angle in angularSpeed.
bool IsRight(const CMover* root) { return root->angularSpeed == ARM_SIDE_RIGHT; }

// Must be called every tick, since each helper only moves the port animation on when its frame
// condition is met.
void Open(CMover* j, bool open) {
    if (open) OpenStage2BossJoint(j);
    else CloseStage2BossJoint(j);
}

// One shot along angle from the joint's port, upper pool.
void PortShot(CMover* j, double angle, double speed, double spread, int32_t count,
              ImageHandle* images, int32_t frames, int32_t period, double flash, double size) {
    // The port sits 18 pixels above the joint's centre. AimFromPort and RainShot use the same
    // offset, so aimed shots leave from the point they were aimed from.
    FireBulletFan(j->x, j->y - 18, angle, speed, count, spread, images, frames, period, flash, 0, j,
                  size, false);
}

// A bullet thrown up to fall back as rain; draws size, speed, angle.
void RainShot(CMover* j, ImageHandle* images) {
    // Each value is drawn on its own: size in 0.7 to 0.9, speed in 4 to 6, and angle in 250 to 290
    // degrees. With y growing downward that angle is around straight up, so the bullets leave in a
    // spray.
    const double size = RandomRange(90, 70) / 100.0;
    const double speed = RandomRange(60, 40) / 10.0;
    const double angle = DegreeTable[RandomRange(290, 250)].rad;
    FireBehaviourBullet(j->x, j->y - 18, angle, speed, images, 4, 1, 2, 0, j, size, BulletMoveAccel,
                        0, 0.04, false);
}

double AimFromPort(const CMover* j) { return AngleToShip(j->x, j->y - 18); }

// The angle of a barrage shot: sweeping from up to down, then held.
double BarrageAngle(int32_t t, bool right) {
    const bool simple = gameMode == MODE_SIMPLE;
    if (t <= 179) {
        if (simple) return DegToRad(right ? t - 105 : 285 - t);
        if (currentStage == REVIVAL_STAGE) return DegToRad(right ? 90 - t : t + 90);
        return DegToRad(right ? t - 90 : 270 - t);
    }
    if (simple) return DegreeTable[right ? RandomRange(76, 74) : RandomRange(106, 104)].rad;
    if (currentStage == REVIVAL_STAGE) return DegreeTable[RandomRange(271, 269)].rad;
    return DegreeTable[RandomRange(91, 89)].rad;
}

// The caller gives y: Barrage uses the joint's centre and Sweep uses the port 18 pixels higher.
void ChargeFlash(CMover* j, double y, double scale) {
    SpawnChargeFlash(j->x, y, DegToRad(RandomUpTo(360)), scale, 0, j); // 360 is 0
}

// The windows of the phase-3 streams: open, aim time, first shot, shot step.
struct StreamWindow {
    int32_t from, to, aimAt;
};
// These are the same three open spans that StreamsOriginal tests by hand, so both branches open
// and close the joints on the same ticks.
constexpr StreamWindow kStreamWindows[3] = {{80, 210, 120}, {310, 490, 350}, {590, 800, 630}};

// Returns the first window holding t. Between windows it returns nullptr, which closes the joint
// and stops the firing.
const StreamWindow* StreamWindowAt(int32_t t) {
    for (const StreamWindow& w : kStreamWindows)
        if (t >= w.from && t < w.to) return &w;
    return nullptr;
}

// Stream i starts at 150 + 260 i (150, 410, 670) and fires every 4 ticks for 15 + 5 i shots, each
// aimed at the ship anew. d / 4 is integer division before the 1.5, so speed climbs in steps: the
// first shot flies at 5 and the fifteenth at 14 / 1.5 + 5, about 14.3. Each stream ends inside its
// open window; the last shot is at 766, before 800.
void StreamsOriginal(CMover* j, int32_t t) {
    const bool open = (t >= 80 && t < 210) || (t >= 310 && t < 490) || (t >= 590 && t < 800);
    Open(j, open);
    for (int i = 0; i < 3; i++) {
        const int32_t d = t - (150 + 260 * i);
        if (d < 0 || d % 4 != 0 || d / 4 > 14 + 5 * i) continue;
        PlaySe(enemyFireSounds[4]); // bosu27
        PortShot(j, AimFromPort(j), d / 4 / 1.5 + 5, PI_F, 1, bullet09_R, 6, 2, 2, 1 + 0.001 * t);
    }
}

// Outside MODE_UNLIMITED, each window is aimed once and fires along the latched factorX, with
// speed rising from 2 by (t - kBase) / kDiv. For example, window 1's first shot at t = 352 flies
// at about 2.29. In MODE_UNLIMITED every shot is re-aimed: a single bullet, plus a pair one unit
// faster spread kPairSpread wide. In both cases the step between shots shortens window by window.
void StreamsWindowed(CMover* j, int32_t t) {
    const StreamWindow* w = StreamWindowAt(t);
    Open(j, w != nullptr);
    if (!w) return;
    const bool unlimited = gameMode == MODE_UNLIMITED;
    if (!unlimited && t == w->aimAt) j->factorX = AimFromPort(j);
    if (t <= w->aimAt) return;
    // The window's index in kStreamWindows selects the per-window step, speed and spread values.
    const int32_t k = static_cast<int32_t>(w - kStreamWindows);
    static constexpr int32_t kSimpleStep[3] = {10, 8, 4};
    static constexpr int32_t kUnlimitedStep[3] = {6, 5, 4};
    if (t % (unlimited ? kUnlimitedStep[k] : kSimpleStep[k]) != 0) return;
    // Only joints whose serial is a multiple of 4 play the sound, so a volley from many joints is
    // not heard many times over.
    if (j->serial % 4 == 0) PlaySe(enemyFireSounds[4]);
    const double size = 1 + 0.001 * t;
    if (!unlimited) {
        static constexpr double kBase[3] = {120, 342, 630}, kDiv[3] = {50, 35, 10};
        const double speed = (t - kBase[k]) / kDiv[k] + 2;
        PortShot(j, j->factorX, speed, PI_F, 1, bullet09_R, 6, 2, 2, size);
        return;
    }
    static constexpr double kDiv[3] = {50, 50, 40}, kAdd[3] = {5, 6, 7};
    static constexpr int32_t kPairSpread[3] = {60, 45, 30};
    const double base = (t - w->aimAt) / kDiv[k] + kAdd[k];
    const double aim = AimFromPort(j);
    PortShot(j, aim, base, 0, 1, bullet09_R, 6, 1, 2, 1);
    PortShot(j, aim, base + 1, DegToRad(kPairSpread[k]), 2, bullet53, 4, 1, 2, 1);
}

// What roots and joints share: animated rows of 32 directions, a square
// box, a life nothing wears down (it passes to the body), one lock.
void InitArmPart(CMover* p, const CMover* at, ImageHandle* images, int32_t rows, int32_t period,
                 int32_t halfBox) {
    // The part starts on the given mover's position. imageCount is 32 directions times the
    // animation rows, so with 3 rows arm_root and arm_joint each carry 96 frames.
    p->Init(at->x, at->y, 0, 0, images);
    p->imageCount = 32 * rows;
    p->animFrames = rows;
    p->animPeriod = period;
    p->boxLeft = p->boxRight = p->boxTop = p->boxBottom = halfBox;
    p->SetLife(ARM_LIFE);
    p->scoreValue2 = 400;
    p->itemDrops = 0;
    p->maxLocks = 1;
}

// The body's state timer, as it travels down the chain.
int32_t TakeTimer(CMover* j) { return j->timer = j->parent->timer; }

} // namespace

// With y growing downward, a sine above 0.1 means the arm points below the horizontal and one
// under -0.1 means it points above. Anything within about 6 degrees of level is a side arm: 90
// degrees gives lower, 270 gives upper, and 0 or 180 give side.
ArmClass ArmClassOf(double angle) {
    const double s = Sin(angle);
    return s > 0.1 ? ARM_LOWER : s < -0.1 ? ARM_UPPER : ARM_SIDE;
}

// The angle field is left holding a, so a caller that wants a different stored angle must restore
// it afterwards, as Stage2BossArmRootFollow does.
void TurnStage2BossPartToward(CMover* part, double a) {
    part->angle = PI_F - a; // the direction images turn the mirrored way
    TurnFrameTowardAngle(part);
    part->angle = a;
}

// Walks parent links from a joint or tip up the chain, and returns nullptr if a link runs out
// before a root is found. Stage2BossJointFollow returns false in that case, which is why the
// firing routines can use the root without a check.
CMover* FindStage2BossArmRoot(CMover* part) {
    CMover* link = part;
    while (link && link->images != arm_root) link = link->parent;
    return link;
}

// Roots start with no hit area and score nothing; Stage2BossArmRootEntry copies the body's hit
// mode from the first tick on. timer holds the body's settle tick at which this root grows its
// arm.
void SpawnStage2BossArmRoot(CMover* body, double dx, double dy, int32_t degrees, int32_t delay) {
    CEnemy* r = AllocObject(gameWorld.airEnemies, false);
    if (!r) return;
    InitArmPart(r, body, arm_root, 3, 2, 20);
    r->x += dx;
    r->y += dy;
    r->scoreValue = 0;
    r->layer = 1;
    r->hitMode = HIT_NONE;
    r->parent = body;
    r->timer = delay;
    r->angle = DegreeTable[degrees].rad;
    // The side is decided after the dx offset is applied, so a positive dx makes a right root.
    r->angularSpeed = r->x > body->x ? ARM_SIDE_RIGHT : 0;
    r->brightness = Revival() ? 200 : 0;
    r->update = Stage2BossArmRootEntry;
    r->draw = DrawStage2BossArmRoot;
    r->onDestroyed = Stage2BossArmRootDestroyed;
}

// Runs while the body is still arriving. The root rides the body's velocity instead of being
// re-placed, and its hit flash mirrors the body's.
void Stage2BossArmRootEntry(CMover* r) {
    CMover* b = r->parent;
    r->hitMode = b->hitMode;
    r->vx = b->vx;
    r->vy = b->vy;
    TurnStage2BossPartToward(r, r->angle);
    r->Move(2056, 2056, 2056, false, true);
    r->hitFlash = b->hitFlash;
    // Hits on it are not passed on until the body has settled.
    const MoverRoutine state = b->update;
    // Only the Settle state can grow an arm, and only on the one tick when the body's timer equals
    // the delay given at spawn. Any state other than Rise, Approach and Settle hands the root over
    // to Stage2BossArmRootFollow.
    if (state == Stage2BossRise) {
        r->brightness += 1;
    } else if (state == Stage2BossApproach) {
        r->layer = 17;
        r->draw = DrawStage2BossPart;
    } else if (state != Stage2BossSettle) {
        r->update = Stage2BossArmRootFollow;
    } else if (b->timer == r->timer) {
        // The delay becomes the tip's fade. Lower tips get 0, which lets them leave their wall in
        // the arm cycle; side and upper tips must climb that many pixels past their root before
        // they throw.
        static constexpr int32_t kTipDelay[3] = {0, 30, 60}; // lower, side, upper
        SpawnStage2BossArmTip(r, r->angle, kTipDelay[ArmClassOf(r->angle)]);
    }
}

// While following, the root acts for the body toward its arm: it forwards its hits, copies the
// body's timer for the first joint to read, and breaks off when the body reaches Stage2BossWreck.
void Stage2BossArmRootFollow(CMover* r) {
    CMover* b = r->parent;
    r->hitMode = b->hitMode;
    if (Revival()) {
        r->layer = 1;
        if (BodyGone(b)) {
            r->Vanish();
            return;
        }
    }
    // Moved by the body's velocity and never re-placed: it keeps any shift.
    r->vx = b->vx;
    r->vy = b->vy;
    const double own = r->angle;
    // The image turns halfway toward the first joint's direction so the root bends into its arm.
    // own is then put back, because the turn leaves the midpoint angle stored.
    TurnStage2BossPartToward(r, r->target ? MidAngle(own, r->target->angle) : own);
    r->angle = own;
    r->Move(2056, 2056, 2056, false, true);
    ForwardDamage(r, b);
    r->timer = b->timer;
    // onDestroyed switches update to the debris step, so this call happens only once.
    if (b->update == Stage2BossWreck) r->onDestroyed(r);
}

void DrawStage2BossArmRoot(CMover* r) {
    // brightness scales all three channels, and the scale is reset to white so later draws are not
    // tinted.
    SetDrawColorScale(r->brightness, r->brightness, r->brightness);
    DrawObjectDamaged(r);
    SetDrawColorScale(255, 255, 255);
}

void DrawStage2BossPart(CMover* part) { DrawObjectDamaged(part); }

void Stage2BossArmRootDestroyed(CMover* r) {
    BreakOffStage2BossPart(r, kRootDebris, Stage2BossArmRootDebris);
}
void Stage2BossArmRootDebris(CMover* r) { Stage2BossPartDebrisStep(r, kRootDebris); }

// Links previous to the new joint forward through target and backward through parent. Returns
// nullptr when the pool has no free slot.
CMover* SpawnStage2BossJoint(CMover* previous) {
    const bool upper = Sin(previous->angle) < -0.1;
    CEnemy* j = AllocObject(gameWorld.airEnemies, upper);
    if (!j) return nullptr;
    InitArmPart(j, previous, arm_joint, 3, 3, 16);
    j->angle = previous->angle;
    j->scoreValue = 1000;
    j->hitMode = HIT_NORMAL;
    // Downward arms draw on layer 18 and the rest on 17, the same rule the tip uses, so an arm's
    // joints and tip share a layer.
    j->layer = Revival() ? 1 : Sin(j->angle) > 0.1 ? 18 : 17;
    j->parent = previous;
    previous->target = j;
    j->update = Stage2BossJointIdle;
    j->draw = DrawStage2BossPart;
    j->onDestroyed = Stage2BossJointDestroyed;
    return j;
}

// Every joint routine runs this first. It re-centres the joint between its neighbours, picks next
// tick's routine from the body's state, shares hit flashes along the chain and forwards damage. It
// returns false when no root is found, when the joint breaks off with the wreck, or when it
// vanishes in the revival stage; callers then do nothing more this tick.
bool Stage2BossJointFollow(CMover* j) {
    CMover* parent = j->parent;
    CMover* next = j->target;
    // The pool order relaxes the joints toward even spacing.
    if (parent && next) {
        TurnStage2BossPartToward(j, MidAngle(parent->angle, next->angle));
        // A joint with no next link keeps its last position.
        j->x = (parent->x + next->x) / 2;
        j->y = (parent->y + next->y) / 2;
    }
    CMover* root = FindStage2BossArmRoot(j);
    if (!root) return false;
    CMover* b = root->parent;
    const MoverRoutine state = b->update;
    if (state == Stage2BossWreck) {
        j->onDestroyed(j);
        return false;
    }
    // The routine is swapped every tick, so a change of body state reaches the joints one tick
    // later. Any state not listed falls back to Idle, which closes the port.
    j->update = state == Stage2BossMuzzleBarrage ? Stage2BossJointBarrage
                : state == Stage2BossLanded      ? Stage2BossJointFountain
                : state == Stage2BossPhase3Hover ? Stage2BossJointStreams
                : state == Stage2BossRoam        ? Stage2BossJointSweep
                                                 : Stage2BossJointIdle;
    // A hit joint lights the next link and the body; otherwise a flashing body lights the joint.
    // This spreads the flash along the arm.
    if (j->hitFlash) {
        if (next) next->hitFlash = 1;
        b->hitFlash = 1;
    } else if (b->hitFlash) {
        j->hitFlash = 1;
    }
    ForwardDamage(j, b); // armoured or not, hits on joints reach the body
    j->Move(2048, 2048, 2048, false, true);
    if (Revival()) {
        // In the revival stage joints can be hit only once scrollY has reached 650.
        j->hitMode = gameWorld.stageContext.scrollY < 650 ? HIT_NONE : HIT_NORMAL;
        if (BodyGone(b)) {
            j->Vanish();
            return false;
        }
    }
    return true;
}

// Must be called every tick. From the closed images it waits for frame 0, then swaps to the
// four-row open images (128 = 32 × 4) and plays them. Once that animation wraps, it stops cycling.
void OpenStage2BossJoint(CMover* j) {
    if (j->images == arm_joint) {
        if (!j->IsAnimationAt(0)) return;
        PlaySe(enemySounds[1]); // mecha33
        j->images = arm_open;
        j->imageCount = 128;
        j->animFrames = 4;
        j->animPeriod = 4;
    } else if (j->AnimationWrapped()) {
        j->animFrames = 1; // held open
        j->animPeriod = 1;
    }
}

// Closing plays the open animation backwards. A positive period means opening or held open, so it
// is flipped to -4; when the reversed run wraps, the closed three-row images return. On a closed
// joint the call does nothing.
void CloseStage2BossJoint(CMover* j) {
    if (j->images != arm_open) return;
    if (j->animPeriod > 0) {
        PlaySe(enemySounds[1]);
        j->animFrames = 4;
        j->animPeriod = -4;
    } else if (j->AnimationWrapped()) {
        j->images = arm_joint;
        j->imageCount = 96;
        j->animFrames = 3;
        j->animPeriod = 3;
    }
}

void Stage2BossJointIdle(CMover* j) {
    if (Stage2BossJointFollow(j)) CloseStage2BossJoint(j);
}

// Fires on the 80 multiples of 4 from 52 to 368, each shot faster than the last: t / 30 + 1 gives
// about 2.7 at t = 52 and 13.3 at t = 368. In MODE_UNLIMITED the joint instead charges until 180,
// then fires a single laser at t = 200, downward or, in the revival stage, upward.
void Stage2BossJointBarrage(CMover* j) {
    if (!Stage2BossJointFollow(j)) return;
    const int32_t t = TakeTimer(j);
    Open(j, t > 0);
    if (t < 51 || t > 369 || t % 4 != 0) return;
    if (gameMode != MODE_UNLIMITED) {
        const CMover* root = FindStage2BossArmRoot(j);
        const double a = BarrageAngle(t, IsRight(root));
        PlaySe(enemyFireSounds[2]); // bigTank01/gun18_c
        PortShot(j, a, t / 30.0 + 1, PI_F, 1, bullet09_R, 6, 1, 2, 0.8);
        return;
    }
    if (t <= 180) {
        if (t % 20 == 0) PlaySe(extraSounds[2]); // cursor/power11
        ChargeFlash(j, j->y, 2);
    }
    if (t == 200)
        SpawnEnemyLaser(j, 0, -16, DegToRad(currentStage == REVIVAL_STAGE ? 270 : 90), 10, 240, 0,
                        0.8);
}

// kStep and kImages are indexed by gameMode directly. Rain falls on step multiples from 81 to 369:
// a step of 24 gives 12 shots (96 to 360) and a step of 4 gives 72.
void Stage2BossJointFountain(CMover* j) {
    if (!Stage2BossJointFollow(j)) return;
    const int32_t t = TakeTimer(j);
    Open(j, t > 50);
    static constexpr int32_t kStep[3] = {24, 9, 4};
    static ImageHandle* const kImages[3] = {bullet31, bullet13_R, bullet54};
    if (t < 81 || t > 369 || t % kStep[gameMode] != 0) return;
    PlaySe(enemyFireSounds[4]);
    RainShot(j, kImages[gameMode]);
}

void Stage2BossJointStreams(CMover* j) {
    if (!Stage2BossJointFollow(j)) return;
    const int32_t t = TakeTimer(j);
    if (gameMode == MODE_ORIGINAL) StreamsOriginal(j, t);
    else StreamsWindowed(j, t);
}

void Stage2BossJointSweep(CMover* j) {
    if (!Stage2BossJointFollow(j)) return;
    const int32_t t = TakeTimer(j);
    OpenStage2BossJoint(j);
    if (t >= 41 && t <= 219) {
        if (t % 20 == 0 && j->serial % 4 == 0) PlaySe(extraSounds[2]);
        ChargeFlash(j, j->y - 18, 1.5);
    }
    if (t < 221 || t > 1239) return;
    const CMover* root = FindStage2BossArmRoot(j);
    const bool right = IsRight(root);
    const bool upper = ArmClassOf(root->angle) == ARM_UPPER;
    // e is a narrow pick near straight down (82 to 98 degrees) and f is a wide one (62 to 118).
    const double e = DegreeTable[RandomRange(82, 98)].rad;
    const double f = DegreeTable[RandomRange(62, 118)].rad;
    // The sweep angle lives in angularSpeed; the 96-step choice wins.
    if (t % 96 == 0) j->angularSpeed = (right != upper) ? e : f;
    else if (t % 30 == 0) j->angularSpeed = (right != upper) ? f : e;
    const double sweep = j->angularSpeed;
    switch (gameMode) {
    case MODE_SIMPLE:
        // Right arms fire 20 ticks after left ones in each 40-tick cycle. The three shots of a
        // volley differ only in speed: 0.4, 0.3 and 0.2, each plus t / 500.
        if (t % 40 != (right ? 20 : 0)) break;
        PlaySe(enemyFireSounds[4]);
        for (int k = 0; k < 3; k++)
            PortShot(j, sweep, 0.4 - 0.1 * k + t / 500.0, DegToRad(120), 1, bullet09_RR, 6, 2, 1.5,
                     1);
        break;
    case MODE_ORIGINAL:
        // Here the cycle is 30 ticks with right arms 15 ticks behind. Each of the three layers is
        // a three-bullet fan with a 120 degree spread, and bullet size grows as 0.5 + 0.0006 t.
        if (t % 30 != (right ? 15 : 0)) break;
        PlaySe(enemyFireSounds[4]);
        for (int k = 0; k < 3; k++)
            PortShot(j, sweep, 1.4 - 0.2 * k + t / 500.0, DegToRad(120), 3, bullet09_RR, 6, 2, 1.5,
                     0.5 + 0.0006 * t);
        break;
    default:
        // Each joint fires a laser once per 100 ticks, at a phase set by its serial, so the joints
        // of one arm fire at different times. The laser is aimed from the joint's centre, not from
        // its port.
        if (t % 100 == j->serial % 30)
            SpawnEnemyLaser(j, 0, -16, AngleToShip(j->x, j->y), 10, 60, 2, 0.8);
        if (t % 20 == 0) {
            PlaySe(enemyFireSounds[4]);
            RainShot(j, bullet56);
        }
        break;
    }
}

void Stage2BossJointDestroyed(CMover* j) {
    BreakOffStage2BossPart(j, kJointDebris, Stage2BossJointDebris);
}
void Stage2BossJointDebris(CMover* j) { Stage2BossPartDebrisStep(j, kJointDebris); }

// Used by roots, joints and tips. The part keeps its position but stops taking hits and switches
// to the debris step and heated draw. age and brightness restart at 0 because the debris step
// times its small blasts by age and raises brightness every tick.
void BreakOffStage2BossPart(CMover* p, const ArmDebris& kind, MoverRoutine debris) {
    SpawnExplosion(p->x, p->y, p->vx, p->vy, kind.explosionScale, 2, 18, blast01);
    p->update = debris;
    p->draw = DrawObjectHeated;
    p->hitMode = HIT_NONE;
    p->vx = kind.driftX ? RandomRange(10, -10) / 100.0 : 0;
    p->vy = RandomRange(kind.vyHi, kind.vyLo) / 100.0;
    p->age = 0;
    p->brightness = 0;
}

// vy starts in the kind's random range and grows by gravity each tick. While it is below limit the
// part keeps falling, popping a small explosion on ticks whose age matches phase modulo period,
// anywhere in its box widened by 16. The first tick vy reaches limit ends the fall with the final
// blast, sounds and shake.
void Stage2BossPartDebrisStep(CMover* p, const ArmDebris& kind) {
    p->brightness += 1;
    p->Move(kind.marginX, 256, 256, false, false);
    p->vy += kind.gravity;
    if (p->vy < kind.limit) {
        if (p->age % kind.period != kind.phase) return;
        const int32_t dx = RandomRange(p->boxRight + 16, -p->boxLeft - 16);
        const int32_t dy = RandomRange(p->boxBottom + 16, -p->boxTop - 16);
        const int32_t period = RandomRange(1, 3);
        const double s = RandomRange(5, 2) / 10.0;
        SpawnExplosion(p->x + dx, p->y + dy, 0, -3, s, period, 18, blast01);
        ScatterParticlesXY(p->x + dx, p->y + dy, 8, 8, 1, 1, 1, hahen_silver, 1, 2);
        return;
    }
    p->Vanish();
    PlaySe(blastSounds[2]);  // middleEnemy01/bom13_c
    PlaySe(blastSounds[5]);  // zakoTank02/bom19_a
    PlaySe(blastSounds[16]); // middleEnemy03/bom31_b
    SpawnExplosionBurst(p->x, p->y, p->vx, p->vy, 17);
    SpawnEffect(p->x, p->y, redRing, 5, 17, 0.5, EffectGrowFade);
    SpawnEffectBright(p->x, p->y, redRing, 4, 17, 0.15, EffectBurst);
    SpawnEffectBright(p->x, p->y, redRing, 4, 17, 0.3, EffectBurst);
    ScatterParticlesXY(p->x, p->y, 5, 5, 1, 1, 1, hahen_silver, 1, 8);
    StartScreenShake(10, 4);
}

// The claw-like tips of the stage 2 boss's six arms. A tip shoots out until
// it grips a side wall, rides the scrolling ground, throws itself back
// across once it has crept past its root, is torn loose when the body lifts
// off and launched again when it drops; in the phase-2 cycle the two lower
// tips hang free and dive into the ground in the slams, throwing up bullet
// fountains. Tips take no damage and break off with the wreck.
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
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/stage2_objects.h"

// Declared outside the anonymous namespace, so other files can name kTipDebris. Tips break off
// with it the way roots and joints break off with their own values.
const ArmDebris kTipDebris{1.5, true, -15, -40, 2048, 0.004, 1.1, 6, 0};

namespace {

constexpr int32_t REVIVAL_STAGE = 5;
// Tips are HIT_ARMOURED with this life, and nothing in these routines forwards a tip's damage to
// the body.
constexpr int32_t TIP_LIFE = 5000000;
// SpawnStage2BossArmTip needs this many free pool slots before it allocates anything, one for each
// part it creates.
constexpr int32_t ARM_SLOTS = 4;     // three joints and the tip
// Stage2BossTipHold zeroes boxBottom on the first tick a tip is torn loose, so the tearing sound
// plays once, and restores it while the tip rides its root in the drop.
constexpr int32_t LANDING_FLAG = 20; // the box's bottom half extent, set again at each landing
// A gripping tip never throws before this age, however far the ground has carried it.
constexpr int32_t THROW_AGE = 250;
// Tips strike a wall when their centre comes within 15 of it, and grip at 185 or 535, each 15
// inside a wall. 360 is halfway between the walls. A diving tip meets the ground once its centre
// passes 465.
constexpr double LEFT_WALL = 170, RIGHT_WALL = 550, GROUND = 480;

bool Revival() { return currentStage == REVIVAL_STAGE; }
// A tip's target is its root, set at spawn, and the root's parent is the body.
CMover* Root(const CMover* t) { return t->target; }
CMover* Body(const CMover* t) { return t->target->parent; }
// The side flag set when the tip spawns: ARM_SIDE_RIGHT if it started right of the body's x, 0
// otherwise.
bool IsRight(const CMover* t) { return t->angularSpeed == ARM_SIDE_RIGHT; }
ArmClass ClassOf(const CMover* t) { return ArmClassOf(Root(t)->angle); }

void PlayTwice(SoundHandle s) {
    PlaySe(s);
    PlaySe(s);
}

// Turns the tip along the line from the given point through the tip, so the claw points away from
// that point.
void TurnFrom(CMover* t, double x, double y) {
    TurnStage2BossPartToward(t, AngleFromTo(x, y, t->x, t->y));
}

// Limits the frame chosen by the last turn to lo through hi.
void HoldDirection(CMover* t, int32_t lo, int32_t hi) {
    t->imageIndex = std::clamp(t->imageIndex, lo, hi);
}

// Out along the root's direction again, growing from the next step.
void ExtendAlongRoot(CMover* t) {
    PlayTwice(enemySounds[1]); // mecha33
    const double a = Root(t)->angle;
    t->angle = a;
    t->vx = Cos(a);
    t->vy = Sin(a);
    t->update = Stage2BossTipExtend;
    t->age = 0;
}

// Pins the tip on its wall and cuts the body's velocity to 65 percent, and the ground scroll too
// outside the revival stage. Two strikes in a row leave about 42 percent.
void WallStrike(CMover* t) {
    CMover* b = Body(t);
    SpawnExplosionBurst(t->x, t->y, t->vx, t->vy, 17);
    PlaySe(blastSounds[12]); // middleEnemy02/bom20_c
    ScatterParticles(t->x, t->y, 8, 1, 1, 1, hahen_copper, 1, 10);
    StartScreenShake(12, 3);
    t->vx = t->vy = 0;
    t->update = Stage2BossTipHold;
    b->vx *= 0.65;
    b->vy *= 0.65;
    if (!Revival()) gameWorld.stageContext.scrollVY *= 0.65;
    SpawnEffect(t->x, t->y, redRing, 3, 17, 0.4, EffectGrowFade);
    SpawnEffectBright(t->x, t->y, redRing, 4, 17, 0.2, EffectBurst);
}

// Sends a tip out again from its root after the drop, with speed set by the arm class: a lower arm
// at 90 degrees leaves at vy 24, and a side arm at 0 degrees at vx 5 with vy 6. The body's timer
// counts upper launches; the second one moves the body to Stage2BossLanded and resets its timer.
void Launch(CMover* t) {
    CMover* root = Root(t);
    CMover* b = root->parent;
    PlayTwice(enemySounds[1]);
    t->x = root->x;
    t->y = root->y;
    const double a = t->angle = root->angle;
    switch (ClassOf(t)) {
    case ARM_LOWER:
        t->vx = 5 * Cos(a);
        t->vy = 24 * Sin(a);
        break;
    case ARM_UPPER:
        t->vx = 12 * Cos(a);
        t->vy = 8 * Sin(a);
        if (++b->timer == 2) { // the second upper tip lands the body
            b->update = Stage2BossLanded;
            b->timer = 0;
        }
        break;
    default:
        t->vx = 5 * Cos(a);
        t->vy = 5 * Sin(a) + 6;
        break;
    }
    // 21 is already past Extend's threshold of 20, so the speed grows by a tenth from the first
    // tick.
    t->age = 21; // growing from the first step
    t->update = Stage2BossTipExtend;
}

// vx would bring the tip to the body's x in 35 to 45 ticks, but Swing adds 0.2 per tick back
// toward the tip's own side. For example, a tip at x = 520 thrown at a body at 360 over 40 ticks
// starts at vx -4, stops after 20 ticks, then swings back. vy is 1.5 to 2.5 downward, or upward in
// the revival stage.
void Throw(CMover* t) {
    const CMover* b = Body(t);
    const double steps = RandomRange(450, 350) / 10.0;
    t->vx = (b->x - t->x) / steps;
    t->vy = (Revival() ? RandomRange(-25, -15) : RandomRange(25, 15)) / 10.0;
    t->update = t->x >= 360 ? Stage2BossTipSwingRight : Stage2BossTipSwingLeft;
    t->timer = 0;
}

// The fan a thrown tip fires into the field on striking its wall.
void StrikeFan(CMover* t, bool right) {
    const double angle = right ? PI_F : 0;
    if (gameMode == MODE_ORIGINAL) {
        const int32_t count = RandomRange(5, 4);
        const double speed = RandomRange(25, 15) / 10.0;
        FireBehaviourFan(t->x, t->y, angle, speed, count, 0.488692191, bullet18, right ? 1 : 4, 1,
                         1.5, 0, t, 1, BulletMoveHooked, 1, 1, false);
    } else if (gameMode == MODE_UNLIMITED) {
        struct Wave {
            int32_t speedHi, speedLo;
            ImageHandle* images;
        };
        for (const Wave w : {Wave{30, 25, bullet18}, Wave{20, 15, bullet55}}) {
            const int32_t count = RandomRange(12, 10);
            const double speed = RandomRange(w.speedHi, w.speedLo) / 10.0;
            FireBehaviourFan(t->x, t->y, angle, speed, count, 0.314159265, w.images, 1, 1, 1.5, 0,
                             t, 1, BulletMoveHooked, 1, 1, false);
        }
    }
}

// While the tip is past its root on its own side, it faces away from the root with its frame kept
// at 20 or above on the right and 12 or below on the left. A strike counts only from the fifth
// tick of the swing on, so a tip thrown from near its wall does not strike at once.
void Swing(CMover* t, bool right) {
    const CMover* root = Root(t);
    if (right ? t->x > root->x : t->x < root->x) {
        TurnFrom(t, root->x, root->y);
        if (right) t->imageIndex = std::max(t->imageIndex, 20);
        else t->imageIndex = std::min(t->imageIndex, 12);
    }
    t->vx += right ? 0.2 : -0.2;
    t->Move(2048, 512, 512, false, true);
    if (!Stage2BossTipCommon(t)) return;
    t->timer++;
    if (t->timer < 5 || (right ? t->x + 15 <= RIGHT_WALL : t->x - 15 >= LEFT_WALL)) return;
    SpawnExplosionBurst(t->x, t->y, t->vx, t->vy, 17);
    SpawnEffect(t->x, t->y, redRing, 3, 17, 1, EffectGrowFade);
    SpawnEffectBright(t->x, t->y, redRing, 4, 17, 0.15, EffectBurst);
    PlaySe(blastSounds[12]);
    ScatterParticles(t->x, t->y, 8, 1, 1, 1, hahen_copper, 1, 16);
    StartScreenShake(10, 2);
    t->update = Stage2BossTipHold;
    t->timer = 0;
    const MoverRoutine state = Body(t)->update;
    // No fan is fired during Stage2BossPhase3Hover or Stage2BossRoam, nor from a tip that strikes
    // at y 340 or more.
    if (state == Stage2BossPhase3Hover || state == Stage2BossRoam || t->y >= 340) return;
    StrikeFan(t, right);
}

// The free tip that does not dive in a single slam follows the body.
void Sway(CMover* t, double limit, double factor) {
    const CMover* root = Root(t);
    const CMover* b = root->parent;
    if (b->speed > limit) {
        t->vx = b->vx * factor;
        t->vy = b->vy * factor;
        return;
    }
    const int32_t a = t->age % 120;
    const double x = a < 40 ? root->x + 20 : a >= 80 ? root->x - 20 : root->x;
    AccelerateToward(t, x, a < 40 || a >= 80 ? root->y : root->y + 30, 3, 0.1);
}

// Per-slam settings read by Charge; the first two values go to ScatterSparks.
struct Dive {
    double sparkFactor, sparkFriction;
    double limit;    // the body's speed from which it dives
    double x, top;   // x of the ground point and the dive's top speed
    double holdDx;   // where it waits above its root
};

// At body timer 120 it lays danger marks 64 pixels apart, from 128 to 448 below the tip. In the
// double slam the long column moves 64 pixels inward and a shorter column reaching 320 goes under
// the tip. Until the body moves faster than d.limit, the tip waits 40 above its root, offset by
// holdDx; after that it accelerates toward d.x on the ground at up to d.top.
void Charge(CMover* t, const Dive& d, bool doubleSlam) {
    const CMover* root = Root(t);
    const CMover* b = root->parent;
    if (b->timer == 120) {
        if (!doubleSlam) {
            for (int k = 2; k <= 7; k++) SpawnDangerMark(t->x, t->y + 64 * k, 45);
        } else {
            const double side = IsRight(t) ? -64 : 64;
            for (int k = 2; k <= 7; k++) SpawnDangerMark(t->x + side, t->y + 64 * k, 45);
            for (int k = 2; k <= 5; k++) SpawnDangerMark(t->x, t->y + 64 * k, 45);
        }
    }
    if (t->age % 2 == 0) PlaySe(enemyFireSounds[0]); // middleEnemy01/hit10_b
    t->draw = DrawStage2BossTipGlow;
    ScatterSparks(t->x, t->y, d.sparkFactor, d.sparkFactor, d.sparkFriction, d.sparkFriction, 1,
                  particle03, 4, false);
    if (b->speed > d.limit) AccelerateToward(t, d.x, GROUND, d.top, 1);
    else AccelerateToward(t, root->x + d.holdDx, root->y - 40, 3, 0.1);
}

// Three columns 15 pixels apart each fire column bullets at 266 to 274 degrees, and the centre
// adds twice that many at 267 to 273. That gives 160 bullets in all, or 320 in MODE_UNLIMITED,
// each with its own size, speed and ay. MODE_UNLIMITED also adds 19 lasers 10 degrees apart from
// 180 to 360, a half circle over the upper side.
void Fountain(CMover* t) {
    if (gameMode == MODE_SIMPLE) return;
    const bool unlimited = gameMode == MODE_UNLIMITED;
    ImageHandle* const images = unlimited ? bullet46 : bullet31;
    const auto shots = [&](double x, int32_t count, int32_t degHi, int32_t degLo) {
        for (int32_t i = 0; i < count; i++) {
            const double ay = RandomRange(110, 70) / 1000.0;
            const double size = RandomRange(120, 60) / 100.0;
            const double speed = (unlimited ? RandomRange(130, 60) : RandomRange(100, 20)) / 10.0;
            const double angle = DegreeTable[RandomRange(degHi, degLo)].rad;
            FireBehaviourBullet(x, t->y + 10, angle, speed, images, 4, 1, 3, 0, t, size,
                                BulletMoveAccel, 0, ay, false);
        }
    };
    const int32_t column = unlimited ? 64 : 32;
    for (int c = 0; c < 3; c++) shots(t->x - 15 + 15 * c, column, 274, 266);
    shots(t->x, 2 * column, 273, 267);
    if (!unlimited) return;
    for (int k = 0; k <= 18; k++)
        SpawnStandaloneEnemyLaser(static_cast<int32_t>(t->x), static_cast<int32_t>(t->y + 16),
                                  DegToRad(180 + 10 * k), 4, 50, 1, 1);
}

// Tells the body through Stage2BossSlamImpact and lifts the tip 20 pixels with vy -1. It then
// returns the tip to Stage2BossTipHold with the plain draw, which ends the glow, and throws up the
// fountain.
void GroundImpact(CMover* t) {
    SpawnExplosionBurst(t->x, t->y, t->vx, -1, 17);
    PlaySe(blastSounds[12]);
    PlaySe(blastSounds[11]); // middleEnemy02/don03
    PlaySe(blastSounds[11]);
    PlaySe(blastSounds[5]); // zakoTank02/bom19_a
    ScatterParticles(t->x, t->y, 8, 1, 1, 1, hahen_copper, 1, 10);
    StartScreenShake(24, 5);
    Stage2BossSlamImpact(Body(t));
    t->vx = 0;
    t->vy = -1;
    t->update = Stage2BossTipHold;
    t->y -= 20;
    t->draw = DrawStage2BossPart;
    PlaySe(enemyFireSounds[4]); // bosu27
    SpawnEffect(t->x, t->y, redRing, 5, 17, 1.5, EffectGrowFade);
    for (const double s : {0.5, 0.25, 0.25})
        SpawnEffectBright(t->x, t->y, redRing, 4, 17, s, EffectBurstSlow);
    Fountain(t);
}

// Tips are told apart by their onDestroyed handler. A broken-off tip keeps that handler, so the
// debris update is excluded as well. The root's parent must be the given body.
bool IsLiveTipOf(const CEnemy& e, const CMover* body) {
    return e.IsActive() && e.onDestroyed == Stage2BossTipDestroyed &&
           e.update != Stage2BossTipDebris && e.target && e.target->parent == body;
}

} // namespace

void SpawnStage2BossArmTip(CMover* root, double a, int32_t delay) {
    // Made whole or not at all: a chain with a gap would leave links
    // pointing at nothing.
    if (CountActive(gameWorld.airEnemies) > static_cast<int32_t>(std::size(gameWorld.airEnemies)) -
                                                ARM_SLOTS)
        return;
    CEnemy* t = AllocObject(gameWorld.airEnemies, true);
    CMover* b = root->parent;
    // The tip starts on the root, moving at 0.5 along a. Extend turns it away from the body and
    // grows its speed once age passes 20.
    t->Init(root->x, root->y, 0.5 * Cos(a), 0.5 * Sin(a), arm_tip);
    t->boxLeft = t->boxRight = t->boxTop = t->boxBottom = LANDING_FLAG;
    t->SetLife(TIP_LIFE);
    t->hitMode = HIT_ARMOURED;
    t->maxLocks = 0;
    t->scoreValue = 0;
    t->scoreValue2 = 400;
    t->itemDrops = 0;
    t->layer = ArmClassOf(a) == ARM_LOWER ? 18 : 17;
    t->fade = delay; // the draws do not read it
    t->target = root;
    TurnStage2BossPartToward(t, a);
    t->update = Stage2BossTipExtend;
    t->draw = DrawStage2BossPart;
    t->onDestroyed = Stage2BossTipDestroyed;
    PlayTwice(enemySounds[1]);
    CMover* link = root;
    // Builds the chain root, joint, joint, joint, tip through target, with parent pointing back.
    // The tip's own target is its root, not a next link.
    for (int i = 0; i < 3; i++) link = SpawnStage2BossJoint(link);
    link->target = t;
    t->parent = link;
    // Taken while the tip still sits on its root, so the flag gives the root's side.
    t->angularSpeed = t->x > b->x ? ARM_SIDE_RIGHT : 0;
    t->ownerList->remove(t);
    if (ArmClassOf(a) == ARM_UPPER) t->ownerList->push_front(t);
    else t->ownerList->push_back(t);
    if (Revival()) t->layer = 1;
}

// Every tip routine runs this after moving. It shares hit flashes with the body and applies the
// body states that override any tip routine. It returns false when the tip vanished or broke off
// this tick, and the caller must then stop.
bool Stage2BossTipCommon(CMover* t) {
    CMover* root = Root(t);
    CMover* b = root->parent;
    if (t->hitFlash) b->hitFlash = 1;
    else if (b->hitFlash) t->hitFlash = 1;
    if (Revival()) {
        t->hitMode = gameWorld.stageContext.scrollY < 650 ? HIT_NONE : HIT_ARMOURED;
        if (!b->IsActive() || b->images != boss_main) {
            t->Vanish();
            return false;
        }
    }
    const MoverRoutine state = b->update;
    // In Stage2BossPhase2Damaged a tip still flying out stops and holds where it is.
    if (state == Stage2BossPhase2Damaged && t->update == Stage2BossTipExtend)
        t->update = Stage2BossTipHold;
    if (state == Stage2BossWreck) {
        t->onDestroyed(t);
        return false;
    }
    // In Stage2BossPhase3Damaged lower tips are pulled toward their roots at a top speed of 2,
    // unless they are already extending. At body timer 299 they are sent out again.
    if (state == Stage2BossPhase3Damaged && ClassOf(t) == ARM_LOWER) {
        // The lower tips are called back to their roots and sent out again.
        t->draw = DrawStage2BossPart;
        if (t->update != Stage2BossTipExtend) AccelerateToward(t, root->x, root->y, 2, 0.02);
        if (b->timer == 299) ExtendAlongRoot(t);
    }
    return true;
}

// After age 20 the speed grows by a tenth each tick; for example, 1 becomes about 2.6 ten ticks
// later.
void Stage2BossTipExtend(CMover* t) {
    const CMover* b = Body(t);
    TurnFrom(t, b->x, b->y);
    t->Move(2048, 2048, 2048, false, true);
    if (t->age > 20) {
        t->vx *= 1.1;
        t->vy *= 1.1;
    }
    // Only x is tested: the tip always reaches a wall.
    if (t->x + 15 > RIGHT_WALL || t->x - 15 < LEFT_WALL) WallStrike(t);
    Stage2BossTipCommon(t);
}

// Slides the tip to 15 inside its nearer wall at up to 10 per tick. While the root is between the
// walls, it turns the tip away from the root and keeps its frame in the wall-facing range. Returns
// Stage2BossTipCommon's result.
bool Stage2BossTipGrip(CMover* t) {
    const CMover* root = Root(t);
    MoveToward(t, t->x < 360 ? 185 : 535, t->y, 10);
    if (root->x > LEFT_WALL && root->x < RIGHT_WALL) TurnFrom(t, root->x, root->y);
    if (t->x > 360) HoldDirection(t, 22, 27);
    else HoldDirection(t, 5, 10);
    t->Move(2048, 512, 512, true, true); // riding on the scrolling ground
    return Stage2BossTipCommon(t);
}

// Dispatches on the body's state. A branch that swaps update takes effect on the next tick.
void Stage2BossTipHold(CMover* t) {
    CMover* root = Root(t);
    CMover* b = root->parent;
    const MoverRoutine state = b->update;
    // During the fan volley, with the body at y 220 or lower, the tip only grips. Higher up, the
    // state falls through to the last branch, where the tip may also throw.
    if (state == Stage2BossFanVolley && b->y >= 220) {
        Stage2BossTipGrip(t);
    } else if (state == Stage2BossLiftOff) {
        // Within 140 pixels below its root the tip still grips. Further down it is torn loose and
        // dragged with the body, 7 per tick faster toward the middle.
        if (t->y - root->y <= 140) {
            Stage2BossTipGrip(t);
            return;
        }
        // Torn from the wall and dragged along.
        if (t->boxBottom == LANDING_FLAG) {
            for (int i = 0; i < 3; i++) PlaySe(enemySounds[5]); // middleBoss02/mecha31
            t->boxBottom = 0;
        }
        TurnFrom(t, root->x, root->y);
        t->vx = b->vx + (t->x > 360 ? -7 : 7);
        t->vy = b->vy;
        t->Move(2048, 2048, 1024, false, true);
        Stage2BossTipCommon(t);
    } else if (state == Stage2BossDrop) {
        // While the dropping root is above y 140, the tip rides on it and gets its landing flag
        // back. On the first tick the root is lower, the tip is launched.
        if (root->y < 140) { // riding on the root
            t->boxBottom = LANDING_FLAG;
            t->x = root->x;
            t->y = root->y;
            TurnStage2BossPartToward(t, root->angle);
        } else {
            Launch(t);
        }
        Stage2BossTipCommon(t);
    } else if (state == Stage2BossLanded) {
        Stage2BossTipGrip(t);
    } else if (state == Stage2BossArmCycle && t->fade == 0) {
        t->vx = IsRight(t) ? -1 : 1;
        t->vy = IsRight(t) ? -1.2 : -1;
        t->update = Stage2BossTipFree;
        Stage2BossTipCommon(t);
    } else {
        // A throw needs a tip still gripping after the common checks, a body outside the muzzle
        // barrage, and an age of at least THROW_AGE.
        if (!Stage2BossTipGrip(t) || t->update != Stage2BossTipHold ||
            state == Stage2BossMuzzleBarrage || t->age < THROW_AGE)
            return;
        // Once the ground has carried it past its root by the delay, it
        // throws itself back across.
        const double delay = t->fade;
        // For example, a side tip with fade 30 throws once the ground has carried it more than 30
        // pixels above its root, and a lower tip with fade 0 throws as soon as it is above. In the
        // revival stage the test is mirrored below the root.
        if (Revival() ? root->y + delay < t->y : root->y - delay > t->y) Throw(t);
    }
}

void Stage2BossTipSwingRight(CMover* t) { Swing(t, true); }
void Stage2BossTipSwingLeft(CMover* t) { Swing(t, false); }

// The tip faces away from a point 40 out from its root and 100 above it. In the arm cycle its
// speed is capped at 2 downward and 2 sideways, and it circles below its root every 90 ticks. The
// fan volley sends it back out along its root. In the slams it charges or sways, then meets the
// ground.
void Stage2BossTipFree(CMover* t) {
    const CMover* root = Root(t);
    const CMover* b = root->parent;
    const bool right = IsRight(t);
    TurnFrom(t, root->x + (right ? 40 : -40), root->y - 100);
    const MoverRoutine state = b->update;
    if (state == Stage2BossArmCycle) {
        t->vy = std::min(t->vy, 2.0);
        t->vx = std::clamp(t->vx, -2.0, 2.0);
        const int32_t a = t->age % 90;
        if (a < 30) AccelerateToward(t, root->x + 20, root->y + 10, 2, 0.05);
        else if (a >= 60) AccelerateToward(t, root->x - 20, root->y - 10, 2, 0.05);
        else AccelerateToward(t, root->x, root->y + 30, 2, 0.05);
        t->Move(2048, 2048, 2048, false, true);
        Stage2BossTipCommon(t);
        return;
    }
    if (state == Stage2BossFanVolley) {
        ExtendAlongRoot(t);
        t->Move(2048, 2048, 2048, false, true);
        Stage2BossTipCommon(t);
        return;
    }
    if (state == Stage2BossRightSlam) {
        // In a right slam the right tip dives to x 420 and the left tip sways; the left slam
        // mirrors this with the left tip diving to x 300.
        if (right) Charge(t, {1, 0.9f, 4.5, 420, 24, 15}, false);
        else Sway(t, 4.5, 1.2);
    } else if (state == Stage2BossLeftSlam) {
        if (right) Sway(t, 5, 1.1);
        else Charge(t, {0.8, 0.95f, 5, 300, 25, -15}, false);
    } else if (state == Stage2BossDoubleSlam) {
        // Both tips dive in the double slam. Each aims 20 pixels inward of where it is now, so the
        // target moves with the tip and keeps pulling it inward.
        Charge(t, {1, 0.99f, 6, right ? t->x - 20 : t->x + 20, right ? 27.0 : 26.0, 0}, true);
    }
    t->Move(2048, 2048, 2048, false, true);
    if (!Stage2BossTipCommon(t)) return;
    // The ground test follows whichever branch ran above.
    if (t->y + 15 > GROUND) GroundImpact(t);
}

void DrawStage2BossTipGlow(CMover* t) {
    DrawObjectDamaged(t);
    // The glow strengthens with the body's timer, starting at 30 and rising by 2 per tick, and
    // stops at 250 from timer 110 on.
    SetBlendMode(BLEND_ADD_LIGHT, std::min(2 * Body(t)->timer + 30, 250));
    DrawImageRotatedF(static_cast<float>(t->x), static_cast<float>(t->y + 20), 1, 0, redRing[5], 1,
                      0); // blastLight380
    SetBlendMode(BLEND_OPAQUE, 0);
}

void Stage2BossTipDestroyed(CMover* t) {
    BreakOffStage2BossPart(t, kTipDebris, Stage2BossTipDebris);
}
void Stage2BossTipDebris(CMover* t) { Stage2BossPartDebrisStep(t, kTipDebris); }

// Counts the live tips of the body whose root angle falls in the given class.
int32_t CountStage2BossTips(const CMover* body, ArmClass arms) {
    int32_t n = 0;
    for (const CEnemy& e : gameWorld.airEnemies)
        n += IsLiveTipOf(e, body) && ArmClassOf(e.target->angle) == arms;
    return n;
}

// side is compared with the tips' side flag, so pass ARM_SIDE_RIGHT or 0.
bool HasStage2BossLowerTip(const CMover* body, double side) {
    for (const CEnemy& e : gameWorld.airEnemies)
        if (IsLiveTipOf(e, body) && ArmClassOf(e.target->angle) == ARM_LOWER &&
            e.angularSpeed == side)
            return true;
    return false;
}

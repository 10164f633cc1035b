// The stage 2 mid-boss's gatling core and its two arms. The core sprays
// in the body's spray phase and must go first; the arms let go in phase 2,
// tumble, unfold into flying pods with a cannon each and fly their loops.
// Every part breaks off in flames when the body dies.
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
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/boss_effects.h"
#include "stages/stage2_objects.h"

namespace {

// Barrel points of the six-barrelled core by barrel and current image.
constexpr int8_t kBarrelX[6][10] = {
    {0, -8, -15, -20, -23, -25, -23, -20, -15, -8},  {21, 16, 10, 2, -5, -12, -18, -22, -25, -24},
    {21, 24, 24, 23, 18, 13, 5, -3, -10, -17},       {0, 8, 14, 20, 23, 25, 24, 20, 15, 7},
    {-22, -17, -10, -3, 5, 12, 18, 23, 24, 24},      {-21, -24, -24, -23, -18, -12, -5, 2, 10, 16},
};
// Same layout as kBarrelX. Its ten columns match the core's imageCount of 10 set in
// SpawnStage2MidBossCore, so Spray's lookup by imageIndex stays in range.
constexpr int8_t kBarrelY[6][10] = {
    {18, 18, 20, 24, 28, 34, 38, 44, 47, 49}, {25, 22, 18, 17, 18, 19, 22, 26, 31, 37},
    {43, 38, 32, 27, 22, 19, 17, 17, 19, 21}, {48, 50, 48, 44, 39, 34, 29, 23, 20, 18},
    {42, 46, 49, 50, 50, 48, 45, 41, 35, 31}, {26, 31, 36, 41, 44, 48, 50, 50, 49, 45},
};

// Steps the core's timer must pass between spin changes. ChangeSpin zeroes that timer, so each
// change also needs image 0 and another 50+ steps.
constexpr int32_t SPIN_CHANGE_STEPS = 50;

CMover* Body(const CMover* part) { return part->parent; }
// Parts notice the body's death by comparing its update routine, not by reading a flag. The body's
// dying routine must be exactly Stage2MidBossDying for every part to react.
bool BodyDying(const CMover* part) { return Body(part)->update == Stage2MidBossDying; }

// Copies velocity, not position, so a part keeps its offset only while it moves on the same steps
// as the body.
void FollowBody(CMover* part) {
    part->vx = Body(part)->vx;
    part->vy = Body(part)->vy;
}

// The explosions of a wreck's burning: each draws its offset, scale and period.
void WreckBlast(CMover* part) {
    // The offsets are drawn from the part's box, so the blasts land over the wreck. The scale is
    // drawn in tenths, so s = 6 gives 0.6.
    const int32_t dx = RandomRange(part->boxRight, -part->boxLeft - 10);
    const int32_t dy = RandomRange(part->boxBottom, -part->boxTop - 10);
    const int32_t s = RandomRange(4, 8);
    const int32_t m = RandomRange(1, 3);
    SpawnExplosion(part->x + dx, part->y + dy, 0, -3, s / 10.0, m, 18, blast01);
}

// The brown debris of a wreck's blow-up.
void WreckDebris(CMover* part) { DebrisAround(part, hahen_brown, 10, 1, 8); }

// Runs each step while the body's code is 98. p is the body's age, so the sound repeats every 20
// ages, and a flash leaves at a random angle from 15 below the core.
void Charge(CMover* core, int32_t p) {
    if (p % 20 == 0) PlaySe(extraSounds[2]); // cursor/power11
    const int32_t g = RandomUpTo(360);
    SpawnChargeFlash(core->x, core->y + 15, DegToRad(g), 2, 0, core);
}

// Fires on every third body age, once from each of the six barrels, at that barrel's point on the
// core's current image.
void Spray(CMover* core, int32_t p) {
    if (p % 3 != 0) return;
    PlaySe(enemyFireSounds[2]); // bigTank01/gun18_c
    // The speed climbs through each 1000 ages of the body: p = 350 gives 3.5 - 2 = 1.5, or 0.5 in
    // SIMPLE.
    const double speed = p % 1000 / 100.0 - (gameMode == MODE_SIMPLE ? 3 : 2);
    const int32_t image = core->imageIndex;
    for (int i = 0; i < 6; i++) {
        const double x = core->x + kBarrelX[i][image];
        const double y = core->y + kBarrelY[i][image];
        // ORIGINAL fires one red bullet straight down (90 degrees) per barrel, UNLIMITED a
        // five-bullet fan over 35 degrees, and other modes one blue bullet.
        switch (gameMode) {
        case MODE_ORIGINAL:
            FireBulletDeg(x, y, 90, speed, bullet10_R, 4, 1, 1, 0, core, 0.5);
            break;
        case MODE_UNLIMITED:
            FireBulletFan(x, y, DegToRad(90), speed, 5, DegToRad(35), bullet10_R, 4, 1, 1, 0, core,
                          0.5, false);
            break;
        default:
            FireBulletDeg(x, y, 90, speed, bullet09_B, 4, 1, 1, 0, core, 0.5);
            break;
        }
    }
}

// The gatling's spin changes a step at a time, on image 0 and not too often.
void ChangeSpin(CMover* core, int32_t delta) {
    // Zeroing animTick starts the current image fresh at the new period. Zeroing timer makes the
    // caller wait its step limit again before the next change.
    core->animPeriod += delta;
    core->animTick = 0;
    core->timer = 0;
}

// The arm follows the body's state: held, slowing its animation while the
// core burns, then letting go.
void ArmBodyState(CMover* arm, bool left) {
    // The attached arm's behaviour is chosen by the body's routine. In any other body state this
    // leaves the arm's velocity as it was.
    const MoverRoutine state = Body(arm)->update;
    if (state == Stage2MidBossPhase1) {
        FollowBody(arm);
    } else if (state == Stage2MidBossCoreLost) {
        // Age is held at 0 here, so the Phase2 age tests count from the step the body leaves this
        // state.
        arm->age = 0;
        FollowBody(arm);
        // Slows the arm's animation by one period per change, on image 0 after 45+ steps. Past
        // period 6 the arm holds a single frame.
        if (arm->timer > 45 && arm->imageIndex == 0) ChangeSpin(arm, 1);
        if (arm->animPeriod > 6) arm->animFrames = 1;
    } else if (state == Stage2MidBossPhase2) {
        // On the first Phase2 step the arm is pushed outward and down and lifted to altitude 80.
        // After that it falls faster each step, the right arm at 0.05 against the left's 0.015.
        if (arm->age == 1) {
            arm->vx = left ? -0.2 : 0.2;
            arm->vy = 0.2;
            arm->altitude = 80;
        } else {
            arm->vy += left ? 0.015 : 0.05;
        }
        // The left arm drops longer (past age 105) than the right (past 70) before tumbling. The x
        // and y nudges line the roll images up with the arm images.
        if (arm->age > (left ? 105 : 70)) {
            arm->update = left ? Stage2MidBossArmRollLeft : Stage2MidBossArmRollRight;
            arm->images = left ? roll_L : roll_R;
            arm->animFrames = 10;
            arm->imageCount = 10;
            arm->imageIndex = 0;
            arm->animPeriod = 3;
            arm->animTick = 0;
            arm->x += left ? 22 : -20;
            arm->y += left ? -3 : -8;
            PlaySe(enemySounds[0]);   // middleEnemy01/mecha23_a
            PlaySe(directSounds[16]); // myDirect01
            PlaySe(directSounds[16]);
        }
    }
}

// Shared per-step work of an attached arm. It moves, counts the timer that spin changes wait on,
// blinks with the body's hit flash, and vanishes once the body is no longer active.
void ArmCommon(CMover* arm) {
    arm->Move(200, 500, 500, false, false);
    arm->timer++;
    arm->hitFlash = Body(arm)->hitFlash;
    if (!Body(arm)->IsActive()) arm->Vanish();
}

// ORIGINAL only: short fans while the code asks for aimed attacks, the left
// arm in the first half of each 40 steps, the right one in the second.
void ArmFire(CMover* arm, bool left) {
    const CMover* b = Body(arm);
    // Fires only while the body's attack code ends in 1.
    if (gameMode != MODE_ORIGINAL || b->timer % 10 != 1) return;
    const int32_t p = b->age;
    // On every fourth body age, the left arm fires when p % 40 is below 20 and the right when it
    // is above. So p = 16 is left, p = 24 is right, and p = 20 is neither.
    if (p % 4 != 0 || (left ? p % 40 >= 20 : p % 40 <= 20)) return;
    PlaySe(enemyFireSounds[2]);
    // Two muzzles per arm: a fires a tight 88/92-degree pair plus a faster centre shot, and b
    // fires a slower 89/91 pair.
    const double ax = arm->x + (left ? -20 : 19), ay = arm->y + (left ? 41 : 39);
    const double bx = arm->x + (left ? -40 : 38), by = arm->y + (left ? 27 : 24);
    FireBulletDeg(ax, ay, 88, 3.8, bullet08_R, 5, 2, 1, 0, arm, 1);
    FireBulletDeg(ax, ay, 92, 3.8, bullet08_R, 5, 2, 1, 0, arm, 1);
    FireBulletDeg(ax, ay, 90, 4, bullet09_R, 6, 1, 1.5, 0, arm, 0.75);
    FireBulletDeg(bx, by, 89, 3.2, bullet09_R, 6, 2, 1, 0, arm, 0.4);
    FireBulletDeg(bx, by, 91, 3.2, bullet09_R, 6, 2, 1, 0, arm, 0.4);
}

void ArmUpdate(CMover* arm, bool left) {
    if (BodyDying(arm)) {
        Stage2MidBossPartBlowOff(arm);
        return;
    }
    // The right arm moves before it takes the body's velocity, so it trails by a step.
    if (left) {
        ArmBodyState(arm, true);
        ArmCommon(arm);
    } else {
        ArmCommon(arm);
        ArmBodyState(arm, false);
    }
    // While the arm is still above y 0 it does not fire.
    if (arm->y < 0) return;
    ArmFire(arm, left);
}

// Turns a rolled arm into a pod. It gets flight images, the jet draw, a new box and a shootable
// hit mode, plus a target mark and a cannon 26 above it. Age 0 restarts the kPodLegs schedule.
void BecomePod(CMover* arm, bool left) {
    arm->animFrames = 6;
    arm->imageCount = 6;
    arm->imageIndex = 0;
    arm->animPeriod = 4;
    arm->update = left ? Stage2MidBossPodFlightLeft : Stage2MidBossPodFlightRight;
    arm->draw = DrawStage2MidBossPod;
    arm->images = base_Fly;
    arm->boxLeft = 35;
    arm->boxRight = 35;
    arm->boxTop = 35;
    arm->boxBottom = 20;
    arm->x += left ? 3 : -5;
    arm->y += left ? 1 : 2;
    arm->age = 0;
    arm->hitMode = HIT_NORMAL;
    AttachTargetMark(arm, 0, 0);
    arm->shadowImages = base_Fly_shadow;
    arm->directionIndex = 0;
    AttachStage2PartCannon(arm, 0, -26, left ? MIDBOSS_LEFT : MIDBOSS_RIGHT);
    PlaySe(enemySounds[5]); // middleBoss02/mecha31
    if (left) PlaySe(enemySounds[5]);
}

void ArmRoll(CMover* arm, bool left) {
    if (BodyDying(arm)) {
        Stage2MidBossPartBlowOff(arm);
        return;
    }
    // Unfolds into a pod once the roll animation wraps. The upward push below still applies on
    // that step.
    if (arm->AnimationWrapped()) BecomePod(arm, left);
    arm->Move(200, 200, 200, false, true);
    arm->vy -= 0.2; // it flips upward as it tumbles
}

struct Waypoint {
    double x, y, top, accel;
};
// The pods' loops, by age mod 720: the row starts at the first age given.
struct PodLeg {
    int32_t from;
    Waypoint left, right;
};
// Rows must stay in ascending from order, because PodFlight takes the last row whose from is at
// most age mod 720. For example, age 900 gives a = 180, row 160, and the left pod heads to (470,
// 90). The two sides swap targets from row to row.
constexpr PodLeg kPodLegs[] = {
    {0, {240, 155, 3, 0.1}, {470, 90, 3, 0.1}},    {120, {255, 70, 3, 0.1}, {485, 170, 3, 0.1}},
    {160, {470, 90, 4, 0.2}, {240, 155, 4, 0.2}},  {280, {485, 170, 3, 0.1}, {255, 70, 3, 0.1}},
    {320, {240, 155, 4, 0.2}, {470, 90, 4, 0.15}}, {440, {485, 170, 4, 0.15}, {255, 70, 4, 0.2}},
    {560, {470, 90, 3, 0.1}, {240, 155, 3, 0.1}},  {600, {255, 70, 4, 0.15}, {485, 170, 4, 0.15}},
};

void PodFlight(CMover* pod, bool left) {
    // Move runs before the dying check, so the pod still moves on the step it blows off.
    pod->Move(200, 200, 200, false, false);
    if (BodyDying(pod)) {
        Stage2MidBossPartBlowOff(pod);
        return;
    }
    const int32_t a = pod->age % 720;
    const PodLeg* leg = &kPodLegs[0];
    for (const PodLeg& l : kPodLegs)
        if (a >= l.from) leg = &l;
    const Waypoint& w = left ? leg->left : leg->right;
    AccelerateToward(pod, w.x, w.y, w.top, w.accel);
    pod->timer++;
    // Speeds the pod's animation back up by one period per change, on image 0 after 60+ steps,
    // down to period 1.
    if (pod->animPeriod > 1 && pod->timer > 60 && pod->imageIndex == 0) ChangeSpin(pod, -1);
}

} // namespace

// Does nothing when bosses is full. animPeriod -5 is one end of the -5..-1 range that
// Stage2MidBossCoreUpdate keeps the spin in.
void SpawnStage2MidBossCore(CMover* body, double dx, double dy) {
    CEnemy* c = AllocObject(gameWorld.bosses, false);
    if (!c) return;
    c->Init(body->x + dx, body->y + dy, 0, 0, gatring);
    c->animFrames = 10;
    c->imageCount = 10;
    c->animPeriod = -5;
    c->SetLife(60000);
    c->scoreValue = 25000;
    c->scoreValue2 = 300;
    c->itemDrops = 25;
    c->lockSightRule = 4;
    c->boxLeft = 35;
    c->boxRight = 35;
    c->boxTop = 40;
    c->boxBottom = 25;
    c->layer = 17;
    c->parent = body;
    c->update = Stage2MidBossCoreUpdate;
    c->draw = DrawObjectDamaged;
    c->onDestroyed = Stage2MidBossCoreDestroyed;
}

// Does nothing when bosses is full. Arms stay unshootable until BecomePod sets HIT_NORMAL. The
// left arm's box mirrors the right's.
void SpawnStage2MidBossArm(CMover* body, double dx, double dy, MidBossSide side) {
    CEnemy* a = AllocObject(gameWorld.bosses, false);
    if (!a) return;
    const bool left = side == MIDBOSS_LEFT;
    a->Init(body->x + dx, body->y + dy, 0, 0, left ? parts_L_V : parts_R_V);
    a->animFrames = 6;
    a->imageCount = 6;
    a->animPeriod = 1;
    a->SetLife(35000);
    a->hitMode = HIT_NONE; // out of reach while attached
    a->scoreValue = left ? 30000 : 25000;
    a->scoreValue2 = 300;
    a->itemDrops = 25;
    a->lockSightRule = 4;
    a->boxLeft = left ? 10 : 50;
    a->boxRight = left ? 50 : 10;
    a->boxTop = 50;
    a->boxBottom = 40;
    a->layer = 17; // drawn with the body
    a->shadowImages = left ? roll_L_shadow : roll_R_shadow;
    a->altitude = 0;
    a->parent = body;
    a->update = left ? Stage2MidBossArmUpdateLeft : Stage2MidBossArmUpdateRight;
    a->draw = DrawObjectDamaged;
    a->onDestroyed = Stage2MidBossArmLost;
}

// Moves with the body and reads the body's timer as its attack code. Code 98 charges, codes ending
// in 2 spray and push the spin toward -1, and any other code lets it drift back toward -5.
void Stage2MidBossCoreUpdate(CMover* c) {
    FollowBody(c);
    c->Move(200, 500, 500, false, false);
    c->hitFlash = Body(c)->hitFlash;
    if (BodyDying(c)) {
        // Draw, hit mode and life stay: the burning core can still be shot.
        c->update = Stage2MidBossCoreWreck;
        return;
    }
    if (c->y < 0) return;
    // p is the body's age, not the core's, so spray timing and speed follow the body's schedule.
    const int32_t p = Body(c)->age;
    c->timer++;
    const int32_t code = Body(c)->timer;
    if (code == MIDBOSS_CODE_CORE_CHARGE) Charge(c, p);
    if (code % 10 == 2) {
        if (c->animPeriod < -1 && c->timer > SPIN_CHANGE_STEPS && c->imageIndex == 0)
            ChangeSpin(c, 1);
        Spray(c, p);
    } else if (c->animPeriod > -5 && c->timer > SPIN_CHANGE_STEPS && c->imageIndex == 0) {
        ChangeSpin(c, -1);
    }
}

// Takes a quarter of the body's remaining life, so 200000 leaves 150000. Only a body still alive
// moves to CoreLost. The core then burns as a wreck whose end starts Phase2.
void Stage2MidBossCoreDestroyed(CMover* c) {
    CMover* b = Body(c);
    b->life -= b->life / 4;
    if (b->life > 0) b->update = Stage2MidBossCoreLost;
    SpawnExplosionBurst(c->x, c->y - 20, b->vx, b->vy, 18);
    SpawnEffect(c->x, c->y, redRing, 3, 17, 0.6, EffectGrowFade);
    for (const double s : {0.4, 0.3, 0.4, 0.3})
        SpawnEffectBright(c->x, c->y, redRing, 4, 17, s, EffectBurst);
    FlingExplosions(c, 20, 15);
    PlaySe(blastSounds[9]);  // bigTank01/don06
    PlaySe(blastSounds[10]); // bigTank01/don08
    for (const double dy : {-50.0, 0.0, 50.0})
        ScatterParticles(c->x, c->y + dy, 6, 1, 1, 1, hahen_red, 1, 10);
    CancelBullets(c, 20, 1, 1);
    StartScreenShake(10, 5);
    ScaleBox(c, 2);
    TurnIntoWreck(c, Stage2MidBossCoreWreck);
}

// Brightness climbs by 2 per step. While it is at most 255 the wreck burns, with two blasts every
// 6 ages and sound only below 200. Past 255 it blows up and vanishes.
void Stage2MidBossCoreWreck(CMover* c) {
    FollowBody(c);
    c->Move(200, 500, 500, false, true);
    if (!Body(c)->IsActive()) c->Vanish();
    WobbleX(c, 2);
    c->brightness += 2;
    if (c->brightness <= 255) {
        if (c->age % 6 == 0) {
            WreckBlast(c);
            WreckBlast(c);
            if (c->brightness < 200) PlaySe(blastSounds[5]); // zakoTank02/bom19_a
        }
        return;
    }
    CMover* b = Body(c);
    // The life check keeps a dying body from being sent back into Phase2.
    if (b->life > 0) {
        b->update = Stage2MidBossPhase2;
        b->age = 0;
    }
    c->Vanish();
    PlaySe(blastSounds[12]); // middleEnemy02/bom20_c
    SpawnExplosionBurst(c->x, c->y, c->vx, c->vy, 18);
    SpawnEffect(c->x, c->y, redRing, 3, 17, 1, EffectGrowFade);
    for (int i = 0; i < 2; i++) SpawnEffectBright(c->x, c->y, redRing, 4, 17, 0.4, EffectBurst);
    FlingExplosions(c, 50, 10);
    WreckDebris(c);
    StartScreenShake(20, 5);
}

void Stage2MidBossArmUpdateLeft(CMover* arm) { ArmUpdate(arm, true); }
void Stage2MidBossArmUpdateRight(CMover* arm) { ArmUpdate(arm, false); }
void Stage2MidBossArmRollLeft(CMover* arm) { ArmRoll(arm, true); }
void Stage2MidBossArmRollRight(CMover* arm) { ArmRoll(arm, false); }
void Stage2MidBossPodFlightLeft(CMover* pod) { PodFlight(pod, true); }
void Stage2MidBossPodFlightRight(CMover* pod) { PodFlight(pod, false); }

void DrawStage2MidBossPod(CMover* pod) {
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    // Cycles with age mod 3: scales 1, 1.5 and 2.
    const double scale = (pod->age % 3 + 2) / 2.0;
    const ImageHandle flame = flush_R[1]; // flush_B
    const auto jet = [&](double dx, double dy, int32_t degrees) {
        DrawImageRotatedF(static_cast<float>(pod->x + dx), static_cast<float>(pod->y + dy), scale,
                          DegToRad(degrees), flame, 1, 0);
    };
    jet(20, 15, 135);
    jet(-20, 15, 225);
    jet(0, 30, 180);
    // Blending is reset before the pod itself is drawn over its three jets.
    SetBlendMode(BLEND_OPAQUE, 0);
    DrawObjectDamaged(pod);
}

void Stage2MidBossArmLost(CMover* part) {
    Stage2MidBossPartBlowOff(part);
    CMover* b = Body(part);
    // Takes 40% of the remaining life, counted in hundreds: 150000 / 100 * 40 = 60000 off. The
    // first arm lost in Phase2 moves the body to Phase3, and the second, in Phase3, moves it to
    // Phase4 at age 0.
    b->life -= b->life / 100 * 40;
    ScaleBox(part, 2);
    part->KillRewarded(false);
    if (b->update == Stage2MidBossPhase2) {
        b->update = Stage2MidBossPhase3;
        Stage2MidBossAdvanceCycle(b);
    } else if (b->update == Stage2MidBossPhase3) {
        b->update = Stage2MidBossPhase4;
        b->age = 0;
    }
    CancelBullets(part, 20, 1, 1);
    StartScreenShake(10, 5);
}

// Turns a part into unshootable, heated, falling debris after a blast. It starts at image 9 with
// period -6, and its velocity is cut to a fifth.
void Stage2MidBossPartBlowOff(CMover* part) {
    const CMover* b = Body(part);
    SpawnExplosionBurst(part->x, part->y, b->vx, b->vy, 17);
    SpawnEffect(part->x, part->y, redRing, 5, 17, 0.7, EffectGrowFade);
    SpawnEffectBright(part->x, part->y, redRing, 4, 17, 0.4, EffectBurst);
    SpawnEffectBright(part->x, part->y, redRing, 4, 17, 0.3, EffectBurst);
    PlaySe(blastSounds[9]);
    PlaySe(blastSounds[10]);
    for (int i = 0; i < 2; i++) ScatterParticles(part->x, part->y, 6, 1, 1, 1, hahen_red, 1, 10);
    part->update = Stage2MidBossPartFalling;
    part->draw = DrawObjectHeated;
    part->hitMode = HIT_NONE;
    // The side comes from vx, so a part at vx 0 gets the right-hand images.
    const bool left = part->vx < 0;
    part->images = left ? roll_L : roll_R;
    part->shadowImages = left ? roll_L_shadow : roll_R_shadow;
    part->age = 0;
    part->brightness = 0;
    part->animFrames = 10;
    part->imageCount = 10;
    part->imageIndex = 9;
    part->animPeriod = -6;
    part->vx *= 0.2;
    part->vy *= 0.2;
}

void Stage2MidBossPartFalling(CMover* part) {
    part->vy += 0.04;
    if (part->imageIndex == 4) { // the tumble stops here
        part->animFrames = 1;
        part->imageCount = 1;
    }
    part->Move(200, 500, 500, false, true);
    part->altitude -= 0.2;
    // Brightness starts at 0 in Stage2MidBossPartBlowOff and gains 3 per step. It passes 255 on
    // the 86th step, when the part blows up.
    part->brightness += 3;
    if (part->brightness <= 255) {
        if (part->age % 6 == 0) {
            for (int i = 0; i < 2; i++) {
                WreckBlast(part);
                SpawnEffect(part->x, part->y, redRing, 3, 17, 1, EffectGrowFade);
            }
            if (part->brightness < 200) PlaySe(blastSounds[5]);
        }
        return;
    }
    part->Vanish();
    PlaySe(blastSounds[12]);
    SpawnExplosionBurst(part->x, part->y, part->vx, part->vy, 18);
    SpawnEffect(part->x, part->y, redRing, 5, 17, 1, EffectGrowFade);
    for (const double s : {0.5, 0.3, 0.5, 0.3})
        SpawnEffectBright(part->x, part->y, redRing, 4, 17, s, EffectBurst);
    FlingExplosions(part, 20, 10);
    WreckDebris(part);
    StartScreenShake(20, 5);
}

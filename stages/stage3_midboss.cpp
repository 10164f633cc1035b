// The stage 3 mid-boss body: a walking machine that comes in from the
// right, crushes the ground enemies in its way, walks an 840-step course of
// moves and pauses, changes phase at its damage marker and burns for 200
// steps before it blows up; unbeaten it stands from age 5001 and leaves.
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/boss_parts.h"
#include "enemies/boss_phase_markers.h"
#include "enemies/large_enemy_effects.h"
#include "platform/random.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/boss_effects.h"
#include "stages/boss_phase_entries.h"
#include "stages/stage3_objects.h"

namespace {

constexpr int32_t WALK_IN_STEPS = 100;
constexpr int32_t CRUSH_END = 250;
constexpr int32_t COURSE_STEPS = 840;
constexpr int32_t STAND_FROM = 5000; // stands once older
constexpr int32_t LEAVE_FROM = 6550; // leaves once older
constexpr int32_t DEBRIS_END = 150;
constexpr int32_t RECOVERY_STEPS = 200;
constexpr int32_t DYING_BLAST_END = 170;
constexpr int32_t DYING_GLOW_END = 200;
constexpr int32_t BLOW_UP_AGE = 201;

void SetPhase(int32_t phase) { gameWorld.stageContext.stagePhase = phase; }

// The ground enemies under its feet are crushed: no score, no items.
void CrushGroundEnemies(CMover* b) {
    for (CEnemy& e : gameWorld.groundEnemies) {
        if (!e.IsActive() || !HitBoxes(b, &e)) continue;
        e.scoreValue = 0;
        e.itemDrops = 0;
        e.onDestroyed(&e);
        StartScreenShake(2, 3);
        PlaySe(blastSounds[5]); // zakoTank02/bom19_a
    }
}

void Stand(CMover* b) {
    b->vx = 0;
    b->vy = 0;
    b->animFrames = 1;
}

// One walking step: the course's draws (ry first; rx unless only ry is
// drawn), the step toward the point, the gait and its rumble; the footstep
// countdown shares the brightness field.
struct Walk {
    double x, y, speed;
    bool randomX;
    double animPeriod = 4;
    int32_t footstep = 16;
};

void WalkToward(CMover* b, const Walk& w) {
    const int32_t ry = RandomRange(10, -10);
    const int32_t rx = w.randomX ? RandomRange(10, -10) : 0;
    MoveToward(b, w.x + rx, w.y + ry, w.speed);
    b->animFrames = 8;
    b->animPeriod = w.animPeriod;
    b->ChangeBrightness(-1);
    StartScreenShake(1, 1);
    if (b->brightness == 0) {
        PlaySe(enemySounds[10]); // insect01
        b->brightness = w.footstep;
    }
}

struct Leg {
    int32_t until; // last step of the segment within the course
    bool walks;
    Walk walk;
};
constexpr Leg kCourse[] = {
    {99, true, {240, 80, 1.4, true}},        {159, false, {}},
    {219, true, {480, 100, 1.4, true, -4}},  {279, false, {}},
    {339, true, {335, 200, 1.6, false, 4, 14}}, {409, false, {}},
    {509, true, {280, 100, 1.2, true}},      {639, false, {}},
    {689, true, {230, 180, 1.6, true}},      {839, false, {}},
};
constexpr int32_t TOWARD_335_UNTIL = 339;

void CourseStep(CMover* b) {
    const int32_t t = b->age % COURSE_STEPS;
    for (const Leg& leg : kCourse) {
        if (t > leg.until) continue;
        if (!leg.walks) {
            Stand(b);
            b->brightness = 0;
        } else if (leg.until == TOWARD_335_UNTIL && b->x < leg.walk.x) {
            Stand(b); // already past that point: it waits, footstep count kept
        } else {
            WalkToward(b, leg.walk);
        }
        return;
    }
}

constexpr BurningBlastStyle kDyingBlasts{4, 15, 10, 5, 17, 0.6};

void BlowUp(CMover* b) {
    b->Vanish();
    PlayBigBlastSe();
    FinalBlast(b, 17, 0, 1.8, 1.5, {0.5, 0.5, 0.4, 0.4}, hahen_brown);
    StartScreenShake(40, 20);
    SetPhase(PHASE_NORMAL);
    FinalBlastFlash();
}

} // namespace

void SpawnStage3MidBoss(double x, double y) {
    CEnemy* b = AllocObject(gameWorld.bosses, false);
    if (!b) return;
    b->Init(x, y, -4.5, -0.6, stage03_middleBoss_base);
    b->imageCount = 8;
    b->animFrames = 8;
    b->animPeriod = 4;
    b->shadowImages = stage03_middleBoss_shadow;
    b->altitude = 0;
    b->layer = 3;
    b->SetLife(STAGE3_MIDBOSS_LIFE);
    b->scoreValue = 25000;
    b->itemDrops = 0;
    b->maxLocks = 0; // the first lock point takes the locks
    b->timer = 0;
    b->boxLeft = 90;
    b->boxRight = 115;
    b->boxTop = 70;
    b->boxBottom = 60;
    b->update = Stage3MidBossEnter;
    b->draw = DrawObjectDamaged;
    b->onDestroyed = Stage3MidBossDeath;

    SpawnBossHpGauge(b);
    AttachStage3CannonBase(b, 0, 0);
    AttachStage3MainCannon(b, 0, 0);
    AttachShadow(b, 1.0, 3);
    AddBossPhaseMarker(b, STAGE3_MIDBOSS_NOTCH, EnterStage3MidBossPhase2);
    PlaySe(enemySounds[9]); // st03/middleBoss/unari00
    PlaySe(enemySounds[9]);
    SetPhase(PHASE_MIDBOSS);
    AttachHitPart(b, 0, 40, 64, 1, 1);
    AttachHitPart(b, 45, 50, 0, 1, 1);
    AttachHitPart(b, 90, 65, 0, 1, 1);
}

void Stage3MidBossEnter(CMover* b) {
    if (b->age < CRUSH_END) CrushGroundEnemies(b);
    if (b->age < WALK_IN_STEPS) {
        b->Move(300, 500, 500, true, true);
        if (b->age % 16 == 0) PlaySe(enemySounds[10]); // insect01
        return;
    }
    Stage3MidBossMove(b);
}

void Stage3MidBossMove(CMover* b) {
    if (b->age > STAND_FROM) Stand(b);
    else CourseStep(b);
    Stage3MidBossSmoke(b);
    b->Move(500, 500, 500, true, true);
    if (b->age > LEAVE_FROM) {
        b->Vanish(); // unbeaten: no reward
        SetPhase(PHASE_NORMAL);
    }
}

void Stage3MidBossSmoke(CMover* b) { HullDamageSmoke(b); }

void Stage3MidBossPhaseChange(CMover* b) {
    BigBlast(b, true, 10, 20);
    b->update = Stage3MidBossRecover;
    b->timer = 0;
    b->scoreValue = 50000;
    b->KillRewarded(false); // paid on the new value
}

void Stage3MidBossRecover(CMover* b) {
    Stage3MidBossMove(b);
    b->timer += 1;
    if (b->timer < DEBRIS_END && b->age % 6 == 0) HullBlastsWithDebris(b);
    if (b->timer == RECOVERY_STEPS) {
        b->update = Stage3MidBossEnter;
        b->timer = STAGE3_MIDBOSS_RECOVERED;
    }
}

void Stage3MidBossDeath(CMover* b) {
    BigBlast(b, false, 10, 2);
    TurnIntoWreck(b, Stage3MidBossDying);
    Stand(b);
    StartScreenShake(200, 1);
}

void Stage3MidBossDying(CMover* b) {
    b->brightness += 1;
    b->Move(256, 256, 256, false, false);
    if (b->age % 8 == 0) {
        SpawnFireSmoke(b->x, b->y - 60, 0, -1, 0.75, 18);
        SpawnFireSmoke(b->x, b->y + 68, 0, -1, 0.75, 18);
        SmokePuffs(b, kHullSmoke, 11, -2);
    }
    if (b->age < DYING_BLAST_END) {
        if (b->age % 30 == 20) BlastLines(b, 4, 10, 90, 20, b->age / 75.0);
        if (b->age % 5 == 0) BurningHullBlasts(b, kDyingBlasts);
    }
    if (b->age >= DYING_BLAST_END && b->age <= DYING_GLOW_END && b->age % 2 == 0)
        SpawnEffect(b->x, b->y + 15, redRing, 3, 18, (b->age - 168) / 8.0, EffectGrowFade);
    if (b->age == BLOW_UP_AGE) BlowUp(b);
}

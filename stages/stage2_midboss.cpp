// The stage 2 mid-boss body: a flying fortress that drops in, crushes the
// large enemies in its way, runs an attack cycle whose code its parts read
// from its timer, moves through four phases as it loses its core and its
// two pods, and burns for 200 steps before it blows up once.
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
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/banners_flashes.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/boss_effects.h"
#include "stages/stage2_objects.h"

namespace {

// Spawns the mid-boss body and runs its update routines, each of which writes an attack code into
// the body's timer every step; the cannons read that timer and the body's age to choose their
// patterns. Phase 1 runs a 1000-step code cycle with ring volleys. Phases 2 and 3 share a
// 1200-step cycle that differs only in the codes they pass. Phase 4 charges and then holds code 31
// with faster rings. Death hands the body to the dying routine, which keys its smoke, blasts and
// single blow-up to its age.
constexpr int32_t ENTRY_STEPS = 45;
// Phase1 returns early during entry, so crushing actually runs from age 45 to 199.
constexpr int32_t CRUSH_END = 200;
constexpr int32_t DYING_BLAST_END = 170;
// Matched with ==, so BlowUp runs on that one step, the step after the last red ring at age 200.
constexpr int32_t BLOW_UP_AGE = 201;

// A large enemy in the way is crushed: no score, no items.
void CrushLargeEnemies() {
    // Every active boss in the pool is tested against every active large enemy, not just this
    // body.
    for (CEnemy& boss : gameWorld.bosses) {
        if (!boss.IsActive()) continue;
        for (CEnemy& large : gameWorld.largeEnemies) {
            if (!large.IsActive() || !HitBoxes(&boss, &large)) continue;
            // Score and drops are zeroed before onDestroyed runs, so the destroy handler has
            // nothing to award; the shake and both sounds repeat for each enemy crushed.
            large.scoreValue = 0;
            large.itemDrops = 0;
            large.onDestroyed(&large);
            StartScreenShake(2, 4);
            PlaySe(blastSounds[11]); // middleEnemy02/don03
            PlaySe(blastSounds[12]); // middleEnemy02/bom20_c
        }
    }
}

// One ring volley from the two gun ports at the given height.
void RingVolley(CMover* b, int32_t n, double dy, double speed, double size) {
    PlaySe(enemyFireSounds[3]); // bosu26_a
    // Bullets are spaced evenly round the circle; for example, n = 10 gives 36 degrees between
    // them.
    const double spread = DegToRad(360 / n);
    // The two ports sit 115 left and 116 right of the centre, and both fire the same fan.
    for (const double dx : {-115.0, 116.0})
        FireBulletFan(b->x + dx, b->y + dy, DegToRad(90), speed, n, spread, bullet17, 4, 2, 1, 0, b,
                      size, false);
}

// The gap in steps between volleys, and the bullet count for each of the three volley slots.
struct RingSchedule {
    int32_t period;
    int32_t counts[3];
};

// Volleys on multiples of the period; the three of a 3-period cycle differ.
void RingFire(CMover* b, const RingSchedule& schedule, double speed, double size) {
    const int32_t k = schedule.period;
    if (b->age % k != 0) return;
    // The slot cycles 0, 1, 2 over three periods; with period 30, ages 630, 660 and 690 fire 10,
    // 15 and 20 bullets from heights -58, -66 and -74.
    const int32_t i = b->age % (3 * k) / k;
    RingVolley(b, schedule.counts[i], -58 - 8 * i, speed, size);
}

// The timer doubles as the attack code the cannons read, so every phase routine rewrites it each
// step.
void SetCode(CMover* b, int32_t code) { b->timer = code; }

void PhaseSmoke(CMover* b) {
    if (b->age % 3 == 0) SpawnFireSmoke(b->x, b->y + 68, 0, -2, 0.6, 18);
}

// Codes of phases 2 and 3 over a 1200-step cycle.
void PodPhaseCode(CMover* b, int32_t aimed, int32_t spray) {
    // At age 1350, a is 150, so the aimed code runs until a reaches 500, the core charge covers
    // 500 to 599, and the spray code covers 600 to 1199.
    const int32_t a = b->age % 1200;
    if (a < 150) SetCode(b, MIDBOSS_CODE_QUIET);
    else if (a < 500) SetCode(b, aimed);
    else if (a < 600) SetCode(b, MIDBOSS_CODE_CORE_CHARGE);
    else SetCode(b, spray);
}

constexpr BurningBlastStyle kDyingBlasts{3, 15, 10, 3, 17, 0.6};

void BlowUp(CMover* b) {
    b->Vanish();
    PlayBigBlastSe();
    FinalBlast(b, 17, 0, 1.8, 1.5, {0.5, 0.5, 0.4, 0.4}, hahen_brown);
    StartScreenShake(40, 20);
    // Undoes the PHASE_MIDBOSS set at spawn.
    gameWorld.stageContext.stagePhase = PHASE_NORMAL;
    FinalBlastFlash();
}

} // namespace

void SpawnStage2MidBoss(double x, double y) {
    CEnemy* b = AllocObject(gameWorld.bosses, false);
    // With no free boss slot, nothing spawns and no parts are attached.
    if (!b) return;
    b->Init(x, y, 0, 6, stage02_middleBoss_base);
    b->animFrames = 6;
    b->imageCount = 6;
    b->animPeriod = 1;
    // Must come before AttachStage2MainCannon, which copies the body's life at that moment into
    // the cannon.
    b->SetLife(STAGE2_MIDBOSS_LIFE);
    b->scoreValue = 40000;
    b->scoreValue2 = 400;
    b->itemDrops = 0;
    b->maxLocks = 0; // its lock point takes the locks
    b->angle = DegToRad(90);
    b->angularSpeed = DegToRad(5);
    b->boxLeft = 120;
    b->boxRight = 120;
    b->boxTop = 110;
    b->boxBottom = 40;
    b->layer = 17;
    // Code 0 holds until Phase1 writes its first code.
    b->timer = 0;
    b->update = Stage2MidBossPhase1;
    b->draw = DrawObjectAndPartDamaged;
    b->onDestroyed = Stage2MidBossDeath;

    SpawnBossHpGauge(b);
    AttachStage2MainCannon(b, 0, -60);
    SpawnStage2MidBossCore(b, 0, 100);
    SpawnStage2MidBossArm(b, -115, -13, MIDBOSS_LEFT);
    SpawnStage2MidBossArm(b, 116, -9, MIDBOSS_RIGHT);
    AttachHitPart(b, 0, -40, 64, 1, 1);
    b->shadowImages = stage02_middleBoss_base_shadow;
    b->directionIndex = 0;
    b->altitude = 80;
    AttachShadow(b, 0.5, 17);
    PlaySe(enemySounds[4]); // middleBoss02/mecha01
    // Stays set until BlowUp restores PHASE_NORMAL.
    gameWorld.stageContext.stagePhase = PHASE_MIDBOSS;
    AttachTargetMark(b, 0, -50);
}

void Stage2MidBossHover(CMover* b) {
    if (b->age % 120 == 0) PlaySe(enemySounds[4]);
    // 300-step loop: steps 0 to 99 head for (460, 115), 100 to 199 for (260, 140), 200 to 209 for
    // the ship with a stronger 0.05 pull, and the rest for (360, 165).
    const int32_t a = b->age % 300;
    const CMyShip& ship = gameWorld.playerShip;
    if (a < 100) AccelerateToward(b, 460, 115, 1, 0.02);
    else if (a < 200) AccelerateToward(b, 260, 140, 1, 0.02);
    else if (a < 210) AccelerateToward(b, ship.x, ship.y, 1, 0.05);
    else AccelerateToward(b, 360, 165, 1, 0.01);
    Stage2MidBossDamageSmoke(b);
    b->Move(150, 500, 500, false, false);
}

void Stage2MidBossDamageSmoke(CMover* b) { HullDamageSmoke(b); }

void Stage2MidBossPhase1(CMover* b) {
    if (b->age < ENTRY_STEPS) {
        SetCode(b, MIDBOSS_CODE_QUIET);
        b->Move(150, 500, 500, false, false);
        // The speed cut runs from age 26 to 44, nineteen steps, so vy falls to about 0.96^19,
        // roughly 46 percent, before hovering starts.
        if (b->age > 25) b->vy *= 0.96;
        return;
    }
    if (b->age < CRUSH_END) CrushLargeEnemies();
    Stage2MidBossHover(b);
    // Ring volleys run during both the core-charge window and the code 2 window, from 400 to 999.
    const int32_t a = b->age % 1000;
    if (a < 90) {
        SetCode(b, MIDBOSS_CODE_QUIET);
    } else if (a < 400) {
        SetCode(b, 1);
    } else if (a < 600) {
        Stage2MidBossRingFire(b);
        SetCode(b, MIDBOSS_CODE_CORE_CHARGE);
    } else {
        Stage2MidBossRingFire(b);
        SetCode(b, 2);
    }
}

void Stage2MidBossCoreLost(CMover* b) {
    if (b->age % 120 == 0) PlaySe(enemySounds[4]);
    SetCode(b, MIDBOSS_CODE_QUIET);
    // Pulls harder (0.05) than the hover does, with the code held quiet.
    AccelerateToward(b, 360, 220, 1, 0.05);
    Stage2MidBossDamageSmoke(b);
    b->Move(150, 500, 500, false, false);
}

void Stage2MidBossPhase2(CMover* b) {
    Stage2MidBossHover(b);
    b->directionIndex = 2; // the shadow without arms
    // The box shrinks from 120 to 60 on each side and is rewritten every step.
    b->boxLeft = 60;
    b->boxRight = 60;
    b->boxTop = 110;
    b->boxBottom = 40;
    PhaseSmoke(b);
    // Phase 3 passes 21 and 22 instead; the pod cannons switch patterns on these values.
    PodPhaseCode(b, 11, 12);
}

void Stage2MidBossPhase3(CMover* b) {
    Stage2MidBossHover(b);
    PhaseSmoke(b);
    PodPhaseCode(b, 21, 22);
}

void Stage2MidBossPhase4(CMover* b) {
    Stage2MidBossHover(b);
    PhaseSmoke(b);
    Stage2MidBossRingFireLate(b);
    // The main cannon answers the charge code with charge flashes, then code 31 with its pair
    // fans.
    SetCode(b, b->age < 200 ? MIDBOSS_CODE_CANNON_CHARGE : 31);
}

// Jumps ahead in the 1200-step cycle: before step 500 it goes to 500, the core charge, otherwise
// to 1200, the quiet start of the next cycle. For example, age 1300 becomes 500 and age 700
// becomes 1200.
void Stage2MidBossAdvanceCycle(CMover* b) { b->age = b->age % 1200 < 500 ? 500 : 1200; }

void Stage2MidBossRingFire(CMover* b) {
    static constexpr RingSchedule kOriginal{30, {10, 15, 20}};
    static constexpr RingSchedule kSimple{40, {5, 6, 7}};
    // Unlimited mode fires no rings from the body.
    if (gameMode == MODE_UNLIMITED) return;
    RingFire(b, gameMode == MODE_ORIGINAL ? kOriginal : kSimple, 1.5, 0.8);
}

void Stage2MidBossRingFireLate(CMover* b) {
    static constexpr RingSchedule kOriginal{20, {20, 24, 28}};
    static constexpr RingSchedule kSimple{40, {10, 14, 18}};
    if (gameMode == MODE_UNLIMITED) return;
    RingFire(b, gameMode == MODE_ORIGINAL ? kOriginal : kSimple, 2, 0.75);
}

void Stage2MidBossDeath(CMover* b) {
    BigBlast(b, false, 10, 2);
    TurnIntoWreck(b, Stage2MidBossDying);
    // Once the update has been swapped to Stage2MidBossDying, the wreck drifts straight down at
    // 0.5 a step.
    b->vx = 0;
    b->vy = 0.5;
    StartScreenShake(200, 1);
}

void Stage2MidBossDying(CMover* b) {
    // Brightness rises by 1 and altitude falls by 0.25 on every dying step.
    b->brightness += 1;
    b->Move(256, 256, 256, false, false);
    b->altitude -= 0.25;
    if (b->age % 8 == 0) {
        SpawnFireSmoke(b->x, b->y - 60, 0, -1, 0.75, 18);
        SpawnFireSmoke(b->x, b->y + 68, 0, -1, 0.75, 18);
        SmokePuffs(b, kHullSmoke, 11, -2);
    }
    // Below age 170, blast lines come every 30 steps with a scale of age / 75, and hull blasts
    // come every 5 steps.
    if (b->age < DYING_BLAST_END) {
        if (b->age % 30 == 20) BlastLines(b, 4, 10, 80, -20, b->age / 75.0);
        if (b->age % 5 == 0) BurningHullBlasts(b, kDyingBlasts);
    } else if (b->age <= 200) {
        // From 170 to 200, a red ring every other step, its sixth argument rising from 0.2 at age
        // 170 to 3.2 at age 200.
        if (b->age % 2 == 0)
            SpawnEffect(b->x, b->y - 55, redRing, 3, 18, (b->age - 168) / 10.0, EffectGrowFade);
    } else if (b->age == BLOW_UP_AGE) {
        BlowUp(b);
    }
}

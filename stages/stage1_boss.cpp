// The stage 1 boss body: it rises from the hatch, roams through a 2000-step
// attack cycle whose pattern code its guns read from its timer, changes
// phase when a side part is lost, and ends in a 350-step dying sequence
// that drops the boss reward.
#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/boss_parts.h"
#include "enemies/bullet_cancel.h"
#include "enemies/large_enemy_effects.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "player/boss_rewards.h"
#include "player/stars.h"
#include "presentation/banners_flashes.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/stage1_objects.h"
#include "stages/stage1_boss_guns.h"

namespace {

// The attack cycle length in steps of age; the timer carries the current window's code for the
// guns.
constexpr int32_t CYCLE = 2000;
constexpr int32_t CODE_IDLE = 99;
constexpr int32_t CODE_MOVE_RIGHT = 98;
// The boss rises untouchable up to this age, then moves toward (260, 115) until APPROACH_END.
constexpr int32_t RISE_STEPS = 400;
constexpr int32_t APPROACH_END = 440;

struct Offset {
    double dx, dy;
};
constexpr Offset kBurstPoints[5] = {{0, 0}, {-50, -50}, {-50, 50}, {50, -50}, {50, 50}};
constexpr Offset kDiagonals[4] = {{30, -30}, {-30, -30}, {30, 30}, {-30, 30}};

// Any mode other than SIMPLE and ORIGINAL gets 320000.
int32_t LifeForMode() {
    switch (gameMode) {
    case MODE_SIMPLE: return 200000;
    case MODE_ORIGINAL: return 250000;
    default: return 320000;
    }
}

// Smoke from the hull, more of it the less life is left.
void DamageSmoke(CMover* b) {
    // Runs every third step. The thresholds nest, so with 320000 max life a call spawns 4 puffs
    // below 160000, 7 below 80000 and 10 below 53333.
    if (b->age % 3 != 0) return;
    const int32_t life = b->life, max = b->maxLife;
    auto smoke = [b](double dx, double dy, double scale) {
        SpawnFireSmoke(b->x + dx, b->y + dy, 0, -2, scale, 17);
    };
    if (life < max / 2) {
        for (const double dy : {23.0, 30.0, 38.0}) smoke(15, dy, 0.15f);
        smoke(-40, 2, 0.25);
    }
    if (life < max / 4) {
        smoke(58, -75, 0.2f);
        smoke(45, 10, 0.2f);
        smoke(-60, 25, 0.2f);
    }
    if (life < max / 6) {
        smoke(58, -10, 0.2);
        smoke(-15, 35, 0.25);
        smoke(-55, -50, 0.25);
    }
}

void FinishMove(CMover* b) {
    DamageSmoke(b);
    WobbleY(b, 2);
    b->Move(512, 512, 512, false, true);
}

void Roam(CMover* b) {
    // A 300-step loop: steps 0..9 pull toward the ship at 0.05, then about 90, 100 and 100 steps
    // pull toward three fixed points at 0.01.
    const int32_t a = b->age % 300;
    const CMyShip& ship = gameWorld.playerShip;
    if (a <= 9) AccelerateToward(b, ship.x, ship.y, 1, 0.05);
    else if (a < 100) AccelerateToward(b, 360, 165, 1, 0.01);
    else if (a < 200) AccelerateToward(b, 260, 140, 1, 0.01);
    else AccelerateToward(b, 460, 115, 1, 0.01);
    FinishMove(b);
}

void MoveRight(CMover* b) {
    // The pull is fifty times Roam's pull toward its fixed points; only phase 1's move windows use
    // it.
    AccelerateToward(b, 470, 115, 1, 0.5);
    FinishMove(b);
}

void MoveLeft(CMover* b) {
    AccelerateToward(b, 250, 90, 1, 0.5);
    FinishMove(b);
}

void TireTraces(CMover* b, int32_t fade) {
    SpawnTireTrace(b->x - 50, b->y + 80, 2, fade);
    SpawnTireTrace(b->x + 50, b->y + 80, 2, fade);
}

// Phases 2 and 3 share one cycle; only the attack codes differ.
void LaterPhase(CMover* b, int32_t phase) {
    // Example: phase 2 writes 21, 22 and 23. Unlike phase 1, the move-right code holds only for
    // 700..759, nothing calls MoveRight or MoveLeft, and the body keeps roaming throughout.
    const int32_t c = b->age % CYCLE;
    const int32_t base = 10 * phase;
    if (c < 80) b->timer = CODE_IDLE;
    else if (c < 700) b->timer = base + 1;
    else if (c < 760) b->timer = CODE_MOVE_RIGHT;
    else if (c < 1400) b->timer = base + 2;
    else if (c < 1420) b->timer = CODE_IDLE;
    else if (c < 1980) b->timer = base + 3;
    else b->timer = CODE_IDLE;
    Roam(b);
    if (b->age > APPROACH_END && b->age % 3 == 0) TireTraces(b, 96);
}

void BurstsAround(CMover* b) {
    for (const Offset& p : kBurstPoints)
        SpawnExplosionBurst(b->x + p.dx, b->y + p.dy, b->vx, b->vy, 17);
}

void SilverDebris(CMover* b) {
    ScatterParticlesXY(b->x, b->y, 8, 8, 1, 1, 1, hahen_silver, 1, 5);
    for (const Offset& p : kDiagonals)
        ScatterParticlesXY(b->x + p.dx, b->y + p.dy, 5, 5, 1, 1, 1, hahen_silver, 1, 5);
}

// Blasts all over the hull while it sinks; a full lock volley as the
// killing blow also throws stars.
void DyingBlasts(CMover* b) {
    for (int i = 0; i < 2; i++) {
        // dx falls between -boxRight and boxLeft and dy between -boxBottom and boxTop; the scale
        // runs from 0.5 to 1.5.
        const int32_t dx = RandomRange(b->boxLeft, -b->boxRight);
        const int32_t dy = RandomRange(b->boxTop, -b->boxBottom);
        const double scale = RandomRange(5, 15) / 10.0;
        const int32_t period = RandomRange(1, 3);
        const double x = b->x + dx, y = b->y + dy;
        SpawnExplosion(x, y, 0, -3, scale, period, 17, blast01);
        ScatterParticlesXY(x, y, 8, 8, 1, 1, scale, hahen_red, 1, 3);
        ScatterParticlesXY(x, y, 8, 8, 1, 1, scale, hahen_brown, 1, 2);
        ScatterParticlesXY(x, y, 8, 8, 1, 1, scale, hahen_copper, 1, 2);
        // Stars come only when the last hit used at least the ship's lock capacity.
        if (b->lastHitLocks >= gameWorld.playerShip.lockCapacity) {
            const double vy = RandomRange(-50, -70) / 10.0;
            const double vx = RandomRange(30, -30) / 10.0;
            SpawnStar(x, y, vx, vy, b);
        }
        // The last blast point, where the rings of the next tenth step go.
        b->factorX = x;
        b->factorY = y;
    }
}

// The final blow at STAGE1_BOSS_DYING_STEPS. It removes the body, drops the reward, plays blast
// sounds 0 to 14 plus 17 twice, then adds rings, debris, a 30-step shake and a flash.
void BlowUp(CMover* b) {
    b->Vanish();
    DropBossReward(b->x, b->y);
    for (int i = 0; i < 15; i++) PlaySe(blastSounds[i]);
    PlaySe(blastSounds[17]); // bigTank01/bom02
    PlaySe(blastSounds[17]);
    BurstsAround(b);
    SpawnEffect(b->x, b->y, redRing, 5, 17, 2, EffectGrowFade);
    SpawnEffect(b->x, b->y, redRing, 5, 17, 1.5, EffectGrowFade);
    for (const double s : {0.5, 0.5, 0.4, 0.4})
        SpawnEffectBright(b->x, b->y, redRing, 4, 17, s, EffectBurst);
    SilverDebris(b);
    ScatterParticlesXY(b->x, b->y, 8, 8, 1, 1, 2, hahen_red, 1, 15);
    for (const Offset& p : kDiagonals)
        ScatterParticlesXY(b->x + p.dx, b->y + p.dy, 5, 5, 1, 1, 1, hahen_red, 1, 10);
    StartScreenShake(30, 20);
    SpawnScreenFlash(MakeColor(255, 164, 164), 0, 2, 17);
}

} // namespace

CMover* SpawnStage1Boss(double x, double y) {
    // Null when groundEnemies has no slot; TrySpawnBoss passes that on as false.
    CEnemy* b = AllocObject(gameWorld.groundEnemies, false);
    if (!b) return nullptr;
    b->Init(x, y, 0, 0, stage01_middleBoss_base);
    b->SetLife(LifeForMode());
    b->scoreValue = 50000;
    b->itemDrops = 50;
    b->onGround = 1;
    b->layer = 3;
    b->angle = DegToRad(90);
    b->angularSpeed = DegToRad(5);
    b->timer = 0;
    b->maxLocks = 0;
    b->boxLeft = 70;
    b->boxRight = 70;
    b->boxTop = 80;
    b->boxBottom = 70;
    // The boss starts untouchable and undrawn. Stage1BossPhase1 sets the bright draw at age 115
    // and HIT_NORMAL at 400.
    b->hitMode = HIT_NONE;
    b->brightness = 16;
    b->shadowImages = stage01_middleBoss_base_shadow;
    b->update = Stage1BossPhase1;
    b->draw = DoNothing;
    b->onDestroyed = Stage1BossDeath;

    // The parts are spawned after the body's fields are set, because they copy its life, layer,
    // onGround and draw when spawned; each gun starts with the body's full life.
    SpawnBossHpGauge(b);
    SpawnStage1BossSubCannon(b, -52, 38);
    AttachHitPart(b, -52, 40, 2, 0, 1);
    SpawnStage1BossSubCannon(b, 52, 38);
    AttachHitPart(b, 52, 40, 2, 0, 1);
    SpawnStage1BossMainCannon(b);
    AttachHitPart(b, 0, -60, 64, 0, 1);
    AttachStage1BossRightPart(b, 95, -50);
    AttachStage1BossLeftPart(b, -90, -50);
    gameWorld.stageContext.stagePhase = PHASE_BOSS;
    b->brightness = 16;
    RecordProgress(1);
    return b;
}

void Stage1BossPhase1(CMover* b) {
    if (b->age == 300) AttachTargetMark(b, 0, -40);
    // Rising stretch: the boss moves with its velocity, wobbles on both axes and brightens each
    // step after age 100.
    if (b->age < RISE_STEPS) {
        b->Move(512, 512, 512, false, true);
        WobbleX(b, 1);
        WobbleY(b, 1);
        if (b->age > 100) b->ChangeBrightness(1);
        if (b->age == 115) {
            b->draw = DrawObjectDamagedBright;
            b->altitude = 0;
            AttachShadow(b, 1, 3);
        }
        return;
    }
    // At age 400 the boss gets its normal draw and becomes hittable; the side parts copy hitMode
    // from the body each step.
    if (b->age == RISE_STEPS) {
        b->draw = DrawObjectDamaged;
        b->hitMode = HIT_NORMAL;
    }
    // Ages 400..439 ease toward (260, 115).
    if (b->age < APPROACH_END) {
        AccelerateToward(b, 260, 115, 2, 0.005);
        WobbleY(b, 2);
        b->Move(512, 512, 512, false, true);
        return;
    }
    // Phase 1 windows of c: 0..79 idle, 80..699 code 1, 700..819 move right, 820..1399 code 2,
    // 1400..1449 idle while moving left, 1450..1979 code 3, 1980..1999 idle. The first cycle
    // starts mid-window at c 440, in code 1.
    const int32_t c = b->age % CYCLE;
    if (c < 80) {
        b->timer = CODE_IDLE;
        Roam(b);
    } else if (c < 700) {
        b->timer = 1;
        Roam(b);
    } else if (c < 820) {
        b->timer = CODE_MOVE_RIGHT;
        MoveRight(b);
    } else if (c < 1400) {
        b->timer = 2;
        Roam(b);
    } else if (c < 1450) {
        b->timer = CODE_IDLE;
        MoveLeft(b);
    } else if (c < 1980) {
        b->timer = 3;
        Roam(b);
    } else {
        b->timer = CODE_IDLE;
        Roam(b);
    }
    // Tire traces with fade 96 every third step once past the approach.
    if (b->age > APPROACH_END && b->age % 3 == 0) TireTraces(b, 96);
}

void Stage1BossPhase2(CMover* b) { LaterPhase(b, 1); }
void Stage1BossPhase3(CMover* b) { LaterPhase(b, 2); }

// Jumps age to the start of the next window: c 300 gives age 700, c 900 gives 1400, and c 1500
// gives 2000, which is c 0. Age is replaced, not advanced, so the guns, which use the body's age
// as their clock, jump with it.
void SkipStage1BossCycle(CMover* b) {
    const int32_t c = b->age % CYCLE;
    b->age = c < 700 ? 700 : c < 1400 ? 1400 : 2000;
}

void Stage1BossLosePart(CMover* b, const CMover* part) {
    // A part blown up in the same pass as the body must not wake the wreck.
    if (b->update == Stage1BossDying || b->life < 1) return;
    // Phase 1 becomes 2 and phase 2 becomes 3. A loss in phase 3 keeps phase 3 but still skips the
    // window and costs life.
    if (b->update == Stage1BossPhase1) b->update = Stage1BossPhase2;
    else if (b->update == Stage1BossPhase2) b->update = Stage1BossPhase3;
    SkipStage1BossCycle(b);
    // Loses a fifth of the current life, e.g. 200000 becomes 160000.
    b->life -= b->life / 5;
    // A push of one unit of speed away from the lost part.
    const double a = AngleFromTo(part->x, part->y, b->x, b->y);
    b->vx += Cos(a);
    b->vy += Sin(a);
}

void Stage1BossDeath(CMover* b) {
    PlayBigBlastSe();
    BurstsAround(b);
    SpawnEffect(b->x, b->y, redRing, 5, 17, 1.5, EffectGrowFade);
    SpawnEffect(b->x, b->y, redRing, 5, 17, 1.5, EffectGrowFade);
    for (const double s : {0.6, 0.5, 0.5, 0.4})
        SpawnEffectBright(b->x, b->y, redRing, 4, 17, s, EffectBurst);
    SilverDebris(b);
    StartScreenShake(10, 20);
    CancelBullets(b, 2, 1, 2);
    TurnIntoWreck(b, Stage1BossDying);
    b->vx = 0;
    b->vy = 0.2;
    StartScreenShake(400, 2);
    StopMusicTrack();
}

void Stage1BossDying(CMover* b) {
    // Fade is 255 - 30 * scrollVY, e.g. 237 at scrollVY 0.6.
    if (b->age % 5 == 0)
        TireTraces(b, static_cast<int32_t>(255 - 30 * gameWorld.stageContext.scrollVY));
    b->brightness += 1;
    b->Move(1024, 1024, 1024, false, false);
    if (b->age % 6 == 0) {
        SpawnFireSmoke(b->x - 52, b->y + 40, 0, -1, 0.5, 17);
        SpawnFireSmoke(b->x + 52, b->y + 40, 0, -1, 0.5, 17);
        SpawnFireSmoke(b->x, b->y - 50, 0, -1, 0.75, 17);
    }
    // Before age 320: blast lines at ages 20, 50, ... 290 with scale age / 160 (0.125 up to about
    // 1.8), blasts every third step, and a ring at the last blast point every tenth step. Random
    // blast sounds and a white flash come every fifth step.
    if (b->age < 320) {
        if (b->age % 30 == 20) {
            for (int i = 0; i < 2; i++) {
                const double angle = DegToRad(RandomUpTo(360));
                const int32_t length = RandomRange(15, 80);
                const int32_t layer = RandomUpTo(5) == 0 ? 17 : 19;
                AttachBlastLine(b, Cos(angle) * length, Sin(angle) * length, angle,
                                b->age / 160.0, layer);
            }
        }
        if (b->age % 3 == 0) DyingBlasts(b);
        if (b->age % 10 == 0)
            SpawnEffect(b->factorX, b->factorY, redRing, 3, 17, 1, EffectGrowFade);
        const int32_t c = RandomRange(1, 3);
        // c is drawn anew from 1 to 3 each step, so this sound plays on a varying share of steps.
        if (b->age % c == 0) PlaySe(blastSounds[0]); // zakoFly01/bom25
        if (b->age % 5 == 0) {
            SpawnScreenFlash(MakeColor(255, 255, 255), 0, 127, 17);
            PlaySe(blastSounds[RandomUpTo(10)]);
        }
    } else if (b->age == STAGE1_BOSS_DYING_STEPS) {
        BlowUp(b);
    } else if (b->age % 2 == 0) {
        const double scale = (b->age - 318) / 8.0;
        SpawnEffect(b->x, b->y, redRing, 3, 18, scale, EffectGrowFade);
        const int32_t dy = RandomRange(-b->boxTop, b->boxBottom);
        const int32_t dx = RandomRange(-b->boxLeft, b->boxRight);
        SpawnEffect(b->x + dx, b->y + dy, redRing, 3, 18, scale, EffectGrowFade);
    }
}

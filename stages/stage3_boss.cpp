// The stage 3 boss body: it waits above the upper left, glides in and
// fights three phases switched by its two damage markers. Phase 1 is closed
// (its attacks beside this file); at the first notch it blasts, opens and
// mounts its core and twelve leaf pods, then drifts through a four-state
// volley cycle that the opened stage-5 hatch cannon runs as well; at the
// second notch it sinks burning into its last phase.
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
#include "enemies/boss_phase_markers.h"
#include "enemies/enemy_bullets.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/boss_effects.h"
#include "stages/boss_phase_entries.h"
#include "stages/stage3_boss_moves.h"
#include "stages/stage3_objects.h"

namespace {

constexpr int32_t ENTRY_WAIT = 150;
constexpr int32_t TARGET_MARK_AGE = 200;
constexpr int32_t OPEN_DEBRIS_END = 200;
constexpr int32_t OPEN_AFTER = 300;
constexpr int32_t VOLLEY_FROM = 100;
constexpr int32_t VOLLEY_B_STEPS = 1000;
constexpr int32_t DRIFT_STEPS = 90;
constexpr int32_t VOLLEY_A_END = 1520;
constexpr int32_t PAUSE_STEPS = 100;
// This boss's own stage, the one whose sections bring the hatch cannon, and
// the one in which this body casts no shadow.
constexpr int32_t BOSS_STAGE = 3;
constexpr int32_t HATCH_STAGE = 5;
constexpr int32_t NO_SHADOW_STAGE = 4;

bool InHatchStage() { return currentStage == HATCH_STAGE; }

void Switch(CMover* b, MoverRoutine state) {
    b->update = state;
    b->timer = 0;
}

// The hatch cannon rides the ground and leaves bottom margins below the field.
void MoveWithGround(CMover* b, int32_t marginBottom) {
    b->Move(FAR_MARGIN, FAR_MARGIN, marginBottom, true, true);
}

// Volleys of the second phase open with the same sound.
void VolleySound() {
    PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
    PlaySe(enemyFireSounds[4]);
}

// A fan of hooked bullets into the lower pool.
void HookedFan(CMover* b, double x, double y, double angle, double speed, ImageHandle* images,
               double size) {
    FireBehaviourFan(x, y, angle, speed, 15, DegToRad(24), images, 4, 1, 1.5, 0, b, size,
                     BulletMoveHooked, 0, 0, true);
}

// The integer part of factorX: 1 and 4 for each destroyed leaf pod.
int32_t PodsBonus(const CMover* b) { return static_cast<int32_t>(b->factorX); }

// The phase starts share their blast; the rest is each one's own.
void PhaseBlast(CMover* b) { BigBlast(b, true, 10, 20); }

} // namespace

void SpawnStage3Boss(double x, double y) {
    CEnemy* b = AllocObject(gameWorld.largeEnemies, false);
    if (!b) return;
    b->Init(x, y, 7, 7, stage03_boss_main01);
    b->layer = 17;
    b->SetLife(610000);
    if (gameMode == MODE_UNLIMITED) b->SetLife(650000);
    b->scoreValue = 40000;
    b->scoreValue2 = 400;
    b->itemDrops = 0;
    b->animFrames = 6;
    b->imageCount = 6;
    b->animPeriod = 2;
    b->timer = 0;
    b->boxLeft = 80;
    b->boxRight = 80;
    b->boxTop = 120;
    b->boxBottom = 20;
    b->brightness = 0;
    b->update = Stage3BossEnter;
    b->draw = DrawStage3Boss;
    b->onDestroyed = Stage3BossDeath;

    SpawnBossHpGauge(b);
    AddBossPhaseMarker(b, 200000, EnterStage3BossPhase2);
    AddBossPhaseMarker(b, 500000, EnterStage3BossPhase3);
    b->shadowImages = main01_shadow;
    b->altitude = 80;
    if (currentStage != NO_SHADOW_STAGE) AttachShadow(b, 1.0, 17);
    RecordProgress(5);
}

void Stage3BossEnter(CMover* b) {
    if (b->age % 120 == 0) PlaySe(enemySounds[4]); // middleBoss02/mecha01
    b->ChangeBrightness(1);
    if (b->age == ENTRY_WAIT) {
        PlaySe(directSounds[17]); // myDirect02
        PlaySe(directSounds[16]); // myDirect01
        PlaySe(directSounds[16]);
    }
    if (b->age == TARGET_MARK_AGE) AttachTargetMark(b, 0, 0);
    if (b->age < ENTRY_WAIT) {
        b->age += 1; // it waits above the field
        return;
    }
    b->Move(512, 1024, 512, false, true);
    if (b->x > 170) b->vx *= 0.97;
    if (b->y > 0) b->vy *= 0.97;
    if (b->vy < 0.1) {
        b->layer = 17;
        b->update = Stage3BossBarrageA; // timer still 0 from the spawn
    }
}

void Stage3BossSmoke(CMover* b) {
    if (b->age % 4 == 0) SmokePuffs(b, kBossSmoke, 7, -2);
}

void Stage3BossHeavySmoke(CMover* b) {
    Stage3BossSmoke(b);
    if (b->age % 4 == 0) SmokePuffs(b, kBossHeavySmoke, 7, -2);
}

void Stage3BossPhase2Start(CMover* b) {
    PhaseBlast(b);
    Switch(b, Stage3BossOpen);
    b->maxLocks = 0;
    AttachHitPart(b, 0, -95, 64, 1, 1); // takes the locks from now on
    b->KillRewarded(false); // phase 1's value
    b->scoreValue = 55000;
}

void Stage3BossPhase3Start(CMover* b) {
    PhaseBlast(b);
    Switch(b, Stage3BossLoopBackground);
    b->vy = -1;
    b->draw = DrawObjectHeated;
    b->age = 0;
    b->brightness = 0;
    b->KillRewarded(false); // phase 2's value
    b->scoreValue = 70000;
}

void Stage3BossOpen(CMover* b) {
    Stage3BossSmoke(b);
    if (b->age % 800 < 270) AccelerateToward(b, 360, 170, 1.5, 0.05);
    else if (b->age % 600 < 540) AccelerateToward(b, 385, 185, 1.5, 0.05);
    else AccelerateToward(b, 335, 200, 1.5, 0.05);
    MoveFar(b);
    b->timer += 1;
    if (b->timer < OPEN_DEBRIS_END && b->age % 6 == 0) {
        for (int i = 0; i < 2; i++) {
            const BlastPoint p = HullBlast(b, 18);
            ScatterParticlesXY(p.x, p.y, 8, 8, 1, 1, p.scale, hahen_silver, 1, 3);
        }
    }
    // It opens inside the middle band, as its animation comes round.
    if (b->timer > OPEN_AFTER && 260 < b->x && b->x < 460 && b->AnimationWrapped()) {
        b->images = boss_open;
        b->imageIndex = 0;
        b->imageCount = 8;
        b->animFrames = 8;
        b->animPeriod = 5;
        Switch(b, Stage3BossSpawnCore);
        b->boxLeft = 60;
        b->boxRight = 60;
        b->boxTop = 112;
        b->boxBottom = -10;
        PlaySe(enemySounds[4]);  // middleBoss02/mecha01
        PlaySe(directSounds[17]); // myDirect02
        for (int i = 0; i < 3; i++) PlaySe(enemySounds[1]); // mecha33
    }
}

void Stage3BossSpawnCore(CMover* b) {
    Stage3BossSmoke(b);
    AccelerateToward(b, 360 + RandomRange(20, -20), 265, 1.2, 0.04);
    MoveFar(b);
    if (b->directionIndex > 5) b->directionIndex -= 5; // six shadow frames for eight
    b->timer += 1;
    if (!b->AnimationWrapped()) return;
    b->images = stage03_boss_main02;
    b->imageIndex = 3;
    b->imageCount = 6;
    b->animFrames = 6;
    b->animPeriod = 3;
    Switch(b, Stage3BossPhase2VolleyB);
    MountStage3BossRing(b);
}

void MountStage3BossRing(CMover* b) {
    for (const int32_t a : {270, 210, 150, 90, 30, 330}) SpawnStage3BossLeaf01(b, 0, -72, a);
    for (const int32_t a : {0, 60, 120, 180, 240, 300}) SpawnStage3BossLeaf02(b, 0, -72, a);
    SpawnStage3BossCore(b, 0, -68);
}

void Stage3BossPhase2VolleyB(CMover* b) {
    Stage3BossSmoke(b);
    static constexpr DriftPoints kPoints{{355, 200}, {405, 185}, {315, 200}};
    Stage3BossDrift(b, kPoints, 1, 0.01);
    MoveFar(b);
    b->timer += 1;
    b->hitMode = HIT_NORMAL;
    if (b->timer <= VOLLEY_FROM) return;
    const int32_t f = PodsBonus(b);
    const double px = b->x, py = b->y - 90;
    const double a = AngleToShip(px, py);
    if (gameMode == MODE_UNLIMITED) {
        if (b->timer % (75 - f) == 0) {
            VolleySound();
            for (int i = 0; i < 4; i++)
                HookedFan(b, px, py, a, 2.0 - 0.15 * i, bullet18, 1.1 - 0.1 * i);
        }
    } else if (b->timer % (100 - f) == 0) {
        VolleySound();
        if (gameMode == MODE_ORIGINAL) HookedFan(b, px, py, a, 2.0, bullet33, 1.2);
        else HookedFan(b, px, py, a, 4.0, bullet36, 1.5);
    }
    if (b->timer == VOLLEY_B_STEPS) Switch(b, Stage3BossPhase2Drift);
}

void Stage3BossPhase2Drift(CMover* b) {
    if (currentStage != BOSS_STAGE) {
        MoveWithGround(b, 128);
    } else {
        Stage3BossSmoke(b);
        static constexpr DriftPoints kPoints{{360, 230}, {385, 215}, {335, 250}};
        Stage3BossDrift(b, kPoints, 1, 0.02);
        MoveFar(b);
    }
    b->timer += 1;
    if (b->timer == DRIFT_STEPS) b->update = Stage3BossPhase2VolleyA; // the timer runs on
}

void Stage3BossPhase2VolleyA(CMover* b) {
    if (currentStage != BOSS_STAGE) {
        MoveWithGround(b, 256);
    } else {
        Stage3BossSmoke(b);
        // Halfway to the point mirrored from the ship through (360, 280).
        const CMyShip& ship = gameWorld.playerShip;
        AccelerateToward(b, 360 + (360 - ship.x) / 2, 280 + (280 - ship.y) / 2, 1, 0.02);
        MoveFar(b);
    }
    b->timer += 1;
    if (b->timer > VOLLEY_FROM && b->timer % (75 - PodsBonus(b)) == 0 &&
        gameMode != MODE_SIMPLE) {
        VolleySound();
        const double px = b->x, py = b->y - 90;
        const double a = AngleToShip(px, py);
        if (gameMode == MODE_ORIGINAL) {
            HookedFan(b, px, py, a, 2.0, bullet33, 1.4);
        } else {
            for (int i = 0; i <= 2; i++)
                HookedFan(b, px, py, a + DegToRad(5 * i), 2.0 - 0.2 * i, bullet55, 1.1 - 0.1 * i);
            for (int i = 1; i <= 2; i++)
                HookedFan(b, px, py, a - DegToRad(5 * i), 2.0 - 0.2 * i, bullet55, 1.1 - 0.1 * i);
        }
    }
    if (b->timer == VOLLEY_A_END) Switch(b, Stage3BossPhase2Pause);
}

void Stage3BossPhase2Pause(CMover* b) {
    if (InHatchStage()) {
        MoveWithGround(b, 256); // it never ends there: it leaves with the ground
        return;
    }
    Stage3BossSmoke(b);
    static constexpr DriftPoints kPoints{{355, 235}, {365, 245}, {360, 240}};
    Stage3BossDrift(b, kPoints, 0.5, 0.005);
    MoveFar(b);
    b->timer += 1;
    if (b->timer == PAUSE_STEPS) Switch(b, Stage3BossPhase2VolleyB);
}

void DrawStage3Boss(CMover* b) {
    SetDrawColorScale(b->brightness, b->brightness, b->brightness);
    DrawStage3BossThrusters(b);
    SetDrawColorScale(255, 255, 255);
}

void DrawStage3BossThrusters(CMover* b) {
    DrawStage3BossFlames(b);
    DrawObjectDamaged(b);
}

void DrawStage3BossFlames(const CMover* o) {
    static constexpr FlameSpot kFlames[5] = {
        {50, 25, 135}, {-50, 25, 225}, {25, 45, 160}, {-25, 45, 200}, {0, 65, 180}};
    DrawBossFlames(o->x, o->y, o->age, kFlames);
}

void MoveFar(CMover* b) { b->Move(FAR_MARGIN, FAR_MARGIN, FAR_MARGIN, false, true); }

void Stage3BossDrift(CMover* b, const DriftPoints& p, double top, double accel) {
    const int32_t a = b->age % 800;
    const DriftPoint& t = a < 270 ? p.first : a < 540 ? p.second : p.third;
    AccelerateToward(b, t.x, t.y, top, accel);
}

void Spin(CMover* o, const SpinWindow (&w)[4]) {
    const int32_t a = o->age % w[3].below;
    for (const SpinWindow& s : w) {
        if (a >= s.below) continue;
        o->angularSpeed += s.step;
        if (s.step > 0 && o->angularSpeed > s.limit) o->angularSpeed = s.limit;
        if (s.step < 0 && o->angularSpeed < s.limit) o->angularSpeed = s.limit;
        return;
    }
}

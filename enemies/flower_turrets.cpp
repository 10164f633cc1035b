/*
 * Runs the small, medium and large flower turrets, each spawned into groundEnemies from one row of
 * the Flower table. Every update starts with FlowerTurretStep. The small and medium ones then pass
 * through AwakeAndOpen, while the large one tests its own line and life. Blooming plays pictures 0
 * to 15 while refilling life, and StandOpen then sets the open box and DrawOpenFlowerTurret.
 * Firing is chosen by gameMode and age. The small and medium ones end in Kill with effects. The
 * large one becomes a wreck run by FlowerTurretLDying, which vanishes it at age 91.
 */
#include "enemies/flower_turrets.h"

#include <algorithm>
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
#include "enemies/scenery.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"

namespace {

constexpr int32_t TURRET_LAYER = 5;
// Pictures 0 to 15 make up the bloom, and a picture past 15 counts as open.
constexpr int32_t OPEN_PICTURE = 16, LAST_OPENING_PICTURE = 15, PICTURES = 17;
constexpr int32_t LIGHT_P = 2; // of glowImages
// The large turret does nothing while its y is above this line.
constexpr int32_t LARGE_AWAKE_LINE = 55;
// The life the large turret stops withering at.
constexpr int32_t WITHER_FLOOR = 4760;
// The dying large turret's final blast and vanish happen at exactly this age.
constexpr int32_t LARGE_FINAL_BLAST_AGE = 91;

constexpr double ONE_DEGREE = 0.017453293;
constexpr double RING_STEP = 0.785398163; // 45 degrees: eight bullets make a ring
// 3, 12 and 23 degrees in radians, the turns between the rings of a volley.
constexpr double DEG3 = 0.052359878, DEG12 = 0.20943951, DEG23 = 0.401425728;

// Blast sound numbers of enemyBlastSounds.
constexpr int32_t BYORO01_C = 24, HIT35 = 25, HIT80 = 26;
SoundHandle& Swing01() { return enemySounds[11]; }
SoundHandle& Eat02() { return enemySounds[7]; }
SoundHandle& Noise21() { return enemySounds[8]; }     // blasts
SoundHandle& Noise21Fire() { return enemyFireSounds[6]; }
SoundHandle& Unari00() { return enemySounds[9]; }

struct Box {
    int32_t left, right, top, bottom;
};

// One row per size. box is the closed hit box on all four sides, openBox replaces it once open,
// baseScale goes into angularSpeed, and openingPeriod is the animation period of the bloom.
struct Flower {
    ImageHandle* images;
    int32_t life, score, stars, box;
    Box openBox;
    double baseScale;
    int32_t dormantLine; // above it a small or medium turret sleeps
    double openingPeriod;
    MoverRoutine update, onDestroyed;
};

const Flower SMALL{base_S, 1000, 710, 5, 16, {32, 32, 32, 24}, 0.7, 40, 3,
                   FlowerTurretSUpdate, FlowerTurretSDestroyed};
const Flower MEDIUM{base_M, 4000, 4800, 20, 32, {48, 48, 40, 40}, 1.0, 20, 4,
                    FlowerTurretMUpdate, FlowerTurretMDestroyed};
// dormantLine 0 is never read for LARGE, since its update tests LARGE_AWAKE_LINE instead. Its life
// of 125000 becomes 180000 in unlimited mode.
const Flower LARGE{base_L, 125000, 14800, 0, 32, {54, 54, 48, 48}, 1.0, 0, 4,
                   FlowerTurretLUpdate, FlowerTurretLDestroyed};

// Returns nullptr when the pool is full. The closed box and the damaged draw hold until StandOpen.
// The base scale is stored twice so FlowerTurretStep can rebuild the pulsing scale from it.
CMover* SpawnFlower(const Flower& k, double x, double y, int32_t life) {
    CEnemy* t = AllocObject(gameWorld.groundEnemies);
    if (!t) return nullptr;
    t->Init(x, y, 0, 0, k.images);
    t->onGround = 1;
    t->layer = TURRET_LAYER;
    t->SetLife(life);
    t->scoreValue = k.score;
    t->itemDrops = k.stars;
    t->boxLeft = t->boxRight = t->boxTop = t->boxBottom = k.box;
    t->angularSpeed = k.baseScale;
    t->scale = k.baseScale;
    t->update = k.update;
    t->onDestroyed = k.onDestroyed;
    t->draw = DrawObjectDamaged;
    return t;
}

// The bloom: true while it lasts, healing the turret fully every step.
bool Blooming(CMover* t, const Flower& k) {
    if (t->imageIndex > LAST_OPENING_PICTURE) return false;
    // The two sounds play while the first picture shows.
    if (t->imageIndex == 0) {
        PlaySe(Swing01());
        PlaySe(Eat02());
    }
    t->animFrames = t->imageCount = PICTURES;
    t->animPeriod = k.openingPeriod;
    WobbleX(t, 1.0);
    // Refilled every bloom step, so damage during the bloom never sticks.
    t->life = t->maxLife;
    return true;
}

void StandOpen(CMover* t, const Flower& k) {
    // Called on every open step; it only rewrites the same values.
    t->animFrames = t->imageCount = 1; // the open picture is held
    t->boxLeft = k.openBox.left;
    t->boxRight = k.openBox.right;
    t->boxTop = k.openBox.top;
    t->boxBottom = k.openBox.bottom;
    t->draw = DrawOpenFlowerTurret;
}

// Small and medium: dormant above their line and until a 1-in-21 draw wakes
// them; then the bloom. True once open.
bool AwakeAndOpen(CMover* t, const Flower& k) {
    // hitMode HIT_NONE serves as the asleep mark. A turret that moves back above its line sleeps
    // again and must win a new draw.
    if (t->y < k.dormantLine) {
        t->hitMode = HIT_NONE;
        return false;
    }
    // Once woken, hitMode is HIT_NORMAL, so the random draw is skipped on later steps.
    if (t->hitMode == HIT_NONE && RandomUpTo(20) != 0) return false;
    t->hitMode = HIT_NORMAL;
    if (Blooming(t, k)) return false;
    StandOpen(t, k);
    return true;
}

double Aim(const CMover* t) { return AngleToShip(t->x, t->y); }

// A fan of the turret: period 1, flash frame 0, the main pool.
void Fan(CMover* t, double y, double angle, double speed, int32_t count, double spread,
         ImageHandle* images, int32_t frames, double flashSize, double size) {
    FireBulletFan(t->x, y, angle, speed, count, spread, images, frames, 1, flashSize, 0, t, size,
                  false);
}

// Two crossing spirals of rings turned by d.
void LargeRings(CMover* t, double d) {
    // Six rings of 8 make 48 bullets. The first three turn with +d and the last three with -d plus
    // 23 degrees, so as d grows the two sets of rings spin opposite ways.
    const double y = t->y + 4;
    PlaySe(Noise21Fire());
    Fan(t, y, d - DEG12, 2.5, 8, RING_STEP, bullet20, 6, 1.5, 1.0);
    Fan(t, y, d + DEG12, 2.5, 8, RING_STEP, bullet20, 6, 1.5, 1.0);
    Fan(t, y, d, 2.0, 8, RING_STEP, bullet17, 4, 1.5, 1.0);
    Fan(t, y, -d - DEG12 + DEG23, 2.6, 8, RING_STEP, bullet20, 6, 1.5, 1.0);
    Fan(t, y, DEG12 - d + DEG23, 2.6, 8, RING_STEP, bullet20, 6, 1.5, 1.0);
    Fan(t, y, DEG23 - d, 2.1, 8, RING_STEP, bullet17, 4, 1.5, 1.0);
}

// n bursts stacked at the turret, on layer 17 unless another is given.
void ShockWaves(const CMover* t, double scale, int32_t n, int32_t layer = 17) {
    for (int32_t i = 0; i < n; i++) SpawnEffectBright(t->x, t->y, redRing, 4, layer, scale, EffectBurst);
}

} // namespace

CMover* SpawnFlowerTurretS(double x, double y) { return SpawnFlower(SMALL, x, y, SMALL.life); }
CMover* SpawnFlowerTurretM(double x, double y) { return SpawnFlower(MEDIUM, x, y, MEDIUM.life); }
CMover* SpawnFlowerTurretL(double x, double y) {
    return SpawnFlower(LARGE, x, y, gameMode == MODE_UNLIMITED ? 180000 : LARGE.life);
}

// The scale is rebuilt from the base every step, so the pulse never builds up.
void FlowerTurretStep(CMover* t) {
    t->Move(2048, 2048, 80, true, true);
    t->scale = t->angularSpeed + PulseAlpha(t->age, 4) / 8000.0;
}

void FlowerTurretSUpdate(CMover* t) {
    FlowerTurretStep(t);
    if (!AwakeAndOpen(t, SMALL)) return;
    // Counts open steps and drives the glow of DrawOpenFlowerTurret, which reaches full strength
    // of 128 after 128 steps.
    t->timer += 1;
    // When the check holds, the turret skips firing for that step but stays open.
    if (CheckNearOrOutside(t, true, true, true, 0)) return;
    const int32_t a = t->age % 50;
    if (a < 35 || t->age % 5 != 0) return; // three shots at 35, 40 and 45
    PlaySe(Noise21Fire());
    // Per shot: simple fires 1 bullet, original a 3-bullet fan, and unlimited three 3-bullet fans
    // 30 degrees apart, making 9.
    switch (gameMode) {
    case MODE_SIMPLE: Fan(t, t->y, Aim(t), 3.0, 1, DegToRadF(0.8), bullet20, 6, 1.0, 1.4); break;
    case MODE_ORIGINAL: Fan(t, t->y, Aim(t), 3.0, 3, ONE_DEGREE, bullet20, 6, 1.0, 1.0); break;
    case MODE_UNLIMITED:
        Fan(t, t->y, Aim(t), 5.0, 3, ONE_DEGREE, bullet20, 6, 1.0, 1.0);
        Fan(t, t->y, Aim(t) - DegToRad(30), 4.0, 3, ONE_DEGREE, bullet20, 6, 1.0, 1.0);
        Fan(t, t->y, Aim(t) + DegToRad(30), 4.0, 3, ONE_DEGREE, bullet20, 6, 1.0, 1.0);
        break;
    default: break;
    }
}

// It fires wherever the ship and it are.
void FlowerTurretMUpdate(CMover* t) {
    FlowerTurretStep(t);
    // Fires once every 50 steps, at age 40 of each cycle, and only once open.
    if (!AwakeAndOpen(t, MEDIUM) || t->age % 50 != 40) return;
    const double y = t->y + 4;
    switch (gameMode) {
    case MODE_SIMPLE:
        PlaySe(Noise21Fire());
        // Simple fires one ring of 8. Original fires six rings in two groups 23 degrees apart.
        // Unlimited fires two rings of 16 offset by half a gap, with no sound.
        Fan(t, y, Aim(t) + DEG23, 1.5, 8, RING_STEP, bullet17, 4, 1.5, 1.25);
        break;
    case MODE_ORIGINAL:
        PlaySe(Noise21Fire());
        Fan(t, y, Aim(t) - DEG3, 3.1, 8, RING_STEP, bullet20, 6, 1.5, 1.0);
        Fan(t, y, Aim(t) + DEG3, 3.1, 8, RING_STEP, bullet20, 6, 1.5, 1.0);
        Fan(t, y, Aim(t), 3.0, 8, RING_STEP, bullet17, 4, 1.5, 0.6);
        Fan(t, y, Aim(t) - DEG3 + DEG23, 2.1, 8, RING_STEP, bullet20, 6, 1.5, 1.0);
        Fan(t, y, Aim(t) + DEG3 + DEG23, 2.1, 8, RING_STEP, bullet20, 6, 1.5, 1.0);
        Fan(t, y, Aim(t) + DEG23, 2.0, 8, RING_STEP, bullet17, 4, 1.5, 0.6);
        break;
    case MODE_UNLIMITED: // silently
        Fan(t, y, Aim(t), 2.0, 16, DegToRadF(22.5), bullet17, 4, 1.5, 1.0);
        Fan(t, y, Aim(t) + DegToRadF(11.25), 1.5, 16, DegToRadF(22.5), bullet17, 4, 1.5, 1.25);
        break;
    default: break;
    }
}

void FlowerTurretLUpdate(CMover* t) {
    FlowerTurretStep(t);
    if (t->y < LARGE_AWAKE_LINE) return;
    // Well inside the screen it drops to a tenth, then withers slowly.
    const bool unlimited = gameMode == MODE_UNLIMITED;
    // Example: a life of 125000 becomes 12500 in one step once y passes 150. It then loses 10 a
    // step down to 4760, which takes 774 steps. In unlimited mode, 180000 becomes 18000, under the
    // 20000 bar, and then withers for 1324 steps.
    if (t->y > (unlimited ? 200 : 150)) {
        if (t->life > (unlimited ? 20000 : 17000)) t->SetLife(t->life / 10);
        else if (t->life > WITHER_FLOOR) t->life -= 10;
    }
    // The large turret has no sleep stage: it starts blooming as soon as it is below its line.
    if (Blooming(t, LARGE)) return;
    StandOpen(t, LARGE);
    if (CheckNearOrOutside(t, false, false, true, 0)) return;
    switch (gameMode) {
    case MODE_SIMPLE:
        if (t->age % 2 != 0) break;
        PlaySe(Noise21Fire());
        // The angle grows by 8 degrees a step and a shot goes every second step, so consecutive
        // single bullets are 16 degrees apart.
        Fan(t, t->y + 4, DegToRad(8 * t->age), 1.0, 1, RING_STEP, bullet17, 4, 1.5, 1.25);
        break;
    case MODE_ORIGINAL:
        // Integer division: the ring turn grows by one whole degree every 5 steps of age.
        if (t->age % 30 == 5) LargeRings(t, DegToRad(t->age / 5));
        break;
    case MODE_UNLIMITED:
        // Twice as often as original, with a turn that grows smoothly at a quarter degree per
        // step.
        if (t->age % 15 == 5) LargeRings(t, DegToRadF(t->age / 4.0));
        break;
    default: break;
    }
}

// Burning for 91 steps, then one great blast.
void FlowerTurretLDying(CMover* t) {
    // Keeps drifting with the wreck's velocity and wobbles harder than the bloom, brightening by 3
    // a step.
    t->Move(200, 200, 200, false, false);
    WobbleX(t, 2.0);
    t->ChangeBrightness(3);
    const double x = t->x, y = t->y;
    if (t->age < 60) {
        // Up to age 59, every sixth step gives two wreck blasts and two random blast sounds. Ages
        // 60 to 90 only move and brighten.
        if (t->age % 6 != 0) return;
        for (int32_t i = 0; i < 2; i++) SpawnWreckBlast(t, 18);
        PlaySe(enemyBlastSounds[RandomRange(1, 3)]);
        PlaySe(enemyBlastSounds[RandomUpTo(10)]);
        return;
    }
    if (t->age != LARGE_FINAL_BLAST_AGE) return;
    PlayLargeBlastChord();
    SpawnExplosionBurst(x, y, t->vx, t->vy, 18);
    SpawnEffect(x, y, redRing, 5, 18, 1.0, EffectGrowFade);
    // Four more ring bursts alternating between scales 0.5 and 0.3.
    for (double scale : {0.5, 0.3, 0.5, 0.3}) SpawnEffectBright(x, y, redRing, 4, 18, scale, EffectBurst);
    ScatterWreckBlasts(x, y, 20, 15, 17);
    ScatterParticlesXY(x, y, 8, 8, 1, 1, 1.5, hahen_parts01, 1, 10);
    ScatterCornerDebris(x, y, hahen_red);
    StartScreenShake(15, 3);
    PlaySe(Unari00());
    t->Vanish();
}

void DrawOpenFlowerTurret(CMover* t) {
    DrawObjectDamaged(t);
    // The glow is drawn half size, 4 pixels above the centre, and the opaque blend is restored
    // afterwards.
    SetBlendMode(BLEND_ADD_LIGHT, std::min(t->timer, 128));
    DrawImageRotatedF(static_cast<float>(t->x), static_cast<float>(t->y - 4), t->scale / 2, 0,
                      glowImages[LIGHT_P], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void FlowerTurretSDestroyed(CMover* t) {
    // Killed first; the effects use the last position.
    t->Kill();
    SpawnExplosion(t->x, t->y, 0, 0, 1.0, 2, 17, bloodBlast_g);
    ShockWaves(t, 0.1, 1);
    PlayBlasts({HIT35, HIT80});
    PlaySe(Noise21());
    SpawnBreakMark(t->x, t->y + 20, breakMark48, RandomUpTo(3), 1, 1, t->layer);
    ScatterParticles(t->x, t->y, 6, 1, 1, 0.8, hahen_red, 1, 3);
    ScatterParticles(t->x, t->y, 6, 1, 1, 0.8, hahen_brown, 1, 3);
}

void FlowerTurretMDestroyed(CMover* t) {
    t->Kill();
    const double x = t->x, y = t->y;
    // Five blasts thrown out in a five-point star.
    SpawnExplosion(x, y - 24, 0, -1, 1.25, 2, 17, bloodBlast_g);
    SpawnExplosion(x + 16, y + 24, 0.587785252, 0.809016994, 1.25, 2, 17, bloodBlast_g);
    SpawnExplosion(x - 16, y + 24, -0.587785252, 0.809016994, 1.25, 2, 17, bloodBlast_g);
    SpawnExplosion(x + 24, y - 16, 0.951056516, -0.309016994, 1.25, 2, 17, bloodBlast_g);
    SpawnExplosion(x - 24, y - 16, -0.951056516, -0.309016994, 1.25, 2, 17, bloodBlast_g);
    ShockWaves(t, 0.15, 2);
    PlayBlasts({BYORO01_C, HIT35, HIT80, HIT80});
    PlaySe(Noise21());
    SpawnBreakMark(x, y + 20, breakMark64, RandomUpTo(3), 1, 1, t->layer);
    for (int32_t i = 0; i < 2; i++) ScatterParticles(x, y, 6, 1, 1, 1, hahen_red, 1, 8);
    for (int32_t i = 0; i < 2; i++) ScatterParticles(x, y, 6, 1, 1, 1, hahen_brown, 1, 6);
}

// The large one is not killed. It cancels bullets and becomes a wreck that FlowerTurretLDying
// runs. The wreck keeps a fifth of its sideways speed, sinks at 0.5 a step, and holds one picture.
void FlowerTurretLDestroyed(CMover* t) {
    PlayLargeBlastChord();
    PlaySe(Noise21());
    const double x = t->x, y = t->y;
    SpawnExplosionBurst(x, y, t->vx, t->vy, 18);
    SpawnEffect(x, y, redRing, 5, 17, 1.0, EffectGrowFade);
    ShockWaves(t, 0.3, 2);
    ScatterParticlesXY(x, y, 8, 8, 1, 1, 1.5, hahen_blue, 1, 10);
    ScatterCornerDebris(x, y, hahen_silver);
    CancelBullets(t, 1, 1, 2);
    StartScreenShake(10, 1);
    TurnIntoWreck(t, FlowerTurretLDying);
    t->vx *= 0.2;
    t->vy = 0.5;
    t->animFrames = 1;
}

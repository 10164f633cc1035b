/*
 * Runs two large flyers whose stages chain by swapping the update callback. The gunship
 * (middleEnemy03) has one update that brakes and fires timed volleys from six wing guns, and it
 * draws its two attached parts after the body. The pod (middleEnemy02) goes Arrive, then Unfold,
 * then Attack. Attack folds the pod each 100-step beat and restarts Unfold, whose end resets age.
 * On death the pod becomes a wreck whose Sinking update burns and brightens it until a last burst
 * vanishes it.
 */
#include "enemies/middle_enemy02_03.h"

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/boss_parts.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "enemies/turrets.h"
#include "platform/random.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

// Gun count of the open pod; indexes middleEnemy02GunX/Y and GunAngle.
constexpr int32_t GUNS = 8;
constexpr int32_t OPEN_FRAME = 31;
constexpr int32_t WRECK_GLOW_END = 256;

// The cruiser's flames, right-hand set first.
constexpr Flame GUNSHIP_FLAMES[] = {
    {-23, -16, 270}, {23, -16, 270}, {-69, -31, 270}, {69, -31, 270},
    {-62, 8, 270},   {62, 8, 270},   {-9, -5, 270},   {9, -5, 270},
};
constexpr Flame POD_FLAMES[] = {
    {0, 73, 90},   {-15, 67, 95}, {-34, 57, 107}, {-42, 50, 110}, {-46, 24, 115},
    {46, 24, 65},  {42, 50, 70},  {34, 57, 73},   {15, 67, 85},
};

struct Gun {
    double dx, speed;
};
// x offset and speed bonus per gun: three guns per wing, with the middle one 0.5 faster.
constexpr Gun GUNSHIP_GUNS[] = {{33, 0}, {41, 0.5}, {49, 0}, {-33, 0}, {-41, 0.5}, {-49, 0}};

// Six bullets straight down from under the wings.
void GunshipVolley(CMover* e, double speed, ImageHandle* bullets) {
    for (const Gun& g : GUNSHIP_GUNS)
        FireBulletFan(e->x + g.dx, e->y + 34, HALF_PI_F, speed + g.speed, 1, 0, bullets, 6, 1, 1.5,
                      0, e, 0.8, false);
}

// Outward direction of pod gun i: i = 0 gives 270 degrees for the gun at (0, -117), i = 2 gives
// 180 for (-127, -2), and i = 4 gives 90 for (0, 106).
double GunAngle(int32_t i) { return DegToRad(270 - 45 * i); }

// Used by Arrive and by Attack after a fold, so every unfold ends in MiddleEnemy02Unfold, which
// resets age.
void StartUnfold(CMover* e) {
    e->animFrames = 32;
    e->imageCount = 32;
    e->animPeriod = 1.0;
    e->update = MiddleEnemy02Unfold;
}

} // namespace

CMover* SpawnMiddleEnemy03(double x, double y, double vx, double vy) {
    CEnemy* e = AllocObject(gameWorld.largeEnemies);
    if (!e) return nullptr;
    e->Init(x, y, vx, vy, middleEnemy03_base);
    e->SetLife(1450);
    e->scoreValue = 8700;
    e->scoreValue2 = 100;
    e->itemDrops = 20;
    e->layer = 17;
    e->boxLeft = e->boxRight = 65;
    e->boxTop = 15;
    e->boxBottom = 35;
    e->update = MiddleEnemy03Update;
    e->draw = DrawMiddleEnemy03;
    e->onDestroyed = MiddleEnemy03Death;
    e->shadowImages = middleEnemy03_shadow;
    e->altitude = 70;
    AttachShadow(e, 0.5, 17);
    PlaySe(directSounds[16]); // myDirect01
    // Two cannons and two hit parts at the same offsets; the second hit part's result is what the
    // spawn returns.
    AttachMiddleEnemy03Cannon(e, 35, 5, 0);
    AttachMiddleEnemy03Cannon(e, -35, 5, 1);
    AttachHitPart(e, 35, 5, 1, 1, 0);
    return AttachHitPart(e, -35, 5, 1, 1, 0);
}

void MiddleEnemy03Update(CMover* e) {
    e->Move(200, 200, 200, false, true);
    // Brakes by 3% a step only while vy exceeds 1.
    if (e->vy > 1) e->vy *= 0.97;
    // Original fires at ages 100, 110 and 120, giving 3 volleys of 6 bullets. Unlimited fires
    // every 6 steps from age 66 to 144, giving 14 volleys of 6 faster bullets, 84 in all. Other
    // modes do not fire.
    if (gameMode == MODE_ORIGINAL && e->age > 90 && e->age < 130 && e->age % 10 == 0) {
        PlaySe(enemyFireSounds[3]); // middleEnemy02/bosu26_a
        GunshipVolley(e, 4.0, bullet09_B);
    } else if (gameMode == MODE_UNLIMITED && e->age > 60 && e->age < 150 && e->age % 6 == 0) {
        PlaySe(enemyFireSounds[2]); // bigTank01/gun18_c
        GunshipVolley(e, 5.0, bullet42);
    }
}

void DrawMiddleEnemy03(CMover* e) {
    DrawThrusterFlames(e, FLASH_BLUE, (e->age % 3 + 2) / 2.0, HALF_PI_F, GUNSHIP_FLAMES);
    DrawObjectDamaged(e);
    // Slots 0 and 1 are drawn after the body whenever LivePart returns a part for them.
    for (int32_t slot = 0; slot < 2; slot++)
        if (CMover* t = LivePart(e, slot)) DrawObjectDamaged(t);
}

void MiddleEnemy03Death(CMover* e) {
    e->Kill();
    PlaySe(blastSounds[5]);  // zakoTank02/bom19_a
    PlaySe(blastSounds[16]); // middleEnemy03/bom31_b
    SpawnExplosionBurst(e->x, e->y, e->vx, e->vy, 17);
    SpawnExplosion(e->x + 50, e->y, e->vx, e->vy, 1, 2, 17, blast01);
    SpawnExplosion(e->x - 50, e->y, e->vx, e->vy, 1, 2, 17, blast01);
    SpawnEffect(e->x, e->y, redRing, 3, 17, 1.5, EffectGrowFade); // blastLight128
    SpawnEffectBright(e->x, e->y, redRing, 4, 17, 0.15, EffectBurst); // shockWave320
    SpawnEffectBright(e->x, e->y, redRing, 4, 17, 0.2, EffectBurst);
    ScatterLargeDebris(e->x, e->y, hahen_green);
}

CMover* SpawnMiddleEnemy02(double x, double y, double vx, double vy, int32_t animPeriod) {
    CEnemy* e = AllocObject(gameWorld.largeEnemies);
    if (!e) return nullptr;
    e->Init(x, y, vx, vy, middleEnemy02_roll);
    // Stage 5 overrides the shot-level choice with 9000; elsewhere life is 6000 with a nonzero
    // shotLevel and 4000 with zero.
    e->SetLife(gameWorld.playerShip.shotLevel != 0 ? 6000 : 4000);
    if (currentStage == 5) e->SetLife(9000);
    e->animFrames = 10;
    e->imageCount = 10;
    e->animPeriod = animPeriod;
    e->scoreValue = 21600;
    e->scoreValue2 = 250;
    e->itemDrops = 50;
    e->layer = 17;
    e->boxLeft = e->boxRight = e->boxTop = 80;
    e->boxBottom = 60;
    e->update = MiddleEnemy02Arrive;
    e->draw = DrawMiddleEnemy02;
    e->onDestroyed = MiddleEnemy02Death;
    e->shadowImages = middleEnemy02_rollShadow;
    e->altitude = 50;
    AttachShadow(e, 0.5, 17);
    PlaySe(directSounds[17]); // myDirect02
    PlaySe(directSounds[17]);
    PlaySe(directSounds[16]); // myDirect01
    PlaySe(directSounds[17]);
    PlaySe(directSounds[16]);
    return AttachMiddleEnemy02Cannon(e);
}

void MiddleEnemy02Arrive(CMover* e) {
    e->Move(200, 200, 200, false, true);
    // Brakes by 3% a step while vy is above 0.75.
    if (e->vy > 0.75) {
        e->vx *= 0.97;
        e->vy *= 0.97;
    }
    if (!e->AnimationWrapped()) return;
    // Each turn of the roll is slower; past three steps a frame it unfolds.
    e->AddAnimationPeriod(1);
    if (e->animPeriod <= 3) return;
    e->images = middleEnemy02_animation;
    e->vx += e->x < 360 ? 0.05 : -0.05;
    e->animTick = 0;
    e->imageIndex = 0;
    StartUnfold(e);
    // Hit parts sit at half the gun offsets, using integer division: gun 2 at (-127, -2) gives
    // (-63, -1).
    for (int32_t i = 0; i < GUNS; i++)
        AttachHitPart(e, middleEnemy02GunX[i] / 2, middleEnemy02GunY[i] / 2, 1, 1, 0);
    e->shadowImages = middleEnemy02_shadow;
    PlaySe(enemySounds[1]); // mecha33
    PlaySe(enemySounds[1]);
}

void MiddleEnemy02Unfold(CMover* e) {
    e->Move(200, 200, 200, false, true);
    if (!e->AnimationWrapped()) return;
    e->animFrames = 1;
    e->imageIndex = OPEN_FRAME;
    e->directionIndex = OPEN_FRAME;
    e->update = MiddleEnemy02Attack;
    // age restarts at 0 so that Attack's 100-step beat begins at the unfold.
    e->age = 0;
    if (gameMode != MODE_UNLIMITED) return;
    // Unlimited fires one laser from each of the 8 guns, outward along GunAngle, once per unfold.
    for (int32_t i = 0; i < GUNS; i++)
        SpawnEnemyLaser(e, middleEnemy02GunX[i], middleEnemy02GunY[i], GunAngle(i), 8, 300, 0, 1.0);
}

void MiddleEnemy02Attack(CMover* e) {
    e->Move(200, 200, 200, false, true);
    // It stops, backs off, then slides away ever faster sideways.
    if (e->vy < -0.1) e->vx *= 1.01;
    else e->vy -= 0.01;
    if (gameMode != MODE_ORIGINAL) return; // open and silent, only moving
    // In original with a nonzero shotLevel, beats 0 to 39 fire all 8 guns every 8 steps (ages 0,
    // 8, 16, 24 and 32), which is 40 bullets per cycle. Beat 50 starts the fold, and the wrap
    // after it restarts the unfold.
    const int32_t beat = e->age % 100;
    if (gameWorld.playerShip.shotLevel != 0 && beat < 40 && e->age % 8 == 0) {
        for (int32_t i = 0; i < GUNS; i++)
            FireBulletWithFlash(e->x + middleEnemy02GunX[i], e->y + middleEnemy02GunY[i],
                                GunAngle(i), 4.0, bullet09_R, 6, 1, 3.0, 0, e, 1.5, true);
        PlaySe(enemyFireSounds[3]); // middleEnemy02/bosu26_a
    }
    if (beat == 50) { // folds up: the unfold played backwards
        e->animFrames = 32;
        e->animPeriod = -1.0;
    } else if (beat > 50 && e->AnimationWrapped()) {
        PlaySe(enemySounds[1]); // mecha33
        PlaySe(enemySounds[1]);
        StartUnfold(e);
    }
}

void DrawMiddleEnemy02(CMover* e) {
    DrawThrusterFlames(e, FLASH_RED, (e->age % 3 + 2) / 2.0, HALF_PI_F, POD_FLAMES);
    DrawObjectDamaged(e);
    if (CMover* t = LivePart(e, 0)) DrawObjectDamaged(t);
}

void MiddleEnemy02Death(CMover* e) {
    // There is no Kill here: the body stays in the world as a wreck, and Sinking ends it with
    // Vanish.
    PlayLargeBlastChord();
    SpawnExplosionBurst(e->x, e->y, e->vx, e->vy, 18);
    SpawnEffect(e->x, e->y, redRing, 5, 17, 0.7, EffectGrowFade); // blastLight380
    SpawnEffectBright(e->x, e->y, redRing, 4, 17, 0.3, EffectBurst); // shockWave320
    SpawnEffectBright(e->x, e->y, redRing, 4, 17, 0.3, EffectBurst);
    ScatterLargeDebris(e->x, e->y, hahen_blue);
    CancelBullets(e, 30, 1, 1);
    StartScreenShake(10, 1);
    TurnIntoWreck(e, MiddleEnemy02Sinking);
    // Slow initial fall for the wreck; Sinking adds 0.01 to vy every step.
    e->vy = 0.5;
    e->animFrames = 1;
    e->layer = 17;
}

void MiddleEnemy02Sinking(CMover* e) {
    e->Move(200, 200, 200, false, true);
    WobbleX(e, 2);
    e->brightness += 4; // the heated draw clamps it
    e->altitude -= 0.5;
    e->vy += 0.01;
    if (e->age % 5 == 0) SpawnFireSmoke(e->x, e->y - 15, 0, -1, 0.75, 18);
    // Every 6 steps there are two wreck blasts, and only the second one's position gets a glow.
    if (e->age % 6 == 0) {
        SpawnWreckBlast(e, 18);
        const Point p = SpawnWreckBlast(e, 18);
        SpawnEffect(p.x, p.y, redRing, 3, 18, 1.0, EffectGrowFade); // blastLight128
        PlaySe(blastSounds[RandomRange(1, 3)]);
    }
    // The wreck lasts until brightness reaches 256; starting from 0 at 4 a step, that takes 64
    // steps.
    if (e->brightness < WRECK_GLOW_END) return;
    PlayLargeBlastChord();
    SpawnExplosionBurst(e->x, e->y, e->vx, e->vy, 18);
    SpawnEffect(e->x, e->y, redRing, 5, 17, 1.0, EffectGrowFade); // blastLight380
    SpawnEffectBright(e->x, e->y, redRing, 4, 17, 0.4, EffectBurst);
    SpawnEffectBright(e->x, e->y, redRing, 4, 17, 0.2, EffectBurst);
    // The final bursts sit at half the gun offsets, the same points as the pod's hit parts.
    for (int32_t i = 0; i < GUNS; i++) {
        const double x = e->x + middleEnemy02GunX[i] * 0.5, y = e->y + middleEnemy02GunY[i] * 0.5;
        SpawnExplosionBurst(x, y, e->vx, e->vy, 18);
        SpawnEffect(x, y, redRing, 3, 17, 1.5, EffectGrowFade); // blastLight128
        SpawnEffectBright(x, y, redRing, 4, 17, 0.15, EffectBurst);
    }
    ScatterWreckBlasts(e->x, e->y, 20, 15, 17);
    ScatterLargeDebris(e->x, e->y, hahen_blue);
    StartScreenShake(15, 3);
    e->Vanish();
}

/*
 * Builds the bosses' blasts, debris, smoke, beams and flashes out of the explosion, particle,
 * effect and sound spawners. The object forms read the object's position, plus dy, and its
 * velocity, and hand them to the At forms that do the spawning. Within each routine the random
 * draws follow a fixed order, so moving a draw changes which value lands in which parameter.
 */
#include "stages/boss_effects.h"

#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "enemies/bullet_cancel.h"
#include "enemies/large_enemy_effects.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "player/stars.h"
#include "presentation/banners_flashes.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

// Each puff smokes at its offset with no sideways speed and the shared vy; count is used as given,
// so it must stay within the table passed.
void SmokePuffs(const CMover* o, const SmokePuff* puffs, int32_t count, double vy,
                int32_t layer) {
    for (int32_t i = 0; i < count; i++)
        SpawnFireSmoke(o->x + puffs[i].dx, o->y + puffs[i].dy, 0, vy, puffs[i].scale, layer);
}

// The checks are independent, so a badly hit hull smokes from all bands at once: with maxLife
// 1000, puffs 0..3 start below 500, puffs 4..6 below 250 and puffs 7..10 below 166 (integer
// division).
void HullDamageSmoke(const CMover* o) {
    if (o->age % 4 != 0) return;
    if (o->life < o->maxLife / 2) SmokePuffs(o, kHullSmoke, 4, -2);
    if (o->life < o->maxLife / 4) SmokePuffs(o, kHullSmoke + 4, 3, -2);
    if (o->life < o->maxLife / 6) SmokePuffs(o, kHullSmoke + 7, 4, -2);
}

namespace {

// All five bursts share the given velocity; centreFirst only moves the centre's spawn before or
// after the corners.
void BurstsAt(double x, double y, double vx, double vy, int32_t layer, bool centreFirst) {
    if (centreFirst) SpawnExplosionBurst(x, y, vx, vy, layer);
    for (const BlastOffset& p : kBurstCorners) SpawnExplosionBurst(x + p.dx, y + p.dy, vx, vy, layer);
    if (!centreFirst) SpawnExplosionBurst(x, y, vx, vy, layer);
}

// Spawns centreCount + 4 x diagonalCount pieces: BigBlast's 16 and 12 give 16 + 48 = 64 silver
// pieces.
void DebrisAt(double x, double y, ImageHandle* images, int32_t centreCount, double centreScale,
              int32_t diagonalCount) {
    ScatterParticlesXY(x, y, 8, 8, 1, 1, centreScale, images, 1, centreCount);
    for (const BlastOffset& p : kDiagonals)
        ScatterParticlesXY(x + p.dx, y + p.dy, 5, 5, 1, 1, 1, images, 1, diagonalCount);
}

void BlowUpDebrisAt(double x, double y, ImageHandle* firstDebris) {
    DebrisAt(x, y, firstDebris, 5, 1, 5);
    ScatterParticlesXY(x, y, 12, 12, 1, 1, 1.5, hahen_brown, 1, 15);
    for (const BlastOffset& p : kDiagonals)
        ScatterParticlesXY(x + p.dx, y + p.dy, 5, 5, 1, 1, 1, hahen_brown, 1, 10);
}

} // namespace

void BurstsAround(const CMover* o, int32_t layer, bool centreFirst, double dy) {
    BurstsAt(o->x, o->y + dy, o->vx, o->vy, layer, centreFirst);
}

void DebrisAround(const CMover* o, ImageHandle* images, int32_t centreCount, double centreScale,
                  int32_t diagonalCount, double dy) {
    DebrisAt(o->x, o->y + dy, images, centreCount, centreScale, diagonalCount);
}

void RingFlash(const CMover* o, int32_t layer, double ring1, double ring2,
               std::initializer_list<double> bursts, double dy) {
    RingFlashAt(o->x, o->y + dy, layer, ring1, ring2, bursts);
}

// The rings always come before the bursts; an empty list leaves just the two rings.
void RingFlashAt(double x, double y, int32_t layer, double ring1, double ring2,
                 std::initializer_list<double> bursts) {
    SpawnEffect(x, y, redRing, 5, layer, ring1, EffectGrowFade);
    SpawnEffect(x, y, redRing, 5, layer, ring2, EffectGrowFade);
    for (const double s : bursts) SpawnEffectBright(x, y, redRing, 4, layer, s, EffectBurst);
}

void PlayBlastSounds(int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; i++) PlaySe(enemyBlastSounds[i]);
}

void FlingExplosions(const CMover* o, int32_t count, int32_t speed, int32_t layer) {
    ScatterWreckBlasts(o->x, o->y, count, speed, layer);
}

// The bursts and debris stay at the object's point and only the ring flash is moved by ringDy; the
// bullet cancel comes after the shake.
void BigBlast(CMover* o, bool debris, int32_t shakeSteps, int32_t cancelFrames, double ringDy) {
    PlayBigBlastSe();
    BurstsAround(o, 17, true);
    RingFlash(o, 18, 2, 1.5, {0.6, 0.5, 0.5, 0.4}, ringDy);
    if (debris) DebrisAround(o, hahen_silver, 16, 1.5, 12);
    StartScreenShake(shakeSteps, 20);
    CancelBullets(o, cancelFrames, 1, 2);
}

void BowBlast(CMover* b) {
    PlayBigBlastSe();
    // 210 above means a smaller y; the single burst there keeps the boss's velocity.
    const double x = b->x, y = b->y - 210;
    SpawnExplosionBurst(x, y, b->vx, b->vy, 17);
    RingFlashAt(x, y, 19, 2.0, 1.5, {0.6, 0.5, 0.5, 0.4});
    ScatterParticlesXY(x, y, 8, 8, 1, 1, 1.5, hahen_blue, 1, 10);
    for (const BlastOffset& p : {BlastOffset{30, 0}, {-30, 0}, {30, 30}, {-30, 30}})
        ScatterParticlesXY(x + p.dx, y + p.dy, 5, 5, 1, 1, 1.0, hahen_silver, 1, 8);
    CancelBullets(b, 60, 1, 2);
    StartScreenShake(30, 20);
}

void FlyingBossWreck(CMover* b, MoverRoutine dying) {
    TurnIntoWreck(b, dying);
    // Set after the wreck is made, so it leaves with this upward drift whatever velocity it had.
    b->vy = -0.5;
    StartScreenShake(400, 2);
    StopMusicTrack();
}

void FinalBlast(const CMover* o, int32_t layer, double dy, double ring1, double ring2,
                std::initializer_list<double> bursts, ImageHandle* firstDebris) {
    FinalBlastAt(o->x, o->y + dy, o->vx, o->vy, layer, ring1, ring2, bursts, firstDebris);
}

void FinalBlastAt(double x, double y, double vx, double vy, int32_t layer, double ring1,
                  double ring2, std::initializer_list<double> bursts, ImageHandle* firstDebris) {
    BurstsAt(x, y, vx, vy, layer, false);
    RingFlashAt(x, y, layer, ring1, ring2, bursts);
    BlowUpDebrisAt(x, y, firstDebris);
}

void BlowUpDebris(const CMover* o, ImageHandle* firstDebris, double dy) {
    BlowUpDebrisAt(o->x, o->y + dy, firstDebris);
}

void LongMidBossLastBlast(CMover* b) {
    // The boss vanishes first, yet its position, velocity and box are still read for the eight
    // blasts.
    b->Vanish();
    PlayBigBlastSe();
    for (int32_t i = 0; i < 8; i++) {
        // With boxLeft and boxRight both 100, dx falls between -100 and 110: only the right side
        // is widened.
        const int32_t dx = RandomRange(b->boxRight + 10, -b->boxLeft);
        const int32_t dy = RandomRange(b->boxBottom + 10, -b->boxTop);
        FinalBlastAt(b->x + dx, b->y + dy, b->vx, b->vy, 17, 1.8, 1.5, {0.5, 0.5, 0.4, 0.4},
                     hahen_brown);
    }
    StartScreenShake(40, 30);
    gameWorld.stageContext.stagePhase = PHASE_NORMAL;
    FinalBlastFlash();
}

void FinalBlastFlash() { SpawnScreenFlash(MakeColor(255, 164, 164), 0, 2, 17); }

BlastPoint HullBlast(const CMover* o, int32_t layer) {
    const int32_t dx = RandomRange(o->boxLeft, -o->boxRight);
    const int32_t dy = RandomRange(o->boxTop, -o->boxBottom);
    // A scale from 1.0 to 2.0 in tenths, returned so the caller's debris can match the blast.
    const double s = RandomRange(20, 10) / 10.0;
    PlaySe(enemyBlastSounds[RandomRange(1, 3)]);
    const int32_t p = RandomRange(1, 3);
    const BlastPoint b{o->x + dx, o->y + dy, s};
    SpawnExplosion(b.x, b.y, 0, -3, s, p, layer, blast01);
    return b;
}

// Each blast's debris uses that blast's returned point and scale, so larger blasts throw larger
// pieces.
void HullBlastsWithDebris(const CMover* o) {
    for (int i = 0; i < 2; i++) {
        const BlastPoint p = HullBlast(o, 18);
        ScatterParticlesXY(p.x, p.y, 8, 8, 1, 1, p.scale, hahen_red, 1, 2);
        ScatterParticlesXY(p.x, p.y, 8, 8, 1, 1, p.scale, hahen_parts01, 1, 1);
    }
}

namespace {

void BlastSounds(const CMover* o) {
    // k is redrawn each call: at 1 the first blast sound plays this step, at 2 or 3 only on ages
    // divisible by it.
    const int32_t k = RandomRange(1, 3);
    if (o->age % k == 0) PlaySe(enemyBlastSounds[0]);
    if (o->age % 10 == 0) PlaySe(enemyBlastSounds[RandomUpTo(10)]);
}

} // namespace

void BurningHullBlasts(const CMover* o, const BurningBlastStyle& style) {
    // x and y start at the object so that with count 0 the glow still lands on the object's
    // centre.
    double x = o->x, y = o->y;
    for (int i = 0; i < style.count; i++) {
        const int32_t dx = RandomRange(o->boxRight + 10, -o->boxLeft - 10);
        const int32_t dy = RandomRange(o->boxBottom + 10, -o->boxTop - 40);
        const int32_t u = RandomRange(20, 5);
        const int32_t m = RandomRange(1, 3);
        // For scaleHi 15 the blast scale s / 10 runs from 0.5 to 1.5.
        const int32_t s = RandomRange(style.scaleHi, 5);
        x = o->x + dx;
        y = o->y + dy;
        SpawnExplosion(x, y, 0, -3, s / 10.0, m, 18, blast01);
        ScatterParticlesXY(x, y, 8, 8, 1, 1, u / 10.0, hahen_brown, 1, 3);
        ScatterParticlesXY(x, y, 8, 8, 1, 1, u / 10.0, hahen_brown, 1, 2);
        ScatterParticlesXY(x, y, 8, 8, 1, 1, u / 10.0, hahen_copper, 1, 2);
    }
    // glowPeriod must not be zero, since it is the modulus.
    if (o->age % style.glowPeriod == 0)
        SpawnEffect(x, y, redRing, style.glowFrame, style.glowLayer, style.glowScale,
                    EffectGrowFade);
    BlastSounds(o);
}

void WreckBlasts(CMover* o, bool stars, const WreckBlastStyle& style) {
    // The loop always runs twice, so afterwards x, y and q hold the second blast's point and
    // debris scale, which the debris and glow below use.
    double x = o->x, y = o->y, q = 1;
    for (int i = 0; i < 2; i++) {
        const int32_t dx = RandomRange(o->boxRight + 10, -o->boxLeft - 10);
        const int32_t dy = RandomRange(o->boxBottom + style.below, -o->boxTop - style.above);
        q = RandomRange(20, 5) / 10.0;
        const int32_t p = RandomRange(1, 3);
        const double s = RandomRange(12, 5) / 10.0;
        x = o->x + dx;
        y = o->y + dy;
        SpawnExplosion(x, y, 0, -3, s, p, style.layer, blast01);
        // Stars fly only after a kill by a full lock-on volley.
        if (stars && o->lastHitLocks >= gameWorld.playerShip.lockCapacity) {
            // Stars leave upward at 5 to 7 a step and sideways within 3, both drawn in tenths.
            const double svy = RandomRange(-50, -70) / 10.0;
            const double svx = RandomRange(30, -30) / 10.0;
            SpawnStar(x, y, svx, svy, o);
        }
    }
    ScatterParticlesXY(x, y, 8, 8, 1, 1, q, style.debris, 1, style.debrisCount);
    ScatterParticlesXY(x, y, 8, 8, 1, 1, q, hahen_parts01, 1, style.partsCount);
    if (o->age % 30 == 0) SpawnEffect(x, y, redRing, 3, style.layer, style.glowScale, EffectGrowFade);
    BlastSounds(o);
}

// Each beam is set d along its own angle, so it points away from the centre: angle 90 degrees and
// d 100 give an offset near (0, 100 + dy).
void BlastLines(CMover* o, int32_t count, int32_t near, int32_t far, double dy, double scale) {
    for (int i = 0; i < count; i++) {
        const double a = DegToRad(RandomUpTo(360)); // 360 is 0
        const int32_t d = RandomRange(near, far);
        // RandomUpTo(5) gives 0 once in six draws, putting that beam on layer 17 instead of 19.
        const int32_t layer = RandomUpTo(5) == 0 ? 17 : 19;
        AttachBlastLine(o, Cos(a) * d, Sin(a) * d + dy, a, scale, layer);
    }
}

void GatherSparks(CMover* o, double dy) {
    for (int i = 0; i < 16; i++) {
        // d gives both the start distance d/10 and the value d/400: d 1000 gives 100 and 2.5.
        const int32_t d = RandomRange(500, 2560);
        const double angle = DegToRad(RandomUpTo(360));
        SpawnGatherSpark(0, dy, d / 10.0, angle, 10, d / 400.0, particle03, o, 0.2);
    }
}

void DrawBossFlames(double x, double y, int32_t age, const FlameSpot (&flames)[5]) {
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    SetScaleFilter(SAMPLE_BILINEAR);
    // The scale cycles 2, 2.5, 3 with age mod 3, so the flames flicker each step.
    const double scale = (age % 3 + 4) / 2.0;
    for (const FlameSpot& f : flames)
        DrawImageRotatedF(static_cast<float>(x + f.dx), static_cast<float>(y + f.dy), scale,
                          DegToRad(f.degrees), flush_R[1], 1, 0); // flush_B
    SetBlendMode(BLEND_OPAQUE, 0);
    SetScaleFilter(SAMPLE_NEAREST);
}

int32_t Direction32Degrees(int32_t f) {
    // Frame 8 gives 180; frame 25 gives -11.25, lifted to 348.75 and rounded to 349.
    double d = 270 - 11.25 * f;
    if (d < 0) d += 360;
    return RoundToInt(d) % 360;
}

/*
 * Runs enemy lasers, each an emitter plus one growing beam. A spawn call takes an emitter from
 * enemyLaserEmitters and makes the owner its parent. It then takes a beam from enemyLaserBeams and
 * makes the emitter the beam's parent. Each step the emitter's update moves it back onto the
 * owner, and it vanishes when the owner's serial no longer matches the one stored in fade, when
 * the owner dies, or under a level-2 cancel. The beam update reads the owner through the emitter
 * and stretches the tip away from it. The beam draws only while no cancel runs, and it ends with
 * its emitter. Standalone lasers use an invisible holder as their owner.
 */
#include "enemies/enemy_lasers.h"

#include <algorithm>
#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/bullet_cancel.h"
#include "platform/graphics.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/particles.h"

namespace {

// Used as every Move margin of emitters and beams, so what ends them is their own lifetime and
// owner checks, not their position.
constexpr int32_t NEVER_OUTSIDE = 67108864;
// Margin for IsOutside on the beam tip: the length stops growing once the tip is outside by more
// than this, and grows again if a turn brings it back in.
constexpr int32_t TIP_MARGIN = 50;
constexpr double STRIP_STEP = 32;    // pixels of beam per strip image
constexpr int32_t STRIP_IMAGES = 19; // image k shows (k + 1) x 32 pixels
// Equals 19 images times 32 pixels, the reach of the longest strip at scale 1; a second strip
// starts this far from the emitter.
constexpr double STRIP_LENGTH = 608;
// Pivot of a strip image (x 21, y 0), placed on the emitter so the strip hangs from it.
constexpr int32_t STRIP_PIVOT_X = 21;
constexpr double FRAGMENT_STEP = 12; // beam pixels per fragment at scale 1

// One row per colour, indexed by the colour number; colours 2 and 3 share the emitter picture 2.
struct LaserColour {
    ImageHandle* head;  // the tip animation, also the segments
    ImageHandle* strip; // the length strip
    int32_t rootImage;  // the emitter's image
};

// Has no bounds check; the two spawn functions reject out-of-range colours before they call it.
const LaserColour& ColourOf(int32_t colour) {
    static const LaserColour colours[LASER_COLOURS] = {
        {laserHead_B, laser_B, 0},
        {laserHead_R, laser_R, 1},
        {laserHead_O, laser_O, 2},
        {laserHead_BR, laser_BR, 2},
    };
    return colours[colour];
}

// Reverse lookup for SpawnLaserBeam, which receives only the head images. The first colour with a
// matching head wins, and an unknown head gives nullptr.
ImageHandle* StripOf(const ImageHandle* head) {
    for (int32_t c = 0; c < LASER_COLOURS; c++)
        if (ColourOf(c).head == head) return ColourOf(c).strip;
    return nullptr;
}

// Returns nullptr when the pool is full, and the callers then spawn no beam. The caller sets
// position and angle. timer holds the lifetime, after which ShrinkOrEnd shrinks the emitter.
CMover* SpawnEmitter(CMover* owner, int32_t colour, int32_t lifetime, double scale,
                     MoverRoutine update) {
    CMover* e = AllocObject(gameWorld.enemyLaserEmitters);
    if (!e) return nullptr;
    e->InitScaled(0, 0, 0, 0, scale, laserRoot);
    e->imageIndex = ColourOf(colour).rootImage;
    e->parent = owner;
    e->timer = lifetime;
    e->brightness = 255;
    e->update = update;
    e->draw = DrawLaserEmitter;
    return e;
}

CMover* Owner(const CMover* emitter) { return emitter->parent; }

// Emitters keep their owner's serial in fade (they never draw with it).
bool OwnerReplaced(const CMover* e) { return Owner(e)->serial != e->fade; }

// On even ages only: one spark burst carried along with the emitter's velocity. Blue (root image
// 0) uses particle01 and every other colour uses particle03.
void Sparkle(CMover* e) {
    if (e->age % 2 != 0) return;
    ScatterSparks(e->x, e->y, e->vx, e->vy, 0.98, 0.98, e->scale,
                  e->imageIndex == 0 ? particle01 : particle03, 1, 0);
}

// After its lifetime an emitter shrinks away; it goes at once with its owner
// or under a cancel of level 2.
void ShrinkOrEnd(CMover* e) {
    // At 0.95 a step, scale 1.0 drops below 0.04 after 63 steps (0.95^62 is about 0.042, 0.95^63
    // about 0.040).
    if (e->age > e->timer) {
        e->scale *= 0.95;
        if (e->scale < 0.04) e->Vanish();
    }
    const CMover* owner = Owner(e);
    // This check runs whether or not the emitter is shrinking, so the owner's end cuts the shrink
    // short.
    if (!owner->IsActive() || owner->life < 1 || CancelLevel >= 2) e->Vanish();
}

// Homing fragments every 12 / scale pixels from the tip toward the
// emitter. A beam shorter than two steps leaves none along it.
void BreakUpAlong(CMover* beam, const CMover* emitter) {
    // Example: length 300 at scale 0.5 gives n = 300 / 12 * 0.5 = 12.5, truncated to 12. That
    // yields 11 fragments spaced 25 pixels apart. The tip (i = 0) and the emitter (i = n) get
    // none.
    const int32_t n = static_cast<int32_t>(beam->factorX / FRAGMENT_STEP * beam->scale);
    if (n < 2) return;
    // Steps are truncated to whole pixels, so the last fragment can fall up to n pixels short of
    // the emitter.
    const int32_t stepX = static_cast<int32_t>((emitter->x - beam->x) / n);
    const int32_t stepY = static_cast<int32_t>((emitter->y - beam->y) / n);
    for (int32_t i = 1; i < n; i++)
        SpawnCancelFragment(beam->x + i * stepX, beam->y + i * stepY, 0, 0, beam, 1);
}

// Puts the hit data on the beam, which then goes to SpawnCancelFragment as the fragments' source.
void TakeKillData(CMover* beam, const CMover* from) {
    beam->lastHitKind = from->lastHitKind;
    beam->lastHitLocks = from->lastHitLocks;
}

} // namespace

// An out-of-range colour or a full emitter pool spawns nothing. The offset is kept in
// factorX/factorY, which LaserEmitterFollow re-adds to the owner every step. The beam starts at
// the emitter with length 0.
void SpawnEnemyLaser(CMover* owner, int32_t dx, int32_t dy, double angle, double speed,
                     int32_t lifetime, int32_t colour, double scale) {
    if (colour < 0 || colour >= LASER_COLOURS) return;
    CMover* e = SpawnEmitter(owner, colour, lifetime, scale, LaserEmitterFollow);
    if (!e) return;
    e->angle = angle;
    e->factorX = dx;
    e->factorY = dy;
    e->x = owner->x + dx;
    e->y = owner->y + dy;
    SpawnLaserBeam(e, e->x, e->y, speed, lifetime, ColourOf(colour).head, scale);
    e->fade = owner->serial;
}

// Colour 3 is rejected here. The emitter reuses angularSpeed, turnRate and speed as described at
// LaserEmitterRotate. Its angle starts at the owner's mirrored heading, PI minus the owner's
// angle.
void SpawnRotatingEnemyLaser(CMover* owner, int32_t radius, int32_t dy, double placeAngle,
                             double speed, int32_t lifetime, int32_t colour, double scale,
                             double beamAngle, double stretch) {
    if (colour < 0 || colour >= ROTATING_LASER_COLOURS) return;
    CMover* e = SpawnEmitter(owner, colour, lifetime, scale, LaserEmitterRotate);
    if (!e) return;
    e->angularSpeed = placeAngle;
    e->turnRate = beamAngle;
    e->speed = stretch;
    e->angle = PI_F - owner->angle;
    e->factorX = radius;
    e->factorY = dy;
    // The first place uses a fixed stretch; the updates use the caller's.
    e->x = owner->x + radius * 1.05 * Cos(e->angle + placeAngle);
    // Example: radius 40 and stretch 1.0 place the emitter 42 pixels across here, and the first
    // update moves it in to 40.
    e->y = owner->y + dy + radius * Sin(e->angle + placeAngle);
    SpawnLaserBeam(e, e->x, e->y, speed, lifetime, ColourOf(colour).head, scale);
    e->fade = owner->serial;
}

void SpawnStandaloneEnemyLaser(int32_t x, int32_t y, double angle, double speed,
                               int32_t lifetime, int32_t colour, double scale) {
    // The holder sits at (0, 0) with no image. Because x and y are passed as the offset, the
    // emitter lands on the screen point itself. The holder's life of 100 keeps the beam's
    // dead-owner branch from running.
    CMover* holder = AllocObject(gameWorld.airParts);
    if (!holder) return;
    holder->Init(0, 0, 0, 0, nullptr);
    holder->SetLife(100);
    // A beam at scale 1 shrinks below 0.04 about 53 steps after its lifetime (0.94 a step), inside
    // these 60 extra steps. LaserHolderUpdate then vanishes the holder at exactly this age.
    holder->timer = lifetime + 60;
    holder->update = LaserHolderUpdate;
    SpawnEnemyLaser(holder, x, y, angle, speed, lifetime, colour, scale);
}

// A full beam pool returns silently and leaves the emitter without a beam. Every spawn plays two
// sounds and three ring effects at the emitter. The draw routine is assigned each step by
// LaserBeamUpdate.
void SpawnLaserBeam(CMover* emitter, double x, double y, double speed, int32_t lifetime,
                    ImageHandle* images, double scale) {
    CMover* b = AllocObject(gameWorld.enemyLaserBeams);
    if (!b) return;
    b->InitScaled(x, y, 0, 0, scale, images);
    // The strip images ride in shadowImages for DrawLaserBeam.
    b->shadowImages = StripOf(images);
    b->animFrames = b->imageCount = 4;
    b->animPeriod = 1;
    b->boxLeft = b->boxRight = static_cast<int32_t>(4 * scale);
    b->boxTop = 15;
    // These are the length-0 values; LaserBeamUpdate sets boxTop to length + 15 and boxBottom
    // again every step.
    b->boxBottom = static_cast<int32_t>(36 * scale);
    b->parent = emitter;
    // Only a first value: every update derives the angle from the emitter plus turnRate.
    b->angle = emitter->angle;
    b->timer = lifetime;
    b->speed = speed;
    b->factorX = 0; // the length
    b->brightness = 255;
    b->update = LaserBeamUpdate;

    PlaySe(laserSounds[0]); // gun06
    PlaySe(laserSounds[2]); // jya00
    SpawnEffect(x, y, redRing, 5, 18, 0.5, EffectGrowFade);
    SpawnEffectBright(x, y, redRing, 4, 18, 0.4, EffectBurst);
    SpawnEffectBright(x, y, redRing, 4, 18, 0.2, EffectBurst);
    // Spawned in double break, a beam grows slower for its whole life.
    if (gameWorld.playerShip.breakState == DOUBLE_BREAK_MODE) b->speed *= 0.75;
}

// The replacement test comes first, so the owner is never read through a reused slot. The snap to
// owner + offset follows Move and overrides any position Move left.
void LaserEmitterFollow(CMover* e) {
    if (OwnerReplaced(e)) {
        e->Vanish();
        return;
    }
    Sparkle(e);
    e->Move(NEVER_OUTSIDE, NEVER_OUTSIDE, NEVER_OUTSIDE, false, true);
    const CMover* owner = Owner(e);
    e->x = owner->x + e->factorX;
    e->y = owner->y + e->factorY;
    ShrinkOrEnd(e);
}

// angularSpeed holds the place angle, turnRate the beam angle, speed the
// stretch across, factorX the radius and factorY the shift down.
void LaserEmitterRotate(CMover* e) {
    if (OwnerReplaced(e)) {
        e->Vanish();
        return;
    }
    Sparkle(e);
    e->Move(NEVER_OUTSIDE, NEVER_OUTSIDE, NEVER_OUTSIDE, false, true);
    const CMover* owner = Owner(e);
    // Example: owner angle PI gives base 0. Place angle 0, radius 40, stretch 1.5 then put the
    // emitter 60 pixels right of the owner and dy down. The stretch scales only x, so the emitters
    // trace an ellipse.
    const double base = PI_F - owner->angle;
    e->x = owner->x + Cos(base + e->angularSpeed) * e->factorX * e->speed;
    e->y = owner->y + e->factorY + Sin(base + e->angularSpeed) * e->factorX;
    // LaserBeamUpdate copies this angle, so the beam swings with the owner's heading.
    e->angle = base + e->turnRate;
    ShrinkOrEnd(e);
}

// Vanishes only at age == timer exactly.
void LaserHolderUpdate(CMover* holder) {
    holder->Move(256, 256, 256, false, false);
    if (holder->age == holder->timer) holder->Vanish();
}

// factorX holds the length; the beam's position is its tip.
void LaserBeamUpdate(CMover* b) {
    // Growth example: speed 8 lengthens the beam by 8 pixels each step while the tip stays within
    // TIP_MARGIN of the field, so it reaches 240 pixels after 30 steps.
    CMover* e = b->parent;
    b->Move(NEVER_OUTSIDE, NEVER_OUTSIDE, NEVER_OUTSIDE, false, true);
    b->angle = e->angle + b->turnRate;
    StartScreenShake(1, 1);
    b->x = e->x + b->factorX * Cos(b->angle);
    b->y = e->y + b->factorX * Sin(b->angle);
    if (!b->IsOutside(TIP_MARGIN, TIP_MARGIN, TIP_MARGIN)) b->factorX += b->speed;
    if (b->age % 10 == 0) PlaySe(laserSounds[3]); // gas02
    // laserSounds[2] repeats every second step until 20 steps past the lifetime.
    if (b->age % 2 == 0 && b->age < b->timer + 20) PlaySe(laserSounds[2]);
    b->boxTop = static_cast<int32_t>(b->factorX + 15);
    b->boxBottom = static_cast<int32_t>(36 * b->scale);
    // At the end of its lifetime the beam dims by 96 and stops hurting. After that it shrinks by
    // 0.94 and dims by 2 each step, and goes below scale 0.04.
    if (b->age == b->timer) {
        b->brightness -= 96;
        b->hitMode = HIT_NONE;
    }
    if (b->age > b->timer) {
        b->scale *= 0.94;
        b->ChangeBrightness(-2);
        if (b->scale < 0.04) b->Vanish();
    }
    // Cleared every step, so only the two branches below that copy kill data leave any.
    b->lastHitKind = 0;

    const CMover* owner = Owner(e);
    // Owner dead: the beam stops hitting and breaks into fragments along its whole length, using
    // the owner's kill data.
    if (owner->life < 1) {
        b->Vanish();
        b->hitMode = HIT_NONE;
        TakeKillData(b, owner);
        BreakUpAlong(b, e);
    } else if (CancelLevel == 0) {
        b->draw = DrawLaserBeam;
    } else {
        // Turned into fragments again on every step the cancel lasts.
        if (cancelController) TakeKillData(b, cancelController);
        BreakUpAlong(b, e);
        b->factorX = 0;
        b->draw = DoNothing;
        if (b->age % 2 == 0) {
            const double v = b->speed / 2;
            SpawnCancelFragment(b->x, b->y, v * Cos(b->angle), v * Sin(b->angle), b, 1);
        }
    }
    // Runs after the branches above, so a beam whose emitter is gone still breaks up first if its
    // owner died or a cancel runs.
    if (!e->IsActive()) {
        b->Vanish();
        b->hitMode = HIT_NONE;
    }
}

void DrawLaserEmitter(CMover* e) {
    const double scale = e->scale;
    // Only the picture is enlarged: a table random between 100 and 200 percent, keyed by age. The
    // logical scale is restored right after the draw.
    e->scale = scale * TableRandomRange(100, 200, e->age) / 100;
    DrawObjectAdditive(e);
    e->scale = scale;
}

void DrawLaserBeam(CMover* b) {
    const CMover* e = b->parent;
    const double dx = b->x - e->x;
    const double dy = b->y - e->y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Example: 200 pixels at scale 1 gives 6.25 steps, so strip image 6 (224 pixels) is drawn.
    // From 18 steps on, image 18 (608 pixels) is used.
    const double steps = d / STRIP_STEP / b->scale;
    const double c = std::min(steps, double(STRIP_IMAGES - 1));
    const double turn = b->angle - PI_F / 2;
    const double ca = Cos(b->angle);
    const double sa = Sin(b->angle);
    const int32_t ex = static_cast<int32_t>(e->x);
    const int32_t ey = static_cast<int32_t>(e->y);

    SetBlendMode(BLEND_TRANSLUCENT, b->brightness);
    DrawImageRotatedPivot(ex, ey, STRIP_PIVOT_X, 0, b->scale, turn,
                          b->shadowImages[static_cast<int32_t>(c)], 1, 0);
    if (steps > STRIP_IMAGES - 1) {
        // Beyond one strip a second one continues from its end.
        const int32_t k = static_cast<int32_t>(steps - STRIP_IMAGES) % STRIP_IMAGES;
        const double reach = STRIP_LENGTH * b->scale;
        SetBlendMode(BLEND_TRANSLUCENT, b->brightness / 2);
        DrawImageRotatedPivot(static_cast<int32_t>(e->x + reach * ca),
                              static_cast<int32_t>(e->y + reach * sa), STRIP_PIVOT_X, 0,
                              b->scale, turn, b->shadowImages[k], 1, 0);
    }

    const int32_t shipAge = gameWorld.playerShip.age;
    // Segments stop speed / 8 strips short of the tip. For example, speed 16 drops two.
    const int32_t count = static_cast<int32_t>(steps) - static_cast<int32_t>(b->speed / 8);
    for (int32_t i = 0; i < count; i++) {
        const int32_t t1 = TableRandomRange(10, 15, b->age + i + shipAge);
        const int32_t t2 = TableRandomRange(15, 25, b->age + shipAge + i);
        // The offset 2 * scale * speed * (age % 4) cycles through four positions, so the segments
        // seem to run toward the tip.
        const double along = i * STRIP_STEP * b->scale + 2 * b->scale * b->speed * (b->age % 4);
        // A beam that has not left the emitter on an axis stays on it there.
        const double sx = std::fabs(dx) < 1 ? e->x : e->x + along * ca;
        const double sy = std::fabs(dy) < 1 ? e->y : e->y + along * sa;
        // t1 / 10 lies between 1.0 and 1.5, dimming each segment by up to a third. t2 / 10 (1.5 to
        // 2.5) shrinks it to between 40 and 67 percent of the beam scale.
        SetBlendMode(BLEND_ADD_LIGHT, RoundToInt(b->brightness / (t1 / 10.0)));
        DrawImageRotatedF(static_cast<float>(sx), static_cast<float>(sy), b->scale / (t2 / 10.0),
                          turn, b->images[(i + b->age) % 4], 1, 0);
    }

    // The tip is drawn opaque and then again additive at 128 for a glow. The opaque mode is
    // restored for the draws that follow.
    const ImageHandle tip = b->images[b->imageIndex];
    SetBlendMode(BLEND_OPAQUE, 0);
    DrawImageRotatedF(static_cast<float>(b->x), static_cast<float>(b->y), b->scale, turn, tip, 1, 0);
    SetBlendMode(BLEND_ADD_LIGHT, 128);
    DrawImageRotatedF(static_cast<float>(b->x), static_cast<float>(b->y), b->scale, turn, tip, 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

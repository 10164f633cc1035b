/*
 * Star items are taken from the stars or shotHitStars pools. Each gets an update routine for its
 * current phase, a draw, and a collect routine in onDestroyed. Phases hand over by replacing
 * update: scattering stars fall once the lock button is released, then home on the ship when it
 * comes within a radius set by the break state, while drifting stars go straight to homing. A
 * star's value is fixed from the ship's multiplier when it spawns, and collecting it adds score,
 * counts the star and spawns a value popup.
 */
#include "player/stars.h"

#include <algorithm>
#include <cstdint>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/config_file.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "core/world_update.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/captions.h"
#include "presentation/draw_centred.h"
#include "presentation/effect_sprites.h"

namespace {

constexpr double STAR_BOX = 48;    // half extent at scale 1
// Added to vy on every moving frame of StarScatter and StarFall.
constexpr double STAR_GRAVITY = 0.15;
constexpr int32_t SIMPLE_STAR_VALUE = 200;

// Products that wrap at 32 bits, as the scores of runs and replays expect.
int32_t WrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// A null source, as SpawnSmallStar passes, never counts as a lock kill.
bool IsLockKill(const CMover* source) {
    return source && source->lastHitKind == WEAPON_LOCK_LASER;
}

// multiplier x 100, times the lock rate of a lock-laser kill above 1.0.
int32_t StarValue(const CMover* source) {
    if (gameMode == MODE_SIMPLE) return SIMPLE_STAR_VALUE;
    const int32_t base = WrapMul(Ship().multiplier, 100);
    if (IsLockKill(source)) {
        const int32_t rate = source->lastHitLocks * lockScoreBase;
        // The rate is in tenths, and integer division floors the result to a multiple of 10:
        // multiplier 3 and rate 15 give 300 x 15 / 100 = 45, then 450. A rate of 10 or less keeps
        // the base.
        if (rate > 10) return WrapMul(WrapMul(base, rate) / 100, 10);
    }
    return base;
}

// Multiplier x 20 with no simple-mode case. More than 10 locks scale it like the rate above:
// multiplier 5 and 12 locks give 100 x 12 / 100 = 12, then 120.
int32_t BonusStarValue(const CMover* source) {
    const int32_t base = WrapMul(Ship().multiplier, 20);
    if (IsLockKill(source) && source->lastHitLocks > 10)
        return WrapMul(WrapMul(base, source->lastHitLocks) / 100, 10);
    return base;
}

void BoxFromScale(CMover* star) {
    // Truncated to whole pixels: scale 0.45 gives half 21 (21.6), and scale 0.9 gives 43.
    const int32_t half = int32_t(STAR_BOX * star->scale);
    SetBox(star, half, half, half, half);
}

// The spin of a star: frames of a 20-frame star, its period and first frame.
void Spin(CMover* star, int32_t frames, double period, int32_t first) {
    star->animFrames = star->imageCount = frames;
    star->animPeriod = period;
    star->imageIndex = first;
}

// Random spin speeds of half steps; a drawn 0 spins forward one step.
double HalfStepPeriod(int32_t n) {
    const double p = RandomRange(n, -n) / 2.0;
    return p == 0 ? 1 : p;
}

void GrowByMultiplier(CMover* star, double divisor, double most) {
    // The whole multiplier is divided as a double, so multiplier 100 over 5000 adds 0.02 and takes
    // 0.45 to 0.47, never past most.
    star->scale = std::min(star->scale + Ship().multiplier / divisor, most);
}

int32_t ItemFade() { return 255 - config.itemAlpha; }

void Sparkle(const CMover* star) {
    // Both conditions must hold, so a star sitting on frame 0 sparkles only on that tick.
    if (star->imageIndex == 0 && star->animTick == 1) SpawnItemSparkle(star);
}

// The first step moves a fifth of the velocity.
void MoveFifthFirst(CMover* star, int32_t top) {
    star->vx *= 0.2;
    star->vy *= 0.2;
    star->Move(20, top, 20, false, false);
    // Multiplying by 5 restores the velocity, so later frames move at full speed.
    star->vx *= 5;
    star->vy *= 5;
}

bool Within(const CMover* star, int32_t r) { return CircleHit(&Ship(), star, r); }

// Pushes the period one step further from zero in its own direction: 1 becomes 2, -1.5 becomes
// -2.5.
void SlowSpin(CMover* star) { star->AddAnimationPeriod(star->animPeriod > 0 ? 1 : -1); }

// What every star of the stars pool shares: its phase, draw and collection,
// its size by the multiplier, its box and the item transparency.
void Finish(CMover* star, MoverRoutine update, MoverRoutine collect, double largest) {
    star->update = update;
    star->draw = DrawStar;
    star->onDestroyed = collect;
    // Must run before BoxFromScale so the box matches the grown scale. A scale set after Finish,
    // as in SpawnSmallStar, leaves the box at the old size.
    GrowByMultiplier(star, 5000, largest);
    BoxFromScale(star);
    star->fade = ItemFade();
}

void StartHoming(CMover* star, bool spinFaster) {
    star->update = StarHome;
    // Halving changes, for example, a period of -1.5 to -0.75.
    if (spinFaster) star->animPeriod /= 2;
}

} // namespace

void SpawnItemSparkle(const CMover* item) {
    const int32_t tx = int32_t(item->x), ty = int32_t(item->y);
    // Positions are truncated to whole pixels. y is drawn before x, so swapping these two lines
    // changes which random value each one gets.
    const int32_t y = RandomRange(ty + 16, ty - 16);
    const int32_t x = RandomRange(tx + 16, tx - 16);
    SpawnEffectCustom(x, y, glowImages, 7, 17, EffectPop);
}

CMover* SpawnStar(double x, double y, double vx, double vy, CMover* source) {
    CMover* s = AllocObject(gameWorld.stars);
    if (!s) return nullptr;
    s->InitScaled(x, y, vx, vy, 0.45, star_M);
    Spin(s, 20, RandomUpTo(1) == 0 ? 1 : -1, 0);
    s->scoreValue = StarValue(source);
    // Simple mode raises the start to 0.8 before Finish, so multiplier growth is added to it under
    // the 0.9 cap.
    if (gameMode == MODE_SIMPLE) s->scale = 0.8;
    Finish(s, StarScatter, CollectStarShowValue, 0.9);
    s->extraUpdate = StarBounce;
    return s;
}

CMover* SpawnStarSpread(double x, double y, CMover* source) {
    CMover* s = AllocObject(gameWorld.stars);
    if (!s) return nullptr;
    s->InitFull(x, y, 0, 8, 0, 0, 0.45, star_M);
    // The period is drawn in its own statement so it always precedes the first-frame draw; as two
    // arguments of one call their order would be unspecified.
    const double period = HalfStepPeriod(3);
    Spin(s, 20, period, RandomUpTo(19));
    s->scoreValue = StarValue(source);
    if (gameMode == MODE_SIMPLE) s->scale = 0.8;
    // Without extraUpdate the star never bounces, and StarDrift does not call it anyway.
    Finish(s, StarDrift, CollectStarSidePopup, 0.9); // no bounce
    return s;
}

void SpawnSmallStar(double x, double y, double vx, double vy) {
    CMover* s = SpawnStar(x, y, vx, vy, nullptr);
    if (!s) return;
    // This replaces the multiplier-based value SpawnStar gave for the null source.
    s->scoreValue = 50;
    s->scale = 0.4; // the box keeps the size of the first scale
}

void SpawnShotHitStar(double x, double y) {
    CMover* s = AllocObject(gameWorld.shotHitStars);
    if (!s) return;
    s->InitScaled(x, y, 0, 12, 0.5, star_shotHit);
    // A fixed 40 box, because BoxFromScale is never called for these stars, whatever their scale.
    SetBox(s, 40, 40, 40, 40);
    // In double break the star uses the 20-frame star_M set, growth of 1/4000 up to 0.6 and
    // DrawStar. Otherwise it uses the 10-frame star_shotHit set, growth of 1/2000 up to 1.1 and a
    // shaken draw.
    if (Ship().breakState == DOUBLE_BREAK_MODE) {
        s->images = star_M;
        const double period = HalfStepPeriod(4);
        Spin(s, 20, period, RandomUpTo(19));
        GrowByMultiplier(s, 4000, 0.6);
        s->draw = DrawStar;
    } else {
        const double period = HalfStepPeriod(4);
        Spin(s, 10, period, RandomUpTo(9));
        GrowByMultiplier(s, 2000, 1.1);
        s->draw = DrawObjectShaken;
    }
    // Multiplier 8 pays 80.
    s->scoreValue = WrapMul(Ship().multiplier, 10);
    s->update = StarDrift;
    s->fade = ItemFade();
    s->onDestroyed = CollectStarSidePopup;
}

CMover* SpawnBonusStar(double x, double y, double vx, double vy, double ax, double ay,
                       CMover* source) {
    CMover* s = AllocObject(gameWorld.stars);
    if (!s) return nullptr;
    s->InitScaled(x, y, vx, vy, 0.3, star_M);
    // factorX and factorY carry the acceleration that BonusStarStep adds on every frame after the
    // first.
    s->factorX = ax;
    s->factorY = ay;
    const int32_t sign = RandomSign();
    Spin(s, 20, sign, RandomUpTo(19));
    s->scoreValue = BonusStarValue(source);
    Finish(s, BonusStarHold, CollectStarShowValue, 0.8);
    s->extraUpdate = StarBounce;
    return s;
}

void StarScatter(CMover* s) {
    // At exactly age 60 the spin changes once.
    if (s->age == 60) SlowSpin(s);
    // The bounce hook runs before the move, so it sees the previous frame's position.
    s->extraUpdate(s);
    if (s->age == 0) {
        MoveFifthFirst(s, 512);
    } else {
        s->vy += STAR_GRAVITY;
        s->Move(20, 512, 20, false, false);
    }
    Sparkle(s);
    // Stars keep scattering while the lock button is held.
    if (Ship().lockMode == 0) s->update = StarFall;
}

void StarFall(CMover* s) {
    Sparkle(s);
    s->vy += STAR_GRAVITY;
    s->Move(20, 200, 20, false, false);
    // Until age 75, or while the star is above y 150, only the bounce is checked. After that point
    // extraUpdate is no longer called.
    if (s->age < 75 || s->y < 150) {
        s->extraUpdate(s);
        return;
    }
    const int32_t state = Ship().breakState;
    // The first matching check wins: in break mode a star 300 away homes without its period being
    // halved. The second test covers every state numbered from DOUBLE_BREAK_STARTING upward. If
    // nothing matches, the star keeps falling and is tested again next frame.
    if (state == BREAK_MODE && Within(s, 330)) StartHoming(s, false);
    else if (state >= DOUBLE_BREAK_STARTING && Within(s, 380)) StartHoming(s, false);
    else if (Within(s, Ship().lockSightRadius)) StartHoming(s, true);
    else if (Within(s, 260)) StartHoming(s, true);
}

void StarHome(CMover* s) {
    // boxTop above 24 needs scale of about 0.521 or more; at 0.52 the box truncates to 24. A fresh
    // 0.45 star (box 21) homes at 10.
    const double speed = Ship().breakState == BREAK_MODE ? 14 : s->boxTop > 24 ? 12 : 10;
    AimAtShip(s, speed);
    s->Update();
    Sparkle(s);
}

void StarBounce(CMover* s) {
    // Inside x 180–540 nothing changes; the first frame outside reverses the star once.
    if (s->x > 180 && s->x < 540) return;
    // vx 3 becomes -2.4, and the spin period is reversed and scaled by 0.8 the same way.
    s->vx = -(s->vx * 0.8);
    s->animPeriod *= -0.8;
    s->extraUpdate = DoNothing; // once
}

void StarDrift(CMover* s) {
    s->Move(48, 48, 48, false, false);
    // Unlike Sparkle, this spawns a sparkle on every frame spent on image 0.
    if (s->imageIndex == 0) SpawnItemSparkle(s);
    const int32_t state = Ship().breakState;
    // Radius 100 applies in any state. Homing from here keeps the spin period unhalved.
    if (Within(s, 100) || (state == BREAK_MODE && Within(s, 230)) ||
        (state >= DOUBLE_BREAK_STARTING && Within(s, 310)) || Within(s, Ship().lockSightRadius))
        s->update = StarHome;
}

void BonusStarStep(CMover* s) {
    // After age 60 this fires at ages 69, 79, 89 and so on.
    if (s->age > 60 && s->age % 10 == 9) SlowSpin(s);
    if (s->age == 0) {
        MoveFifthFirst(s, 512);
        return;
    }
    s->vy += s->factorY;
    s->vx += s->factorX;
    s->Move(20, 512, 20, false, false);
}

void BonusStarHold(CMover* s) {
    BonusStarStep(s);
    s->extraUpdate(s);
    if (Ship().lockMode == 0) s->update = BonusStarFall;
}

void BonusStarFall(CMover* s) {
    BonusStarStep(s);
    s->extraUpdate(s);
    // With factorY 0.1 and vy starting at 0, vy passes 4 after about 41 frames.
    if (s->vy > 4) s->update = BonusStarHome;
}

void BonusStarHome(CMover* s) {
    Sparkle(s);
    AimAtShip(s, 10);
    // A fixed speed of 10, moved with Move rather than StarHome's Update.
    s->Move(20, 200, 20, false, false);
}

void CollectStar(CMover* s) {
    // The popup routines still read the star's position and velocity after Vanish.
    s->Vanish();
    // starTotal is read before AddStars(1), so the sound depends on the count before this star.
    if (starTotal % 2 == 0) PlaySe(itemSounds[0]); // every other star
    AddScore(s->scoreValue);
    AddStars(1);
}

void CollectStarShowValue(CMover* s) {
    CollectStar(s);
    // The popup sits 10 pixels to the right and moves against the star at a fifth of its velocity.
    SpawnStarCountPopup(s->x + 10, s->y, -s->vx / 5, -s->vy / 5, 1, s->scoreValue,
                        font_0123456789_itemGet);
}

void CollectStarSidePopup(CMover* s) {
    CollectStar(s);
    // vy is drawn before dy. The popup heads away from the ship: a ship at or left of the star
    // sends it right at +2.
    const double vy = -1 - RandomUpTo(3);
    const int32_t dy = RandomRange(30, -10);
    const double vx = Ship().x <= s->x ? 2 : -2;
    SpawnStarCountPopup(s->x, s->y + dy, vx, vy, 1, s->scoreValue, font_0123456789_itemGet);
}

void DrawStar(CMover* s) {
    // With fade 0, a is 255 and b runs from 0 to 509.
    const int32_t a = 255 - s->fade / 2;
    int32_t b = WrapMul(int32_t(uint32_t(s->age) + uint32_t(s->serial)), 48) % (2 * a);
    // With a = 255: b rises from 0 to 254, then b 255 gives 128, b 300 gives 105 and b 509 gives
    // 1. The glow therefore climbs, drops to about half and fades down.
    if (b >= a) b = a - b / 2;
    SetBlendMode(BLEND_ADD_LIGHT, b);
    SetDrawColorScale(255, b, b);
    // With softSlow set, a star of serial 10 skips the glow at age 0.
    if (!(softSlow && s->serial % 5 + s->age == 0)) {
        // The glow turns (age % 360) x (4 + scale) degrees: age 90 at scale 0.5 gives 405.
        const double spin = DegToRadF((s->age % 360) * (4 + s->scale));
        DrawCentred(s->x, s->y, 2 * s->scale, spin, glowImages[6]);
    }
    // Reset here so DrawObjectFaded draws the star sprite without the glow's blend and colour.
    SetBlendMode(BLEND_OPAQUE, 0);
    SetDrawColorScale(255, 255, 255);
    DrawObjectFaded(s);
}

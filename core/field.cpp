/*
 * Holds the play field's bounds and screen-shake offsets together with small numeric helpers:
 * rounding, random ranges, a sine-based alpha pulse, and repeatable jitter drawn from a fixed
 * 256-entry table. StartScreenShake takes a mover from gameWorld.shakes. The mover's per-frame
 * update writes shakeX and shakeY until its age reaches its timer, then zeroes them.
 * RankedBulletSpeed raises a base speed from the star total according to gameMode. ResetFieldState
 * restores the bounds and clears the shake and cancel state.
 */
#include "core/field.h"

#include <algorithm>
#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/mover.h"
#include "core/run_state.h"
#include "core/world.h"
#include "platform/random.h"
#include "platform/trig.h"

// A field 380 wide and 480 tall whose left edge is at 170.
int32_t fieldLeft = 170, fieldRight = 550, fieldTop = 0, fieldBottom = 480;
int32_t shakeX = 0, shakeY = 0;

namespace {
// Ranges and pulses use wrapping 32-bit arithmetic; done here without signed overflow.
int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
} // namespace

// Halves round upward: 2.5 gives 3 and -2.5 gives -2.
int32_t RoundToInt(double x) { return static_cast<int32_t>(std::floor(x + 0.5)); }

void RoundToIntOut(const double* x, int32_t* result) { *result = RoundToInt(*x); }

// Takes the high bound first; the result is lo plus RandomUpTo(hi - lo), so RandomRange(1, -1) is
// -1 + RandomUpTo(2).
int32_t RandomRange(int32_t hi, int32_t lo) { return WrapAdd(lo, RandomUpTo(WrapSub(hi, lo))); }

int32_t RandomSign() { return RandomUpTo(1) == 0 ? -1 : 1; }

int32_t PulseAlpha(int32_t t, int32_t k) {
    // Sine in -1..1 maps to 0..256 and only the peak exceeds 255, so it is capped: t*k of 90 gives
    // 256, stored as 255, while 0 gives 128 and 270 gives 0.
    const int32_t v = RoundToInt((Sin(DegToRad(WrapMul(t, k) % 360)) + 1) * 128);
    return std::min(v, 255);
}

// Adds a fixed 70, so fieldLeft 170 maps to 240.
int32_t MapToScreenX(int32_t x) { return x + 70; }

const int32_t JitterTable[256] = {
    81, 181, 163, 25, 83, 8, 101, 236, 23, 78, 87, 18, 225, 9, 61, 42,
    245, 232, 175, 20, 76, 208, 141, 15, 166, 140, 6, 234, 30, 29, 157, 157,
    185, 235, 146, 8, 132, 104, 47, 199, 16, 43, 27, 47, 7, 172, 200, 224,
    252, 133, 205, 160, 15, 193, 249, 242, 55, 169, 51, 145, 162, 28, 80, 115,
    229, 177, 156, 188, 55, 221, 47, 214, 165, 75, 13, 233, 77, 245, 222, 96,
    53, 172, 176, 156, 86, 158, 44, 44, 51, 185, 179, 130, 103, 182, 194, 202,
    31, 138, 67, 188, 36, 241, 92, 89, 156, 188, 160, 14, 163, 52, 184, 177,
    137, 252, 86, 44, 92, 166, 23, 46, 1, 130, 83, 93, 167, 67, 151, 162,
    67, 102, 58, 77, 190, 190, 150, 61, 202, 162, 23, 90, 238, 238, 164, 155,
    66, 65, 155, 214, 65, 102, 215, 184, 237, 158, 202, 105, 181, 44, 121, 28,
    118, 109, 61, 11, 75, 235, 77, 189, 98, 40, 252, 41, 70, 204, 116, 103,
    113, 152, 147, 155, 69, 204, 156, 218, 77, 241, 65, 93, 152, 96, 111, 235,
    225, 31, 87, 89, 66, 109, 41, 138, 43, 62, 48, 179, 137, 6, 173, 46,
    172, 187, 204, 63, 63, 187, 142, 134, 54, 123, 58, 226, 48, 196, 203, 51,
    238, 40, 108, 122, 84, 70, 136, 137, 220, 164, 205, 131, 196, 64, 48, 117,
    137, 8, 166, 155, 124, 169, 147, 165, 5, 107, 27, 252, 149, 192, 29, 3,
};

// Scales the entry by a/256, so for positive a the result stays below a; an entry of 128 with a
// 100 gives 50, and index 257 reads entry 1.
int32_t TableRandom(int32_t a, int32_t i) {
    // i & 255 also keeps a negative index inside the table.
    return RoundToInt(JitterTable[i & 255] * (a / 256.0));
}

// With lo 10 and hi 20 the result is 10 plus round(entry * 10 / 256).
int32_t TableRandomRange(int32_t lo, int32_t hi, int32_t i) { return lo + TableRandom(hi - lo, i); }

double RankedBulletSpeed(double base) {
    double bonus;
    switch (gameMode) {
    case MODE_ORIGINAL:
        // A starTotal of 600000 gives a bonus of 2 here; every bonus is capped at 6 before it is
        // added.
        bonus = starTotal / 300000.0;
        break;
    case MODE_UNLIMITED:
        bonus = starTotal / 600000.0;
        break;
    case MODE_SIMPLE: {
        // currentStage is 0 while a run is set up: count that as stage 1.
        const int32_t stage = std::max(currentStage, 1);
        // Both terms shrink as the stage rises: at stage 2 a starTotal of 20000 contributes 20000
        // / 10000 = 2 before the fixed star term is added.
        bonus = starTotal / (stage * 5000.0) + (BLUE_STAR + RED_STAR) / (stage * 3000.0);
        const double gauge = gameWorld.playerShip.breakGauge;
        // Below a full gauge the bonus is halved when the gauge is above half and quartered when
        // it is half or less.
        if (gauge != GAUGE_FULL) bonus = gauge > GAUGE_HALF ? bonus / 2 : bonus / 4;
        break;
    }
    default:
        // Any other mode gets a flat bonus of 1.
        bonus = 1;
        break;
    }
    return base + std::min(bonus, 6.0);
}

CMover* StartScreenShake(int32_t duration, int32_t amplitude) {
    CMover* shake = AllocObject(gameWorld.shakes);
    // When the pool yields nothing, the caller gets null and the shake offsets are left as they
    // are.
    if (!shake) return nullptr;
    shake->Init(0, 0, amplitude, amplitude, flush_R); // the image only sizes the box
    shake->timer = duration;
    shake->update = ScreenShakeUpdate;
    return shake;
}

void ScreenShakeUpdate(CMover* shake) {
    // The check comes before the increment, so with age starting at 0 a duration of 3 gives three
    // shaken frames, and the fourth call zeroes the offsets and vanishes the mover.
    if (shake->age >= shake->timer) {
        shake->Vanish();
        shakeX = shakeY = 0;
        return;
    }
    // The random factor from -1..1 is multiplied by the mover's vx and vy, and the product is
    // truncated toward zero.
    shakeX = static_cast<int32_t>(RandomRange(1, -1) * shake->vx);
    shakeY = static_cast<int32_t>(RandomRange(1, -1) * shake->vy);
    // A drawn 0 becomes a one-pixel nudge, so the picture always moves.
    if (shakeX == 0) shakeX = RandomUpTo(1) == 0 ? 1 : -1;
    if (shakeY == 0) shakeY = RandomUpTo(1) == 0 ? 1 : -1;
    shake->age++;
}

void ResetFieldState() {
    // Puts the bounds back to the globals' initial values and sets lockScoreBase to 2 along with
    // clearing the cancel state.
    shakeX = shakeY = 0;
    CancelLevel = 0;
    cancelController = nullptr;
    lockScoreBase = 2;
    fieldLeft = 170;
    fieldTop = 0;
    fieldRight = 550;
    fieldBottom = 480;
}

// True only when all three enemy pools have no active object; NoLargeEnemyAlive checks just the
// large pool.
bool NoEnemyAlive() {
    const GameWorld& w = gameWorld;
    return CountActive(w.largeEnemies) == 0 && CountActive(w.groundEnemies) == 0 &&
           CountActive(w.airEnemies) == 0;
}

bool NoLargeEnemyAlive() { return CountActive(gameWorld.largeEnemies) == 0; }

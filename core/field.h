// Rounding, random ranges, the drawing jitter table, the bullet rank bonus,
// the screen shake and the play-field state.
#pragma once
#include <cstdint>

class CMover;

extern int32_t fieldLeft, fieldRight, fieldTop, fieldBottom;
extern int32_t shakeX, shakeY;

// floor(x + 0.5): halves round up, so -2.5 gives -2.
int32_t RoundToInt(double x);
void RoundToIntOut(const double* x, int32_t* result);

// lo + RandomUpTo(hi - lo), high end first; one draw whatever the order.
// With hi below lo the result lies in hi + 1..lo (callers rely on that).
int32_t RandomRange(int32_t hi, int32_t lo);
int32_t RandomSign();
int32_t PulseAlpha(int32_t t, int32_t k);
int32_t MapToScreenX(int32_t x);

// Drawing jitter from a fixed table, so drawing never touches the generator.
extern const int32_t JitterTable[256];
int32_t TableRandom(int32_t a, int32_t i);
int32_t TableRandomRange(int32_t lo, int32_t hi, int32_t i);

double RankedBulletSpeed(double base);

CMover* StartScreenShake(int32_t duration, int32_t amplitude);
void ScreenShakeUpdate(CMover* shake);
void ResetFieldState();

bool NoEnemyAlive();
bool NoLargeEnemyAlive();

// The rate pop-up beside a kill or a returning cancel fragment: the ship's
// multiplier counting up to its value, with the lock factor as a label.
#pragma once
#include <cstdint>

class CMover;

void SpawnRatePopup(CMover* enemy, bool lockKill, bool fragment, int32_t lockCount);

void RatePopupGrow(CMover* popup);
void RatePopupFade(CMover* popup);
void DrawRatePopup(CMover* popup);
void DrawLockRatePopup(CMover* popup);
void DrawFragmentRatePopup(CMover* popup);
void DrawRateValue(CMover* popup);
// The label "x a/10.a%10" drifting to the pop-up's side, at factor f.
void DrawRateLabel(CMover* popup, double f, int32_t a);

// 1 when the object's box overlaps an active large enemy, boss or air enemy,
// else 2 when it overlaps an active ground enemy, else 0.
int32_t OverlapsEnemy(const CMover* object);

// The scoring machinery of the ship: the multiplier and the two gauges, the
// half-gauge burst, break and double break run by controllers in the bursts
// pool, and the lock-rate display of the last big lock kill.
#pragma once
#include <cstdint>
#include "platform/types.h"

class CMover;

// Break time and the half-gauge burst's timer, as the break button passes them.
constexpr int32_t BREAK_DURATION = 660;
constexpr int32_t BURST_TIMER = 1200;

// Started by the break button, which has already spent the gauge, set the
// break state and made the ship invincible.
void StartBreakBurst(int32_t timer);
void StartBreakMode(int32_t duration);
void StartDoubleBreak();

void BreakBurstUpdate(CMover* burst);
void BreakModeUpdate(CMover* controller);
void DoubleBreakUpdate(CMover* controller);
void DrawBreakFlash(CMover* controller);

// Sixteen explosion frames of the break mark, for the burst's wall and the
// heavy ship's death alike. The mark's picture is a single frame, so the
// blast shows it on every step rather than the frames after it.
ImageHandle* BreakMarkBlastFrames();

// Shows n x lockScoreBase (tenths) at the top right, or raises the shown
// rate and stretches its time by extra steps.
void ShowLockRate(int32_t n, int32_t extra);
void LockRateCountdown(CMover* display);
void DrawLockRate(CMover* display);
// The shown lock-rate display, or none.
CMover* ShownLockRate();

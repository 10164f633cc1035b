// Routines of the ship and its weapons whose real versions are still being
// built. Each has the smallest body that lets the loop run; the real one
// replaces it here (list kept in the README's developer notes).
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/my_ship.h"
#include "platform/types.h"

// Options, break modes, lock-on and release volleys of the ship.
void OptionReappear(COption* option);
void OptionIdle(COption* option);
void StartBreakMode(int32_t duration);
void StartDoubleBreak();
void StartBreakBurst(int32_t duration);
void OnLockRelease(CMyShip* ship);
void OnLockReleaseType2(CMyShip* ship);

// Stars of the shots.
void SpawnShotHitStar(double x, double y);
void SpawnSmallStar(double x, double y, double vx, double vy);

// Rewards of a kill.
void DropDestructionItems(CMover* object, int32_t a, int32_t b);
void AwardDestruction(CMover* object);

// Items and rewards of the boss fights.
CMover* SpawnStar(double x, double y, double vx, double vy, CMover* source);
void DropBossReward(double x, double y);

// The on-reached routines of the bosses' damage markers: each bursts its
// marker and puts the boss's phase start into the boss's update, which runs
// from the boss's next step.
#pragma once
#include "core/mover.h"

void EnterStage2BossPhase2(CMover* marker);
void EnterStage2BossPhase3(CMover* marker);
void EnterStage3MidBossPhase2(CMover* marker);
void EnterStage3BossPhase2(CMover* marker);
void EnterStage3BossPhase3(CMover* marker);
void EnterStage4MidBossPhase2(CMover* marker);
void EnterStage4BossPhase2(CMover* marker);
void EnterStage4BossPhase3(CMover* marker);
void EnterStage5MidBossPhase2(CMover* marker);
void EnterStage5BossPhase2(CMover* marker);
void EnterStage5BossPhase3(CMover* marker);
void EnterStage5BossPhase4(CMover* marker);

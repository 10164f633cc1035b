#include "stages/stand_ins.h"

#include "core/hooks.h"
#include "stages/stage_sections.h"

void Stage4StartController(StageContext*) {}
void WeatherStreakAmbience(StageContext*) {}
void Stage4LatterHalfController(StageContext*) {}

void FinalBossEntryController(StageContext* stage) { RetryDueBossSpawn(stage); }
void SpawnFinalBossRollingForm(double, double) { gameHooks.startStageClear(); }

void Stage4MidController(StageContext*) {}

void Stage4MidBossPhaseChange(CMover*) {}
void Stage4BossPhase2Start(CMover*) {}
void Stage4BossPhase3Start(CMover*) {}

#include "stages/stand_ins.h"

#include "core/hooks.h"
#include "stages/stage_sections.h"

void Stage4StartController(StageContext*) {}
void WeatherStreakAmbience(StageContext*) {}

void FinalBossEntryController(StageContext* stage) { RetryDueBossSpawn(stage); }
void SpawnFinalBossRollingForm(double, double) { gameHooks.startStageClear(); }

void Stage4MidController(StageContext*) {}

void SpawnStage1BossSubCannon(CMover*, int32_t, int32_t) {}
void SpawnStage1BossMainCannon(CMover*) {}
void AttachStage1BossLeftPart(CMover*, int32_t, int32_t) {}
void AttachStage1BossRightPart(CMover*, int32_t, int32_t) {}
void Stage4MidBossPhaseChange(CMover*) {}
void Stage4BossPhase2Start(CMover*) {}
void Stage4BossPhase3Start(CMover*) {}

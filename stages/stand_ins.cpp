#include "stages/stand_ins.h"
#include "stages/stage4_objects.h"

void SpawnStage4Boss(double, double) {}

#include "core/hooks.h"
#include "stages/stage_sections.h"

void FinalBossEntryController(StageContext* stage) { RetryDueBossSpawn(stage); }
void SpawnFinalBossRollingForm(double, double) { gameHooks.startStageClear(); }

void Stage4BossPhase2Start(CMover*) {}
void Stage4BossPhase3Start(CMover*) {}

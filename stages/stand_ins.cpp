/*
 * Gives the final boss entry and rolling form bodies that still end a run.
 */
#include "stages/stand_ins.h"

#include "core/hooks.h"
#include "stages/stage_sections.h"

void FinalBossEntryController(StageContext* stage) { RetryDueBossSpawn(stage); }
void SpawnFinalBossRollingForm(double, double) { gameHooks.startStageClear(); }


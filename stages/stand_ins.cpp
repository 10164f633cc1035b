#include "stages/stand_ins.h"

void Stage4StartController(StageContext*) {}
void Stage5StartController(StageContext*) {}

void SpawnStage1BossSubCannon(CMover*, int32_t, int32_t) {}
void SpawnStage1BossMainCannon(CMover*) {}
void AttachStage1BossLeftPart(CMover*, int32_t, int32_t) {}
void AttachStage1BossRightPart(CMover*, int32_t, int32_t) {}
void SpawnStage2MidBoss(double, double) {}
void SpawnStage2Boss(double, double) {}
void SpawnStage3MidBoss(double, double) {}
void SpawnStage3Boss(double, double) {}
void Stage3PathSideDrift(CMover*) {}

#include "core/run_state.h"

int32_t gameMode = MODE_SIMPLE;
int32_t currentStage = 0;
int32_t lives = 0;
int32_t continuesUsed = 0;
int32_t BLUE_STAR = 0;
int32_t RED_STAR = 0;
int32_t starTotal = 0;
int32_t enemiesDestroyed = 0;
int32_t moverSerial = 0;
int32_t lockScoreBase = 2;
int32_t stageSelectStage = 0;
int32_t stageSelectBoss = 0;
int32_t stageStartPoint = 0;
int32_t finalBossRoute = 0;
int32_t replayState = REPLAY_OFF;

int32_t CancelLevel = 0;
CMover* cancelController = nullptr;

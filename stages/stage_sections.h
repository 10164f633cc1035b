// The section routines of stages 1 to 3 and the two that stand outside any
// stage. Exactly one section is the world's stageController: it runs once per
// logic step before the world update and hands over by overwriting that slot.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/world.h"

// Nothing plays (stage loading, name entry).
void IdleStageController(StageContext* stage);
// A stage number outside 1..5.
void FallbackStageController(StageContext* stage);

void Stage1IntroController(StageContext* stage);
void Stage1SprayAmbience(StageContext* stage);
void Stage1MainController(StageContext* stage);
void Stage1BossController(StageContext* stage);
// Behaviour of the stage-1 sea and building layers: only the sideways scroll
// during the take-off, the whole scroll from the main section on.
void ScrollStage1Layer(CMover* layer);

void Stage2StartController(StageContext* stage);
void Stage2MidBossController(StageContext* stage);
void Stage2SecondHalfController(StageContext* stage);
void Stage2BossController(StageContext* stage);

void Stage3StartController(StageContext* stage);
void Stage3SideScrollController(StageContext* stage);
void Stage3LatterHalfController(StageContext* stage);
void Stage3BossController(StageContext* stage);

void Stage4StartController(StageContext* stage);
void Stage4RaidController(StageContext* stage);
void Stage4MidController(StageContext* stage);
void Stage4MidBossEntryController(StageContext* stage);
void Stage4MidBossWaitController(StageContext* stage);
void Stage4LatterHalfController(StageContext* stage);
void Stage4BossFightController(StageContext* stage);
// The frame the raid section of stage 4 ends at, set once before any stage
// runs.
extern int32_t stage4RaidEnd;
void InitStage4RaidEnd();

// Weather the late stages keep on screen: rain or wind streaks (stages 4
// and 5 only) and big cloud puffs from above the field.
void WeatherStreakAmbience(StageContext* stage);
void CloudPuffAmbience(StageContext* stage);

// The one-step crossing of a scroll position: forward K < pos < K + v,
// backward K + v < pos < K, all strict.
bool ScrollCrossed(double position, double speed, double k);

// The ship takes control at a stage start: normal routines, its shadow and
// the shadows of its options, all at altitude 40.
void ShowShipForStage(bool withHitRoutine);

// A boss spawn that found its pool full stays due and is tried again on
// every later step of the stage until a slot is free; otherwise the stage
// would wait forever for a reward that never comes. An attempt returns true
// once the boss is out.
using BossSpawnAttempt = bool (*)(StageContext* stage);
void SetBossSpawnDue(StageContext* stage, BossSpawnAttempt attempt); // tries at once
void RetryDueBossSpawn(StageContext* stage);
void ClearDueBossSpawn(); // each stage's first step
bool IsBossSpawnDue();

// A zakoFly03 dropping in from the top; draws vy, vx, then x from (a, b).
void SpawnZakoFly03FromTop(int32_t a, int32_t b);

template <class T, size_t N>
bool HasFreeSlot(const T (&pool)[N]) {
    return CountActive(pool) < static_cast<int32_t>(N);
}

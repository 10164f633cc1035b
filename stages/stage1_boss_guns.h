// The five guns of the stage 1 boss: two sub cannons and a main cannon
// that ride on the body and share its damage, and two side parts that take
// shots themselves; losing one moves the body to its next phase. Each reads
// the body's pattern code (its timer) and age and fires its share of the
// attack by game mode.
#pragma once
#include <cstdint>
#include "core/mover.h"

// Nothing is spawned when the pool is full.
void SpawnStage1BossSubCannon(CMover* body, int32_t dx, int32_t dy);
void SpawnStage1BossMainCannon(CMover* body);
void AttachStage1BossLeftPart(CMover* body, int32_t dx, int32_t dy);
void AttachStage1BossRightPart(CMover* body, int32_t dx, int32_t dy);

void Stage1BossSubCannonUpdate(CMover* cannon);
void Stage1BossMainCannonUpdate(CMover* cannon);
void Stage1BossLeftPartUpdate(CMover* part);
void Stage1BossRightPartUpdate(CMover* part);
void Stage1BossPartWreck(CMover* part);
void DrawStage1BossMainCannon(CMover* cannon);
void Stage1BossSubCannonDestroyed(CMover* cannon);
void Stage1BossMainCannonDestroyed(CMover* cannon);
void Stage1BossLeftPartDestroyed(CMover* part);
void Stage1BossRightPartDestroyed(CMover* part);

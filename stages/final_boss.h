// The final boss: the three sections that follow stage 5, and the one
// object in largeEnemies that changes form by swapping its routines:
// rolling form, closed shell, then escape or true form.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/world.h"

// --- Sections. The entry waits for the stage-5 boss's hand-over
// (stagePhase 0); the fight runs from then on, the true form's from the
// opening on route 2. F is not reset between them.
void FinalBossEntryController(StageContext* stage);
void FinalBossFightController(StageContext* stage);
void FinalBossTrueFormController(StageContext* stage);

// --- Rolling form. A spawn that finds largeEnemies full stays due at that
// point and is tried on every later step of the fight section.
void SpawnFinalBossRollingForm(double x, double y);
int32_t FinalBossRollingLife();
void FinalBossRollingIntro(CMover* boss);
void DrawFinalBossRollingForm(CMover* boss);
// The dark veil (alpha factorX), the four glows, the boss and its drawAsPart.
void DrawFinalBossDarkField(CMover* boss);
// Armour, box and barrier drawing from the ship's invincible counter.
void FinalBossBarrierState(CMover* boss);
void DrawFinalBossBarrier(CMover* boss);
void FinalBossRollingDeath(CMover* boss);
// The attack ring: Scatter (open), Chase (closed), Barrage (open), Dash (closed).
void FinalBossRollingScatter(CMover* boss);
void FinalBossRollingChase(CMover* boss);
void FinalBossRollingBarrage(CMover* boss);
void FinalBossRollingDash(CMover* boss);

// --- Shell, opening and escape.
void SpawnFinalBoss(double x, double y);
int32_t FinalBossTrueFormLife();
void FinalBossOpening(CMover* boss);
void FinalBossEscape(CMover* boss);
constexpr int32_t FINAL_BOSS_ESCAPE_LIFE = 99999999;

// --- True form and its death.
void FinalBossTrueForm(CMover* boss);
void FinalBossDeath(CMover* boss);
void FinalBossDying(CMover* boss);
void DrawFinalBossVeil(CMover* boss);
constexpr int32_t FINAL_BOSS_DYING_STEPS = 860;

// The final boss in any form, or none.
CMover* FindFinalBoss();

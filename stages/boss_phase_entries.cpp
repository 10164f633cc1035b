/*
 * Every boss phase change goes through one template, each routine differing only in the
 * phase-start routine it passes as the template argument.
 */
#include "stages/boss_phase_entries.h"

#include "enemies/boss_phase_markers.h"
#include "stages/stage2_objects.h"
#include "stages/stage3_objects.h"
#include "stages/stage4_objects.h"
#include "stages/stage5_objects.h"

namespace {

// The marker bursts before the boss's update is replaced; marker->parent is written through
// without a check, so each marker must have its boss as parent.
template <MoverRoutine phaseStart>
void Enter(CMover* marker) {
    BurstBossPhaseMarker(marker);
    marker->parent->update = phaseStart;
}

} // namespace

void EnterStage2BossPhase2(CMover* m) { Enter<Stage2BossPhase2Start>(m); }
void EnterStage2BossPhase3(CMover* m) { Enter<Stage2BossPhase3Start>(m); }
void EnterStage3MidBossPhase2(CMover* m) { Enter<Stage3MidBossPhaseChange>(m); }
void EnterStage3BossPhase2(CMover* m) { Enter<Stage3BossPhase2Start>(m); }
void EnterStage3BossPhase3(CMover* m) { Enter<Stage3BossPhase3Start>(m); }
void EnterStage4MidBossPhase2(CMover* m) { Enter<Stage4MidBossPhaseChange>(m); }
void EnterStage4BossPhase2(CMover* m) { Enter<Stage4BossPhase2Start>(m); }
void EnterStage4BossPhase3(CMover* m) { Enter<Stage4BossPhase3Start>(m); }
void EnterStage5MidBossPhase2(CMover* m) { Enter<Stage5MidBossPhaseChange>(m); }
void EnterStage5BossPhase2(CMover* m) { Enter<Stage5BossPhase2Start>(m); }
void EnterStage5BossPhase3(CMover* m) { Enter<Stage5BossPhase3Start>(m); }
void EnterStage5BossPhase4(CMover* m) { Enter<Stage5BossPhase4Start>(m); }

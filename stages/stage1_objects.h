// Stage 1's own objects: the take-off carrier that launches the ship out of
// the sea, and the boss body that rises out of the hatch at the end.
#pragma once
#include <cstdint>
#include "core/mover.h"

// The carrier must be slot 0 of scenery: the take-off skip writes that slot.
CMover* SpawnTakeoffSubmarine(double x, double y);
void TakeoffSubmarineUpdate(CMover* carrier);
void DrawTakeoffSubmarine(CMover* carrier);
// The launch: two bursts over the catapult and the launch sounds.
void LaunchFromCarrier(CMover* carrier);
// The ship off the catapult: in play at (370, 220), 30 up, with its shadow.
void ReleaseLaunchedShip();

// The body, with its gauge, guns, side parts and lock points; none when
// groundEnemies is full. Pattern codes in the body's timer: 99 idle, 98
// moving right, 10n + 1..3 the attacks of phase n.
CMover* SpawnStage1Boss(double x, double y);
void Stage1BossPhase1(CMover* body);
void Stage1BossPhase2(CMover* body);
void Stage1BossPhase3(CMover* body);
// Age to the next cycle boundary: 700, 1400 or 2000.
void SkipStage1BossCycle(CMover* body);
// A side part was destroyed: next phase, cycle skip, a fifth of the life,
// a push away from the part. A dying body is left alone.
void Stage1BossLosePart(CMover* body, const CMover* part);
void Stage1BossDeath(CMover* body);
void Stage1BossDying(CMover* body);

constexpr int32_t STAGE1_BOSS_DYING_STEPS = 350;

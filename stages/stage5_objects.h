// Stage 5: the tank paths and squad refills of its convoys, its sections,
// the mid-boss and the boss with their parts.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/world.h"

// Tank paths, run once per step after the tank has moved. The pick step
// shows the animation row of the age at the fixed frame of the two
// diagonal roads of the start section, and bobs the tank.
void PickStage5TankFrame(CMover* tank);
void Stage5EnemyPath01(CMover* tank);
void Stage5EnemyPath02(CMover* tank);
void Stage5EnemyPath03(CMover* tank);
void Stage5EnemyPath04(CMover* tank);
void Stage5EnemyPath05(CMover* tank);
void Stage5EnemyPath06(CMover* tank);
void Stage5EnemyPath07(CMover* tank);
void Stage5EnemyPath08(CMover* tank);
void Stage5EnemyPath09(CMover* tank);
void Stage5EnemyPath10(CMover* tank);
void Stage5EnemyPath11(CMover* tank);
void Stage5EnemyPath12(CMover* tank);
void Stage5EnemyPath13(CMover* tank);
void Stage5EnemyPath14(CMover* tank);
void Stage5EnemyPath15(CMover* tank);
void Stage5EnemyPath16(CMover* tank);
void Stage5EnemyPath17(CMover* tank);
void Stage5EnemyPath18(CMover* tank);
void Stage5EnemyPath19(CMover* tank);
void Stage5EnemyPath20(CMover* tank);
void Stage5EnemyPath21(CMover* tank);
void Stage5EnemyPath22(CMover* tank);
void Stage5EnemyPath23(CMover* tank);
void Stage5EnemyPath24(CMover* tank);
void Stage5EnemyPath25(CMover* tank);
void Stage5EnemyPath26(CMover* tank);
void Stage5EnemyPath27(CMover* tank);
void Stage5EnemyPath28(CMover* tank);
void Stage5EnemyPath29(CMover* tank);
void Stage5EnemyPath30(CMover* tank);
// Squad tanks and the mid section's tank02 lines: brake, then park.
void ParkTank(CMover* tank);
// Carrier routines that keep a squad of tanks topped up in its children.
void RefillTankSquadA(CMover* carrier);
void RefillTankSquadB(CMover* carrier);
void RefillTankSquadC(CMover* carrier);
void RefillTankSquadD(CMover* carrier);

// The four sections, in the order they hand over.
void Stage5StartController(StageContext* stage);
void Stage5MidController(StageContext* stage);
void Stage5PreFinalController(StageContext* stage);
void Stage5FinalController(StageContext* stage);
// Scroll position of the boss start, the single-precision value of 3936.4338.
constexpr double STAGE5_BOSS_START_SCROLL = 3936.433837890625;
constexpr int32_t STAGE5_BOSS_START_COUNTER = 27610;

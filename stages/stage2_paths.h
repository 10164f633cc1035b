// Path routines of the stage-2 tanks, boats and big tank. The enemy's own
// update calls its path once a step after moving; each path is a short
// script on the enemy's age: rumble or bob, turn the heading in fixed age
// windows (both ends included), brake, and switch the enemy between
// touchable and untouchable.
#pragma once
#include "core/mover.h"

void Stage2EnemyPath01(CMover* enemy);
void Stage2EnemyPath02(CMover* enemy);
void Stage2EnemyPath03(CMover* enemy);
void Stage2EnemyPath04(CMover* enemy);
void Stage2EnemyPath05(CMover* enemy);
void Stage2EnemyPath06(CMover* enemy);
void Stage2EnemyPath07(CMover* enemy);
void Stage2EnemyPath08(CMover* enemy);
void Stage2EnemyPath09(CMover* enemy);
void Stage2EnemyPath10(CMover* enemy);
void Stage2EnemyPath11(CMover* enemy);
void Stage2EnemyPath12(CMover* enemy);
void Stage2EnemyPath13(CMover* enemy);
void Stage2EnemyPath14(CMover* enemy);
void Stage2EnemyPath15(CMover* enemy);
void Stage2EnemyPath16(CMover* enemy);
void Stage2EnemyPath17(CMover* enemy);
void Stage2EnemyPath18(CMover* enemy);
void Stage2EnemyPath19(CMover* enemy);
void Stage2EnemyPath20(CMover* enemy);
void Stage2EnemyPath21(CMover* enemy);

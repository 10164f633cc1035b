// Stage 1's enemy schedule, run by its main section in these pieces with
// the scroll changes and the boss area between them. Flyer waves come at
// fixed section frames, tank groups are placed far up the map and drive
// along the paths below, pillars stand on the map, and in six rotation
// windows large enemies come only as the field clears; the window flag is
// the stage context's stagePhase (1 to 4).
#pragma once
#include "core/mover.h"
#include "core/world.h"

// Frames below 1000, with window R1.
void Stage1EarlyWaves(StageContext* stage);
// The pillars, tank groups T1 to T6 and the waves up to frame 4000 (R2 to R4).
void Stage1WavesTo4000(StageContext* stage);
// Window R5: waves A and B alternate, each as soon as the field is clear.
void Stage1WindowR5(StageContext* stage);
// Frame 4500, the flyer stream and window R6.
void Stage1WavesTo6000(StageContext* stage);
// The cannon covers, T7, the last flyers, the last pillars and T8.
void Stage1LateWaves(StageContext* stage);

// Path routines of the stage-1 tanks, called by a tank after it moved.
void Stage1EnemyPathA(CMover* tank);
void Stage1EnemyPathB(CMover* tank);
void Stage1EnemyPathC(CMover* tank);
void Stage1EnemyPathD(CMover* tank);
void Stage1EnemyPathE(CMover* tank);
void Stage1EnemyPathF(CMover* tank);
void Stage1EnemyPathG(CMover* tank);

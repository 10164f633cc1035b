// The homing mine the heavy rail car launches, which bursts into bullets
// when shot down, and the stage-3 chain enemy warm01 (type 55): a head in
// bosses followed by body segments and a tail in airEnemies, each piece
// steering to where the piece in front stood a step before. Destroyed
// segments stay in the chain as untouchable wrecks; the head's death starts
// a countdown down the chain that blows up every remaining piece in turn.
//
// A chain piece keeps its leader in parent and its follower in target; a
// segment's timer holds the number of pieces still behind it at spawn
// (below 100) and from 100 on its death countdown; factorX and factorY hold
// where the piece stood at the start of its step.
#pragma once
#include <cstdint>
#include "core/mover.h"

// In airEnemies at the angle (radians) and speed; nothing when it is full.
// It goes, without reward, once its launcher is no longer active.
void SpawnHomingMine(double x, double y, double angle, double speed, CMover* launcher);

// Movement variants of the head; any other number moves as CHASE_SHIP.
enum Warm01Variant : int32_t {
    WARM01_CHASE_SHIP = 0,
    WARM01_CIRCLE_RIGHT = 1,
    WARM01_CIRCLE_LEFT = 2,
    WARM01_EXIT = 3,
    WARM01_HOVER = 4,
};
// The head and `segments` pieces behind it (the last a tail), 20 pixels apart
// upward; nothing when bosses is full, a shorter chain when airEnemies fills.
void SpawnWarm01(double x, double y, double speed, int32_t variant, int32_t segments);
// The piece behind the leader and, while remaining is above 0, the rest.
void SpawnWarm01Segment(CMover* leader, double x, double y, int32_t remaining);

void HomingMineUpdate(CMover* mine);
void DrawHomingMine(CMover* mine);
void HomingMineDeath(CMover* mine);

void Warm01HeadStep(CMover* head);
void Warm01ChaseShip(CMover* head);
void Warm01CircleRight(CMover* head);
void Warm01CircleLeft(CMover* head);
void Warm01Exit(CMover* head);
void Warm01Hover(CMover* head);
void DrawWarm01Head(CMover* head);
void Warm01HeadDeath(CMover* head);
void Warm01SegmentFollow(CMover* segment);
void DrawWarm01Segment(CMover* segment);
void Warm01SegmentDeath(CMover* segment);
void Warm01TailDeath(CMover* tail);
void Warm01SegmentBlast(CMover* piece);

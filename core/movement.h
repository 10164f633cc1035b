// Per-step helpers of the behaviours: damage relays between an object and
// its parts, aiming, turning, steering, bobbing, the 32-direction image
// step and the near-or-outside test. They change only the objects given
// and never draw random numbers.
//
// Velocities follow e = atan2(dy, dx); the stored heading `angle` is kept
// mirrored, atan2(dy, -dx) = pi - e, the form rotating sprites are drawn with.
#pragma once
#include <cstdint>

class CMover;

// Damage relays.
void ForwardDamage(CMover* proxy, CMover* owner);
void CopyDamage(CMover* source, CMover* target);

// Aiming and turning.
void AimAt(CMover* object, const CMover* target, double speed);
void AimAtShip(CMover* object, double speed);
void TurnToward(CMover* object, const CMover* target);
void TurnTowardShip(CMover* object);
void TurnHeading(CMover* object, double delta);
void TurnHeadingDuring(CMover* object, double delta, int32_t from, int32_t to);
void TurnFrameTowardAngle(CMover* object);

// Moving.
void MoveToward(CMover* object, double x, double y, double speed);
void AccelerateToward(CMover* object, double x, double y, double maxSpeed, double accel);
void WobbleX(CMover* object, double step);
void WobbleY(CMover* object, double step);
void BobInWindow(CMover* object, int32_t from, int32_t to);
void BobSine(CMover* object);

// Tests and indices.
bool CheckNearOrOutside(const CMover* object, bool nearShip, bool checkX, bool checkY,
                        int32_t hitModeValue);
int32_t MirrorDirection(int32_t index, int32_t n);
int32_t MirrorDirection32(int32_t index);

// A step of the ending parade's vehicles: blows up with the first other
// ground object it touches.
void ExplodeOnGroundCollision(CMover* object);

// The lock-on: while the lock button is held the sight grows around the ship
// and locks one target per step, each target taking as many locks as its
// life needs; every lock is marked by a marker in the lockLinkBeams pool.
#pragma once
#include <cstdint>
#include "platform/types.h"

class CMover;

// The image table of the hit parts (boss lock points): never loaded, so
// they draw nothing; lock and laser code recognise a hit part by it.
extern ImageHandle hitPartImages[1];

// The damage of one lock laser in the current break state and phase; a
// target takes a further lock only while its locks times this stay below
// its life.
int32_t LockPoints();

// The crackling link between two objects, drawn additive at their
// midpoint: "electric" frame k mod 2, mirrored for k of 2 and 3. The blend
// mode is left additive.
void DrawElectricLink(const CMover* from, const CMover* to, double scale, int32_t k);

void SpawnLockMarker(CMover* target);
void LockMarkerUpdate(CMover* marker);
void DrawLockMarker(CMover* marker);
void PlayLockSounds();

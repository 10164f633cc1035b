// What the stage-5 fights share between their files: sounds, the margin of
// the boss's free flight, its hull explosions, big blast and phase sounds.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "platform/types.h"

// Margins of 2^26: the boss never leaves by its move.
constexpr int32_t STAGE5_FAR = 67108864;

SoundHandle& Stage5Bosu26(); // middleEnemy02/bosu26_a
SoundHandle& Stage5Bosu27(); // middleEnemy02/bosu27
SoundHandle& Stage5Power11();
SoundHandle& Stage5Mecha33();

// An explosion of scale c / 10 with silver debris at (px, py); draws the
// blast sound and the frame period.
void Stage5HullExplosion(double px, double py, int32_t c);
// The big blast around (cx, cy) with the body's velocity.
void Stage5BigBlast(CMover* body, double cx, double cy);
// The boss wakes into a new form.
void Stage5PhaseSounds();

// The two big gates of stage 5, background layers that open with shaking and
// rumbling as the scroll passes their marks.
#pragma once
#include <cstdint>
#include "core/mover.h"

// The horizontal gate on the layer; its halves slide apart from scroll 4180
// and its cover goes once they are 210 apart.
void SpawnShutterH(double x, double y, int32_t layer);
// A vertical gate, drawn on layer 1 while it opens (from scroll 4200, twice as
// fast past 6000), then on its final layer: 22 draws the two halves over the
// play, any other the part under it. The stage places them in pairs, 2 and
// 22; one gate in six cancels the bullets when it is open.
void SpawnShutterV(double x, double y, int32_t finalLayer);

// Behaviours and draws.
void ShutterHOpen(CMover* gate);
void ShutterVOpen(CMover* gate);
void DrawShutterH(CMover* gate);
void DrawShutterV(CMover* gate);

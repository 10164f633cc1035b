// Things on the ground that are neither background layers nor enemies:
// map objects that scroll with the ground (some of stage 1's with motions of
// their own), pieces pinned to a background object, the glowing wreck marks
// destroyed ground enemies leave, marks riding on a carrier or a car, and
// the stage-1 cannon cover (type 31) that opens into a ground cannon hatch.
// None takes damage, pays anything or can be locked.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "platform/types.h"

// Type 31 in scenery, or none when the pool is full.
CMover* SpawnCannonCover(double x, double y);
// In backgroundLayers; nothing when it is full.
void SpawnMapObject(double x, double y, ImageHandle* images, int32_t imageIndex,
                    int32_t animFrames, int32_t animPeriod, int32_t layer, double vy);
// A picture riding on a background object at (dx, dy); the piece, or none.
CMover* AttachMapPiece(CMover* parent, double dx, double dy, ImageHandle* images, int32_t frame,
                       int32_t layer);
// A wreck mark in scenery one layer below the layer given, or none.
CMover* SpawnBreakMark(double x, double y, ImageHandle* images, int32_t imageIndex,
                       int32_t animFrames, int32_t animPeriod, int32_t layer);
// A mark in airParts riding on the parent, stored as its child; the parent
// draws it. Returns the parent, or none.
CMover* AttachBreakMarkToParent(CMover* parent, double dx, double dy, ImageHandle* images,
                                int32_t imageIndex, int32_t animFrames, int32_t animPeriod,
                                int32_t layer, int32_t childSlot);
// A mark in groundParts moving with the parent's velocity.
void AttachCarBreakMark(double x, double y, ImageHandle* images, int32_t imageIndex,
                        int32_t animFrames, int32_t animPeriod, int32_t layer, CMover* parent);

void ScrollWithGround(CMover* object);
void MapPieceFollowParent(CMover* piece);
void BreakMarkFollowParent(CMover* mark);
void BreakMarkFollowVelocity(CMover* mark);
void DrawBreakMark(CMover* mark);
void DrawBreakMarkPart(CMover* mark);
void DrawPirror(CMover* mast);
void Stage1BossCarrierMove(CMover* carrier);
void Stage1HatchShutterSlide(CMover* shutter);
void CannonCoverWait(CMover* cover);
void CannonCoverOpen(CMover* cover);

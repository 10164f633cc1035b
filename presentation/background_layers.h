// Background layers: the stage pictures, built from objects in the
// backgroundLayers pool that the stage sections spawn. Endless tile layers,
// tile columns, grids of 64-pixel cells, map strips cut into slices, looping
// image stacks and the gradation band, each moved with the stage scroll by
// its parallax factor. Nothing here draws random numbers.
//
// Fields a layer reuses (W and H: the first image's box, boxLeft + boxRight
// and boxTop + boxBottom):
//   tile layer / column: speed parallax, timer columns, altitude rows,
//     factorX / factorY column and row offsets (whole tiles), locked the
//     mirror flag of a column, brightness its alpha (layers) or its fade step
//     (fading columns), fade 255 - alpha (columns);
//   tile grid: factorX columns, factorY rows, imageCount cells, brightness
//     alpha when drawn with alpha;
//   map strip: speed parallax, factorX slice width, factorY slice height,
//     imageCount slices, fade 255 - alpha or brightness (additive);
//   looping strip: imageCount images in the stack, fade 255 - alpha.
// A layer whose W or H is below 1 (its image is missing) draws nothing.
#pragma once
#include <cstdint>
#include <span>
#include "core/mover.h"
#include "platform/types.h"

// Spawners: a free backgroundLayers slot, or nothing (nullptr).
CMover* SpawnTileLayer(double x, double y, double vx, double vy, double parallax,
                       ImageHandle* tiles, int32_t layer, int32_t columns, int32_t rows);
// The darkSmork tiles (16 by 8) on layer 2, brightening slowly, then pulsing.
CMover* SpawnSmokeLayer(double x, double y, double vx, double vy);
CMover* SpawnTileColumn(double x, double y, double vx, double vy, double parallax,
                        ImageHandle* tiles, int32_t layer, int32_t columns, int32_t rows);
// Starts at offsets (1, 1); its fade changes by fadeStep each frame.
CMover* SpawnFadingTileColumn(double x, double y, double vx, double vy, double parallax,
                              ImageHandle* tiles, int32_t layer, int32_t columns, int32_t rows,
                              uint8_t mirror, int32_t fade, int32_t fadeStep);
CMover* SpawnTileGrid(double x, double y, ImageHandle* cells, int32_t columns, int32_t rows,
                      int32_t layer, MoverRoutine behaviour);
// Map strips: a column of slices whose top-left corner is (x, y). Slices past
// the end of the table are never drawn.
CMover* SpawnMapStrip(double x, double y, std::span<ImageHandle> slices, int32_t layer,
                      int32_t count, MoverRoutine behaviour, double parallax);
CMover* SpawnMapStripAlt(double x, double y, std::span<ImageHandle> slices, int32_t layer,
                         int32_t count, MoverRoutine behaviour, double parallax);
CMover* SpawnFadingMapStrip(double x, double y, std::span<ImageHandle> slices, int32_t layer,
                            int32_t count, int32_t unused, MoverRoutine behaviour,
                            double parallax);
// As many slices as reach from y to the bottom of the screen, rounded up
// (ToBottom) or down (ToBottomFloor).
CMover* SpawnMapStripToBottom(double x, double y, std::span<ImageHandle> slices, int32_t layer,
                              MoverRoutine behaviour, double parallax);
CMover* SpawnMapStripToBottomFloor(double x, double y, std::span<ImageHandle> slices,
                                   int32_t layer, MoverRoutine behaviour, double parallax);
// A stack of count images repeated down the screen, on layer 2.
CMover* SpawnLoopingStrip(double x, double y, ImageHandle* images, int32_t count,
                          uint8_t startFaded);
// The stage-2 gradation band (gradationScreen01), multiplied over the field.
CMover* SpawnGradationStrip(double x, double y);

// Scroll behaviours.
void FollowStageScroll(CMover* layer);
void FollowStageScrollX(CMover* layer);
void ScrollLayerTimed(CMover* layer); // gone at its 1500th frame
void ScrollTileColumn(CMover* layer);
void ScrollTileLayer(CMover* layer);
void ScrollTileColumnFading(CMover* layer);
void ScrollLoopingStrip(CMover* layer);
void GradationStripScroll(CMover* layer);

// Behaviours the stage sections pass.
void SmokeLayerUpdate(CMover* layer);
void Stage3SmokeGridUpdate(CMover* layer);
void Stage2LayerFadeOut(CMover* layer);
void Stage2OverlayFadeOut(CMover* layer);
void PulsingMapStripUpdate(CMover* layer);
void LoopingStripFirstFrame(CMover* layer);

// Draws.
void DrawTileLayer(CMover* layer);
void DrawTileColumn(CMover* layer);
void DrawTileColumnFaded(CMover* layer);
void DrawTileGrid(CMover* layer);
void DrawTileGridAlpha(CMover* layer);
void DrawMapStrip(CMover* layer);
void DrawMapStripFaded(CMover* layer);
void DrawMapStripAdditive(CMover* layer);
void DrawLoopingStrip(CMover* layer);
void DrawGradationStrip(CMover* layer);

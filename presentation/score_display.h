// The score display around the play field, drawn over the whole picture
// after the world every frame; the lock sight inside the field; and the
// scrolling bar that the break gauges and the boss life gauge share.
#pragma once
#include <cstdint>
#include "platform/types.h"

class CMyShip;

void DrawGameHud();
void DrawGaugePanel(double x, double y, int32_t fade);
void DrawBreakGaugeBar(int32_t x, int32_t y, int32_t fade);
void DrawOverflowGaugeBar(int32_t x, int32_t y, int32_t fade);
void DrawScoreLine();
void DrawHiScoreLine();
void DrawNextExtend();
void DrawStockIcons();
// width x value / max pixels of the image, its texture scrolling down one
// pixel every two frames. Nothing for a max of 0 or less.
void DrawScrollingBar(double x, double y, int32_t width, int32_t height, int32_t max,
                      int32_t value, ImageHandle image, int32_t mirror);
void DrawLockSight(CMyShip* ship);
// 1 red, 2 green, 3 blue, 4 black, anything else white.
ScreenColor GetDebugColor(int32_t index);

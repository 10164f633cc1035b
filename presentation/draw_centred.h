// An image centred on a point given in doubles, as the effect draws place them.
#pragma once
#include "platform/graphics.h"
#include "platform/types.h"

inline void DrawCentred(double x, double y, double scale, double angle, ImageHandle image,
                        bool mirror = false) {
    DrawImageRotatedF(static_cast<float>(x), static_cast<float>(y), scale, angle, image, 1,
                      mirror ? 1 : 0);
}

// What the rasterizer hands to its span routines: one row of pixels at a time,
// with the texel coordinates of the first pixel already worked out. The span
// routines exist once per instruction set (raster_kernels.h).
#pragma once
#include <cstdint>
#include "platform/raster.h"

namespace plat::raster {

enum class Sampler : uint8_t { Copy, Nearest, Bilinear, Count };
enum class Blend : uint8_t { Copy, Alpha, Add, Multiply, Count };

// The per-draw constants of the pixel rule.
struct Shade {
    Blend blend = Blend::Copy;
    bool transparent = true;  // alpha = texel alpha, else 255
    bool inverted = false;    // colour = 255 - texel
    bool scaled = false;      // some colour scale below 255
    uint16_t parameter = 255; // a = alpha * parameter / 255
    uint16_t scale[4] = {255, 255, 255, 255};  // B, G, R, A (A unused)
    // Flat colours (rectangles, lines): s and a worked out once.
    uint16_t solid[4] = {0, 0, 0, 0};          // s per channel B, G, R
    uint16_t solidAlpha = 255;                 // a
};

struct SpanJob {
    uint32_t* dst;          // first pixel of the span
    int32_t count;          // pixels, > 0
    int32_t u, v;           // 16.16 texel coordinates of the first pixel
    int32_t du, dv;         // their steps per pixel (0 when count is 1)
    const Texture* texture; // null for flat colours
    const Shade* shade;
};

using SpanRoutine = void (*)(const SpanJob& job);

struct SpanRoutines {
    SpanRoutine image[static_cast<int>(Sampler::Count)][static_cast<int>(Blend::Count)];
    SpanRoutine solid[static_cast<int>(Blend::Count)];
};

const SpanRoutines& PlainSpanRoutines();
const SpanRoutines* Sse2SpanRoutines();  // null where the instruction set is missing
const SpanRoutines* Avx2SpanRoutines();

} // namespace plat::raster

// What the rasterizer hands to its span routines: one image draw, its rows
// already cut to the clip and to the image, with the texel coordinates of
// each row's first pixel worked out. The span routines exist once per
// instruction set (raster_kernels.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/raster.h"

namespace plat::raster {

// How the texels of a draw are found.
// - Copy: unscaled and unrotated on texel centres, texels follow each other
//   along a row.
// - Nearest, Bilinear: any map; every pixel's coordinates step along the row.
// - AxisNearest, AxisBilinear: scaled (or mirrored, or off the centres) but
//   not rotated; every row covers the same pixels, which read the same texel
//   columns (a table made once per draw), and each row reads one or two
//   texel rows.
enum class Kind : uint8_t { Copy, Nearest, Bilinear, AxisNearest, AxisBilinear, Count };
enum class Blend : uint8_t { Copy, Alpha, Add, Multiply, Count };
// Which parts of the pixel rule a draw needs; each has its own routine.
// - Plain: the transparent flag, parameter 255, colour as it is.
// - Faded: the transparent flag, parameter below 255, colour as it is.
// - General: anything (inverted, colour-scaled, no transparent flag).
enum class Variant : uint8_t { Plain, Faded, General, Count };

// The per-draw constants of the pixel rule.
struct Shade {
    Blend blend = Blend::Copy;
    Variant variant = Variant::General;
    bool transparent = true;  // alpha = texel alpha, else 255
    bool inverted = false;    // colour = 255 - texel
    bool scaled = false;      // some colour scale below 255
    uint16_t parameter = 255; // a = alpha * parameter / 255
    uint16_t scale[4] = {255, 255, 255, 255};  // B, G, R, A (A unused)
    // Flat colours (rectangles, lines): s and a worked out once.
    uint16_t solid[4] = {0, 0, 0, 0};          // s per channel B, G, R
    uint16_t solidAlpha = 255;                 // a
};

// One row of a Nearest or Bilinear draw: pixels x .. x + count - 1 (count 0:
// the image misses the row) and the 16.16 texel coordinates of pixel x.
struct Row {
    int32_t x, count;
    int32_t u, v;
};

// The widest step of any instruction set: tables hold this many entries
// more than a row has pixels, repeating the last.
constexpr int MAX_STEP = 16;

struct ImageJob {
    uint32_t* frame;         // 640 x 480
    const Texture* texture;
    const Shade* shade;
    int32_t top, rowCount;   // frame rows top .. top + rowCount - 1
    // Nearest, Bilinear: one row each, and the steps per pixel along a row.
    const Row* rows;
    int32_t du, dv;
    // Copy and the axis kinds: every row covers pixels x .. x + count - 1;
    // row top + k samples v = v0 + k * dv64. Copy reads from texel column
    // u0 >> 16 on; the axis kinds read texel column columns[i] (Bilinear: the
    // left one of the pair, clamped) at pixel x + i, weighted weights[4 i] / 128
    // (4 copies a pixel, one per channel).
    int32_t x, count;
    int64_t v0, dv64;
    int32_t u0;
    const int32_t* columns;
    const uint16_t* weights;
    // ROW_CACHE_BYTES of scratch, 64-byte aligned, of the thread that draws.
    void* rowCache;
};

// Room for two frame-wide rows of weighed texels in any instruction set's form.
constexpr size_t ROW_CACHE_BYTES = 2 * FRAME_WIDTH * 16;

using ImageRoutine = void (*)(const ImageJob& job);

// A flat colour over pixels dst .. dst + count - 1.
using SolidRoutine = void (*)(uint32_t* dst, int32_t count, const Shade& shade);

struct SpanRoutines {
    ImageRoutine image[static_cast<int>(Kind::Count)][static_cast<int>(Blend::Count)]
                      [static_cast<int>(Variant::Count)];
    SolidRoutine solid[static_cast<int>(Blend::Count)];
};

const SpanRoutines& PlainSpanRoutines();
const SpanRoutines* Sse2SpanRoutines();  // null where the instruction set is missing
const SpanRoutines* Avx2SpanRoutines();
const SpanRoutines* Avx512SpanRoutines();

} // namespace plat::raster

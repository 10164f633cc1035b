// Draws recorded for the frame and rasterized later in horizontal bands, on
// the game's thread and a pool of drawing threads (raster_bands.cpp). A band
// runs every recorded draw that reaches it, in the order they were made, with
// the clip cut to its rows: the clip never changes which pixels a draw
// covers or what they get, so the frame is the same on any number of threads.
#pragma once
#include <cstdint>
#include "platform/raster.h"
#include "platform/raster_span.h"

namespace plat::raster {

// A range of 16.16 texel coordinates, lo inclusive, hi exclusive.
struct Range {
    int64_t lo, hi;
};

// The screen-to-texel map of one draw in 16.16 fixed point.
struct Map {
    int64_t u0, ux, uy, v0, vx, vy;
    double top, bottom;  // rows the image can reach, before the clip
};

// Tables of the draw a thread is running.
struct Scratch {
    alignas(64) unsigned char rowCache[ROW_CACHE_BYTES];
    Row rows[FRAME_HEIGHT];
    int32_t columns[FRAME_WIDTH + MAX_STEP];
    uint16_t weights[4 * (FRAME_WIDTH + MAX_STEP)];
};

// One draw as recorded: everything it needs, worked out once, so nothing the
// game does before the frame is finished can change it. Images are the
// exception: their texels are read when the band runs, so deleting an image
// finishes the frame first.
struct Command {
    enum class Op : uint8_t { Clear, Image, Fill, ThinLine, ThickLine };
    Op op = Op::Clear;
    Kind kind = Kind::Copy;  // Image
    uint32_t* frame = nullptr;
    const SpanRoutines* routines = nullptr;
    Clip clip;
    Shade shade;
    // Image
    Texture texture;
    Map map{};
    Range u{}, v{};
    // Fill (the rectangle x1 <= x < x2, y1 <= y < y2) and lines
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, thickness = 0;
};

// Runs one command on frame rows top .. bottom - 1 and adds the pixels it
// drew to *drawn (raster.cpp).
void RunCommand(const Command& command, int top, int bottom, Scratch* scratch, uint64_t* drawn);

// Keeps a command that can touch frame rows top .. bottom - 1 until the
// frame is finished; nothing when top >= bottom.
void Record(const Command& command, int top, int bottom);

} // namespace plat::raster

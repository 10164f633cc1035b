// The software rasterizer: every drawing operation of the platform, into the
// 640 x 480 frame. The window, the headless tests and screenshots all read
// this one frame, so they agree byte for byte. Only platform/ includes it.
//
// Draws are recorded, then rasterized in horizontal bands by the game's
// thread and a pool of drawing threads (BandThreads in all), each band
// running its draws in the order they were made: the pixels are the same on
// any number of threads. Whatever reads the frame calls Finish first, and
// whatever frees texels a recorded draw may read does so too.
//
// Pixel rules
// -----------
// Frame. 640 x 480 words 0xAARRGGBB; alpha is always 255. ClearScreen writes
// 0xFF000000 everywhere and ignores the clip; every other draw touches only
// the pixels inside the clip rectangle (x1 <= x < x2, y1 <= y < y2, already cut
// to the frame).
//
// Images are stored once, decoded as they are in the file (no gamma or colour
// conversion), as straight (not premultiplied) 0xAARRGGBB texels; colour-keyed
// texels are 0x00000000.
//
// Image geometry. Pixel (x, y) is the square [x, x+1) x [y, y+1); its centre is
// (x + 1/2, y + 1/2). An image draw maps each pixel centre back into the image:
// with the pivot P on the screen, the image point C placed on it, scale s > 0
// and angle t (clockwise on the screen),
//     (r, q) = ((x + 1/2 - Px) cos t + (y + 1/2 - Py) sin t,
//               -(x + 1/2 - Px) sin t + (y + 1/2 - Py) cos t) / s
//     u = Cx + r   (mirrored: u = w - (Cx + r)),   v = Cy + q.
// The map is taken into 16.16 fixed point once per draw: its value at the
// centre of pixel (0, 0) and its steps per pixel in x and in y, each rounded
// to the nearest 1/65536 (halves away from zero); then for every pixel
// u = U0 + x Ux + y Uy and v = V0 + x Vx + y Vy exactly, in integers. A pixel
// is covered when 0 <= u < w and 0 <= v < h in that fixed point: a centre on
// the image's left or top edge is inside, one on its right or bottom edge is
// outside, so rotated images that share an edge never both cover a pixel, and
// the clip never changes which texel a pixel gets. Negative scales draw at
// |s| turned by t + pi; a scale of 0 or below 2^-20, any value that is not a
// finite number, or a map number beyond 2^50 (nothing of it could reach the
// screen) draws nothing. Top-left draws are the case s = 1, t = 0,
// C = (0, 0): at whole-pixel positions texel (i, j) lands on pixel
// (x + i, y + j); at fractional ones the image starts at the first pixel whose
// centre is at or right of (below) the position. Part draws map onto the part
// cut to the image, which then stands for the whole image (also for sampling).
//
// Sampling. The point (u, v) is in texel units; texel (i, j) spans
// [i, i+1) x [j, j+1) and its centre is (i + 1/2, j + 1/2).
// - Nearest: texel (floor(u), floor(v)).
// - Bilinear: the sample point in texel-centre space, (u - 1/2, v - 1/2),
//   clamped to [0, w - 1] x [0, h - 1], so texels beyond the border repeat
//   the edge texel (a sheet cell never reads its neighbours). Its integer
//   part picks texel (i, j), its fraction in 1/256 (truncated) gives weights
//   fx, fy in 0..255. Each of A, R, G, B is
//       top = L(t(i, j), t(i+1, j), fx), bottom = L(t(i, j+1), t(i+1, j+1), fx),
//       L(top, bottom, fy),   L(a, b, f) = (a (256 - f) + b f + 128) >> 8.
//   Straight colour is interpolated, so a colour-keyed neighbour darkens an
//   edge as it fades out. Where a sample lands on a texel centre (whole-pixel
//   position, unscaled and unrotated) both filters give the texel itself.
//
// Blending, per pixel, with integer division that truncates (x / 255):
// - The texel (A, R, G, B): alpha = A with the transparent flag, else 255.
// - Colour c = R, G, B, or 255 - R, 255 - G, 255 - B under
//   BLEND_INVERTED_TRANSLUCENT; then s = c * k / 255 with k the colour scale
//   of that channel.
// - a = alpha * p / 255 with p the blend parameter; under BLEND_OPAQUE
//   a = alpha (p is ignored).
// - Per channel, d the frame's value:
//   BLEND_OPAQUE, transparent flag 0:  d = s
//   BLEND_OPAQUE with the flag, BLEND_TRANSLUCENT, BLEND_INVERTED_TRANSLUCENT:
//                                      d = s a / 255 + d (255 - a) / 255
//   BLEND_ADD_LIGHT:                   d = min(255, d + s a / 255)
//   BLEND_MULTIPLY:                    d = d (s a / 255 + 255 - a) / 255
// So a = 255 copies s exactly, a = 0 leaves d unchanged, and colour scale 255
// leaves a channel as it is.
//
// Rectangles and lines are a texel (255, colour) with the transparent flag:
// alpha 255, a = p (a = 255 under BLEND_OPAQUE).
// - DrawRect filled: every pixel x1 <= x < x2, y1 <= y < y2. Outline: the
//   pixels of that box on its border (x = x1, x = x2 - 1, y = y1, y = y2 - 1),
//   each blended once.
// - Lines of thickness 1 or less: both end pixels and one pixel per step
//   along the longer axis (x on a tie); at step i of n the other coordinate is
//   the start's plus floor((2 i m + n) / 2n) toward the end, m the other
//   axis's length: the exact line rounded to the nearest pixel, halves toward
//   the end. Each pixel once.
// - Thicker lines: the pixels whose centres lie within the rectangle around
//   the segment between the two end pixels' centres, edges included,
//   thickness wide (half on each side), not longer than the segment (no
//   caps), in double precision; a segment of length 0 draws nothing.
// - Debug text: the 8 x 8 ink pixels of SDL's test font, 8 pixels a character.
//
// Every path (plain C++, SSE2, AVX2) computes exactly these integers; the path
// is chosen once by what the CPU has.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat::raster {

constexpr int FRAME_WIDTH = 640;
constexpr int FRAME_HEIGHT = 480;
constexpr uint32_t OPAQUE_BLACK = 0xFF000000u;

// Clip rectangle, left/top inclusive, right/bottom exclusive, inside the frame.
struct Clip {
    int left = 0, top = 0, right = FRAME_WIDTH, bottom = FRAME_HEIGHT;
    bool Empty() const { return right <= left || bottom <= top; }
};

// An image or a part of one as the rasterizer samples it.
struct Texture {
    const uint32_t* pixels = nullptr;  // texel (0, 0)
    int32_t stride = 0;                // texels from one row to the next, <= 16384
    int32_t width = 0, height = 0;     // each 1..16384
    // Margins of clear texels (alpha 0): the first clearLeft and the last
    // clearRight columns, the first clearTop and the last clearBottom rows.
    // Under the transparent flag a pixel whose sample reads only clear texels
    // stays as it is (a = 0), so draws never visit it. 0 when not measured;
    // a texture with no texel that is not clear has clearLeft = width and
    // clearTop = height.
    int32_t clearLeft = 0, clearTop = 0, clearRight = 0, clearBottom = 0;
};
// Buffers behind a Texture hold a row and a texel more than they show:
// bilinear sampling reads texel pairs in two rows and may touch the texel
// after a row's last and the row after the last (with weight 0 there).
constexpr size_t TexturePadding(size_t stride) { return stride + 1; }

// Sets the clear margins from the texels.
void MeasureClearMargins(Texture* texture);
// The w x h part from (x, y), which lies inside the texture, with the margins
// that follow from the texture's.
Texture PartOf(const Texture& texture, int32_t x, int32_t y, int32_t w, int32_t h);

// The draw state as it applies to one draw.
struct DrawRule {
    int mode = 0;            // BLEND_*
    int parameter = 255;     // 0..255
    int scaleR = 255, scaleG = 255, scaleB = 255;
    bool transparent = true; // texel alpha counts
    bool bilinear = false;
};

// Where an image goes: the pivot (x, y) on the screen, the image point
// (pivotX, pivotY) placed on it, scale and angle (radians, clockwise), and a
// horizontal flip of the image within its own rectangle.
struct Placement {
    double x = 0, y = 0;
    double pivotX = 0, pivotY = 0;
    double scale = 1;
    double angle = 0;
    bool mirror = false;
};

void Clear(uint32_t* frame);
void DrawTexture(uint32_t* frame, const Clip& clip, const Texture& texture, const Placement& at,
                 const DrawRule& rule);
void FillRect(uint32_t* frame, const Clip& clip, int x1, int y1, int x2, int y2, uint32_t rgb,
              const DrawRule& rule);
void OutlineRect(uint32_t* frame, const Clip& clip, int x1, int y1, int x2, int y2, uint32_t rgb,
                 const DrawRule& rule);
void DrawLine(uint32_t* frame, const Clip& clip, int x1, int y1, int x2, int y2, uint32_t rgb,
              int thickness, const DrawRule& rule);
// One pixel of a flat colour (debug text ink).
void PlotPixel(uint32_t* frame, const Clip& clip, int x, int y, uint32_t rgb, const DrawRule& rule);

// Instruction-set paths. All give the same pixels.
enum class Path { Plain, Sse2, Avx2, Avx512 };
bool PathAvailable(Path path);
Path BestPath();
void UsePath(Path path);  // an unavailable path falls back to the best one
Path ActivePath();

// Rasterizes every draw recorded so far; the frame is complete when it returns.
void Finish();

// Threads that rasterize a frame in horizontal bands, the game's own
// included; every count gives the same pixels. 0 asks for the default: the
// processors this process may run on, or SHMUP_DRAW_THREADS when it is set.
// Takes effect with the next draw.
void SetBandThreads(int count);
int BandThreads();
// Finishes the frame and ends the drawing threads; the next draw starts them again.
void StopBandThreads();

// Pixels drawn since the program started (for the frame benchmark).
uint64_t DrawnPixels();

} // namespace plat::raster

/*
 * Stage backgrounds are built from objects in backgroundLayers. Each spawner fills a slot through
 * TakeLayer, sets its draw and update routines, and stores sizes, offsets and fades in general
 * mover fields as the header lists. Every frame the update moves the layer by the stage scroll
 * times its parallax; tile layers also add their own velocity. WrapRows and WrapColumns trade a
 * whole tile of position for a tile offset, so the tiles seem endless. Draws lay images from that
 * position across the field with the screen shake added, and stage behaviours swap draws or fades
 * as the stage scroll reaches set positions.
 */
#include "presentation/background_layers.h"

#include <algorithm>
#include <cmath>
#include "core/field.h"
#include "core/world.h"
#include "platform/graphics.h"
#include "core/stage_assets.h"

namespace {

// The play field the layers cover: 380 pixels from x 170, 480 down.
constexpr int32_t FIELD_LEFT = 170;
constexpr int32_t FIELD_WIDTH = 380;
constexpr int32_t SCREEN_BOTTOM = 480;
// The horizontal step between DrawTileGrid cells, whatever the cell image's width.
constexpr int32_t GRID_PITCH = 64;
// Map strip slices are 580 by 64 pictures drawn by their centre.
constexpr int32_t SLICE_HALF_WIDTH = 290;
constexpr int32_t SLICE_HALF_HEIGHT = 32;
// ScrollLayerTimed removes its layer at this age.
constexpr int32_t TIMED_LAYER_FRAMES = 1500;

int32_t Width(const CMover* o) { return o->boxLeft + o->boxRight; }
int32_t Height(const CMover* o) { return o->boxTop + o->boxBottom; }
// A missing first image leaves a box of 0: nothing to size tiles or slices by.
bool HasSize(const CMover* o) { return Width(o) >= 1 && Height(o) >= 1; }
// Columns times rows, with altitude holding the rows, truncated to whole tiles.
int32_t TileCount(const CMover* o) { return static_cast<int32_t>(o->timer * o->altitude); }
bool HasTiles(const CMover* o) { return HasSize(o) && o->timer >= 1 && TileCount(o) >= 1; }

// Tile of row i, column j of the drawn window: the offsets pick the first
// tile, a row wraps inside its table row, the table wraps as a whole.
int32_t TileIndex(const CMover* o, int32_t i, int32_t j) {
    // Columns 4, rows 3, offsets (2, 1): row 0 starts at 6, so j 0 to 3 give 6, 7, then 8 wraps to
    // 4, then 5. Row 2 starts at 14, which modulo 12 gives 2, wrapping the table back to its first
    // row.
    const int32_t columns = o->timer;
    const int32_t rowStart = i * columns + static_cast<int32_t>(columns * o->factorY + o->factorX);
    int32_t t = rowStart + j;
    // (rowStart / columns + 1) x columns is the first index past rowStart's table row, and one row
    // width is taken off.
    if (t >= (rowStart / columns + 1) * columns) t -= columns;
    const int32_t total = TileCount(o);
    t %= total;
    // % keeps the sign of t, so a negative remainder is moved up by total.
    return t < 0 ? t + total : t;
}

CMover* TakeLayer(double x, double y, double vx, double vy, ImageHandle* images, int32_t layer,
                  MoverRoutine draw, MoverRoutine update) {
    // Returns nullptr when the pool is full, and every spawner passes that on.
    CMover* o = AllocObject(world.backgroundLayers);
    if (!o) return nullptr;
    o->Init(x, y, vx, vy, images);
    o->layer = layer;
    o->draw = draw;
    o->update = update;
    return o;
}

CMover* SpawnTiles(double x, double y, double vx, double vy, double parallax, ImageHandle* tiles,
                   int32_t layer, int32_t columns, int32_t rows, MoverRoutine draw,
                   MoverRoutine update) {
    CMover* o = TakeLayer(x, y, vx, vy, tiles, layer, draw, update);
    if (!o) return nullptr;
    o->speed = parallax;
    o->timer = columns;
    o->altitude = rows;
    // Offsets start at tile (0, 0); SpawnFadingTileColumn sets them to (1, 1) afterwards.
    o->factorX = o->factorY = 0;
    return o;
}

CMover* SpawnStrip(double x, double y, std::span<ImageHandle> slices, int32_t layer, int32_t count,
                   MoverRoutine behaviour, double parallax, MoverRoutine draw) {
    CMover* o = TakeLayer(x, y, 0, 0, slices.data(), layer, draw, behaviour);
    if (!o) return nullptr;
    o->speed = parallax;
    // Read after Init, so both come from the first slice's box; a missing slice gives 0, and
    // DrawMapStrip then draws nothing.
    o->factorX = Width(o);
    o->factorY = Height(o);
    // Count 12 with 8 slices gives 8 and a negative count gives 0, so drawing never indexes past
    // the span.
    o->imageCount = std::clamp<int32_t>(count, 0, static_cast<int32_t>(slices.size()));
    return o;
}

// Slices from y down to the bottom of the screen; none without a slice height.
template <class Round>
CMover* SpawnStripToBottom(double x, double y, std::span<ImageHandle> slices, int32_t layer,
                           MoverRoutine behaviour, double parallax, Round round) {
    CMover* o = SpawnStrip(x, y, slices, layer, 0, behaviour, parallax, DrawMapStrip);
    if (o && o->factorY >= 1) {
        // y -100 with 64-pixel slices gives 580 / 64 = 9.06: 10 with ceil, 9 with trunc. A y below
        // 480 gives a negative count, clamped to 0.
        const double count = round((SCREEN_BOTTOM - y) / o->factorY);
        o->imageCount = static_cast<int32_t>(
            std::clamp(count, 0.0, static_cast<double>(slices.size())));
    }
    return o;
}

void WrapRows(CMover* o) {
    const int32_t h = Height(o);
    if (h < 1) return;
    // A layer pushed more than a tile down steps back one tile and shows the previous table row:
    // altitude 8, factorY 0, y 70, h 64 give y 6, factorY 7. Each test runs once per call, so at
    // most one row changes each way per frame.
    if (o->y > h) {
        o->y -= h;
        o->factorY -= 1;
        if (o->factorY < 0) o->factorY += o->altitude;
    }
    if (o->y < -h) {
        o->y += h;
        o->factorY += 1;
        if (o->factorY > o->altitude - 1) o->factorY -= o->altitude;
    }
}

void WrapColumns(CMover* o) {
    const int32_t w = Width(o);
    if (w < 1) return;
    // The same rule across, keeping x within a tile of the field's left edge 170 and wrapping the
    // column offset over timer columns.
    if (o->x > FIELD_LEFT + w) {
        o->x -= w;
        o->factorX -= 1;
        if (o->factorX < 0) o->factorX += o->timer;
    }
    if (o->x < FIELD_LEFT - w) {
        o->x += w;
        o->factorX += 1;
        if (o->factorX > o->timer - 1) o->factorX -= o->timer;
    }
}

// The draw with a blend mode around it, left opaque afterwards.
void DrawBlended(CMover* o, int mode, int parameter, MoverRoutine draw) {
    SetBlendMode(mode, parameter);
    draw(o);
    // Set back to opaque so later draws are not blended.
    SetBlendMode(BLEND_OPAQUE, 0);
}

} // namespace

CMover* SpawnTileLayer(double x, double y, double vx, double vy, double parallax,
                       ImageHandle* tiles, int32_t layer, int32_t columns, int32_t rows) {
    CMover* o = SpawnTiles(x, y, vx, vy, parallax, tiles, layer, columns, rows, DrawTileLayer,
                           ScrollTileLayer);
    // brightness is the translucent alpha DrawTileLayer uses; 255 shows the tiles fully.
    if (o) o->brightness = 255;
    return o;
}

CMover* SpawnSmokeLayer(double x, double y, double vx, double vy) {
    CMover* o = SpawnTiles(x, y, vx, vy, 1, darkSmork, 2, 16, 8, DrawTileLayer, SmokeLayerUpdate);
    // Starts at alpha 0; SmokeLayerUpdate raises it.
    if (o) o->brightness = 0;
    return o;
}

CMover* SpawnTileColumn(double x, double y, double vx, double vy, double parallax,
                        ImageHandle* tiles, int32_t layer, int32_t columns, int32_t rows) {
    CMover* o = SpawnTiles(x, y, vx, vy, parallax, tiles, layer, columns, rows,
                           DrawTileColumnFaded, ScrollTileColumn);
    // fade 0 means alpha 255 in DrawTileColumnFaded.
    if (o) o->fade = 0;
    return o;
}

CMover* SpawnFadingTileColumn(double x, double y, double vx, double vy, double parallax,
                              ImageHandle* tiles, int32_t layer, int32_t columns, int32_t rows,
                              uint8_t mirror, int32_t fade, int32_t fadeStep) {
    CMover* o = SpawnTiles(x, y, vx, vy, parallax, tiles, layer, columns, rows,
                           DrawTileColumnFaded, ScrollTileColumnFading);
    if (!o) return nullptr;
    o->factorX = o->factorY = 1;
    // locked passes the mirror flag to the rotated draw. brightness holds the per-frame fade step
    // here, not an alpha.
    o->locked = mirror;
    o->fade = fade;
    o->brightness = fadeStep;
    return o;
}

CMover* SpawnTileGrid(double x, double y, ImageHandle* cells, int32_t columns, int32_t rows,
                      int32_t layer, MoverRoutine behaviour) {
    CMover* o = TakeLayer(x, y, 0, 0, cells, layer, DrawTileGrid, behaviour);
    if (!o) return nullptr;
    o->factorX = columns;
    o->factorY = rows;
    // One image per cell, row by row: 3 columns by 2 rows read images 0 to 5.
    o->imageCount = columns * rows;
    return o;
}

CMover* SpawnMapStrip(double x, double y, std::span<ImageHandle> slices, int32_t layer,
                      int32_t count, MoverRoutine behaviour, double parallax) {
    return SpawnStrip(x, y, slices, layer, count, behaviour, parallax, DrawMapStrip);
}

CMover* SpawnMapStripAlt(double x, double y, std::span<ImageHandle> slices, int32_t layer,
                         int32_t count, MoverRoutine behaviour, double parallax) {
    return SpawnMapStrip(x, y, slices, layer, count, behaviour, parallax);
}

CMover* SpawnFadingMapStrip(double x, double y, std::span<ImageHandle> slices, int32_t layer,
                            int32_t count, int32_t, MoverRoutine behaviour, double parallax) {
    CMover* o = SpawnStrip(x, y, slices, layer, count, behaviour, parallax, DrawMapStripFaded);
    // The unnamed int is ignored. Fade 0 draws opaque until a behaviour such as Stage2LayerFadeOut
    // raises it.
    if (o) o->fade = 0;
    return o;
}

CMover* SpawnMapStripToBottom(double x, double y, std::span<ImageHandle> slices, int32_t layer,
                              MoverRoutine behaviour, double parallax) {
    return SpawnStripToBottom(x, y, slices, layer, behaviour, parallax,
                              [](double n) { return std::ceil(n); });
}

CMover* SpawnMapStripToBottomFloor(double x, double y, std::span<ImageHandle> slices,
                                   int32_t layer, MoverRoutine behaviour, double parallax) {
    return SpawnStripToBottom(x, y, slices, layer, behaviour, parallax,
                              [](double n) { return std::trunc(n); });
}

CMover* SpawnLoopingStrip(double x, double y, ImageHandle* images, int32_t count,
                          uint8_t startFaded) {
    CMover* o = TakeLayer(x, y, 0, 0, images, 2, DrawLoopingStrip, ScrollLoopingStrip);
    if (!o) return nullptr;
    o->imageCount = count;
    // fade 255 means alpha 0 in DrawLoopingStrip until LoopingStripFirstFrame runs as the first
    // update and clears it.
    if (startFaded) {
        o->fade = 255;
        o->update = LoopingStripFirstFrame;
    }
    return o;
}

CMover* SpawnGradationStrip(double x, double y) {
    CMover* o = TakeLayer(x, y, 0, 0, gradationScreen01, 2, DrawGradationStrip,
                          GradationStripScroll);
    if (o) o->speed = 0.8;
    return o;
}

void FollowStageScroll(CMover* o) {
    const StageContext& s = world.stageContext;
    o->age++;
    // Parallax 0.5 with scrollVY 2 moves the layer 1 pixel per frame. x also takes scrollVX_ms,
    // which ScrollLayerTimed leaves out.
    o->x += (s.scrollVX + s.scrollVX_ms) * o->speed;
    o->y += s.scrollVY * o->speed;
}

void FollowStageScrollX(CMover* o) {
    const StageContext& s = world.stageContext;
    o->age++;
    // Only x follows the scroll; y stays where it was spawned.
    o->x += (s.scrollVX + s.scrollVX_ms) * o->speed;
}

// Only the stage's own sideways scroll, not the ship's.
void ScrollLayerTimed(CMover* o) {
    const StageContext& s = world.stageContext;
    o->age++;
    o->x += s.scrollVX * o->speed;
    o->y += s.scrollVY * o->speed;
    // age rises first, so the layer goes on its 1500th update.
    if (o->age >= TIMED_LAYER_FRAMES) o->Vanish();
}

void ScrollTileColumn(CMover* o) {
    const StageContext& s = world.stageContext;
    o->age++;
    o->x += (s.scrollVX + s.scrollVX_ms) * o->speed + o->vx;
    // The layer's own velocity is added to its scroll share. Only rows wrap here, so a column can
    // drift sideways without limit.
    o->y += s.scrollVY * o->speed + o->vy;
    WrapRows(o);
}

void ScrollTileLayer(CMover* o) {
    ScrollTileColumn(o);
    WrapColumns(o);
}

void ScrollTileColumnFading(CMover* o) {
    ScrollTileColumn(o);
    o->ChangeFade(o->brightness);
}

// The stack wraps by whole repeats; the overshoot is dropped.
void ScrollLoopingStrip(CMover* o) {
    o->Move(200, 512, 512, true, false);
    // A stack of 3 images 128 high repeats every 384: y 2 jumps to -384 and y -390 to 0.
    const int32_t repeat = Height(o) * o->imageCount;
    if (o->y > 0) o->y = -repeat;
    if (o->y < -repeat) o->y = 0;
}

void GradationStripScroll(CMover* o) {
    const StageContext& s = world.stageContext;
    o->age++;
    o->y += s.scrollVY * o->speed;
    // While the scroll moves upward, y is held at 0 or above the band's top.
    if (s.scrollVY < 0 && o->y > 0) o->y = 0;
}

void SmokeLayerUpdate(CMover* o) {
    // age is read before ScrollTileLayer increments it, so brightness rises at ages 0, 10 … 690:
    // 70 steps, from 0 to 70 for a smoke layer. After that it pulses at a fifth of PulseAlpha plus
    // 32.
    if (o->age < 700) {
        if (o->age % 10 == 0) o->brightness += 1;
    } else {
        o->brightness = static_cast<int32_t>(PulseAlpha(o->age, 1) * 0.2) + 32;
    }
    ScrollTileLayer(o);
}

// Shown only past scroll 3000, drifting slowly up and left.
void Stage3SmokeGridUpdate(CMover* o) {
    o->brightness = PulseAlpha(o->age, 1) / 10 + 160;
    FollowStageScroll(o);
    // The drift is added only while the grid is shown, on top of the scroll.
    if (world.stageContext.scrollY > 3000) {
        o->draw = DrawTileGridAlpha;
        o->x += -0.24;
        o->y += -0.06;
    } else {
        // Hidden while its position keeps following the scroll.
        o->draw = DoNothing;
    }
}

// Once the scroll has stopped short of 7900 the layer fades out and goes.
void Stage2LayerFadeOut(CMover* o) {
    const StageContext& s = world.stageContext;
    FollowStageScroll(o);
    // Fade rises 1 per frame and passes 255 after 256 frames from 0. If the scroll restarts first,
    // the fade stops where it is and the faded draw stays.
    if (s.scrollVY < 0.05 && s.scrollY < 7900) {
        o->fade += 1;
        o->draw = DrawMapStripFaded;
        if (o->fade > 255) o->Vanish();
    }
}

// Once the scroll has stopped the layer moves above the play; short of 8300
// it fades out and goes.
void Stage2OverlayFadeOut(CMover* o) {
    const StageContext& s = world.stageContext;
    FollowStageScroll(o);
    if (s.scrollVY >= 0.05) return;
    // Once the scroll stops, layer 22 and the faded draw apply at any scrollY; only the fade-out
    // depends on 8300.
    o->layer = 22;
    o->draw = DrawMapStripFaded;
    if (s.scrollY < 8300) {
        o->fade += 1;
        if (o->fade > 255) o->Vanish();
    }
}

void PulsingMapStripUpdate(CMover* o) {
    // Runs only on the first update, since FollowStageScroll increments age afterwards.
    if (o->age == 0) {
        o->draw = DrawMapStripAdditive;
        o->brightness = 255;
    }
    FollowStageScroll(o);
    // Half the pulse plus 128 sets the additive strength each frame.
    o->brightness = PulseAlpha(o->age, 5) / 2 + 128;
}

void LoopingStripFirstFrame(CMover* o) {
    ScrollLoopingStrip(o);
    // The position is already updated when the fade clears, and later frames scroll without this
    // step.
    o->fade = 0;
    o->update = ScrollLoopingStrip;
    o->draw = DrawLoopingStrip;
}

void DrawTileLayer(CMover* o) {
    if (!HasTiles(o)) return;
    const int32_t w = Width(o), h = Height(o);
    // Drawing starts one tile up and left of the position. Rows are 480 / h + 3 and columns 380 /
    // w + 3: 64-pixel tiles give 10 rows by 8 columns.
    const double left = o->x - w + shakeX, top = o->y - h + shakeY;
    SetScaleFilter(SAMPLE_NEAREST);
    SetBlendMode(BLEND_TRANSLUCENT, o->brightness);
    for (int32_t i = 0; i < SCREEN_BOTTOM / h + 3; i++)
        for (int32_t j = 0; j < FIELD_WIDTH / w + 3; j++)
            DrawImageAtF(static_cast<float>(left + w * j), static_cast<float>(top + h * i),
                         o->images[TileIndex(o, i, j)], 1);
    SetBlendMode(BLEND_OPAQUE, 0);
    // Bilinear sampling is restored for later draws.
    SetScaleFilter(SAMPLE_BILINEAR);
}

void DrawTileColumn(CMover* o) {
    if (!HasTiles(o)) return;
    const int32_t h = Height(o);
    // boxLeft offsets x to the image centre, matching how the slices are placed by their centre.
    const double cx = o->x + o->boxLeft + shakeX;
    // Only column 0 is drawn, so factorX alone picks which table column appears.
    for (int32_t i = 0; i < SCREEN_BOTTOM / h + 3; i++)
        DrawImageRotatedF(static_cast<float>(cx),
                          static_cast<float>(o->y - h + o->boxTop + h * i + shakeY), 1, 0,
                          o->images[TileIndex(o, i, 0)], 1, o->locked);
}

void DrawTileColumnFaded(CMover* o) { DrawBlended(o, BLEND_TRANSLUCENT, 255 - o->fade, DrawTileColumn); }

// The cell pitch is 64 across whatever the image width; the rows sit lower by
// the column count. Only cells near the field are drawn.
void DrawTileGrid(CMover* o) {
    const int32_t columns = static_cast<int32_t>(o->factorX);
    if (!HasSize(o) || columns < 1) return;
    const int32_t h = Height(o);
    for (int32_t i = 0; i < o->imageCount; i++) {
        const double cx = o->x + GRID_PITCH * (i % columns) + shakeX;
        // The row's y also gains the column count: with 3 columns and h 64, cell 4 sits at (x +
        // 64, y + 64 + 3).
        const double cy = o->y + h * (i / columns) + columns + shakeY;
        // A cell is skipped unless its centre is strictly inside 138–582 across and -32–512 down.
        if (cx <= 138 || cx >= 582 || cy <= -32 || cy >= 512) continue;
        DrawImageRotatedF(static_cast<float>(cx), static_cast<float>(cy), 1, 0, o->images[i], 1, 0);
    }
}

void DrawTileGridAlpha(CMover* o) { DrawBlended(o, BLEND_TRANSLUCENT, o->brightness, DrawTileGrid); }

// Only the slices on screen: from the one at the top edge down to the bottom.
void DrawMapStrip(CMover* o) {
    const double s = o->factorY;
    if (s < 1 || o->factorX < 1) return;
    const double top = o->y + shakeY;
    // top -200 with 64-pixel slices gives first 3 and last 3 + 7 + 1 = 11, and slice 3 is centred
    // at -200 + 192 + 32 = 24. A top below 0 makes first negative, and max raises it to 0.
    const int32_t first = static_cast<int32_t>(RoundToInt(top) / -s);
    const int32_t last = first + static_cast<int32_t>(SCREEN_BOTTOM / s) + 1;
    const float cx = static_cast<float>(o->x + shakeX + SLICE_HALF_WIDTH);
    for (int32_t i = std::max(first, 0); i <= last && i < o->imageCount; i++) {
        const double cy = top + i * s + SLICE_HALF_HEIGHT;
        // A slice whose centre lies below 480 is skipped.
        if (cy <= SCREEN_BOTTOM) DrawImageRotatedF(cx, static_cast<float>(cy), 1, 0, o->images[i], 1, 0);
    }
}

void DrawMapStripFaded(CMover* o) { DrawBlended(o, BLEND_TRANSLUCENT, 255 - o->fade, DrawMapStrip); }
void DrawMapStripAdditive(CMover* o) { DrawBlended(o, BLEND_ADD_LIGHT, o->brightness, DrawMapStrip); }

// The stack repeated down the screen, opaque pictures under the fade.
void DrawLoopingStrip(CMover* o) {
    const int32_t h = Height(o);
    const int32_t repeat = h * o->imageCount;
    if (!HasSize(o) || repeat < 1) return;
    SetBlendMode(BLEND_TRANSLUCENT, 255 - o->fade);
    // 480 / repeat + 2 copies of the stack: repeat 384 gives 3.
    for (int32_t k = 0; k < SCREEN_BOTTOM / repeat + 2; k++)
        for (int32_t j = 0; j < o->imageCount; j++) {
            const double top = o->y + shakeY + h * j + repeat * k;
            if (top < SCREEN_BOTTOM)
                DrawImageAtF(static_cast<float>(o->x + shakeX), static_cast<float>(top), o->images[j], 0);
        }
    SetBlendMode(BLEND_OPAQUE, 0);
}

// Side by side across the field from its left edge; only the vertical shake.
void DrawGradationStrip(CMover* o) {
    if (!HasSize(o)) return;
    const int32_t w = Width(o);
    const float top = static_cast<float>(RoundToInt(o->y) + shakeY);
    SetBlendMode(BLEND_MULTIPLY, 255);
    // Only whole widths are drawn: w 64 gives 5 copies covering 320 pixels.
    for (int32_t k = 0; k < FIELD_WIDTH / w; k++)
        DrawImageAtF(static_cast<float>(FIELD_LEFT + w * k), top, o->images[0], 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}

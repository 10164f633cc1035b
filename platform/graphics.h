// Window, frame, draw state, drawing primitives, images and screenshots.
// Every draw goes to the 640x480 back buffer; blend mode, colour scale,
// filter and clip persist until changed.
#pragma once
#include "platform/types.h"

constexpr int BLEND_OPAQUE = 0;
constexpr int BLEND_TRANSLUCENT = 1;
constexpr int BLEND_ADD_LIGHT = 2;
constexpr int BLEND_MULTIPLY = 3;
constexpr int BLEND_INVERTED_TRANSLUCENT = 4;

constexpr int SAMPLE_NEAREST = 0;
constexpr int SAMPLE_BILINEAR = 1;

constexpr int DRAW_TARGET_BACK_BUFFER = -2;
constexpr int SCREENSHOT_BMP = 0;

// Start-up and window. The Set* calls before InitKit only record settings.
int InitKit();                 // 0, or -1 when no window/renderer could be made
void ShutdownKit();            // safe right after InitKit and safe twice
int SetScreenMode(int width, int height, int colorDepth, int refreshRate);
int SetWindowedMode(int windowed);
int SetVsyncWait(int wait);
int SetWindowCaption(const char* utf8);
int SetRunWhenInactive(int run);
int SetDrawTarget(int target); // only DRAW_TARGET_BACK_BUFFER; resets the clip
int AllowWindowResize(int allow, int keepAspect);
int SetWindowScale(double sx, double sy);

// Frame.
int PumpMessages();            // -1 from the moment the window was closed
// 1 once the window was closed (or SIGTERM or SIGINT came) as PumpMessages
// sees it, also when only a wait for a file saw it, before any frame.
int WindowClosed();
int ClearScreen();             // whole target to opaque black, ignores clip/blend
int PresentFrame();            // back buffer keeps its content afterwards

// Draw state (values outside 0..255 are clamped).
int SetBlendMode(int mode, int parameter);
int SetDrawColorScale(int r, int g, int b);
int SetScaleFilter(int filter);
int SetDrawClip(int x1, int y1, int x2, int y2);

// Drawing. transparent 1 = use texel alpha (colour-keyed pixels cut out);
// mirror = horizontal flip before rotation. Angles are radians clockwise.
int DrawImageRotatedF(float x, float y, double scale, double angle,
                      ImageHandle image, int transparent, int mirror);
int DrawImageRotated(int x, int y, double scale, double angle,
                     ImageHandle image, int transparent, int mirror);
int DrawImageRotatedPivot(int x, int y, int cx, int cy, double scale, double angle,
                          ImageHandle image, int transparent, int mirror);
int DrawImageAtF(float x, float y, ImageHandle image, int transparent);
int DrawImageAt(int x, int y, ImageHandle image, int transparent);
int DrawImagePart(int dx, int dy, int sx, int sy, int w, int h,
                  ImageHandle image, int transparent, int mirror);
int DrawLineSeg(int x1, int y1, int x2, int y2, ScreenColor color, int thickness);
int DrawRect(int x1, int y1, int x2, int y2, ScreenColor color, int filled);
ScreenColor MakeColor(int r, int g, int b);
int DrawDebugText(int x, int y, const char* text, ScreenColor color);

// Images. Paths may use '/' or '\\'; files open through the stream table.
ImageHandle LoadImageFile(const char* path, int unused);
int LoadImageGrid(const char* path, int count, int columns, int rows,
                  int cellWidth, int cellHeight, ImageHandle* table);
int SetLoadColorKey(int r, int g, int b);
// Decoding ahead: the file is read, decoded and keyed on the loader threads
// under the colour key given, and a later LoadImageFile (LoadImageGrid, cut
// the same way) of the same path while that key is set takes the result
// instead of decoding. Loads take them in the order they were asked for: one
// asked for earlier and not loaded by then is dropped.
int PrefetchImageFile(const char* path, int keyR, int keyG, int keyB);
int PrefetchImageGrid(const char* path, int count, int columns, int rows, int cellWidth, int cellHeight,
                      int keyR, int keyG, int keyB);
int GetImageSize(ImageHandle image, int* width, int* height);
int DeleteImage(ImageHandle image);
int DeleteAllImages(int unused);

// Screenshot of the 640x480 picture as drawn this frame (24-bit BMP).
int SaveScreenRect(int x1, int y1, int x2, int y2, const char* path, int type,
                   int quality, int codec1, int codec2);

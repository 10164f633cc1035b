// Screenshots: a rectangle of the 640x480 frame as an uncompressed 24-bit
// BMP (BITMAPINFOHEADER, rows bottom-up, each padded to 4 bytes).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/raster.h"
#include "platform/render_state.h"
#include "platform/testing.h"

namespace {

bool g_failMemory = false;  // tests

// Why the last screenshot was not saved, once said: an errno value, or
// kNoMemory; 0 once one is saved.
constexpr int kNoMemory = -1;
int g_notSaved = 0;

// A screenshot that cannot be saved is skipped and the game goes on; it is
// said once, not on every frame P is held, until one is saved again. Nothing
// here allocates: memory may be what is short.
int NotSaved(const char* path, int why) {
    if (why != g_notSaved) {
        g_notSaved = why;
        char line[512];
        std::snprintf(line, sizeof line, "Screenshot not saved: %s: %s\n", path,
                      why == kNoMemory ? "out of memory" : std::strerror(why));
        WriteDebugOutput(line);
    }
    return -1;
}

// The bytes of a file that could not be written whole go with it.
int NotWritten(const char* path, int error) {
    std::remove(path);
    return NotSaved(path, error != 0 ? error : EIO);
}

void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    Put16(p, static_cast<uint16_t>(v));
    Put16(p + 2, static_cast<uint16_t>(v >> 16));
}

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

} // namespace

int SaveScreenRect(int x1, int y1, int x2, int y2, const char* path, int type, int, int, int) {
    const uint32_t* frame = plat::render::Current().frame;
    if (!frame || !path || type != SCREENSHOT_BMP) return -1;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, SCREEN_WIDTH);
    y2 = std::min(y2, SCREEN_HEIGHT);
    if (x2 <= x1 || y2 <= y1) return -1;
    plat::raster::Finish();
    const int width = x2 - x1, height = y2 - y1;

    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t imageBytes = uint32_t(rowBytes) * height;
    std::vector<uint8_t> file;
    try {
        if (g_failMemory) throw std::bad_alloc();
        file.resize(kFileHeaderSize + kInfoHeaderSize + imageBytes);
    } catch (const std::bad_alloc&) {
        return NotSaved(path, kNoMemory);
    }
    uint8_t* h = file.data();
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, static_cast<uint32_t>(file.size()));
    Put32(h + 10, kFileHeaderSize + kInfoHeaderSize);  // offset of the pixels
    Put32(h + 14, kInfoHeaderSize);
    Put32(h + 18, static_cast<uint32_t>(width));
    Put32(h + 22, static_cast<uint32_t>(height));      // positive: bottom-up
    Put16(h + 26, 1);                                  // planes
    Put16(h + 28, 24);                                 // bits per pixel
    Put32(h + 34, imageBytes);
    Put32(h + 38, 2835);                               // 72 dpi
    Put32(h + 42, 2835);
    for (int y = 0; y < height; ++y) {
        uint8_t* out = h + kFileHeaderSize + kInfoHeaderSize + size_t(height - 1 - y) * rowBytes;
        const uint32_t* in = frame + size_t(y1 + y) * SCREEN_WIDTH + x1;
        for (int x = 0; x < width; ++x) {
            out[3 * x] = static_cast<uint8_t>(in[x]);
            out[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
            out[3 * x + 2] = static_cast<uint8_t>(in[x] >> 16);
        }
    }
    errno = 0;
    FILE* f = std::fopen(path, "wb");
    if (!f) return NotSaved(path, errno != 0 ? errno : EIO);
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    const int writeError = errno;
    if (std::fclose(f) != 0 || !written) return NotWritten(path, written ? errno : writeError);
    g_notSaved = 0;
    return 0;
}

void plat::test::FailScreenshotMemory(bool fail) { g_failMemory = fail; }

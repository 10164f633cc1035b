// A synthetic headless frame at the pools' full load, drawn a few hundred
// times: prints the median and 99th-percentile milliseconds per frame and the
// median's share of the 16.7 ms frame budget, then the same per kind of draw.
#include <png.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "platform/graphics.h"
#include "platform/testing.h"

namespace {

constexpr int kFrames = 300;
constexpr double kBudgetMs = 1000.0 / 60.0;

// A round sprite: colour inside, colour-keyed black outside.
ImageHandle MakeImage(const std::string& path, int w, int h, uint32_t argb) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x - w / 2.0 + 0.5, dy = y - h / 2.0 + 0.5;
            const bool inside = dx * dx / (w * w / 4.0) + dy * dy / (h * h / 4.0) <= 1.0;
            px[size_t(y) * w + x] = inside ? argb : 0xFF000000u;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_BGRA;
    png_image_write_to_file(&image, path.c_str(), 0, px.data(), w * 4, nullptr);
    return LoadImageFile(path.c_str(), 0);
}

// Positions from a fixed sequence so every run draws the same frames.
struct Sequence {
    uint32_t state = 12345;
    float Next(float range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f * range;
    }
};

struct Images {
    ImageHandle bullet, star, effect, sprite, layer1, layer2;
};

void DrawLayers(const Images& im, int frame) {
    SetBlendMode(BLEND_OPAQUE, 255);
    DrawImageAt(0, frame % 480 - 480, im.layer1, 0);
    DrawImageAt(0, frame % 480, im.layer1, 0);
    SetBlendMode(BLEND_TRANSLUCENT, 128);
    DrawImageAt(0, 0, im.layer2, 1);
}

void DrawSprites(const Images& im, int frame) {
    Sequence s;
    SetBlendMode(BLEND_OPAQUE, 255);
    for (int i = 0; i < 40; ++i)
        DrawImageRotatedF(s.Next(640), s.Next(480), 1.0, s.Next(6.28f) + frame * 0.02, im.sprite, 1, i & 1);
}

void DrawEffects(const Images& im, int frame) {
    Sequence s;
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    for (int i = 0; i < 512; ++i)
        DrawImageRotatedF(s.Next(640), s.Next(480), 0.5 + s.Next(1.5f), 0.0, im.effect, 1, 0);
    (void)frame;
}

void DrawStars(const Images& im, int frame) {
    Sequence s;
    SetBlendMode(BLEND_ADD_LIGHT, 255);
    for (int i = 0; i < 1024; ++i)
        DrawImageRotatedF(s.Next(640), std::fmod(s.Next(480) + frame, 480.0f), 1.0, 0.0, im.star, 1, 0);
}

void DrawBullets(const Images& im, int frame) {
    Sequence s;
    SetBlendMode(BLEND_TRANSLUCENT, 220);
    for (int i = 0; i < 768; ++i)
        DrawImageRotatedF(s.Next(640), s.Next(480), 1.0, s.Next(6.28f) + frame * 0.05, im.bullet, 1, 0);
}

void DrawRects(const Images&, int) {
    Sequence s;
    SetBlendMode(BLEND_TRANSLUCENT, 96);
    for (int i = 0; i < 30; ++i) {
        const int x = static_cast<int>(s.Next(560)), y = static_cast<int>(s.Next(400));
        DrawRect(x, y, x + 80, y + 60, MakeColor(40, 80, 200), 1);
    }
}

using Part = std::function<void(const Images&, int)>;

// Milliseconds of each of `frames` frames drawing the given parts.
std::vector<double> Run(const Images& im, const std::vector<Part>& parts, int frames, int filter) {
    std::vector<double> ms;
    for (int f = 0; f < frames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        ClearScreen();
        SetScaleFilter(filter);
        for (const Part& p : parts) p(im, f);
        PresentFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

double Percentile(const std::vector<double>& sorted, double p) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
}

} // namespace

int main() {
    char folder[] = "/tmp/frame_bench_XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) return 1;
    plat::test::UseHeadless();
    if (InitKit() != 0) {
        std::fprintf(stderr, "headless start failed\n");
        return 1;
    }
    const Images im{MakeImage("bullet.png", 16, 16, 0xFFFF4080), MakeImage("star.png", 16, 16, 0xFFFFFF80),
                    MakeImage("effect.png", 32, 32, 0xFF60A0FF), MakeImage("sprite.png", 128, 128, 0xFF80C060),
                    MakeImage("layer1.png", 640, 480, 0xFF204060), MakeImage("layer2.png", 640, 480, 0xFF402020)};

    const std::vector<Part> all = {DrawLayers, DrawSprites, DrawEffects, DrawStars, DrawBullets, DrawRects};
    Run(im, all, 10, SAMPLE_BILINEAR);  // warm-up
    // The main loop samples bilinear; nearest shows what the filter costs.
    for (int filter : {SAMPLE_BILINEAR, SAMPLE_NEAREST}) {
        const std::vector<double> ms = Run(im, all, kFrames, filter);
        const double median = Percentile(ms, 0.5);
        std::printf("full load, %s, %d frames: median %.2f ms, p99 %.2f ms, median %.0f%% of the %.1f ms budget\n",
                    filter == SAMPLE_BILINEAR ? "bilinear" : "nearest", kFrames, median, Percentile(ms, 0.99),
                    100.0 * median / kBudgetMs, kBudgetMs);
    }

    const std::pair<const char*, Part> parts[] = {
        {"2 full-screen layers", DrawLayers},         {"40 rotated 128x128 sprites", DrawSprites},
        {"512 additive scaled 32x32 effects", DrawEffects}, {"1024 additive 16x16 stars", DrawStars},
        {"768 rotated translucent 16x16 bullets", DrawBullets}, {"30 translucent rectangles", DrawRects},
    };
    std::printf("  %-40s %9s %9s\n", "median ms per kind of draw", "bilinear", "nearest");
    for (const auto& [name, part] : parts) {
        const double bilinear = Percentile(Run(im, {part}, 60, SAMPLE_BILINEAR), 0.5);
        const double nearest = Percentile(Run(im, {part}, 60, SAMPLE_NEAREST), 0.5);
        std::printf("  %-40s %9.2f %9.2f\n", name, bilinear, nearest);
    }
    ShutdownKit();
    std::filesystem::remove_all(folder);
    return 0;
}

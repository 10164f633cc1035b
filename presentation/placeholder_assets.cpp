// Placeholder asset tree. Each image file gets a colour of its own; its
// frames fade from bright to darker and carry their frame number, and the
// first frame its file name, so a screenshot shows which picture is where.
#include "presentation/placeholder_assets.h"

#include <png.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <iterator>
#include <tuple>
#include <vector>
#include "core/asset_loader.h"
#include "platform/font_lookup.h"
#include "platform/ogg_encoder.h"
#include "platform/text_raster.h"
#include "platform/trig.h"
#include "presentation/music.h"

namespace {

// One colour with 8 bits per channel, in the same r, g, b order as the bytes of a Canvas.
struct Rgb {
    uint8_t r, g, b;
};

// White is the ink of the first font set and of labels on dark tiles; kDark is the label colour on
// light tiles.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kDark{24, 24, 24};

// A tightly packed RGB buffer, row-major at 3 bytes a pixel with no row padding; WritePng relies
// on exactly this layout.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // The size is multiplied in size_t so big sheets do not overflow int, and the whole canvas
    // starts in the fill colour; for images that is the colour key, so anything not drawn later
    // reads as transparent.
    Canvas(int w, int h, Rgb fill) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {
        FillRect(0, 0, w, h, fill);
    }
    void Put(int x, int y, Rgb c) {
        // Pixels off the canvas are dropped silently, which lets Stamp place a mask partly outside
        // the canvas.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    // Row by row: the stage sets alone are some hundred million pixels.
    void FillRect(int x, int y, int w, int h, Rgb c) {
        // The rectangle is clipped to the canvas, and an empty or negative span returns at once.
        // For example, FillRect(-2, 0, 5, 2) on a 4-wide canvas gives x0 = 0, x1 = 3 and 9 bytes a
        // row.
        const int x0 = std::max(x, 0), x1 = std::min(x + w, width);
        const int y0 = std::max(y, 0), y1 = std::min(y + h, height);
        if (x0 >= x1 || y0 >= y1) return;
        const size_t bytes = static_cast<size_t>(x1 - x0) * 3;
        // Only the first clipped row is written pixel by pixel; every later row is a memcpy of it.
        uint8_t* first = &rgb[(static_cast<size_t>(y0) * width + x0) * 3];
        for (size_t i = 0; i < bytes; i += 3) {
            first[i] = c.r;
            first[i + 1] = c.g;
            first[i + 2] = c.b;
        }
        for (int yy = y0 + 1; yy < y1; ++yy)
            std::memcpy(&rgb[(static_cast<size_t>(yy) * width + x0) * 3], first, bytes);
    }
    // A one-pixel border drawn as four filled lines; with a width or height of 1, two of the lines
    // land on the same pixels.
    void Frame(int x, int y, int w, int h, Rgb c) {
        FillRect(x, y, w, 1, c);
        FillRect(x, y + h - 1, w, 1, c);
        FillRect(x, y, 1, h, c);
        FillRect(x + w - 1, y, 1, h, c);
    }
};

// Coverage mask, solid where the text's ink is.
struct Mask {
    // on holds width * height bytes, row-major, and is nonzero where there is ink.
    int width = 0;
    int height = 0;
    std::vector<uint8_t> on;
};

// Paints only the inked pixels, in colour c, with the mask's top-left corner at (x, y); every
// other canvas pixel keeps its colour, and clipping happens in Put.
void Stamp(Canvas* canvas, const Mask& mask, int x, int y, Rgb c) {
    for (int my = 0; my < mask.height; ++my)
        for (int mx = 0; mx < mask.width; ++mx)
            if (mask.on[static_cast<size_t>(my) * mask.width + mx]) canvas->Put(x + mx, y + my, c);
}

// Each byte is xored in and the result multiplied, wrapping modulo 2^32. The result is
// deterministic, so a path always gets the same tile colour and the same tone pitch from run to
// run.
uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A saturated colour from the hue; its channels stay within 48..224, so it
// never equals either transparent colour.
Rgb HueColor(double hue, double value) {
    // h is the hue's sextant (0..6) and f is its fraction. lo stays at 48, while hi rises from 48
    // at value 0 to 224 at value 1. For example, hue 90 at value 1 gives h = 1.5, f = 0.5 and q =
    // 136, so the colour is (136, 224, 48).
    double h = std::fmod(hue, 360.0) / 60.0;
    double f = h - std::floor(h);
    double lo = 48, hi = 48 + 176 * value;
    double q = hi - (hi - lo) * f, t = lo + (hi - lo) * f;
    double r, g, b;
    switch (static_cast<int>(h)) {
    case 0: r = hi, g = t, b = lo; break;
    case 1: r = q, g = hi, b = lo; break;
    case 2: r = lo, g = hi, b = t; break;
    case 3: r = lo, g = q, b = hi; break;
    case 4: r = t, g = lo, b = hi; break;
    default: r = hi, g = lo, b = q; break;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// The weights 3, 6 and 1 add up to 10, so this tests whether the weighted mean is below 140. Hue 0
// at full value, (224, 48, 48), sums to 1008 and counts as dark, so its label is white.
bool IsDark(Rgb c) { return c.r * 3 + c.g * 6 + c.b < 1400; }

// Text rasters from one font file, scaled down into small masks.
class TextPainter {
public:
    // Every mask comes from this one font file and is cached by text, pixel height and threshold.
    explicit TextPainter(std::string fontFile) : font_(std::move(fontFile)) {}

    // The string at a line height of about pixelHeight, cut to its ink
    // sideways; pixels of at least the given coverage count as ink.
    const Mask& Text(const std::string& text, int pixelHeight, int threshold = 128) {
        // std::map never moves its nodes on insert, so a returned reference stays valid across
        // later Text calls; Number and FitGlyphs depend on that.
        auto key = std::make_tuple(text, pixelHeight, threshold);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        Mask mask;
        TextRaster raster;
        if (RasterizeText(font_.c_str(), text.c_str(), pixelHeight, &raster)) {
            // left and right start crossed, so a raster with no ink keeps right < left and yields
            // an empty mask of width 0. A failed raster also caches an empty mask, so it is not
            // tried again.
            int left = raster.width, right = -1;
            for (int y = 0; y < raster.height; ++y)
                for (int x = 0; x < raster.width; ++x)
                    if (raster.alpha[static_cast<size_t>(y) * raster.width + x] >= threshold) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            if (right >= left) {
                // Only columns are cropped; rows keep the full raster height, so masks of the same
                // size line up vertically. FitGlyphs relies on this for a shared baseline.
                mask.width = right - left + 1;
                mask.height = raster.height;
                mask.on.resize(static_cast<size_t>(mask.width) * mask.height);
                for (int y = 0; y < mask.height; ++y)
                    for (int x = 0; x < mask.width; ++x)
                        mask.on[static_cast<size_t>(y) * mask.width + x] =
                            raster.alpha[static_cast<size_t>(y) * raster.width + left + x] >= threshold;
            }
        }
        // Stores the result in the cache and returns a reference to the stored copy.
        return cache_.emplace(key, std::move(mask)).first->second;
    }

    // A number built from cached digit masks (thousands of frame labels).
    Mask Number(int value, int pixelHeight) {
        // Three passes over the digits: first the tallest digit, then the total width with a
        // one-pixel gap after every digit (the last one included), then the copy. For example,
        // digits 5 and 6 pixels wide give a width of 6 + 7 = 13.
        std::string digits = std::to_string(value);
        Mask out;
        for (char d : digits) {
            const Mask& m = Text(std::string(1, d), pixelHeight);
            out.height = std::max(out.height, m.height);
        }
        for (char d : digits) out.width += Text(std::string(1, d), pixelHeight).width + 1;
        // The mask starts cleared, so rows below a shorter digit stay empty.
        out.on.assign(static_cast<size_t>(out.width) * out.height, 0);
        int x = 0;
        for (char d : digits) {
            const Mask& m = Text(std::string(1, d), pixelHeight);
            for (int y = 0; y < m.height; ++y)
                for (int mx = 0; mx < m.width; ++mx)
                    out.on[static_cast<size_t>(y) * out.width + x + mx] = m.on[static_cast<size_t>(y) * m.width + mx];
            x += m.width + 1;
        }
        return out;
    }

    const std::string& FontFile() const { return font_; }

private:
    std::string font_;
    // Grows with each distinct (text, height, threshold) key and is never emptied.
    std::map<std::tuple<std::string, int, int>, Mask> cache_;
};

// Glyph order of each image font, one string per frame ("" = a cell the
// game never draws from); sets repeat the same glyphs in another tint.
struct FontLayout {
    // glyphs.size() is the number of frames the layout covers, and it must divide evenly by sets;
    // japanese chooses which painter rasterizes the glyphs.
    const char* path;
    std::vector<std::string> glyphs;
    int sets;
    bool japanese;
};

// Each byte becomes its own glyph, so this suits only single-byte characters; multi-byte glyphs
// are given as whole strings through WithExtra.
std::vector<std::string> Split(std::string_view chars) {
    std::vector<std::string> out;
    for (char c : chars) out.emplace_back(1, c);
    return out;
}

// count copies one after another, one for each tinted set.
std::vector<std::string> Repeat(const std::vector<std::string>& set, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.insert(out.end(), set.begin(), set.end());
    return out;
}

std::vector<std::string> WithExtra(std::string_view chars, std::vector<std::string> extra) {
    std::vector<std::string> out = Split(chars);
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

// Built once, on the first call, as a function-local static.
const std::vector<FontLayout>& FontLayouts() {
    static const std::vector<FontLayout> layouts = [] {
        const std::string digits = "0123456789";
        auto rateSet = WithExtra(digits, {".", "", "\u00d7", ""});   // 14 glyphs per set
        auto lockRateSet = WithExtra(digits, {".", "", "\u00d7"});   // 13 glyphs per set
        auto text = WithExtra("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+-*/=_.,(){}[]!?@#$%&:;",
                              {"", "", ""});
        // The breakRateFont sheets, for example, hold 10 sets of 14 glyphs, 140 frames in all,
        // each set tinted differently.
        std::vector<FontLayout> v = {
            {"Qd/img/font/0123456789_score", Split(digits), 1, false},
            {"Qd/img/font/0123456789_mini_G", Split(digits + "."), 1, false},
            {"Qd/img/font/font_alphabet01", text, 1, false},
            {"Qd/img/font/font_alphabet02", Split("ABCDEFGHIJKLMNOPQRSTUVWXYZ."), 1, false},
            {"Qd/img/font/breakRateFont01", Repeat(rateSet, 10), 10, false},
            {"Qd/img/font/breakRateFont02", Repeat(rateSet, 10), 10, false},
            {"Qd/img/font/breakRateFont03", Repeat(rateSet, 10), 10, false},
            {"Qd/img/font/breakRateFont04", Repeat(rateSet, 10), 10, false},
            {"Qd/img/font/0123456789_lockBreakNum", Split(digits), 1, false},
            {"Qd/img/font/0123456789_lockBreakRate", Repeat(lockRateSet, 4), 4, false},
            {"Qd/img/font/0123456789_lock", Split(digits), 1, false},
            {"Qd/img/font/0123456789_itemCount", Split(digits), 1, false},
            {"Qd/img/font/0123456789_itemCountHalf", WithExtra(digits, {"", ":"}), 1, false},
            {"Qd/img/font/0123456789_itemGet", WithExtra(digits, {"", ""}), 1, false},
            {"Qd/img/screen/breakTimerFont", Split(digits + ".%"), 1, false},
            {"Qd/img/screen/breakTimerFont2", Split(digits + ".%"), 1, false},
            {"Qd/img/font/kanji", {"\u5104", "\u4e07"}, 1, true}, // hundred-million, ten-thousand
        };
        return v;
    }();
    return layouts;
}

// An exact match on the path, searched in order; nullptr means the image is drawn as numbered
// tiles instead.
const FontLayout* FindFontLayout(const char* path) {
    for (const FontLayout& f : FontLayouts())
        if (std::strcmp(f.path, path) == 0) return &f;
    return nullptr;
}

// Sizes of the pictures the lists load whole (the lists give no size).
struct WholeSize {
    const char* path;
    int width, height;
};
// Looked up by exact path before any other rule.
constexpr WholeSize kWholeSizes[] = {
    {"Qd/img/player/lock/lock_circle_L", 256, 256},
    {"Qd/img/screen/shopFrame", 640, 480},
    {"Qd/img/screen/itemFrame", 160, 32},
    {"Qd/img/screen/soldOut", 128, 32},
    {"Qd/img/screen/gameInfoScreen_easy", 640, 480},
    {"Qd/img/screen/gameInfoScreen", 640, 480},
    {"Qd/img/screen/gameInfoScreen_hard", 640, 480},
    {"Qd/img/screen/gameInfoScreen_break", 640, 480},
    {"Qd/img/screen/continue", 640, 480},
    {"Qd/img/screen/modeSelectScreen", 640, 480},
    {"Qd_v101patch/img/screen/whiteShadow", 640, 480},
    {"Qd/img/screen/breakRateInfo", 115, 64},
    {"Qd/img/screen/breakRateInfo_simple", 115, 64},
    {"Qd/img/screen/lockIndicateShutter", 380, 24},
    {"Qd/img/screen/modeSelectCursor", 400, 48},
    {"Qd/img/back/shutterScreenChip1", 128, 128},
    {"Qd/img/back/shutterScreenChip2", 128, 128},
    {"Qd/img/back/bossHPGaugeBack", 408, 24},
    {"Qd/img/back/bossHPGaugeBorder", 408, 24},
    {"Qd/img/back/bossHPGaugeFrame", 408, 24},
    {"Qd/img/item/light_star128", 128, 128},
    {"Qd/img/item/light_star64", 64, 64},
    {"Qd/img/item/light_star32", 32, 32},
    {"Qd/img/direct/lightLine", 32, 480},
    {"Qd/img/direct/blastLine", 64, 512},
    {"Qd/img/blast/breakBlasterBlast01", 480, 48},
    {"Qd/img/blast/blasterBlastLight01", 128, 128},
    {"Qd/img/blast/redRing", 128, 128},
    {"Qd/img/blast/blueRing", 128, 128},
    {"Qd/img/blast/goldRing", 128, 128},
    {"Qd/img/blast/blastLight128", 128, 128},
    {"Qd/img/blast/shockWave320", 320, 320},
    {"Qd/img/blast/blastLight380", 380, 380},
    {"Qd/img/direct/submarine_3D", 512, 512},
    {"Qd/img/direct/submarine_catapalt", 64, 300},
    {"Qd/img/direct/tireTrace", 64, 128},
    {"Qd/img/bg/stage01/bg_building2_bossCarrier", 256, 256},
    {"Qd/img/bg/stage04/cloud01", 256, 256},
    {"Qd/img/bg/stage04/cloud02", 256, 256},
    {"Qd/img/bg/stage04/cloud03", 256, 256},
    {"Qd/img/bg/stage04/cloud04", 256, 256},
    {"Qd/img/bg/stage02/fenceX", 256, 32},
    {"Qd/img/bg/stage02/fenceY", 32, 256},
    {"Qd/img/bg/stage02/sunLight", 580, 480},
    {"Qd/img/bg/stage02/gradationScreen01", 380, 640},
    {"Qd/img/bg/stage03/caveLight", 580, 480},
    {"Qd/img/enemy/stageALL/middleEnemy06/shadow", 96, 96},
    {"Qd/img/enemy/stage05/boss/pipe", 64, 256},
};
// The fallback size is a 64 x 64 square.
constexpr int kDefaultWholeSize = 64;
constexpr int kExplanationWidth = 456, kExplanationHeight = 86;

// The table wins first, then any path in an explanation folder, then the default. A path listed in
// the table keeps its table size even if it also lies in that folder.
void WholeImageSize(const char* path, int* w, int* h) {
    for (const WholeSize& s : kWholeSizes)
        if (std::strcmp(s.path, path) == 0) {
            *w = s.width;
            *h = s.height;
            return;
        }
    if (std::strstr(path, "/screen/explanation/") != nullptr) {
        *w = kExplanationWidth;
        *h = kExplanationHeight;
        return;
    }
    *w = *h = kDefaultWholeSize;
}

// Uses the libpng simplified API. A row stride of 0 means rows are packed at width * 3 bytes,
// which matches Canvas. The fast flag gives up compression for speed.
bool WritePng(const std::string& file, const Canvas& canvas) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.width);
    image.height = static_cast<png_uint_32>(canvas.height);
    image.format = PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;
    int ok = png_image_write_to_file(&image, file.c_str(), 0, canvas.rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

// Low byte first, in 2 or 4 bytes; for example, 0x1234 in 2 bytes becomes 0x34, 0x12.
void PutLe(std::vector<uint8_t>* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The result of fclose is checked too, since an error in a buffered write can first show up when
// the file is closed.
bool WriteBytes(const std::string& file, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

// A short decaying tone, its pitch taken from the path so sounds differ.
bool WriteWav(const std::string& file, std::string_view path) {
    // At 22050 Hz, kSamples is 2756, about an eighth of a second; freq falls within 300..1499 Hz.
    constexpr int kRate = 22050;
    constexpr int kSamples = kRate / 8;
    const double freq = 300.0 + Hash(path) % 1200;
    std::vector<uint8_t> data;
    data.insert(data.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts 36 header bytes after this field (WAVE, the fmt chunk and the data
    // header) plus the sample bytes.
    PutLe(&data, 36 + kSamples * 2, 4);
    data.insert(data.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(&data, 16, 4);
    PutLe(&data, 1, 2);          // PCM
    PutLe(&data, 1, 2);          // mono
    PutLe(&data, kRate, 4);
    PutLe(&data, kRate * 2, 4);  // bytes per second
    PutLe(&data, 2, 2);          // block align
    PutLe(&data, 16, 2);         // bits per sample
    data.insert(data.end(), {'d', 'a', 't', 'a'});
    PutLe(&data, kSamples * 2, 4);
    // The tone falls by e^-24 a second: e^(-24 / kRate) a sample.
    constexpr double kFall = 0.9989121567567806;
    // Starts at 12000, inside the int16 range; after the 2756 samples the level has dropped by
    // about e^-3, to roughly 600.
    double level = 12000;
    for (int i = 0; i < kSamples; ++i, level *= kFall) {
        double t = static_cast<double>(i) / kRate;
        double v = Sin(2 * M_PI * freq * t) * level;
        // Truncates to int16, then keeps the two's-complement low 16 bits so PutLe writes a signed
        // sample.
        PutLe(&data, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xffff, 2);
    }
    return WriteBytes(file, data);
}

// Music: a few seconds of a mono tone figure per track, its notes taken from
// the file name so tracks sound apart; each note starts and ends softly, so
// a looping track does not click.
bool WriteOggTone(const std::string& file, std::string_view name) {
    // Four notes of 16537 frames each, about 3 seconds in all; kEdge is 220 frames, about 10 ms of
    // fade.
    constexpr int kRate = 22050;
    constexpr int kNotes = 4;
    constexpr int kNoteFrames = kRate * 3 / 4;
    constexpr int kEdge = kRate / 100;
    constexpr double kScale[] = {261.63, 293.66, 329.63, 392.00, 440.00, 523.25, 587.33, 659.25};
    const uint32_t h = Hash(name);
    const std::vector<uint8_t> ogg =
        EncodeOggVorbis(kRate, 1, kNotes * kNoteFrames, 0.1f, [h, &kScale](int, int frame) {
            const int note = frame / kNoteFrames, i = frame % kNoteFrames;
            // Each note takes its own 3 bits of the hash, starting with the lowest bits, and
            // indexes the 8-entry scale with them. If the low bits are 101 011, note 0 uses entry
            // 3 and note 1 uses entry 5.
            const double freq = kScale[(h >> (3 * note)) % std::size(kScale)];
            // The gain rises linearly from 0 to 1 over the first 220 frames of a note and falls
            // back to 0 over its last ones; i = 110 gives 0.5.
            const double edge = std::min({1.0, static_cast<double>(i) / kEdge,
                                          static_cast<double>(kNoteFrames - 1 - i) / kEdge});
            // The phase uses i, which restarts with each note, so every note starts at phase zero;
            // the peak amplitude is 0.3.
            return static_cast<float>(0.3 * edge * Sin(2 * M_PI * freq * i / kRate));
        });
    // An empty encoder result counts as a failure.
    return !ogg.empty() && WriteBytes(file, ogg);
}

// Two painters, each with its own font file and its own mask cache.
struct Fonts {
    TextPainter latin;
    TextPainter japanese;
};

// Widens [top, bottom] to the rows of the mask that hold ink.
void WidenToInkRows(const Mask& m, int* top, int* bottom) {
    // Only rows are widened, not columns, and break leaves a row at its first inked pixel. Callers
    // start top high and bottom at -1, so the first inked row sets both.
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.on[static_cast<size_t>(y) * m.width + x]) {
                *top = std::min(*top, y);
                *bottom = std::max(*bottom, y);
                break;
            }
}

// Small cells: the font's own rasterizer at the largest size whose glyphs
// fit the cell height reads better than a big glyph scaled down; glyphs too
// wide are squeezed sideways.
constexpr int kDirectRenderHeight = 13;
// A lower coverage threshold than the default 128, so pale pixels still count as ink at small
// sizes.
constexpr int kSmallInk = 80;

// Sizes are tried from 2 * cellH downward until the ink rows of all glyphs together fit in cellH;
// a 12-pixel cell starts at size 24. Every glyph then uses that one size, so they match.
std::vector<Mask> FitSmallGlyphs(const FontLayout& layout, TextPainter* painter, int cellW, int cellH) {
    std::vector<Mask> out(layout.glyphs.size());
    int size = 2 * cellH, top = 0, bottom = -1;
    for (; size >= 4; --size) {
        top = 4 * cellH;
        bottom = -1;
        for (const std::string& g : layout.glyphs) {
            if (g.empty()) continue;
            WidenToInkRows(painter->Text(g, size, kSmallInk), &top, &bottom);
        }
        if (bottom - top + 1 <= cellH) break;
    }
    // No glyph had any ink, so every mask stays empty.
    if (bottom < top) return out;
    // One vertical offset for every glyph centres the shared ink band, which keeps a common
    // baseline; a 9-row band in a 12-pixel cell gives y0 = 1.
    const int y0 = (cellH - (bottom - top + 1)) / 2;
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        if (layout.glyphs[i].empty()) continue;
        const Mask& src = painter->Text(layout.glyphs[i], size, kSmallInk);
        if (src.width == 0) continue;
        Mask& dst = out[i];
        dst.width = cellW;
        dst.height = cellH;
        dst.on.assign(static_cast<size_t>(cellW) * cellH, 0);
        // A glyph narrower than the cell keeps its columns one to one and is centred.
        const int w = std::min(src.width, cellW);
        const int x0 = (cellW - w) / 2;
        for (int y = top; y <= bottom && y0 + y - top < cellH; ++y)
            for (int x = 0; x < w; ++x) {
                // Squeezed columns keep ink from any source column they cover.
                const int sx0 = x * src.width / w, sx1 = std::max(sx0 + 1, (x + 1) * src.width / w);
                bool ink = false;
                for (int sx = sx0; sx < sx1; ++sx) ink |= src.on[static_cast<size_t>(y) * src.width + sx] != 0;
                if (ink) dst.on[static_cast<size_t>(y0 + y - top) * cellW + x0 + x] = 1;
            }
    }
    return out;
}

// Glyph masks of one font scaled together, so letters share one baseline
// and size, then fitted into the cell.
std::vector<Mask> FitGlyphs(const FontLayout& layout, TextPainter* painter, int cellW, int cellH) {
    // Large cells rasterize each glyph at 96 pixels and scale it down.
    if (cellH <= kDirectRenderHeight) return FitSmallGlyphs(layout, painter, cellW, cellH);
    constexpr int kSourceHeight = 96;
    // widest starts at 1, so scaleX never divides by zero.
    int top = kSourceHeight, bottom = -1, widest = 1;
    std::vector<const Mask*> sources;
    for (const std::string& g : layout.glyphs) {
        const Mask* m = g.empty() ? nullptr : &painter->Text(g, kSourceHeight);
        // A glyph that rendered without ink is treated like an unused cell.
        if (m != nullptr && m->width == 0) m = nullptr;
        sources.push_back(m);
        if (m == nullptr) continue;
        widest = std::max(widest, m->width);
        WidenToInkRows(*m, &top, &bottom);
    }
    std::vector<Mask> out(layout.glyphs.size());
    if (bottom < top) return out;
    // Cells at least 10 pixels in both directions keep a one-pixel margin.
    int margin = std::min(cellW, cellH) >= 10 ? 1 : 0;
    // Full height; squeezed sideways where the widest glyph would not fit.
    double scaleY = static_cast<double>(cellH - 2 * margin) / (bottom - top + 1);
    double scaleX = std::min(scaleY, static_cast<double>(cellW - 2 * margin) / widest);
    for (size_t i = 0; i < sources.size(); ++i) {
        const Mask* src = sources[i];
        if (src == nullptr) continue;
        Mask& dst = out[i];
        dst.width = cellW;
        dst.height = cellH;
        dst.on.assign(static_cast<size_t>(cellW) * cellH, 0);
        // Each glyph is scaled by its own width, is at least 1 pixel wide, and is centred.
        int w = std::max(1, static_cast<int>(std::lround(src->width * scaleX)));
        int x0 = (cellW - w) / 2;
        int y0 = margin;
        // Each cell pixel takes the share of ink in the source area it covers;
        // the fullest pixels are inked until the glyph's ink area is matched,
        // so thin strokes and dots survive the scaling.
        std::vector<std::pair<double, int>> coverage;
        double area = 0;
        for (int y = 0; y < cellH - 2 * margin; ++y)
            for (int x = 0; x < w && x0 + x < cellW; ++x) {
                // The source box a cell pixel covers; its rows are offset by top, so the shared
                // ink band starts at the margin.
                int sx0 = static_cast<int>(x / scaleX), sx1 = std::max(sx0 + 1, static_cast<int>((x + 1) / scaleX));
                int sy0 = top + static_cast<int>(y / scaleY);
                int sy1 = std::max(sy0 + 1, top + static_cast<int>((y + 1) / scaleY));
                int ink = 0, all = 0;
                for (int sy = sy0; sy < sy1 && sy < src->height; ++sy)
                    for (int sx = sx0; sx < sx1 && sx < src->width; ++sx, ++all)
                        ink += src->on[static_cast<size_t>(sy) * src->width + sx];
                if (ink == 0) continue;
                double share = static_cast<double>(ink) / all;
                area += share;
                // The second member is the flat index of the cell pixel in dst.on.
                coverage.emplace_back(share, (y0 + y) * cellW + x0 + x);
            }
        if (coverage.empty()) continue;
        // Sorts by share in descending order; the stable sort keeps ties in scan order, so the
        // result is deterministic.
        std::stable_sort(coverage.begin(), coverage.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        // The rounded sum of shares is the glyph's ink area in cell pixels, clamped to at least
        // one pixel and at most the candidate count. An area of 37.6, for example, inks the 38
        // fullest pixels.
        size_t inked = std::clamp<size_t>(static_cast<size_t>(std::lround(area)), 1, coverage.size());
        for (size_t k = 0; k < inked; ++k) dst.on[coverage[k].second] = 1;
    }
    return out;
}

// Glyph f goes to frame f, in column f % columns and row f / columns.
void DrawFontSheet(Canvas* canvas, const AssetEntry& e, const FontLayout& layout, Fonts* fonts) {
    TextPainter* painter = layout.japanese ? &fonts->japanese : &fonts->latin;
    std::vector<Mask> glyphs = FitGlyphs(layout, painter, e.cellWidth, e.cellHeight);
    // Integer division, so sets must divide the glyph count evenly; 140 glyphs in 10 sets gives
    // 14.
    int perSet = static_cast<int>(layout.glyphs.size()) / layout.sets;
    // Frames beyond the grid or beyond the glyph list keep the colour key.
    int cells = std::min<int>(e.frames, e.columns * e.rows);
    for (int f = 0; f < cells && f < static_cast<int>(glyphs.size()); ++f) {
        int set = f / perSet;
        // Set 0 is white and the other sets get evenly spaced hues; with 10 sets, set 3 gets hue
        // 108.
        Rgb ink = set == 0 ? kWhite : HueColor(360.0 * set / layout.sets, 1.0);
        Stamp(canvas, glyphs[f], (f % e.columns) * e.cellWidth, (f / e.columns) * e.cellHeight, ink);
    }
}

// The text after the last slash, or the whole path when there is no slash.
std::string FileLabel(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Pictures at least this big in both directions are screens and frames
// drawn over other things: only a band round the edge, the inside stays
// transparent so what lies beneath (the play field) still shows.
constexpr int kOutlineSize = 200;
// The band's thickness in pixels.
constexpr int kOutlineBand = 6;

// Frames as tinted tiles: bright first, darker toward the last, numbered.
void DrawFrameTiles(Canvas* canvas, const char* path, int frames, int columns, int rows, int cellW,
                    int cellH, Fonts* fonts) {
    // The whole file shares one hue. base is the full-value tile frame colour, and shade darkens
    // later frames: 5 frames give 1, 0.8625, 0.725, 0.5875 and 0.45.
    Rgb base = HueColor(Hash(path) % 360, 1.0);
    int cells = std::min(frames, columns * rows);
    for (int f = 0; f < cells; ++f) {
        double shade = frames > 1 ? 1.0 - 0.55 * f / (frames - 1) : 1.0;
        Rgb c = HueColor(Hash(path) % 360, shade);
        int x = (f % columns) * cellW, y = (f / columns) * cellH;
        Rgb label = IsDark(c) ? kWhite : kDark;
        // Outline cells get six nested frames, inset 1..6 pixels, so the outermost pixel and the
        // inside keep the colour key. Their label is white because it sits over whatever shows
        // through.
        const bool outline = cellW >= kOutlineSize && cellH >= kOutlineSize;
        const int pad = outline ? kOutlineBand : 0;
        if (outline) {
            for (int i = 1; i <= kOutlineBand; ++i) canvas->Frame(x + i, y + i, cellW - 2 * i, cellH - 2 * i, c);
            label = kWhite;
        } else {
            // inset is 0 or 1. Cells of 4 pixels or more keep a one-pixel key-coloured gap round
            // the tile and get a base-coloured frame just inside it; smaller cells are filled
            // whole.
            bool inset = cellW >= 4 && cellH >= 4;
            canvas->FillRect(x + inset, y + inset, cellW - 2 * inset, cellH - 2 * inset, c);
            if (inset) canvas->Frame(x + 1, y + 1, cellW - 2, cellH - 2, base);
        }
        // The number is at most 14 pixels high, or a third of the cell; it is drawn only from 6
        // pixels up, in cells at least 12 wide, and only if it fits. A 32-pixel cell gives a
        // height of 10.
        int numberHeight = std::min(14, cellH / 3);
        if (numberHeight >= 6 && cellW >= 12) {
            Mask n = fonts->latin.Number(f, numberHeight);
            if (n.width + 3 <= cellW) Stamp(canvas, n, x + pad + 3, y + pad + 2, label);
        }
        // The 12-pixel file name appears only on frame 0 of cells at least 48 x 40, near the
        // middle of the cell, and only if it fits inside the outline band.
        if (f == 0 && cellH >= 40 && cellW >= 48) {
            const Mask& name = fonts->latin.Text(FileLabel(path), 12);
            if (name.width + 2 * pad + 6 <= cellW) Stamp(canvas, name, x + pad + 3, y + cellH / 2 - 6, label);
        }
    }
}

// Uses the error_code overload, so it reports failures instead of throwing; a folder that already
// exists is not an error.
bool MakeParent(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) *error = "cannot make folder " + file.parent_path().string() + ": " + ec.message();
    return !ec;
}

// A grid entry uses its own layout, while any other entry is one cell sized by WholeImageSize. The
// canvas starts in the colour key, and the file is written as root/path.png.
bool WriteImage(const std::filesystem::path& root, const AssetEntry& e, Rgb key, Fonts* fonts,
                std::string* error) {
    int columns = 1, rows = 1, w = 0, h = 0, frames = 1;
    if (e.kind == AssetKind::Grid) {
        columns = e.columns;
        rows = e.rows;
        w = e.cellWidth;
        h = e.cellHeight;
        frames = e.frames;
    } else {
        WholeImageSize(e.path, &w, &h);
    }
    Canvas canvas(columns * w, rows * h, key);
    // A font sheet is drawn only for grid entries whose path has a layout; everything else becomes
    // tiles.
    if (const FontLayout* layout = FindFontLayout(e.path); layout != nullptr && e.kind == AssetKind::Grid)
        DrawFontSheet(&canvas, e, *layout, fonts);
    else
        DrawFrameTiles(&canvas, e.path, frames, columns, rows, w, h, fonts);
    std::filesystem::path file = root / (std::string(e.path) + ".png");
    if (!MakeParent(file, error)) return false;
    if (!WritePng(file.string(), canvas)) {
        *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// The first start-up check image, not in any list.
constexpr const char* kVersionImage = "Qd_v101patch/v101";

} // namespace

// The Latin painter falls back to the Japanese font, and both must be found before anything is
// written. The first failure returns false, and files already written stay in place.
bool WritePlaceholderTree(const std::string& rootFolder, std::string* error) {
    std::string latinFont = FindFontFile("en");
    std::string japaneseFont = FindFontFile("ja");
    if (latinFont.empty()) latinFont = japaneseFont;
    if (latinFont.empty() || japaneseFont.empty()) {
        *error = "no font found for the image fonts (fontconfig)";
        return false;
    }
    Fonts fonts{TextPainter(latinFont), TextPainter(japaneseFont)};
    const std::filesystem::path root(rootFolder);
    // Paths already produced; the first entry for a path wins, and later entries for it are
    // skipped even if they give a different grid.
    std::set<std::string> written;
    // Each ColorKey entry replaces the key for every image after it, and the key carries over from
    // one list to the next, so list order decides each image's transparent colour.
    Rgb key{0, 0, 0}; // the platform's colour key before any list sets one
    for (const NamedAssetList& list : AllAssetLists()) {
        for (const AssetEntry& e : list.entries) {
            if (e.kind == AssetKind::ColorKey) {
                key = {e.keyR, e.keyG, e.keyB};
                continue;
            }
            // Checked before the kind, so sounds are deduplicated as well.
            if (!written.insert(e.path).second) continue;
            if (e.kind == AssetKind::Sound) {
                // Sound files keep their path as it is, with no extension added, unlike images.
                std::filesystem::path file = root / e.path;
                if (!MakeParent(file, error)) return false;
                if (!WriteWav(file.string(), e.path)) {
                    *error = "cannot write " + file.string();
                    return false;
                }
            } else if (!WriteImage(root, e, key, &fonts, error)) {
                return false;
            }
        }
    }
    // Music is written after all the lists, under MUSIC_FOLDER, named by track file.
    for (const MusicTrackInfo& track : MusicTracks()) {
        const std::filesystem::path file = root / MUSIC_FOLDER / track.file;
        if (!MakeParent(file, error)) return false;
        if (!WriteOggTone(file.string(), track.file)) {
            *error = "cannot write " + file.string();
            return false;
        }
    }
    // The version image is written last, with black as its key whatever key the lists left.
    return WriteImage(root, ImageEntry(kVersionImage, nullptr), Rgb{0, 0, 0}, &fonts, error);
}

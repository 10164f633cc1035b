// Number and text drawing from image fonts.
#include "core/number_text.h"

#include <cmath>
#include <cstring>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/world.h"
#include "platform/graphics.h"
#include "platform/trig.h"

namespace {

// Zero fill covers places 1 to 7; place 0 always gets a real digit.
constexpr int kPlaces = 8;          // zero fill reaches places 1 to 7
constexpr int kPaddedGap = 12;      // pixels between the fourth and fifth place
constexpr int kCommaWidth = 2;      // each comma widens the number by this much
constexpr int kCommaOffset = 2;     // commas sit this far left of and below their digit
constexpr int kTextFontSpacing = -4;
constexpr int kApostropheRise = 8;
// The comma's index in the text font: the symbols start at 52 and ',' is the eighth, so 52 + 7.
// The apostrophe reuses this glyph, raised.
constexpr int kCommaGlyph = 59;
// The frame just after the ten digits.
constexpr int kDotFrame = 10;

// Falls back to a width of 0 when the size query fails, so every digit then sits at the same x
// unless spacing moves it.
int FrameWidth(const ImageHandle* table) {
    int w = 0, h = 0;
    if (GetImageSize(table[0], &w, &h) != 0) return 0;
    return w;
}

// Width of frame 0 times scale, truncated.
int ScaledWidth(const ImageHandle* table, double scale) {
    // For example, a 13-pixel frame at scale 1.5 gives 19.5, which becomes 19.
    return static_cast<int>(FrameWidth(table) * scale);
}

void DrawGlyph(double x, double y, double scale, ImageHandle image) {
    DrawImageRotatedF(static_cast<float>(x), static_cast<float>(y), scale, 0.0, image, 1, 0);
}

// Used only with n from 1 to 7 here, so the result stays under 10^8.
int64_t PowerOfTen(int n) {
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// The digits of value right to left, place k at x - k x step; frame
// offset picks a digit set.
void DrawPlaces(int32_t value, double x, double y, double scale, const ImageHandle* table, int step,
                int frameOffset) {
    // The do-while draws one digit for 0. For example, 305 with step 16 at x 100 puts 5 at 100, 0
    // at 84 and 3 at 68.
    int place = 0;
    do {
        DrawGlyph(x - place * step, y, scale, table[value % 10 + frameOffset]);
        value /= 10;
        ++place;
    } while (value > 0);
}

// Text font glyph of a character outside the digits and the space.
int FontGlyph(unsigned char c) {
    // Upper case maps to 0..25, lower case to 26..51, the symbols to 52 onward. Any other
    // character, and a digit or space reaching here, gets glyph 0.
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return 26 + (c - 'a');
    static const char kSymbols[] = "+-*/=_.,(){}[]!?@#$%&:;";
    // strchr would also match the string's terminator, so a zero byte is turned away before the
    // search.
    if (c != 0) {
        if (const char* p = std::strchr(kSymbols, c)) return 52 + static_cast<int>(p - kSymbols);
    }
    return 0;
}

} // namespace

void DrawDigits(int32_t value, double x, double y, double scale, const ImageHandle* table, int spacing) {
    if (value < 0) return;
    DrawPlaces(value, x, y, scale, table, ScaledWidth(table, scale) - spacing, 0);
}

void DrawDigitsBlink(int32_t value, double x, double y, double scale, const ImageHandle* table,
                     int setStride, int setCount, int period, int counter) {
    if (value < 0) return;
    // For example, setCount 3, period 4 and counter 10: 10 mod 12 is 10 and 10 / 4 is 2, so the
    // frames are digit + 2 x setStride. setCount and period must be non-zero.
    int set = (counter % (setCount * period)) / period;
    DrawPlaces(value, x, y, scale, table, ScaledWidth(table, scale), setStride * set);
}

void DrawDigitsLeadingZero(int32_t value, double x, double y, double scale, const ImageHandle* table,
                           int spacing) {
    if (value < 0) return;
    int step = ScaledWidth(table, scale) - spacing;
    DrawPlaces(value, x, y, scale, table, step, 0);
    // The extra zero goes one step left of the single digit: 7 shows as 07.
    if (value < 10) DrawGlyph(x - step, y, scale, table[0]);
}

void DrawDecimal(double value, double x, double y, double scale, const ImageHandle* table) {
    if (value < 0) return;
    int w = ScaledWidth(table, scale);
    // The whole part grows leftward from x, while the dot and the decimal go to its right.
    DrawDigits(static_cast<int32_t>(value), x, y, scale, table, 0);
    DrawImageRotated(static_cast<int>(x + w), static_cast<int>(y), scale, 0.0, table[kDotFrame], 1, 0);
    // The decimal is truncated, not rounded: 3.78 gives 37, and 37 mod 10 is 7.
    DrawGlyph(x + 2 * w, y, scale, table[static_cast<int64_t>(value * 10) % 10]);
}

void DrawDigitsPadded(int32_t value, double x, double y, double scale, const ImageHandle* table,
                      int spacing, bool zeroFill) {
    if (value < 0) return;
    int step = ScaledWidth(table, scale) - spacing;
    // Places 4 and up move a further 12 pixels left.
    auto placeX = [&](int k) { return x - k * step - (k >= 4 ? kPaddedGap : 0); };
    if (zeroFill) {
        // For example, 42 fills places 2 to 7 and shows 00000042. A value of 10^7 or more gets no
        // fill.
        for (int j = 1; j < kPlaces; ++j)
            if (value < PowerOfTen(j)) DrawDigits(0, placeX(j), y, 1.0, table, spacing);
    }
    int place = 0;
    do {
        DrawGlyph(placeX(place), y, scale, table[value % 10]);
        value /= 10;
        ++place;
    } while (value > 0);
}

void DrawDigitsGrouped(int32_t value, double x, double y, double scale, const ImageHandle* table,
                       int spacing, bool zeroFill, bool highPart) {
    if (value < 0) return;
    const int firstComma = highPart ? 0 : 2;
    // A low part puts commas after places 2 and 5; a high part puts them after places 0 and 3.
    auto isCommaPlace = [&](int k) { return k == firstComma || k == firstComma + 3; };
    auto commasBelow = [&](int k) { return (k > firstComma) + (k > firstComma + 3); };
    int step = ScaledWidth(table, scale) - spacing;
    // Each comma to the right of place k pushes it 2 pixels further left: in a low part, place 3
    // sits at x - 3 x step - 2.
    auto placeX = [&](int k) { return x - k * step - kCommaWidth * commasBelow(k); };
    auto drawComma = [&](int k) {
        DrawFontText(",", placeX(k) - kCommaOffset, y + kCommaOffset, scale, font_alphabet01,
                     kTextFontSpacing);
    };
    int place = 0;
    for (int32_t rest = value;; ++place) {
        DrawGlyph(placeX(place), y, scale, table[rest % 10]);
        rest /= 10;
        // The loop breaks before placing a comma, so no comma follows the leftmost digit: for 123,
        // place 2 gets none.
        if (rest == 0) break;
        if (isCommaPlace(place)) drawComma(place);
    }
    if (!zeroFill) return;
    for (int j = 1; j < kPlaces; ++j) {
        if (value >= PowerOfTen(j)) continue;
        DrawGlyph(placeX(j), y, scale, table[0]);
        // The fill zero at place j adds the comma after place j - 1, including the one the digit
        // loop left out after the leftmost real digit. For example, 42 in a low part shows
        // 00,000,042.
        if (isCommaPlace(j - 1)) drawComma(j - 1);
    }
}

void DrawLetters(const char* text, double x, double y, double scale, const ImageHandle* table) {
    // The advance is fixed for all glyphs and rounded, not truncated.
    int advance = RoundToInt(FrameWidth(table) * scale);
    for (const char* p = text; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        int frame = -1;
        if (c >= 'A' && c <= 'Z') frame = c - 'A';
        else if (c == '.' || c == '[') frame = 26;
        // Characters other than capitals, '.', '[' and the space draw nothing and do not move x.
        if (frame >= 0) {
            DrawGlyph(x, y, scale, table[frame]);
            x += advance;
        } else if (c == ' ') {
            x += advance / 2;
        }
    }
}

void DrawFontText(const char* text, double x, double y, double scale, const ImageHandle* table,
                  int spacing) {
    int advance = RoundToInt(FrameWidth(table) * scale);
    for (const char* p = text; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == ' ') {
            x += advance / 2;
            continue;
        }
        // A digit comes from the score font at the current x but still advances by the text font's
        // width plus spacing.
        if (c >= '0' && c <= '9') DrawDigits(c - '0', x, y, scale, font_0123456789_score, 0);
        else if (c == '\'') DrawGlyph(x, y - kApostropheRise, scale, table[kCommaGlyph]);
        else DrawGlyph(x, y, scale, table[FontGlyph(c)]);
        x += advance + spacing;
    }
}

void DrawOutlinedText(const char* text, double x, double y, double scale, const ImageHandle* table,
                      int spacing, int offset, int speed) {
    const int32_t degrees = (gameWorld.stageContext.STAGE_COUNTER * speed) % 360;
    // b runs from 0 to 256. At 0 degrees it is 128, at 90 degrees 256, at 270 degrees 0.
    const int b = RoundToInt((Sin(DegToRad(degrees)) + 1) * 128);
    SetDrawColorScale(0, 0, 0);
    DrawFontText(text, x + offset, y + offset, scale, table, spacing);
    // The white scale is restored before the additive pass, so the pulsing copy over the shadow is
    // not black.
    SetDrawColorScale(255, 255, 255);
    SetBlendMode(BLEND_ADD_LIGHT, b);
    DrawFontText(text, x + offset, y + offset, scale, table, spacing);
    SetBlendMode(BLEND_OPAQUE, 0);
    DrawFontText(text, x, y, scale, table, spacing);
    SetBlendMode(BLEND_ADD_LIGHT, b);
    DrawFontText(text, x, y, scale, table, spacing);
    // Opaque blending is restored so later drawing is not additive.
    SetBlendMode(BLEND_OPAQUE, 0);
}

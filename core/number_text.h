// Numbers and texts drawn from image fonts: each glyph is one image of a
// grid-loaded font, drawn centred at angle 0 with transparency.
#pragma once
#include <cstdint>
#include "platform/types.h"

// Numbers: (x, y) is the centre of the rightmost digit; table's frames 0..9
// are the digits. Negative values draw nothing. w below is the width of the
// table's frame 0 times scale, truncated.

// Right to left from x, each next digit (w - spacing) further left; 0 draws one zero.
void DrawDigits(int32_t value, double x, double y, double scale, const ImageHandle* table, int spacing);
// As DrawDigits with spacing 0, digits from set (counter mod (setCount x period)) / period,
// frame digit + setStride x set.
void DrawDigitsBlink(int32_t value, double x, double y, double scale, const ImageHandle* table,
                     int setStride, int setCount, int period, int counter);
// As DrawDigits, with a leading zero for 0..9.
void DrawDigitsLeadingZero(int32_t value, double x, double y, double scale, const ImageHandle* table,
                           int spacing);
// Whole part at x, the dot (frame 10) at x + w on whole pixels, the first decimal at x + 2w.
void DrawDecimal(double value, double x, double y, double scale, const ImageHandle* table);
// Eight places with a 12-pixel gap left of the fourth place from the right.
void DrawDigitsPadded(int32_t value, double x, double y, double scale, const ImageHandle* table,
                      int spacing, bool zeroFill);
// Commas between groups of three: for a low part after places 2 and 5, for the
// high part of a two-part score after places 0 and 3. Each comma adds 2 pixels.
void DrawDigitsGrouped(int32_t value, double x, double y, double scale, const ImageHandle* table,
                       int spacing, bool zeroFill, bool highPart);

// Texts: (x, y) is the centre of the first glyph.

// The small capital font: A..Z, "." and "[" (frame 26); a space moves half a glyph.
void DrawLetters(const char* text, double x, double y, double scale, const ImageHandle* table);
// The 78-glyph text font; digits come from the score digits at the same place.
// Each glyph advances its width x scale, rounded, plus spacing.
void DrawFontText(const char* text, double x, double y, double scale, const ImageHandle* table,
                  int spacing);
// The text with a black shadow at (offset, offset), each pass topped by an
// additive copy pulsing with the stage counter x speed in degrees.
void DrawOutlinedText(const char* text, double x, double y, double scale, const ImageHandle* table,
                      int spacing, int offset, int speed);

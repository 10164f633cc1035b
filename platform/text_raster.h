// Text drawn with a TTF font into a plain coverage buffer, for tools that
// make pictures (the game itself draws its text from image fonts).
#pragma once
#include <cstdint>
#include <vector>

struct TextRaster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha; // width * height coverage, 0 = none, 255 = full ink, rows top down
};

// Renders a UTF-8 string in the font file at the given pixel size (the
// font's line height); the raster is as wide as the text advances and as
// tall as the font's line. False when the font cannot be opened or the text
// is empty or cannot be rendered.
bool RasterizeText(const char* fontFile, const char* utf8, int pixelHeight, TextRaster* out);

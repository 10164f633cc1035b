// SDL_ttf rendering into a coverage buffer.
#include "platform/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

bool RasterizeText(const char* fontFile, const char* utf8, int pixelHeight, TextRaster* out) {
    *out = TextRaster{};
    // out is cleared first, so every failure leaves an empty raster.
    if (fontFile == nullptr || utf8 == nullptr || utf8[0] == '\0' || pixelHeight < 1) return false;
    // SDL_ttf is initialised on first use and left running.
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    TTF_Font* font = TTF_OpenFont(fontFile, pixelHeight);
    if (font == nullptr) return false;
    // The text is drawn in white so only alpha carries the coverage. The font can be closed once
    // the surface exists.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8, SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (rendered == nullptr) return false;
    // Converting to ARGB8888 puts alpha in each pixel's top byte, whatever format the renderer
    // produced.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb == nullptr) return false;
    out->width = argb->w;
    out->height = argb->h;
    out->alpha.resize(static_cast<size_t>(argb->w) * argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, not width times four, since a row may carry padding.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            out->alpha[static_cast<size_t>(y) * argb->w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

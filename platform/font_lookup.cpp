#include "platform/font_lookup.h"

#include <fontconfig/fontconfig.h>

namespace {

// Fontconfig always answers with its nearest font; one that does not cover
// the language would draw boxes, so it does not count as found.
bool CoversLanguage(FcPattern* font, const char* lang) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch) return false;
    return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) != FcLangDifferentLang;
}

} // namespace

std::string FindFontFile(const char* lang) {
    // A private configuration, destroyed at the end, leaves no global state behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    const bool anyFont = !lang || !*lang;
    std::string path;
    FcPattern* pattern = FcPatternCreate();
    if (pattern) {
        if (!anyFont) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* font = FcFontMatch(config, pattern, &result);
        if (font) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
                (anyFont || CoversLanguage(font, lang)))
                path = reinterpret_cast<const char*>(file);
            FcPatternDestroy(font);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

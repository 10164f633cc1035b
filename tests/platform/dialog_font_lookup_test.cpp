// Font lookup: the Japanese font really holds the dialog's characters.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <fstream>
#include <string>

#include "platform/font_lookup.h"

namespace {

// Whether the font file has a glyph for every code point given.
bool FileCovers(const std::string& file, std::initializer_list<FcChar32> codePoints) {
    int count = 0;
    FcPattern* font = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &count);
    if (!font) return false;
    FcCharSet* chars = nullptr;
    bool all = FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch;
    for (FcChar32 c : codePoints) all = all && FcCharSetHasChar(chars, c);
    FcPatternDestroy(font);
    return all;
}

TEST(FontLookup, JapaneseFontCoversKanaAndKanji) {
    const std::string file = FindFontFile("ja");
    ASSERT_FALSE(file.empty()) << "no Japanese font (fonts-ipafont-gothic) on this machine";
    EXPECT_TRUE(std::ifstream(file).good());
    EXPECT_TRUE(FileCovers(file, {0x30B2, 0x30FC, 0x30E0, 0x958B, 0x59CB})); // ゲーム開始
}

TEST(FontLookup, AnyFontWithoutALanguage) {
    EXPECT_FALSE(FindFontFile(nullptr).empty());
    EXPECT_FALSE(FindFontFile("").empty());
}

TEST(FontLookup, LanguageNoFontCoversGivesEmpty) {
    EXPECT_EQ(FindFontFile("x-no-such-language"), "");
}

} // namespace

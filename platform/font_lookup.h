// Finds a font file on this machine through fontconfig.
#pragma once
#include <string>

// The best-matching font file that covers the language (e.g. "ja"); with a
// null or empty language, the best font of any kind. Empty when none is found.
std::string FindFontFile(const char* lang);

// A stand-in asset tree made from the game's own load lists, for machines
// without the game data (CI, tests, a first run): every listed image as a
// PNG of its listed size on its list's transparent colour, image fonts with
// real glyphs, every sound effect as a short WAV, every music track as a few
// seconds of Ogg Vorbis, and the start-up images.
#pragma once
#include <string>

// Writes the tree under root (root/Qd/..., root/Qd_v101patch/...), making
// the folders it needs. False with a reason when a file cannot be written or
// no font is found for the glyphs.
bool WritePlaceholderTree(const std::string& root, std::string* error);

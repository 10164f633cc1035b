#pragma once
// Asset archives: the routed stream set that reads from "<folder>.zaze"
// archives standing in place of asset folders, and the settings the game makes.

// Remembers the extension naming archive files (1 to 63 characters, no dot);
// an empty, missing or longer text clears it. Always 0.
int SetArchiveExtension(const char* text);
// Remembers at most the first 12 characters of the key text; nullptr means no
// key string. Takes effect for archives opened afterwards. Always 0.
int SetArchiveKey(const char* text);
// Registers the stream layer's start-up and shut-down hooks with the platform;
// call before InitKit.
void InstallArchiveStreamLayer();
// The build's archive key (GAME_ARCHIVE_KEY).
const char* ConfiguredArchiveKey();

// Asset handles and the incremental loader. Every image and sound of the
// game is a handle in a fixed global table, filled by fixed load lists that
// are walked one asset per call of LoadAssetStep, so a loading screen can
// draw between loads. The lists are plain data, so tools read them too.
#pragma once
#include <cstdint>
#include <span>
#include "platform/types.h"

enum AssetSet : int {
    ASSET_SET_COMMON = 0,
    ASSET_SET_STAGE1 = 1,
    ASSET_SET_STAGE2 = 2,
    ASSET_SET_STAGE3 = 3,
    ASSET_SET_STAGE4 = 4,
    ASSET_SET_STAGE5 = 5,
    ASSET_SET_SOUNDS = 10,
};

extern int LoadStep;          // entry to load in the next step; set to 0 to start a set
extern int LoadIndex;         // entries walked by the last step: the set's length
extern uint8_t SoundsLoaded;  // the common sound list has been loaded to its end
extern int LoadedStage;       // stage whose set is resident, 0 for none

// One entry of a load list. A colour-key entry takes no index: it runs in
// every step, so each asset loads under the key set last before it.
enum class AssetKind : uint8_t { ColorKey, Image, Grid, Sound };

struct AssetEntry {
    AssetKind kind;
    const char* path;        // images without extension; sounds with ".wav"
    int16_t frames;          // Grid: cells cut, left to right then top to bottom
    int16_t columns;
    int16_t rows;
    int16_t cellWidth;
    int16_t cellHeight;
    uint8_t keyR, keyG, keyB; // ColorKey
    int16_t baseVolume;      // Sound: volume at the highest effect level, 1..255
    ImageHandle* images;     // Image, Grid: first element filled
    SoundHandle* sound;      // Sound
};

struct KeyColor {
    uint8_t r, g, b;
};
constexpr KeyColor KEY_BLACK{0, 0, 0};
constexpr KeyColor KEY_GREEN{0, 255, 0};

constexpr AssetEntry ColorKeyEntry(KeyColor key) {
    return {AssetKind::ColorKey, nullptr, 0, 0, 0, 0, 0, key.r, key.g, key.b, 0, nullptr, nullptr};
}
constexpr AssetEntry ImageEntry(const char* path, ImageHandle* handle) {
    return {AssetKind::Image, path, 1, 0, 0, 0, 0, 0, 0, 0, 0, handle, nullptr};
}
constexpr AssetEntry GridEntry(const char* path, int frames, int columns, int rows,
                               int cellWidth, int cellHeight, ImageHandle* table) {
    return {AssetKind::Grid, path, static_cast<int16_t>(frames), static_cast<int16_t>(columns),
            static_cast<int16_t>(rows), static_cast<int16_t>(cellWidth),
            static_cast<int16_t>(cellHeight), 0, 0, 0, 0, table, nullptr};
}
constexpr AssetEntry SoundEntry(const char* path, int baseVolume, SoundHandle* handle) {
    return {AssetKind::Sound, path, 0, 0, 0, 0, 0, 0, 0, 0,
            static_cast<int16_t>(baseVolume), nullptr, handle};
}

using AssetList = std::span<const AssetEntry>;

// A named list, for tools that walk everything the game loads.
struct NamedAssetList {
    const char* name;
    AssetList entries;
};
// Every list of every set, in set order.
std::span<const NamedAssetList> AllAssetLists();

// One step of a set: loads at most one asset. 1 when a stage set has been
// loaded completely, otherwise 0.
int LoadAssetStep(int set);

// Asks the loader threads to decode the first entries of a set ahead, each
// under the colour key its own step will set. Nothing is loaded before its
// step: a step only hands over what was decoded (LoadAssetStep itself asks
// for the entries after its own as it goes).
void PrefetchAssetSet(int set);

// The index rule of one entry: each loads only when index equals LoadStep.
bool LoadImageItem(const char* path, ImageHandle* out, int index);
bool LoadImageGridItem(const char* path, int frames, int columns, int rows, int w, int h,
                       ImageHandle* table, int index);
bool LoadSoundItem(const char* path, int baseVolume, SoundHandle* out, int index);

// Walk a list once. An image list is done (1) when LoadStep is past the
// running count at its end; a sound list when LoadStep has reached it, and
// then it also sets SoundsLoaded.
int WalkImageList(AssetList list);
int WalkSoundList(AssetList list);

// Volume a sound gets when it loads at effect level 0..9: the base scaled
// by (level + 1) / 10, rounded, kept within 1..255.
int LoadTimeSeVolume(int baseVolume, int seVolumeLevel);

// Release the first count handles of a table; released handles become -1.
int FreeImages(ImageHandle* table, int count);
int FreeSounds(SoundHandle* table, int count);
// Releases the fifteen tables of the common sound list and clears
// SoundsLoaded; the menu and purchase sounds stay.
int FreeCommonSounds();
// Release every image table of one stage set (the stage loader, by LoadedStage).
int FreeStage1Images();
int FreeStage2Images();
int FreeStage3Images();
int FreeStage4Images();
int FreeStage5Images();

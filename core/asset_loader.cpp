// The incremental loader: each step walks every list of a set from the top,
// giving each entry the running index, and loads the one entry whose index
// is LoadStep. Colour-key entries run in every step.
#include "core/asset_loader.h"

#include <cstdio>
#include <iterator>
#include "core/common_assets.h"
#include "core/config_file.h"
#include "core/field.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/log.h"

int LoadStep = 0;
int LoadIndex = 0;
uint8_t SoundsLoaded = 0;
int LoadedStage = 0;

namespace {

constexpr int kSoundVoices = 3;
// Entries whose decode is asked for ahead of the step that loads them.
constexpr int kLoadAhead = 48;

struct StageSetLists {
    AssetList enemies;
    AssetList backgrounds;
};
// Enemy list and background list of stage sets 1 to 5.
const StageSetLists kStageSets[5] = {
    {StageEnemyImageList(1), StageBackgroundList(1)}, {StageEnemyImageList(2), StageBackgroundList(2)},
    {StageEnemyImageList(3), StageBackgroundList(3)}, {StageEnemyImageList(4), StageBackgroundList(4)},
    {StageEnemyImageList(5), StageBackgroundList(5)},
};

const NamedAssetList kAllLists[] = {
    {"LoadCommonImages", CommonImageList()},
    {"LoadSharedEnemyImages", SharedEnemyImageList()},
    {"LoadCommonSounds", CommonSoundList()},
    {"LoadStage1Images", kStageSets[0].enemies},
    {"LoadStage1Backgrounds", kStageSets[0].backgrounds},
    {"LoadStage2Images", kStageSets[1].enemies},
    {"LoadStage2Backgrounds", kStageSets[1].backgrounds},
    {"LoadStage3Images", kStageSets[2].enemies},
    {"LoadStage3Backgrounds", kStageSets[2].backgrounds},
    {"LoadStage4Images", kStageSets[3].enemies},
    {"LoadStage4Backgrounds", kStageSets[3].backgrounds},
    {"LoadStage5Images", kStageSets[4].enemies},
    {"LoadLateBackgroundImages", kStageSets[4].backgrounds},
};

// Image paths are given without their extension.
bool ImageFileName(const char* path, char* out, size_t size) {
    int n = std::snprintf(out, size, "%s.%s", path, "png");
    return n > 0 && static_cast<size_t>(n) < size;
}

// Walks one list, loading the entry whose index is LoadStep.
void WalkList(AssetList list) {
    for (const AssetEntry& e : list) {
        if (e.kind == AssetKind::ColorKey) {
            SetLoadColorKey(e.keyR, e.keyG, e.keyB);
            continue;
        }
        int index = LoadIndex++;
        switch (e.kind) {
        case AssetKind::Image: LoadImageItem(e.path, e.images, index); break;
        case AssetKind::Grid:
            LoadImageGridItem(e.path, e.frames, e.columns, e.rows, e.cellWidth, e.cellHeight,
                              e.images, index);
            break;
        case AssetKind::Sound: LoadSoundItem(e.path, e.baseVolume, e.sound, index); break;
        case AssetKind::ColorKey: break;
        }
    }
}

// The lists one step of a set walks, in order; none when it loads nothing.
int SetLists(int set, AssetList lists[3]) {
    if (set == ASSET_SET_COMMON) {
        lists[0] = CommonImageList();
        lists[1] = SharedEnemyImageList();
        lists[2] = CommonSoundList();
        return 3;
    }
    if (set >= ASSET_SET_STAGE1 && set <= ASSET_SET_STAGE5) {
        lists[0] = kStageSets[set - ASSET_SET_STAGE1].enemies;
        lists[1] = kStageSets[set - ASSET_SET_STAGE1].backgrounds;
        return 2;
    }
    if (set == ASSET_SET_SOUNDS && !SoundsLoaded) {
        lists[0] = CommonSoundList();
        return 1;
    }
    return 0;
}

// Asks the loader threads for entries first to first + count - 1 of a set,
// each under the colour key its own step will set: the one last before it in
// the walk, or for an entry ahead of the walk's first key the key the
// previous step left, the set's last (unknown in the set's first step).
void PrefetchEntries(int set, int first, int count) {
    AssetList lists[3];
    const int listCount = SetLists(set, lists);
    const AssetEntry* lastKey = nullptr;
    for (int l = 0; l < listCount; l++)
        for (const AssetEntry& e : lists[l])
            if (e.kind == AssetKind::ColorKey) lastKey = &e;
    const AssetEntry* key = nullptr;
    int index = 0;
    for (int l = 0; l < listCount; l++) {
        for (const AssetEntry& e : lists[l]) {
            if (e.kind == AssetKind::ColorKey) {
                key = &e;
                continue;
            }
            const int i = index++;
            if (i >= first + count) return;
            const AssetEntry* k = key ? key : i > 0 ? lastKey : nullptr;
            char name[512];
            if (i < first || (e.kind != AssetKind::Sound && (!k || !ImageFileName(e.path, name, sizeof name))))
                continue;
            switch (e.kind) {
            case AssetKind::Image: PrefetchImageFile(name, k->keyR, k->keyG, k->keyB); break;
            case AssetKind::Grid:
                PrefetchImageGrid(name, e.frames, e.columns, e.rows, e.cellWidth, e.cellHeight, k->keyR, k->keyG,
                                  k->keyB);
                break;
            case AssetKind::Sound: PrefetchSoundEffect(e.path); break;
            case AssetKind::ColorKey: break;
            }
        }
    }
}

// Every table both lists of a stage set fill, all frames of each, shared
// tables included.
int FreeStageSetImages(int stage) {
    const StageSetLists& lists = kStageSets[stage - 1];
    for (AssetList list : {lists.enemies, lists.backgrounds})
        for (const AssetEntry& e : list) {
            if (e.kind == AssetKind::Image) FreeImages(e.images, 1);
            if (e.kind == AssetKind::Grid) FreeImages(e.images, e.frames);
        }
    return 1;
}

} // namespace

int FreeStage1Images() { return FreeStageSetImages(1); }
int FreeStage2Images() { return FreeStageSetImages(2); }
int FreeStage3Images() { return FreeStageSetImages(3); }
int FreeStage4Images() { return FreeStageSetImages(4); }
int FreeStage5Images() { return FreeStageSetImages(5); }

std::span<const NamedAssetList> AllAssetLists() { return kAllLists; }

void PrefetchAssetSet(int set) { PrefetchEntries(set, 0, kLoadAhead); }

bool LoadImageItem(const char* path, ImageHandle* out, int index) {
    if (index != LoadStep) return false;
    char name[512];
    *out = ImageFileName(path, name, sizeof name) ? LoadImageFile(name, 0) : -1;
    return true;
}

bool LoadImageGridItem(const char* path, int frames, int columns, int rows, int w, int h,
                       ImageHandle* table, int index) {
    if (index != LoadStep) return false;
    char name[512];
    if (ImageFileName(path, name, sizeof name)) LoadImageGrid(name, frames, columns, rows, w, h, table);
    return true;
}

int LoadTimeSeVolume(int baseVolume, int seVolumeLevel) {
    int v = RoundToInt(static_cast<double>((seVolumeLevel + 1) * baseVolume) / 10);
    if (v < 1) return 1;
    if (v > 255) return 255;
    return v;
}

bool LoadSoundItem(const char* path, int baseVolume, SoundHandle* out, int index) {
    if (index != LoadStep) return false;
    *out = LoadSoundEffect(path, kSoundVoices);
    SetSoundEffectVolume(LoadTimeSeVolume(baseVolume, config.seVolumeLevel), *out);
    return true;
}

int WalkImageList(AssetList list) {
    WalkList(list);
    return LoadStep > LoadIndex ? 1 : 0;
}

int WalkSoundList(AssetList list) {
    WalkList(list);
    if (LoadStep < LoadIndex) return 0;
    SoundsLoaded = 1;
    return 1;
}

int LoadAssetStep(int set) {
    gameWorld.inputLockFrames = 5;
    SetLogEnabled(0);
    LoadIndex = 0;
    int result = 0;
    if (set == ASSET_SET_COMMON) {
        LoadCommonImages();
        LoadSharedEnemyImages();
        LoadCommonSounds();
    } else if (set >= ASSET_SET_STAGE1 && set <= ASSET_SET_STAGE5) {
        const StageSetLists& lists = kStageSets[set - ASSET_SET_STAGE1];
        int enemiesDone = WalkImageList(lists.enemies);
        int backgroundsDone = WalkImageList(lists.backgrounds);
        result = enemiesDone == 1 && backgroundsDone == 1 ? 1 : 0;
    } else if (set == ASSET_SET_SOUNDS) {
        if (!SoundsLoaded) LoadCommonSounds();
    }
    PrefetchEntries(set, LoadStep + 1, kLoadAhead);
    ++LoadStep;
    SetLogEnabled(1);
    return result;
}

int FreeImages(ImageHandle* table, int count) {
    for (int i = 0; i < count; ++i) {
        DeleteImage(table[i]);
        table[i] = -1;
    }
    return 1;
}

int FreeSounds(SoundHandle* table, int count) {
    for (int i = 0; i < count; ++i) {
        FreeSoundEffect(table[i]);
        table[i] = -1;
    }
    return 1;
}

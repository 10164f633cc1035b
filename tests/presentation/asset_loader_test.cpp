// The incremental loader on the headless platform and a placeholder tree.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "core/config_file.h"
#include "core/world.h"
#include "placeholder_tree.h"
#include "platform/audio.h"
#include "core/asset_loader.h"
#include "core/common_assets.h"
#include "core/stage_assets.h"

namespace {

class AssetLoaderTest : public PlaceholderTreeTest {
protected:
    void SetUp() override {
        PlaceholderTreeTest::SetUp();
        ResetConfig();
        LoadStep = 0;
        LoadIndex = 0;
        SoundsLoaded = 0;
    }
};

bool Loaded(ImageHandle h) {
    int w = 0, hgt = 0;
    return GetImageSize(h, &w, &hgt) == 0;
}

std::vector<SoundHandle> CommonSoundHandles() {
    std::vector<SoundHandle> out;
    for (const AssetEntry& e : CommonSoundList()) out.push_back(*e.sound);
    return out;
}

TEST_F(AssetLoaderTest, CommonSetLoadsOneAssetPerStep) {
    star_M[0] = 0;
    font_0123456789_mini_G[0] = 0;
    EXPECT_EQ(LoadAssetStep(ASSET_SET_COMMON), 0);
    EXPECT_EQ(LoadIndex, 439);
    EXPECT_EQ(LoadStep, 1);
    EXPECT_EQ(gameWorld.inputLockFrames, 5);
    EXPECT_TRUE(Loaded(star_M[19]));
    EXPECT_EQ(font_0123456789_mini_G[0], 0) << "the second entry waits for the next step";

    while (LoadStep < 439) EXPECT_EQ(LoadAssetStep(ASSET_SET_COMMON), 0);
    EXPECT_EQ(SoundsLoaded, 0) << "the sound list reports its end one step later";
    for (AssetList list : {CommonImageList(), SharedEnemyImageList(), CommonSoundList()})
        for (const AssetEntry& e : list) {
            if (e.kind == AssetKind::Sound) { EXPECT_GT(*e.sound, 0) << e.path; }
            if (e.kind == AssetKind::Image) { EXPECT_TRUE(Loaded(e.images[0])) << e.path; }
            if (e.kind == AssetKind::Grid) {
                for (int f = 0; f < e.frames; ++f) {
                    EXPECT_TRUE(Loaded(e.images[f])) << e.path << " " << f;
                }
            }
        }
    int w = 0, h = 0;
    GetImageSize(breakRateFont01[139], &w, &h);
    EXPECT_EQ(w * 1000 + h, 30040);
    GetImageSize(bullet10_R[3], &w, &h);  // 4 frames of a 4 x 4 sheet: the first row
    EXPECT_EQ(w * 1000 + h, 32032);
    EXPECT_NE(titleScreen03[0], titleScreen03_2[0]);

    const ImageHandle first = star_M[0];
    EXPECT_EQ(LoadAssetStep(ASSET_SET_COMMON), 0);
    EXPECT_EQ(SoundsLoaded, 1);
    EXPECT_EQ(star_M[0], first) << "a step past the end loads nothing";

    // Colour keys: font_alphabet01 loaded under green, font_alphabet02 under
    // black; drawn over red, their backgrounds let the red through.
    SetDrawClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    DrawRect(0, 0, 200, 100, MakeColor(255, 0, 0), 1);
    DrawImageAt(10, 10, font_alphabet01[0], 1);
    DrawImageAt(50, 10, font_alphabet02[0], 1);
    for (int y = 10; y < 26; ++y)
        for (int x = 10; x < 26; ++x)
            ASSERT_NE(plat::test::BackBufferPixel(x, y) & 0xFFFFFF, 0x00FF00u) << x << "," << y;
    int red = 0, white = 0;
    for (int y = 10; y < 26; ++y)
        for (int x = 10; x < 26; ++x) {
            const uint32_t c = plat::test::BackBufferPixel(x, y) & 0xFFFFFF;
            red += c == 0xFF0000;
            white += c == 0xFFFFFF;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 10) << "the glyph itself is drawn";
    EXPECT_EQ(plat::test::BackBufferPixel(50, 10) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(AssetLoaderTest, SoundSetReloadsOnlyWhileNotLoaded) {
    const SoundHandle menuBefore = menuSounds[1];
    while (!SoundsLoaded) {
        ASSERT_LE(LoadStep, 133);
        EXPECT_EQ(LoadAssetStep(ASSET_SET_SOUNDS), 0);
        EXPECT_EQ(LoadIndex, 133);
    }
    EXPECT_EQ(LoadStep, 134) << "steps 0 to 132 load, step 133 sets the flag";
    const std::vector<SoundHandle> first = CommonSoundHandles();
    for (SoundHandle h : first) EXPECT_EQ(SetSoundEffectVolume(100, h), 0);

    // While loaded, a step only advances LoadStep.
    LoadIndex = -1;
    LoadAssetStep(ASSET_SET_SOUNDS);
    EXPECT_EQ(LoadIndex, 0);
    EXPECT_EQ(LoadStep, 135);
    EXPECT_EQ(CommonSoundHandles(), first);

    EXPECT_EQ(FreeCommonSounds(), 1);
    EXPECT_EQ(SoundsLoaded, 0);
    EXPECT_TRUE(std::all_of(std::begin(blastSounds), std::end(blastSounds), [](SoundHandle h) { return h == -1; }));
    for (SoundHandle h : first) EXPECT_EQ(SetSoundEffectVolume(100, h), -1) << "released";
    EXPECT_EQ(menuSounds[1], menuBefore) << "menu sounds are never released";

    LoadStep = 0;
    while (!SoundsLoaded) LoadAssetStep(ASSET_SET_SOUNDS);
    for (SoundHandle h : CommonSoundHandles()) EXPECT_EQ(SetSoundEffectVolume(100, h), 0);
    // shotSounds 0 and 2 and hitSounds 3 are one file, three sounds.
    EXPECT_NE(shotSounds[0], shotSounds[2]);
    EXPECT_NE(shotSounds[0], hitSounds[3]);
}

TEST_F(AssetLoaderTest, UnlistedSetsLoadNothing) {
    for (int set : {6, 7, 8, 9, 11, -1}) {
        star_M[0] = 12345;
        LoadStep = 0;
        EXPECT_EQ(LoadAssetStep(set), 0) << set;
        EXPECT_EQ(LoadIndex, 0) << set;
        EXPECT_EQ(LoadStep, 1) << set;
        EXPECT_EQ(star_M[0], 12345) << set;
    }
}

// A list of N entries loads entries 0 to N - 1 in its first N steps, nothing
// in step N, and reports done in step N + 1.
TEST_F(AssetLoaderTest, ImageListEndsOneStepAfterItsLastEntry) {
    ImageHandle a[1] = {}, b[2] = {}, c[1] = {};
    const AssetEntry list[] = {
        ImageEntry("Qd/img/item/light_W", a),
        ColorKeyEntry(KEY_GREEN),
        GridEntry("Qd/img/player/shot/myship03_op", 2, 2, 1, 32, 41, b),
        ImageEntry("Qd/img/item/light_Y", c),
    };
    const ImageHandle* firsts[] = {a, b, c};
    for (int step = 0; step < 5; ++step) {
        LoadStep = step;
        LoadIndex = 0;
        EXPECT_EQ(WalkImageList(list), step == 4 ? 1 : 0) << step;
        EXPECT_EQ(LoadIndex, 3);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Loaded(firsts[k][0]), k <= step) << step << " " << k;
    }
}

// A stage set of N entries takes N + 2 steps, and its release empties
// every table it fills (here with no files: each load fails at once).
TEST_F(AssetLoaderTest, StageSetsTakeTheirStepsAndAreReleased) {
    std::filesystem::remove("Qd");
    const int entries[] = {38, 65, 64, 56, 110};
    int (*const release[])() = {FreeStage1Images, FreeStage2Images, FreeStage3Images,
                                FreeStage4Images, FreeStage5Images};
    for (int set = 1; set <= 5; ++set) {
        SCOPED_TRACE("set " + std::to_string(set));
        LoadStep = 0;
        int steps = 1;
        while (LoadAssetStep(set) == 0 && steps < 200) ++steps;
        EXPECT_EQ(steps, entries[set - 1] + 2);
        EXPECT_EQ(LoadIndex, entries[set - 1]);
        for (AssetList list : {StageEnemyImageList(set), StageBackgroundList(set)})
            for (const AssetEntry& e : list)
                if (e.kind != AssetKind::ColorKey) std::fill_n(e.images, e.kind == AssetKind::Grid ? e.frames : 1, 5);
        release[set - 1]();
        for (AssetList list : {StageEnemyImageList(set), StageBackgroundList(set)})
            for (const AssetEntry& e : list)
                for (int f = 0; e.kind != AssetKind::ColorKey && f < (e.kind == AssetKind::Grid ? e.frames : 1); ++f)
                    ASSERT_EQ(e.images[f], -1) << e.path << " " << f;
    }
}

// On the placeholder tree a set loads with no file missing; only the cells
// "3D_smork" asks for past the end of its sheet stay empty.
TEST_F(AssetLoaderTest, StageSetLoadsWholeOnThePlaceholderTree) {
    LoadStep = 0;
    while (LoadAssetStep(ASSET_SET_STAGE3) == 0) ASSERT_LT(LoadStep, 100);
    for (AssetList list : {StageEnemyImageList(3), StageBackgroundList(3)})
        for (const AssetEntry& e : list) {
            if (e.kind == AssetKind::ColorKey) continue;
            const int frames = e.kind == AssetKind::Grid ? e.frames : 1;
            const int cells = e.kind == AssetKind::Grid ? std::min(frames, e.columns * e.rows) : 1;
            for (int f = 0; f < frames; ++f) ASSERT_EQ(Loaded(e.images[f]), f < cells) << e.path << " " << f;
        }
    EXPECT_TRUE(Loaded(stage03_3D_smork[527]));
    EXPECT_FALSE(Loaded(stage03_3D_smork[528]));
    FreeStage3Images();
}

// Sets 4 and 5 load under black even right after a step of set 1, which
// leaves green in force: their black backgrounds let what lies below show.
TEST_F(AssetLoaderTest, SetsFourAndFiveLoadUnderBlackAfterAnySet) {
    for (int set : {4, 5}) {
        LoadStep = 100; // past set 1's end: only its colour keys run
        LoadAssetStep(ASSET_SET_STAGE1);
        LoadStep = 0;
        LoadAssetStep(set);
        const ImageHandle first = StageEnemyImageList(set)[1].images[0];
        DrawRect(0, 0, 200, 200, MakeColor(255, 0, 0), 1);
        DrawImageAt(0, 0, first, 1);
        EXPECT_EQ(plat::test::BackBufferPixel(0, 0) & 0xFFFFFF, 0xFF0000u) << set;
        DeleteImage(first);
    }
}

} // namespace

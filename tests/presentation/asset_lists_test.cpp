// The common lists as data: step numbers, counts, colour keys and the
// handle ranges each entry fills.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "core/asset_loader.h"
#include "core/common_assets.h"

namespace {

// One load step: the entry loaded and the green channel of the colour key in force for it. The
// tests read this as 255 for green and 0 for black.
struct Step {
    const AssetEntry* entry;
    uint8_t keyG;  // green channel of the colour key in force when it loads
};

// The common set in step order, as one load step walks it, with the key
// each entry loads under (black before any list sets one).
std::vector<Step> CommonSteps() {
    std::vector<Step> steps;
    // keyG carries across the three lists, so the shared enemy list starts under whatever key the
    // common image list left. Colour-key entries change it but take no step of their own.
    uint8_t keyG = 0;
    for (AssetList list : {CommonImageList(), SharedEnemyImageList(), CommonSoundList()})
        for (const AssetEntry& e : list) {
            if (e.kind == AssetKind::ColorKey) keyG = e.keyG;
            else steps.push_back({&e, keyG});
        }
    return steps;
}

// Counts the entries that take a load step, skipping colour keys.
int Indexed(AssetList list) {
    int n = 0;
    for (const AssetEntry& e : list) n += e.kind != AssetKind::ColorKey;
    return n;
}

// The steps total 278 + 28 + 133 = 439. The common image list holds 7 sound entries (steps 271 to
// 277), so the steps split into 306 - 7 = 299 images and 133 + 7 = 140 sounds.
TEST(CommonAssetLists, CountsOfEachList) {
    EXPECT_EQ(Indexed(CommonImageList()), 278);
    EXPECT_EQ(Indexed(SharedEnemyImageList()), 28);
    EXPECT_EQ(Indexed(CommonSoundList()), 133);
    int images = 0, sounds = 0;
    for (const Step& s : CommonSteps()) (s.entry->kind == AssetKind::Sound ? sounds : images)++;
    EXPECT_EQ(images, 299);
    EXPECT_EQ(sounds, 140);
}

TEST(CommonAssetLists, EntriesSitAtTheirStepsUnderTheirKeys) {
    struct Case {
        int step;
        const char* path;
        const void* handle;
        bool green;
    };
    // Steps 0 to 277 walk the common image list, 278 to 305 the shared enemy list and 306 to 438
    // the sound list. The key can change between adjacent steps, as steps 2 and 3 show. A handle
    // may sit inside a shared table, as step 33 fills lock_circle_rollA from index 3.
    const Case cases[] = {
        {0, "Qd/img/item/star_M", star_M, false},
        {1, "Qd/img/font/0123456789_mini_G", font_0123456789_mini_G, false},
        {2, "Qd/img/font/font_alphabet01", font_alphabet01, true},
        {3, "Qd/img/font/font_alphabet02", font_alphabet02, false},
        {14, "Qd/img/font/0123456789_score", font_0123456789_score, false},
        {26, "Qd/img/player/option/option01", option01, true},
        {33, "Qd/img/player/lock/lock_circle_rollB_rev", &lock_circle_rollA[3], false},
        {43, "Qd/img/player/shot/myship03_op", myship03_op, true},
        {62, "Qd/img/screen/titleScreen03", titleScreen03, false},
        {63, "Qd/img/screen/titleScreen03", titleScreen03_2, false},
        {66, "Qd_v101patch/img/screen/titleMenuFont_add", &titleMenuFont[10], false},
        {90, "Qd_v101patch/img/screen/explanation/replay", &backToMain[43], false},
        {92, "Qd_v101patch/img/screen/explanation/option_language", &backToMain[54], false},
        {115, "Qd/img/back/shutterScreenChip1", shutterScreenChip1, true},
        {144, "Qd/img/item/light_PU", &glowImages[8], true},
        {162, "Qd/img/bullet/bullet01_y", bullet01_y, false},
        {218, "Qd/img/bullet/flush_G", &flush_R[2], true},
        {245, "Qd/img/blast/blastLight380", &redRing[5], true},
        {269, "Qd/img/blast/particle/particle07", &particle06[1], false},
        {270, "Qd/img/enemy/stageEX/finalBoss/barrier", barrier, false},
        {271, "Qd/sound/cursor/coin04.wav", &menuSounds[0], false},
        {277, "Qd/sound/direct/ExplosionB@11St.wav", &purchaseSounds[2], false},
        {278, "Qd/img/enemy/stageALL/zakoFly01/zakoFly01", zakoFly01, true},
        {290, "Qd/img/enemy/stageALL/mine/missile", missile, false},
        {291, "Qd/img/enemy/stageALL/bigTank01/base45degree", base45degree, true},
        {305, "Qd/img/enemy/stageALL/middleEnemy01/rollShadow", middleEnemy01_rollShadow, false},
        {306, "Qd/sound/player/bomb/mizu03.wav", &bombSounds[0], false},
        {318, "Qd/sound/player/shot/gun00.wav", &shotSounds[2], false},
        {335, "Qd/sound/player/shot/gun00.wav", &hitSounds[3], false},
        {354, "Qd/sound/blast/enemy/zakoFly01/bom25.wav", &enemyBlastSounds[0], false},
        {408, "Qd/sound/cursor/power11.wav", &extraSounds[2], false},
        {438, "Qd/sound/voice/warning(female).wav", &voiceSounds[2], false},
    };
    const std::vector<Step> steps = CommonSteps();
    ASSERT_EQ(steps.size(), 439u);
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        const AssetEntry& e = *steps[c.step].entry;
        EXPECT_STREQ(e.path, c.path);
        // Sound and image handles have different pointer types, so both go through const void* to
        // compare which slot the entry fills.
        EXPECT_EQ(e.kind == AssetKind::Sound ? static_cast<const void*>(e.sound)
                                             : static_cast<const void*>(e.images),
                  c.handle);
        if (e.kind != AssetKind::Sound) { EXPECT_EQ(steps[c.step].keyG == 255, c.green); }
    }
    // The same gun00.wav is listed at steps 318 and 335 with base volumes 5 and 255, so each
    // listing keeps its own volume.
    EXPECT_EQ(steps[271].entry->baseVolume, 100);
    EXPECT_EQ(steps[318].entry->baseVolume, 5);
    EXPECT_EQ(steps[335].entry->baseVolume, 255);
}

// Both image lists end on black, so whatever loads next starts from black.
TEST(CommonAssetLists, ImageListsLeaveBlack) {
    // Each list is walked on its own from black, so the check sees the last key that list sets.
    for (AssetList list : {CommonImageList(), SharedEnemyImageList()}) {
        uint8_t keyG = 0;
        for (const AssetEntry& e : list)
            if (e.kind == AssetKind::ColorKey) keyG = e.keyG;
        EXPECT_EQ(keyG, 0);
    }
}

// No two entries may fill the same handle: a wrong offset in a shared
// table would silently overwrite another picture or sound.
TEST(CommonAssetLists, NoTwoEntriesFillTheSameHandle) {
    // Both handle kinds are stored through const int32_t*, so sound and image ranges share one
    // list. A grid covers its frame count and any other entry covers one handle.
    struct Range {
        const int32_t* first;
        int count;
        const char* path;
    };
    std::vector<Range> ranges;
    for (const Step& s : CommonSteps()) {
        const AssetEntry& e = *s.entry;
        if (e.kind == AssetKind::Sound) ranges.push_back({e.sound, 1, e.path});
        else ranges.push_back({e.images, e.kind == AssetKind::Grid ? e.frames : 1, e.path});
    }
    // Every pair is compared once: with 439 ranges that is 439 × 438 / 2 = 96,141 pairs.
    for (size_t i = 0; i < ranges.size(); ++i)
        for (size_t j = i + 1; j < ranges.size(); ++j) {
            const Range& a = ranges[i];
            const Range& b = ranges[j];
            // Half-open ranges overlap when each starts before the other ends. For example, a
            // 3-frame grid at slot 0 and an image at slot 2 overlap, since 0 < 3 and 2 < 3.
            const bool overlap = a.first < b.first + b.count && b.first < a.first + a.count;
            EXPECT_FALSE(overlap) << a.path << " and " << b.path;
        }
}

// Shared tables are filled without gaps.
TEST(CommonAssetLists, SharedTablesAreFilledWhole) {
    struct Table {
        const ImageHandle* first;
        int size;
    };
    // Each table is listed with its element count, and every element must be filled exactly once
    // across all steps.
    const Table tables[] = {{lock_circle_rollA, 4}, {titleMenuFont, 15}, {backToMain, 55},
                            {gameInfoScreen_easy, 4}, {shutterScreenChip1, 2}, {glowImages, 9},
                            {bossHPGaugeBack, 3}, {flush_R, 3}, {breakBlasterBlast01, 2},
                            {redRing, 6}, {particle01, 2}, {particle03, 2}, {particle06, 2}};
    for (const Table& t : tables) {
        std::vector<int> filled(t.size, 0);
        for (const Step& s : CommonSteps()) {
            const AssetEntry& e = *s.entry;
            // Only entries whose first handle lies inside this table count, and sounds never do.
            if (e.kind == AssetKind::Sound || e.images < t.first || e.images >= t.first + t.size) continue;
            const int frames = e.kind == AssetKind::Grid ? e.frames : 1;
            // A grid marks each of its frames, so a 2-frame grid starting at element 1 marks
            // elements 1 and 2.
            for (int k = 0; k < frames; ++k) filled[e.images - t.first + k]++;
        }
        for (int k = 0; k < t.size; ++k) EXPECT_EQ(filled[k], 1) << "element " << k;
    }
}

// At level 9 the base comes back unchanged (255, 100, 5). At level 0, 255 drops to 26 and 15 to 2,
// while 10 and 2 both give 1. At level 4, 50 gives 25.
TEST(CommonAssetLists, LoadTimeVolume) {
    struct Case {
        int base, level, volume;
    };
    const Case cases[] = {{255, 0, 26}, {10, 0, 1}, {2, 0, 1}, {255, 9, 255}, {100, 9, 100},
                          {5, 9, 5},    {50, 4, 25}, {15, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(LoadTimeSeVolume(c.base, c.level), c.volume) << c.base << " at level " << c.level;
}

} // namespace

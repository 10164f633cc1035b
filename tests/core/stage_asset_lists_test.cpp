// The stage lists as data: step numbers, the tables each step fills, the
// colour key each loads under, the tables the sets share, and what each
// set's release frees.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include "core/asset_loader.h"
#include "core/common_assets.h"
#include "core/stage_assets.h"

namespace {

struct Step {
    const AssetEntry* entry;
    uint8_t keyG; // green channel of the colour key in force when it loads
};

// A set in step order, as one load step walks it, with the key each entry
// loads under when the set loaded before left `keyBefore` in force.
std::vector<Step> SetSteps(int set, uint8_t keyBefore) {
    std::vector<Step> steps;
    uint8_t keyG = keyBefore;
    for (AssetList list : {StageEnemyImageList(set), StageBackgroundList(set)})
        for (const AssetEntry& e : list) {
            if (e.kind == AssetKind::ColorKey) keyG = e.keyG;
            else steps.push_back({&e, keyG});
        }
    return steps;
}

int Frames(const AssetEntry& e) { return e.kind == AssetKind::Grid ? e.frames : 1; }

TEST(StageAssetLists, StepsTablesAndKeys) {
    struct Case {
        int set, step;
        const char* path;
        const ImageHandle* handle;
        bool green;
    };
    const Case cases[] = {
        {1, 0, "Qd/img/enemy/stageALL/mapCannon01/cannon", mapCannon01_cannon, true},
        {1, 16, "Qd/img/enemy/stage01/middleBoss/parts02_shadow", parts02_shadow, true},
        {1, 17, "Qd/img/bg/stage01/bg_building", bg_building, true},
        {1, 32, "Qd/img/bg/stage04/cloud04", &cloud01[3], true},
        {1, 37, "Qd/img/bg/stage01/bg_seaChip01", bg_seaChip01, true},
        {2, 41, "Qd/img/enemy/stageALL/middleEnemy03/cannon", middleEnemy03_cannon, true},
        {2, 57, "Qd/img/bg/stage02/3D_tonnel_L2_01", &stage02_3D_tonnel_L1_01[5], true},
        {2, 58, "Qd/img/bg/stage02/3D_tonnel_L2_01", &stage02_3D_tonnel_L1_01[6], true},
        {2, 64, "Qd/img/bg/stage01/bg_seaChip02", bg_seaChip02, true},
        {3, 17, "Qd/img/enemy/stageALL/middleEnemy04/cannon", middleEnemy03_cannon, true},
        {3, 52, "Qd/img/bg/stage03/3D_smork", stage03_3D_smork, true},
        {3, 53, "Qd/img/bg/stage03/caveLight", caveLight, false},
        {3, 62, "Qd/img/bg/stage03/3D_screen_boss", &stage03_3D_screen01[5], false},
        {3, 63, "Qd/img/bg/stage03/3D_screen06", &stage03_3D_screen01[6], false},
        {4, 0, "Qd/img/enemy/stage04/zako04/main", zako04_main, false},
        {4, 55, "Qd/img/bg/stage04/cloud04", &cloud01[3], false},
        {5, 4, "Qd/img/enemy/stageALL/middleEnemy03/cannon", middleEnemy03_cannon, false},
        {5, 89, "Qd/img/bg/stage05/3Dobj/screen01", screen01, false},
        {5, 104, "Qd/img/bg/stage05/3Dobj/screen16", &screen01[15], false},
        {5, 107, "Qd/img/ending/endingScreen", endingScreen, false},
        {5, 109, "Qd/img/ending/notAllScreen02", notAllScreen02, false},
    };
    const size_t sizes[] = {38, 65, 64, 56, 110};
    for (int set = 1; set <= 5; set++) EXPECT_EQ(SetSteps(set, 0).size(), sizes[set - 1]) << set;
    for (const Case& c : cases) {
        SCOPED_TRACE("set " + std::to_string(c.set) + " step " + std::to_string(c.step));
        const Step s = SetSteps(c.set, 0)[c.step];
        EXPECT_STREQ(s.entry->path, c.path);
        EXPECT_EQ(s.entry->images, c.handle);
        EXPECT_EQ(s.keyG == 255, c.green);
    }
}

// Sets 1 and 2 leave green, set 3 black; sets 4 and 5 load under black
// whichever set came before them (a stage select can follow set 1 or 2).
TEST(StageAssetLists, KeysLeftAndSetsFourAndFiveUnderBlack) {
    const uint8_t left[] = {255, 255, 0};
    for (int set = 1; set <= 3; set++) {
        uint8_t keyG = 77;
        for (AssetList list : {StageEnemyImageList(set), StageBackgroundList(set)})
            for (const AssetEntry& e : list)
                if (e.kind == AssetKind::ColorKey) keyG = e.keyG;
        EXPECT_EQ(keyG, left[set - 1]) << set;
    }
    for (int set : {4, 5})
        for (uint8_t before : {0, 255})
            for (const Step& s : SetSteps(set, before)) EXPECT_EQ(s.keyG, 0) << s.entry->path;
}

// Within a set no two entries fill the same handle, and the many-entry
// tables are filled whole.
TEST(StageAssetLists, EachSetFillsItsHandlesOnce) {
    for (int set = 1; set <= 5; set++) {
        std::vector<std::pair<const ImageHandle*, const ImageHandle*>> ranges;
        for (const Step& s : SetSteps(set, 0))
            ranges.push_back({s.entry->images, s.entry->images + Frames(*s.entry)});
        std::sort(ranges.begin(), ranges.end());
        for (size_t i = 1; i < ranges.size(); i++)
            EXPECT_LE(ranges[i - 1].second, ranges[i].first) << "set " << set << " range " << i;
    }
    struct Table {
        const ImageHandle* first;
        int size, set;
    };
    const Table tables[] = {{cloud01, 4, 1}, {cloud01, 4, 4}, {cloud01, 4, 5},
                            {stage02_3D_tonnel_L1_01, 7, 2}, {stage03_3D_screen01, 7, 3},
                            {screen01, 16, 5}};
    for (const Table& t : tables) {
        std::vector<int> filled(t.size, 0);
        for (const Step& s : SetSteps(t.set, 0)) {
            const ImageHandle* p = s.entry->images;
            if (p >= t.first && p < t.first + t.size) filled[p - t.first]++;
        }
        EXPECT_EQ(filled, std::vector<int>(t.size, 1)) << "set " << t.set;
    }
}

// A release frees every table its set loads, shared ones too, and nothing
// of another set or of the common set.
TEST(StageAssetLists, ReleaseFreesTheTablesOfItsSetOnly) {
    constexpr ImageHandle MARK = 0x7ff00000; // no image has it
    for (int set = 1; set <= 5; set++)
        for (const Step& s : SetSteps(set, 0)) std::fill_n(s.entry->images, Frames(*s.entry), MARK);
    star_M[0] = MARK;
    EXPECT_EQ(FreeStage3Images(), 1);
    for (const Step& s : SetSteps(3, 0))
        for (int f = 0; f < Frames(*s.entry); f++) ASSERT_EQ(s.entry->images[f], -1) << s.entry->path;
    EXPECT_EQ(middleEnemy03_cannon[31], -1) << "shared with sets 2 and 5";
    EXPECT_EQ(spiderTank01_cannon[0], -1) << "shared with set 4";
    EXPECT_EQ(stage02_3D_building[143], MARK);
    EXPECT_EQ(zako04_main[0], MARK);
    EXPECT_EQ(star_M[0], MARK);
    for (int (*release)() : {FreeStage1Images, FreeStage2Images, FreeStage4Images, FreeStage5Images})
        release();
    EXPECT_EQ(stage02_3D_building[143], -1);
    EXPECT_EQ(endingScreen[0], -1);
    star_M[0] = 0;
}

} // namespace

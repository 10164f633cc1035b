// The sound test driven from the main menu through the real frame loop, with
// the placeholder tree's music: which tracks play, the cursor's two columns,
// and the title music on the way out.
#include <gtest/gtest.h>

#include "core/config_file.h"
#include "core/play_data.h"
#include "frontend/shop_table.h"
#include "frontend/sound_test.h"
#include "presentation/music.h"
#include "presentation/placeholder_tree.h"
#include "menu_screen_fixture.h"

namespace {

class SoundTestTest : public MenuScreenTest {
public:
    void SetUp() override {
        MenuScreenTest::SetUp();
        ASSERT_TRUE(LinkPlaceholderTree(root_, {"Qd/music"}));
        config.musicVolume = 0; // the tracks play unheard beside the menu sounds
    }
    static int Starts() { return plat::test::CurrentMusic().starts; }
};

TEST_F(SoundTestTest, BoughtTracksPlayFromTheStartAndLockedOnesAreRefused) {
    playData.shopFlags[SHOP_SOUND_TEST + int{MUSIC_STAGE1}] = 1;
    Open(MENU_SOUND_TEST);
    ASSERT_EQ(menu->update, UpdateSoundTest);
    EXPECT_EQ(PlayingTrack(), -1); // stopped on the way in
    Down(2);
    Tap(SHOT);
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE1);
    const int starts = Starts();

    Down(1); // the stage-1 boss track, not bought
    Heard();
    Tap(SHOT);
    EXPECT_EQ(Heard(), MenuSoundProbe::REFUSE);
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE1);
    EXPECT_EQ(Starts(), starts);

    Up(1);
    Tap(SHOT); // the playing track again: it starts over
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE1);
    EXPECT_EQ(Starts(), starts + 1);
}

TEST_F(SoundTestTest, RowsWrapWithinTheirColumnAndColumnsDoNot) {
    Open(MENU_SOUND_TEST);
    Right(2);
    EXPECT_EQ(menu->vx, 1);
    Up(1);
    EXPECT_EQ(Row(menu), SOUND_TEST_ROWS - 1);
    Down(1);
    EXPECT_EQ(Row(menu), 0);
    EXPECT_EQ(menu->vx, 1);
    EXPECT_EQ(SoundTestTrack(Row(menu), 1), MUSIC_STAGE5_BOSS);
}

TEST_F(SoundTestTest, BackPlaysTheTitleMusicOnTheSoundTestRow) {
    Open(MENU_SOUND_TEST);
    Right(1);
    Down(4);
    Tap(LOCK);
    EXPECT_EQ(menu->update, UpdateMainMenu);
    EXPECT_EQ(Row(menu), MENU_SOUND_TEST);
    EXPECT_EQ(menu->vx, 0);
    EXPECT_EQ(PlayingTrack(), MUSIC_TITLE);
}

} // namespace

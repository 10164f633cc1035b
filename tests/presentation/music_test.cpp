// The music player on the placeholder tracks: each track's file, play type
// and volume by level, the fade and scale endings, and the calls that must
// leave the playing track alone.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "core/config_file.h"
#include "core/world.h"
#include "placeholder_tree.h"
#include "platform/audio.h"
#include "presentation/music.h"

namespace {

class MusicTest : public PlaceholderTreeTest {
protected:
    void SetUp() override {
        PlaceholderTreeTest::SetUp();
        ResetConfig();
    }
    void TearDown() override {
        StopMusicTrack();
        gameWorld.musicVolume = 255;
        PlaceholderTreeTest::TearDown();
    }
    static GameWorld& World() { return gameWorld; }

    // Frames of the mixer's output after the track has started.
    static std::vector<int16_t> Mix(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        plat::test::MixAudio(out.data(), frames);
        return out;
    }
    static bool Audible(const std::vector<int16_t>& pcm) {
        for (int16_t s : pcm)
            if (std::abs(s) > 100) return true;
        return false;
    }
};

TEST_F(MusicTest, EveryTrackPlaysItsFileAtItsVolume) {
    struct Case {
        int track, level, volume, playType;
        const char* file;
    };
    const Case cases[] = {
        {MUSIC_TITLE, 60, 60, PLAY_LOOP, "title-test.ogg"},
        {MUSIC_STAGE1_BOSS, 60, 90, PLAY_LOOP, "stage1-boss.ogg"},
        {MUSIC_COMPLETE, 60, 90, PLAY_ONCE, "complete.ogg"},
        {MUSIC_ENDING, 60, 90, PLAY_ONCE, "ending.ogg"},
        {MUSIC_GAME_OVER, 60, 120, PLAY_ONCE, "Gameover.ogg"},
        {MUSIC_NAME_ENTRY, 60, 31, PLAY_LOOP, "nameEntry.ogg"},
        {MUSIC_STAGE_CLEAR, 60, 40, PLAY_ONCE, "stageClear.ogg"},
        {MUSIC_STAGE1_FC, 60, 60, PLAY_LOOP, "stage1(FC).ogg"},
        {MUSIC_STAGE2, 100, 100, PLAY_LOOP, "stage2.ogg"},
        {MUSIC_LAST_BOSS_B, 100, 150, PLAY_LOOP, "boss-LastB.ogg"},
        {MUSIC_GAME_OVER, 100, 200, PLAY_ONCE, "Gameover.ogg"},
        {MUSIC_NAME_ENTRY, 100, 51, PLAY_LOOP, "nameEntry.ogg"},
        {MUSIC_STAGE_CLEAR, 100, 66, PLAY_ONCE, "stageClear.ogg"},
        {MUSIC_NAME_ENTRY, 1, 1, PLAY_LOOP, "nameEntry.ogg"},   // 0.5 + 1, cut
        {MUSIC_STAGE_CLEAR, 1, 0, PLAY_ONCE, "stageClear.ogg"}, // 2/3, cut
        {MUSIC_SHOP, 0, 0, PLAY_LOOP, "shop1.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        config.musicVolume = c.level;
        const int starts = plat::test::CurrentMusic().starts;
        EXPECT_EQ(World().PlayBgm(c.track), 1);
        const plat::test::MusicState music = plat::test::CurrentMusic();
        EXPECT_EQ(music.path, std::string("Qd/music/") + c.file);
        EXPECT_EQ(music.playType, c.playType);
        EXPECT_EQ(music.volume, c.volume);
        EXPECT_EQ(music.starts, starts + 1);
        EXPECT_EQ(World().musicVolume, c.volume);
    }
    // Every file of the table is a playable track of the tree.
    for (int track = 0; track < MUSIC_TRACK_COUNT; track++) {
        World().PlayBgm(track);
        EXPECT_EQ(PlayingTrack(), track);
    }
}

// A placeholder track is heard, a looping one again after its end, and one
// played once ends and is gone.
TEST_F(MusicTest, PlaceholderTracksSoundLoopAndEnd) {
    constexpr int SECOND = plat::test::MIX_RATE;
    World().PlayBgm(MUSIC_STAGE1);
    PresentFrame();
    EXPECT_TRUE(Audible(Mix(SECOND / 2)));
    Mix(4 * SECOND);
    EXPECT_TRUE(Audible(Mix(SECOND / 2))) << "past the end of the file";

    World().PlayBgm(MUSIC_STAGE_CLEAR);
    PresentFrame();
    EXPECT_TRUE(Audible(Mix(SECOND / 2)));
    Mix(10 * SECOND);
    PumpMessages();
    EXPECT_EQ(PlayingTrack(), -1);
}

TEST_F(MusicTest, NoSuchTrackLeavesThePlayingOneAlone) {
    World().PlayBgm(MUSIC_STAGE3);
    World().ScaleMusicVolume(0.5);
    const plat::test::MusicState before = plat::test::CurrentMusic();
    for (int track : {25, -1, 1000}) {
        EXPECT_EQ(World().PlayBgm(track), 0) << track;
        const plat::test::MusicState after = plat::test::CurrentMusic();
        EXPECT_EQ(after.path, before.path);
        EXPECT_EQ(after.starts, before.starts);
        EXPECT_EQ(after.volume, 30);
        EXPECT_EQ(World().musicVolume, 30);
    }
}

// The step follows the level, not the track's factor: a plain track at 60
// stops on the 492nd step of a 500-step fade (60 - 492 x 0.12 < 1), a boss
// track at 90 on the 742nd; scaling by 0.96 stops it on the 101st frame.
TEST_F(MusicTest, FadeAndScaleStopTheTrackOnceInaudible) {
    struct Case {
        int track;
        bool fade;
        int steps;
    };
    const Case cases[] = {{MUSIC_STAGE1, true, 492}, {MUSIC_STAGE1_BOSS, true, 742},
                          {MUSIC_STAGE1, false, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        World().PlayBgm(c.track);
        int steps = 0;
        while (PlayingTrack() == c.track && steps < 2000) {
            if (c.fade) World().FadeMusicStep(500);
            else World().ScaleMusicVolume(0.96);
            steps++;
            if (PlayingTrack() == c.track) {
                EXPECT_EQ(plat::test::CurrentMusic().volume, static_cast<int>(World().musicVolume));
            }
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(World().musicVolume, 0);
        // Silence stays until the next track.
        World().FadeMusicStep(500);
        World().ScaleMusicVolume(2);
        EXPECT_EQ(World().musicVolume, 0);
        EXPECT_EQ(PlayingTrack(), -1);
    }
}

TEST_F(MusicTest, LevelZeroIsSilentAndNothingFades) {
    config.musicVolume = 0;
    EXPECT_EQ(World().PlayBgm(MUSIC_STAGE1_BOSS), 1);
    EXPECT_EQ(plat::test::CurrentMusic().volume, 0);
    World().FadeMusicStep(128);
    World().ScaleMusicVolume(0.5);
    EXPECT_EQ(World().musicVolume, 0);
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE1_BOSS) << "stopped only by a fade that reaches silence";
}

// A missing file is the platform's failure: the volume is set all the same.
TEST_F(MusicTest, MissingFileStillSetsTheVolume) {
    std::filesystem::remove("Qd");
    std::filesystem::create_directory("Qd");
    EXPECT_EQ(World().PlayBgm(MUSIC_STAGE2_BOSS), 1);
    EXPECT_EQ(PlayingTrack(), -1);
    EXPECT_EQ(World().musicVolume, 90);
    EXPECT_EQ(plat::test::CurrentMusic().volume, 90);
}

} // namespace

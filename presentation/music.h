// The music tracks: one streamed Ogg Vorbis track at a time, chosen by its
// number, played at the player's music level times a factor of the track.
// GameWorld::PlayBgm starts a track; ScaleMusicVolume and FadeMusicStep
// lower it step by step and stop it once it is inaudible.
#pragma once
#include <span>

enum MusicTrack : int {
    MUSIC_TITLE = 0,
    MUSIC_MODE_SELECT = 1,
    MUSIC_STAGE1 = 2,
    MUSIC_STAGE1_BOSS = 3,
    MUSIC_STAGE2 = 4,
    MUSIC_STAGE2_BOSS = 5,
    MUSIC_STAGE3 = 6,
    MUSIC_STAGE3_BOSS = 7,
    MUSIC_STAGE4 = 8,
    MUSIC_STAGE4_BOSS = 9,
    MUSIC_STAGE5A = 10,
    MUSIC_STAGE5B = 11,
    MUSIC_STAGE5_BOSS = 12,
    MUSIC_LAST_BOSS_A = 13,
    MUSIC_LAST_BOSS_B = 14,
    MUSIC_COMPLETE = 15,
    MUSIC_ENDING = 16,
    MUSIC_GAME_OVER = 17,
    MUSIC_NAME_ENTRY = 18,
    MUSIC_UL_STAGE1 = 19,
    MUSIC_UL_STAGE2 = 20,
    MUSIC_UL_STAGE3 = 21,
    MUSIC_SHOP = 22,
    MUSIC_STAGE1_FC = 23,
    MUSIC_STAGE_CLEAR = 24,
    MUSIC_TRACK_COUNT = 25,
};

// How a track's volume follows the music level v (0..100).
enum class MusicLevel {
    Plain,     // v
    Loud,      // v x 1.5: bosses, the all-clear and the ending
    Double,    // v x 2: game over
    Half,      // v / 2 + 1: name entry
    TwoThirds, // v / 3 x 2: stage clear
};

struct MusicTrackInfo {
    const char* file; // under MUSIC_FOLDER
    int playType;     // PLAY_LOOP or PLAY_ONCE
    MusicLevel level;
};

constexpr const char* MUSIC_FOLDER = "Qd/music/";

// The 25 tracks by number.
std::span<const MusicTrackInfo> MusicTracks();
// The volume a track starts at for music level v, cut to a whole number.
int MusicTrackVolume(int track, int level);

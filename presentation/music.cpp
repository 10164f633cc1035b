// The track table and the music player on the world.
#include "presentation/music.h"

#include <cstdio>
#include "core/config_file.h"
#include "core/world.h"
#include "platform/audio.h"

namespace {

// Indexed by MusicTrack, so the entries must stay in the enum's order, MUSIC_TRACK_COUNT of them.
constexpr MusicTrackInfo kTracks[MUSIC_TRACK_COUNT] = {
    {"title-test.ogg", PLAY_LOOP, MusicLevel::Plain},
    {"ModeSelect.ogg", PLAY_LOOP, MusicLevel::Plain},
    {"stage1.ogg", PLAY_LOOP, MusicLevel::Plain},
    {"stage1-boss.ogg", PLAY_LOOP, MusicLevel::Loud},
    {"stage2.ogg", PLAY_LOOP, MusicLevel::Plain},
    {"stage2-boss.ogg", PLAY_LOOP, MusicLevel::Loud},
    {"stage3.ogg", PLAY_LOOP, MusicLevel::Plain},
    {"stage3-boss.ogg", PLAY_LOOP, MusicLevel::Loud},
    {"stage4.ogg", PLAY_LOOP, MusicLevel::Plain},
    {"stage4-boss.ogg", PLAY_LOOP, MusicLevel::Loud},
    {"stage5a.ogg", PLAY_LOOP, MusicLevel::Plain},
    {"stage5b.ogg", PLAY_LOOP, MusicLevel::Plain},
    {"stage5-boss.ogg", PLAY_LOOP, MusicLevel::Loud},
    {"boss-LastA.ogg", PLAY_LOOP, MusicLevel::Loud},
    {"boss-LastB.ogg", PLAY_LOOP, MusicLevel::Loud},
    {"complete.ogg", PLAY_ONCE, MusicLevel::Loud},
    {"ending.ogg", PLAY_ONCE, MusicLevel::Loud},
    {"Gameover.ogg", PLAY_ONCE, MusicLevel::Double},
    {"nameEntry.ogg", PLAY_LOOP, MusicLevel::Half},
    {"UL-stage1.ogg", PLAY_LOOP, MusicLevel::Plain},
    {"UL-stage2.ogg", PLAY_LOOP, MusicLevel::Plain},
    {"UL-stage3.ogg", PLAY_LOOP, MusicLevel::Plain},
    {"shop1.ogg", PLAY_LOOP, MusicLevel::Plain},
    {"stage1(FC).ogg", PLAY_LOOP, MusicLevel::Plain},
    {"stageClear.ogg", PLAY_ONCE, MusicLevel::TwoThirds},
};

// Below 1 the music is inaudible: stopped, and left alone until the next track.
void ApplyMusicVolume(GameWorld* world) {
    if (world->musicVolume < 1) {
        // Zero makes later ScaleMusicVolume and FadeMusicStep calls return at once.
        world->musicVolume = 0;
        StopMusicTrack();
        return;
    }
    SetMusicTrackVolume(static_cast<int>(world->musicVolume));
}

} // namespace

std::span<const MusicTrackInfo> MusicTracks() { return kTracks; }

// The track number is not range-checked here. For level 70: Loud gives 105, Double 140, Half 36,
// and TwoThirds 70 / 3 * 2 = 46.67, cut to 46. The result can exceed 100.
int MusicTrackVolume(int track, int level) {
    const double v = level;
    double volume = v;
    switch (kTracks[track].level) {
    case MusicLevel::Plain: break;
    case MusicLevel::Loud: volume = v * 1.5; break;
    case MusicLevel::Double: volume = v * 2; break;
    case MusicLevel::Half: volume = v / 2 + 1; break;
    case MusicLevel::TwoThirds: volume = v / 3 * 2; break;
    }
    return static_cast<int>(volume);
}

// The number is checked before anything else, so a call with no such track
// leaves the playing one and its volume alone.
int GameWorld::PlayBgm(int track) {
    if (track < 0 || track >= MUSIC_TRACK_COUNT) return 0;
    char path[64];
    // The path is cut to 63 characters by snprintf.
    std::snprintf(path, sizeof path, "%s%s", MUSIC_FOLDER, kTracks[track].file);
    PlayMusicFile(path, kTracks[track].playType);
    // This double is the level the scale and fade calls lower, starting from the track's volume
    // rather than the raw setting.
    musicVolume = MusicTrackVolume(track, config.musicVolume);
    SetMusicTrackVolume(static_cast<int>(musicVolume));
    return 1;
}

// For example, 105 scaled by 0.9 becomes 94.5 and is set as 94; the factor is reapplied on each
// call until the volume drops below 1.
void GameWorld::ScaleMusicVolume(double factor) {
    if (musicVolume == 0) return;
    musicVolume *= factor;
    ApplyMusicVolume(this);
}

// The step follows the configured level, not the track's factor.
void GameWorld::FadeMusicStep(int n) {
    // At level 70 with n = 35, each call removes 2: a Plain track at 70 stops after 35 calls, but
    // a Loud one at 105 needs 53.
    if (musicVolume == 0) return;
    musicVolume -= config.musicVolume / static_cast<double>(n);
    ApplyMusicVolume(this);
}

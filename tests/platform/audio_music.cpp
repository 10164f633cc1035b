/*
 * Tests music played through the mixer without a device. Each test writes a stereo Ogg track,
 * decodes it with libvorbisfile as an interleaved reference, and compares the mixed output against
 * it. A started track sounds only after AudioOnPresent, so every test calls it before mixing.
 * AudioOnPump is where a finished play-once track is released. Other tests cover volume clamping
 * and how it carries over, failed starts, resampling and mono input, mixing with sound effects,
 * and the sample-rate limits.
 */
#include <cmath>
#include "audio_fixtures.h"
#include "fuzz/asset_fuzz_input.h"
#include "platform/audio.h"

namespace {

class Music : public fixtures::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // 12000 frames at 44100 Hz, two channels.
        WriteFile("bgm/stage.ogg", fixtures::MakeOgg(44100, 2, 12000));
        reference_ = fixtures::DecodeOgg(Path("bgm/stage.ogg").c_str());
        // Over 20000 samples means over 10000 stereo frames decoded, so the loop tests run over a
        // real track.
        ASSERT_GT(reference_.size(), 20000u);
    }
    int ReferenceFrames() const { return static_cast<int>(reference_.size() / 2); }

    std::vector<int16_t> reference_;
};

} // namespace

TEST_F(Music, LoopsFromTheFirstSampleWithoutAGap) {
    // The path is given with a backslash and in another case than the file written, and it still
    // resolves to bgm/stage.ogg.
    ASSERT_EQ(PlayMusicFile("BGM\\Stage.ogg", PLAY_LOOP), 0);
    EXPECT_TRUE(Silent(Mix(500))) << "the track starts at the next present";
    plat::detail::AudioOnPresent();
    const int frames = ReferenceFrames();
    // Two and a half track lengths cross two loop points; comparing against reference_[i % size]
    // shows each loop restarts at sample 0 with no gap.
    std::vector<int16_t> out = Mix(frames * 5 / 2);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], reference_[i % reference_.size()]) << i;
    plat::detail::AudioOnPump();
    EXPECT_FALSE(Silent(Mix(100))) << "a looping track is never released";
    EXPECT_EQ(StopMusicTrack(), 0);
    EXPECT_TRUE(Silent(Mix(100)));
    EXPECT_EQ(StopMusicTrack(), 0) << "stopping nothing is harmless";
}

TEST_F(Music, PlaysOnceThenIsReleased) {
    ASSERT_EQ(PlayMusicFile("bgm/stage.ogg", PLAY_ONCE), 0);
    plat::detail::AudioOnPresent();
    const int frames = ReferenceFrames();
    // The 3000 frames past the track's end must be silent.
    std::vector<int16_t> out = Mix(frames + 3000);
    for (size_t i = 0; i < reference_.size(); ++i) ASSERT_EQ(out[i], reference_[i]) << i;
    EXPECT_TRUE(Silent(std::vector<int16_t>(out.begin() + static_cast<long>(reference_.size()), out.end())));
    // After the pump releases the finished track, a further present does not bring it back.
    plat::detail::AudioOnPump();
    plat::detail::AudioOnPresent();
    EXPECT_TRUE(Silent(Mix(1000)));
}

TEST_F(Music, VolumeAppliesAtOnceAndIsKeptForLaterTracks) {
    ASSERT_EQ(PlayMusicFile("bgm/stage.ogg", PLAY_LOOP), 0);
    EXPECT_EQ(SetMusicTrackVolume(64), 0); // before the first sample
    plat::detail::AudioOnPresent();
    // Gain is sqrt(64/255), about 0.501, so volume follows a square-root curve.
    const float half = static_cast<float>(std::sqrt(64 / 255.0));
    std::vector<int16_t> out = Mix(1000);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], static_cast<int16_t>(std::lrint(reference_[i] * half))) << i;

    // A negative volume clamps to silence and 1000 clamps to full volume.
    SetMusicTrackVolume(-20);
    EXPECT_TRUE(Silent(Mix(1000)));
    SetMusicTrackVolume(1000);
    out = Mix(10);
    // 2000 frames have been mixed since the present, so the next frame is reference frame 2000,
    // which is sample index 4000, at unit gain.
    EXPECT_EQ(out[0], reference_[2000 * 2]);

    SetMusicTrackVolume(64);
    StopMusicTrack();
    ASSERT_EQ(PlayMusicFile("bgm/stage.ogg", PLAY_ONCE), 0);
    plat::detail::AudioOnPresent();
    out = Mix(10);
    // The volume of 64 set before the stop still applies to the newly started track.
    EXPECT_EQ(out[5], static_cast<int16_t>(std::lrint(reference_[5] * half)));
}

TEST_F(Music, AFailedStartStillStopsTheOldTrack) {
    WriteFile("bgm/noise.ogg", std::string(4000, '\x55'));
    std::vector<uint8_t> ogg = fixtures::MakeOgg(44100, 2, 12000);
    WriteFile("bgm/cut.ogg", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60));
    WriteFile("bgm/empty.ogg", "");
    WriteFile("bgm/sound.wav", fixtures::MakeWav(44100, 2, 16, std::vector<int>(400, 9)));
    for (const char* bad : {"bgm/missing.ogg", "bgm/noise.ogg", "bgm/cut.ogg", "bgm/empty.ogg", "bgm/sound.wav"}) {
        // A good track is started and heard first, so the silence after the bad start shows that
        // the old track was stopped.
        ASSERT_EQ(PlayMusicFile("bgm/stage.ogg", PLAY_LOOP), 0);
        plat::detail::AudioOnPresent();
        ASSERT_FALSE(Silent(Mix(100)));
        EXPECT_EQ(PlayMusicFile(bad, PLAY_LOOP), -1) << bad;
        plat::detail::AudioOnPresent();
        EXPECT_TRUE(Silent(Mix(100))) << bad;
    }
}

TEST_F(Music, OtherRatesAreResampledAndMonoFillsBothSides) {
    // 0.25 s at 22,050 Hz, mono: about 11,025 frames at the mix rate.
    WriteFile("bgm/old.ogg", fixtures::MakeOgg(22050, 1, 5512));
    ASSERT_EQ(PlayMusicFile("bgm/old.ogg", PLAY_ONCE), 0);
    plat::detail::AudioOnPresent();
    std::vector<int16_t> out = Mix(20000);
    int last = -1;
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(out[2 * i], out[2 * i + 1]) << i;
        if (out[2 * i] != 0) last = i;
    }
    // 5512 frames at 22050 Hz become about 11024 frames at 44100 Hz; the 50-frame margin allows
    // for the resampler's edges.
    EXPECT_NEAR(last, 11025, 50);
}

TEST_F(Music, LoopAndSoundEffectsMixTogether) {
    WriteFile("se/click.wav", fixtures::MakeWav(44100, 2, 16, {100, 200, 300, 400}));
    SoundHandle click = LoadSoundEffect("se/click.wav", 1);
    ASSERT_GT(click, 0);
    ASSERT_EQ(PlayMusicFile("bgm/stage.ogg", PLAY_LOOP), 0);
    plat::detail::AudioOnPresent();
    PlaySoundEffect(click, PLAY_ONCE, 1);
    std::vector<int16_t> out = Mix(3);
    // The click's samples add onto the music's. Index 3 is the right side of frame 1, which is
    // 400. The click has only two frames, so index 4 is music alone.
    EXPECT_EQ(out[0], reference_[0] + 100);
    EXPECT_EQ(out[3], reference_[3] + 400);
    EXPECT_EQ(out[4], reference_[4]);
}

// Far above the range SDL's resampler overflows (a 4,456,448 Hz track made it
// ask for a negative count of samples); far below, a small file would grow
// into hundreds of megabytes. Such a track is refused, with the reason logged.
TEST_F(Music, RatesOutsideWhatTheMixerTakesAreRefused) {
    std::vector<uint8_t> ogg = fixtures::MakeOgg(8000, 1, 2000);
    // The identification header opens the first page: its rate word.
    constexpr size_t RATE_AT = 27 + 1 + 7 + 4 + 1;
    // Bytes 29 to 34 are "vorbis", which confirms a single-entry segment table, so the offset
    // above holds.
    ASSERT_EQ(std::string(ogg.begin() + 29, ogg.begin() + 35), "vorbis");
    for (uint32_t rate : {999u, 1000u, 384000u, 384001u, 4456448u}) {
        SCOPED_TRACE(rate);
        for (int i = 0; i < 4; ++i) ogg[RATE_AT + i] = static_cast<uint8_t>(rate >> (8 * i));
        // Rewriting the rate breaks the page CRC; the checksums are recomputed so that only the
        // rate decides the outcome.
        asset_fuzz::SetChecksums(asset_fuzz::Kind::OGG, &ogg);
        WriteFile("bgm/rate.ogg", ogg);
        // The log is started and shut down around each attempt, so Log.txt holds only that play's
        // message.
        plat::detail::LogStartup();
        const int played = PlayMusicFile("bgm/rate.ogg", PLAY_ONCE);
        plat::detail::LogShutdown();
        StopMusicTrack();
        // Both limits are inclusive: 1000 and 384000 play, while 999 and 384001 are refused.
        if (rate >= 1000 && rate <= 384000) {
            EXPECT_EQ(played, 0);
            EXPECT_EQ(ReadFile("Log.txt"), "");
        } else {
            EXPECT_EQ(played, -1);
            EXPECT_EQ(ReadFile("Log.txt"), "Music not played: bgm/rate.ogg: its sample rate of " + std::to_string(rate) +
                                               " Hz is outside 1000..384000\n");
        }
    }
}

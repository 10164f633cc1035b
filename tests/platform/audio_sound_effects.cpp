#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include "audio_fixtures.h"
#include "platform/audio.h"
#include "platform/audio_mixer.h"

namespace {

constexpr int FRAMES = 1000;

class SoundEffects : public fixtures::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // Left 1000 + i, right -(2000 + i): every frame and side distinct.
        std::vector<int> samples;
        for (int i = 0; i < FRAMES; ++i) {
            samples.push_back(1000 + i);
            samples.push_back(-(2000 + i));
        }
        WriteFile("se/shot.wav", fixtures::MakeWav(44100, 2, 16, samples));
    }
    static int Left(int frame) { return 1000 + frame; }
    static int Right(int frame) { return -(2000 + frame); }
};

} // namespace

TEST_F(SoundEffects, PlaysTheWavOnceSampleForSample) {
    SoundHandle s = LoadSoundEffect("SE\\Shot.wav", 3);
    ASSERT_GT(s, 0);
    EXPECT_EQ(Mix(10), std::vector<int16_t>(20, 0)) << "nothing before a play";
    ASSERT_EQ(PlaySoundEffect(s, PLAY_ONCE, 1), 0);
    std::vector<int16_t> out = Mix(FRAMES + 50);
    for (int i = 0; i < FRAMES; ++i) {
        ASSERT_EQ(out[2 * i], Left(i)) << i;
        ASSERT_EQ(out[2 * i + 1], Right(i)) << i;
    }
    for (int i = FRAMES; i < FRAMES + 50; ++i) ASSERT_EQ(out[2 * i], 0) << i;
}

TEST_F(SoundEffects, VolumeIsTheSquareRootOfItsShareAndClamped) {
    SoundHandle s = LoadSoundEffect("se/shot.wav", 1);
    ASSERT_GT(s, 0);
    struct Case {
        int volume;
        int effective;
    };
    const Case cases[] = {{255, 255}, {128, 128}, {64, 64}, {1, 1}, {0, 0}, {256, 255}, {1000, 255}, {-5, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(SetSoundEffectVolume(c.volume, s), 0);
        PlaySoundEffect(s, PLAY_ONCE, 1);
        std::vector<int16_t> out = Mix(100);
        double gain = std::sqrt(c.effective / 255.0);
        for (int i = 0; i < 100; i += 33) {
            EXPECT_NEAR(out[2 * i], Left(i) * gain, 0.51) << c.volume;
            EXPECT_NEAR(out[2 * i + 1], Right(i) * gain, 0.51) << c.volume;
        }
    }
    // A volume change reaches the voice already playing.
    SetSoundEffectVolume(255, s);
    PlaySoundEffect(s, PLAY_ONCE, 1);
    Mix(10);
    SetSoundEffectVolume(0, s);
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{0, 0}));
}

TEST_F(SoundEffects, FourthOverlappingPlayRestartsTheFirstVoice) {
    SoundHandle s = LoadSoundEffect("se/shot.wav", 3);
    ASSERT_GT(s, 0);
    PlaySoundEffect(s, PLAY_ONCE, 1); // voice 0
    Mix(10);
    PlaySoundEffect(s, PLAY_ONCE, 1); // voice 1
    Mix(10);
    PlaySoundEffect(s, PLAY_ONCE, 1); // voice 2
    Mix(10);
    std::vector<int16_t> out = Mix(1);
    EXPECT_EQ(out[0], Left(30) + Left(20) + Left(10));
    PlaySoundEffect(s, PLAY_ONCE, 1); // voice 0 again, from its start
    out = Mix(1);
    EXPECT_EQ(out[0], Left(0) + Left(21) + Left(11));
    EXPECT_EQ(out[1], Right(0) + Right(21) + Right(11));
}

TEST_F(SoundEffects, SumsSaturateInsteadOfWrapping) {
    WriteFile("se/loud.wav", fixtures::MakeWav(44100, 2, 16, {30000, -30000, 30000, -30000}));
    SoundHandle loud = LoadSoundEffect("se/loud.wav", 2);
    ASSERT_GT(loud, 0);
    PlaySoundEffect(loud, PLAY_ONCE, 1);
    PlaySoundEffect(loud, PLAY_ONCE, 1);
    EXPECT_EQ(Mix(2), (std::vector<int16_t>{32767, -32768, 32767, -32768}));
}

TEST_F(SoundEffects, OtherFormatsAreConvertedToTheMixRate) {
    // 0.1 s of 8-bit mono at 22,050 Hz: twice as many frames at 44,100 Hz.
    std::vector<int> samples(2205, 200);
    WriteFile("se/old.wav", fixtures::MakeWav(22050, 1, 8, samples));
    SoundHandle s = LoadSoundEffect("se/old.wav", 1);
    ASSERT_GT(s, 0);
    PlaySoundEffect(s, PLAY_ONCE, 1);
    std::vector<int16_t> out = Mix(6000);
    int sounding = 0;
    for (int i = 0; i < 6000; ++i) {
        if (out[2 * i] != 0) ++sounding;
        ASSERT_EQ(out[2 * i], out[2 * i + 1]) << "mono goes to both sides";
    }
    EXPECT_NEAR(sounding, 4410, 64);
    EXPECT_NEAR(out[2 * 1000], (200 - 128) * 256, 512);
}

// SDL's resampler over a whole sound in one call, as sounds were converted
// before: the sound, then silence for what it keeps back, flushed, cut at the
// length the rate change gives.
std::vector<int16_t> ResampledInOneCall(const std::vector<int16_t>& stereo, int rate) {
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, 2, rate, AUDIO_S16SYS, 2, 44100);
    const std::vector<int16_t> tail(2 * 1024, 0);
    SDL_AudioStreamPut(stream, stereo.data(), static_cast<int>(stereo.size() * 2));
    SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size() * 2));
    SDL_AudioStreamFlush(stream);
    std::vector<int16_t> out(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / 2);
    out.resize(static_cast<size_t>(std::max(SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * 2)), 0)) / 2);
    SDL_FreeAudioStream(stream);
    const size_t frames = static_cast<size_t>(plat::detail::ResampledFrames(static_cast<int64_t>(stereo.size() / 2), rate));
    out.resize(std::min(out.size(), frames * 2));
    return out;
}

// A sound is resampled a piece at a time, so a cancel is seen between pieces
// and SDL's working memory stays small; it still sounds as it did resampled in
// one call: its length is the rate change's, and two tones over a level match
// the one call's samples within a few steps everywhere (no step where pieces
// meet), up to where that one call itself restarts its clock, before the
// silence it is given after the sound.
TEST_F(SoundEffects, ResamplingInPiecesSoundsAsOneCallDoes) {
    for (const auto& [rate, channels] : {std::pair{48000, 2}, {32000, 1}, {22050, 2}, {11025, 1}, {96000, 2}}) {
        SCOPED_TRACE(rate);
        const int frames = rate * 3;
        std::vector<int> samples;
        std::vector<int16_t> stereo;
        for (int i = 0; i < frames; ++i) {
            const double t = double(i) / rate;
            const int left = static_cast<int>(std::lrint(6000 + 4000 * std::sin(2 * M_PI * 440 * t)));
            const int right = static_cast<int>(std::lrint(-6000 + 3000 * std::sin(2 * M_PI * 1000 * t)));
            samples.push_back(left);
            if (channels == 2) samples.push_back(right);
            stereo.push_back(static_cast<int16_t>(left));
            stereo.push_back(static_cast<int16_t>(channels == 2 ? right : left));
        }
        WriteFile("se/tones.wav", fixtures::MakeWav(rate, channels, 16, samples));
        plat::test::TakeResamplesBegun();
        const SoundHandle sound = LoadSoundEffect("se/tones.wav", 1);
        ASSERT_GT(sound, 0);
        EXPECT_EQ(plat::test::TakeResamplesBegun(), 1);
        const int64_t length = plat::detail::ResampledFrames(frames, rate);
        PlaySoundEffect(sound, PLAY_ONCE, 1);
        const std::vector<int16_t> out = Mix(static_cast<int>(length) + 100);
        int64_t sounding = 0;
        for (int64_t i = 0; i < length + 100; ++i)
            if (out[size_t(2 * i)] != 0) sounding = i + 1;
        EXPECT_EQ(sounding, length);

        const std::vector<int16_t> once = ResampledInOneCall(stereo, rate);
        const int64_t keptBack = 512 * std::max(rate, 44100) / 44100 + 2;
        const int64_t compared = plat::detail::ResampledFrames(frames - keptBack, rate) - 8;
        ASSERT_LE(compared * 2, static_cast<int64_t>(once.size()));
        int worst = 0;
        int64_t worstAt = 0;
        for (int64_t i = 0; i < compared * 2; ++i) {
            const int d = std::abs(out[size_t(i)] - once[size_t(i)]);
            if (d > worst) worst = d, worstAt = i / 2;
        }
        std::printf("[ samples  ] %d Hz: %d steps apart at most (frame %lld of %lld)\n", rate, worst,
                    static_cast<long long>(worstAt), static_cast<long long>(length));
        EXPECT_LE(worst, 4);
        FreeSoundEffect(sound);
    }
}

namespace {

// Two tones faded in and out over 10 ms, over a level: left 250 Hz, right
// 600 Hz, as `bits` samples (8-bit unsigned, 16- and 24-bit signed). Any
// resampler gives them within a few steps of any other but where the level
// starts and stops; the level shows where the sound ends.
std::vector<int> FadedTones(int rate, int channels, int bits, int frames) {
    const double fade = 0.01 * rate, full = bits == 8 ? 100 : bits == 16 ? 12000 : 12000 * 256;
    std::vector<int> samples;
    for (int i = 0; i < frames; ++i) {
        const double edge = std::min({1.0, (i + 0.5) / fade, (frames - i - 0.5) / fade});
        const double level = full * std::sin(M_PI / 2 * edge) * std::sin(M_PI / 2 * edge);
        for (int c = 0; c < channels; ++c) {
            const double tone = std::sin(2 * M_PI * (c ? 600 : 250) * i / rate);
            samples.push_back(static_cast<int>(std::lrint(full / 6 + level * tone)) + (bits == 8 ? 128 : 0));
        }
    }
    return samples;
}

// The sound as the mixer plays it over `frames`, loaded with SDL's audio
// started under the resampler `mode` names; empty when it did not load.
std::vector<int16_t> PlayedUnder(const char* mode, const char* path, int64_t frames) {
    const fixtures::SdlAudioUnderResampler audio(mode);
    EXPECT_TRUE(audio.Started());
    const SoundHandle sound = LoadSoundEffect(path, 1);
    if (sound <= 0) return {};
    PlaySoundEffect(sound, PLAY_ONCE, 1);
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    plat::test::MixAudio(out.data(), static_cast<int>(frames));
    FreeSoundEffect(sound);
    return out;
}

} // namespace

// Whatever resampler SDL is told to use, every sound loads at the length the
// rate change gives, and sounds as it does through SDL's own within a few
// steps: no sound is lost, and no step where the pieces of its conversion
// meet. Libsamplerate keeps back more than SDL's own resampler does.
TEST_F(SoundEffects, EverySoundConvertsUnderEveryResamplerSdlIsGiven) {
    struct Format {
        int channels, bits;
    };
    const Format formats[] = {{1, 8}, {2, 16}, {2, 24}, {1, 16}};
    const int rates[] = {8000, 11025, 22050, 32000, 44100, 48000, 96000};
    const double seconds[] = {0, 0.05, 0.3, 0.7, 2};  // 0: one frame
    const char* const modes[] = {nullptr, "default", "linear", "fast", "medium", "best", "no-such-mode"};
    std::map<std::string, int> differs;  // most steps from SDL's own, by mode
    for (size_t r = 0; r < std::size(rates); ++r) {
        for (size_t l = 0; l < std::size(seconds); ++l) {
            const int rate = rates[r], frames = std::max(1, static_cast<int>(seconds[l] * rate));
            const Format format = formats[(r + l) % std::size(formats)];
            SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(frames) + " frames, " +
                         std::to_string(format.bits) + "-bit, " + std::to_string(format.channels) + " channels");
            WriteFile("se/tones.wav", fixtures::MakeWav(rate, format.channels, format.bits,
                                                        FadedTones(rate, format.channels, format.bits, frames)));
            const int64_t length = plat::detail::ResampledFrames(frames, rate);
            std::vector<int16_t> reference;
            for (const char* mode : modes) {
                SCOPED_TRACE(mode ? mode : "unset");
                ::testing::internal::CaptureStderr();
                const std::vector<int16_t> out = PlayedUnder(mode, "se/tones.wav", length + 1);  // a longer one shows
                EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
                ASSERT_FALSE(out.empty()) << "not loaded";
                int64_t sounding = 0;
                for (size_t i = 0; i < out.size(); i += 2)
                    if (out[i] != 0 || out[i + 1] != 0) sounding = int64_t(i / 2) + 1;
                EXPECT_EQ(sounding, length);
                if (!mode) {
                    reference = out;
                    continue;
                }
                // Where the level starts and stops each resampler rings its own way.
                const int64_t ends = 44100 / 40;
                int worst = 0;
                for (int64_t i = 2 * ends; i < 2 * (length - ends); ++i)
                    worst = std::max(worst, std::abs(out[size_t(i)] - reference[size_t(i)]));
                // Under a step of an 8-bit source; where pieces met without
                // the reach of libsamplerate's filters, over 100 steps.
                EXPECT_LE(worst, format.bits == 8 ? 192 : 48);
                differs[mode] = std::max(differs[mode], worst);
            }
        }
    }
    for (const char* libsamplerate : {"fast", "medium", "best"})
        EXPECT_GT(differs[libsamplerate], 0) << libsamplerate << ": SDL did not use libsamplerate";
}

TEST_F(SoundEffects, HandlesAreNeverZeroOrReusedAndBadOnesDoNothing) {
    SoundHandle a = LoadSoundEffect("se/shot.wav", 3);
    ASSERT_GT(a, 0);
    PlaySoundEffect(a, PLAY_ONCE, 1);
    ASSERT_EQ(FreeSoundEffect(a), 0);
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{0, 0})) << "freeing stops its voices at once";
    SoundHandle b = LoadSoundEffect("se/shot.wav", 3);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    for (SoundHandle bad : {SoundHandle{0}, SoundHandle{-1}, a, SoundHandle{0x7FFFFFFF}}) {
        EXPECT_EQ(PlaySoundEffect(bad, PLAY_ONCE, 1), -1);
        EXPECT_EQ(SetSoundEffectVolume(100, bad), -1);
        EXPECT_EQ(FreeSoundEffect(bad), -1);
    }
    PlaySoundEffect(b, PLAY_ONCE, 1);
    EXPECT_EQ(FreeAllSoundEffects(0), 0);
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(PlaySoundEffect(b, PLAY_ONCE, 1), -1);
}

TEST_F(SoundEffects, MissingOrCorruptFilesGiveMinusOne) {
    std::vector<uint8_t> good = fixtures::MakeWav(44100, 2, 16, std::vector<int>(200, 5));
    WriteFile("se/truncated.wav", std::vector<uint8_t>(good.begin(), good.begin() + 30));
    std::vector<uint8_t> badFormat = good;
    badFormat[20] = 0x99; // an unknown encoding
    WriteFile("se/unknown.wav", badFormat);
    WriteFile("se/noise.wav", std::string(500, '\x7F'));
    WriteFile("se/empty.wav", "");
    // A file that is there but does not load is said once, with SDL's reason;
    // one that is not there is only missing, as a missing image is.
    for (const char* path : {"se/missing.wav", "se/truncated.wav", "se/unknown.wav", "se/noise.wav", "se/empty.wav"}) {
        SCOPED_TRACE(path);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(LoadSoundEffect(path, 3), -1);
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (std::string_view(path) == "se/missing.wav") {
            EXPECT_EQ(said, "");
        } else {
            const std::string head = std::string("Sound effect not loaded: ") + path + ": ";
            EXPECT_EQ(said.substr(0, head.size()), head);
            EXPECT_GT(said.size(), head.size() + 1) << "with a reason";
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
    EXPECT_EQ(LoadSoundEffect("se/shot.wav", 0), -1);
}

// The device path: the callback thread mixes while the game thread plays,
// changes volumes and frees (the dummy driver needs no sound hardware).
TEST_F(SoundEffects, DeviceCallbackRunsBesideTheGameThread) {
    plat::detail::AudioShutdown();
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const bool hadDriver = driver != nullptr;
    const std::string savedDriver = hadDriver ? driver : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(plat::detail::AudioStartup(true)) << "reported, not fatal";
    SoundHandle s = LoadSoundEffect("se/shot.wav", 3);
    ASSERT_GT(s, 0);
    PlaySoundEffect(s, PLAY_ONCE, 1);
    EXPECT_EQ(Mix(1)[0], Left(0)) << "the mixer works without a device";
    plat::detail::AudioShutdown();

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(plat::detail::AudioStartup(true));
    WriteFile("bgm/m.ogg", fixtures::MakeOgg(22050, 1, 3000));
    s = LoadSoundEffect("se/shot.wav", 3);
    ASSERT_GT(s, 0);
    for (int i = 0; i < 40; ++i) {
        PlaySoundEffect(s, PLAY_ONCE, 1);
        SetSoundEffectVolume(i * 7, s);
        if (i % 10 == 0) {
            PlayMusicFile("bgm/m.ogg", i % 20 ? PLAY_ONCE : PLAY_LOOP);
            plat::detail::AudioOnPresent();
        }
        SetMusicTrackVolume(i * 5);
        plat::detail::AudioOnPump();
        usleep(5000);
    }
    FreeSoundEffect(s);
    plat::detail::AudioShutdown();
    if (hadDriver) setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

// SDL allocates what a chunk claims: a claim past the file's end is refused
// before decoding, and said in the log and on stderr; files whose chunks fit
// still load.
TEST_F(SoundEffects, ChunkSizesPastTheFileAreRefusedBeforeDecoding) {
    const std::vector<uint8_t> wav = fixtures::MakeWav(44100, 1, 16, {1, 2, 3, 4, 5});
    ASSERT_EQ(wav.size(), 54u);
    auto withWord = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    // A 3-byte "LIST" chunk with its pad byte before "data".
    std::vector<uint8_t> list(wav.begin(), wav.begin() + 36);
    const std::string_view listChunk("LIST\x03\0\0\0abc\0", 12);
    list.insert(list.end(), listChunk.begin(), listChunk.end());
    list.insert(list.end(), wav.begin() + 36, wav.end());
    list = withWord(list, 4, static_cast<uint32_t>(list.size() - 8));
    const std::vector<uint8_t> headless(wav.begin() + 8, wav.end()); // SDL reads it from "WAVE" on
    std::vector<uint8_t> trailing = wav;
    const std::string_view junk("junk\xFF\xFF\xFF\xFF", 8);
    trailing.insert(trailing.end(), junk.begin(), junk.end());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* logged; // nullptr: loads
    };
    const Case cases[] = {
        {"data_4g", withWord(wav, 40, 0xFFFFFFFF), "its 'data' chunk claims 4294967295 bytes, the file holds 10"},
        {"data_one_over", withWord(wav, 40, 11), "its 'data' chunk claims 11 bytes, the file holds 10"},
        {"fmt_past_end", withWord(wav, 16, 1000), "its 'fmt ' chunk claims 1000 bytes, the file holds 34"},
        {"riff_past_end", withWord(wav, 4, 47), "its 'RIFF' chunk claims 47 bytes, the file holds 46"},
        // SDL still reads a chunk that starts before the RIFF size's end.
        {"riff_ends_in_data_header", withWord(withWord(wav, 40, 0xFFFFFFFF), 4, 33),
         "its 'data' chunk claims 4294967295 bytes, the file holds 10"},
        {"no_riff_header", withWord(headless, 32, 0xFFFFFFFF),
         "its 'data' chunk claims 4294967295 bytes, the file holds 10"},
        {"riff_size_unknown", withWord(wav, 4, 0), nullptr},
        {"no_riff_header_fits", headless, nullptr},
        {"odd_chunk_padded", list, nullptr},
        {"past_the_riff_end", trailing, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("se/") + c.name + ".wav";
        WriteFile(path, c.bytes);
        plat::detail::LogStartup();
        ::testing::internal::CaptureStderr();
        const SoundHandle sound = LoadSoundEffect(path.c_str(), 3);
        const std::string err = ::testing::internal::GetCapturedStderr();
        plat::detail::LogShutdown();
        if (c.logged) {
            EXPECT_EQ(sound, -1);
            EXPECT_EQ(ReadFile("Log.txt"), "Sound effect not loaded: " + path + ": " + c.logged + "\n");
            EXPECT_EQ(err, ReadFile("Log.txt")) << "said where a player sees it, the log being off while loading";
        } else {
            ASSERT_GT(sound, 0);
            EXPECT_EQ(ReadFile("Log.txt"), "");
            EXPECT_EQ(err, "");
            PlaySoundEffect(sound, PLAY_ONCE, 1);
            EXPECT_EQ(Mix(3), (std::vector<int16_t>{1, 1, 2, 2, 3, 3}));
            FreeSoundEffect(sound);
        }
    }
}

// Far below these rates a small file would grow into hundreds of megabytes
// (4,000 bytes at 1 Hz asked for 1.4 GB), far above SDL's resampler
// overflows: such a sound is refused, with the reason logged and on stderr.
TEST_F(SoundEffects, RatesOutsideWhatTheMixerTakesAreRefused) {
    for (int rate : {1, 999, 1000, 384000, 384001, 5000000}) {
        SCOPED_TRACE(rate);
        WriteFile("se/rate.wav", fixtures::MakeWav(rate, 1, 8, std::vector<int>(4000, 200)));
        plat::detail::LogStartup();
        ::testing::internal::CaptureStderr();
        const SoundHandle sound = LoadSoundEffect("se/rate.wav", 1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        plat::detail::LogShutdown();
        if (rate >= 1000 && rate <= 384000) {
            EXPECT_GT(sound, 0);
            EXPECT_EQ(ReadFile("Log.txt"), "");
        } else {
            EXPECT_EQ(sound, -1);
            EXPECT_EQ(ReadFile("Log.txt"), "Sound effect not loaded: se/rate.wav: its sample rate of " +
                                               std::to_string(rate) + " Hz is outside 1000..384000\n");
        }
        EXPECT_EQ(err, ReadFile("Log.txt"));
    }
}

// What decoding really holds, as the sanitizer's allocator counts it: each
// decode weighs at least the most it holds at once (its file, the decode,
// SDL's copy of a sound, the pieces of its conversion), and the decodes ahead
// and the one the game thread waits for together stay within the look-ahead
// budget, but for a single heavier one, which runs alone.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "allocation_peak.h"
#include "audio_fixtures.h"
#include "graphics_headless.h"
#include "platform/audio.h"
#include "png_fixture.h"
#include "wav_fixture.h"

namespace {

constexpr uint64_t MiB = uint64_t{1} << 20;

double InMiB(uint64_t bytes) { return double(bytes) / double(MiB); }

class DecodeMemory : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        if (!AllocationPeak::Available()) GTEST_SKIP() << "needs the sanitizers' allocator hooks";
    }

    // A w x h picture that does not compress much: its file holds a good
    // share of its texels.
    static void WriteSheet(const std::string& path, int w, int h) {
        std::vector<uint32_t> argb(size_t(w) * h);
        uint32_t seed = 7;
        for (uint32_t& p : argb) p = 0xFF000000u | ((seed = seed * 1103515245u + 12345u) >> 8 & 0x0F0F0F);
        WritePng(path, w, h, argb);
    }
    // A WAV of dataBytes in another encoding than PCM (its format tag).
    void WriteWav(const std::string& path, int rate, int channels, int bits, uint32_t dataBytes, int format = 1) {
        ASSERT_TRUE(fixtures::WriteLongWav(Path(path), rate, channels, bits, dataBytes));
        std::fstream file(Path(path), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(20);
        file.put(char(format));
    }
};

// A file asked for ahead alone and taken: what its decode held at most, and
// what it was weighed at.
struct Held {
    uint64_t bytes = 0;
    uint64_t weighed = 0;
};

struct Asset {
    std::function<void()> prefetch;
    std::function<void()> take;  // and free at once
};

Asset ImageAsset(const std::string& path) {
    return {[=] { ASSERT_EQ(PrefetchImageFile(path.c_str(), 0, 0, 0), 0); },
            [=] {
                const ImageHandle image = LoadImageFile(path.c_str(), 0);
                EXPECT_GT(image, 0) << path;
                DeleteImage(image);
            }};
}

Asset GridAsset(const std::string& path, int columns, int rows, int w, int h) {
    return {[=] { ASSERT_EQ(PrefetchImageGrid(path.c_str(), columns * rows, columns, rows, w, h, 0, 0, 0), 0); },
            [=] {
                std::vector<ImageHandle> cells(size_t(columns) * rows);
                EXPECT_EQ(LoadImageGrid(path.c_str(), columns * rows, columns, rows, w, h, cells.data()), 0) << path;
                for (ImageHandle cell : cells) DeleteImage(cell);
            }};
}

Asset SoundAsset(const std::string& path) {
    return {[=] { ASSERT_EQ(PrefetchSoundEffect(path.c_str()), 0); },
            [=] {
                const SoundHandle sound = LoadSoundEffect(path.c_str(), 1);
                EXPECT_GT(sound, 0) << path;
                FreeSoundEffect(sound);
            }};
}

Held Alone(const Asset& asset) {
    plat::test::TakeDecodeCounts();
    AllocationPeak peak;
    asset.prefetch();
    plat::test::WaitForDecodesAhead();
    Held held{peak.Bytes(), plat::test::TakeDecodeCounts().peakHeld};
    asset.take();
    return held;
}

TEST_F(DecodeMemory, EachDecodeWeighsAtLeastWhatItHolds) {
    WriteSheet("sheet.png", 1536, 1536);
    WriteFile("chunk.png", PaddedPng(20 * MiB));
    WriteWav("stereo.wav", 44100, 2, 16, 8 * MiB);
    WriteWav("low.wav", 22050, 1, 8, 2 * MiB);
    WriteWav("wide.wav", 48000, 2, 24, 6 * MiB);
    WriteWav("mulaw.wav", 8000, 1, 8, 1 * MiB, 7);
    const struct {
        const char* what;
        Asset asset;
    } cases[] = {
        {"a sheet: the file, the texels, libpng's rows", ImageAsset("sheet.png")},
        {"the sheet cut in 3 x 3 cells", GridAsset("sheet.png", 3, 3, 512, 512)},
        {"a 1 x 1 picture in a file of 20 MiB", ImageAsset("chunk.png")},
        {"44.1 kHz 16-bit stereo: SDL's copy, the output", SoundAsset("stereo.wav")},
        {"22.05 kHz 8-bit mono: the pieces of the rate change", SoundAsset("low.wav")},
        {"48 kHz 24-bit stereo, widened by SDL", SoundAsset("wide.wav")},
        {"8 kHz mu-law, widened by SDL", SoundAsset("mulaw.wav")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Held held = Alone(c.asset);
        std::printf("[ weight   ] %s: holds %.2f MiB at most, weighed %.2f MiB\n", c.what, InMiB(held.bytes),
                    InMiB(held.weighed));
        EXPECT_LE(held.bytes, held.weighed);
        EXPECT_LE(held.weighed, 2 * held.bytes + 2 * MiB) << "weighed far over what it holds";
    }
}

// Libsamplerate, which SDL resamples with when told to, keeps a filter
// history of its own, largest at its best quality.
TEST_F(DecodeMemory, ASoundWeighsWhatItHoldsWhicheverResamplerSdlUses) {
    WriteWav("short.wav", 22050, 1, 8, 20000);
    WriteWav("high.wav", 96000, 2, 16, 400000);
    for (const char* mode : {"fast", "medium", "best"}) {
        const fixtures::SdlAudioUnderResampler audio(mode);
        ASSERT_TRUE(audio.Started());
        for (const char* path : {"short.wav", "high.wav"}) {
            SCOPED_TRACE(std::string(mode) + ", " + path);
            const Held held = Alone(SoundAsset(path));
            std::printf("[ weight   ] %s under %s: holds %.2f MiB at most, weighed %.2f MiB\n", path, mode,
                        InMiB(held.bytes), InMiB(held.weighed));
            EXPECT_LE(held.bytes, held.weighed);
        }
    }
}

// The game thread takes what it asked for in order; each case's figure is
// the most the decodes held at once, all taken results freed at once.
TEST_F(DecodeMemory, TheDecodesHoldNoMoreThanTheBudgetOrOneHeavierAlone) {
    const uint64_t budget = 16 * MiB;
    plat::test::SetDecodeAheadBudget(budget);
    for (const char* name : {"l0.png", "l1.png", "l2.png", "l3.png"}) WriteFile(name, PaddedPng(6 * MiB));
    WriteFile("heavy.png", PaddedPng(24 * MiB));
    for (const char* name : {"t0.png", "t1.png"}) WriteSheet(name, 1024, 1536);
    for (const char* name : {"s0.wav", "s1.wav", "s2.wav"}) WriteWav(name, 44100, 2, 16, 3 * MiB);
    const Asset light[] = {ImageAsset("l0.png"), ImageAsset("l1.png"), ImageAsset("l2.png"), ImageAsset("l3.png")};
    const Asset heavy = ImageAsset("heavy.png"), t0 = ImageAsset("t0.png"), t1 = ImageAsset("t1.png");
    const Asset sounds[] = {SoundAsset("s0.wav"), SoundAsset("s1.wav"), SoundAsset("s2.wav")};
    const uint64_t heavyWeight = Alone(heavy).weighed;
    ASSERT_GT(heavyWeight, budget);

    const struct {
        const char* what;
        std::function<void()> load;
        uint64_t bound;
    } cases[] = {
        {"asked for ahead, then taken",
         [&] {
             for (const Asset& a : light) a.prefetch();
             for (const Asset& a : sounds) a.prefetch();
             plat::test::WaitForDecodesAhead();
             for (const Asset& a : light) a.take();
             for (const Asset& a : sounds) a.take();
         },
         budget},
        {"one heavier than the budget waited for while others run",
         [&] {
             for (const Asset& a : light) a.prefetch();
             heavy.take();
             for (const Asset& a : light) a.take();
         },
         heavyWeight},
        {"one heavier than the budget among those asked for ahead",
         [&] {
             light[0].prefetch();
             heavy.prefetch();
             light[1].prefetch();
             light[2].prefetch();
             light[0].take();
             heavy.take();
             light[1].take();
             light[2].take();
         },
         heavyWeight},
        {"results asked for ahead in the way of the one waited for",
         [&] {
             t0.prefetch();
             t1.prefetch();
             plat::test::WaitForDecodesAhead();
             light[0].take();
             t0.take();
             t1.take();
         },
         budget},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::test::TakeDecodeCounts();
        AllocationPeak peak;
        c.load();
        const uint64_t held = peak.Bytes(), counted = plat::test::TakeDecodeCounts().peakHeld;
        std::printf("[ memory   ] %s: %.2f MiB at most (%.2f MiB as weighed), bound %.2f MiB\n", c.what,
                    InMiB(held), InMiB(counted), InMiB(c.bound));
        EXPECT_LE(counted, c.bound);
        EXPECT_LE(held, c.bound + MiB / 2);
    }
}

} // namespace

// An archived file decodes from its entry inflated whole into one buffer:
// its decode weighs at least what it really holds at once, the entry and
// what decodes from it, as the sanitizer's allocator counts them.
#include <gtest/gtest.h>
#include <cstdio>
#include "archive/archive.h"
#include "archive/stream_routing.h"
#include "archive_fixture.h"
#include "platform/allocation_peak.h"
#include "platform/graphics.h"
#include "platform/testing.h"

namespace {

constexpr uint32_t MiB = 1u << 20;

TEST(EntryMemory, AnArchivedPictureWeighsAtLeastWhatItHolds) {
    if (!AllocationPeak::Available()) GTEST_SKIP() << "needs the sanitizers' allocator hooks";
    ScratchFolder scratch("game");
    PackOptions options;
    options.keyString = ConfiguredArchiveKey();
    options.compress = true;
    WriteBytes("Qd.zaze", Pack({{"img/big.png", PaddedPng(20 * MiB)}}, options));
    plat::test::UseHeadless({.raster = false});
    InstallArchiveStreamLayer();
    ASSERT_EQ(InitKit(), 0);
    SetArchiveKey(ConfiguredArchiveKey());
    SetArchiveExtension("zaze");

    plat::test::TakeDecodeCounts();
    AllocationPeak peak;
    ASSERT_EQ(PrefetchImageFile("Qd/img/big.png", 0, 0, 0), 0);
    plat::test::WaitForDecodesAhead();
    const uint64_t held = peak.Bytes(), weighed = plat::test::TakeDecodeCounts().peakHeld;
    std::printf("[ weight   ] a 1 x 1 picture in an entry of 20 MiB: holds %.2f MiB at most, weighed %.2f MiB\n",
                double(held) / MiB, double(weighed) / MiB);
    EXPECT_GE(held, 20u * MiB);
    EXPECT_LE(held, weighed);
    EXPECT_LE(weighed, 2 * held + 2 * MiB);
    const ImageHandle image = LoadImageFile("Qd/img/big.png", 0);
    EXPECT_GT(image, 0);

    ShutdownKit();
    plat::test::Reset();
    SetStreamLayerHooks({nullptr, nullptr});
    SelectStreamFunctions(&PlainStreamFunctions());
}

} // namespace

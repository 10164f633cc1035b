// The frame benchmark's busy scene, drawn headless: every draw of the same
// world is the same picture (the next frame, a fresh start of the kit, on one
// thread and in bands on several), and drawing leaves the random sequence
// alone.
#include <gtest/gtest.h>
#include <cstdint>
#include <set>
#include <vector>
#include "bench/busy_scene.h"
#include "platform/band_threads.h"
#include "platform/bits_log.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "presentation/placeholder_tree.h"

namespace {

using namespace busy_scene;

std::vector<uint32_t> Picture() {
    std::vector<uint32_t> argb;
    EXPECT_TRUE(plat::test::ReadBackBuffer(&argb));
    return argb;
}

// How many pixels differ and where the first one is, instead of two
// 307,200-pixel dumps.
::testing::AssertionResult SamePicture(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    size_t differing = 0, first = 0;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) differing++, first = i;
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << first % 640 << ", "
                                         << first / 640 << ")";
}

class BusyFrameTest : public PlaceholderTreeTest {
protected:
    void SetUp() override {
        PlaceholderTreeTest::SetUp();
        LoadCommonAssets();
        FillAll();
    }
    void TearDown() override {
        ResetWorld();
        PlaceholderTreeTest::TearDown();
    }
};

// The parameter: the threads every frame after the first is drawn on.
class BusyFrameBandsTest : public BusyFrameTest, public ::testing::WithParamInterface<int> {};

TEST_P(BusyFrameBandsTest, EveryDrawOfTheSceneIsTheSamePicture) {
    plat::test::UseBandThreads(1);
    DrawBusyFrame();
    const std::vector<uint32_t> first = Picture();
    LogWords(first);
    // A real picture, not an empty screen.
    EXPECT_GT(std::set<uint32_t>(first.begin(), first.end()).size(), 1000u);

    // Nothing one frame draws changes the next.
    plat::test::UseBandThreads(GetParam());
    DrawBusyFrame();
    EXPECT_TRUE(SamePicture(first, Picture())) << "second frame";

    // The kit shut down and started again, the assets loaded into new
    // memory, the world filled again.
    ShutdownKit();
    plat::test::Reset();
    ASSERT_TRUE(StartWithCommonAssets({}));
    plat::test::UseBandThreads(GetParam());
    FillAll();
    DrawBusyFrame();
    EXPECT_TRUE(SamePicture(first, Picture())) << "after a fresh start";
}

INSTANTIATE_TEST_SUITE_P(Bands, BusyFrameBandsTest, ::testing::ValuesIn(kBandThreadCounts), BandThreadsName);

// Replays fast-forwarded run several logic steps for each frame drawn, so a
// draw that took a random number or changed the world would change every
// step after it.
TEST_F(BusyFrameTest, DrawingChangesNeitherTheWorldNorTheRandomSequence) {
    const auto worldBytes = [] {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&gameWorld);
        return std::vector<unsigned char>(bytes, bytes + sizeof gameWorld);
    };
    const auto nextDraws = [] {
        std::vector<int32_t> draws;
        for (int i = 0; i < 4; i++) draws.push_back(RandomUpTo(1 << 30));
        return draws;
    };
    SeedRandom(2024);
    const std::vector<int32_t> undisturbed = nextDraws();
    SeedRandom(2024);
    const std::vector<unsigned char> before = worldBytes();
    for (int frame = 0; frame < 3; frame++) DrawBusyFrame();
    EXPECT_TRUE(worldBytes() == before);
    EXPECT_EQ(nextDraws(), undisturbed);
}

} // namespace

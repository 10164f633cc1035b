// The thread counts the pixel tests draw with: one thread, and bands of 40
// rows and of 8 rows on several.
#pragma once
#include <gtest/gtest.h>
#include <string>

inline constexpr int kBandThreadCounts[] = {1, 3, 16};

inline std::string BandThreadsName(const ::testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + (info.param == 1 ? "Thread" : "Threads");
}

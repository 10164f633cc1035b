// The thread counts the pixel tests draw with: one thread, and on several
// the frame cut into bands of 80 rows and of 15.
#pragma once
#include <gtest/gtest.h>
#include <string>

inline constexpr int kBandThreadCounts[] = {1, 3, 16};

inline std::string BandThreadsName(const ::testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + (info.param == 1 ? "Thread" : "Threads");
}

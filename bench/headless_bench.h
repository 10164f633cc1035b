// What the drawing benchmarks share: the placeholder tree written without
// weighing on the measured process, the rasterizer's instruction-set paths
// by name, and percentiles of sorted frame times.
#pragma once
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "platform/testing.h"
#include "presentation/placeholder_assets.h"

namespace headless_bench {

constexpr double kBudgetMs = 1000.0 / 60.0;

inline double Percentile(const std::vector<double>& sorted, double p) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
}

// The tree is made in a child process, so its memory is not in our peak.
inline bool WriteTree(const std::string& root) {
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        const bool ok = WritePlaceholderTree(root, &error);
        if (!ok) std::fprintf(stderr, "placeholder tree: %s\n", error.c_str());
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline const char* PathName(plat::test::RasterPath p) {
    switch (p) {
    case plat::test::RasterPath::Avx512: return "AVX-512";
    case plat::test::RasterPath::Avx2: return "AVX2";
    case plat::test::RasterPath::Sse2: return "SSE2";
    default: return "plain C++";
    }
}

// The path of that name ("AVX-512", "AVX2", "SSE2", "plain C++") if this
// processor has it.
inline bool FindPath(const char* name, plat::test::RasterPath* out) {
    for (plat::test::RasterPath p : plat::test::AvailableRasterPaths()) {
        if (std::strcmp(PathName(p), name) != 0) continue;
        *out = p;
        return true;
    }
    return false;
}

} // namespace headless_bench
